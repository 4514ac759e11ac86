// The operators of two operands: arithmetic, logic and class tests, and comparisons; and the
// condition at the root of a parsed condition.

#include <cmath>
#include <cstdlib>

#include "framework/expr_operator_support.h"
#include "framework/expr_operators.h"
#include "framework/string_helpers.h"
#include "framework/world.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

using namespace expr_operator_support;

// ---------------------------------------------------------------------------------------------
// Arithmetic

RUXA_DEFINE_OPERATOR(TPlusOperator, TTwoPtrOperator)

void TPlusOperator::Eval(ExprValue& out) {
    ExprValue b;
    eval1(out);
    eval2(out, b);
    if (!out.present || !b.present) return out.setNone();
    if (out.isIntegral() && b.isIntegral()) return out.setInt(wrap32(int64_t(out.ord) + b.ord));
    if (out.isNumeric() && b.isNumeric()) {
        double x = out.asFloat(), y = b.asFloat();
        return out.setFloat(checked(x + y, x, y));
    }
    if (out.isTextual() && b.isTextual()) {
        std::string sum = out.asString();
        if (b.type == TType::String)
            sum += b.str();
        else
            sum += b.asString();
        return out.setString(std::move(sum));
    }
    out.setNone();
}

TypeKinds TPlusOperator::ComputeKinds() const {
    TypeKinds a = kinds1(), b = kinds2();
    TypeKinds k = 0;
    if (can(a, kIntegral) && can(b, kIntegral)) k |= kInt;
    if ((can(a, kFloat) && can(b, kNumeric)) || (can(b, kFloat) && can(a, kNumeric))) k |= kFloat;
    if (can(a, kTextual) && can(b, kTextual)) k |= kString;
    return k;
}

RUXA_DEFINE_OPERATOR(TMinusOperator, TTwoPtrOperator)

void TMinusOperator::Eval(ExprValue& out) {
    ExprValue b;
    eval1(out);
    eval2(out, b);
    if (out.isIntegral() && b.isIntegral()) return out.setInt(wrap32(int64_t(out.ord) - b.ord));
    if (out.isNumeric() && b.isNumeric()) {
        double x = out.asFloat(), y = b.asFloat();
        return out.setFloat(checked(x - y, x, y));
    }
    out.setNone();
}

TypeKinds TMinusOperator::ComputeKinds() const {
    TypeKinds a = kinds1(), b = kinds2();
    TypeKinds k = 0;
    if (can(a, kIntegral) && can(b, kIntegral)) k |= kInt;
    if ((can(a, kFloat) && can(b, kNumeric)) || (can(b, kFloat) && can(a, kNumeric))) k |= kFloat;
    return k;
}

RUXA_DEFINE_OPERATOR(TKratOperator, TTwoPtrOperator)

void TKratOperator::Eval(ExprValue& out) {
    ExprValue b;
    eval1(out);
    eval2(out, b);
    if (!out.isNumeric() || !b.isNumeric()) return out.setNone();
    double x = out.asFloat(), y = b.asFloat();
    double product = checked(x * y, x, y);
    // Two integers give an Integer while the product fits in 32 bits.
    if (out.isIntegral() && b.isIntegral() && std::fabs(product) <= 2147483647.0)
        return out.setInt(wrap32(int64_t(out.ord) * b.ord));
    out.setFloat(product);
}

TypeKinds TKratOperator::ComputeKinds() const {
    TypeKinds a = kinds1(), b = kinds2();
    TypeKinds k = 0;
    if (can(a, kNumeric) && can(b, kNumeric)) k |= kFloat;
    if (can(a, kIntegral) && can(b, kIntegral)) k |= kInt;
    return k;
}

RUXA_DEFINE_OPERATOR(TDelenoOperator, TTwoPtrOperator)

void TDelenoOperator::Eval(ExprValue& out) {
    ExprValue b;
    eval1(out);
    eval2(out, b);
    if (!out.isNumeric() || !b.isNumeric()) return out.setNone();
    double x = out.asFloat(), y = b.asFloat();
    if (y == 0) {
        if (x == 0 || std::isnan(x)) throw EInvalidOp();
        throw EZeroDivide();
    }
    out.setFloat(checked(x / y, x, y));
}

TypeKinds TDelenoOperator::ComputeKinds() const {
    return can(kinds1(), kNumeric) && can(kinds2(), kNumeric) ? kFloat : 0;
}

RUXA_DEFINE_OPERATOR(TModOperator, TTwoPtrOperator)

void TModOperator::Eval(ExprValue& out) {
    ExprValue b;
    eval1(out);
    eval2(out, b);
    if (!out.isIntegral() || !b.isIntegral() || b.ord == 0) return out.setNone();
    out.setInt(wrap32(int64_t(out.ord) % b.ord));
}

TypeKinds TModOperator::ComputeKinds() const {
    return can(kinds1(), kIntegral) && can(kinds2(), kIntegral) ? kInt : 0;
}

RUXA_DEFINE_OPERATOR(TDivOperator, TTwoPtrOperator)

void TDivOperator::Eval(ExprValue& out) {
    ExprValue b;
    eval1(out);
    eval2(out, b);
    if (!out.isIntegral() || !b.isIntegral() || b.ord == 0) return out.setNone();
    out.setInt(wrap32(int64_t(out.ord) / b.ord));
}

TypeKinds TDivOperator::ComputeKinds() const {
    return can(kinds1(), kIntegral) && can(kinds2(), kIntegral) ? kInt : 0;
}

// ---------------------------------------------------------------------------------------------
// Logic and class tests of two operands

RUXA_DEFINE_OPERATOR(TAndOperator, TTwoPtrOperator)

void TAndOperator::Eval(ExprValue& out) {
    eval1(out);
    if (!out.is(TType::Boolean)) return out.setNone();
    if (out.ord == 0) return; // False; the right side is not evaluated
    operand2_ ? operand2_->Eval(out) : out.setNone();
    if (!out.is(TType::Boolean)) out.setNone();
}

TypeKinds TAndOperator::ComputeKinds() const {
    return can(kinds1(), kBool) && can(kinds2(), kBool) ? kBool : 0;
}

RUXA_DEFINE_OPERATOR(TOrOperator, TTwoPtrOperator)

void TOrOperator::Eval(ExprValue& out) {
    eval1(out);
    if (!out.is(TType::Boolean)) return out.setNone();
    if (out.ord != 0) return; // True; the right side is not evaluated
    operand2_ ? operand2_->Eval(out) : out.setNone();
    if (!out.is(TType::Boolean)) out.setNone();
}

TypeKinds TOrOperator::ComputeKinds() const {
    return can(kinds1(), kBool) && can(kinds2(), kBool) ? kBool : 0;
}

RUXA_DEFINE_OPERATOR(TIsOperator, TTwoPtrOperator)

void TIsOperator::Eval(ExprValue& out) {
    eval1(out);
    if (!out.is(TType::Pointer) || !operand2_) return out.setNone();
    TElement* element = out.object;
    ExprValue name;
    operand2_->Eval(name);
    if (!element || !name.is(TType::String)) return out.setNone();
    out.setBool(classOrAncestorNamed(element->ClassType(), name.str()));
}

TypeKinds TIsOperator::ComputeKinds() const {
    return kBool;
}

RUXA_DEFINE_OPERATOR(TSubstrOperator, TTwoPtrOperator)

void TSubstrOperator::Eval(ExprValue& out) {
    eval1(out);
    if (!out.is(TType::String) || !operand2_) return out.setNone();
    ExprValue b;
    operand2_->Eval(b);
    if (!b.is(TType::String)) return out.setNone();
    std::string text = upperCase(out.str());
    std::string part = upperCase(b.str());
    switch (Mode) {
    case 0:
        return out.setBool(!part.empty() && text.find(part) != std::string::npos);
    case 1:
        return out.setBool(text.starts_with(part));
    case 2:
        return out.setBool(text.ends_with(part));
    default:
        return out.setNone();
    }
}

TypeKinds TSubstrOperator::ComputeKinds() const {
    return kBool;
}

// ---------------------------------------------------------------------------------------------
// Comparisons

RUXA_DEFINE_OPERATOR(TCompareOperator, TTwoPtrOperator)

namespace {

bool decide(TCompareOperator::Relation r, int cmp) {
    using R = TCompareOperator::Relation;
    switch (r) {
    case R::Less:
        return cmp < 0;
    case R::Greater:
        return cmp > 0;
    case R::LessEqual:
        return cmp <= 0;
    case R::GreaterEqual:
        return cmp >= 0;
    case R::Equal:
        return cmp == 0;
    case R::NotEqual:
        return cmp != 0;
    }
    return false;
}

template <class T> int threeWay(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

void TCompareOperator::Eval(ExprValue& out) {
    ExprValue b;
    eval1(out);
    eval2(out, b);
    if (!out.present || !b.present) return out.setNone();
    if (out.isNumeric() && b.isNumeric()) {
        double x = out.asFloat(), y = b.asFloat();
        // Equal within 1e-13; unequal exactly when not equal, so that = and <> never agree.
        bool equal = std::fabs(x - y) < 1e-13;
        switch (relation_) {
        case Relation::Equal:
            return out.setBool(equal);
        case Relation::NotEqual:
            return out.setBool(!equal);
        default:
            return out.setBool(decide(relation_, threeWay(x, y)));
        }
    }
    if (out.type != b.type) return out.setNone();
    switch (out.type) {
    case TType::Boolean:
        if (relation_ != Relation::Equal && relation_ != Relation::NotEqual) return out.setNone();
        return out.setBool(decide(relation_, (out.ord != 0) == (b.ord != 0) ? 0 : 1));
    case TType::Char:
        return out.setBool(decide(relation_, threeWay(out.ord, b.ord)));
    case TType::String:
        if (relation_ == Relation::Equal || relation_ == Relation::NotEqual)
            return out.setBool(decide(relation_, out.str() == b.str() ? 0 : 1));
        return out.setBool(decide(relation_, compareCp1250(out.str(), b.str())));
    case TType::Pointer:
        if (relation_ == Relation::Equal || relation_ == Relation::NotEqual)
            return out.setBool(decide(relation_, out.object == b.object ? 0 : 1));
        return out.setBool(decide(relation_, threeWay(ObjectHandle(out.object), ObjectHandle(b.object))));
    default:
        return out.setNone();
    }
}

TypeKinds TCompareOperator::ComputeKinds() const {
    TypeKinds a = kinds1(), b = kinds2();
    bool any = (can(a, kNumeric) && can(b, kNumeric)) || (a & b & (kChar | kString | kPtr)) != 0;
    return any ? kBool : 0;
}

RUXA_DEFINE_OPERATOR(TVetsiOperator, TCompareOperator)
RUXA_DEFINE_OPERATOR(TMensiOperator, TCompareOperator)
RUXA_DEFINE_OPERATOR(TVetsiRovnoOperator, TCompareOperator)
RUXA_DEFINE_OPERATOR(TMensiRovnoOperator, TCompareOperator)
RUXA_DEFINE_OPERATOR(TRovnoOperator, TCompareOperator)
RUXA_DEFINE_OPERATOR(TRuzneOperator, TCompareOperator)

RUXA_DEFINE_OPERATOR(TCondition, TOnePtrOperator)
TypeKinds TCondition::ComputeKinds() const {
    return kBool;
}

} // namespace ruxa

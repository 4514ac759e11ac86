// The operators of one operand: the functions of one value and the conversions.

#include <cmath>
#include <cstdlib>

#include "framework/expr_operator_support.h"
#include "framework/expr_operators.h"
#include "framework/property_access.h"
#include "framework/string_helpers.h"
#include "framework/world.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

using namespace expr_operator_support;

namespace {

// A rounded or truncated float as a 32-bit integer (the low 32 bits of the whole number).
int32_t toInt32(double whole) {
    if (!std::isfinite(whole) || std::fabs(whole) >= 9.2e18) throw EInvalidOp();
    return wrap32(static_cast<int64_t>(whole));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Functions of one value

RUXA_DEFINE_OPERATOR(TAbsValOperator, TOnePtrOperator)

void TAbsValOperator::Eval(ExprValue& out) {
    eval1(out);
    if (out.is(TType::Integer))
        out.setInt(wrap32(std::llabs(static_cast<int64_t>(out.ord))));
    else if (out.is(TType::Float))
        out.setFloat(std::fabs(out.real));
    else if (!out.is(TType::Byte))
        out.setNone();
}

TypeKinds TAbsValOperator::ComputeKinds() const {
    return kinds1() & kNumeric;
}

RUXA_DEFINE_OPERATOR(TRoundOperator, TOnePtrOperator)

void TRoundOperator::Eval(ExprValue& out) {
    eval1(out);
    if (out.is(TType::Float))
        out.setInt(toInt32(roundHalfEven(out.real)));
    else if (!out.isIntegral())
        out.setNone();
}

TypeKinds TRoundOperator::ComputeKinds() const {
    TypeKinds k = kinds1();
    return static_cast<TypeKinds>((can(k, kByte) ? kByte : 0) | (can(k, kInt | kFloat) ? kInt : 0));
}

RUXA_DEFINE_OPERATOR(TTruncOperator, TOnePtrOperator)

void TTruncOperator::Eval(ExprValue& out) {
    eval1(out);
    if (out.is(TType::Float))
        out.setInt(toInt32(std::trunc(out.real)));
    else if (!out.isIntegral())
        out.setNone();
}

TypeKinds TTruncOperator::ComputeKinds() const {
    TypeKinds k = kinds1();
    return static_cast<TypeKinds>((can(k, kByte) ? kByte : 0) | (can(k, kInt | kFloat) ? kInt : 0));
}

// The floating functions: numeric argument, Float result.
#define RUXA_FLOAT_FUNCTION(Name, Expr, Accepts)                                                             \
    RUXA_DEFINE_OPERATOR(Name, TOnePtrOperator)                                                              \
    void Name::Eval(ExprValue& out) {                                                                        \
        eval1(out);                                                                                          \
        if (!out.isNumeric()) return out.setNone();                                                          \
        double x = out.asFloat();                                                                            \
        if (!(Accepts)) return out.setNone();                                                                \
        out.setFloat(checked(Expr, x));                                                                      \
    }                                                                                                        \
    TypeKinds Name::ComputeKinds() const {                                                                   \
        return can(kinds1(), kNumeric) ? kFloat : 0;                                                         \
    }

RUXA_FLOAT_FUNCTION(TCosOperator, std::cos(x), true)
RUXA_FLOAT_FUNCTION(TSinOperator, std::sin(x), true)
RUXA_FLOAT_FUNCTION(TArcTanOperator, std::atan(x), true)
RUXA_FLOAT_FUNCTION(TExpOperator, std::exp(x), true)
RUXA_FLOAT_FUNCTION(TFracOperator, x - std::trunc(x), true)
RUXA_FLOAT_FUNCTION(TSqrOperator, x* x, true)
RUXA_FLOAT_FUNCTION(TLnOperator, std::log(x), x > 0)
RUXA_FLOAT_FUNCTION(TSqrtOperator, std::sqrt(x), x >= 0)
#undef RUXA_FLOAT_FUNCTION

RUXA_DEFINE_OPERATOR(TOddOperator, TOnePtrOperator)

void TOddOperator::Eval(ExprValue& out) {
    eval1(out);
    if (out.isIntegral())
        out.setBool((out.ord & 1) != 0);
    else
        out.setNone();
}

TypeKinds TOddOperator::ComputeKinds() const {
    return can(kinds1(), kIntegral) ? kBool : 0;
}

RUXA_DEFINE_OPERATOR(TUnMinusOperator, TOnePtrOperator)

void TUnMinusOperator::Eval(ExprValue& out) {
    eval1(out);
    if (out.isIntegral())
        out.setInt(wrap32(-static_cast<int64_t>(out.ord)));
    else if (out.is(TType::Float))
        out.setFloat(-out.real);
    else
        out.setNone();
}

TypeKinds TUnMinusOperator::ComputeKinds() const {
    TypeKinds k = kinds1();
    return static_cast<TypeKinds>((can(k, kIntegral) ? kInt : 0) | (k & kFloat));
}

RUXA_DEFINE_OPERATOR(TNotOperator, TOnePtrOperator)

void TNotOperator::Eval(ExprValue& out) {
    eval1(out);
    if (out.is(TType::Boolean))
        out.setBool(out.ord == 0);
    else
        out.setNone();
}

TypeKinds TNotOperator::ComputeKinds() const {
    return kinds1() & kBool;
}

// ---------------------------------------------------------------------------------------------
// Conversions

RUXA_DEFINE_OPERATOR(TNaBooleanOperator, TOnePtrOperator)

void TNaBooleanOperator::Eval(ExprValue& out) {
    eval1(out);
    if (out.is(TType::Boolean) || out.isIntegral())
        out.setBool(out.ord != 0);
    else
        out.setNone();
}

TypeKinds TNaBooleanOperator::ComputeKinds() const {
    return can(kinds1(), kBool | kIntegral) ? kBool : 0;
}

RUXA_DEFINE_OPERATOR(TNaCharOperator, TOnePtrOperator)

void TNaCharOperator::Eval(ExprValue& out) {
    eval1(out);
    if (out.is(TType::Char) || out.is(TType::Byte))
        out.setChar(static_cast<uint8_t>(out.ord));
    else
        out.setNone();
}

TypeKinds TNaCharOperator::ComputeKinds() const {
    return can(kinds1(), kChar | kByte) ? kChar : 0;
}

RUXA_DEFINE_OPERATOR(TNaByteOperator, TOnePtrOperator)

void TNaByteOperator::Eval(ExprValue& out) {
    eval1(out);
    if (out.is(TType::Boolean) || out.is(TType::Char) || out.isIntegral())
        out.setByte(static_cast<uint8_t>(out.ord & 0xFF));
    else
        out.setNone();
}

TypeKinds TNaByteOperator::ComputeKinds() const {
    return can(kinds1(), kBool | kChar | kIntegral) ? kByte : 0;
}

RUXA_DEFINE_OPERATOR(TNaFloatOperator, TOnePtrOperator)

void TNaFloatOperator::Eval(ExprValue& out) {
    eval1(out);
    if (out.isNumeric())
        out.setFloat(out.asFloat());
    else
        out.setNone();
}

TypeKinds TNaFloatOperator::ComputeKinds() const {
    return can(kinds1(), kNumeric) ? kFloat : 0;
}

RUXA_DEFINE_OPERATOR(TNaIntegerOperator, TOnePtrOperator)

void TNaIntegerOperator::Eval(ExprValue& out) {
    eval1(out);
    if (!out.present) return;
    switch (out.type) {
    case TType::Char:
    case TType::Byte:
    case TType::Integer:
        out.setInt(out.ord);
        return;
    case TType::Float:
        out.setInt(TFloatElement(out.real).GetAsInteger());
        return;
    case TType::String:
        out.setInt(TStringElement(std::string(out.str())).GetAsInteger());
        return;
    default:
        out.setNone();
        return;
    }
}

TypeKinds TNaIntegerOperator::ComputeKinds() const {
    return can(kinds1(), kChar | kByte | kFloat | kInt) ? kInt : 0;
}

RUXA_DEFINE_OPERATOR(TNaStringOperator, TOnePtrOperator)

void TNaStringOperator::Eval(ExprValue& out) {
    eval1(out);
    if (!out.present || out.type == TType::Pointer || out.type == TType::Other) return out.setString({});
    if (out.type != TType::String) out.setString(out.asString());
}

TypeKinds TNaStringOperator::ComputeKinds() const {
    return can(kinds1(), kBool | kChar | kByte | kFloat | kString | kInt) ? kString : 0;
}

} // namespace ruxa

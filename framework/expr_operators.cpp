#include "framework/expr_operators.h"

#include <cmath>
#include <cstdlib>

#include "framework/object_handles.h"
#include "framework/property_access.h"
#include "framework/string_helpers.h"
#include "framework/world.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {

constexpr const char* kUnit = "Operators";

constexpr TypeKinds kBool = KindBit(TType::Boolean);
constexpr TypeKinds kChar = KindBit(TType::Char);
constexpr TypeKinds kByte = KindBit(TType::Byte);
constexpr TypeKinds kFloat = KindBit(TType::Float);
constexpr TypeKinds kString = KindBit(TType::String);
constexpr TypeKinds kInt = KindBit(TType::Integer);
constexpr TypeKinds kPtr = KindBit(TType::Pointer);
constexpr TypeKinds kIntegral = kByte | kInt;
constexpr TypeKinds kNumeric = kIntegral | kFloat;
constexpr TypeKinds kTextual = kChar | kString;

bool can(TypeKinds k, TypeKinds mask) {
    return (k & mask) != 0;
}

// Integers stay 32-bit: results that leave the range wrap as the 32-bit arithmetic does.
int32_t wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// A floating result of finite operands that is no finite number is the platform's arithmetic fault.
double checked(double result, double a, double b = 0) {
    if (!std::isfinite(result) && std::isfinite(a) && std::isfinite(b)) {
        if (std::isnan(result)) throw EInvalidOp();
        throw EOverflow();
    }
    return result;
}

// A rounded or truncated float as a 32-bit integer (the low 32 bits of the whole number).
int32_t toInt32(double whole) {
    if (!std::isfinite(whole) || std::fabs(whole) >= 9.2e18) throw EInvalidOp();
    return wrap32(static_cast<int64_t>(whole));
}

std::string charText(int32_t code) {
    return TCharElement(static_cast<char>(code)).GetAsString();
}

// The class or one of its ancestors is named Name (ASCII letters compared without case).
bool classOrAncestorNamed(ClassRef cls, std::string_view name) {
    AsciiNoCaseEqual eq;
    for (ClassRef c = cls; c; c = c->parent)
        if (eq(c->name, name)) return true;
    return false;
}

void readPublished(const TElement& object, const PropInfo& prop, ExprValue& out) {
    if (!prop.canRead()) {
        out.setNone();
        return;
    }
    const PropAccess& a = *prop.access;
    switch (prop.kind) {
    case TypeKind::tkInteger:
        if (prop.isByte)
            out.setByte(static_cast<uint8_t>(a.getOrd(object)));
        else
            out.setInt(static_cast<int32_t>(a.getOrd(object)));
        return;
    case TypeKind::tkChar:
        out.setString(charText(static_cast<int32_t>(a.getOrd(object))));
        return;
    case TypeKind::tkEnumeration:
        if (prop.isBoolean)
            out.setBool(a.getOrd(object) != 0);
        else
            out.setNone();
        return;
    case TypeKind::tkFloat:
        out.setFloat(a.getFloat(object));
        return;
    case TypeKind::tkString:
    case TypeKind::tkLString:
        out.setString(a.getStr(object));
        return;
    case TypeKind::tkClass:
        out.setPointer(a.getObj(object));
        return;
    default:
        out.setNone();
        return;
    }
}

// A property text of an element that has no published property of that name.
void readText(std::string&& text, ExprValue& out) {
    if (text.empty()) {
        out.setNone();
        return;
    }
    double v = 0;
    if (TryParseFloatAnySep(text, v)) {
        if (v == std::round(v) && v >= INT32_MIN && v <= INT32_MAX)
            out.setInt(static_cast<int32_t>(v));
        else
            out.setFloat(v);
        return;
    }
    out.setString(std::move(text));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Values

std::string ExprValue::asString() const {
    switch (type) {
    case TType::Boolean:
        return ord ? "true" : "false";
    case TType::Char:
        return charText(ord);
    case TType::Byte:
    case TType::Integer:
        return std::to_string(ord);
    case TType::Float:
        return TFloatElement(real).GetAsString();
    case TType::String:
        return std::string(str());
    case TType::Pointer:
        return std::to_string(ObjectHandle(object));
    default:
        return {};
    }
}

namespace {
// A new typed value element holding the value; nil when there is none.
TTypeElement* MakeValueElement(const ExprValue& v) {
    if (!v.present) return nullptr;
    switch (v.type) {
    case TType::Boolean:
        return new TBooleanElement(v.ord != 0);
    case TType::Char:
        return new TCharElement(static_cast<char>(v.ord));
    case TType::Byte:
        return new TByteElement(static_cast<uint8_t>(v.ord));
    case TType::Float:
        return new TFloatElement(v.real);
    case TType::String:
        return new TStringElement(std::string(v.str()));
    case TType::Integer:
        return new TIntegerElement(v.ord);
    case TType::Pointer:
        return new TPointerElement(v.object);
    default:
        return nullptr;
    }
}

// The value a typed value element holds (Other for an element that is no typed value).
void ReadValueElement(const TElement* element, ExprValue& out) {
    auto* t = dynamic_cast<const TTypeElement*>(element);
    if (!t) {
        if (element)
            out.setOther();
        else
            out.setNone();
        return;
    }
    switch (t->GetTyp()) {
    case TType::Boolean:
        out.setBool(t->GetAsBoolean());
        return;
    case TType::Char:
        out.setChar(static_cast<uint8_t>(t->GetAsChar()));
        return;
    case TType::Byte:
        out.setByte(t->GetAsByte());
        return;
    case TType::Float:
        out.setFloat(t->GetAsFloat());
        return;
    case TType::String:
        out.setString(t->GetAsString());
        return;
    case TType::Integer:
        out.setInt(t->GetAsInteger());
        return;
    case TType::Pointer: {
        auto* p = dynamic_cast<const TPointerElement*>(t);
        out.setPointer(p ? p->GetElement() : nullptr);
        return;
    }
    default:
        out.setOther();
        return;
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Variable list

RUXA_DEFINE_CLASS(TShortList, TOwnerElement, kUnit)
void TShortList::DeclareProperties(ClassBuilder&) {}

void TShortList::Put(int index, TElement* element) {
    if (index < 0) throwIndexError(index);
    if (static_cast<int>(items_.size()) < index + 1) items_.resize(static_cast<size_t>(index) + 1, element);
    items_[static_cast<size_t>(index)] = element;
}

void TShortList::throwIndexError(int index) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

// ---------------------------------------------------------------------------------------------
// Node bases

RUXA_DEFINE_CLASS(TOperator, TTechnology, kUnit)
void TOperator::DeclareProperties(ClassBuilder&) {}

TOperator::~TOperator() {
    if (output_ && output_->HasNoOwners()) delete output_;
    output_ = nullptr;
}

void TOperator::SetVar(int index, TElement* element) {
    if (TShortList* list = GetVars()) list->Put(index, element);
}

TElement* TOperator::GetVar(int index) {
    TShortList* list = GetVars();
    return list ? list->Get(index) : nullptr;
}

void TOperator::FreeResult() {
    if (output_ && output_->HasNoOwners()) delete output_;
    output_ = nullptr;
}

void TOperator::Eval(ExprValue& out) {
    out.setNone();
}

void TOperator::Execute() {
    FreeResult();
    ExprValue v;
    Eval(v);
    output_ = MakeValueElement(v);
}

RUXA_DEFINE_CLASS(TNoPtrOperator, TOperator, kUnit)
void TNoPtrOperator::DeclareProperties(ClassBuilder&) {}

void TNoPtrOperator::SetVars(TShortList* list) {
    if (list == vars_) return;
    if (vars_) FreeElement(vars_);
    vars_ = list;
    if (list) SetNextElement(list);
}

TShortList* TNoPtrOperator::GetVars() {
    if (!vars_) {
        vars_ = new TShortList;
        SetNextElement(vars_);
    }
    return vars_;
}

RUXA_DEFINE_CLASS(TOnePtrOperator, TNoPtrOperator, kUnit)
void TOnePtrOperator::DeclareProperties(ClassBuilder&) {}

void TOnePtrOperator::SetOperand1(TOperator* op) {
    if (op == operand1_) return;
    if (operand1_) FreeTool(operand1_);
    operand1_ = op;
    if (op) AddTool(op);
}

void TOnePtrOperator::SetVars(TShortList* list) {
    TNoPtrOperator::SetVars(list);
    if (operand1_) operand1_->SetVars(list);
}

RUXA_DEFINE_CLASS(TTwoPtrOperator, TOnePtrOperator, kUnit)
void TTwoPtrOperator::DeclareProperties(ClassBuilder&) {}

void TTwoPtrOperator::SetOperand2(TOperator* op) {
    if (op == operand2_) return;
    if (operand2_) FreeTool(operand2_);
    operand2_ = op;
    if (op) AddTool(op);
}

void TTwoPtrOperator::SetVars(TShortList* list) {
    TOnePtrOperator::SetVars(list);
    if (operand2_) operand2_->SetVars(list);
}

// ---------------------------------------------------------------------------------------------
// Constants

RUXA_DEFINE_CLASS(TConstOperator, TNoPtrOperator, kUnit)
void TConstOperator::DeclareProperties(ClassBuilder&) {}

void TConstOperator::SetConstant(TElement* element, bool literal) {
    if (constant_ && constant_ != element) FreeElement(constant_);
    if (output_ == constant_) output_ = nullptr;
    bool held = constant_ == element;
    constant_ = element;
    if (element && !held) SetNextElement(element);
    literal_ = literal && element;
    if (literal_) ReadValueElement(element, cached_);
}

void TConstOperator::Eval(ExprValue& out) {
    if (!literal_) {
        ReadValueElement(constant_, out);
        return;
    }
    switch (cached_.type) {
    case TType::String:
        out.setStringRef(&cached_.text);
        return;
    case TType::Float:
        out.setFloat(cached_.real);
        return;
    case TType::Pointer:
        out.setPointer(cached_.object);
        return;
    case TType::Other:
        out.setOther();
        return;
    case TType::Boolean:
        out.setBool(cached_.ord != 0);
        return;
    case TType::Char:
        out.setChar(static_cast<uint8_t>(cached_.ord));
        return;
    case TType::Byte:
        out.setByte(static_cast<uint8_t>(cached_.ord));
        return;
    case TType::Integer:
        out.setInt(cached_.ord);
        return;
    }
}

void TConstOperator::Execute() {
    output_ = constant_;
}

TypeKinds TConstOperator::ComputeKinds() const {
    if (!constant_) return 0;
    auto* t = dynamic_cast<const TTypeElement*>(constant_);
    return KindBit(t ? t->GetTyp() : TType::Other);
}

// ---------------------------------------------------------------------------------------------
// Class and property tests

RUXA_DEFINE_CLASS(TClassIsOperator, TOnePtrOperator, kUnit)
void TClassIsOperator::DeclareProperties(ClassBuilder&) {}

void TClassIsOperator::Eval(ExprValue& out) {
    ExprValue name;
    eval1(name);
    TElement* v = name.is(TType::String) ? var(varIndex_) : nullptr;
    if (!v) return out.setNone();
    out.setBool(AsciiNoCaseEqual{}(v->ClassType()->name, name.str()));
}

TypeKinds TClassIsOperator::ComputeKinds() const {
    return kBool;
}

RUXA_DEFINE_CLASS(TIsAncestorOperator, TOnePtrOperator, kUnit)
void TIsAncestorOperator::DeclareProperties(ClassBuilder&) {}

void TIsAncestorOperator::Eval(ExprValue& out) {
    ExprValue name;
    eval1(name);
    TElement* v = name.is(TType::String) ? var(varIndex_) : nullptr;
    if (!v) return out.setNone();
    out.setBool(classOrAncestorNamed(v->ClassType(), name.str()));
}

TypeKinds TIsAncestorOperator::ComputeKinds() const {
    return kBool;
}

RUXA_DEFINE_CLASS(TPropExistsOperator, TOnePtrOperator, kUnit)
void TPropExistsOperator::DeclareProperties(ClassBuilder&) {}

void TPropExistsOperator::SetDirect(bool direct, TElement* object, const std::string& name) {
    direct_ = direct;
    object_ = object;
    name_ = name;
}

void TPropExistsOperator::Eval(ExprValue& out) {
    if (direct_) {
        if (!object_ || name_.empty()) return out.setNone();
        return out.setBool(object_->ClassType()->FindProperty(name_) != nullptr);
    }
    ExprValue name;
    eval1(name);
    if (!name.is(TType::String)) return out.setNone();
    if (name.str().empty()) return out.setBool(false);
    TElement* v = var(varIndex_);
    if (!v) return out.setNone();
    out.setBool(v->ClassType()->FindProperty(name.str()) != nullptr);
}

// ---------------------------------------------------------------------------------------------
// Property reading

RUXA_DEFINE_CLASS(TReadPropOperator, TOnePtrOperator, kUnit)
void TReadPropOperator::DeclareProperties(ClassBuilder&) {}

TReadPropOperator::TReadPropOperator() {
    auto* exists = new TPropExistsOperator;
    exists->SetOperand1(new TConstOperator);
    SetOperand1(exists);
    SetPropertyPath("");
}

void TReadPropOperator::SetPropertyPath(const std::string& path) {
    path_ = path;
    segments_.clear();
    size_t from = 0;
    while (true) {
        size_t dot = path.find('.', from);
        Segment seg;
        seg.name =
            TrimBlanks(std::string_view(path).substr(from, dot == std::string::npos ? dot : dot - from));
        seg.world = segments_.empty() && upperAscii(seg.name) == "WORLD";
        segments_.push_back(std::move(seg));
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    if (auto* exists = dynamic_cast<TPropExistsOperator*>(operand1_))
        if (auto* c = dynamic_cast<TConstOperator*>(exists->GetOperand1()))
            c->SetConstant(new TStringElement(path), true);
}

const PropInfo* TReadPropOperator::lookup(Segment& seg, ClassRef cls) {
    if (seg.cls != cls) {
        seg.cls = cls;
        seg.prop = cls->FindProperty(seg.name);
    }
    return seg.prop;
}

TElement* TReadPropOperator::step(TElement* object, Segment& seg, bool first) {
    if (first && seg.world) return GlobalWorld();
    if (first && variableEntity_ && !variableEntity_->IsEmpty()) {
        if (TElement* named = variableEntity_->ElementByName(seg.name)) {
            if (auto* p = dynamic_cast<TPointerElement*>(named)) return p->GetElement();
            return named;
        }
    }
    const PropInfo* prop = lookup(seg, object->ClassType());
    bool objectKind = prop && prop->kind == TypeKind::tkClass;
    if (objectKind && prop->canRead())
        if (TElement* held = prop->access->getObj(*object)) return held;
    // A reference in text form: only from an object property or a name the element answers itself
    // (a number read from an ordinary property is no reference).
    if (!prop || objectKind) {
        std::string text = object->GetPropertyAsString(seg.name);
        if (IsWholeInteger(text))
            if (int handle = ParseIntOrZero(text); handle != 0) return ObjectFromHandle(handle);
    }
    if (auto* entity = dynamic_cast<TEntity*>(object)) return entity->ElementByName(seg.name);
    return nullptr;
}

void TReadPropOperator::Eval(ExprValue& out) {
    TElement* object = var(varIndex_);
    size_t last = segments_.size() - 1;
    for (size_t i = 0; i < last && object; ++i) object = step(object, segments_[i], i == 0);
    Segment& seg = segments_[last];
    if (!object || seg.name.empty()) return out.setNone();
    if (const PropInfo* prop = lookup(seg, object->ClassType())) return readPublished(*object, *prop, out);
    readText(object->GetPropertyAsString(seg.name), out);
}

// ---------------------------------------------------------------------------------------------
// Functions of one value

#define RUXA_DEFINE_OPERATOR(Name, Parent)                                                                   \
    RUXA_DEFINE_CLASS(Name, Parent, kUnit)                                                                   \
    void Name::DeclareProperties(ClassBuilder&) {}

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

#undef RUXA_DEFINE_OPERATOR

} // namespace ruxa

#include "framework/typed_values.h"

#include <cmath>
#include <cstdio>

#include "framework/object_handles.h"
#include "framework/string_helpers.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "TypedValues";

std::string charToText(char c) {
    if (static_cast<unsigned char>(c) < 0x80) return std::string(1, c);
    return cp1250ToUtf8(std::string(1, c));
}

// The first character of a UTF-8 text as a cp1250 byte (0 for the empty text).
char firstCharOf(const std::string& text) {
    if (text.empty()) return 0;
    if (static_cast<unsigned char>(text[0]) < 0x80) return text[0];
    std::u32string cps = toUtf32(text);
    std::string one;
    appendUtf8(one, cps[0]);
    std::string b = utf8ToCp1250(one);
    return b.empty() ? '?' : b[0];
}

// Truncation toward zero; false when the value does not fit 64 bits.
bool truncated(double v, int64_t& out) {
    if (!std::isfinite(v)) return false;
    double t = std::trunc(v);
    if (t < -9.2233720368547758e18 || t >= 9.2233720368547758e18) return false;
    out = static_cast<int64_t>(t);
    return true;
}

const std::vector<std::string>& TTypeNames() {
    static const std::vector<std::string> names = {"_Boolean", "_Char",    "_Byte",    "_Float",
                                                   "_String",  "_Integer", "_Pointer", "_Other"};
    return names;
}

std::string TypeWord(TType t) {
    switch (t) {
    case TType::Boolean:
        return "boolean";
    case TType::Char:
        return "char";
    case TType::Byte:
        return "byte";
    case TType::Float:
        return "float";
    case TType::String:
        return "string";
    case TType::Integer:
        return "integer";
    case TType::Pointer:
        return "pointer";
    case TType::Other:
        break;
    }
    return {};
}
} // namespace

// ---------------------------------------------------------------------------------------------

RUXA_DEFINE_CLASS(TTypeElement, TOwnerElement, kUnit)

std::string TTypeElement::GetTypeAsString() const {
    return TypeWord(GetTyp());
}

void TTypeElement::DeclareProperties(ClassBuilder& b) {
    b.Enum("Typ", TTypeNames(), &TTypeElement::GetTyp).NotStored();
    b.String("TypeAsString", &TTypeElement::GetTypeAsString).NotStored();
    b.Integer("AsByte", &TTypeElement::GetAsByte, &TTypeElement::SetAsByte).NotStored();
    b.Integer("AsInteger", &TTypeElement::GetAsInteger, &TTypeElement::SetAsInteger).NotStored();
    b.Char("AsChar", &TTypeElement::GetAsChar, &TTypeElement::SetAsChar).NotStored();
    b.String("AsString", &TTypeElement::GetAsString, &TTypeElement::SetAsString).NotStored();
    b.Float("AsFloat", &TTypeElement::GetAsFloat, &TTypeElement::SetAsFloat).NotStored();
    b.Bool("AsBoolean", &TTypeElement::GetAsBoolean, &TTypeElement::SetAsBoolean).NotStored();
    b.String("Text", &TTypeElement::GetAsString, &TTypeElement::SetAsString).NotStored();
    b.String("UpperName", &TTypeElement::GetUpperName).NotStored();
}

std::string TTypeElement::GetUpperName() const {
    return upperAscii(GetName());
}

// ---------------------------------------------------------------------------------------------

RUXA_DEFINE_CLASS(TBooleanElement, TTypeElement, kUnit)
void TBooleanElement::DeclareProperties(ClassBuilder& b) {
    b.Bool("Value", &TBooleanElement::GetAsBoolean, &TBooleanElement::SetAsBoolean);
}

void TBooleanElement::SetAsString(const std::string& text) {
    if (upperAscii(text) == "TRUE")
        value_ = true;
    else if (upperAscii(text) == "FALSE")
        value_ = false;
}

TTypeElement* TBooleanElement::Clone() const {
    auto* c = new TBooleanElement(value_);
    copyNameTo(*c);
    return c;
}

// ---------------------------------------------------------------------------------------------

RUXA_DEFINE_CLASS(TCharElement, TTypeElement, kUnit)
void TCharElement::DeclareProperties(ClassBuilder& b) {
    b.Char("Value", &TCharElement::GetAsChar, &TCharElement::SetAsChar);
}

void TCharElement::SetAsInteger(int32_t v) {
    if (v >= 1 && v <= 255) value_ = static_cast<char>(v);
}

std::string TCharElement::GetAsString() const {
    return charToText(value_);
}
void TCharElement::SetAsString(const std::string& text) {
    value_ = firstCharOf(text);
}

TTypeElement* TCharElement::Clone() const {
    auto* c = new TCharElement(value_);
    copyNameTo(*c);
    return c;
}

// ---------------------------------------------------------------------------------------------

RUXA_DEFINE_CLASS(TByteElement, TTypeElement, kUnit)
void TByteElement::DeclareProperties(ClassBuilder& b) {
    b.Integer("Value", &TByteElement::GetAsByte, &TByteElement::SetAsByte);
}

void TByteElement::SetAsFloat(double v) {
    int64_t t;
    if (truncated(v, t)) value_ = static_cast<uint8_t>(t & 0xFF);
}

void TByteElement::SetAsString(const std::string& text) {
    if (IsWholeInteger(text)) value_ = static_cast<uint8_t>(ParseLeadingInt(text) & 0xFF);
}

TTypeElement* TByteElement::Clone() const {
    auto* c = new TByteElement(value_);
    copyNameTo(*c);
    return c;
}

// ---------------------------------------------------------------------------------------------

RUXA_DEFINE_CLASS(TFloatElement, TTypeElement, kUnit)
void TFloatElement::DeclareProperties(ClassBuilder& b) {
    b.Float("Value", &TFloatElement::GetAsFloat, &TFloatElement::SetAsFloat);
}

int32_t TFloatElement::GetAsInteger() const {
    int64_t t;
    if (!truncated(value_, t) || t < INT32_MIN || t > INT32_MAX) return 0;
    return static_cast<int32_t>(t);
}

std::string TFloatElement::GetAsString() const {
    if (!std::isfinite(value_)) {
        if (std::isnan(value_)) return "                    Nan";
        return value_ > 0 ? "                    Inf" : "                   -Inf";
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14E", value_);
    // buf: [-]d.ddddddddddddddE(+|-)xx[x]; the exponent gets four digits.
    std::string s(buf);
    size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() < 4) digits.insert(digits.begin(), '0');
    if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
    return mantissa + "E" + sign + digits;
}

void TFloatElement::SetAsString(const std::string& text) {
    value_ = ParseFloatAnySep(text);
}

TTypeElement* TFloatElement::Clone() const {
    auto* c = new TFloatElement(value_);
    copyNameTo(*c);
    return c;
}

// ---------------------------------------------------------------------------------------------

RUXA_DEFINE_CLASS(TStringElement, TTypeElement, kUnit)
void TStringElement::DeclareProperties(ClassBuilder& b) {
    b.String("Value", &TStringElement::GetAsString, &TStringElement::SetAsString);
    b.String("NameIsValue", &TStringElement::GetNameIsValue, &TStringElement::SetNameIsValue).NotStored();
}

TStringElement* TStringElement::FromNameIsValue(const std::string& text) {
    auto* e = new TStringElement;
    e->SetNameIsValue(text);
    return e;
}

bool TStringElement::GetAsBoolean() const {
    if (IsFloatText(value_)) return ParseFloatAnySep(value_) != 0;
    std::string u = upperAscii(value_);
    return u == "TRUE" || u == "ANO";
}

int32_t TStringElement::GetAsInteger() const {
    return IsWholeInteger(value_) ? ParseLeadingInt(value_) : 0;
}

double TStringElement::GetAsFloat() const {
    return ParseFloatAnySep(value_);
}

void TStringElement::SetAsFloat(double v) {
    value_ = FloatToStr(v);
}

void TStringElement::SetNameIsValue(const std::string& text) {
    if (text.empty()) return;
    std::string name, value;
    SplitNameValue(text, name, value);
    if (name.empty()) return;
    if (!value.empty()) {
        name_ = name;
        value_ = value;
    } else {
        value_ = name;
    }
}

TTypeElement* TStringElement::Clone() const {
    auto* c = new TStringElement(value_);
    copyNameTo(*c);
    return c;
}

RUXA_DEFINE_CLASS(TPathElement, TStringElement, kUnit)
void TPathElement::DeclareProperties(ClassBuilder&) {}

// ---------------------------------------------------------------------------------------------

RUXA_DEFINE_CLASS(TIntegerElement, TTypeElement, kUnit)
void TIntegerElement::DeclareProperties(ClassBuilder& b) {
    b.Integer("Value", &TIntegerElement::GetAsInteger, &TIntegerElement::SetAsInteger);
}

void TIntegerElement::SetAsFloat(double v) {
    int64_t t;
    if (truncated(v, t)) value_ = static_cast<int32_t>(static_cast<uint32_t>(t));
}

void TIntegerElement::SetAsString(const std::string& text) {
    if (IsWholeInteger(text)) value_ = ParseLeadingInt(text);
}

TTypeElement* TIntegerElement::Clone() const {
    auto* c = new TIntegerElement(value_);
    copyNameTo(*c);
    return c;
}

// ---------------------------------------------------------------------------------------------

RUXA_DEFINE_CLASS(TPointerElement, TTypeElement, kUnit)
void TPointerElement::DeclareProperties(ClassBuilder& b) {
    b.String("aClassName", &TPointerElement::aClassName);
    b.Object("_Element", &TPointerElement::GetElement, &TPointerElement::SetElement);
}

TElement* TPointerElement::GetElement() const {
    return ObjectFromHandle(ref_);
}
void TPointerElement::SetElement(TElement* e) {
    ref_ = ObjectHandle(e);
}

int32_t TPointerElement::GetAsInteger() const {
    return ObjectHandle(GetElement());
}
void TPointerElement::SetAsInteger(int32_t v) {
    SetElement(ObjectFromHandle(v));
}
std::string TPointerElement::GetAsString() const {
    return std::to_string(GetAsInteger());
}
void TPointerElement::SetAsString(const std::string& text) {
    SetElement(ObjectFromHandle(ParseLeadingInt(text)));
}
void TPointerElement::SetRawValue(int64_t v) {
    SetElement(ObjectFromHandle(v));
}

TTypeElement* TPointerElement::Clone() const {
    auto* c = new TPointerElement(GetElement());
    copyNameTo(*c);
    return c;
}

} // namespace ruxa

/*
 * Gives simple values a common set of typed getters and setters on the base class, so that a
 * caller can read or write a value without knowing its concrete class. The base stores nothing:
 * its getters answer zero, false or empty text and its setters ignore what they are given. Each
 * concrete class keeps one private field and overrides the conversions it supports; for the rest
 * it falls back to the base, so an unsupported read gives a neutral value and an unsupported write
 * leaves the field as it was, without an error. GetTyp tells which kind is at hand before a
 * neutral answer is taken for a real one.
 */
#pragma once
// Typed value elements: one value of a simple type wrapped in an element, so that values can be
// held in entities, named, streamed and converted to one another through one set of operations.
// Characters are bytes of the program's code page (cp1250); strings are UTF-8.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/element.h"

namespace ruxa {

// The kind of a typed value; its value names are "_Boolean" ... "_Other".
enum class TType : uint8_t { Boolean, Char, Byte, Float, String, Integer, Pointer, Other };

class TTypeElement : public TOwnerElement {
    RUXA_CLASS(TTypeElement)
    virtual TType GetTyp() const { return TType::Other; }
    // "boolean", "char", "byte", "float", "string", "integer", "pointer"; empty for Other.
    virtual std::string GetTypeAsString() const;
    // From here on the defaults come in pairs. A class that overrides a getter without its setter
    // can be read in that form but not written, so check both when adding a conversion.
    virtual uint8_t GetAsByte() const { return 0; }
    virtual void SetAsByte(uint8_t) {}
    virtual int32_t GetAsInteger() const { return 0; }
    virtual void SetAsInteger(int32_t) {}
    virtual char GetAsChar() const { return 0; }
    virtual void SetAsChar(char) {}
    virtual std::string GetAsString() const { return {}; }
    virtual void SetAsString(const std::string&) {}
    virtual double GetAsFloat() const { return 0; }
    virtual void SetAsFloat(double) {}
    virtual bool GetAsBoolean() const { return false; }
    virtual void SetAsBoolean(bool) {}
    // The value as a 64-bit number. In this header TIntegerElement and TPointerElement override
    // the pair; the other kinds read 0 here whatever they hold.
    virtual int64_t GetRawValue() const { return 0; }
    virtual void SetRawValue(int64_t) {}
    virtual std::string GetUpperName() const;
    // A new element of the concrete class with the same value and name; nil here.
    virtual TTypeElement* Clone() const { return nullptr; }

protected:
    // Writes the name field of the other element directly, so no SetName runs on it. The value is
    // not touched; a copy has to be given that separately.
    void copyNameTo(TTypeElement& other) const { other.name_ = name_; }
};

class TBooleanElement : public TTypeElement {
    RUXA_CLASS(TBooleanElement)
    TBooleanElement() = default;
    explicit TBooleanElement(bool v) : value_(v) {}
    TType GetTyp() const override { return TType::Boolean; }
    bool GetAsBoolean() const override { return value_; }
    void SetAsBoolean(bool v) override { value_ = v; }
    uint8_t GetAsByte() const override { return value_ ? 1 : 0; }
    // Any non-zero byte counts as true, so the number itself is lost: after SetAsByte(5),
    // GetAsByte gives 1.
    void SetAsByte(uint8_t v) override { value_ = v != 0; }
    // Lower case here, while TStringElement::SetAsBoolean writes upper case; comparing the texts
    // of the two classes has to ignore case.
    std::string GetAsString() const override { return value_ ? "true" : "false"; }
    void SetAsString(const std::string& text) override;
    TTypeElement* Clone() const override;

private:
    bool value_ = false;
};

class TCharElement : public TTypeElement {
    RUXA_CLASS(TCharElement)
    TCharElement() = default;
    explicit TCharElement(char v) : value_(v) {}
    TType GetTyp() const override { return TType::Char; }
    // Plain char may be signed. The cast keeps bytes from 0x80 up in the range 128..255: the byte
    // 0xE8 reads as 232, not as -24.
    uint8_t GetAsByte() const override { return static_cast<uint8_t>(value_); }
    void SetAsByte(uint8_t v) override { value_ = static_cast<char>(v); }
    char GetAsChar() const override { return value_; }
    void SetAsChar(char v) override { value_ = v; }
    // Goes through uint8_t before widening, for otherwise a signed char would extend its sign and
    // give a negative number. The result is in 0..255 and agrees with GetAsByte.
    int32_t GetAsInteger() const override { return static_cast<uint8_t>(value_); }
    void SetAsInteger(int32_t v) override;
    std::string GetAsString() const override;
    void SetAsString(const std::string& text) override;
    TTypeElement* Clone() const override;

private:
    char value_ = 0;
};

class TByteElement : public TTypeElement {
    RUXA_CLASS(TByteElement)
    TByteElement() = default;
    explicit TByteElement(uint8_t v) : value_(v) {}
    TType GetTyp() const override { return TType::Byte; }
    bool GetAsBoolean() const override { return value_ != 0; }
    // Stores exactly 1 or 0, so writing back a boolean read from the value 7 turns it into 1.
    void SetAsBoolean(bool v) override { value_ = v ? 1 : 0; }
    uint8_t GetAsByte() const override { return value_; }
    void SetAsByte(uint8_t v) override { value_ = v; }
    // The same eight bits seen as a character, with no conversion of the code page; SetAsChar
    // reverses it without loss.
    char GetAsChar() const override { return static_cast<char>(value_); }
    void SetAsChar(char v) override { value_ = static_cast<uint8_t>(v); }
    int32_t GetAsInteger() const override { return value_; }
    // Keeps the low eight bits instead of clamping: 255 stays 255, 256 becomes 0, 300 becomes 44
    // and -1 becomes 255.
    void SetAsInteger(int32_t v) override { value_ = static_cast<uint8_t>(v & 0xFF); }
    double GetAsFloat() const override { return value_; }
    void SetAsFloat(double v) override;
    // The decimal number, not the character: the value 65 gives "65" here but 'A' from GetAsChar.
    std::string GetAsString() const override { return std::to_string(value_); }
    void SetAsString(const std::string& text) override;
    TTypeElement* Clone() const override;

private:
    uint8_t value_ = 0;
};

class TFloatElement : public TTypeElement {
    RUXA_CLASS(TFloatElement)
    TFloatElement() = default;
    explicit TFloatElement(double v) : value_(v) {}
    TType GetTyp() const override { return TType::Float; }
    int32_t GetAsInteger() const override;
    // Exact for the whole int32_t range, since a double holds integers of up to 53 bits without
    // rounding.
    void SetAsInteger(int32_t v) override { value_ = v; }
    double GetAsFloat() const override { return value_; }
    void SetAsFloat(double v) override { value_ = v; }
    // Exponent form, 23 characters: " 1.50000000000000E+0000".
    std::string GetAsString() const override;
    void SetAsString(const std::string& text) override;
    TTypeElement* Clone() const override;

private:
    double value_ = 0;
};

class TStringElement : public TTypeElement {
    RUXA_CLASS(TStringElement)
    TStringElement() = default;
    explicit TStringElement(const std::string& value) : value_(value) {}
    // Takes the name first and the value second. With a single argument the constructor above
    // applies, and that text becomes the value, not the name.
    TStringElement(const std::string& name, const std::string& value) : value_(value) { name_ = name; }
    // Built from a "name=value" text as NameIsValue describes.
    static TStringElement* FromNameIsValue(const std::string& text);
    TType GetTyp() const override { return TType::String; }
    bool GetAsBoolean() const override;
    // Replaces the whole text, as the other setters of this class do; no trace of the former value
    // or its kind remains, since GetTyp stays String.
    void SetAsBoolean(bool v) override { value_ = v ? "TRUE" : "FALSE"; }
    int32_t GetAsInteger() const override;
    void SetAsInteger(int32_t v) override { value_ = std::to_string(v); }
    double GetAsFloat() const override;
    void SetAsFloat(double v) override;
    std::string GetAsString() const override { return value_; }
    void SetAsString(const std::string& text) override { value_ = text; }
    TTypeElement* Clone() const override;

    // GetName + "=" + value.
    std::string GetNameIsValue() const { return GetName() + "=" + value_; }
    void SetNameIsValue(const std::string& text);

private:
    std::string value_;
};

// A string value that holds a file or folder path.
class TPathElement : public TStringElement {
    // Only the class differs. GetTyp is inherited and still answers String, so paths can be told
    // from other strings by class but not by kind.
    RUXA_CLASS(TPathElement)
    using TStringElement::TStringElement;
};

class TIntegerElement : public TTypeElement {
    RUXA_CLASS(TIntegerElement)
    TIntegerElement() = default;
    explicit TIntegerElement(int32_t v) : value_(v) {}
    TType GetTyp() const override { return TType::Integer; }
    bool GetAsBoolean() const override { return value_ != 0; }
    void SetAsBoolean(bool v) override { value_ = v ? 1 : 0; }
    // Low eight bits only, so values outside 0..255 wrap: 300 reads as 44 and -1 as 255. The
    // stored integer stays whole.
    uint8_t GetAsByte() const override { return static_cast<uint8_t>(value_ & 0xFF); }
    // The byte is widened without a sign, which leaves the integer in 0..255.
    void SetAsByte(uint8_t v) override { value_ = v; }
    int32_t GetAsInteger() const override { return value_; }
    void SetAsInteger(int32_t v) override { value_ = v; }
    double GetAsFloat() const override { return value_; }
    void SetAsFloat(double v) override;
    std::string GetAsString() const override { return std::to_string(value_); }
    void SetAsString(const std::string& text) override;
    int64_t GetRawValue() const override { return value_; }
    // Narrows to 32 bits: 4294967297 (2^32 + 1) is stored as 1. GetRawValue widens with the sign,
    // so a value within the int32_t range comes back unchanged.
    void SetRawValue(int64_t v) override { value_ = static_cast<int32_t>(v); }
    TTypeElement* Clone() const override;

private:
    int32_t value_ = 0;
};

// References an element without owning it; it travels as the element's handle.
class TPointerElement : public TTypeElement {
    RUXA_CLASS(TPointerElement)
    TPointerElement() = default;
    // Goes through SetElement, so that the reference is kept as a handle in ref_ and no raw
    // pointer is stored.
    explicit TPointerElement(TElement* e) { SetElement(e); }
    TType GetTyp() const override { return TType::Pointer; }
    int32_t GetAsInteger() const override;
    void SetAsInteger(int32_t v) override;
    std::string GetAsString() const override;
    void SetAsString(const std::string& text) override;
    // The raw and the integer form are the same number, widened to 64 bits.
    int64_t GetRawValue() const override { return GetAsInteger(); }
    void SetRawValue(int64_t v) override;
    TTypeElement* Clone() const override;

    // The referenced element; nil once it has been destroyed.
    TElement* GetElement() const;
    void SetElement(TElement* e);
    std::string aClassName; // the class its user declared

private:
    // A handle can be looked up after the element is gone, which a plain pointer would not allow;
    // this is how GetElement can answer nil. 0 is the state of a pointer element that was given
    // nothing.
    int32_t ref_ = 0; // the referenced element's handle
};

} // namespace ruxa

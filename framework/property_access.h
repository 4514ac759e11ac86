#pragma once
// Property access by name or index on any element, with one fixed text form per kind of property:
// integers signed decimal; a char the character itself; an enumeration its value's name (a
// Boolean "False" or "True"); a set its bit mask as an unsigned decimal; a float the general
// format with up to 15 significant digits and the decimal comma; strings as they are; an object
// the decimal handle of the referenced object (0 for nil).

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>

#include "framework/class_info.h"
#include "framework/element.h"

namespace ruxa {

int PropertyCount(const TElement& object);
// The name of property Index; empty outside 0 .. count - 1.
std::string PropertyNameAt(const TElement& object, int index);
// Index of the property whose name equals Name ignoring the case of ASCII letters, -1.
int PropertyIndexOf(const TElement& object, std::string_view name);

// The value as text ("Err Ord Value" or "Err Value" when reading fails; empty when not readable).
std::string GetPropertyText(const TElement& object, const PropInfo& prop);
std::string GetPropertyTextByIndex(const TElement& object, int index);
std::string GetPropertyTextByName(const TElement& object, std::string_view name);

// Sets the value from text. A text that cannot fill the property (it names no value of an
// enumeration, a set or a Boolean; the setter fails; the object is of the wrong class) is shown as
// "Error filling property <name> by string <text>", the value stays and the result is False.
// A property that cannot be written is left alone (False).
bool SetPropertyFromText(TElement& object, const PropInfo& prop, const std::string& text);
// The same without a box, for a caller that tells the refusal itself (an importer, with the
// file and line of its record): Refused where SetPropertyFromText shows its message, Ignored where
// it leaves the property alone.
enum class TextFill { Filled, Ignored, Refused };
TextFill FillPropertyFromText(TElement& object, const PropInfo& prop, const std::string& text);
bool SetPropertyTextByIndex(TElement& object, int index, const std::string& text);
// False when there is no such property or the text was refused.
bool SetPropertyTextByName(TElement& object, std::string_view name, const std::string& text);

// Whether outside input may give the property `name` of the class this value: True when the value
// lies in the range the property declares, or when it declares none or the class has no such
// property.
bool InDeclaredRange(ClassRef cls, std::string_view name, double value);
// The range the property `name` of the class declares; nil when it declares none or the class has
// no such property.
const ValueRange* DeclaredRange(ClassRef cls, std::string_view name);

// A column of a loader's source (a table's or a file's column, a record's field) and the property
// whose declared range its values must hold: the column's name unless another is given. Every
// loader checks its numbers through one of these, kept for the loader's life (a static, a table
// entry, a member): the range is resolved at the column's first value for an element of a class
// (or at once, given the class) and kept, so that each value's check is a type comparison and a
// range comparison, and the property is looked up by its name only to tell a value left out. Each
// kind of source tells such a value in one function of its own (DatabaseRow::tell, the field-data
// InDeclaredRangeOrTold, the exchange importer's inDeclaredRange, the plan records' inRangeOrTold).
class RangedColumn {
public:
    constexpr explicit RangedColumn(const char* column, const char* property = nullptr)
        : column_(column), property_(property ? property : column) {}
    RangedColumn(ClassRef cls, const char* column, const char* property = nullptr)
        : RangedColumn(column, property) {
        resolve(cls, nullptr);
    }

    const char* column() const { return column_; }
    const char* property() const { return property_; }
    // The range the property declares in the class; nil when it declares none or the class has no
    // such property.
    const ValueRange* range(ClassRef cls) const { return cls == cls_ ? range_ : resolve(cls, nullptr); }
    // Whether the value lies in that range (any value, where there is none).
    bool holds(ClassRef cls, double value) const {
        const ValueRange* r = range(cls);
        return !r || r->holds(value);
    }
    // The same in the element's class. An element's C++ type gives its class, so the type of the
    // element met last stands for it: a value of an element of that type is checked without asking
    // the element its class.
    bool holds(const TElement& element, double value) const {
        const ValueRange* r =
            &typeid(element) == type_ ? range_ : resolve(element.ClassType(), &typeid(element));
        return !r || r->holds(value);
    }

private:
    // Looks the range up in the class, which elements of the type (nil: not known) have.
    const ValueRange* resolve(ClassRef cls, const std::type_info* type) const;
    const char* column_;
    const char* property_;
    // The class and the C++ type last met and the range; a column of a base class's table meets the
    // classes of several kinds of land, each of which declares its own.
    mutable ClassRef cls_ = nullptr;
    mutable const std::type_info* type_ = nullptr;
    mutable const ValueRange* range_ = nullptr;
};

// The object held by the readable object property of that name; nil when absent or not one.
TElement* GetObjectProperty(const TElement& object, std::string_view name);
// Sets the writable object property of that name; False when absent, not writable, not an object
// property or the value is not of the property's class.
bool SetObjectPropertyByName(TElement& object, std::string_view name, TElement* value);

// A value in its native form (ordinal, floating, string or object).
using PropValue = std::variant<std::monostate, int64_t, double, std::string, TElement*>;
PropValue GetPropValue(const TElement& object, const PropInfo& prop);
bool SetPropValue(TElement& object, const PropInfo& prop, const PropValue& value);

} // namespace ruxa

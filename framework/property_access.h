#pragma once
// Property access by name or index on any element, with one fixed text form per kind of property:
// integers signed decimal; a char the character itself; an enumeration its value's name (a
// Boolean "False" or "True"); a set its bit mask as an unsigned decimal; a float the general
// format with up to 15 significant digits and the decimal comma; strings as they are; an object
// the decimal handle of the referenced object (0 for nil).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "framework/class_info.h"

namespace ruxa {

class TElement;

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

// Whether outside input may give the property `name` of the class (of the object) this value: True
// when the value lies in the range the property declares, or when it declares none or the class has
// no such property.
bool InDeclaredRange(ClassRef cls, std::string_view name, double value);
bool InDeclaredRange(const TElement& object, std::string_view name, double value);
// The range the property `name` of the class declares, looked up once where a loader maps a
// column, so that each value's check is a comparison; nil when it declares none or the class has
// no such property.
const ValueRange* DeclaredRange(ClassRef cls, std::string_view name);

// The range that one property declares in the class of the elements a loader's column fills,
// looked up when the column first meets an element of a class and kept: each value's check is a
// comparison. A slot serves one property name.
class DeclaredRangeSlot {
public:
    constexpr DeclaredRangeSlot() = default;
    // Nil when the property declares none or the class has no such property.
    const ValueRange* of(ClassRef cls, std::string_view name) const {
        if (cls != cls_) {
            range_ = DeclaredRange(cls, name);
            cls_ = cls;
        }
        return range_;
    }
    bool holds(ClassRef cls, std::string_view name, double value) const {
        const ValueRange* range = of(cls, name);
        return !range || range->holds(value);
    }

private:
    mutable ClassRef cls_ = nullptr;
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

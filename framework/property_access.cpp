#include "framework/property_access.h"

#include "framework/element.h"
#include "framework/framework_messages.h"
#include "framework/object_handles.h"
#include "framework/string_helpers.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// The ordinal an enumeration or set text names: a whole integer within the type, or the name of
// a value ignoring the case of ASCII letters.
bool ordinalFromText(const PropInfo& prop, const std::string& text, int64_t& ordinal) {
    if (IsWholeInteger(text)) {
        int64_t v = ParseLeadingInt(text);
        size_t n = prop.enumNames.size();
        if (prop.kind == TypeKind::tkSet) {
            if (v < 0 || (n > 0 && n < 63 && v >= (int64_t(1) << n))) return false;
        } else if (n > 0 && (v < 0 || v >= static_cast<int64_t>(n))) {
            return false;
        }
        ordinal = v;
        return true;
    }
    AsciiNoCaseEqual eq;
    for (size_t i = 0; i < prop.enumNames.size(); ++i)
        if (eq(prop.enumNames[i], text)) {
            ordinal = static_cast<int64_t>(i);
            return true;
        }
    return false;
}

bool refuse(const PropInfo& prop, const std::string& text) {
    dialogs().showMessage(framework_messages::PropertyNotFilled(prop.name, text));
    return false;
}

} // namespace

int PropertyCount(const TElement& object) {
    return object.ClassType()->PropCount();
}

std::string PropertyNameAt(const TElement& object, int index) {
    const PropInfo* p = object.ClassType()->PropAt(index);
    return p ? p->name : std::string();
}

int PropertyIndexOf(const TElement& object, std::string_view name) {
    return object.ClassType()->PropertyIndexOf(name);
}

namespace {
// The name of an enumeration value (the ordinal in decimal outside the type).
std::string EnumValueText(const PropInfo& prop, int64_t ordinal) {
    if (prop.isBoolean) return ordinal != 0 ? "True" : "False";
    if (ordinal >= 0 && ordinal < static_cast<int64_t>(prop.enumNames.size()))
        return prop.enumNames[static_cast<size_t>(ordinal)];
    return std::to_string(ordinal);
}
} // namespace

std::string GetPropertyText(const TElement& object, const PropInfo& prop) {
    if (!prop.canRead()) return {};
    const PropAccess& a = *prop.access;
    switch (prop.kind) {
    case TypeKind::tkInteger:
    case TypeKind::tkChar:
    case TypeKind::tkEnumeration:
    case TypeKind::tkSet:
    case TypeKind::tkWChar:
    case TypeKind::tkInt64: {
        int64_t v;
        try {
            v = a.getOrd(object);
        } catch (...) {
            return "Err Ord Value";
        }
        switch (prop.kind) {
        case TypeKind::tkChar:
        case TypeKind::tkWChar:
            return cp1250CharText(static_cast<unsigned char>(v)); // one byte of the code page
        case TypeKind::tkEnumeration:
            return EnumValueText(prop, v);
        case TypeKind::tkSet:
            return std::to_string(static_cast<uint64_t>(v));
        default:
            return std::to_string(v);
        }
    }
    case TypeKind::tkClass:
        try {
            return std::to_string(ObjectHandle(a.getObj(object)));
        } catch (...) {
            return {};
        }
    default:
        break;
    }
    try {
        switch (prop.kind) {
        case TypeKind::tkFloat:
            return FloatToStr(a.getFloat(object));
        case TypeKind::tkString:
        case TypeKind::tkLString:
        case TypeKind::tkWString:
            return a.getStr(object);
        default:
            return {};
        }
    } catch (...) {
        return "Err Value";
    }
}

std::string GetPropertyTextByIndex(const TElement& object, int index) {
    const PropInfo* p = object.ClassType()->PropAt(index);
    return p ? GetPropertyText(object, *p) : std::string();
}

std::string GetPropertyTextByName(const TElement& object, std::string_view name) {
    if (name.empty()) return {};
    const PropInfo* p = object.ClassType()->FindProperty(name);
    return p ? GetPropertyText(object, *p) : std::string();
}

TextFill FillPropertyFromText(TElement& object, const PropInfo& prop, const std::string& text) {
    if (!prop.canWrite()) return TextFill::Ignored;
    const PropAccess& a = *prop.access;
    try {
        switch (prop.kind) {
        case TypeKind::tkInteger:
            a.setOrd(object, parseInt(text).value_or(0));
            return TextFill::Filled;
        case TypeKind::tkInt64:
            a.setOrd(object, parseInt64(text).value_or(0));
            return TextFill::Filled;
        case TypeKind::tkChar:
        case TypeKind::tkWChar:
            a.setOrd(object, cp1250CharOf(text));
            return TextFill::Filled;
        case TypeKind::tkEnumeration:
        case TypeKind::tkSet: {
            int64_t v = 0;
            if (!ordinalFromText(prop, text, v)) return TextFill::Refused;
            a.setOrd(object, v);
            return TextFill::Filled;
        }
        case TypeKind::tkFloat:
            a.setFloat(object, text.empty() ? 0.0 : ParseFloatAnySep(text));
            return TextFill::Filled;
        case TypeKind::tkString:
        case TypeKind::tkLString:
        case TypeKind::tkWString:
            a.setStr(object, text);
            return TextFill::Filled;
        case TypeKind::tkClass: {
            std::optional<int32_t> h = parseInt(text);
            TElement* target = h ? ObjectFromHandle(*h) : nullptr;
            return a.setObj(object, target) ? TextFill::Filled : TextFill::Refused;
        }
        default:
            return TextFill::Ignored;
        }
    } catch (const std::exception&) {
        return TextFill::Refused;
    }
}

bool SetPropertyFromText(TElement& object, const PropInfo& prop, const std::string& text) {
    switch (FillPropertyFromText(object, prop, text)) {
    case TextFill::Filled:
        return true;
    case TextFill::Refused:
        return refuse(prop, text);
    default:
        return false;
    }
}

bool SetPropertyTextByIndex(TElement& object, int index, const std::string& text) {
    const PropInfo* p = object.ClassType()->PropAt(index);
    return p ? SetPropertyFromText(object, *p, text) : false;
}

bool SetPropertyTextByName(TElement& object, std::string_view name, const std::string& text) {
    const PropInfo* p = object.ClassType()->FindProperty(name);
    return p ? SetPropertyFromText(object, *p, text) : false;
}

const ValueRange* DeclaredRange(ClassRef cls, std::string_view name) {
    const PropInfo* p = cls ? cls->FindProperty(name) : nullptr;
    return p && p->range ? &*p->range : nullptr;
}

bool InDeclaredRange(ClassRef cls, std::string_view name, double value) {
    const ValueRange* range = DeclaredRange(cls, name);
    return !range || range->holds(value);
}

const ValueRange* RangedColumn::resolve(ClassRef cls, const std::type_info* type) const {
    range_ = DeclaredRange(cls, property_);
    cls_ = cls;
    type_ = type;
    return range_;
}

TElement* GetObjectProperty(const TElement& object, std::string_view name) {
    const PropInfo* p = object.ClassType()->FindProperty(name);
    if (!p || p->kind != TypeKind::tkClass || !p->canRead()) return nullptr;
    return p->access->getObj(object);
}

bool SetObjectPropertyByName(TElement& object, std::string_view name, TElement* value) {
    const PropInfo* p = object.ClassType()->FindProperty(name);
    if (!p || p->kind != TypeKind::tkClass || !p->canWrite()) return false;
    return p->access->setObj(object, value);
}

PropValue GetPropValue(const TElement& object, const PropInfo& prop) {
    if (!prop.canRead()) return {};
    const PropAccess& a = *prop.access;
    if (prop.isOrdinal()) return a.getOrd(object);
    switch (prop.kind) {
    case TypeKind::tkFloat:
        return a.getFloat(object);
    case TypeKind::tkString:
    case TypeKind::tkLString:
    case TypeKind::tkWString:
        return a.getStr(object);
    case TypeKind::tkClass:
        return a.getObj(object);
    default:
        return {};
    }
}

bool SetPropValue(TElement& object, const PropInfo& prop, const PropValue& value) {
    if (!prop.canWrite()) return false;
    const PropAccess& a = *prop.access;
    if (const auto* o = std::get_if<int64_t>(&value); o && prop.isOrdinal())
        a.setOrd(object, *o);
    else if (const auto* f = std::get_if<double>(&value); f && prop.kind == TypeKind::tkFloat)
        a.setFloat(object, *f);
    else if (const auto* s = std::get_if<std::string>(&value);
             s && (prop.kind == TypeKind::tkString || prop.kind == TypeKind::tkLString ||
                   prop.kind == TypeKind::tkWString))
        a.setStr(object, *s);
    else if (const auto* e = std::get_if<TElement*>(&value); e && prop.kind == TypeKind::tkClass)
        return a.setObj(object, *e);
    else
        return false;
    return true;
}

} // namespace ruxa

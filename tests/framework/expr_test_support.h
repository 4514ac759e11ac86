#pragma once
// The value an expression gives, as the expression tests compare it: "Type value" or "none".

#include <cstdio>
#include <string>

#include "framework/typed_values.h"

namespace ruxa::test {

// Pointers show their handle text, or "set"/"nil" when `pointerAsPresence`.
inline std::string describeValue(const TElement* out, bool pointerAsPresence = false) {
    auto* v = dynamic_cast<const TTypeElement*>(out);
    if (!v) return "none";
    char buf[64];
    switch (v->GetTyp()) {
    case TType::Boolean:
        return std::string("Boolean ") + (v->GetAsBoolean() ? "true" : "false");
    case TType::Char:
        return "Char " + v->GetAsString();
    case TType::Byte:
        return "Byte " + v->GetAsString();
    case TType::Integer:
        return "Integer " + v->GetAsString();
    case TType::Float:
        std::snprintf(buf, sizeof buf, "Float %.15g", v->GetAsFloat());
        return buf;
    case TType::String:
        return "String " + v->GetAsString();
    case TType::Pointer:
        if (pointerAsPresence)
            return std::string("Pointer ") +
                   (static_cast<const TPointerElement*>(v)->GetElement() ? "set" : "nil");
        return "Pointer " + v->GetAsString();
    default:
        return "other";
    }
}

} // namespace ruxa::test

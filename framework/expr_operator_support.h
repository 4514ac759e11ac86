#pragma once
// What the sources of the expression operators share: the unit their classes register in, the
// result kinds as bits, the 32-bit integer and the checked floating arithmetic, and the class-name
// test. Only those sources include it.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "framework/class_info.h"
#include "framework/expr_operators.h"

namespace ruxa::expr_operator_support {

inline constexpr const char* kUnit = "Operators";

constexpr TypeKinds KindBit(TType t) {
    return static_cast<TypeKinds>(1u << static_cast<unsigned>(t));
}
inline constexpr TypeKinds kBool = KindBit(TType::Boolean);
inline constexpr TypeKinds kChar = KindBit(TType::Char);
inline constexpr TypeKinds kByte = KindBit(TType::Byte);
inline constexpr TypeKinds kFloat = KindBit(TType::Float);
inline constexpr TypeKinds kString = KindBit(TType::String);
inline constexpr TypeKinds kInt = KindBit(TType::Integer);
inline constexpr TypeKinds kPtr = KindBit(TType::Pointer);
inline constexpr TypeKinds kIntegral = kByte | kInt;
inline constexpr TypeKinds kNumeric = kIntegral | kFloat;
inline constexpr TypeKinds kTextual = kChar | kString;

inline bool can(TypeKinds k, TypeKinds mask) {
    return (k & mask) != 0;
}

// Integers stay 32-bit: results that leave the range wrap as the 32-bit arithmetic does.
inline int32_t wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// A floating result of finite operands that is no finite number is the platform's arithmetic fault.
inline double checked(double result, double a, double b = 0) {
    if (!std::isfinite(result) && std::isfinite(a) && std::isfinite(b)) {
        if (std::isnan(result)) throw EInvalidOp();
        throw EOverflow();
    }
    return result;
}

// The class or one of its ancestors is named Name (ASCII letters compared without case).
inline bool classOrAncestorNamed(ClassRef cls, std::string_view name) {
    AsciiNoCaseEqual eq;
    for (ClassRef c = cls; c; c = c->parent)
        if (eq(c->name, name)) return true;
    return false;
}

} // namespace ruxa::expr_operator_support

// Defines the class of an operator that declares no properties of its own.
#define RUXA_DEFINE_OPERATOR(Name, Parent)                                                                   \
    RUXA_DEFINE_CLASS(Name, Parent, ::ruxa::expr_operator_support::kUnit)                                    \
    void Name::DeclareProperties(ClassBuilder&) {}

#pragma once
// Published properties whose getter and setter are free functions of the element class, so that a
// family of accessors can live in one source file without a member declaration each. A nil getter
// or setter makes the property write-only or read-only. Nothing here raises by itself.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/class_info.h"

namespace ruxa {

template <class C, class V> class FunctionAccess final : public PropAccess {
public:
    using Getter = V (*)(C&);
    using Setter = void (*)(C&, const V&);
    FunctionAccess(Getter get, Setter set) : get_(get), set_(set) {}
    bool canRead() const override { return get_ != nullptr; }
    bool canWrite() const override { return set_ != nullptr; }
    int64_t getOrd(const TElement& e) const override {
        if constexpr (std::is_integral_v<V>) return get_ ? static_cast<int64_t>(get_(self(e))) : 0;
        return 0;
    }
    void setOrd(TElement& e, int64_t v) const override {
        if constexpr (std::is_integral_v<V>)
            if (set_) set_(static_cast<C&>(e), static_cast<V>(v));
    }
    double getFloat(const TElement& e) const override {
        if constexpr (std::is_floating_point_v<V>) return get_ ? get_(self(e)) : 0;
        return 0;
    }
    void setFloat(TElement& e, double v) const override {
        if constexpr (std::is_floating_point_v<V>)
            if (set_) set_(static_cast<C&>(e), v);
    }
    std::string getStr(const TElement& e) const override {
        if constexpr (std::is_same_v<V, std::string>) return get_ ? get_(self(e)) : std::string();
        return {};
    }
    void setStr(TElement& e, const std::string& v) const override {
        if constexpr (std::is_same_v<V, std::string>)
            if (set_) set_(static_cast<C&>(e), v);
    }

private:
    static C& self(const TElement& e) { return const_cast<C&>(static_cast<const C&>(e)); }
    Getter get_;
    Setter set_;
};

// Declares the property with the kind of its value: integer, floating or string.
template <class C, class V>
PropDecl DeclareFunctions(ClassBuilder& b, const std::string& name, V (*get)(C&),
                          void (*set)(C&, const V&) = nullptr) {
    static_assert(std::is_same_v<V, std::string> || std::is_same_v<V, int32_t> || std::is_same_v<V, double>);
    constexpr TypeKind kind = std::is_same_v<V, std::string> ? TypeKind::tkLString
                              : std::is_same_v<V, double>    ? TypeKind::tkFloat
                                                             : TypeKind::tkInteger;
    return b.Custom(name.c_str(), kind, std::make_unique<FunctionAccess<C, V>>(get, set));
}
// A write-only property.
template <class C, class V>
PropDecl DeclareSetter(ClassBuilder& b, const std::string& name, void (*set)(C&, const V&)) {
    return DeclareFunctions<C, V>(b, name, nullptr, set);
}

} // namespace ruxa

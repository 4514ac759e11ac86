#pragma once
// The names of stored codes from the code-list tables, published from one table of rows
// (class, property, key property, table, key column, result column), and the small texts derived
// from them. A class publishes its rows with one call from its property declarations. A code not
// in its table gives a name beginning with "*"; only `Cislo_SLHP` raises (EConvertError).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/class_info.h"

namespace ruxa {

class TElement;

// Publishes every table row and derived text of the class named (rows of a base class are
// inherited, so a subclass lists only its aliases).
void DeclareTableCodeNames(ClassBuilder& b, std::string_view className);
// The values derived beside the names (derived_values.cpp); called by DeclareTableCodeNames.
void DeclareDerivedValues(ClassBuilder& b, std::string_view className);
// Nature protection and special statuses (protection_codes.cpp), and the stand texts and notes
// of the auxiliary tables (auxiliary_fills.cpp); called by DeclareTableCodeNames.
void DeclareProtectionCodes(ClassBuilder& b, std::string_view className);
void DeclareAuxiliaryFills(ClassBuilder& b, std::string_view className);
// The name that the table row of that property gives for the element (empty for no such row).
std::string CodeNameOf(const TElement& element, std::string_view property);

// A read-only text property (or integer with `asInteger`) computed by a function, optionally written.
struct TextPropAccess final : PropAccess {
    using Getter = std::function<std::string(const TElement&)>;
    using Setter = std::function<void(TElement&, const std::string&)>;
    TextPropAccess(Getter g, Setter s = {}) : get(std::move(g)), set(std::move(s)) {}
    bool canRead() const override { return static_cast<bool>(get); }
    bool canWrite() const override { return static_cast<bool>(set); }
    std::string getStr(const TElement& e) const override { return get ? get(e) : std::string(); }
    void setStr(TElement& e, const std::string& v) const override {
        if (set) set(e, v);
    }
    Getter get;
    Setter set;
};

struct IntPropAccess final : PropAccess {
    using Getter = std::function<int64_t(const TElement&)>;
    using Setter = std::function<void(TElement&, int64_t)>;
    IntPropAccess(Getter g, Setter s = {}) : get(std::move(g)), set(std::move(s)) {}
    bool canRead() const override { return static_cast<bool>(get); }
    bool canWrite() const override { return static_cast<bool>(set); }
    int64_t getOrd(const TElement& e) const override { return get ? get(e) : 0; }
    void setOrd(TElement& e, int64_t v) const override {
        if (set) set(e, v);
    }
    Getter get;
    Setter set;
};

inline PropDecl PublishText(ClassBuilder& b, const char* name, TextPropAccess::Getter g,
                            TextPropAccess::Setter s = {}) {
    return b.Custom(name, TypeKind::tkLString, std::make_unique<TextPropAccess>(std::move(g), std::move(s)))
        .NotStored();
}
inline PropDecl PublishInteger(ClassBuilder& b, const char* name, IntPropAccess::Getter g,
                               IntPropAccess::Setter s = {}) {
    return b.Custom(name, TypeKind::tkInteger, std::make_unique<IntPropAccess>(std::move(g), std::move(s)))
        .NotStored();
}

} // namespace ruxa

#pragma once
// Internal to the record view's sources: the levels a property of the view reads, the element a
// level gives for a read or a write, and the declaring helpers shared by the vocabulary files.

#include <cstdint>
#include <string>

#include "model/record_view.h"

namespace ruxa::record_view {

// Where a pass-through property finds its element. The row levels (species, damage,
// afforestation) read through the if-present chain and yield the property's fallback without a
// row; every write goes through the made-when-missing chain.
enum class Level : uint8_t {
    Computed, // a function of the view, not a pass-through
    Unit,
    Compartment,
    SubCompartment,
    Stand,
    Group,
    Storey,
    Species,
    SpeciesAlways, // read through the made-when-missing chain as well
    Damage,
    Afforestation,
    Record,
    OtherLand,
    OtherArea,
    NonForest,
    Owner, // the owner-register record of the current stand's owner
};

// The value without an element: the default of the type, unless the row names another.
enum class Fallback : uint8_t { Default, ThreeBlanks, True };

// One property of the view: type 'I' Integer, 'S' String, 'F' Double, 'B' Boolean. The target is
// the element's property (nil: the same name).
struct Row {
    const char* name;
    char type;
    bool writable;
    Level level;
    const char* target = nullptr;
    Fallback fallback = Fallback::Default;
};

// The element of the level: nil for a read where the level has none (rows, owner, record row).
TElement* LevelElement(TLHCPrezCele& view, Level level, bool forWrite);

// Declares one pass-through property.
void DeclarePassThrough(ClassBuilder& b, const Row& row);

// Computed properties: a getter and an optional setter of the view.
using IntGetter = int32_t (*)(TLHCPrezCele&);
using StrGetter = std::string (*)(TLHCPrezCele&);
using FloatGetter = double (*)(TLHCPrezCele&);
void DeclareComputed(ClassBuilder& b, const char* name, IntGetter get,
                     void (*set)(TLHCPrezCele&, const int32_t&) = nullptr);
void DeclareComputed(ClassBuilder& b, const char* name, StrGetter get,
                     void (*set)(TLHCPrezCele&, const std::string&) = nullptr);
void DeclareComputed(ClassBuilder& b, const char* name, FloatGetter get,
                     void (*set)(TLHCPrezCele&, const double&) = nullptr);

// The validity tests and field states, in their order (record_view_checks.cpp).
void DeclareChecks(ClassBuilder& b);

// Rule of the code-list tests: 1 when the text is not empty and does not begin with "*".
int32_t NameIsKnown(const std::string& text);

} // namespace ruxa::record_view

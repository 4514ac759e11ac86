/*
 * Serves the properties of the record view by finding, at each access, the unit's current element
 * for the property's level and using that element's own accessors. A declared row becomes a
 * PassAccess, which asks LevelElement for the element; LevelElement goes through the view's
 * navigation methods, and PassAccess converts between the published kind and the element's kind.
 * Computed properties bypass this path and call supplied functions. Unit must be set before an
 * element is asked for, and reading can itself create elements or change which compartment is
 * current.
 */
#include "model/record_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "framework/property_access.h"
#include "model/code_list_elements.h"
#include "model/function_access.h"
#include "model/owner_register.h"
#include "model/record_view_parts.h"
#include "platform/format.h"

namespace ruxa {

// Static, so all views share these values. The start values are repeated in ResetSwitches and the
// two places must agree.
int32_t TLHCPrezCele::ProvadetExitDreviny = 1;
int32_t TLHCPrezCele::ZobrazovatPoskozeni = 0;
int32_t TLHCPrezCele::NabizetZast100 = 0;
int32_t TLHCPrezCele::KurovecRok = 0;

void TLHCPrezCele::ResetSwitches() {
    ProvadetExitDreviny = 1;
    ZobrazovatPoskozeni = 0;
    NabizetZast100 = 0;
    KurovecRok = 0;
}

RUXA_DEFINE_CLASS(TLHCPrezCele, TObecnyLesniPrvek, "LHCPrezCele")
void TLHCPrezCele::DeclareProperties(ClassBuilder& b) {
    // The vocabulary comes first because declaration order is the published order, with the
    // actions following it.
    DeclareRecordViewVocabulary(b);
    DeclareRecordViewActions(b);
}

// Runs before navigation that may create what is missing. With compartments A and B held and none
// current, B, the last one, becomes current; without this step the navigation could make a new
// compartment beside them. An empty set is left as it is, and an existing choice is never changed.
void TLHCPrezCele::keepHeldCompartment() {
    TOddeleniMN* set = Unit->GetOddeleniMN();
    if (set->AktualniPrvek()) return;
    std::vector<TOddeleni*> held = RowsOf<TOddeleni>(set);
    if (!held.empty()) set->SetAktualniPrvek(held.back());
}

TOddeleni* TLHCPrezCele::Compartment() {
    keepHeldCompartment();
    return CurrentCompartmentOfUnit(*Unit);
}
TDilec* TLHCPrezCele::SubCompartment() {
    keepHeldCompartment();
    return CurrentSubCompartmentOfUnit(*Unit);
}
TPorost* TLHCPrezCele::Stand() {
    keepHeldCompartment();
    return CurrentStandOfUnit(*Unit);
}
TPorostniSkupina* TLHCPrezCele::Group() {
    keepHeldCompartment();
    return CurrentStandGroupOfUnit(*Unit);
}
TEtaz* TLHCPrezCele::Storey() {
    keepHeldCompartment();
    return CurrentStoreyOfUnit(*Unit);
}
TDrevina* TLHCPrezCele::Species() {
    keepHeldCompartment();
    return CurrentSpeciesOfUnit(*Unit);
}
TDrevina* TLHCPrezCele::SpeciesN() {
    keepHeldCompartment();
    return CurrentSpeciesOfUnitN(*Unit);
}
TPoskozeni* TLHCPrezCele::Damage() {
    keepHeldCompartment();
    return CurrentDamageOfUnit(*Unit);
}
TZalesneni* TLHCPrezCele::Afforestation() {
    keepHeldCompartment();
    return CurrentAfforestationOfUnit(*Unit);
}
TZalesneni* TLHCPrezCele::AfforestationN() {
    keepHeldCompartment();
    return CurrentAfforestationOfUnitN(*Unit);
}
TRadekLHEvidence* TLHCPrezCele::RecordRow() {
    keepHeldCompartment();
    return CurrentRecordRowOfUnit(*Unit);
}
TJinyPozemek* TLHCPrezCele::OtherLand() {
    keepHeldCompartment();
    return CurrentOtherLandOfUnit(*Unit);
}
TOstatni* TLHCPrezCele::OtherArea() {
    keepHeldCompartment();
    return CurrentOtherAreaOfUnit(*Unit);
}
TBezlesi* TLHCPrezCele::NonForest() {
    keepHeldCompartment();
    return CurrentNonForestOfUnit(*Unit);
}
// This and the three methods after it skip keepHeldCompartment, so a test for presence does not
// itself select a compartment.
TEtaz* TLHCPrezCele::StoreyIfPresent() {
    return CurrentStoreyIfPresent(*Unit);
}
TDrevina* TLHCPrezCele::SpeciesIfPresent() {
    return CurrentSpeciesIfPresent(*Unit);
}
TPoskozeni* TLHCPrezCele::DamageIfPresent() {
    return CurrentDamageIfPresent(*Unit);
}
TZalesneni* TLHCPrezCele::AfforestationIfPresent() {
    return CurrentAfforestationIfPresent(*Unit);
}

// The caller owns the view but not the unit, which must outlive it. Unit is filled in before the
// view is handed out because the navigation methods dereference it without a check.
std::unique_ptr<TElement> MakeRecordView(TLHC* unit) {
    std::unique_ptr<TLHCPrezCele> view(TLHCPrezCele::Create());
    view->Unit = unit;
    return view;
}

// With the switch at 0 and records for 2019, 2021 and 2020 the result is 2021, so row order does
// not matter. A nonzero switch wins without looking at the records.
int32_t TLHCPrezCele::KurovecYear() const {
    if (KurovecRok != 0) return KurovecRok;
    int32_t latest = 0;
    for (TRadekLHEvidence* r : RowsOf<TRadekLHEvidence>(Unit->GetRadekLHEvidenceMN()))
        latest = std::max(latest, r->Rok);
    return latest;
}

namespace record_view {

namespace {

// The owner is looked up by the stand's ownership type, turned into text, together with its code.
// Asking for the stand uses the creating accessor, so even a read of an owner property can make
// one. Null when the stand, the code lists or the owner set is missing.
Tmajetky* OwnerOfStand(TLHCPrezCele& view) {
    TPorost* stand = view.Stand();
    TCiselKadex* lists = view.Unit->GetciselKadex();
    if (!stand || !lists) return nullptr;
    TmajetkyMN* owners = lists->GetmajetkyMN();
    return owners ? owners->FindOwner(std::to_string(stand->MAJ_DRUH), stand->MAJ_KOD) : nullptr;
}

// Property reads receive a const element, yet navigation may create rows or move the current one,
// so constness is removed here. The cast is unchecked: the accessors must be declared only on
// TLHCPrezCele.
TLHCPrezCele& viewOf(const TElement& e) {
    return const_cast<TLHCPrezCele&>(static_cast<const TLHCPrezCele&>(e));
}

// Reads and writes the same-named (or target) property of the level's current element with the
// element's own accessors; the value is converted only where the kinds differ.
class PassAccess final : public PropAccess {
public:
    // A row without a target uses its own name on the element, so a target is needed only where
    // the two names differ.
    PassAccess(const Row& row) : row_(row), target_(row.target ? row.target : row.name) {}
    bool canRead() const override { return true; }
    bool canWrite() const override { return row_.writable; }

    // With no element the result is 1 for a row whose fallback is True and 0 otherwise. A float is
    // rounded, and any other non-ordinal kind goes through its text, where unparsable text gives
    // 0.
    int64_t getOrd(const TElement& e) const override {
        const PropInfo* p = nullptr;
        TElement* el = element(e, false, p);
        if (!el || !p) return row_.fallback == Fallback::True ? 1 : 0;
        if (p->isOrdinal()) return p->access->getOrd(*el);
        if (p->kind == TypeKind::tkFloat) return roundHalfEvenInt(p->access->getFloat(*el));
        return parseInt(GetPropertyText(*el, *p)).value_or(0);
    }
    // An absent element reads 0 here; the row's fallback is not consulted.
    double getFloat(const TElement& e) const override {
        const PropInfo* p = nullptr;
        TElement* el = element(e, false, p);
        if (!el || !p) return 0;
        if (p->kind == TypeKind::tkFloat) return p->access->getFloat(*el);
        return static_cast<double>(p->access->getOrd(*el));
    }
    // The three-blank fallback keeps an absent element distinguishable from one whose text is
    // empty. Numeric kinds are formatted by the general property-to-text routine.
    std::string getStr(const TElement& e) const override {
        const PropInfo* p = nullptr;
        TElement* el = element(e, false, p);
        if (!el || !p) return row_.fallback == Fallback::ThreeBlanks ? "   " : std::string();
        if (p->kind == TypeKind::tkLString || p->kind == TypeKind::tkString) return p->access->getStr(*el);
        return GetPropertyText(*el, *p);
    }
    // The element is requested for writing, so a missing species, damage or afforestation row is
    // made first. If the level still yields nothing, the value is dropped silently.
    void setOrd(TElement& e, int64_t v) const override {
        const PropInfo* p = nullptr;
        if (TElement* el = element(e, true, p); el && p) {
            if (p->isOrdinal())
                p->access->setOrd(*el, v);
            else if (p->kind == TypeKind::tkFloat)
                p->access->setFloat(*el, static_cast<double>(v));
        }
    }
    void setFloat(TElement& e, double v) const override {
        const PropInfo* p = nullptr;
        if (TElement* el = element(e, true, p); el && p) {
            if (p->kind == TypeKind::tkFloat)
                p->access->setFloat(*el, v);
            else if (p->isOrdinal())
                p->access->setOrd(*el, roundHalfEvenInt(v));
        }
    }
    // Text meant for a non-text property is parsed by SetPropertyFromText; text kinds receive it
    // unchanged.
    void setStr(TElement& e, const std::string& v) const override {
        const PropInfo* p = nullptr;
        if (TElement* el = element(e, true, p); el && p) {
            if (p->kind == TypeKind::tkLString || p->kind == TypeKind::tkString)
                p->access->setStr(*el, v);
            else
                SetPropertyFromText(*el, *p, v);
        }
    }

private:
    // Finds the element afresh on each call, since the current one may have moved, but looks the
    // property up by name only when the element's class differs from the last one. A failed lookup
    // throws logic_error. When there is no element, prop stays as the caller set it, which is
    // null.
    TElement* element(const TElement& e, bool forWrite, const PropInfo*& prop) const {
        TElement* el = LevelElement(viewOf(e), row_.level, forWrite);
        if (!el) return nullptr;
        ClassRef cls = el->ClassType();
        if (cls != cachedClass_) {
            cachedClass_ = cls;
            cachedProp_ = cls->FindProperty(target_);
            if (!cachedProp_)
                throw std::logic_error("record view: " + cls->name + " has no property " + target_);
        }
        prop = cachedProp_;
        return el;
    }
    Row row_;
    std::string target_;
    mutable ClassRef cachedClass_ = nullptr; // the single-threaded view's last element class
    mutable const PropInfo* cachedProp_ = nullptr;
};

} // namespace

// Maps a level to its element. Most levels create what is missing on reads too; forWrite matters
// only for species, damage and afforestation.
TElement* LevelElement(TLHCPrezCele& view, Level level, bool forWrite) {
    switch (level) {
    case Level::Computed:
        return nullptr;
    case Level::Unit:
        return view.Unit;
    case Level::Compartment:
        return view.Compartment();
    case Level::SubCompartment:
        return view.SubCompartment();
    case Level::Stand:
        return view.Stand();
    case Level::Group:
        return view.Group();
    case Level::Storey:
        return view.Storey();
    case Level::Species:
        // Reading must not add an empty species row just because the property was displayed, so
        // absence returns null and the caller's fallback applies. A write continues and lets the
        // row be made.
        if (!forWrite && !view.SpeciesIfPresent()) return nullptr;
        return view.Species();
    case Level::SpeciesAlways:
        // Unlike Species, this level makes the row even on a read.
        return view.Species();
    case Level::Damage:
        if (!forWrite && !view.DamageIfPresent()) return nullptr;
        return view.Damage();
    case Level::Afforestation:
        if (!forWrite && !view.AfforestationIfPresent()) return nullptr;
        return view.Afforestation();
    case Level::Record:
        return view.RecordRow();
    case Level::OtherLand:
        return view.OtherLand();
    case Level::OtherArea:
        return view.OtherArea();
    case Level::NonForest:
        return view.NonForest();
    case Level::Owner:
        // Can be null on a write as well, because owners are only looked up here, never added.
        return OwnerOfStand(view);
    }
    return nullptr;
}

// The type letter fixes the kind that callers see, independent of the element property's kind;
// PassAccess bridges the difference. Letters other than I, F and B publish text. The properties
// are marked not stored because their values belong to the elements.
void DeclarePassThrough(ClassBuilder& b, const Row& row) {
    auto access = std::make_unique<PassAccess>(row);
    switch (row.type) {
    case 'I':
        b.Custom(row.name, TypeKind::tkInteger, std::move(access)).NotStored();
        break;
    case 'F':
        b.Custom(row.name, TypeKind::tkFloat, std::move(access)).NotStored();
        break;
    case 'B':
        b.CustomBool(row.name, std::move(access)).NotStored();
        break;
    default:
        b.Custom(row.name, TypeKind::tkLString, std::move(access)).NotStored();
        break;
    }
}

// The three overloads differ only in value type, chosen by the getter passed in. No level or
// fallback applies, so the supplied functions must handle absent elements themselves.
void DeclareComputed(ClassBuilder& b, const char* name, IntGetter get,
                     void (*set)(TLHCPrezCele&, const int32_t&)) {
    DeclareFunctions<TLHCPrezCele, int32_t>(b, name, get, set).NotStored();
}
void DeclareComputed(ClassBuilder& b, const char* name, StrGetter get,
                     void (*set)(TLHCPrezCele&, const std::string&)) {
    DeclareFunctions<TLHCPrezCele, std::string>(b, name, get, set).NotStored();
}
void DeclareComputed(ClassBuilder& b, const char* name, FloatGetter get,
                     void (*set)(TLHCPrezCele&, const double&)) {
    DeclareFunctions<TLHCPrezCele, double>(b, name, get, set).NotStored();
}

// Empty text and text starting with an asterisk count as unknown: "" and "*12" give 0, "12" gives
// 1. The emptiness test comes first so that the first character exists when read.
int32_t NameIsKnown(const std::string& text) {
    return !text.empty() && text[0] != '*' ? 1 : 0;
}

} // namespace record_view
} // namespace ruxa

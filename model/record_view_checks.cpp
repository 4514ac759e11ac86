/*
 * Answers the view's checks from one table, kChecks, which binds a property name to a rule.
 * DeclareChecks registers a read-only integer property for each row, and reading it leads to
 * CheckAccess::getOrd. Depending on the rule, that method calls a function with the view, or
 * fetches the element of the given level and reads a text, a Boolean property or a field state
 * from it. Field states are derived from the colours stored with the elements, which are the
 * common source for the checks on stock fields. The functions lean towards 1 when there is nothing
 * to test, so an empty storey does not hold up the user.
 */
#include <memory>
#include <string>
#include <vector>

#include "codelists/designations.h"
#include "codelists/text_helpers.h"
#include "framework/property_access.h"
#include "model/field_status.h"
#include "model/forest_entries.h"
#include "model/record_view_parts.h"
#include "platform/text.h"

// The validity tests and field states of the record view: small integers (mostly 1 in order,
// 0 not) that the entry grid's jump conditions compare. Each reads only: a test that asks for the
// stock-entry method derives it from the field states instead of clearing the row's stored one.

namespace ruxa {
namespace record_view {
namespace {

using L = Level;
using V = TLHCPrezCele;

// The result is used by getOrd without a test for null, so a level named in kChecks has to be one
// for which an element is found.
TObecnyLesniPrvek* forestElement(V& v, Level level) {
    return static_cast<TObecnyLesniPrvek*>(LevelElement(v, level, false));
}
std::string textOf(TElement& element, const char* property) {
    const PropInfo* p = element.ClassType()->FindProperty(property);
    // A property the class does not have reads as an empty text. In a KnownName row this answers
    // 0, the same as a missing name.
    return p ? GetPropertyText(element, *p) : std::string();
}
int32_t stateOf(TObecnyLesniPrvek& element, const char* field) {
    return ColorToStatusCode(element.GetFieldColor(field));
}
bool typedByHand(TObecnyLesniPrvek& element, const char* field) {
    return StatusColorIsManual(element.GetFieldColor(field));
}
int32_t flag(bool value) {
    return value ? 1 : 0;
}

// Differs from the KnownName rule in one point: an empty name passes. Only a name beginning with
// "*" fails.
int32_t cisHS(V& v) {
    std::string name = v.Storey()->GetHS_nazev();
    return flag(name.empty() || name[0] != '*');
}
int32_t cisIMISE(V& v) {
    TDrevina* row = v.Species();
    if (RemoveBlanks(row->IMISE).empty()) return 1; // the stored code: the getter shows "0" for none
    return NameIsKnown(textOf(*row, "IMISE_nazev"));
}
int32_t cisZVL_STATUT(V& v) {
    auto* entry = static_cast<TZvlSt*>(v.Stand()->GetZvlStMN()->GetAktualniPrvekKdyzJe());
    // No current entry, or one with a blank code, is in order; a code that is there must have a
    // known name. cisPOSKOZ_D applies the same rule, with 0 as the missing code.
    if (!entry || RemoveBlanks(textOf(*entry, "ZVL_STATUT")).empty()) return 1;
    return NameIsKnown(entry->GetZVL_STATUT_nazev());
}
int32_t cisPOSKOZ_D(V& v) {
    auto* damage = static_cast<TPoskozeni*>(v.Species()->GetPoskozeniMN()->GetAktualniPrvekKdyzJe());
    if (!damage || damage->GetPOSKOZ_D() == 0) return 1;
    return NameIsKnown(textOf(*damage, "POSKOZ_D_nazev"));
}
int32_t bonAvPoradku(V& v) {
    return flag(v.Species()->GetBON_AvPoradku());
}
int32_t ltVPoradku(V& v) {
    return flag(IsForestTypeCode(v.Group()->LT));
}
int32_t oznSkupinyVPoradku(V& v) {
    // A group is tested as a path of designations, a storey below with the narrower call for one
    // designation.
    return flag(IsValidDesignationPath(v.Group()->GetPSK()));
}
int32_t oznEtazeVPoradku(V& v) {
    return flag(IsValidDesignation(v.Storey()->GetETAZ()));
}
int32_t holinaAVek0(V& v) {
    TEtaz* storey = v.Storey();
    // rfind with position 0 tests whether the text starts with " 0". Such a storey counts as a
    // clearing and needs age 0; others need an age above 0. " 0" with age 5 gives 0, and so does "
    // 4" with age 0.
    bool clearing = storey->GetETAZ().rfind(" 0", 0) == 0;
    return flag(clearing ? storey->VEK == 0 : storey->VEK > 0);
}
int32_t vek0aZakm(V& v) {
    TEtaz* storey = v.Storey();
    // Stocking and age have to be zero together or, with some stocking, the age has to be
    // positive.
    return flag(storey->ZAKM == 0 ? storey->VEK == 0 : storey->VEK > 0);
}
int32_t drZkrVPoradku(V& v) {
    std::vector<TDrevina*> rows = RowsOf<TDrevina>(v.Storey()->GetDrevinaMN());
    if (rows.empty()) return 1;
    // A single row with a blank code is taken as not yet filled in and passes. With two or more
    // rows a blank one gets no such allowance, and the current row is tested. zalDrVPoradku works
    // alike for afforestation.
    if (rows.size() == 1 && RemoveBlanks(rows[0]->GetDR_ZKR()).empty()) return 1;
    return flag(v.SpeciesN()->GetDR_ZKRvPoradku());
}
int32_t zalDrVPoradku(V& v) {
    std::vector<TZalesneni*> rows = RowsOf<TZalesneni>(v.Storey()->GetZalesneniMN());
    if (rows.empty()) return 1;
    if (rows.size() == 1 && RemoveBlanks(rows[0]->GetZAL_DR()).empty()) return 1;
    return flag(v.AfforestationN()->GetZAL_DRvPoradku());
}
int32_t vyskaAVek(V& v) {
    // The empty set is answered first, so SpeciesN() is not asked for a row where there is none.
    if (v.Storey()->GetDrevinaMN()->GetPocetPrvku() == 0) return 1;
    return flag(v.SpeciesN()->GetVyskaAVekVPoradku());
}
int32_t zalPStBar(V& v) {
    TZalesneni* row = v.AfforestationIfPresent();
    // Without a row the answer is -1, which keeps "no row" apart from a field whose state is 0.
    return row ? stateOf(*row, "ZAL_P_st") : -1;
}
int32_t alesponJednoZalPStBar(V& v) {
    // The answer is the status code 5 itself and not 1, so it can be compared like the answer of
    // ZAL_P_st_BAR.
    for (TZalesneni* row : RowsOf<TZalesneni>(v.Storey()->GetZalesneniMN()))
        if (stateOf(*row, "ZAL_P_st") == 5) return 5;
    return 0;
}
// Tells whether the stock field that belongs to the storey's entry method has status 5 in all
// species rows. With method 4 and ZAST states of 5 and 0 the answer is 0. Methods 2 and 6 share
// one field, and a method outside 1 to 6 has nothing to compare and passes.
int32_t sediBarvaZasob(V& v) {
    TEtaz* storey = v.Storey();
    std::vector<TDrevina*> rows = RowsOf<TDrevina>(storey->GetDrevinaMN());
    if (rows.empty()) return 1;
    const char* field = nullptr;
    switch (storey->M_Z_ZASOBY) {
    case 1:
        field = "DR_ZAS_CEL";
        break;
    case 2:
    case 6:
        field = "DR_ZAS_HA";
        break;
    case 3:
        field = "VYCETNI_ZAKLADNA";
        break;
    case 4:
        field = "ZAST";
        break;
    case 5:
        field = "POCET_KMENU";
        break;
    default:
        return 1;
    }
    for (TDrevina* row : rows)
        if (stateOf(*row, field) != 5) return 0;
    return 1;
}
// Names the stock field typed by hand in the row before the current one, as its place in kLater
// counted from 1. If DR_ZAS_CEL and POCET_KMENU were both typed, the answer is 2. The order of
// kLater is therefore part of the result.
int32_t predchZadZasob(V& v) {
    std::vector<TDrevina*> rows = RowsOf<TDrevina>(v.Storey()->GetDrevinaMN());
    if (rows.empty()) return 0;
    TDrevina* current = v.SpeciesN();
    size_t k = 0;
    while (k < rows.size() && rows[k] != current) ++k;
    // Covers a first row, which has no predecessor, and a current row that is not in the list; in
    // both cases rows[k - 1] must not be used.
    if (k == 0 || k == rows.size()) return 0;
    TDrevina& previous = *rows[k - 1];
    // A typed share comes before the other fields and gives 0, the same answer as for a row with
    // nothing typed.
    if (typedByHand(previous, "ZAST")) return 0;
    static const char* const kLater[] = {"DR_ZAS_HA", "DR_ZAS_CEL", "POCET_KMENU", "VYCETNI_ZAKLADNA"};
    for (int i = 0; i < 4; ++i)
        if (typedByHand(previous, kLater[i])) return i + 1;
    return 0;
}
// Two or more stock fields typed by hand: the stock-entry method names the first of them, and
// another one is typed too. Read from the field states; the row's stored method stays.
int32_t konfliktBarev(V& v) {
    if (v.Storey()->GetDrevinaMN()->GetPocetPrvku() == 0) return 0;
    TDrevina* row = v.SpeciesN();
    int typed = 0;
    for (const char* field : {"ZAST", "DR_ZAS_HA", "DR_ZAS_CEL", "POCET_KMENU", "VYCETNI_ZAKLADNA"})
        if (typedByHand(*row, field)) ++typed;
    // vypoctiVsechnyZasoby reads this answer by property name as text and recomputes a row only on
    // "0". A change of the name or of the meaning of 0 has to be made there too.
    return flag(typed >= 2);
}

// How a member answers.
enum class Rule : uint8_t {
    KnownName,   // the code-list text is not empty and does not begin with "*"
    ElementTest, // a Boolean property of the element, as 1 or 0
    FieldState,  // the status code of a field of the element
    Function,
};
// One row of the table. Function needs `fn` and leaves level and property at their defaults; the
// other three rules need a level and a property and ignore `fn`. Nothing verifies this at run
// time, so a new row must be filled in to match its rule.
struct Check {
    const char* name;
    Rule rule;
    Level level = L::Computed;
    const char* property = nullptr; // the text, test or field read
    IntGetter fn = nullptr;
};

const Check kChecks[] = {
    {"CisMAJ_KODvPoradku", Rule::KnownName, L::Stand, "MAJ_NAZ"},
    {"CisMAJ_DRUHvPoradku", Rule::KnownName, L::Stand, "MAJ_DR_NAZ"},
    {"CisPAS_OHRvPoradku", Rule::KnownName, L::Stand, "PAS_OHR_nazev"},
    {"CisOLHvPoradku", Rule::KnownName, L::Stand, "OLH_nazev"},
    {"CisLES_OBLvPoradku", Rule::KnownName, L::Stand, "LES_OBL_nazev"},
    {"CisSDR_PORvPoradku", Rule::KnownName, L::Stand, "SDR_POR_nazev"},
    {"CisDRUH_POZvPoradku", Rule::KnownName, L::Stand, "DRUH_POZ_nazev"},
    {"CisORG_UROVEN1vPoradku", Rule::KnownName, L::Stand, "ORG_UROVEN1_nazev"},
    {"CisORG_UROVEN2vPoradku", Rule::KnownName, L::Stand, "ORG_UROVEN2_nazev"},
    {"CisLES_URADvPoradku", Rule::KnownName, L::Group, "LES_URAD_Nazev"},
    {"CisKU_KODvPoradku", Rule::KnownName, L::Group, "KU_NAZ"},
    {"CisKVAL_PvPoradku", Rule::KnownName, L::Group, "KVAL_P_nazev"},
    {"CisTER_TYPvPoradku", Rule::KnownName, L::Group, "TER_TYP_Nazev"},
    {"CisPLT_PSKvPoradku", Rule::KnownName, L::Group, "PLT_nazev"},
    {"CisHOSP_ZPvPoradku", Rule::KnownName, L::Group, "HOSP_ZP_Nazev"},
    {"CisDANvPoradku", Rule::KnownName, L::Group, "DAN_Nazev"},
    {"CisPOT_VLASTvPoradku", Rule::KnownName, L::Group, "POT_VLAST_Nazev"},
    {"CisPLT_BZLvPoradku", Rule::KnownName, L::NonForest, "PLT_nazev"},
    {"CisM_Z_ZASOBYvPoradku", Rule::KnownName, L::Storey, "M_Z_ZASOBY_nazev"},
    {"CisPRO_NALvPoradku", Rule::KnownName, L::Storey, "PRO_NAL_nazev"},
    {"CisTV_NALvPoradku", Rule::KnownName, L::Storey, "TV_NAL_nazev"},
    {"CisTO_NALvPoradku", Rule::KnownName, L::Storey, "TO_NAL_nazev"},
    {"CisZAL_DRUHvPoradku", Rule::KnownName, L::Storey, "ZAL_DRUH_nazev"},
    {"CisTO_ZPUSOBvPoradku", Rule::KnownName, L::Storey, "TO_ZPUSOB_nazev"},
    {"CisTO_DUVOD_nazevvPoradku", Rule::KnownName, L::Storey, "TO_DUVOD_nazev"},
    {"CisHOSP_TVvPoradku", Rule::KnownName, L::Storey, "HOSP_TV_nazev"},
    {"CisHSvPoradku", Rule::Function, L::Computed, nullptr, cisHS},
    {"CisIMISEvPoradku", Rule::Function, L::Computed, nullptr, cisIMISE},
    {"CisZVL_STATUTvPoradku", Rule::Function, L::Computed, nullptr, cisZVL_STATUT},
    {"CisPOSKOZ_DvPoradku", Rule::Function, L::Computed, nullptr, cisPOSKOZ_D},
    {"CisBZL_DRUHvPoradku", Rule::ElementTest, L::NonForest, "BZL_DRUHVPoradku"},
    {"CisJP_DRUHvPoradku", Rule::ElementTest, L::OtherLand, "JP_DRUHVPoradku"},
    {"CisOP_DRUHvPoradku", Rule::ElementTest, L::OtherArea, "OP_DRUHVPoradku"},
    {"BON_AvPoradku", Rule::Function, L::Computed, nullptr, bonAvPoradku},
    {"LTvPoradku", Rule::Function, L::Computed, nullptr, ltVPoradku},
    {"OznSkupinyvPoradku", Rule::Function, L::Computed, nullptr, oznSkupinyVPoradku},
    {"OznEtazevPoradku", Rule::Function, L::Computed, nullptr, oznEtazeVPoradku},
    {"HolinaAVek0vPoradku", Rule::Function, L::Computed, nullptr, holinaAVek0},
    {"Vek0aZakmvPoradku", Rule::Function, L::Computed, nullptr, vek0aZakm},
    {"DR_ZKRvPoradku", Rule::Function, L::Computed, nullptr, drZkrVPoradku},
    {"ZAL_DRvPoradku", Rule::Function, L::Computed, nullptr, zalDrVPoradku},
    {"VyskaAVekVPoradku", Rule::Function, L::Computed, nullptr, vyskaAVek},
    {"MAJ_KOD_BAR", Rule::FieldState, L::Stand, "MAJ_KOD"},
    {"HOSP_ZP_BAR", Rule::FieldState, L::Group, "HOSP_ZP"},
    {"ETAZ_PS_BAR", Rule::FieldState, L::Storey, "ETAZ_PS"},
    {"MZDs_BAR", Rule::FieldState, L::Storey, "MZDs"},
    {"ZAST_BAR", Rule::FieldState, L::SpeciesAlways, "ZAST"},
    {"DR_ZAS_HA_BAR", Rule::FieldState, L::SpeciesAlways, "DR_ZAS_HA"},
    {"DR_ZAS_CEL_BAR", Rule::FieldState, L::SpeciesAlways, "DR_ZAS_CEL"},
    {"POCET_KMENU_BAR", Rule::FieldState, L::SpeciesAlways, "POCET_KMENU"},
    {"VYCETNI_ZAKLADNA_BAR", Rule::FieldState, L::SpeciesAlways, "VYCETNI_ZAKLADNA"},
    {"BON_A_BAR", Rule::FieldState, L::SpeciesAlways, "BON_A"},
    {"ZAL_P_st_BAR", Rule::Function, L::Computed, nullptr, zalPStBar},
    {"AlesponJednoZAL_P_st_BAR", Rule::Function, L::Computed, nullptr, alesponJednoZalPStBar},
    {"SediBarvaZasob_a_M_Z_ZASOBY", Rule::Function, L::Computed, nullptr, sediBarvaZasob},
    {"PredchZadZasob", Rule::Function, L::Computed, nullptr, predchZadZasob},
    {"KonfliktBarevVZasobach", Rule::Function, L::Computed, nullptr, konfliktBarev},
};

class CheckAccess final : public PropAccess {
public:
    explicit CheckAccess(const Check& check) : check_(check) {}
    bool canRead() const override { return true; }
    bool canWrite() const override { return false; }
    int64_t getOrd(const TElement& e) const override {
        // The cast is needed because finding elements takes a view that is not const, while the
        // accessor interface hands over a const one.
        auto& view = const_cast<V&>(static_cast<const V&>(e));
        // Function rows are answered before an element is looked up, since their level is Computed
        // and names no element.
        if (check_.rule == Rule::Function) return check_.fn(view);
        TObecnyLesniPrvek* element = forestElement(view, check_.level);
        switch (check_.rule) {
        case Rule::KnownName:
            return NameIsKnown(textOf(*element, check_.property));
        case Rule::ElementTest: {
            const PropInfo* p = element->ClassType()->FindProperty(check_.property);
            // A property that is not found answers 0, as if the test had failed.
            return p && p->access->getOrd(*element) != 0 ? 1 : 0;
        }
        case Rule::FieldState:
            return stateOf(*element, check_.property);
        case Rule::Function:
            break;
        }
        return 0;
    }

private:
    // Kept by reference, so the row must outlive the accessor. The rows of kChecks do, being
    // static; a temporary would not.
    const Check& check_;
};

} // namespace

void DeclareChecks(ClassBuilder& b) {
    // The loop variable has to be a reference: the accessor remembers its address, and a copy
    // would be gone after each pass.
    for (const Check& check : kChecks)
        b.Custom(check.name, TypeKind::tkInteger, std::make_unique<CheckAccess>(check)).NotStored();
}

} // namespace record_view
} // namespace ruxa

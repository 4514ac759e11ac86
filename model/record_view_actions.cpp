// The write-only action properties of the record view. Writing one runs an operation on the
// current elements of the view's unit; the value written is ignored (False acts like True), except
// for the MZD filling mode, which is stored. The actions keep no state: they act on the elements,
// on the view's unit-wide switches and on the model settings. Each action takes its elements in one
// of three ways: made when missing (Storey(), Group() ...), first when missing (SpeciesN(),
// AfforestationN()) or if present (...IfPresent(): nothing is made, the action does nothing).
// The management proposals stand in record_view_proposals.cpp.

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "codelists/designations.h"
#include "codelists/number_helpers.h"
#include "codelists/question_dialog.h"
#include "codelists/species_tables.h"
#include "codelists/text_helpers.h"
#include "framework/expr_parser.h"
#include "framework/property_access.h"
#include "model/code_list_elements.h"
#include "model/field_status.h"
#include "model/forest_entries.h"
#include "model/management_set_choice.h"
#include "model/model_messages.h"
#include "model/model_settings.h"
#include "model/record_view.h"
#include "model/record_view_action_support.h"
#include "model/record_view_actions.h"
#include "model/record_view_parts.h"
#include "model/stand_parts.h"
#include "model/stand_values.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

using namespace record_view_action_support;

namespace {

// ---- checks that only speak ----

void speakConflict(View& v) {
    // The code spoken is that of the view's current species, so vypoctiVsechnyZasoby names the
    // right row only while the row it visits is the current one.
    say(model_messages::StockConflict(v.Species()->GetDR_ZKR()));
}

// The count includes the row whose code is looked up, so a duplicate starts at two holders. Codes
// are compared trimmed: "SM" and "SM " are the same species. A storey without rows is left before
// SpeciesN() is asked for a row.
void sameSpeciesTwice(View& v) {
    TEtaz* storey = v.Storey();
    std::vector<TDrevina*> rows = speciesOf(*storey);
    if (rows.empty()) return;
    const std::string code = trim(v.SpeciesN()->GetDR_ZKR());
    const auto count =
        std::count_if(rows.begin(), rows.end(), [&](TDrevina* r) { return trim(r->GetDR_ZKR()) == code; });
    if (count > 1) say(model_messages::SpeciesTwice(code));
}

// ---- moves between species rows ----

void nextSpecies(View& v) {
    TEtaz* storey = v.StoreyIfPresent();
    TDrevinaMN* set = storey ? storey->DrevinaIfAny() : nullptr;
    if (!set || !set->AktualniPrvek()) return;
    const int index = set->IndexOf(set->AktualniPrvek());
    // The last row stays current: with three rows and index 2 current, 3 < 3 fails and nothing
    // moves. There is no wrap; going back to the start is left to firstSpecies.
    if (index + 1 < set->GetCount()) set->SetAktualniPrvek(set->GetElement(index + 1));
}
void firstSpecies(View& v) {
    TEtaz* storey = v.StoreyIfPresent();
    TDrevinaMN* set = storey ? storey->DrevinaIfAny() : nullptr;
    if (set && set->GetCount() > 0) set->SetAktualniPrvek(set->GetElement(0));
}

// ---- edits of designations and codes ----

std::string firstChar(const std::string& text) {
    return text.empty() ? text : text.substr(0, 1);
}

// Reads a text through `get`, passes it through `norm` and writes it back through `set` only when
// it changed, so an element already in normal form is not marked as edited. An empty text is left
// alone before `norm` sees it. The getter and setter are member pointers, which lets one body
// serve designations and species codes alike.
template <class E, class Get, class Set, class Norm> void normalise(E& element, Get get, Set set, Norm norm) {
    const std::string stored = (element.*get)();
    if (stored.empty()) return;
    const std::string normalised = norm(stored);
    if (normalised == stored) return;
    (element.*set)(normalised);
    element.SetBylEditovan(true);
}

// Blanks go first, otherwise a leading blank would be taken as the one character kept: " b2"
// becomes "b2", then "B2", then "B". Sub-compartments use capitals, stands small letters;
// duplicitaDIL and duplicitaPOR search the same two alphabets.
void upravDIL(View& v) {
    normalise(*v.SubCompartment(), &TDilec::GetDIL, &TDilec::SetDIL,
              [](const std::string& s) { return firstChar(upperCase(RemoveBlanks(s))); });
}
void upravPOR(View& v) {
    normalise(*v.Stand(), &TPorost::GetPOR, &TPorost::SetPOR,
              [](const std::string& s) { return firstChar(lowerCase(RemoveBlanks(s))); });
}
void upravDAN(View& v) {
    normalise(*v.Group(), &TPorostniSkupina::GetDAN, &TPorostniSkupina::SetDAN,
              [](const std::string& s) { return firstChar(lowerCase(RemoveBlanks(s))); });
}
// The designation of a group is normalised as a whole path and not cut to its first character,
// unlike the letters of sub-compartments and stands.
void upravPSK(View& v) {
    normalise(*v.Group(), &TPorostniSkupina::GetPSK, &TPorostniSkupina::SetPSK,
              [](const std::string& s) { return NormalizeDesignationPath(s); });
}
void upravETAZ(View& v) {
    normalise(*v.Storey(), &TEtaz::GetETAZ, &TEtaz::SetETAZ,
              [](const std::string& s) { return NormalizeDesignationPath(s); });
}
// LT is a plain field without the getter and setter pair that normalise needs, so its rules are
// repeated here: an empty text is skipped, and an unchanged one is neither written nor marked.
void upravLT(View& v) {
    TPorostniSkupina* g = v.Group();
    const std::string lt = upperCase(RemoveBlanks(g->LT));
    if (g->LT.empty() || lt == g->LT) return;
    g->LT = lt;
    g->SetBylEditovan(true);
}
// Codes are read trimmed: one of fewer than three characters always counts as changed and is
// written back padded.
std::string code3(const std::string& code) {
    // NormalizeCode3 changes its argument in place. Working on a copy lets normalise compare the
    // result with the stored text.
    std::string normalised = code;
    NormalizeCode3(normalised);
    return normalised;
}
void upravDR_ZKR(View& v) {
    // Without this test SpeciesN() would be asked for a row in a storey that has none. upravZAL_DR
    // guards its row in the same way.
    if (!speciesOf(*v.Storey()).empty())
        normalise(*v.SpeciesN(), &TDrevina::GetDR_ZKR, &TDrevina::SetDR_ZKR, code3);
}
void upravZAL_DR(View& v) {
    if (!afforestationOf(*v.Storey()).empty())
        normalise(*v.Afforestation(), &TZalesneni::GetZAL_DR, &TZalesneni::SetZAL_DR, code3);
}
void upravGEN_KLAS(View& v) {
    if (speciesOf(*v.Storey()).empty()) return;
    TDrevina* row = v.SpeciesN();
    // The comparison uses the text the getter gives, while the result goes straight into the
    // field. A text that already reads as capitals is not written.
    const std::string read = row->GetGEN_KLAS();
    const std::string upper = upperCase(read);
    if (read.empty() || upper == read) return;
    row->GEN_KLAS = upper;
    row->SetBylEditovan(true);
}

// ---- duplicate designations ----

// The candidate after `c`: the next letter, wrapping from `last` to `first`; any other character
// is advanced to the next code.
std::string advance(const std::string& d, char first, char last) {
    // Only the first character moves, the rest is kept: with 'A' to 'Z', "B1" gives "C1" and "Z1"
    // gives "A1". The code is handled as unsigned so that characters above 127 count upwards too.
    // An empty text returns itself, which the search in renameDuplicate takes as a candidate
    // already tried.
    if (d.empty()) return d;
    std::string next = d;
    unsigned char c = static_cast<unsigned char>(next[0]);
    next[0] = c == static_cast<unsigned char>(last) ? first : static_cast<char>(c + 1);
    return next;
}

// Gives `element` a new designation when another row of `set` holds the same one. Candidates are
// taken in turn from advance until one is free. With "A", "A" and "B" in the set, "B" is held and
// "C" is free, so the element becomes "C". When the search comes back to a candidate tried before,
// no free one was found and the element gets "-".
template <class E, class Get, class Set>
void renameDuplicate(TLesniMnozina* set, E& element, Get get, Set set_, char first, char last,
                     std::string (*renamed)(const std::string&, const std::string&),
                     std::string (*alphabetUsedUp)()) {
    const std::string d = (element.*get)();
    // Names are compared trimmed and in capitals, so "a" and "A " count as one name although the
    // candidates themselves keep their case.
    auto key = [](const std::string& s) { return upperCase(trim(s)); };
    auto holders = [&](const std::string& name) {
        int n = 0;
        for (E* e : RowsOf<E>(set))
            if (key((e->*get)()) == key(name)) ++n;
        return n;
    };
    // The element is a row of the set and counts itself, so one holder means the name is unique.
    if (holders(d) <= 1) return;
    // A first character outside the letters never comes back once the candidate wraps within
    // them: the search ends at the first candidate tried before, as for a whole alphabet.
    std::set<std::string> tried{d};
    std::string candidate = advance(d, first, last);
    // The order of the two tests matters. A free candidate ends the loop before it is inserted, so
    // its absence from `tried` afterwards tells success; a repeated one fails the insert and is
    // found there.
    while (holders(candidate) > 0 && tried.insert(candidate).second)
        candidate = advance(candidate, first, last);
    if (!tried.contains(candidate)) {
        // The message needs both names, so it is built from `d`, the copy taken before the
        // designation is replaced.
        say(renamed(d, candidate));
        (element.*set_)(candidate);
    } else {
        say(alphabetUsedUp());
        (element.*set_)("-");
    }
}

void duplicitaDIL(View& v) {
    // The sub-compartment is fetched before the set of its compartment is read, so one that had to
    // be made first can be among the rows counted. duplicitaPOR keeps the same order for stands.
    TDilec* d = v.SubCompartment();
    renameDuplicate(v.Compartment()->GetDilecMN(), *d, &TDilec::GetDIL, &TDilec::SetDIL, 'A', 'Z',
                    model_messages::SubCompartmentRenamed, model_messages::SubCompartmentAlphabetUsedUp);
}
void duplicitaPOR(View& v) {
    TPorost* p = v.Stand();
    renameDuplicate(v.SubCompartment()->GetPorostMN(), *p, &TPorost::GetPOR, &TPorost::SetPOR, 'a', 'z',
                    model_messages::StandRenamed, model_messages::StandAlphabetUsedUp);
}

// ---- designations of stand groups and storeys ----

void doplnOznPSKdleEtazi(View& v) {
    // The group takes the designation derived from its storeys; doplnEtazZPSK copies in the
    // opposite direction. Running one after the other therefore lets the first one decide.
    TPorostniSkupina* g = v.Group();
    const std::string psk = g->GetPSKzEtazi3();
    if (psk == g->GetPSK()) return;
    g->SetPSK(psk);
    g->SetBylEditovan(true);
}
void doplnEtazZPSK(View& v) {
    TPorostniSkupina* g = v.Group();
    TEtaz* s = v.Storey();
    // The group's designation is copied only when it passes IsValidDesignation, the test that the
    // check OznEtazevPoradku applies to a storey. Otherwise the storey keeps what it has.
    if (!IsValidDesignation(g->GetPSK()) || g->GetPSK() == s->GetETAZ()) return;
    s->SetETAZ(g->GetPSK());
    s->SetBylEditovan(true);
}

// ---- categories and special statuses of the stand ----

template <class Entry>
void removeAll(TLesniPrvek& owner, TLesniMnozina* set, void (*remove)(TLesniPrvek&, Entry&),
               Entry* keep = nullptr) {
    // The entries are collected in a vector first, so removing them from the set does not disturb
    // the walk. They go from last to first, and `keep`, if given, is passed over.
    std::vector<Entry*> entries = RowsOf<Entry>(set);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (*it != keep) remove(owner, **it);
}

// Compares the categories held by the stand with those of the source chosen in the model settings:
// the separate category table or the stand's own table. If they agree nothing is touched, so the
// existing entries survive. Otherwise the set is emptied before it is filled, since old entries
// would remain beside the new ones.
void doplnKategorii(View& v) {
    TPorost* stand = v.Stand();
    TKategorie1MN* set = stand->GetKategorie1MN();
    const std::string held = set->GetKategorieVcetnePrekryvu();
    if (modelSettings().DoplnovatKtgZvlOchrZeSamostTabulek) {
        if (held == stand->KTGFromPorKtgTable()) return;
        removeAll<TKategorie1>(*stand, set, &RemoveKategorie1);
        stand->UpdateKategorie1MNFromPorKtg();
    } else {
        const std::string table = stand->GetKategorieVcetnePrekryvu_zTabulkyPorostu();
        if (held == table) return;
        removeAll<TKategorie1>(*stand, set, &RemoveKategorie1);
        set->SetNovaKategorieVcetnePrekryvu(table);
    }
}
// Follows the pattern of doplnKategorii for the special statuses. With the stand's own table as
// the source, blanks are ignored in the comparison, so texts that differ only in spacing do not
// cause a rebuild.
void doplnZvlSt(View& v) {
    TPorost* stand = v.Stand();
    TZvlStMN* set = stand->GetZvlStMN();
    const std::string held = set->GetZvlStVcetnePrekryvu();
    if (modelSettings().DoplnovatKtgZvlOchrZeSamostTabulek) {
        if (held == stand->ZVLFromPorZvlTable()) return;
        removeAll<TZvlSt>(*stand, set, &RemoveZvlSt);
        stand->UpdateZvlStMNFromPorZvl();
    } else {
        const std::string table = stand->GetZvlStVcetnePrekryvu_zTabulkyPorostu();
        if (RemoveBlanks(held) == RemoveBlanks(table)) return;
        // The view's placeholder entry (a blank code) stays in the set and stays current.
        auto* current = static_cast<TZvlSt*>(set->AktualniPrvek());
        TZvlSt* keep = current && trim(current->ZVL_STATUT).empty() ? current : nullptr;
        removeAll<TZvlSt>(*stand, set, &RemoveZvlSt, keep);
        // With a placeholder in the set, the filling must be the variant that deletes nothing. The
        // placeholder is made current again afterwards because the filling works on the same set.
        if (keep) {
            set->SetZvlStVcetnePrekryvuBezMazani(table);
            set->SetAktualniPrvek(keep);
        } else {
            set->SetNovaZvlStVcetnePrekryvu(table);
        }
    }
}

// ---- protection codes, notes and site attributes of areal elements ----

template <TLesniPlosnyPrvek* (*Get)(View&)> void readCodes(View& v) {
    // The getter is a template argument, so each instance is a plain function of the view and fits
    // a row of kActions. One body then serves groups, non-forest, other land and other areas.
    if (TLesniPlosnyPrvek* e = Get(v)) e->ReadProtectionCodes(true);
}
template <TLesniPlosnyPrvek* (*Get)(View&)> void readTexts(View& v) {
    if (TLesniPlosnyPrvek* e = Get(v)) e->ReadProtectionTexts();
}
template <TLesniPlosnyPrvek* (*Get)(View&)> void pltFromLT(View& v) {
    TLesniPlosnyPrvek* e = Get(v);
    if (!e) return;
    const std::string plt = e->GetPLTFromLT();
    // An unchanged value returns before the edit mark is set, so running the action again leaves
    // no trace.
    if (plt == e->PLT) return;
    e->PLT = plt;
    e->SetBylEditovan(true);
}
// The templates above need a getter that takes the view and returns the common base type. This and
// the next three functions adapt the navigation calls, which take the unit, to that form.
TLesniPlosnyPrvek* groupIfPresent(View& v) {
    return CurrentStandGroupIfPresent(*v.Unit);
}
TLesniPlosnyPrvek* nonForestIfPresent(View& v) {
    return CurrentNonForestIfPresent(*v.Unit);
}
TLesniPlosnyPrvek* otherLandIfPresent(View& v) {
    return CurrentOtherLandIfPresent(*v.Unit);
}
TLesniPlosnyPrvek* otherAreaIfPresent(View& v) {
    return CurrentOtherAreaIfPresent(*v.Unit);
}

// ---- other completions ----

void doplnSLT(View& v) {
    // A group without its own SLT reads as the first two characters of LT, so the comparison holds
    // and nothing is stored. Only an own value that differs is replaced: with LT "4K1" and an own
    // SLT of "4S" the group gets "4K".
    TPorostniSkupina* g = v.Group();
    const std::string fromLT = charLeft(g->LT, 2);
    const std::string read = g->HasOwnSLT() ? g->SLT : fromLT;
    if (read == fromLT) return;
    g->SLT = fromLT;
    g->SetBylEditovan(true);
}

void doplnRokZjisteni(View& v) {
    v.Storey()->Rok_zjisteni_zasoby = yearOf(today());
}
void hospTVnaV(View& v) {
    TEtaz* s = v.Storey();
    // The default fills a gap and overrides nobody: a field typed by hand stays even when it is
    // blank, and so does a text that is already there. mZasobyVypln4 follows the same rule with 0
    // as the gap.
    if (!manual(*s, "HOSP_TV") && RemoveBlanks(s->HOSP_TV).empty()) s->HOSP_TV = "V";
}
void mZasobyVypln4(View& v) {
    TEtaz* s = v.Storey();
    // For the value 4, sediBarvaZasob in record_view_checks.cpp examines the field ZAST, so this
    // default makes the share the field expected to be filled.
    if (!manual(*s, "M_Z_ZASOBY") && s->M_Z_ZASOBY == 0) s->M_Z_ZASOBY = 4;
}

// ---- rows ----

void pridejDrevinu(View& v) {
    TEtaz* s = v.StoreyIfPresent();
    if (!s) {
        say(model_messages::AddStoreyFirst());
        return;
    }
    // The unit-wide switch, set by the action NastavNabizetZast100, is handed on when the row is
    // made. Changing it later does not reach this call.
    s->AddEmptySpeciesRow(View::NabizetZast100 != 0);
}
void zeptejSeAPridejDrevinu(View& v) {
    // The question comes before the test for a storey. A yes without a storey therefore ends in
    // the message of pridejDrevinu.
    if (ask(model_messages::AddAnotherSpecies())) pridejDrevinu(v);
}
void pridejPoskozeni(View& v) {
    TDrevina* row = v.SpeciesIfPresent();
    if (!row) {
        say(model_messages::AddSpeciesFirst());
        return;
    }
    TPoskozeniMN* set = row->GetPoskozeniMN();
    const int count = set->GetCount();
    set->SetNovyNeboAktualniPrvek("   ");
    // The call above may select an existing row instead of making one, and the grown count is what
    // tells them apart. Only a new damage row is linked to the species row through its RId.
    if (set->GetCount() > count) static_cast<TPoskozeni*>(set->AktualniPrvek())->Vazba = row->RId;
}
void smazPoskozeni0(View& v) {
    TDrevina* row = v.SpeciesIfPresent();
    if (!row) return;
    TPoskozeniMN* set = row->GetPoskozeniMN();
    // RowsOf gives a separate list of pointers, so freeing an element of the set does not upset
    // the loop.
    for (TPoskozeni* d : RowsOf<TPoskozeni>(set))
        if (d->GetPOSKOZ_D() == 0) set->FreeElement(d);
}

} // namespace

// Adds an afforestation row to the storey and offers what is still missing: the remaining area
// when `byArea`, the remaining share otherwise. It stands outside the unnamed namespace because it
// is a member of record_view_action_support.
void record_view_action_support::addAfforestation(View& v, bool byArea) {
    TEtaz* s = v.StoreyIfPresent();
    if (!s) {
        say(model_messages::AddStoreyFirst());
        return;
    }
    TZalesneniMN* set = s->GetZalesneniMN();
    const int count = set->GetCount();
    set->SetNovyNeboAktualniPrvek("   ");
    // No growth means that the call selected a row that was already there. That row is left as it
    // is and the user is told, instead of overwriting its area or share.
    if (set->GetCount() <= count) {
        say(model_messages::EmptyAfforestationRowExists());
        return;
    }
    auto* row = static_cast<TZalesneni*>(set->AktualniPrvek());
    row->SetZAL_DR("   ");
    // The new row takes the kind from the storey and is tied to it through RId before its amounts
    // are worked out.
    row->ZAL_DRUH = s->GetZAL_DRUH();
    row->Vazba = s->RId;
    row->EnsureVlastnosti();
    if (byArea) {
        // The remainder is the storey's area less the area the set reports. The colour goes on
        // ZAL_P_st, the field whose state the check ZAL_P_st_BAR reads.
        row->ZAL_P = s->GetZAL_P_TAX() - set->GetPlochaZalesneni();
        row->SetFieldColor("ZAL_P_st", clAqua);
    } else {
        // When the storey reports shares of 70 in total, the new row is offered 30.
        row->ZAL_DR_P = 100 - s->GetZastoupeniDrevinZal();
        row->SetFieldColor("ZAL_DR_P", clAqua);
    }
}

namespace {

void spoctiZAL_P(View& v) {
    TZalesneni* row = v.AfforestationIfPresent();
    TEtaz* s = v.StoreyIfPresent();
    if (!row || !s) return;
    // A percentage times an area gives hundredths of the area unit, so rounding here means
    // rounding to two decimals: 30 x 1.21 = 36.3, rounded to 36, stored as 0.36.
    const int32_t wanted = RoundEven(row->ZAL_DR_P * s->GetZAL_P_TAX());
    // The stored area is compared as whole hundredths too, because two doubles for the same area
    // may differ in their last digits and would mark the row as edited for nothing.
    if (RoundEven(row->ZAL_P * 100) == wanted) return;
    row->ZAL_P = wanted / 100.0;
    row->SetBylEditovan(true);
}
void dopoctiZAL_DR_P(View& v) {
    TEtaz* s = v.Storey();
    if (afforestationOf(*s).empty()) return;
    TZalesneni* row = v.Afforestation();
    const double total = s->GetZAL_P_TAX();
    if (total <= 0) return; // no area to take the share of: the share stays
    // The inverse of spoctiZAL_P: 0.36 of 1.21 is 29.75 percent and gives 30 again.
    const int32_t n = RoundEven(row->ZAL_P / total * 100);
    if (n == row->ZAL_DR_P) return;
    row->SetBylEditovan(true);
    row->ZAL_DR_P = n;
}

// ---- stocks and shares ----

template <const char* Field> void sharesByStock(View& v) {
    // Makes the stock field `Field` the basis of the share. In rows where it was typed by hand,
    // the share is taken from the reduced area, and the states of the share and of the other three
    // stock fields are cleared. `Field` is then the one of the five left as typed, which ends a
    // conflict reported by konfliktBarev. Other rows are untouched.
    TEtaz* s = v.StoreyIfPresent();
    if (!s) return;
    static const char* const fields[] = {"DR_ZAS_CEL", "DR_ZAS_HA", "POCET_KMENU", "VYCETNI_ZAKLADNA"};
    for (TDrevina* row : speciesOf(*s)) {
        if (!manual(*row, Field)) continue;
        row->ZAST = row->GetZastoupenizRedukPl();
        setStatus(*row, "ZAST", 0);
        // The texts are compared, not the pointers: the literals in `fields` and the arrays used
        // as template arguments are different objects.
        for (const char* f : fields)
            if (std::string(f) != Field) setStatus(*row, f, 0);
    }
}
// A string literal cannot be a template argument of sharesByStock, but an array with static
// storage can, so the four names are given objects of their own.
constexpr char kDR_ZAS_CEL[] = "DR_ZAS_CEL";
constexpr char kDR_ZAS_HA[] = "DR_ZAS_HA";
constexpr char kPOCET_KMENU[] = "POCET_KMENU";
constexpr char kVYCETNI_ZAKLADNA[] = "VYCETNI_ZAKLADNA";

// Shared by the action for one row and the one for the whole storey, so that both renew the same
// three results in the same order, the stock first.
void recomputeRow(TDrevina& row) {
    row.RecomputeStockByEntryMethod();
    row.RecomputeDR_TO();
    row.RecomputeTVByEntryMethod();
}
void vypoctiZasoby(View& v) {
    if (speciesOf(*v.Storey()).empty()) return;
    recomputeRow(*v.SpeciesN());
}
void vypoctiVsechnyZasoby(View& v) {
    // The check KonfliktBarevVZasobach and speakConflict both look at the view's species and not
    // at `row`. The answer belongs to `row` only while eachSpeciesRow keeps the visited row
    // current. A row in conflict is reported and not recomputed.
    eachSpeciesRow(*v.Storey(), [&](TDrevina& row) {
        if (GetPropertyTextByName(v, "KonfliktBarevVZasobach") == "0")
            recomputeRow(row);
        else
            speakConflict(v);
    });
}

// ---- tending volumes ----

void dopoctiTV(View& v) {
    if (TEtaz* s = v.StoreyIfPresent())
        for (TDrevina* row : speciesOf(*s)) row->RecomputeTVByEntryMethod();
}
// Starts from a volume per area typed by hand and derives the total and the percentage. With 40
// typed, TV_P 2.5 and a stock DR_ZAS_HA of 200, DR_TV becomes 100 and the percentage 20. Rows
// where N_ObjemHaTV was not typed are skipped.
void dopoctiDRTV_Proc(View& v) {
    TEtaz* s = v.StoreyIfPresent();
    if (!s) return;
    for (TDrevina* row : speciesOf(*s)) {
        if (!manual(*row, "N_ObjemHaTV")) continue;
        row->SetDR_TV(RoundEven(row->GetN_ObjemHaTV() * s->TV_P));
        const int32_t perHa = row->GetDR_ZAS_HA();
        // The cast keeps the division from being done in whole numbers, where 40 / 200 would be 0.
        // A row without stock gets 0 percent instead of a division by zero.
        row->N_ProcentoTV =
            perHa > 0 ? RoundEven(static_cast<double>(row->GetN_ObjemHaTV()) / perHa * 100) : 0;
        // Both results lose their typed state, so they are no longer taken as input:
        // dopoctiTVHa_Proc would otherwise start from DR_TV.
        setStatus(*row, "N_ProcentoTV", 0);
        setStatus(*row, "DR_TV", 0);
    }
}
// The counterpart of dopoctiDRTV_Proc, starting from a typed total: DR_TV 100 over TV_P 2.5 gives
// 40, and of a stock DR_ZAS_CEL of 500 it is 20 percent.
void dopoctiTVHa_Proc(View& v) {
    TEtaz* s = v.StoreyIfPresent();
    if (!s) return;
    for (TDrevina* row : speciesOf(*s)) {
        if (!manual(*row, "DR_TV")) continue;
        // The small threshold stands in for a test against zero, so a TV_P that is practically
        // nothing gives 0 and not a huge volume.
        row->SetN_ObjemHaTV(s->TV_P > 0.001 ? RoundEven(row->GetDR_TV() / s->TV_P) : 0);
        const int32_t total = row->GetDR_ZAS_CEL();
        row->N_ProcentoTV = total > 0 ? RoundEven(static_cast<double>(row->GetDR_TV()) / total * 100) : 0;
        setStatus(*row, "N_ProcentoTV", 0);
        setStatus(*row, "N_ObjemHaTV", 0);
    }
}

// ---- stocking, partial areas, storey area and share ----

void vypoctiParcialniPlochy(View& v) {
    v.Group()->ComputeETAZ_PP();
}
void vypoctiZakmeneni(View& v) {
    TEtaz* s = v.Storey();
    const int32_t computed = s->GetPocitaneZakmeneniInt();
    if (s->ZAKM == computed) return;
    // A computed stocking that differs is not enough for a change. If the stock worked out from
    // the shares and the present stocking already equals the storey's total, the present value is
    // kept.
    if (s->GetEtazZAS_CELzeZASTaZAKM() == s->GetEtaz_ZAS_CELK()) return;
    s->ZAKM = computed;
    s->SetBylEditovan(true);
    // A stocking typed by hand is replaced as well, but the user hears of it and the field gets
    // status 2. The message informs and does not ask; the new value is already stored.
    if (manual(*s, "ZAKM")) {
        say(model_messages::StockingWillChange());
        setStatus(*s, "ZAKM", 2);
    }
    // The partial areas are renewed last, so that they are computed with the new stocking in
    // place.
    vypoctiParcialniPlochy(v);
}
void doplnEtaz_PS(View& v) {
    TEtaz* s = v.Storey();
    const double area = v.Group()->GetPlocha();
    if (s->ETAZ_PS == area) return;
    s->ETAZ_PS = area;
    s->SetBylEditovan(true);
}
// The common end of the two conversions between storey area and share. It must run after the new
// value is stored, since stocks and partial areas are worked out again from the storey.
void afterStoreyArea(View& v, TEtaz& s) {
    s.RecomputeStocksByEntryMethod();
    v.Group()->ComputeETAZ_PP();
}
void doplnEtaz_PSDlePODIL_ET(View& v) {
    TEtaz* s = v.Storey();
    // Called for its effect: a missing group is made before groupArea looks for its area.
    v.Group();
    if (!manual(*s, "PODIL_ET")) return;
    if (manual(*s, "ETAZ_PS")) setStatus(*s, "ETAZ_PS", 2);
    // The share is a percentage, so the product is in hundredths: 40 x 1.37 = 54.8, rounded to 55,
    // stored as 0.55.
    s->ETAZ_PS = RoundEven(s->PODIL_ET * groupArea(*s)) / 100.0;
    afterStoreyArea(v, *s);
}
// The reverse of doplnEtaz_PSDlePODIL_ET, run when the area is the typed side: 0.55 of 1.37 is
// 40.1 percent and gives 40. A share that was typed as well gets status 2, because its value is
// replaced.
void doplnPODIL_ETdleETAZ_PS(View& v) {
    TEtaz* s = v.Storey();
    TPorostniSkupina* g = v.Group();
    if (!manual(*s, "ETAZ_PS")) return;
    const double area = g->GetPlocha();
    if (area <= 0) return; // no group area to take the share of: the share stays
    if (manual(*s, "PODIL_ET")) setStatus(*s, "PODIL_ET", 2);
    s->PODIL_ET = RoundEven(s->ETAZ_PS / area * 100);
    afterStoreyArea(v, *s);
}

// ---- site index ----

void vypoctiBonA(View& v) {
    TDrevina* row = v.Species();
    const int32_t computed = row->GetBON_AVypoctena();
    if (computed == row->GetBON_A()) return;
    row->SetBylEditovan(true);
    row->SetBON_A(computed);
}
// The question is put only when the computed site index differs from the present one. A refusal
// leaves the row untouched, without an edit mark; a yes stores the value and sets the field to
// status 1.
void zeptejSeAVypoctiBonA(View& v) {
    TDrevina* row = v.Species();
    const int32_t computed = row->GetBON_AVypoctena();
    if (computed == row->GetBON_A()) return;
    if (!ask(model_messages::RecomputeSiteIndex(row->GetDR_ZKR()))) return;
    row->SetBylEditovan(true);
    row->SetBON_A(computed);
    setStatus(*row, "BON_A", 1);
}
void zeptejSeAVypoctiVsechnyBonA(View& v) {
    eachSpeciesRow(*v.Storey(), [&](TDrevina& row) {
        // Status 5 is the case where the user is asked before the value is replaced; other rows
        // are recomputed silently. Both functions fetch the row through the view, so the walk has
        // to keep the visited row current.
        if (statusCode(row, "BON_A") == 5)
            zeptejSeAVypoctiBonA(v);
        else
            vypoctiBonA(v);
    });
}

// ---- data of the management set ----

TCisHs* managementSetRow(TEtaz& s) {
    TCiselKadex* lists = s.GetciselKadex();
    TCisHsMN* set = lists ? lists->GetCisHsMN() : nullptr;
    if (!set) return nullptr;
    auto* current = dynamic_cast<TCisHs*>(set->AktualniPrvek());
    if (current && current->CISLO_HS == s.HS) return current;
    auto* found = dynamic_cast<TCisHs*>(set->PrvekPodleHodnotyProperty("CISLO_HS", std::to_string(s.HS)));
    if (found) set->SetAktualniPrvek(found);
    return found;
}
void vypoctiObmytiObnDobu(View& v) {
    TEtaz* s = v.Storey();
    // Without a row the three values become 0, so figures of an earlier management set do not
    // linger in the storey.
    TCisHs* row = managementSetRow(*s);
    s->OBMYTI = row ? row->OBMYTI : 0;
    s->OBN_DOBA = row ? row->OBN_DOBA : 0;
    s->POC_OBNOVY = row ? row->GetPOC_OBNOVY() : 0;
    s->SetBylEditovan(true);
}
void vypoctiHOSP_ZP(View& v) {
    TEtaz* s = v.Storey();
    TCisHs* row = managementSetRow(*s);
    // The default here is 1, not 0 as for the rotation values. The group is the storey's owner,
    // and a storey without one is passed over.
    if (TPorostniSkupina* g = s->OwnerPorostniSkupina()) g->HOSP_ZP = row ? row->HOSP_ZP : 1;
}

// ---- the terrain group ----

void doplnTerenniSkupinu(View& v) {
    TPorostniSkupina* g = v.Group();
    const std::string before = g->Terenni_skupina;
    // The present value goes in as well, because TerrainGroup returns it unchanged in some cases.
    // Comparing with the copy taken before keeps those cases from marking the group as edited.
    g->Terenni_skupina = TerrainGroup(g->TER_TYP, g->Terenni_skupina, v.Unit->VerzeProLorvik);
    if (g->Terenni_skupina != before) g->SetBylEditovan(true);
}

// ---- the accessor of an action property ----

class ActionAccess final : public PropAccess {
public:
    explicit ActionAccess(Action action) : action_(action) {}
    bool canRead() const override { return false; }
    bool canWrite() const override { return true; }
    // The three setters cover the forms in which a value can arrive. They drop it and run the same
    // action, so it makes no difference how a caller writes the property.
    void setOrd(TElement& e, int64_t) const override { run(e); }
    void setFloat(TElement& e, double) const override { run(e); }
    void setStr(TElement& e, const std::string&) const override { run(e); }

private:
    // The cast is unchecked. It holds as long as these accessors are registered for the view's
    // class alone.
    void run(TElement& e) const { action_(static_cast<View&>(e)); }
    Action action_;
};

// The message function is a template argument, so a row of kActions that only speaks needs no
// function of its own.
template <std::string (*Text)()> void speak(View&) {
    say(Text());
}

// The action properties in their published order (the MZD filling mode, declared first, is apart;
// the management proposals follow them).
const ActionRow kActions[] = {
    {"OzviSeNaCiselnik", speak<model_messages::NotInCodeList>},
    {"OzviSeNaOznSkupiny", speak<model_messages::GroupDesignationWrong>},
    {"OzviSeNaOznEtaze", speak<model_messages::StoreyDesignationWrong>},
    {"OzviSeNaLT", speak<model_messages::ForestTypeWrong>},
    {"OzviSeHolinaAVek0", speak<model_messages::AgeAndClearing>},
    {"OzviSeZakmAVek0", speak<model_messages::StockingAndAgeZero>},
    {"OzviSeZakmVetsi", speak<model_messages::StockingTooHigh>},
    {"OzviSeNaDR_ZKR", speak<model_messages::SpeciesCodeWrong>},
    {"OzviSeNaZnovuDR_ZKR", speak<model_messages::SpeciesCodeWrongAgain>},
    {"OzviSeNaProcentaZalesneni", speak<model_messages::AfforestationAreaSum>},
    {"OzviSeNaStihlKoef", speak<model_messages::HeightAndDiameter>},
    {"OzviSeNaVyskaAVek", speak<model_messages::HeightAndAge>},
    {"OzviSeEtazVyplnena", speak<model_messages::StoreyFilled>},
    {"OzviSeMZDNesmiByt", speak<model_messages::MzdNotAllowed>},
    {"OzviSeNaMZDzeZales", speak<model_messages::AfforestationBelowMzd>},
    {"OzviSeNaBON_AvPoradku",
     [](View& v) {
         // Unlike the rows that use speak, this one tests first and stays silent when the site
         // index passes, by the same test as the check BON_AvPoradku.
         if (!v.Species()->GetBON_AvPoradku()) say(model_messages::SiteIndexWrong());
     }},
    {"OzviSeNaKonfliktBarev", speakConflict},
    {"OzviSeNaStejnouDR_ZKR", sameSpeciesTwice},
    {"NastavProvadetExitDreviny", [](View&) { View::ProvadetExitDreviny = 1; }},
    {"NastavNeProvadetExitDreviny", [](View&) { View::ProvadetExitDreviny = 0; }},
    {"NastavZobrazovatPoskozeni", [](View&) { View::ZobrazovatPoskozeni = 1; }},
    {"NastavNeZobrazovatPoskozeni", [](View&) { View::ZobrazovatPoskozeni = 0; }},
    {"NastavNabizetZast100", [](View&) { View::NabizetZast100 = 1; }},
    {"ObnovObrazovku", [](View&) {}},
    {"NastavNaDalsiDrevinu", nextSpecies},
    {"NastavNaPrvniDrevinu", firstSpecies},
    {"UpravDIL", upravDIL},
    {"UpravPOR", upravPOR},
    {"UpravDAN", upravDAN},
    {"UpravPSK", upravPSK},
    {"UpravETAZ", upravETAZ},
    {"UpravLT", upravLT},
    {"UpravDR_ZKR", upravDR_ZKR},
    {"UpravZAL_DR", upravZAL_DR},
    {"UpravGEN_KLAS", upravGEN_KLAS},
    {"DuplicitaDIL", duplicitaDIL},
    {"DuplicitaPOR", duplicitaPOR},
    {"DoplnOznPSKdleEtazi", doplnOznPSKdleEtazi},
    {"DoplnEtazZPSK", doplnEtazZPSK},
    {"NastavVedleDoEtaze", [](View& v) { v.Storey()->SetEtVedle("A"); }},
    {"DoplnKategorii", doplnKategorii},
    {"DoplnZvlSt", doplnZvlSt},
    {"DoplnOchrPrirDleKategPor_PSK", readCodes<groupIfPresent>},
    {"DoplnOchrPrirDleKategPor_BZL", readCodes<nonForestIfPresent>},
    {"DoplnOchrPrirDleKategPor_JP", readCodes<otherLandIfPresent>},
    {"DoplnOchrPrirDleKategPor_OST", readCodes<otherAreaIfPresent>},
    {"DoplnOchrPrirDleKategPor_DoPorostu",
     [](View& v) {
         // The stand does this work itself in FillPartAttributes, whereas the four rows above go
         // through readCodes for one areal element.
         if (TPorost* p = CurrentStandIfPresent(*v.Unit)) p->FillPartAttributes();
     }},
    {"DoplnPoznamkuDleKategPor_PSK", readTexts<groupIfPresent>},
    {"DoplnPoznamkuDleKategPor_BZL", readTexts<nonForestIfPresent>},
    {"DoplnPoznamkuDleKategPor_JP", readTexts<otherLandIfPresent>},
    {"DoplnPoznamkuDleKategPor_OST", readTexts<otherAreaIfPresent>},
    {"SpoctiPLT_PSK", pltFromLT<groupIfPresent>},
    {"SpoctiPLT_BZL", pltFromLT<nonForestIfPresent>},
    {"DoplnSLT", doplnSLT},
    {"DoplnSLT1", doplnSLT},
    {"DoplnTerenniSkupinu", doplnTerenniSkupinu},
    {"DoplnRok_zjisteni_zasoby", doplnRokZjisteni},
    {"HOSP_TVnaV", hospTVnaV},
    {"M_Z_ZASOBYVypln4", mZasobyVypln4},
    {"PridejDrevinu", pridejDrevinu},
    {"ZeptejSeAPridejDrevinu", zeptejSeAPridejDrevinu},
    {"PridejPoskozeni", pridejPoskozeni},
    {"SmazPoskozeni0", smazPoskozeni0},
    {"PridejZalesneni", [](View& v) { addAfforestation(v, false); }},
    {"PridejZalesneniPL", [](View& v) { addAfforestation(v, true); }},
    {"ZrusZalesneni",
     [](View& v) {
         if (TEtaz* s = v.StoreyIfPresent()) s->ClearAfforestation();
     }},
    {"SpoctiZAL_P", spoctiZAL_P},
    {"DopoctiZAL_DR_P", dopoctiZAL_DR_P},
    {"UpravPlochyZalesneni",
     [](View& v) {
         if (TEtaz* s = v.StoreyIfPresent()) s->BalanceZalesneniAreas();
     }},
    {"UpravProcentaZalesneni",
     [](View& v) {
         if (TEtaz* s = v.StoreyIfPresent()) s->BalanceZalesneniShares();
     }},
    {"DopoctiPoDR_ZAS_CEL", sharesByStock<kDR_ZAS_CEL>},
    {"DopoctiPoDR_ZAS_HA", sharesByStock<kDR_ZAS_HA>},
    {"DopoctiPoPOCET_KMENU", sharesByStock<kPOCET_KMENU>},
    {"DopoctiPoVYCETNI_ZAKLADNA", sharesByStock<kVYCETNI_ZAKLADNA>},
    {"VypoctiZasoby", vypoctiZasoby},
    {"VypoctiVsechnyZasobyvEtazi", vypoctiVsechnyZasoby},
    {"VypoctiZastoupeni", [](View& v) { v.Storey()->RecomputeSpeciesShares(); }},
    {"vypoctiDR_TOPoTBH", [](View& v) { v.Storey()->RecomputeSpeciesDR_TO(); }},
    {"DopoctiTV", dopoctiTV},
    {"DopoctiDRTV_Proc", dopoctiDRTV_Proc},
    {"DopoctiTVHa_Proc", dopoctiTVHa_Proc},
    {"VypoctiZakmeneni", vypoctiZakmeneni},
    {"VypoctiParcialniPlochy", vypoctiParcialniPlochy},
    {"DoplnEtaz_PS", doplnEtaz_PS},
    {"DoplnEtaz_PSDlePODIL_ET", doplnEtaz_PSDlePODIL_ET},
    {"DoplnPODIL_ETdleETAZ_PS", doplnPODIL_ETdleETAZ_PS},
    {"VypoctiBonA", vypoctiBonA},
    {"ZeptejSeAVypoctiBonA", zeptejSeAVypoctiBonA},
    {"ZeptejSeAVypoctiVsechnyBonAvEtazi", zeptejSeAVypoctiVsechnyBonA},
    {"VypoctiObmytiObnDobu", vypoctiObmytiObnDobu},
    {"VypoctiHOSP_ZP", vypoctiHOSP_ZP},
};

} // namespace

// With a percentage of 30 and a share of 10, species number 5 gives 10 and number 30 gives 15 when
// `divide` is set, while number 50 gives 60. A number outside the ranges, such as 17, changes
// nothing. Whole-number division drops the remainder: 10 / 3 is 3 and 2 / 3 is 0.
int32_t AdmixtureReducedPercent(int32_t percent, int32_t share, const std::string& species, bool divide) {
    // This return comes before the cap, so for a share of 25 or more the percentage is given back
    // as it came.
    if (percent <= 0 || share >= 25) return percent;
    const int n = SpeciesIndexOf(species);
    // Both ends of a range belong to it. The ranges of the three tests below do not overlap, so
    // with `divide` off a species meant for division falls through unchanged.
    auto in = [n](std::initializer_list<std::pair<int, int>> ranges) {
        for (auto [lo, hi] : ranges)
            if (n >= lo && n <= hi) return true;
        return false;
    };
    if (divide && in({{1, 16}, {18, 21}, {23, 25}, {28, 28}, {56, 57}}))
        percent /= 3;
    else if (divide && in({{29, 49}, {63, 69}, {71, 72}}))
        percent /= 2;
    else if (in({{50, 55}, {59, 62}, {70, 70}, {75, 76}}))
        percent *= 2;
    return std::min(percent, 100);
}

// Looks the type up in a table with one column per edition. Type 12 gives "A" normally and "S" in
// the other edition. Type 14 gives "B" or keeps `current`; type 16 is cleared or becomes "L".
std::string TerrainGroup(const std::string& terrainType, const std::string& current, bool lorvikEdition) {
    if (RemoveBlanks(terrainType).empty()) return {};
    struct Entry {
        int key;
        const char* normal; // nil: cleared
        const char* lorvik; // nil: unchanged
    };
    static const Entry table[] = {
        {11, "A", "U"},     {12, "A", "S"},     {13, "A", "F"},     {14, "B", nullptr}, {15, "C", "L"},
        {16, nullptr, "L"}, {21, "D", "U"},     {22, "D", "S"},     {23, "D", "F"},     {24, "D", nullptr},
        {25, "D", "L"},     {26, nullptr, "L"}, {29, nullptr, "E"}, {31, "E", "F"},     {32, "E", "S"},
        {33, "E", "F"},     {34, "E", nullptr}, {35, "E", "L"},     {36, nullptr, "L"}, {39, nullptr, "E"},
        {41, nullptr, "K"}, {42, nullptr, "K"}, {43, nullptr, "K"}, {45, nullptr, "L"}, {46, nullptr, "L"},
        {49, nullptr, "E"}, {59, nullptr, "E"}, {69, nullptr, "E"},
    };
    const int key = DigitsToInt(terrainType);
    for (const Entry& e : table)
        if (e.key == key) {
            // The two editions read a nil differently, so the columns cannot be swapped or merged:
            // one keeps `current`, the other returns an empty text. An unknown type is treated in
            // the same way after the loop.
            if (lorvikEdition) return e.lorvik ? e.lorvik : current;
            return e.normal ? e.normal : std::string();
        }
    return lorvikEdition ? current : std::string();
}

void TLHCPrezCele::SetZpusobVyplneniPovinnehoMZD(uint8_t mode) {
    // The number is the position in the name list of DeclareRecordViewActions, so those names have
    // to stay in the order of the enumeration's values.
    Unit->ZpusobVyplneniPovinnehoMZD = static_cast<TZpusobVyplneniPovinnehoMZD>(mode);
}

void DeclareRecordViewActions(ClassBuilder& b) {
    // No getter is registered, so this property can be written but not read, like the actions,
    // although its value is kept on the unit.
    b.Enum("ZpusobVyplneniPovinnehoMZD", {"normalne", "dleDorvany", "dleMitrenky2011"}, nullptr,
           &TLHCPrezCele::SetZpusobVyplneniPovinnehoMZD)
        .NotStored();
    for (const ActionRow& row : kActions)
        b.CustomBool(row.name, std::make_unique<ActionAccess>(row.action)).NotStored();
    // The proposals come from their own table and use the same accessor, so they obey the same
    // rule that a write of whatever value runs the action.
    for (const ActionRow& row : ProposalActions())
        b.CustomBool(row.name, std::make_unique<ActionAccess>(row.action)).NotStored();
}

} // namespace ruxa

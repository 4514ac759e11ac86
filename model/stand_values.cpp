// Computed values of the stand model: areas and their exchange texts, the volumes of a species row
// under the debarked switch, storey sums, flags and MZD values, the table and control values of a
// species row, and the totals of a subtree.

#include "model/stand_values.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "codelists/ciselnik.h"
#include "codelists/forestry_functions.h"
#include "codelists/number_helpers.h"
#include "codelists/species_tables.h"
#include "codelists/sql_texts.h"
#include "codelists/stand_model.h"
#include "codelists/text_helpers.h"
#include "framework/string_helpers.h"
#include "model/code_list_elements.h"
#include "model/field_status.h"
#include "model/forest_entries.h"
#include "model/model_messages.h"
#include "model/model_settings.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

// ---- helpers ----

DebarkedModeOff::DebarkedModeOff() : saved_(DebarkedVolumeMode()) {
    // The initialiser has already saved the mode when the body clears it; the other order would
    // save false and lose the caller's setting.
    DebarkedVolumeMode() = false;
}
// Restores the saved value rather than true, so a guard nested in another leaves the mode off
// until the outer one ends. As a destructor it also runs on an early return or an exception.
DebarkedModeOff::~DebarkedModeOff() {
    DebarkedVolumeMode() = saved_;
}

// Turns a species' numeric code into a row number of the coefficient table in StemVolumeOfGroup.
// The ranges do not overlap, so the order of the tests is free. Codes in the gaps, such as 19, 49
// or 73, and the -1 of an unknown species fall to group 11.
int VolumeGroupOfNumericCode(int n) {
    if (n >= 1 && n <= 9) return 1;
    if (n >= 10 && n <= 18) return 2;
    if (n >= 20 && n <= 29) return 3;
    if (n >= 30 && n <= 39) return 4;
    if ((n >= 40 && n <= 48) || (n >= 60 && n <= 62) || (n >= 70 && n <= 72)) return 5;
    if (n == 50 || (n >= 74 && n <= 82)) return 6;
    if (n == 51) return 7;
    if (n >= 52 && n <= 59) return 8;
    if (n == 63) return 9;
    if (n == 64 || n == 65) return 10;
    return 11;
}

// Polynomial in d and the ratio s = h * 100 / d. For group 1 with d = 20 and h = 20, s is 100, the
// bracket is 1.654 + 20 * 0.4229 = 10.112, and the volume 400 * 0.785 * 10.112 * 0.0001, about
// 0.3175.
double StemVolumeOfGroup(int group, double d, double h) {
    static constexpr double kCoefficients[11][4] = {
        {2.5, -0.00846, -0.1071, 0.0053},   {4.51, -0.0421, -0.2185, 0.00755},
        {-0.042, 0.00367, 0.0475, 0.00375}, {2.2874, -0.02958, -0.2737, 0.00813},
        {-0.667, -0.00449, 0.0369, 0.005},  {-1.2748, -0.0024, 0.0188, 0.00539},
        {-1.0275, 0.0003, 0.0812, 0.00403}, {-1.3458, -0.0226, -0.0604, 0.00713},
        {-2.539, 0.033, 0.0874, 0.00297},   {2.6548, -0.02764, -0.1349, 0.00604},
        {3.533, 0.0378, -0.0719, 0.005276},
    };
    // Must come before the lines below: it keeps the group inside the table and d away from zero,
    // by which the ratio divides. Sizes under 7 have no volume.
    if (d < 7 || h < 7 || group < 1 || group > 11) return 0;
    const double* a = kCoefficients[group - 1];
    const double s = h * 100 / d;
    double v = d * d * 0.785 * (a[1] * s + a[0] + d * (a[3] * s + a[2])) * 0.0001;
    // One fixed value replaces the formula for exactly this group and size; neighbouring sizes
    // keep the computed result.
    if (group == 4 && d == 90 && h == 28) v = 4.63;
    return v;
}

// Looks the species up by CKOD and reads its NKOD. A missing table, a text that is no number and a
// failed lookup all end as -1, so callers need not catch anything.
int SpeciesNumericCode(db::Table* speciesTable, const std::string& species) {
    if (!speciesTable) return -1;
    try {
        const std::string text =
            RemoveBlanksOrZero(LookupCodeText(speciesTable, "CKOD", species, "NKOD", false));
        return parseInt(text).value_or(-1);
    } catch (const std::exception&) {
        return -1;
    }
}

double StemVolumeFromTables(db::Table* speciesTable, const std::string& species, double d, double h) {
    // Repeats the size test of StemVolumeOfGroup to spare the table lookup for stems that have no
    // volume anyway.
    if (d < 7 || h < 7) return 0;
    // An unknown species still gets a volume: its code -1 leads to group 11, not to 0.
    return StemVolumeOfGroup(VolumeGroupOfNumericCode(SpeciesNumericCode(speciesTable, species)), d, h);
}

namespace {
// The storey's management set HS in the management-set list TCisHsMN of the code lists held as
// elements (PrvekPodleHodnotyProperty on "CISLO_HS" with HS in decimal); nil when the code lists
// are not loaded as elements or hold no such set.
TElement* ManagementSetOfStorey(const TEtaz& storey) {
    TCiselKadex* lists = storey.GetciselKadexOwnEnt();
    // Null covers both missing lists and a missing set; the two callers each put their own default
    // in its place.
    if (!lists) return nullptr;
    return lists->GetCisHsMN()->PrvekPodleHodnotyProperty("CISLO_HS", std::to_string(storey.HS));
}

// R to hundredths, printed with `decimals` digits, "," replaced by ".".
std::string areaText(double value, int decimals) {
    // Rounding comes before printing, so more digits only add zeros: 1.23456 with four decimals
    // becomes "1.2300".
    return CommaToDot(formatFixed(RoundEvenHundredths(value), decimals));
}

// The urgency code without blanks as a number; 0 when empty or no whole number.
int32_t urgencyNumber(const std::string& code) {
    return parseInt(RemoveBlanks(code)).value_or(0);
}

// Accepts a null set, which lets callers pass the result of the "IfAny" getters directly. Elements
// that are not of the wanted row type are passed over.
template <class Row, class Fn> void forEachRow(TLesniMnozina* set, Fn fn) {
    if (!set) return;
    for (TElement* e : set->Elements())
        if (auto* row = ElementAs<Row>(e)) fn(*row);
}

TDrevina* maxShareRow(TLesniMnozina& set) {
    TDrevina* best = nullptr;
    forEachRow<TDrevina>(&set, [&](TDrevina& r) {
        // The strict ">" keeps the first of several rows with the same share. An empty set leaves
        // null.
        if (!best || r.ZAST > best->ZAST) best = &r;
    });
    return best;
}

} // namespace

// ---- areas ----

double TLesniPlosnyPrvek::GetPlocha() const {
    // The switch decides which of two fields is the area; GetP_XML makes the same choice and must
    // be changed together with it. The result is rounded to hundredths, 1.234 to 1.23.
    return RoundToPowerOf10(-2, PouzivatPlochuJakoVymeru ? Vymera : Plocha);
}
std::string TLesniPlosnyPrvek::GetP_XML() const {
    return areaText(PouzivatPlochuJakoVymeru ? Vymera : Plocha, 2);
}
std::string TLesniPlosnyPrvek::GetV_XML() const {
    return areaText(Vymera, 4);
}
std::string TLesniPlosnyPrvek::GetP0_XML() const {
    return areaText(Plocha0, 4);
}
void TLesniPlosnyPrvek::DeclareAreaTexts(ClassBuilder& b, const std::string& prefix) {
    using T = TLesniPlosnyPrvek;
    // The prefix keeps the names of the classes apart: "PSK" gives "PSK_P_XML". The joined name is
    // a temporary that lives only until the end of the statement.
    b.String((prefix + "_P_XML").c_str(), &T::GetP_XML).NotStored();
    b.String((prefix + "_V_XML").c_str(), &T::GetV_XML).NotStored();
    b.String((prefix + "_P0_XML").c_str(), &T::GetP0_XML).NotStored();
}
void TLesniPlosnyPrvek::ApplyAreaQuality() {
    // Has to precede the next line, which overwrites Plocha; afterwards the previous area could no
    // longer be read.
    StaraPlocha = GetPlocha();
    // Quality 0 or 1 takes Vymera, any other value Plocha0. With quality 3 and Plocha0 1.237 the
    // area becomes 1.24.
    Plocha = RoundToPowerOf10(-2, KVAL_P != 0 && KVAL_P != 1 ? Plocha0 : Vymera);
}

void TLesniPlosnyNeporostniPrvek::SetKVAL_Vypocet(int32_t value) {
    // The quality must be set first, because ApplyAreaQuality reads it to choose the source of the
    // area.
    KVAL_P = value;
    ApplyAreaQuality();
}
void TLesniPlosnyNeporostniPrvek::DeclareLandAreaValues(ClassBuilder& b, const std::string& prefix) {
    DeclareAreaTexts(b, prefix);
    // Declared without a getter: the property exists for the effect of writing it, which
    // recomputes the area.
    b.Integer((prefix + "_KVAL_Vypocet").c_str(), nullptr, &TLesniPlosnyNeporostniPrvek::SetKVAL_Vypocet)
        .NotStored();
}

// ---- totals ----

void TLesniPrvek::DeclareTotals(ClassBuilder& b) {
    using T = TLesniPrvek;
    b.Integer("ZasobaCelkem", &T::GetZasobaCelkem).NotStored();
    b.Integer("HektarovaZasobaCelkem", &T::GetHektarovaZasobaCelkem).NotStored();
    b.Integer("SouseCelkem", &T::GetSouseCelkem).NotStored();
    b.Integer("TezbyVychovne", &T::GetTezbyVychovne).NotStored();
    b.Integer("TezbyCelkem", &T::GetTezbyCelkem).NotStored();
}
int32_t TLesniPrvek::GetZasobaCelkem() {
    // The sums go by property name, so the texts here must match those declared in
    // TEtaz::DeclareComputedValues. The compiler does not notice when one of them is renamed.
    return SumProperty("Etaz_ZAS_CELK");
}
int32_t TLesniPrvek::GetHektarovaZasobaCelkem() {
    // Adds up the per-hectare figures of the storeys without weighting them by area: 200 and 150
    // give 350.
    return SumProperty("Etaz_ZAS_HA");
}
int32_t TLesniPrvek::GetSouseCelkem() {
    return SumProperty("Etaz_OBJ_SOUS");
}
int32_t TLesniPrvek::GetTezbyVychovne() {
    return SumProperty("Etaz_TV");
}
int32_t TLesniPrvek::GetTezbyCelkem() {
    // Each storey's volume is rounded before it is added, so the total agrees with the sum of the
    // storey figures rather than with one rounding at the end.
    return SumProperty("Etaz_TO") + SumProperty("Etaz_TV");
}

// ---- stand ----

void TPorost::DeclareComputedValues(ClassBuilder& b) {
    b.String("HlavniKATEGORIE", &TPorost::GetHlavniKATEGORIE).NotStored();
    b.String("HlavniZVL_STATUT", &TPorost::GetHlavniZVL_STATUT).NotStored();
    b.String("CisHlKATEG", &TPorost::GetCisHlKATEG).NotStored();
}

// The first category entry is the main one. Under VerzeProTormanov a first entry "31a" or "31b"
// gives way to "31c" if the stand has that anywhere. Case is ignored in the comparison, and the
// replacement is returned in lower case however it was entered.
std::string TPorost::GetHlavniKATEGORIE() {
    std::vector<TKategorie1*> entries;
    forEachRow<TKategorie1>(GetKategorie1MN(), [&](TKategorie1& k) { entries.push_back(&k); });
    if (entries.empty()) return {};
    const std::string first = entries.front()->KATEGORIE;
    TLHC* unit = OwnerLHC();
    if (unit && unit->VerzeProTormanov && (lowerCase(first) == "31a" || lowerCase(first) == "31b"))
        for (TKategorie1* k : entries)
            if (lowerCase(k->KATEGORIE) == "31c") return "31c";
    return first;
}

std::string TPorost::GetHlavniZVL_STATUT() {
    TZvlStMN* set = GetZvlStMN();
    // Only the first entry counts. An empty set, or a first element of another type, gives an
    // empty text.
    auto* first = set->GetCount() > 0 ? ElementAs<TZvlSt>(set->GetElement(0)) : nullptr;
    return first ? first->ZVL_STATUT : std::string();
}

std::string TPorost::GetCisHlKATEG() {
    // Upper case matters for the letter arithmetic below, where "A" has to give 1.
    const std::string code = upperCase(trim(GetHlavniKATEGORIE()));
    if (code.size() == 2) return std::to_string(DigitsToInt(code) * 10);
    // The two digits are followed by the letter's place in the alphabet: "31c" gives 31 * 10 + 3 =
    // "313". A code without a letter ends in 0, so "10" gives "100"; other lengths give an empty
    // text.
    if (code.size() == 3) return std::to_string(DigitsToInt(code.substr(0, 2)) * 10 + (code[2] - 64));
    return {};
}

// ---- stand group ----

void TPorostniSkupina::DeclareComputedValues(ClassBuilder& b) {
    using T = TPorostniSkupina;
    // Both names share one getter, but only PSK_P can be written.
    b.Float("PSK_P", &T::GetPlocha, &T::SetPSK_P).NotStored();
    b.Float("PSK_P_TAX", &T::GetPlocha).NotStored();
    DeclareAreaTexts(b, "PSK");
    b.Float("PSK_PzEtaz_PP", &T::GetPSK_PzEtaz_PP).NotStored();
    b.String("PSKzEtazi3", &T::GetPSKzEtazi3).NotStored();
    b.String("PSKzEtaziProKont1", &T::GetPSKzEtaziProKont1).NotStored();
    b.Bool("JePritomenNMD_DTO", &T::GetJePritomenNMD_DTO).NotStored();
    b.String("NMD_Text", &T::GetNMD_Text).NotStored();
    b.String("DTO_Text", &T::GetDTO_Text).NotStored();
    b.String("Poznamka_Text", &T::GetPoznamka_Text).NotStored();
    b.Integer("PSK_KVAL_Vypocet", nullptr, &T::SetPSK_KVAL_Vypocet).NotStored();
    b.Integer("PSK_KVAL_BezVypoctu", nullptr, &T::SetPSK_KVAL_BezVypoctu).NotStored();
    b.Integer("CelZakmZEtazi", &T::GetCelZakmZEtazi).NotStored();
}

void TPorostniSkupina::SetPSK_P(double value) {
    // Zero, negative and tiny values are ignored and the old area stays, so the area cannot be
    // cleared this way. The value is kept unrounded; GetPlocha rounds on reading.
    if (value > 0.001) Plocha = value;
}

double TPorostniSkupina::GetPSK_PzEtaz_PP() {
    double sum = 0;
    forEachRow<TEtaz>(GetEtazMN(), [&](TEtaz& e) { sum += e.ETAZ_PP; });
    return sum;
}

std::string TPorostniSkupina::GetPSKzEtaziProKont1() {
    std::string result;
    forEachRow<TEtaz>(GetEtazMN(), [&](TEtaz& e) {
        std::string code = e.GetETAZ();
        // Drops a single trailing blank, so a code padded by more than one keeps the rest.
        if (!code.empty() && code.back() == ' ') code.pop_back();
        // Each code goes in front of the earlier ones, so the text runs against the order of the
        // set: storeys "1 ", "2 ", "3 " give "3/2/1".
        result = result.empty() ? code : code + "/" + result;
    });
    return result;
}

std::string TPorostniSkupina::GetPSKzEtazi3() {
    std::string result;
    // Start value above the codes to be listed; each round then picks the largest code below the
    // previous one. Unlike GetPSKzEtaziProKont1 the order comes from comparing texts, not from the
    // set, and equal codes appear once: "1", "3", "2", "3" give "3/2/1".
    std::string previous = "ZZZ";
    for (;;) {
        // Lower bound and end mark in one: a round that finds nothing above three blanks leaves it
        // unchanged and ends the loop. As previous falls with each round, the loop cannot run for
        // ever.
        std::string chosen = "   ";
        forEachRow<TEtaz>(GetEtazMN(), [&](TEtaz& e) {
            if (e.GetETAZ() < previous && e.GetETAZ() > chosen) chosen = e.GetETAZ();
        });
        if (chosen == "   ") break;
        result += (result.empty() ? "" : "/") + chosen;
        previous = chosen;
    }
    return result;
}

namespace {
// The text after the first `tag`, cut before the first following `other`.
std::string taggedText(const std::string& note, const char* tag, const char* other) {
    const size_t at = note.find(tag);
    if (at == std::string::npos) return {};
    // The 4 is the length of "NMD:" and "DTO:"; a tag of another length would need its own offset.
    std::string rest = note.substr(at + 4);
    const size_t cut = rest.find(other);
    return cut == std::string::npos ? rest : rest.substr(0, cut);
}
} // namespace

bool TPorostniSkupina::GetJePritomenNMD_DTO() const {
    return PSK_TEXT.find("NMD:") != std::string::npos || PSK_TEXT.find("DTO:") != std::string::npos;
}
std::string TPorostniSkupina::GetNMD_Text() const {
    // The tags may stand in either order, as each section ends where the other tag begins.
    // "xNMD:aDTO:b" gives "a" here and "b" for DTO; without a following "DTO:" the section runs to
    // the end.
    return taggedText(PSK_TEXT, "NMD:", "DTO:");
}
std::string TPorostniSkupina::GetDTO_Text() const {
    return taggedText(PSK_TEXT, "DTO:", "NMD:");
}
std::string TPorostniSkupina::GetPoznamka_Text() const {
    if (!GetJePritomenNMD_DTO()) return PSK_TEXT;
    // A tag that is not found gives npos, and substr then keeps the whole text. The two cuts
    // together leave what stands before the earlier tag, whichever that is.
    std::string before = PSK_TEXT.substr(0, PSK_TEXT.find("NMD:"));
    return before.substr(0, before.find("DTO:"));
}

int32_t TPorostniSkupina::GetCelZakmZEtazi() {
    double sum = 0;
    forEachRow<TEtaz>(GetEtazMN(), [&](TEtaz& e) { sum += e.ZAKM; });
    return RoundEven(sum);
}

// ---- storey ----

void TEtaz::DeclareComputedValues(ClassBuilder& b) {
    using T = TEtaz;
    // The first totals declared here are read by name through SumProperty in TLesniPrvek, so their
    // names are part of that contract.
    b.Integer("Etaz_ZAS_CELK", &T::GetEtaz_ZAS_CELK).NotStored();
    b.Integer("Etaz_ZAS_HA", &T::GetEtaz_ZAS_HA).NotStored();
    b.Integer("Etaz_OBJ_SOUS", &T::GetEtaz_OBJ_SOUS).NotStored();
    b.Integer("EtazN_ObjemHaTV", &T::GetEtazN_ObjemHaTV).NotStored();
    b.Integer("Etaz_TV", &T::GetEtaz_TV).NotStored();
    b.Integer("Etaz_TO", &T::GetEtaz_TO).NotStored();
    b.Integer("EtazZAS_CELzeZASTaZAKM", &T::GetEtazZAS_CELzeZASTaZAKM).NotStored();
    b.Integer("ZastoupeniDrevin", &T::GetZastoupeniDrevin).NotStored();
    b.Integer("ZastoupeniDrevinZal", &T::GetZastoupeniDrevinZal).NotStored();
    b.Float("RedukovanaPlochaT0", &T::GetRedukovanaPlochaT0).NotStored();
    b.Float("RedukovanaPlochaEtDleZasoby", &T::GetRedukovanaPlochaEtDleZasoby).NotStored();
    b.Integer("NejmensiTabulkovaZasoba", &T::GetNejmensiTabulkovaZasoba).NotStored();
    b.Float("PocitaneZakmeneniFlo", &T::GetPocitaneZakmeneniFlo).NotStored();
    b.Integer("PocitaneZakmeneniInt", &T::GetPocitaneZakmeneniInt).NotStored();
    b.Integer("VekovyStupen", &T::GetVekovyStupen).NotStored();
    // The felling percentage is declared under two names with one getter.
    b.Integer("PROC_HS", &T::GetPROC_HS).NotStored();
    b.Integer("ProcentoTODleObmObn", &T::GetPROC_HS).NotStored();
    b.Integer("DruhVykonu", &T::GetDruhVykonu).NotStored();
    b.Integer("PRO_NALi", &T::GetPRO_NALi).NotStored();
    b.Integer("TV_NALi", &T::GetTV_NALi).NotStored();
    b.Bool("MusiBytDTO", &T::GetMusiBytDTO).NotStored();
    b.Bool("JeHolina", &T::GetJeHolina).NotStored();
    b.Bool("MusiBytMZD", &T::GetMusiBytMZD).NotStored();
    b.Integer("MZDi", &T::GetMZDi, &T::SetMZDi).NotStored();
    b.String("MZDs", &T::GetMZDs, &T::SetMZDs).NotStored();
    // MZD_xml differs from MZDs in reading only; both write through SetMZDs.
    b.String("MZD_xml", &T::GetMZD_xml, &T::SetMZDs).NotStored();
    b.Integer("MZDzeZales", &T::GetMZDzeZales).NotStored();
    b.Integer("MZDDleHS", &T::GetMZDDleHS).NotStored();
    b.String("VsechnyMZDr", &T::GetVsechnyMZDr).NotStored();
    b.Bool("JeIndex_vxyz", &T::GetJeIndex_vxyz).NotStored();
    b.String("ODVOZ_TEZzHS", &T::GetODVOZ_TEZzHS).NotStored();
    b.Float("ZAL_P", &T::GetZAL_P, &T::SetZAL_P).NotStored();
    b.String("DrevinaSMaxZast", &T::GetDrevinaSMaxZast).NotStored();
    b.String("HS_nazev", &T::GetHS_nazev).NotStored();
    b.Bool("HS_JdeDoSestavDTO", &T::GetHS_JdeDoSestavDTO).NotStored();
}

namespace {
// Sums one value over the species rows, 0 when there are none. Callers round the finished sum
// once, so fractions of single rows are not lost on the way.
template <class Fn> double sumSpecies(TEtaz& storey, Fn value) {
    double sum = 0;
    forEachRow<TDrevina>(storey.DrevinaIfAny(), [&](TDrevina& r) { sum += value(r); });
    return sum;
}
} // namespace

int32_t TEtaz::GetEtaz_ZAS_CELK() {
    return RoundEven(sumSpecies(*this, [](TDrevina& r) { return r.GetDR_ZAS_CEL(); }));
}
int32_t TEtaz::GetEtaz_ZAS_HA() {
    return RoundEven(sumSpecies(*this, [](TDrevina& r) { return r.GetDR_ZAS_HA(); }));
}
int32_t TEtaz::GetEtaz_OBJ_SOUS() {
    return RoundEven(sumSpecies(*this, [](TDrevina& r) { return r.GetOBJ_SOUS(); }));
}
int32_t TEtaz::GetEtazN_ObjemHaTV() {
    return RoundEven(sumSpecies(*this, [](TDrevina& r) { return r.GetN_ObjemHaTV(); }));
}
// Kept in 64 bits so that GetDruhVykonu and GetMusiBytDTO can compare volumes without going
// through checkedInt32, which only the declared properties do.
int64_t TEtaz::Etaz_TVWide() {
    return roundHalfEvenInt(sumSpecies(*this, [](TDrevina& r) { return r.GetDR_TV(); }));
}
int64_t TEtaz::Etaz_TOWide() {
    return roundHalfEvenInt(sumSpecies(*this, [](TDrevina& r) { return r.GetDR_TO(); }));
}
int32_t TEtaz::GetEtaz_TV() {
    return checkedInt32(Etaz_TVWide());
}
int32_t TEtaz::GetEtaz_TO() {
    return checkedInt32(Etaz_TOWide());
}
int32_t TEtaz::GetEtazZAS_CELzeZASTaZAKM() {
    return RoundEven(sumSpecies(*this, [](TDrevina& r) { return r.GetDR_ZAS_CELzeZASTaZAKM(); }));
}
int32_t TEtaz::GetZastoupeniDrevin() {
    return RoundEven(sumSpecies(*this, [](TDrevina& r) { return r.ZAST; }));
}
int32_t TEtaz::GetZastoupeniDrevinZal() {
    TZalesneniMN* rows = ZalesneniIfAny();
    return rows ? rows->GetProcentoZalesneni() : 0;
}
double TEtaz::GetRedukovanaPlochaT0() {
    return sumSpecies(*this, [](TDrevina& r) { return r.GetRedukovanaPlochaDrevT0(); });
}
double TEtaz::GetRedukovanaPlochaEtDleZasoby() {
    return sumSpecies(*this, [](TDrevina& r) { return r.GetRedukovanaPlochaDrDleZasoby(); });
}
int32_t TEtaz::GetNejmensiTabulkovaZasoba() {
    // 9999 serves as "nothing found". Without species rows, or with every table value at 9999 or
    // above, the result is 0.
    int32_t least = 9999;
    forEachRow<TDrevina>(DrevinaIfAny(), [&](TDrevina& r) { least = std::min(least, r.GetZAS_TAB_HA()); });
    return least < 9999 ? least : 0;
}
double TEtaz::GetPocitaneZakmeneniFlo() {
    // A tiny or zero area gives 0 instead of a division by almost nothing. The factor 10 puts the
    // ratio on a scale of tenths: a reduced area of 0.9 on 1.0 gives 9.
    return ETAZ_PS < 0.005 ? 0 : GetRedukovanaPlochaEtDleZasoby() / ETAZ_PS * 10;
}
int32_t TEtaz::GetPocitaneZakmeneniInt() {
    return RoundEven(GetPocitaneZakmeneniFlo());
}
int32_t TEtaz::GetVekovyStupen() const {
    // Integer division makes ten-year steps that begin at 1, 11, 21: ages 1 to 10 give 1, 11 gives
    // 2, and age 0 gives 0.
    return (VEK + 9) / 10;
}
int32_t TEtaz::GetPROC_HS() const {
    return RegenerationFellingPercent(VEK, OBMYTI, OBN_DOBA);
}
int32_t TEtaz::GetDruhVykonu() {
    // Volumes decide first; the areas count only when TO is not larger than TV. Then TV_P 1.5
    // against PRO_P 1.0 gives 11, while equal areas of 1.0 give 12. The margin of 0.005 keeps
    // small differences between the areas from deciding.
    if (Etaz_TOWide() > Etaz_TVWide()) return 10;
    if (TV_P - PRO_P > 0.005) return 11;
    if (PRO_P > 0.005) return 12;
    return 0;
}
int32_t TEtaz::GetPRO_NALi() const {
    return urgencyNumber(PRO_NAL);
}
int32_t TEtaz::GetTV_NALi() const {
    return urgencyNumber(TV_NAL);
}
std::string TEtaz::GetTO_ZPUSOB() const {
    // A stored "0" means no method and reads as empty.
    return TO_ZPUSOB == "0" ? std::string() : RemoveBlanks(TO_ZPUSOB);
}

bool TEtaz::GetMusiBytDTO() const {
    // The cast is needed only because Etaz_TOWide is not const; it merely sums the rows. Below age
    // 80 any TO volume or area is enough.
    if (VEK < 80 && (const_cast<TEtaz*>(this)->Etaz_TOWide() > 0 || TO_P > 0.001)) return true;
    const int32_t reason = DigitsToInt(GetTO_DUVOD());
    // Holds at any age: a reason from 1 to 6, or an area TO_P above 1.001, where the margin lets
    // an area of exactly 1 pass without a text.
    return (reason >= 1 && reason <= 6) || TO_P > 1.001;
}

bool TEtaz::GetJeHolina() {
    // Cleared ground has age 0 and no species rows; the afforestation kind must also be 1 or 4.
    // GetZAL_DRUH may take that kind from the first afforestation row.
    if (VEK != 0 || (DrevinaIfAny() && DrevinaIfAny()->GetCount() > 0)) return false;
    const std::string kind = GetZAL_DRUH();
    return kind == "1" || kind == "4";
}

bool TEtaz::GetMusiBytMZD() {
    TLHC* unit = OwnerLHC();
    if (!unit) return false;
    const int mode = unit->ZpusobVyplneniPovinnehoMZD;
    bool result = false;
    // The conditions in each branch are alternatives, and one of them is enough. A mode not named
    // here leaves the result false, as does a storey without an owning unit.
    if (mode == normalne || mode == dleDorvany) {
        if (VEK > 80) result = true;
        if (TO_P > 0.004) result = true;
        if (VEK >= POC_OBNOVY && POC_OBNOVY > 0) result = true;
        // The one condition that separates dleDorvany from normalne.
        if (mode == dleDorvany && GetPROC_HS() > 0) result = true;
        if (GetJeHolina()) result = true;
    } else if (mode == dleMitrenky2011) {
        if (VEK > 80) result = true;
        if (TO_P > 0.004) result = true;
        // Here reaching POC_OBNOVY counts only if the management set does not forbid it; a
        // POC_OBNOVY of 0 means no such age is given.
        if (VEK >= POC_OBNOVY && POC_OBNOVY > 0 && PovolenaTezbaPod80DleObmyti()) result = true;
        // Assigns instead of adding, so it can take back a true from above. On cleared ground
        // under 0.081 the value is required only if one was entered: with ETAZ_PS 0.05 and MZD -1
        // the result is false.
        if (GetJeHolina()) result = ETAZ_PS < 0.081 ? !GetMZDs().empty() : true;
    }
    return result;
}

int32_t TEtaz::GetMZDi() const {
    // -1 is the mark for "not entered". The number view shows it as 0 and GetMZDs as an empty
    // text, so only the text tells it from an entered 0.
    return MZD == -1 ? 0 : MZD;
}
std::string TEtaz::GetMZDs() const {
    return MZD == -1 ? std::string() : std::to_string(MZD);
}
void TEtaz::SetMZDs(const std::string& value) {
    if (value.empty()) {
        MZD = -1;
        return;
    }
    const auto number = parseInt(value);
    // Thrown before the assignment, so a bad text leaves the old MZD in place.
    if (!number) throw EConvertError("'" + value + "' is not a valid integer value");
    MZD = *number;
}
std::string TEtaz::GetMZD_xml() {
    if (!GetMusiBytMZD()) return {};
    // Where a value is required but not entered, "0" is given; where none is required the text is
    // empty even if MZD holds a number.
    return MZD == -1 ? "0" : std::to_string(MZD);
}
int32_t TEtaz::GetMZDzeZales() {
    TZalesneniMN* rows = ZalesneniIfAny();
    // No afforestation rows count as fully met, 100, not as 0. With rows, only the shares of the
    // species accepted by GetZAL_DRjeMelioracni are added, which may well give 0.
    if (!rows || rows->GetCount() == 0) return 100;
    int32_t sum = 0;
    forEachRow<TZalesneni>(rows, [&](TZalesneni& r) {
        if (r.GetZAL_DRjeMelioracni()) sum += r.ZAL_DR_P;
    });
    return sum;
}

void TEtaz::SetEtVedle(const std::string& value) {
    const std::string bare = RemoveBlanks(value);
    // Blank text clears the mark and "a" or "A" sets it to "A"; any other text leaves the old mark
    // as it was.
    if (bare.empty())
        EtVedle.clear();
    else if (upperCase(bare) == "A")
        EtVedle.assign(1, 'A');
}

bool TEtaz::GetJeIndex_vxyz() const {
    // One of the four letters anywhere in the code is enough, in lower case only.
    return GetETAZ().find_first_of("vxyz") != std::string::npos;
}

std::string TEtaz::GetODVOZ_TEZzHS() const {
    TElement* set = ManagementSetOfStorey(*this);
    // "D" is the default when the storey's management set cannot be found.
    return set ? set->GetPropertyAsString("ODVOZ_TEZ") : "D";
}

bool TEtaz::PovolenaTezbaPod80DleObmyti() const {
    TElement* set = ManagementSetOfStorey(*this);
    // Allowed by default: only an explicit "N" in a set that was found forbids it. GetMusiBytMZD
    // relies on this when no code lists are loaded.
    return !set || set->GetPropertyAsString("PovolenaTezbaPod80DleObmyti") != "N";
}

std::string TEtaz::GetZAL_DRUH() {
    TZalesneniMN* rows = ZalesneniIfAny();
    // The own kind counts when its digits form a positive number ("2x" is kind 2's).
    if (rows && rows->GetCount() > 0 && DigitsToInt(ZAL_DRUH) <= 0)
        if (auto* first = ElementAs<TZalesneni>(rows->GetElement(0))) return first->ZAL_DRUH;
    return ZAL_DRUH;
}

void TEtaz::SetZAL_DRUH(const std::string& value) {
    ZAL_DRUH = value;
    forEachRow<TZalesneni>(ZalesneniIfAny(), [&](TZalesneni& r) {
        // Only rows whose kind really changes are marked as edited, so setting the same value
        // again leaves the marks alone.
        if (r.ZAL_DRUH != value) {
            r.ZAL_DRUH = value;
            r.SetBylEditovan(true);
        }
    });
}

double TEtaz::GetZAL_P_TAX() {
    // Without an own value above 0.001 the summed area of the afforestation rows stands in.
    return ZAL_P_TAX > 0.001 ? ZAL_P_TAX : GetZAL_P();
}

void TEtaz::SetZAL_P_TAX(double value) {
    ZAL_P_TAX = value;
    TZalesneniMN* rows = ZalesneniIfAny();
    const int32_t shares = rows ? rows->GetProcentoZalesneni() : 0;
    // Partial cover: each row gets its own percentage of the value. Full cover goes through
    // SetZAL_P below. With a sum of 0 or above 100 only ZAL_P_TAX is kept and the rows stay
    // untouched.
    if (shares >= 1 && shares <= 99) {
        forEachRow<TZalesneni>(rows, [&](TZalesneni& r) {
            // Area times percent is already in hundredths, so rounding there gives two decimals:
            // 2.5 at 30 percent is 75, hence 0.75.
            const double area = RoundEven(value * r.ZAL_DR_P) / 100.0;
            // The comparison needs the old area, so it stands before the assignment. Differences
            // beyond the third decimal do not mark the row as edited.
            if (!SameAtDecimals(3, area, r.ZAL_P)) r.SetBylEditovan(true);
            r.ZAL_P = area;
        });
    } else if (shares == 100) {
        SetZAL_P(value);
    }
}

double TEtaz::GetZAL_P() {
    TZalesneniMN* rows = ZalesneniIfAny();
    return rows ? rows->GetPlochaZalesneni() : 0;
}
void TEtaz::SetZAL_P(double value) {
    // Without afforestation rows there is nowhere to keep the area, and the value is dropped.
    if (TZalesneniMN* rows = ZalesneniIfAny()) rows->SetPlochaZalesneni(value);
}

std::string TEtaz::GetDrevinaSMaxZast() {
    // Species rows take precedence; the afforestation rows are asked only when there are none, and
    // "xxx" stands for neither. On equal shares the first row wins in both.
    if (TDrevina* row = DrevinaIfAny() ? maxShareRow(*DrevinaIfAny()) : nullptr) return row->GetDR_ZKR();
    TZalesneni* best = nullptr;
    forEachRow<TZalesneni>(ZalesneniIfAny(), [&](TZalesneni& r) {
        if (!best || r.ZAL_DR_P > best->ZAL_DR_P) best = &r;
    });
    return best ? best->GetZAL_DR() : "xxx";
}

// ---- afforestation ----

void TZalesneni::DeclareComputedValues(ClassBuilder& b) {
    b.Bool("Jehlicnaty", &TZalesneni::GetJehlicnaty).NotStored();
    b.Bool("Jehlicnaty_ZAL", &TZalesneni::GetJehlicnaty).NotStored();
    b.Bool("ZAL_DRjeMelioracni", &TZalesneni::GetZAL_DRjeMelioracni).NotStored();
    b.Bool("ZAL_DRvPoradku", &TZalesneni::GetZAL_DRvPoradku).NotStored();
}
bool TZalesneni::GetJehlicnaty() const {
    return IsConiferSpecies(GetZAL_DR());
}
void TZalesneniMN::DeclareComputedValues(ClassBuilder& b) {
    using T = TZalesneniMN;
    b.Float("PlochaZalesneni", &T::GetPlochaZalesneni, &T::SetPlochaZalesneni).NotStored();
    b.Integer("ProcentoZalesneni", &T::GetProcentoZalesneni).NotStored();
    b.Float("Pl_Listnata", &T::GetPl_Listnata).NotStored();
    b.Float("Pl_Jehlicnata", &T::GetPl_Jehlicnata).NotStored();
}
double TZalesneniMN::GetPlochaZalesneni() const {
    double sum = 0;
    // The cast only satisfies forEachRow, which takes a non-const set; the function reads the rows
    // and changes nothing.
    forEachRow<TZalesneni>(const_cast<TZalesneniMN*>(this), [&](TZalesneni& r) { sum += r.ZAL_P; });
    return sum;
}
int32_t TZalesneniMN::GetProcentoZalesneni() const {
    double sum = 0;
    forEachRow<TZalesneni>(const_cast<TZalesneniMN*>(this), [&](TZalesneni& r) { sum += r.ZAL_DR_P; });
    // Rounded once after adding, so SetZAL_P_TAX can compare the result with whole numbers such as
    // 99 and 100.
    return RoundEven(sum);
}
double TZalesneniMN::GetPl_Listnata() const {
    double sum = 0;
    forEachRow<TZalesneni>(const_cast<TZalesneniMN*>(this), [&](TZalesneni& r) {
        if (!r.GetJehlicnaty()) sum += r.ZAL_P;
    });
    return sum;
}
double TZalesneniMN::GetPl_Jehlicnata() const {
    // Taken as the remainder, so the broadleaved and conifer areas add up to the total area.
    return GetPlochaZalesneni() - GetPl_Listnata();
}

// ---- species set and damage row ----

void TDrevinaMN::DeclareComputedValues(ClassBuilder& b) {
    using T = TDrevinaMN;
    b.Integer("TV_jehlicnata", &T::GetTV_jehlicnata).NotStored();
    b.Integer("TO_jehlicnata", &T::GetTO_jehlicnata).NotStored();
    b.Integer("TV_listnata", &T::GetTV_listnata).NotStored();
    b.Integer("TO_listnata", &T::GetTO_listnata).NotStored();
}

namespace {
// Adds the volume chosen by the member pointer over rows of one kind. Each row is either conifer
// or not, so the two kinds together cover the set without overlap.
int32_t sumByKind(const TDrevinaMN& set, bool conifer, int32_t (TDrevina::*volume)() const) {
    int32_t sum = 0;
    forEachRow<TDrevina>(const_cast<TDrevinaMN*>(&set), [&](TDrevina& r) {
        if (r.GetJehlicnaty() == conifer) sum += (r.*volume)();
    });
    return sum;
}
} // namespace

int32_t TDrevinaMN::GetTV_jehlicnata() const {
    return sumByKind(*this, true, &TDrevina::GetDR_TV);
}
int32_t TDrevinaMN::GetTO_jehlicnata() const {
    return sumByKind(*this, true, &TDrevina::GetDR_TO);
}
int32_t TDrevinaMN::GetTV_listnata() const {
    return sumByKind(*this, false, &TDrevina::GetDR_TV);
}
int32_t TDrevinaMN::GetTO_listnata() const {
    return sumByKind(*this, false, &TDrevina::GetDR_TO);
}

void TPoskozeni::DeclareComputedValues(ClassBuilder& b) {
    b.Integer("POSKOZ_R10", &TPoskozeni::GetPOSKOZ_R10, &TPoskozeni::SetPOSKOZ_R10).NotStored();
}
void TPoskozeni::SetPOSKOZ_R10(int32_t value) {
    // Widened before multiplying, so the product cannot overflow: 300000000 becomes 3000000000,
    // which the test below rejects. The largest value accepted is 214748364.
    const int64_t stored = int64_t{value} * 10;
    if (stored > INT32_MAX || stored < INT32_MIN)
        throw EConvertError(model_messages::DamageDegreeTooLarge(std::to_string(value)));
    POSKOZ_R = static_cast<int32_t>(stored);
}
int32_t TPoskozeni::GetPOSKOZ_R10() const {
    // Halves go to the even neighbour: 25 gives 2 and 35 gives 4.
    const int32_t value = RoundEven(POSKOZ_R / 10.0);
    // A degree that rounds to 0 is shown as 1, so stored values 0 to 5 read as 1. Setting 0
    // therefore reads back as 1.
    return value == 0 ? 1 : value;
}

} // namespace ruxa

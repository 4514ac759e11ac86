/*
 * Holds the rows and sets of the forest code lists, publishes their columns as named properties,
 * and answers questions from them, such as the intervention due for a management set at a given
 * age. Each set class fixes its row class and its name prefix in its constructor. TCiselKadex owns
 * one set per list as child elements and finds them by class and name on every access, so a set
 * may be replaced between two calls. The lists come from the model stream, from the management-set
 * files or from a decision-type table. Code and comma-list texts are compared exactly, so
 * normalising on input matters.
 */
#include "model/code_list_elements.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "codelists/designations.h"
#include "codelists/text_helpers.h"
#include "model/element_files.h"
#include "model/model_messages.h"
#include "model/owner_register.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "CiselKadex";

// One slot of a fixed array of columns, published under a numbered name.
template <class C, class V, size_t N> class SlotAccess : public PropAccess {
public:
    // The accessor keeps the pointer to the array member and an index, not an address inside one
    // object, so a single instance serves every element of class C. The index is not checked
    // later; declareSlots passes only values below N.
    SlotAccess(std::array<V, N> C::*member, size_t slot) : member_(member), slot_(slot) {}
    bool canRead() const override { return true; }
    bool canWrite() const override { return true; }
    std::string getStr(const TElement& e) const override {
        // The branch is chosen at compile time by the column type: a string array answers text and
        // ignores ordinal access, an integer array the reverse. The unused side gives an empty
        // text or 0.
        if constexpr (std::is_same_v<V, std::string>) return (static_cast<const C&>(e).*member_)[slot_];
        return {};
    }
    void setStr(TElement& e, const std::string& v) const override {
        if constexpr (std::is_same_v<V, std::string>) (static_cast<C&>(e).*member_)[slot_] = v;
    }
    int64_t getOrd(const TElement& e) const override {
        if constexpr (std::is_same_v<V, int32_t>) return (static_cast<const C&>(e).*member_)[slot_];
        return 0;
    }
    // The value is narrowed to 32 bits without a range check, so callers must pass one that fits.
    void setOrd(TElement& e, int64_t v) const override {
        if constexpr (std::is_same_v<V, int32_t>)
            (static_cast<C&>(e).*member_)[slot_] = static_cast<int32_t>(v);
    }

private:
    std::array<V, N> C::*member_;
    size_t slot_;
};

// The published number is the slot index plus firstNumber. With stem "ProcTV" and firstNumber 1,
// slot 0 becomes ProcTV1; with "SlHospSoub" and 0, slot 0 becomes SlHospSoub0. These names are how
// the columns are reached from outside, so changing the stem or the first number renames the
// properties.
template <class C, class V, size_t N>
void declareSlots(ClassBuilder& b, const char* stem, std::array<V, N> C::*member, int firstNumber) {
    for (size_t i = 0; i < N; ++i) {
        const std::string name = stem + std::to_string(firstNumber + static_cast<int>(i));
        b.Custom(name.c_str(), std::is_same_v<V, std::string> ? TypeKind::tkLString : TypeKind::tkInteger,
                 std::make_unique<SlotAccess<C, V, N>>(member, i));
    }
}

// Regeneration-felling percentage by age row (0 .. 7) and renewal period in decades (1 .. 6).
constexpr int kRegenerationPercent[8][6] = {{0, 0, 0, 0, 0, 0},           {0, 0, 0, 0, 2, 8},
                                            {0, 0, 4, 12, 18, 18},        {12, 25, 30, 29, 25, 22},
                                            {86, 67, 50, 40, 33, 29},     {100, 100, 88, 67, 50, 40},
                                            {100, 100, 100, 100, 88, 67}, {100, 100, 100, 100, 100, 100}};
// Whether the text is an item of a comma list (blanks removed from the list; exact pieces).
bool IsItemOfCommaList(const std::string& list, const std::string& item) {
    // Only the list is stripped, so "SM, BO" has the items "SM" and "BO", while an item passed
    // with a blank in it matches nothing. Whole pieces are compared: "B" is not found in "SM,BO".
    for (const std::string& piece : splitString(RemoveBlanks(list), ','))
        if (piece == item) return true;
    return false;
}
} // namespace

// ---- THospSoubPhs, TLesTypPhs ----

RUXA_DEFINE_CLASS(THospSoubPhs, TObecnyLesniPrvek, kUnit)

void THospSoubPhs::DeclareProperties(ClassBuilder& b) {
    b.Integer("CisRad1", &THospSoubPhs::CisRad1);
    declareSlots(b, "SlHospSoub", &THospSoubPhs::SlHospSoub, 0);
}

// Walks down from the wanted slot to the nearest filled one. With slot 0 "45" and slots 1 and 2
// empty, n = 2 gives "45". An n outside the array is first clamped to its ends, and the result is
// empty only when slot 0 is reached and is empty too.
std::string THospSoubPhs::SlotOrBelow(int n) const {
    n = std::clamp(n, 0, kPhsSlots - 1);
    while (n > 0 && SlHospSoub[static_cast<size_t>(n)].empty()) --n;
    return SlHospSoub[static_cast<size_t>(n)];
}

RUXA_DEFINE_CLASS(THospSoubPhsMN, TLesniMnozina, kUnit)
void THospSoubPhsMN::DeclareProperties(ClassBuilder&) {}

THospSoubPhsMN::THospSoubPhsMN() {
    SetElementClass(THospSoubPhs::StaticClass());
    PredponaName = "HospSoubPhs";
}

// The loop does not stop at a hit, so of several rows with the same key the last one counts; -1
// means that there is none. Children of another class are skipped but still counted in the index,
// which therefore fits GetElement.
int32_t THospSoubPhsMN::IndexOfCisRad(int32_t key) const {
    int32_t found = -1;
    for (int32_t i = 0; i < GetCount(); ++i)
        if (auto* row = dynamic_cast<THospSoubPhs*>(GetElement(i)); row && row->CisRad1 == key) found = i;
    return found;
}

RUXA_DEFINE_CLASS(TLesTypPhs, TObecnyLesniPrvek, kUnit)

void TLesTypPhs::DeclareProperties(ClassBuilder& b) {
    declareSlots(b, "SlLesTyp", &TLesTypPhs::SlLesTyp, 0);
}

RUXA_DEFINE_CLASS(TLesTypPhsMN, TLesniMnozina, kUnit)
void TLesTypPhsMN::DeclareProperties(ClassBuilder&) {}

TLesTypPhsMN::TLesTypPhsMN() {
    SetElementClass(TLesTypPhs::StaticClass());
    PredponaName = "LesTypPhs";
}

// Searches all rows for the whole code first and only then for its first two characters: "1k 3" is
// looked up as "1K3" and, failing that, as "1K". The result is the slot number within a row, not
// the row, and the last match wins; -1 when both searches fail. The slots themselves are not
// normalised here, so they must hold upper-case codes without blanks to be found.
int32_t TLesTypPhsMN::SlotOfForestType(const std::string& code) const {
    auto find = [this](const std::string& wanted) {
        int32_t found = -1;
        for (TElement* e : Elements())
            if (auto* row = dynamic_cast<TLesTypPhs*>(e))
                for (int i = 0; i < kPhsSlots; ++i)
                    if (row->SlLesTyp[static_cast<size_t>(i)] == wanted) found = i;
        return found;
    };
    const std::string wanted = upperCase(RemoveBlanks(code));
    int32_t slot = find(wanted);
    if (slot < 0) slot = find(wanted.substr(0, 2));
    return slot;
}

// ---- TDrKtgPhs ----

RUXA_DEFINE_CLASS(TDrKtgPhs, TObecnyLesniPrvek, kUnit)

void TDrKtgPhs::DeclareProperties(ClassBuilder& b) {
    using T = TDrKtgPhs;
    b.Integer("CisRadku", &T::CisRadku);
    b.String("Ktg_ZvlSt", &T::Ktg_ZvlSt);
    b.String("KtgPhs", &T::KtgPhs);
    b.String("ZvlStPHS", &T::ZvlStPHS);
    // From here to SCHUphs the field is read directly but written through its setter, so a value
    // assigned by property name passes the same check as one assigned in code. The plain texts
    // around them are taken as they come.
    b.String("EVLphs", &T::EVLphs, &T::SetEVLphs);
    b.String("POphs", &T::POphs, &T::SetPOphs);
    b.String("CHKOphs", &T::CHKOphs, &T::SetCHKOphs);
    b.String("CHKO_Zphs", &T::CHKO_Zphs, &T::SetCHKO_Zphs);
    b.String("NPphs", &T::NPphs, &T::SetNPphs);
    b.String("NP_Zphs", &T::NP_Zphs, &T::SetNP_Zphs);
    b.String("NPPphs", &T::NPPphs, &T::SetNPPphs);
    b.String("NPRphs", &T::NPRphs, &T::SetNPRphs);
    b.String("PPphs", &T::PPphs, &T::SetPPphs);
    b.String("PRphs", &T::PRphs, &T::SetPRphs);
    b.String("SCHUphs", &T::SCHUphs, &T::SetSCHUphs);
    b.String("SpecPodminka", &T::SpecPodminka);
    b.String("ZkrDrev", &T::ZkrDrev);
    b.String("DrevPodpur", &T::DrevPodpur);
}

bool TDrKtgPhs::HasSpecies(const std::string& species, bool supporting) const {
    return IsItemOfCommaList(supporting ? DrevPodpur : ZkrDrev, species);
}
bool TDrKtgPhs::HasKtgZvlSt(const std::string& code) const {
    return IsItemOfCommaList(Ktg_ZvlSt, code);
}

// Accepts an empty text, "V" or digits, after dropping blanks and raising the case, so " v " is
// kept as "V". Anything else leaves the field at its former value and shows a message naming the
// kind; the caller gets no other sign of the refusal.
void TDrKtgPhs::setCode(std::string& field, const char* kind, const std::string& value) {
    const std::string v = upperCase(RemoveBlanks(value));
    if (v.empty() || v == "V" || IsDigitsText(v)) {
        field = v;
        return;
    }
    dialogs().showMessage(model_messages::NumberOrVOnly(kind));
}

void TDrKtgPhs::setSlashCode(std::string& field, const char* kind, const std::string& value) {
    std::string v = upperCase(RemoveBlanks(value));
    // Backslashes count as slashes, and one slash at each end is dropped: "\12\13\" becomes
    // "/12/13/" and is stored as "12/13". The emptiness is tested again before the second cut
    // because a lone "/" is already used up by the first.
    std::replace(v.begin(), v.end(), '\\', '/');
    if (!v.empty() && v.front() == '/') v.erase(0, 1);
    if (!v.empty() && v.back() == '/') v.pop_back();
    // "V" is allowed only on its own; mixed with numbers, as in "12/V", it is refused and the
    // field keeps its former value.
    if (v.empty() || v == "V" || v.find_first_not_of("0123456789/") == std::string::npos) {
        field = v;
        return;
    }
    dialogs().showMessage(model_messages::NumbersOrVOnly(kind));
}

RUXA_DEFINE_CLASS(TDrKtgPhsMN, TLesniMnozina, kUnit)

void TDrKtgPhsMN::DeclareProperties(ClassBuilder& b) {
    using T = TDrKtgPhsMN;
    b.Integer("iKTGaZvlStDohromady", &T::iKTGaZvlStDohromady);
    // A yes/no view for callers, marked as not stored, whereas the integer property above it
    // carries no such mark.
    b.Bool("KTGaZvlStDohromady", &T::GetKTGaZvlStDohromady, &T::SetKTGaZvlStDohromady).NotStored();
}

TDrKtgPhsMN::TDrKtgPhsMN() {
    SetElementClass(TDrKtgPhs::StaticClass());
    PredponaName = "DrKtgPhs";
}

// ---- TSpecPodHSPhs ----

RUXA_DEFINE_CLASS(TSpecPodHSPhs, TObecnyLesniPrvek, kUnit)

void TSpecPodHSPhs::DeclareProperties(ClassBuilder& b) {
    using T = TSpecPodHSPhs;
    b.Integer("ZastoupHS", &T::ZastoupHS);
    b.String("MinZastoupHS", &T::MinZastoupHS);
    b.String("UrciHS", &T::UrciHS);
    b.String("PodminHS", &T::PodminHS);
}

RUXA_DEFINE_CLASS(TSpecPodHSPhsMN, TLesniMnozina, kUnit)
void TSpecPodHSPhsMN::DeclareProperties(ClassBuilder&) {}

TSpecPodHSPhsMN::TSpecPodHSPhsMN() {
    SetElementClass(TSpecPodHSPhs::StaticClass());
    PredponaName = "SpecPodHSPhs";
}

// ---- TProbirkaPhs ----

RUXA_DEFINE_CLASS(TProbirkaPhs, TObecnyLesniPrvek, kUnit)

void TProbirkaPhs::DeclareProperties(ClassBuilder& b) {
    b.String("Drevina", &TProbirkaPhs::Drevina);
    b.String("Podminka", &TProbirkaPhs::Podminka);
    declareSlots(b, "ProcTV", &TProbirkaPhs::ProcTV, 1);
}

bool TProbirkaPhs::AppliesToSpecies(const std::string& species) const {
    return IsItemOfCommaList(Drevina, species);
}

// Interpolates linearly between columns five years apart, where column i stands for age 5 * i + 5.
// For age 23, a = 18, k = 3 and r = 3, so with 10 in column 3 and 15 in column 4 the result is (10
// * 2 + 3 * 15) / 5 = 13.
int32_t TProbirkaPhs::ThinningPercentAtAge(int32_t age) const {
    const int32_t a = age - 5, k = a / 5, r = a % 5;
    // Takes the 1-based column number of the ProcTV properties. The clamp makes ages below 10 use
    // the first column and ages past the last column use the last, and it keeps p(k + 1) inside
    // the array.
    auto p = [this](int32_t i) { return ProcTV[static_cast<size_t>(std::clamp(i, 1, kThinningAges) - 1)]; };
    // The 5.0 makes the sum floating point, so the division keeps its fraction until the rounding;
    // a half goes to the even number.
    return static_cast<int32_t>(roundHalfEvenInt((p(k) * (5.0 - r) + r * p(k + 1)) / 5.0));
}

RUXA_DEFINE_CLASS(TProbirkaPhsMN, TLesniMnozina, kUnit)
void TProbirkaPhsMN::DeclareProperties(ClassBuilder&) {}

TProbirkaPhsMN::TProbirkaPhsMN() {
    SetElementClass(TProbirkaPhs::StaticClass());
    PredponaName = "ProbirkaPhs";
}

// ---- TCisHs ----

RUXA_DEFINE_CLASS(TCisHs, TObecnyLesniPrvek, kUnit)

void TCisHs::DeclareProperties(ClassBuilder& b) {
    using T = TCisHs;
    b.Integer("CISLO_HS", &T::CISLO_HS);
    b.String("NAZEV_HS", &T::NAZEV_HS);
    b.Integer("HOSP_ZP", &T::HOSP_ZP);
    b.Integer("OBMYTI", &T::OBMYTI);
    b.Integer("OBN_DOBA", &T::OBN_DOBA);
    b.Integer("MZD", &T::MZD);
    b.Integer("POC_PROR", &T::POC_PROR);
    b.Integer("POC_PROB", &T::POC_PROB);
    b.Integer("POC_MYTKLID", &T::POC_MYTKLID);
    b.String("ODVOZ_TEZ", &T::ODVOZ_TEZ);
    b.String("JdeDoSestavDTO", &T::GetJdeDoSestavDTO, &T::SetJdeDoSestavDTO);
    b.String("PovolenaTezbaPod80DleObmyti", &T::PovolenaTezbaPod80DleObmyti);
    // Derived from the rotation and the renewal period on each read, so it has no setter and is
    // not stored.
    b.Integer("POC_OBNOVY", &T::GetPOC_OBNOVY).NotStored();
    b.Integer("LHC_KOD", &T::GetLHC_KOD).NotStored();
}

TCisHs::TCisHs() = default;

// Takes half the renewal period off the rotation, cuts the result down to a whole decade and adds
// one year. With OBMYTI 110 and OBN_DOBA 30 this is 110 - 15 = 95, then 90, then 91. The integer
// divisions do the cutting, so their order and brackets matter.
int32_t TCisHs::GetPOC_OBNOVY() const {
    return ((OBMYTI - OBN_DOBA / 2) / 10) * 10 + 1;
}

// Reduces any text to "A" or "N": only a first letter N, in either case and after blanks are
// dropped, gives "N"; an empty or unknown text gives "A". GetHScoNejdouDoSestavDTO relies on this
// when it compares with exactly "N".
void TCisHs::SetJdeDoSestavDTO(const std::string& value) {
    const std::string v = upperCase(RemoveBlanks(value));
    jdeDoSestavDTO_ = !v.empty() && v[0] == 'N' ? "N" : "A";
}

RUXA_DEFINE_CLASS(TCisHsMN, TLesniMnozina, kUnit)

void TCisHsMN::DeclareProperties(ClassBuilder& b) {
    b.String("HScoNejdouDoSestavDTO", &TCisHsMN::GetHScoNejdouDoSestavDTO).NotStored();
}

TCisHsMN::TCisHsMN() {
    SetElementClass(TCisHs::StaticClass());
    PredponaName = "CiHS";
}

// Joins the numbers of the rows marked "N" in set order, for example "12,45"; empty when no row is
// marked.
std::string TCisHsMN::GetHScoNejdouDoSestavDTO() const {
    std::string list;
    for (TElement* e : Elements())
        if (auto* row = dynamic_cast<TCisHs*>(e); row && row->GetJdeDoSestavDTO() == "N")
            list += (list.empty() ? "" : ",") + std::to_string(row->CISLO_HS);
    return list;
}

// ---- TMZDHospSoub ----

RUXA_DEFINE_CLASS(TMZDHospSoub, TObecnyLesniPrvek, kUnit)

void TMZDHospSoub::DeclareProperties(ClassBuilder& b) {
    using T = TMZDHospSoub;
    b.Integer("CISLO_HS", &T::CISLO_HS);
    b.Integer("MZD", &T::MZD);
    b.String("DR_ZKR", &T::DR_ZKR);
    b.String("LT_SLT", &T::LT_SLT);
    b.String("CISLOHS_LTSLT", &T::GetCISLOHS_LTSLT).NotStored();
    b.Integer("LHC_KOD", &T::GetLHC_KOD).NotStored();
}

// Builds a fixed-width key, the number padded with zeros to five places and the type padded with
// blanks to three: 45 and "1K" give "000451K ". The trailing blank belongs to the key.
std::string TMZDHospSoub::GetCISLOHS_LTSLT() const {
    return PadLeft(std::to_string(CISLO_HS), 5, U'0') + PadRight(LT_SLT, 3, U' ');
}

RUXA_DEFINE_CLASS(TMZDHospSoubMN, TLesniMnozina, kUnit)
void TMZDHospSoubMN::DeclareProperties(ClassBuilder&) {}

TMZDHospSoubMN::TMZDHospSoubMN() {
    SetElementClass(TMZDHospSoub::StaticClass());
    PredponaName = "MzdHS";
}

// Replaces each row by one row per combination of its "$"-separated species and types. DR_ZKR
// "SM$BO" with LT_SLT "1K$2K" gives SM-1K, SM-2K, BO-1K and BO-2K, each with the number and MZD of
// the source row. Rows with a single species and type are replaced too and get the longer name.
void TMZDHospSoubMN::ExpandPairs() {
    // A copy of the list is needed because the loop adds and frees children of this same set; it
    // also keeps the new pairs from being expanded again.
    const std::vector<TElement*> rows = Elements();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        auto* row = dynamic_cast<TMZDHospSoub*>(*it);
        if (!row) continue;
        for (const std::string& species : splitString(row->DR_ZKR, '$'))
            for (const std::string& type : splitString(row->LT_SLT, '$')) {
                auto* pair = new TMZDHospSoub;
                pair->CISLO_HS = row->CISLO_HS;
                pair->MZD = row->MZD;
                pair->DR_ZKR = species;
                pair->LT_SLT = type;
                pair->SetName(row->GetName() + "_" + species + "_" + type);
                SetNextElement(pair);
                dialogs().processMessages();
            }
        // Freed only after its pairs are made, since they copy its fields and name.
        FreeElement(row);
        dialogs().processMessages();
    }
}

// ---- Codes with texts and their kin ----

RUXA_DEFINE_CLASS(TKodPopis, TObecnyLesniPrvek, kUnit)

void TKodPopis::DeclareProperties(ClassBuilder& b) {
    b.String("Kod", &TKodPopis::Kod);
    b.String("Popis", &TKodPopis::Popis);
}

RUXA_DEFINE_CLASS(TKodPopisMN, TLesniMnozina, kUnit)
void TKodPopisMN::DeclareProperties(ClassBuilder&) {}

TKodPopisMN::TKodPopisMN() {
    SetElementClass(TKodPopis::StaticClass());
    PredponaName = "KodPop";
}

RUXA_DEFINE_CLASS(TOrgUr, TKodPopis, kUnit)

void TOrgUr::DeclareProperties(ClassBuilder& b) {
    b.Integer("LHC_KOD", &TOrgUr::GetLHC_KOD).NotStored();
}

RUXA_DEFINE_CLASS(TOrgUrMN, TKodPopisMN, kUnit)
void TOrgUrMN::DeclareProperties(ClassBuilder&) {}

// The base constructor has already set TKodPopis and its prefix; both are overridden here so that
// the set works with TOrgUr rows.
TOrgUrMN::TOrgUrMN() {
    SetElementClass(TOrgUr::StaticClass());
    PredponaName = "OrgUr";
}

RUXA_DEFINE_CLASS(TCisSCHU, TObecnyLesniPrvek, kUnit)

void TCisSCHU::DeclareProperties(ClassBuilder& b) {
    using T = TCisSCHU;
    b.Integer("SCHU_KOD", &T::SCHU_KOD);
    b.String("SCHU_NAZEV", &T::SCHU_NAZEV);
    b.String("SCHU_SML", &T::SCHU_SML);
    b.String("SCHU_POPIS", &T::SCHU_POPIS);
    b.Integer("LHC_KOD", &T::GetLHC_KOD).NotStored();
}

RUXA_DEFINE_CLASS(TCisSCHUMN, TLesniMnozina, kUnit)
void TCisSCHUMN::DeclareProperties(ClassBuilder&) {}

TCisSCHUMN::TCisSCHUMN() {
    SetElementClass(TCisSCHU::StaticClass());
    PredponaName = "SCHU";
}

RUXA_DEFINE_CLASS(TOLH, TObecnyLesniPrvek, kUnit)

void TOLH::DeclareProperties(ClassBuilder& b) {
    using T = TOLH;
    b.String("KOD", &T::KOD);
    b.String("JMENO", &T::JMENO);
    b.String("OKR_URAD", &T::OKR_URAD);
    b.String("CIS_LIC", &T::CIS_LIC);
    b.Integer("LHC_KOD", &T::GetLHC_KOD).NotStored();
}

RUXA_DEFINE_CLASS(TOLHMN, TLesniMnozina, kUnit)
void TOLHMN::DeclareProperties(ClassBuilder&) {}

TOLHMN::TOLHMN() {
    SetElementClass(TOLH::StaticClass());
    PredponaName = "CiOLH";
}

RUXA_DEFINE_CLASS(TTypRozhodnuti, TObecnyLesniPrvek, kUnit)

void TTypRozhodnuti::DeclareProperties(ClassBuilder& b) {
    using T = TTypRozhodnuti;
    b.String("Typ_Dokum", &T::Typ_Dokum);
    b.String("Kod", &T::Kod);
    b.String("Popis", &T::Popis);
    b.String("JedinecnyTyp", &T::GetJedinecnyTyp).NotStored();
}

// Joins document type and code without a separator and drops blanks from the whole, unlike the
// element name in LoadDecisionTypes, which puts a "-" between them.
std::string TTypRozhodnuti::GetJedinecnyTyp() const {
    return RemoveBlanks(Typ_Dokum + Kod);
}

RUXA_DEFINE_CLASS(TTypRozhodnutiMN, TLesniMnozina, kUnit)
void TTypRozhodnutiMN::DeclareProperties(ClassBuilder&) {}

TTypRozhodnutiMN::TTypRozhodnutiMN() {
    SetElementClass(TTypRozhodnuti::StaticClass());
    PredponaName = "TypRozh";
}

RUXA_DEFINE_CLASS(TVybText, TObecnyLesniPrvek, kUnit)

void TVybText::DeclareProperties(ClassBuilder& b) {
    b.String("VybTxt", &TVybText::VybTxt);
}

RUXA_DEFINE_CLASS(TVybTextMN, TLesniMnozina, kUnit)
void TVybTextMN::DeclareProperties(ClassBuilder&) {}

TVybTextMN::TVybTextMN() {
    SetElementClass(TVybText::StaticClass());
    PredponaName = "VybTxt";
}

RUXA_DEFINE_CLASS(TPoznNmdDto, TObecnyLesniPrvek, kUnit)
void TPoznNmdDto::DeclareProperties(ClassBuilder&) {}

// The three sets share one class and get no names here, so only their position tells them apart.
TPoznNmdDto::TPoznNmdDto() {
    for (int i = 0; i < 3; ++i) SetNextElement(new TVybTextMN);
}

// The sets made by the constructor are freed first; otherwise the loaded ones would be added
// beside them and the positions would no longer fit. Nothing is made afterwards, so the element
// holds just what the stream brings.
void TPoznNmdDto::ReadData(TReader& reader, TEntity& loaded) {
    FreeAll();
    TObecnyLesniPrvek::ReadData(reader, loaded);
}

// ---- TCiselKadex ----

RUXA_DEFINE_CLASS(TCiselKadex, TObecnyLesniPrvek, kUnit)

void TCiselKadex::DeclareProperties(ClassBuilder& b) {
    b.Object("OLHMN", &TCiselKadex::GetOLHMN).NotStored();
}

TCiselKadex::TCiselKadex() {
    ensureSets();
}

// Frees the constructor's empty sets so that they do not stand beside the loaded ones, then lets
// ensureSets add those the stream did not bring. Pointers to sets taken before the call are
// invalid after it.
void TCiselKadex::ReadData(TReader& reader, TEntity& loaded) {
    FreeAll();
    TObecnyLesniPrvek::ReadData(reader, loaded);
    ensureSets();
}

// Returns the last child of exactly class S, and of the given name if there is one, or makes and
// adds an empty set that this element then owns. The result is therefore never nil. The class must
// be equal, not merely derived: a TOrgUrMN is not taken for its base TKodPopisMN.
template <class S> S* TCiselKadex::childSet(const char* name) {
    const std::vector<TElement*>& items = Elements();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (*it && (*it)->ClassType() == S::StaticClass() && (!name || sameText((*it)->GetName(), name)))
            return static_cast<S*>(*it);
    auto* set = new S;
    // Without the name the next search by that name would miss this set and add another one on
    // each call.
    if (name) set->SetName(name);
    SetNextElement(set);
    return set;
}

// The getters are called for their side effect of making what is missing. In a new element their
// order is also the order in which the children are added.
void TCiselKadex::ensureSets() {
    GetHospSoubPhsMN();
    GetLesTypPhsMN();
    GetDrKtgPhsMN();
    GetSpecPodHSPhsMN();
    GetProbirkaPhsMN();
    GetCisHsMN();
    GetMZDHospSoubMN();
    GetOrgUr1MN();
    GetOrgUr2MN();
    GetOrgUr3MN();
    GetCisSCHUMN();
    GetOLHMN();
    GetkatastryMN();
    GetmajetkyMN();
    GetTypRozhodnutiMN();
}

THospSoubPhsMN* TCiselKadex::GetHospSoubPhsMN() {
    return childSet<THospSoubPhsMN>(nullptr);
}
TLesTypPhsMN* TCiselKadex::GetLesTypPhsMN() {
    return childSet<TLesTypPhsMN>(nullptr);
}
TDrKtgPhsMN* TCiselKadex::GetDrKtgPhsMN() {
    return childSet<TDrKtgPhsMN>(nullptr);
}
TSpecPodHSPhsMN* TCiselKadex::GetSpecPodHSPhsMN() {
    return childSet<TSpecPodHSPhsMN>(nullptr);
}
TProbirkaPhsMN* TCiselKadex::GetProbirkaPhsMN() {
    return childSet<TProbirkaPhsMN>(nullptr);
}
TCisHsMN* TCiselKadex::GetCisHsMN() {
    return childSet<TCisHsMN>(nullptr);
}
TMZDHospSoubMN* TCiselKadex::GetMZDHospSoubMN() {
    return childSet<TMZDHospSoubMN>(nullptr);
}
// The three TOrgUrMN sets have the same class, so their names are all that separates them;
// renaming one makes the getter create an empty set instead of finding the loaded one.
TOrgUrMN* TCiselKadex::GetOrgUr1MN() {
    return childSet<TOrgUrMN>("OrgUr1MN");
}
TOrgUrMN* TCiselKadex::GetOrgUr2MN() {
    return childSet<TOrgUrMN>("OrgUr2MN");
}
TOrgUrMN* TCiselKadex::GetOrgUr3MN() {
    return childSet<TOrgUrMN>("OrgUr3MN");
}
TCisSCHUMN* TCiselKadex::GetCisSCHUMN() {
    return childSet<TCisSCHUMN>("CisSCHUMN");
}
TOLHMN* TCiselKadex::GetOLHMN() {
    return childSet<TOLHMN>(nullptr);
}
TKodPopisMN* TCiselKadex::GetkatastryMN() {
    return childSet<TKodPopisMN>("katastryMN");
}
TmajetkyMN* TCiselKadex::GetmajetkyMN() {
    return childSet<TmajetkyMN>(nullptr);
}
TTypRozhodnutiMN* TCiselKadex::GetTypRozhodnutiMN() {
    return childSet<TTypRozhodnutiMN>(nullptr);
}

namespace {
// One management-set file: its name and the set class its root must be.
struct PhsFile {
    const char* name;
    // The function is kept rather than its result, so StaticClass is called when the files are
    // loaded and not while this table is being initialised.
    ClassRef (*cls)();
};
const PhsFile kPhsFiles[] = {{"HsPhs.Kdx", &THospSoubPhsMN::StaticClass},
                             {"LTPhs.Kdx", &TLesTypPhsMN::StaticClass},
                             {"DrKtgPhs.Kdx", &TDrKtgPhsMN::StaticClass},
                             {"SpecPPhs.Kdx", &TSpecPodHSPhsMN::StaticClass},
                             {"CisHsPhs.Kdx", &TCisHsMN::StaticClass}};
} // namespace

// Replaces the five sets listed in kPhsFiles and leaves the other children alone. Each file ends
// in exactly one set: the loaded one, or an empty one when the file is missing, cannot be loaded
// or has a root of another class. Missing files are reported only through the optional list, a
// wrong class through a dialog. Set pointers taken earlier are invalid afterwards.
void TCiselKadex::LoadPhsFiles(const std::string& folder, std::vector<std::string>* missing) {
    // The old sets go before any file is read, so a failed load leaves an empty set and not the
    // former data. Counting down keeps the indexes still to be visited valid while children are
    // freed.
    for (const PhsFile& file : kPhsFiles)
        for (int i = GetCount() - 1; i >= 0; --i)
            if (GetElement(i) && GetElement(i)->ClassType() == file.cls()) FreeAt(i);
    for (const PhsFile& file : kPhsFiles) {
        const std::string path = folder.empty() ? std::string(file.name) : folder + "/" + file.name;
        if (!ElementFileExists(path)) {
            if (missing) missing->push_back(model_messages::FileMissing(path));
            SetNextElement(file.cls()->Create());
            continue;
        }
        // The pointer owns the loaded root until its class is checked, so a wrong one is freed by
        // reset; release then hands a right one over to this element.
        std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(path, false);
        if (loaded && loaded->ClassType() != file.cls()) {
            dialogs().showMessage(model_messages::FileWithoutClass(path, file.cls()->name));
            loaded.reset();
        }
        SetNextElement(loaded ? static_cast<TElement*>(loaded.release()) : file.cls()->Create());
    }
}

// Adds the table's rows to the set already held, without emptying it first. Columns the table
// lacks leave their fields untouched. An exception ends the reading with a message, and rows added
// up to then stay.
void TCiselKadex::LoadDecisionTypes(const std::string& tableFile) {
    TTypRozhodnutiMN* types = GetTypRozhodnutiMN();
    // Marks the last point reached, for the failure message: 0 while opening, 1 to 8 within a row,
    // 9 while closing. The number goes to the user, so keep the steps in line with the code when
    // changing it.
    int step = 0;
    TTypRozhodnuti* element = nullptr;
    try {
        db::Table table;
        table.setTableName(tableFile);
        table.setReadOnly(true);
        table.setExclusive(false);
        table.open();
        const bool hasTyp = table.hasField("Typ_Dokum"), hasKod = table.hasField("Kod"),
                   hasPopis = table.hasField("Popis");
        for (table.first(); !table.eof(); table.next()) {
            step = 1;
            // Cleared for each row so that a failure before the new element exists does not report
            // the code of the previous row.
            element = nullptr;
            const std::string typ = hasTyp ? table.field("Typ_Dokum").asString() : std::string();
            step = 2;
            const std::string kod = hasKod ? table.field("Kod").asString() : std::string();
            step = 3;
            types->SetNovyPrvek(typ + "-" + kod);
            step = 4;
            element = dynamic_cast<TTypRozhodnuti*>(types->AktualniPrvek());
            if (!element) continue;
            step = 5;
            if (hasTyp) element->Typ_Dokum = typ;
            step = 6;
            if (hasKod) element->Kod = kod;
            step = 7;
            if (hasPopis) element->Popis = table.field("Popis").asString();
            step = 8;
        }
        step = 9;
        table.close();
    } catch (const std::exception&) {
        dialogs().showMessage(model_messages::DecisionTypesTableFailed(
            tableFile, element ? element->Kod : std::string(), step));
    }
}

// Tries the regeneration percentage first and falls back on the age limits only when it is 0. With
// OBMYTI 110, OBN_DOBA 30 and age 105, d is 3 and c is (105 - 110 + 49) / 10 = 4, so the table
// gives 50 and the answer is "t50". An unknown management set gives a message text in place of a
// code.
std::string TCiselKadex::InterventionByPhs(int32_t hs, int32_t age) {
    auto* set =
        dynamic_cast<TCisHs*>(GetCisHsMN()->PrvekPodleHodnotyProperty("CISLO_HS", std::to_string(hs)));
    if (!set) return model_messages::NoManagementSet();
    int percent = 0;
    // Half decades round to the even number, so 25 years count as 2 decades and 35 as 4. A period
    // outside 1 to 6 decades has no column and leaves the percentage at 0.
    const int d = static_cast<int>(roundHalfEvenInt(set->OBN_DOBA / 10.0));
    if (d >= 1 && d <= 6) {
        const int c = std::clamp((age - set->OBMYTI + 49) / 10, 0, 7);
        percent = kRegenerationPercent[c][d - 1];
    }
    if (percent > 0) return "t" + std::to_string(percent);
    // The limits are tested from the latest phase back, because an age past POC_MYTKLID is usually
    // past POC_PROB as well and would otherwise get "v10". With limits 5, 40 and 100 for POC_PROR,
    // POC_PROB and POC_MYTKLID, age 3 gives "o", 20 "p1", 50 "v10" and 100 "o". A limit of 0 or
    // less switches its phase off.
    if (age >= set->POC_MYTKLID && set->POC_MYTKLID > 0) return "o";
    if (age >= set->POC_PROB && set->POC_PROB > 0) return "v10";
    if (age < set->POC_PROR || set->POC_PROR <= 0) return "o";
    return "p1";
}

} // namespace ruxa

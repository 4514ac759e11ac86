/*
 * Looks up forest owners and their stands, parses and writes stand designations, and moves stands
 * between the managers of one owner. A written manager text is split at blanks, each word goes
 * through ParseStandDesignation and then FindStand on the owner's own list, and the entries found
 * there are put into the manager's list. The lists are children of the owner: a manager list is
 * known by its fixed name, the own list by not having such a name. Lookups scan whole sets, so the
 * last match wins. Transformation rows and the cadastre lookup stand apart from this.
 */
#include "model/owner_register.h"

#include <cctype>
#include <vector>

#include "codelists/code_page_letters.h"
#include "codelists/designations.h"
#include "codelists/number_helpers.h"
#include "codelists/text_helpers.h"
#include "framework/object_handles.h"
#include "model/model_messages.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "CiselKadex";
constexpr size_t kLongName = 255;
constexpr int kListedStandsLimit = 100;

// The manager number must be 1 to 3, as it indexes the array directly. The same names mark the
// lists inside the owner, so changing one would cut ManagerList off from lists that already bear
// it.
const char* managerListName(int manager) {
    static const char* const names[] = {"MajPoPorostechOLH1MN", "MajPoPorostechOLH2MN",
                                        "MajPoPorostechOLH3MN"};
    return names[manager - 1];
}

bool isManagerListName(const std::string& name) {
    for (int m = 1; m <= 3; ++m)
        if (sameText(name, managerListName(m))) return true;
    return false;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

// ---- TMajPoPorostech ----

RUXA_DEFINE_CLASS(TMajPoPorostech, TObecnyLesniPrvek, kUnit)

void TMajPoPorostech::DeclareProperties(ClassBuilder& b) {
    using T = TMajPoPorostech;
    b.Integer("MAJ_DRUH", &T::MAJ_DRUH);
    b.String("MAJ_KOD", &T::MAJ_KOD);
    b.Integer("ODD", &T::ODD);
    b.String("DIL", &T::DIL);
    b.String("POR", &T::POR);
    // PSK goes through its accessors so that blanks are removed however the value is written.
    b.String("PSK", &T::GetPSK, &T::SetPSK);
    b.Integer("JP", &T::JP);
    b.Integer("KU_KOD", &T::KU_KOD);
    b.String("OLH", &T::OLH);
    b.String("ODD_DIL_POR", &T::GetODD_DIL_POR).NotStored();
}

void TMajPoPorostech::SetPSK(const std::string& value) {
    psk_ = RemoveBlanks(value);
}

// ODD 12, DIL "A", POR "b" and no PSK give "12Ab"; a JP of 3 would make it "12Ab3".
std::string TMajPoPorostech::GetODD_DIL_POR() const {
    return std::to_string(ODD) + DIL + POR + psk_ + (JP != 0 ? std::to_string(JP) : std::string());
}

bool TMajPoPorostech::Matches(int32_t odd, const std::string& dil, const std::string& por,
                              const std::string& psk) const {
    // The sought PSK can come from ParseStandDesignation in its normalized form, which may hold
    // blanks, while psk_ is kept without them. Comparing them as they stand would miss such a
    // stand.
    return ODD == odd && DIL == dil && POR == por && RemoveBlanks(psk_) == RemoveBlanks(psk);
}

RUXA_DEFINE_CLASS(TMajPoPorostechMN, TLesniMnozina, kUnit)
void TMajPoPorostechMN::DeclareProperties(ClassBuilder&) {}

TMajPoPorostechMN::TMajPoPorostechMN() {
    SetElementClass(TMajPoPorostech::StaticClass());
    PredponaName = "MajPoPor";
}

TMajPoPorostech* TMajPoPorostechMN::FindStand(int32_t odd, const std::string& dil, const std::string& por,
                                              const std::string& psk) const {
    TMajPoPorostech* found = nullptr;
    for (TElement* e : Elements())
        if (auto* entry = dynamic_cast<TMajPoPorostech*>(e); entry && entry->Matches(odd, dil, por, psk))
            found = entry;
    return found;
}

// The leading blank belongs to the text: writeManagerList compares a new value with this result
// before trimming, so an unchanged text is recognized only with the blank in place. An empty list
// gives an empty text.
std::string TMajPoPorostechMN::WrittenList() const {
    std::string text;
    for (TElement* e : Elements())
        if (auto* entry = dynamic_cast<TMajPoPorostech*>(e)) {
            const std::string d = entry->GetODD_DIL_POR();
            if (!RemoveBlanks(d).empty()) text += " " + d;
        }
    return text;
}

// ---- Stand designations ----

StandDesignation ParseStandDesignation(const std::string& d) {
    // Reads from left to right: leading digits, one character for DIL, then either a POR character
    // or a PSK. "12Ab" gives 12, "A" and "b"; "12A1b" gives 12, "A" and the PSK "1b", which is
    // then normalized. On an error the parts read so far stay filled, so callers must test the
    // error text first.
    StandDesignation r;
    size_t i = 0;
    while (i < d.size() && isDigit(d[i])) ++i;
    if (i == 0) {
        r.error = model_messages::DesignationWithoutCompartment(d);
        return r;
    }
    r.odd = DigitsToInt(d.substr(0, i));
    if (i >= d.size()) {
        r.error = model_messages::DesignationWithoutSubCompartment(d);
        return r;
    }
    r.dil = d.substr(i, 1);
    ++i;
    // Only the small letters a to z are refused here; another character is taken as DIL.
    if (r.dil[0] >= 'a' && r.dil[0] <= 'z') {
        r.error = model_messages::SubCompartmentNotCapital(d);
        return r;
    }
    if (i < d.size()) {
        // A digit straight after DIL starts a PSK. Otherwise one character is the POR and whatever
        // follows is still kept as PSK, so that "12Ab1" can be reported below as naming both.
        if (isDigit(d[i])) {
            r.psk = d.substr(i);
        } else {
            r.por = d.substr(i, 1);
            r.psk = d.substr(i + 1);
        }
    }
    // Exactly one of POR and PSK must be present. "12A" has neither and fails here.
    if (r.por.empty() && r.psk.empty()) {
        r.error = model_messages::DesignationWithoutStand(d);
    } else if (!r.por.empty() && !r.psk.empty()) {
        r.error = model_messages::StandAndGroupBoth(d, r.por);
    } else if (!r.psk.empty()) {
        const std::string n = NormalizeDesignationPath(r.psk);
        // The normalized PSK needs a blank or digit, then a digit, then a blank or small letter;
        // what follows the third character is not checked. The normalized form replaces the
        // entered one only when it passes, so the error message shows the text as entered.
        const bool sound = n.size() >= 3 && (n[0] == ' ' || isDigit(n[0])) && isDigit(n[1]) &&
                           (n[2] == ' ' || (n[2] >= 'a' && n[2] <= 'z'));
        if (sound)
            r.psk = n;
        else
            r.error = model_messages::GroupNameWrong(d, r.psk);
    }
    return r;
}

// ---- Tmajetky ----

RUXA_DEFINE_CLASS(Tmajetky, TObecnyLesniPrvek, kUnit)

void Tmajetky::DeclareProperties(ClassBuilder& b) {
    using T = Tmajetky;
    b.String("MAJ_KOD_C", &T::MAJ_KOD_C);
    b.String("KU_KOD_C", &T::KU_KOD_C);
    b.String("MAJ_NAZ_C", &T::MAJ_NAZ_C);
    b.String("MAJ_DRUH_C", &T::MAJ_DRUH_C);
    b.String("LV_C", &T::LV_C);
    b.String("PARCIS_C", &T::PARCIS_C);
    b.String("PARPOD_C", &T::PARPOD_C);
    b.String("PARDIL_C", &T::PARDIL_C);
    b.String("PARVYM_C", &T::PARVYM_C);
    b.String("DRUH_POZ_C", &T::DRUH_POZ_C);
    b.String("PUPFL_C", &T::PUPFL_C);
    b.Integer("TEZB_VYP_C", &T::TEZB_VYP_C);
    b.Integer("TEZB_MAX_C", &T::TEZB_MAX_C);
    // Published through accessors because reading rounds the value while writing keeps it in full.
    b.Float("LesniPoz_C", &T::GetLesniPoz_C, &T::SetLesniPoz_C);
    b.Float("JinePoz_C", &T::GetJinePoz_C, &T::SetJinePoz_C);
    b.String("RodneCis_C", &T::RodneCis_C);
    b.String("JmePrijm_C", &T::JmePrijm_C);
    b.String("ICO_C", &T::ICO_C);
    b.String("ObchodJm_C", &T::ObchodJm_C);
    b.String("Zastupce_C", &T::Zastupce_C);
    b.Integer("PSC_C", &T::PSC_C);
    b.String("AdrObec_C", &T::AdrObec_C);
    b.String("AdrUlice_C", &T::AdrUlice_C);
    b.String("AdrCDomu_C", &T::AdrCDomu_C);
    b.String("Obec_C", &T::Obec_C);
    b.String("OSTATNI_C", &T::OSTATNI_C);
    b.Integer("KOD_C", &T::KOD_C);
    b.Integer("DOPLKOD_C", &T::DOPLKOD_C);
    b.String("CISJEDN_C", &T::CISJEDN_C);
    b.String("DATVYDANI_C", &T::DATVYDANI_C);
    b.String("UZIVATEL_C", &T::UZIVATEL_C);
    b.String("ZADATEL_C", &T::ZADATEL_C);
    b.String("CISORG_C", &T::CISORG_C);
    b.String("OLH_C", &T::OLH_C);
    // A second name for OLH_C. It is not stored, so the value is saved once, under its main name.
    b.String("ODB_SPR_C", &T::OLH_C).NotStored();
    b.String("NAJDATE_C", &T::NAJDATE_C);
    b.String("NAJPLAT_C", &T::NAJPLAT_C);
    b.String("CJ_ROZHOD_C", &T::CJ_ROZHOD_C);
    b.String("NAHRADA_C", &T::NAHRADA_C);
    b.String("POZN_C", &T::POZN_C);
    b.String("UZIV_C", &T::UZIV_C);
    b.String("DOHODA_C", &T::DOHODA_C);
    b.String("LES_URAD_nazev_C1", &T::LES_URAD_nazev_C1);
    b.String("CjOU_C", &T::CjOU_C);
    b.String("JmePrijmZpln_C", &T::JmePrijmZpln_C);
    b.String("PSCZpln_C", &T::PSCZpln_C);
    b.String("EMailZpln_C", &T::EMailZpln_C);
    b.String("ObecZpln_C", &T::ObecZpln_C);
    b.String("TelefonZpln_C", &T::TelefonZpln_C);
    b.String("UliceZpln_C", &T::UliceZpln_C);
    b.String("CDomuZpln_C", &T::CDomuZpln_C);
    b.String("FaxZpln_C", &T::FaxZpln_C);
    b.String("VPred_C", &T::VPred_C);
    b.String("DnePred_C", &T::DnePred_C);
    b.String("PrilohyPred_C", &T::PrilohyPred_C);
    b.String("ZastOU_C", &T::ZastOU_C);
    b.String("PSC_txt_C", &T::GetPSC_txt_C, &T::SetPSC_txt_C);
    b.Integer("TEZB_VYCH_C", &T::TEZB_VYCH_C);
    b.Integer("ZAS_CEL_C", &T::ZAS_CEL_C);
    b.String("PoznamkaDoMapy_C", &T::PoznamkaDoMapy_C);
    b.String("OLH1_C", &T::OLH1_C);
    b.String("OLH2_C", &T::OLH2_C);
    b.String("OLH3_C", &T::OLH3_C);
    b.String("MAJ_KOD_C0", &T::GetMAJ_KOD_C0, &T::SetMAJ_KOD_C0).NotStored();
    // Writing MAJ_NAZ_C1 replaces the whole name and writing MAJ_NAZ_C2 appends to it, so a split
    // name must be written in that order. The other way round, the first part would wipe out the
    // second.
    b.String("MAJ_NAZ_C1", &T::GetMAJ_NAZ_C1, &T::SetMAJ_NAZ_C1).NotStored();
    b.String("MAJ_NAZ_C2", &T::GetMAJ_NAZ_C2, &T::SetMAJ_NAZ_C2).NotStored();
    b.String("MAJ_NAZ_C_DBF", &T::GetMAJ_NAZ_C_DBF, &T::SetMAJ_NAZ_C_DBF).NotStored();
    b.String("NamePorostu", &T::GetNamePorostu).NotStored();
    b.String("NamePorostuOLH1", &T::GetNamePorostuOLH1, &T::SetNamePorostuOLH1).NotStored();
    b.String("NamePorostuOLH2", &T::GetNamePorostuOLH2, &T::SetNamePorostuOLH2).NotStored();
    b.String("NamePorostuOLH3", &T::GetNamePorostuOLH3, &T::SetNamePorostuOLH3).NotStored();
}

Tmajetky::Tmajetky() : MAJ_KOD_C("99999"), MAJ_DRUH_C("0") {}

// Tries the remembered handle first. If that yields no list, the first stand list not named as a
// manager list is taken, and only when there is none is a new one made and added to the owner. The
// handle is then renewed, which spares the next call the search.
TMajPoPorostechMN* Tmajetky::GetMajPoPorostechMN() {
    if (auto* list = ownList_ ? dynamic_cast<TMajPoPorostechMN*>(ObjectFromHandle(ownList_)) : nullptr)
        return list;
    TMajPoPorostechMN* list = nullptr;
    for (TElement* e : Elements())
        if (auto* l = dynamic_cast<TMajPoPorostechMN*>(e); l && !isManagerListName(l->GetName())) {
            list = l;
            break;
        }
    if (!list) {
        list = new TMajPoPorostechMN;
        SetNextElement(list);
    }
    ownList_ = ObjectHandle(list);
    return list;
}

TMajPoPorostechMN* Tmajetky::ManagerList(int manager) const {
    return dynamic_cast<TMajPoPorostechMN*>(ElementByName(managerListName(manager)));
}

TMajPoPorostechMN* Tmajetky::ensureManagerList(int manager) {
    if (TMajPoPorostechMN* list = ManagerList(manager)) return list;
    auto* list = new TMajPoPorostechMN;
    // The fixed name is what lets ManagerList find this list again and keeps GetMajPoPorostechMN
    // from taking it as the own list.
    list->SetName(managerListName(manager));
    SetNextElement(list);
    return list;
}

// The initial code "99999" becomes "000000000099999". With codes of digits padded to one width,
// text order equals number order.
std::string Tmajetky::GetMAJ_KOD_C0() const {
    return PadLeft(MAJ_KOD_C, 15, U'0');
}
std::string Tmajetky::GetMAJ_NAZ_C1() const {
    // A name of up to 254 characters is returned whole here and leaves the second part empty; a
    // longer one is cut at 254 and GetMAJ_NAZ_C2 returns the rest. Lengths are counted in
    // characters by the char helpers, and both getters must use the same limit or text would be
    // lost or doubled.
    return charLength(MAJ_NAZ_C) < kLongName ? MAJ_NAZ_C : charLeft(MAJ_NAZ_C, kLongName - 1);
}
std::string Tmajetky::GetMAJ_NAZ_C2() const {
    return charLength(MAJ_NAZ_C) < kLongName ? std::string() : charMid(MAJ_NAZ_C, kLongName - 1);
}
void Tmajetky::SetMAJ_NAZ_C_DBF(const std::string& value) {
    // The letters are converted on writing only; the matching getter returns the name as it is
    // held.
    MAJ_NAZ_C = AltCodePageLettersToCp1250(value);
}

std::string Tmajetky::GetPSC_txt_C() const {
    // The entered text has precedence over the number, also when PSC_C is changed afterwards on
    // its own. A value of 0 is shown as blank.
    std::string text = PSC_zadane_C.empty() ? std::to_string(PSC_C) : PSC_zadane_C;
    return RemoveBlanks(text) == "0" ? std::string() : text;
}
void Tmajetky::SetPSC_txt_C(const std::string& value) {
    PSC_zadane_C = value;
    // The text is kept whole, but only the part before "@" gives the number: "12345@6" sets PSC_C
    // to 12345.
    PSC_C = DigitsToInt(TextBeforeFirstChar(value, '@'));
}

double Tmajetky::GetLesniPoz_C() const {
    // Rounds to four decimals on reading: 1.23456 becomes 12345.6, then 12346, then 1.2346.
    return roundHalfEven(lesniPoz_ * 10000) / 10000;
}
double Tmajetky::GetJinePoz_C() const {
    return roundHalfEven(jinePoz_ * 10000) / 10000;
}

std::string Tmajetky::GetNamePorostu() {
    // This call may create the own list, which is why the getter is not const. The count is tested
    // before the text is built, so 100 stands are still written out and 101 give the message.
    TMajPoPorostechMN* own = GetMajPoPorostechMN();
    return own->GetCount() <= kListedStandsLimit ? own->WrittenList() : model_messages::TooManyStands();
}

std::string Tmajetky::managerText(int manager) const {
    TMajPoPorostechMN* list = ManagerList(manager);
    return list ? list->WrittenList() : std::string();
}

void Tmajetky::writeManagerList(int manager, const std::string& rawValue) {
    // Writing back the text just read ends here, before any check or message.
    if (rawValue == managerText(manager)) return;
    const std::string value = trim(rawValue);
    // Every designation listed now must stay listed, found as a whole word (a blank on both
    // sides), so that "1A1" does not pass for listed inside "11A1".
    const std::string padded = " " + value + " ";
    for (const std::string& d : splitString(trim(managerText(manager)), ' '))
        if (!d.empty() && padded.find(" " + d + " ") == std::string::npos) {
            dialogs().showMessage(model_messages::ManagerStandsNotDeleted());
            return;
        }
    TMajPoPorostechMN* own = GetMajPoPorostechMN();
    std::vector<TMajPoPorostech*> entries;
    for (const std::string& d : splitString(value, ' ')) {
        if (d.empty()) continue;
        // All words are parsed and looked up before the first move, so one malformed designation
        // stops the write with every list as it was.
        StandDesignation s = ParseStandDesignation(d);
        if (!s.error.empty()) {
            dialogs().showMessage(model_messages::ManagerStandFailed(manager, s.error));
            return;
        }
        TMajPoPorostech* entry = own->FindStand(s.odd, s.dil, s.por, s.psk);
        // A stand that the owner does not have is reported but does not stop the write; its null
        // pointer is passed over in the loop below.
        if (!entry) dialogs().showMessage(model_messages::StandNotOwned(d));
        entries.push_back(entry);
    }
    // The list is made only now, so a refused text does not leave an empty manager list behind.
    TMajPoPorostechMN* target = ensureManagerList(manager);
    for (TMajPoPorostech* entry : entries) {
        // The Contains test also covers a stand written twice in the text: the second time it is
        // already in the target.
        if (!entry || target->Contains(entry)) continue;
        target->SetNextElement(entry);
        // A stand newly given to one manager is taken from the others. If 12Ab is in list 2 and is
        // written for manager 1, it goes into list 1 and out of list 2; the own list is not
        // touched.
        for (int other = 1; other <= 3; ++other)
            if (other != manager)
                if (TMajPoPorostechMN* list = ManagerList(other); list && list->Contains(entry))
                    list->SetElementToRemove(entry);
    }
}

// ---- TmajetkyMN ----

RUXA_DEFINE_CLASS(TmajetkyMN, TLesniMnozina, kUnit)

void TmajetkyMN::DeclareProperties(ClassBuilder& b) {
    b.String("TridenoPodle", &TmajetkyMN::TridenoPodle);
}

TmajetkyMN::TmajetkyMN() {
    SetElementClass(Tmajetky::StaticClass());
    PredponaName = "CiMaj";
}

Tmajetky* TmajetkyMN::FindOwner(const std::string& druh, const std::string& kod) const {
    const std::string d = trim(druh), k = trim(kod);
    Tmajetky* found = nullptr;
    for (TElement* e : Elements())
        if (auto* owner = dynamic_cast<Tmajetky*>(e);
            owner && trim(owner->MAJ_DRUH_C) == d && trim(owner->MAJ_KOD_C) == k)
            found = owner;
    return found;
}

// Here psk comes before por, while FindStand takes por before psk. All are strings, so the
// compiler does not notice a swap. The search goes through GetMajPoPorostechMN and can therefore
// create an own list for an owner without one.
TMajPoPorostech* TmajetkyMN::FindOwnerStand(int32_t odd, const std::string& dil, const std::string& psk,
                                            const std::string& por, Tmajetky*& owner) const {
    TMajPoPorostech* found = nullptr;
    // Cleared before the scan, so that a caller's old pointer does not survive a failed search.
    owner = nullptr;
    for (TElement* e : Elements())
        if (auto* o = dynamic_cast<Tmajetky*>(e))
            if (TMajPoPorostech* entry = o->GetMajPoPorostechMN()->FindStand(odd, dil, por, psk)) {
                found = entry;
                owner = o;
            }
    return found;
}

std::string TmajetkyMN::OlhOfOwnerStand(const std::string& druh, const std::string& kod, int32_t odd,
                                        const std::string& dil, const std::string& por,
                                        const std::string& psk) const {
    Tmajetky* owner = FindOwner(druh, kod);
    if (!owner) return {};
    // Starts from the owner's general manager. A stand found in manager list 2 gives OLH2_C
    // instead, even if that code is empty; with the stand in several lists the highest number
    // wins.
    std::string manager = owner->OLH_C;
    const std::string* codes[] = {&owner->OLH1_C, &owner->OLH2_C, &owner->OLH3_C};
    for (int m = 1; m <= 3; ++m)
        if (TMajPoPorostechMN* list = owner->ManagerList(m); list && list->FindStand(odd, dil, por, psk))
            manager = *codes[m - 1];
    return manager;
}

// ---- Transformation rows ----

RUXA_DEFINE_CLASS(TTransforDleMajitele, TObecnyLesniPrvek, kUnit)

void TTransforDleMajitele::DeclareProperties(ClassBuilder& b) {
    using T = TTransforDleMajitele;
    b.Integer("ODD", &T::ODD);
    b.String("DIL", &T::DIL);
    b.String("POR", &T::POR);
    b.Integer("MAJ_DRUH", &T::MAJ_DRUH);
    b.String("MAJ_KOD", &T::MAJ_KOD);
    b.String("Zmena_nazev", &T::GetZmena_nazev, &T::SetZmena_nazev);
    b.String("celeOzn", &T::GetceleOzn).NotStored();
    b.String("OddDilPor", &T::GetOddDilPor).NotStored();
}

std::string TTransforDleMajitele::GetZmena_nazev() const {
    std::string text;
    ChangeStateToText(Zmena, text);
    return text;
}
std::string TTransforDleMajitele::GetceleOzn() const {
    return "MAJDR:" + std::to_string(MAJ_DRUH) + "MAJKOD:" + MAJ_KOD + " por:\"" + std::to_string(ODD) + DIL +
           POR + "\"";
}
std::string TTransforDleMajitele::GetOddDilPor() const {
    // Adding 10000 gives compartments 0 to 9999 five digits, so the text sorts by number: 7
    // becomes "10007" and 12 becomes "10012", whereas plain "12" would sort before "7".
    return std::to_string(ODD + 10000) + DIL + POR;
}

RUXA_DEFINE_CLASS(TTransforDleMajiteleMN, TLesniMnozina, kUnit)
void TTransforDleMajiteleMN::DeclareProperties(ClassBuilder&) {}

TTransforDleMajiteleMN::TTransforDleMajiteleMN() {
    SetElementClass(TTransforDleMajitele::StaticClass());
    PredponaName = "Transf";
}

// ---- The ORP code of a cadastre ----

namespace {
// Seeks go by the field: a table in another order is put in the field's order first.
void orderBy(db::Table& table, const char* field) {
    // Only the first index field is compared, so a longer index that starts with the field is
    // kept. Changing the order only when needed matters because this runs on each lookup.
    const std::vector<std::string> fields = table.indexFields();
    if (fields.empty() || !sameText(fields.front(), field)) table.setIndexFieldNames(field);
}
} // namespace

int32_t OrpCodeFromCadastre(int32_t code, db::Table& cadastreTable, db::Table& municipalityTable) {
    orderBy(cadastreTable, "KODKU6");
    orderBy(municipalityTable, "KODOB");
    if (!cadastreTable.findKey({Value(static_cast<int64_t>(code))})) return 0;
    const int64_t municipality = cadastreTable.field("KODOB").asInteger();
    // Skips the seek when the municipality table already stands on the wanted row, as happens for
    // successive cadastres of one municipality. A negative bookmark is treated as having no usable
    // row.
    if (municipalityTable.bookmark() < 0 || municipalityTable.field("KODOB").asInteger() != municipality)
        if (!municipalityTable.findKey({Value(municipality)})) return 0;
    // A CISORP of 1234 gives 201234.
    return static_cast<int32_t>(municipalityTable.field("CISORP").asInteger() + 200000);
}

} // namespace ruxa

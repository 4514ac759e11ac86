/*
 * Gives the forest element classes their published properties and their child sets. A set getter
 * adopts a child that is already there or makes one, so even a read through it can add an empty
 * set to the element. Removing a category or special status either frees the entry or moves it to
 * a separate deleted set, which GetMaSmazany then reports. The owner-number texts are all views of
 * a single owner set.
 */
#include "model/forest_bases.h"
#include "model/code_name_table.h"

#include "model/code_list_elements.h"
#include "model/forest_entries.h"
#include "model/model_messages.h"
#include "model/multi_valued_codes.h"
#include "model/stand_accessors.h"
#include "model/unit_levels.h"
#include "model/value_ranges.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "LesniPrvek";
constexpr int kKlasifikatorLength = 30;

} // namespace

// ---- TLesniPrvek ----

RUXA_DEFINE_CLASS(TLesniPrvek, TObecnyLesniPrvek, kUnit)

void TLesniPrvek::DeclareProperties(ClassBuilder& b) {
    using T = TLesniPrvek;
    b.Integer("KontrolaP0110", &T::KontrolaP0110);
    b.Bool("JeNactenCely", &T::JeNactenCely);
    b.Object("ciselKadex", &T::GetciselKadex).NotStored();
    DeclareTotals(b);
}

TLesniPrvek::TLesniPrvek() {
    RId = -1;
    Puvodni_oznaceni = kNewElementMark;
}

// The sets are looked up without being made; going through the getters would leave empty deleted
// sets on the element asked. A lookup may still adopt a set read from a model file.
bool TLesniPrvek::GetMaSmazany() const {
    return holds(smazaneKategorie_, "SmazanyKategorie1MN") || holds(smazaneZvlSt_, "SmazanyZvlStMN") ||
           holds(smazaneOrgUroven_, "SmazanyOrg_UrovenMN");
}

TKategorie1MN* TLesniPrvek::GetKategorie1MN() {
    return kategorie_.adoptOrEnsure(*this);
}
TZvlStMN* TLesniPrvek::GetZvlStMN() {
    return zvlSt_.adoptOrEnsure(*this);
}
TOrg_UrovenMN* TLesniPrvek::GetOrg_UrovenMN() {
    return orgUroven_.adoptOrEnsure(*this);
}
// The live and the deleted set have the same type, so the name tells them apart. It has to be
// spelled as in GetMaSmazany, or that check would miss this set.
TKategorie1MN* TLesniPrvek::GetSmazanyKategorie1MN() {
    return smazaneKategorie_.adoptOrEnsure(*this, "SmazanyKategorie1MN");
}
TZvlStMN* TLesniPrvek::GetSmazanyZvlStMN() {
    return smazaneZvlSt_.adoptOrEnsure(*this, "SmazanyZvlStMN");
}
TOrg_UrovenMN* TLesniPrvek::GetSmazanyOrg_UrovenMN() {
    return smazaneOrgUroven_.adoptOrEnsure(*this, "SmazanyOrg_UrovenMN");
}

TElement* TLesniPrvek::Kategorie1Indexem(int index) {
    return GetKategorie1MN()->GetElement(index);
}
TElement* TLesniPrvek::ZvlStIndexem(int index) {
    return GetZvlStMN()->GetElement(index);
}

TLHC* TLesniPrvek::OwnerLHC() const {
    return static_cast<TLHC*>(OwnerOfClass(TLHC::StaticClass()));
}

TKategorie1MN* GetKategorie1MN(TLesniPrvek* element) {
    return element ? element->GetKategorie1MN() : nullptr;
}

// The getter of the deleted set goes in as a lambda so that the set is made only when an entry
// moves into it. An entry outside the live set is left alone. Where the entry is freed, the
// caller's reference must not be used afterwards.
void RemoveKategorie1(TLesniPrvek& element, TKategorie1& entry) {
    RemoveIntoDeletedTwin(
        element, element.GetKategorie1MN(), [&] { return element.GetSmazanyKategorie1MN(); }, entry);
}

void RemoveZvlSt(TLesniPrvek& element, TZvlSt& entry) {
    RemoveIntoDeletedTwin(
        element, element.GetZvlStMN(), [&] { return element.GetSmazanyZvlStMN(); }, entry);
}

// ---- TLesniSlozenyPrvek ----

RUXA_DEFINE_CLASS(TLesniSlozenyPrvek, TLesniPrvek, kUnit)

void TLesniSlozenyPrvek::DeclareProperties(ClassBuilder& b) {
    b.Integer("PoradiAktualnihoKatastruZeSkupin", &TLesniSlozenyPrvek::PoradiAktualnihoKatastruZeSkupin);
    DeclareAreaSums(b);
}

TFPole* TLesniSlozenyPrvek::GetFPole() {
    return fPole_.adoptOrEnsure(*this);
}

// ---- TLesniPlosnyPrvek ----

RUXA_DEFINE_CLASS(TLesniPlosnyPrvek, TLesniPrvek, kUnit)

void TLesniPlosnyPrvek::DeclareProperties(ClassBuilder& b) {
    using T = TLesniPlosnyPrvek;
    b.Float("StaraPlocha", &T::StaraPlocha);
    b.Float("Plocha0", &T::Plocha0);
    b.Float("Vymera", &T::Vymera);
    // Files hold the area as set; the getter gives it rounded.
    b.Float("Plocha", &T::GetPlocha, &T::SetPlocha).StoredFrom(&T::Plocha);
    b.Float("PlochaDleP0110", &T::PlochaDleP0110);
    b.Float("VymeraDleP0110", &T::VymeraDleP0110);
    b.Integer("KVAL_P", &T::KVAL_P);
    b.Integer("KAT_PAR_KOD", &T::KAT_PAR_KOD);
    // A second name for KAT_PAR_KOD: a write through either name changes the same member, and
    // leaving this one unstored keeps the value from being saved twice.
    b.Integer("POT_VLAST", &T::KAT_PAR_KOD).NotStored();
    b.Integer("KU_KOD", &T::KU_KOD);
    b.Integer("LLES_URAD", &T::LLES_URAD);
    b.String("SKUPPARC", &T::SKUPPARC);
    b.Bool("PouzivatPlochuJakoVymeru", &T::PouzivatPlochuJakoVymeru);
    b.String("Zona1", &T::Zona1);
    b.String("PLT", &T::PLT);
    b.String("LT", &T::LT);
    b.String("SLT", &T::SLT);
    b.Object("EVL_KODmn", &T::GetEVL_KODmn).NotStored();
    b.Object("NPP_KODmn", &T::GetNPP_KODmn).NotStored();
    b.Object("NPR_KODmn", &T::GetNPR_KODmn).NotStored();
    b.Integer("PO_KOD", &T::PO_KOD);
    b.Integer("CHKO_KOD", &T::CHKO_KOD);
    b.Integer("CHKO_Z_KOD", &T::CHKO_Z_KOD);
    b.Integer("NP_KOD", &T::NP_KOD);
    b.Integer("NP_Z_KOD", &T::NP_Z_KOD);
    b.Integer("PP_KOD", &T::PP_KOD);
    b.Integer("PR_KOD", &T::PR_KOD);
    b.Integer("SCHU_KOD", &T::SCHU_KOD);
    b.Integer("LVS", &T::LVS);
    b.String("MNG_REZIM", &T::MNG_REZIM);
    b.String("NPS_KOD_1", &T::MNG_REZIM).NotStored();
    b.String("CISLO_TEL_XML", &T::GetCISLO_TEL_XML, &T::SetCISLO_TEL_XML).NotStored();
    b.String("CISLO_TEL_Lom", &T::GetCISLO_TEL_Lom, &T::SetCISLO_TEL_Lom).NotStored();
    b.String("PridejCislo_TEL", nullptr, &T::SetPridejCislo_TEL).NotStored();
    DeclareCodeNames(b);
    DeclareTableCodeNames(b, "TLesniPlosnyPrvek");
    DeclareAccessorsOfPlosnyPrvek(b);
    DeclareListedRanges(b);
}

TNasobny_VlastnikMN* TLesniPlosnyPrvek::GetNasobnyVlastnikMN() {
    return vlastnici_.adoptOrEnsure(*this);
}
// Three sets of one type hang on the same element, so each needs its own name; the owner set, the
// only one of its type here, does without.
TNasobny_LongIntMN* TLesniPlosnyPrvek::GetEVL_KODmn() {
    return evl_.adoptOrEnsure(*this, "EVL_KODmn");
}
TNasobny_LongIntMN* TLesniPlosnyPrvek::GetNPP_KODmn() {
    return npp_.adoptOrEnsure(*this, "NPP_KODmn");
}
TNasobny_LongIntMN* TLesniPlosnyPrvek::GetNPR_KODmn() {
    return npr_.adoptOrEnsure(*this, "NPR_KODmn");
}

TPorost* TLesniPlosnyPrvek::OwnerPorost() const {
    return static_cast<TPorost*>(OwnerOfClass(TPorost::StaticClass()));
}

void TLesniPlosnyPrvek::RemoveZeroProtectionCodes() {
    // A set that does not exist comes back as null and is skipped, so clearing the zeros makes no
    // sets.
    for (TNasobny_LongIntMN* codes : {CodeListIfAny(0), CodeListIfAny(1), CodeListIfAny(2)}) {
        if (!codes) continue;
        // Runs backwards because freeing an entry shifts the later ones down. With codes 0, 0, 5 a
        // forward loop would free index 0, go on to index 1 and miss the second 0, which has moved
        // to index 0.
        for (int i = codes->GetCount() - 1; i >= 0; --i)
            if (auto* entry = ElementAs<TNasobny_LongInt>(codes->GetElement(i));
                entry && entry->GetCISLO_LongInt() == 0)
                codes->FreeElement(entry);
    }
}

// An empty owner list reads as "0" here, while the slash form below passes the empty text on.
std::string TLesniPlosnyPrvek::GetCISLO_TEL_XML() {
    std::string list = GetNasobnyVlastnikMN()->GetDollarList();
    return list.empty() ? "0" : list;
}
void TLesniPlosnyPrvek::SetCISLO_TEL_XML(const std::string& text) {
    GetNasobnyVlastnikMN()->SetDollarList(text);
}
std::string TLesniPlosnyPrvek::GetCISLO_TEL_Lom() {
    return GetNasobnyVlastnikMN()->GetSlashList();
}
void TLesniPlosnyPrvek::SetCISLO_TEL_Lom(const std::string& text) {
    GetNasobnyVlastnikMN()->SetSlashList(text);
}
void TLesniPlosnyPrvek::SetPridejCislo_TEL(const std::string& text) {
    GetNasobnyVlastnikMN()->AddNumber(text);
}

// ---- TLesniPlosnyNeporostniPrvek ----

RUXA_DEFINE_CLASS(TLesniPlosnyNeporostniPrvek, TLesniPlosnyPrvek, kUnit)

void TLesniPlosnyNeporostniPrvek::DeclareProperties(ClassBuilder& b) {
    b.String("VYUZITI", &TLesniPlosnyNeporostniPrvek::VYUZITI);
    b.String("INV_CIS", &TLesniPlosnyNeporostniPrvek::INV_CIS);
    DeclareAccessorsOfNeporostniPrvek(b);
}

// ---- The per-cadastre area table ----

RUXA_DEFINE_CLASS(TRadekPole, TElement, kUnit)

void TRadekPole::DeclareProperties(ClassBuilder& b) {
    using T = TRadekPole;
    b.String("Klasifikator", &T::GetKlasifikator, &T::SetKlasifikator);
    b.Float("ProPlocha", &T::ProPlocha);
    b.Integer("Soucet", &T::Soucet);
}

// Text that is too long is cut and stored, not refused. Exactly 30 characters pass without a
// message, while 31 bring it up and lose the last one.
void TRadekPole::SetKlasifikator(const std::string& text) {
    if (charLength(text) > static_cast<size_t>(kKlasifikatorLength))
        dialogs().showMessage(model_messages::ClassifierCut());
    klasifikator_ = charLeft(text, kKlasifikatorLength);
}

RUXA_DEFINE_CLASS(TFPole, TOwnerEntity, kUnit)

void TFPole::DeclareProperties(ClassBuilder&) {}

TFPole::TFPole() {
    for (int i = 0; i < kRows; ++i) SetNextElement(new TRadekPole);
}

// Rows count from 1 and elements from 0, so row 40 is element 39; on a new table 0 and 41 give
// null. The limit is GetCount, not kRows, so that added rows can be reached. The unchecked cast
// requires each element to be a TRadekPole.
TRadekPole* TFPole::Row(int number) const {
    if (number < 1 || number > GetCount()) return nullptr;
    return static_cast<TRadekPole*>(GetElement(number - 1));
}

} // namespace ruxa

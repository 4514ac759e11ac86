/*
 * Implements small entries that describe themselves by the stand they belong to, and the sets that
 * hold them. An entry climbs its owner chain to the stand and joins the stand's short designation
 * with a label and its own code. Each set's constructor fixes the element class and name prefix,
 * and its typed getter casts the current element to that class. The getters therefore follow
 * whatever entry was last made current.
 */
#include "model/forest_entries.h"

#include "model/stand_accessors.h"
#include "model/unit_levels.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "LesniPrvek";

// The stand's short designation before the label, or the label alone without a stand.
std::string standDesignation(const TPorost* stand, const char* label, const std::string& code) {
    // The label brings its own blanks, so code "10" without a stand reads " Ktg: 10", with the
    // leading blank kept.
    return (stand ? stand->GetCeleOznaceniKratce() : std::string()) + label + code;
}
} // namespace

RUXA_DEFINE_CLASS(TKategorie1, TLesniPrvek, kUnit)

void TKategorie1::DeclareProperties(ClassBuilder& b) {
    b.String("KATEGORIE", &TKategorie1::KATEGORIE);
    b.String("CeleOznaceni", &TKategorie1::GetCeleOznaceni).NotStored();
    DeclareAccessorsOfKategorie1(b);
}

TPorost* TKategorie1::OwnerPorost() const {
    // The cast relies on OwnerOfClass returning an object of the class asked for, or nil. Nil is
    // passed on to standDesignation, which accepts it.
    return static_cast<TPorost*>(OwnerOfClass(TPorost::StaticClass()));
}
std::string TKategorie1::GetCeleOznaceni() const {
    return standDesignation(OwnerPorost(), " Ktg: ", KATEGORIE);
}

RUXA_DEFINE_CLASS(TKategorie1MN, TLesniMnozina, kUnit)

void TKategorie1MN::DeclareProperties(ClassBuilder& b) {
    b.Object("Kategorie1", &TKategorie1MN::GetKategorie1).NotStored();
    DeclareListTexts(b);
}

TKategorie1MN::TKategorie1MN() {
    // GetKategorie1 casts without a check, so this class and the cast there must be changed
    // together.
    SetElementClass(TKategorie1::StaticClass());
    PredponaName = "KTG";
}
TKategorie1* TKategorie1MN::GetKategorie1() const {
    // Gives the current entry, not a search result; select the wanted entry first.
    return static_cast<TKategorie1*>(AktualniPrvek());
}

RUXA_DEFINE_CLASS(TZvlSt, TLesniPrvek, kUnit)

void TZvlSt::DeclareProperties(ClassBuilder& b) {
    // Writes go through the setter rather than straight to the field, because the setter also
    // names the entry in its set.
    b.String("ZVL_STATUT", &TZvlSt::ZVL_STATUT, &TZvlSt::SetZVL_STATUT);
    b.Bool("Z_Porostu", &TZvlSt::Z_Porostu);
    b.String("CeleOznaceni", &TZvlSt::GetCeleOznaceni).NotStored();
    // This and the properties below are derived from the entry or its surroundings, so they have
    // getters only.
    b.String("ZVL_STATUT_nazevZkr", &TZvlSt::GetZVL_STATUT_nazevZkr).NotStored();
    b.String("ZVL_STATUT_nazev", &TZvlSt::GetZVL_STATUT_nazev).NotStored();
    b.String("ZVL_STATUT_P", &TZvlSt::GetZVL_STATUT_P).NotStored();
    b.String("ZVL_STATUT_XML", &TZvlSt::GetZVL_STATUT_XML).NotStored();
    b.Integer("CisloZvlStInduktDopredu", &TZvlSt::GetCisloZvlStInduktDopredu).NotStored();
}

TPorost* TZvlSt::OwnerPorost() const {
    return static_cast<TPorost*>(OwnerOfClass(TPorost::StaticClass()));
}
std::string TZvlSt::GetCeleOznaceni() const {
    return standDesignation(OwnerPorost(), " zvl.st.: ", ZVL_STATUT);
}

RUXA_DEFINE_CLASS(TZvlStMN, TLesniMnozina, kUnit)

void TZvlStMN::DeclareProperties(ClassBuilder& b) {
    b.Object("ZvlSt", &TZvlStMN::GetZvlSt).NotStored();
    DeclareListTexts(b);
}

TZvlStMN::TZvlStMN() {
    // Must agree with the unchecked cast in GetZvlSt.
    SetElementClass(TZvlSt::StaticClass());
    PredponaName = "ZVLST";
}
TZvlSt* TZvlStMN::GetZvlSt() const {
    return static_cast<TZvlSt*>(AktualniPrvek());
}

RUXA_DEFINE_CLASS(TOrg_Uroven, TLesniPrvek, kUnit)

void TOrg_Uroven::DeclareProperties(ClassBuilder& b) {
    b.Integer("ORG_UROVEN", &TOrg_Uroven::ORG_UROVEN);
    b.String("CeleOznaceni", &TOrg_Uroven::GetCeleOznaceni).NotStored();
}

TPorost* TOrg_Uroven::OwnerPorost() const {
    return static_cast<TPorost*>(OwnerOfClass(TPorost::StaticClass()));
}
std::string TOrg_Uroven::GetCeleOznaceni() const {
    // The level is written as a plain number without padding, so 3 under no stand gives " Org_U:
    // 3".
    return standDesignation(OwnerPorost(), " Org_U: ", std::to_string(ORG_UROVEN));
}

RUXA_DEFINE_CLASS(TOrg_UrovenMN, TLesniMnozina, kUnit)

void TOrg_UrovenMN::DeclareProperties(ClassBuilder&) {}

TOrg_UrovenMN::TOrg_UrovenMN() {
    // Must agree with both the class created in SetNovyPrvek and the cast in GetOrg_Uroven.
    SetElementClass(TOrg_Uroven::StaticClass());
    PredponaName = "ORGU";
}

// Always a new entry: several entries may carry one name.
void TOrg_UrovenMN::SetNovyPrvek(const std::string& value) {
    // No search for an existing name is made, so passing "3" twice adds two entries. The value
    // goes into the name alone; ORG_UROVEN keeps its initial 0 here.
    auto* entry = new TOrg_Uroven;
    SetAktualniPrvek(entry);
    // The name is set before the entry joins the set, so the set receives it already named.
    entry->SetName(PrefixedName(value));
    SetNextElement(entry);
}

TOrg_Uroven* TOrg_UrovenMN::GetOrg_Uroven() const {
    return static_cast<TOrg_Uroven*>(AktualniPrvek());
}

} // namespace ruxa

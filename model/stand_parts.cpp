/*
 * Describes stand groups and three kinds of coded land to the property system, and sets up the
 * collections that hold them. A declaration binds a name to a field or to a getter and setter;
 * where several names lead to one value, the extra ones are marked NotStored so that it is saved
 * once. A group's code is normalized, checked against its owning set and then used as the
 * element's name, and the group set normalizes names in the same way. For groups and land the
 * accessor hook runs after the plain declarations, because it replaces those of the same name, and
 * the listed ranges follow it.
 */
#include "model/stand_parts.h"
#include "model/code_name_table.h"

#include "codelists/designations.h"
#include "codelists/environment_helpers.h"
#include "codelists/text_helpers.h"
#include "model/model_messages.h"
#include "model/stand_accessors.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model/value_ranges.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "LesniPrvek";
} // namespace

// ---- TPorostniSkupina ----

RUXA_DEFINE_CLASS(TPorostniSkupina, TLesniPlosnyPrvek, kUnit)

void TPorostniSkupina::DeclareProperties(ClassBuilder& b) {
    using T = TPorostniSkupina;
    // The first three names are the group's own labels for inherited fields, hence not stored
    // here.
    b.Float("PSK_P0", &T::Plocha0).NotStored();
    b.Float("PSK_V", &T::Vymera).NotStored();
    b.String("PLT_PSK", &T::PLT).NotStored();
    b.String("PSK", &T::GetPSK, &T::SetPSK);
    b.Integer("PRIB_VZD", &T::PRIB_VZD);
    b.Integer("CIL_HS", &T::CIL_HS);
    b.String("HOSP_TVAR", &T::HOSP_TVAR);
    b.String("TER_TYP", &T::TER_TYP);
    b.String("Terenni_skupina", &T::Terenni_skupina);
    b.Integer("Uzivatel", &T::Uzivatel);
    b.Integer("HOSP_ZP", &T::HOSP_ZP);
    b.String("DAN", &T::GetDAN, &T::SetDAN);
    b.String("PSK_TEXT", &T::PSK_TEXT);
    b.Integer("SRAFA", &T::SRAFA);
    b.Integer("ZPUSOB_P0135", &T::ZPUSOB_P0135);
    b.Float("TO_P_P0135", &T::TO_P_P0135);
    b.Float("Proc_P0135", &T::Proc_P0135);
    b.Float("ProcTO_P0135", &T::ProcTO_P0135);
    b.String("PSK_Nactene", &T::PSK_Nactene);
    b.String("StareOzn", &T::StareOzn);
    b.String("Face", &T::Face);
    b.String("BotanLok", &T::BotanLok);
    b.String("SegmVyv", &T::SegmVyv);
    b.String("TypManag", &T::TypManag);
    b.String("TxtNepis", &T::TxtNepis);
    b.String("KodPrirStan", &T::KodPrirStan);
    // From here on several fields carry a second, longer name. Only the first name is stored;
    // writing through either one changes the same field.
    b.String("TYP_STANOVISTE", &T::KodPrirStan).NotStored();
    b.String("Biotop", &T::Biotop);
    b.String("RSO", &T::RSO);
    b.String("Revize", &T::Revize);
    b.String("BIOTOP_REVIZE", &T::Revize).NotStored();
    b.String("Prioritni", &T::Prioritni);
    b.String("BIOTOP_PRIORITNI", &T::Prioritni).NotStored();
    b.Integer("Rok_Sum", &T::Rok_Sum);
    // The year belongs to Rok_Sum, although BIOTOP_REVIZE above is bound to Revize; the similar
    // names lead to two separate fields.
    b.Integer("BIOTOP_REVIZE_ROK", &T::Rok_Sum).NotStored();
    b.String("StupPriroz", &T::StupPriroz);
    b.String("STUPEN_PRIROZENOSTI", &T::StupPriroz).NotStored();
    b.Integer("PocetCasti", &T::PocetCasti);
    // Reading removes the blanks from the code, but writing goes through the same SetPSK as PSK,
    // with its normalization and duplicate check.
    b.String("PSK_XML", &T::GetPSK_XML, &T::SetPSK).NotStored();
    b.String("CeleOznaceni", &T::GetCeleOznaceni).NotStored();
    b.String("CeleOznaceniKratce", &T::GetCeleOznaceniKratce).NotStored();
    DeclareComputedValues(b);
    DeclareTableCodeNames(b, "TPorostniSkupina");
    // The hook has to stay below the plain declarations: moved up, its versions of the same names
    // would be replaced by the plain ones.
    DeclareAccessorsOfPorostniSkupina(b);
    DeclareListedRanges(b);
}

TPorostniSkupina::TPorostniSkupina() {
    // A new group starts with an area of 1, not 0.
    Plocha = 1.0;
}

bool TPorostniSkupina::GetMaSmazany() const {
    // The field is tested directly because GetSmazanyEtazMN is not const and would set up the
    // collection merely to answer the question.
    return TLesniPrvek::GetMaSmazany() || holds(smazaneEtaze_, "SmazanyEtazMN");
}

void TPorostniSkupina::SetPSK(const std::string& value) {
    // A refused code leaves the group as it was and is reported to the user. Code that must not
    // open a message can call TrySetPSK and handle the returned text itself.
    if (std::optional<std::string> refused = TrySetPSK(value)) BeepAndShowMessage(*refused);
}

std::optional<std::string> TPorostniSkupina::TrySetPSK(const std::string& value) {
    // Normalizing comes first so that the comparison and the duplicate search both work on the
    // form in which codes are kept.
    const std::string code = NormalizeDesignationPath(value);
    TLesniMnozina* set = OwnerSet();
    if (!set) {
        psk_ = code;
        // A group outside any set has nothing to collide with and gets its name directly: code 5
        // gives "SKUP 5". The prefix has to agree with PredponaName in TPorostniSkupinaMN.
        SetName("SKUP " + code);
        return std::nullopt;
    }
    // The group is itself a member of the set, so its present code would be found as a duplicate;
    // comparing with psk_ first lets the same code be set again. The return comes before any
    // change, so a refusal keeps both the old code and the old name.
    if (code != psk_ && set->HasPropertyValue("PSK", code)) return model_messages::DuplicateStandGroup(code);
    psk_ = code;
    NameInOwnerSet(*this, code);
    return std::nullopt;
}

std::string TPorostniSkupina::GetPSK_XML() const {
    return RemoveBlanks(psk_);
}

void TPorostniSkupina::SetDAN(const std::string& value) {
    dan_ = upperCase(value);
}

std::string TPorostniSkupina::GetCeleOznaceni() const {
    // A group without a stand still gets a designation, made of the label and its code alone, such
    // as " Skup: 5".
    TPorost* stand = OwnerPorost();
    return (stand ? stand->GetCeleOznaceni() : std::string()) + " Skup: " + psk_;
}

std::string TPorostniSkupina::GetCeleOznaceniKratce() const {
    TPorost* stand = OwnerPorost();
    return (stand ? stand->GetCeleOznaceniKratce() : std::string()) + RemoveBlanks(psk_);
}

TEtazMN* TPorostniSkupina::GetEtazMN() {
    return etaze_.adoptOrEnsure(*this);
}
TEtazMN* TPorostniSkupina::GetSmazanyEtazMN() {
    // Living and deleted storeys are held in sets of the same class, so the deleted ones need an
    // explicit name to be told apart. GetMaSmazany looks for the same name.
    return smazaneEtaze_.adoptOrEnsure(*this, "SmazanyEtazMN");
}
TEtaz* TPorostniSkupina::GetEtaz() {
    // The cast relies on the storey set holding only TEtaz elements. Without a current element the
    // result is null.
    return static_cast<TEtaz*>(GetEtazMN()->AktualniPrvek());
}
TElement* TPorostniSkupina::EtazIndexem(int index) {
    return GetEtazMN()->GetElement(index);
}

// ---- Non-forest land, other land, other areas ----

void TLesniPlosnyNeporostniPrvekKod::SetKod(int32_t value) {
    // Unlike TrySetPSK, this setter makes no duplicate check of its own and reports nothing; the
    // code is taken as given and becomes the element's name.
    kod_ = value;
    NameInOwnerSet(*this, std::to_string(value));
}

std::string TLesniPlosnyNeporostniPrvekKod::GetCeleOznaceniKratce() const {
    // The code follows the stand's short designation without a separator: stand "12A3" and code
    // 105 give "12A3105". `designation` below puts its label between the two.
    TPorost* stand = OwnerPorost();
    return (stand ? stand->GetCeleOznaceniKratce() : std::string()) + std::to_string(kod_);
}

std::string TLesniPlosnyNeporostniPrvekKod::designation(const char* label) const {
    TPorost* stand = OwnerPorost();
    return (stand ? stand->GetCeleOznaceniKratce() : std::string()) + label + std::to_string(kod_);
}

// The inherited fields under a kind's own names; `suffix` is "_BZL", "_JP" or "_OST".
template <class T> static void declareLandAliases(ClassBuilder& b, const std::string& suffix) {
    // The joined name is a temporary that lives until the end of the statement using it, so the
    // pointer from c_str() is valid only during that declaration.
    auto name = [&](const char* base) { return std::string(base) + suffix; };
    b.Integer(name("KVAL_P").c_str(), &T::KVAL_P).NotStored();
    b.Integer(name("KAT_PAR_KOD").c_str(), &T::KAT_PAR_KOD).NotStored();
    // KAT_PAR_KOD gets two names per kind, so for "_BZL" both KAT_PAR_KOD_BZL and POT_VLAST_BZL
    // read and write one field.
    b.Integer(name("POT_VLAST").c_str(), &T::KAT_PAR_KOD).NotStored();
    b.String(name("SKUPPARC").c_str(), &T::SKUPPARC).NotStored();
}

// The inventory number and the owner numbers under a kind's own names.
template <class T> static void declareLandTail(ClassBuilder& b, const std::string& suffix) {
    b.String(("INV_CIS" + suffix).c_str(), &T::INV_CIS).NotStored();
    b.String(("CISLO_TEL" + suffix).c_str(), &T::GetCISLO_TEL_Lom, &T::SetCISLO_TEL_Lom).NotStored();
}

RUXA_DEFINE_CLASS(TBezlesi, TLesniPlosnyNeporostniPrvek, kUnit)

void TBezlesi::DeclareProperties(ClassBuilder& b) {
    using T = TBezlesi;
    b.Integer("BZL", &T::GetKod, &T::SetKod);
    b.String("BZL_VYUZ", &T::BZL_VYUZ);
    b.Float("BZL_P0", &T::Plocha0).NotStored();
    b.Float("BZL_V", &T::Vymera).NotStored();
    // The area goes through GetPlocha and SetPlocha, while BZL_P0 and BZL_V above are bound
    // straight to their fields.
    b.Float("BZL_P", &T::GetPlocha, &T::SetPlocha).NotStored();
    DeclareLandAreaValues(b, "BZL");
    declareLandAliases<T>(b, "_BZL");
    b.String("PLT_BZL", &T::PLT).NotStored();
    b.String("LT_BZL", &T::LT).NotStored();
    // SLT_BZL and SLT_XML are plain views of SLT at this point; the accessor hook below declares
    // both again.
    b.String("SLT_BZL", &T::SLT).NotStored();
    b.String("SLT_XML", &T::SLT).NotStored();
    b.Integer("LVS_BZL", &T::LVS).NotStored();
    b.String("BZL_MNG_REZIM", &T::MNG_REZIM).NotStored();
    b.String("BZL_DRUH", &T::VYUZITI).NotStored();
    declareLandTail<T>(b, "_BZL");
    b.String("CeleOznaceni", &T::GetCeleOznaceni).NotStored();
    b.String("CeleOznaceniKratce", &T::GetCeleOznaceniKratce).NotStored();
    b.String("MAJ_NAZ_BZL", &TBezlesi::GetMAJ_NAZ).NotStored();
    DeclareTableCodeNames(b, "TBezlesi");
    b.Bool("BZL_DRUHVPoradku", &T::GetDRUHVPoradku).NotStored();
    DeclareAccessorsOfBezlesi(b);
    DeclareListedRanges(b);
}

RUXA_DEFINE_CLASS(TJinyPozemek, TLesniPlosnyNeporostniPrvek, kUnit)

void TJinyPozemek::DeclareProperties(ClassBuilder& b) {
    using T = TJinyPozemek;
    b.Integer("JP", &T::GetKod, &T::SetKod);
    b.String("JP_PUPFL", &T::JP_PUPFL);
    b.String("DRUH_POZ", &T::DRUH_POZ);
    b.String("DRUH_POZ_JP", &T::DRUH_POZ).NotStored();
    b.String("JP_VYUZ", &T::JP_VYUZ);
    b.Float("JP_P0", &T::Plocha0).NotStored();
    b.Float("JP_V", &T::Vymera).NotStored();
    b.Float("JP_P", &T::GetPlocha, &T::SetPlocha).NotStored();
    DeclareLandAreaValues(b, "JP");
    declareLandAliases<T>(b, "_JP");
    b.String("SLT_XML", &T::SLT).NotStored();
    b.Integer("LVS_JP", &T::LVS).NotStored();
    b.String("JP_MNG_REZIM", &T::MNG_REZIM).NotStored();
    // JP_DRUH leads to VYUZITI, not to DRUH_POZ, which has its own two names above; BZL_DRUH and
    // OP_DRUH are bound in the same way.
    b.String("JP_DRUH", &T::VYUZITI).NotStored();
    declareLandTail<T>(b, "_JP");
    b.String("CeleOznaceni", &T::GetCeleOznaceni).NotStored();
    b.String("CeleOznaceniKratce", &T::GetCeleOznaceniKratce).NotStored();
    b.String("MAJ_NAZ_JP", &TJinyPozemek::GetMAJ_NAZ).NotStored();
    DeclareTableCodeNames(b, "TJinyPozemek");
    b.Bool("JP_DRUHVPoradku", &T::GetDRUHVPoradku).NotStored();
    DeclareAccessorsOfJinyPozemek(b);
    DeclareListedRanges(b);
}

RUXA_DEFINE_CLASS(TOstatni, TLesniPlosnyNeporostniPrvek, kUnit)

void TOstatni::DeclareProperties(ClassBuilder& b) {
    using T = TOstatni;
    b.Integer("OP", &T::GetKod, &T::SetKod);
    // The code, the use and the areas appear under both OP and OST names. OP and OP_VYUZ are the
    // stored ones, so renaming them would affect saved data, while their OST forms are views.
    b.Integer("OST", &T::GetKod, &T::SetKod).NotStored();
    b.String("DRUH_POZ", &T::DRUH_POZ);
    b.String("DRUH_POZ_OST", &T::DRUH_POZ).NotStored();
    b.String("OP_VYUZ", &T::OP_VYUZ);
    b.String("OST_VYUZ", &T::OP_VYUZ).NotStored();
    b.Float("OP_P0", &T::Plocha0).NotStored();
    b.Float("OST_P0", &T::Plocha0).NotStored();
    b.Float("OP_V", &T::Vymera).NotStored();
    b.Float("OST_V", &T::Vymera).NotStored();
    b.Float("OP_P", &T::GetPlocha, &T::SetPlocha).NotStored();
    DeclareAreaTexts(b, "OP");
    b.Float("OST_P", &T::GetPlocha, &T::SetPlocha).NotStored();
    DeclareLandAreaValues(b, "OST");
    declareLandAliases<T>(b, "_OST");
    b.String("OP_DRUH", &T::VYUZITI).NotStored();
    declareLandTail<T>(b, "_OST");
    b.String("CeleOznaceni", &T::GetCeleOznaceni).NotStored();
    b.String("CeleOznaceniKratce", &T::GetCeleOznaceniKratce).NotStored();
    b.String("MAJ_NAZ_OST", &TOstatni::GetMAJ_NAZ).NotStored();
    DeclareTableCodeNames(b, "TOstatni");
    b.Bool("OP_DRUHVPoradku", &T::GetDRUHVPoradku).NotStored();
    DeclareAccessorsOfOstatni(b);
    DeclareListedRanges(b);
}

// ---- The sets ----

RUXA_DEFINE_CLASS(TPorostniSkupinaMN, TLesniMnozina, kUnit)
void TPorostniSkupinaMN::DeclareProperties(ClassBuilder&) {}
TPorostniSkupinaMN::TPorostniSkupinaMN() {
    SetElementClass(TPorostniSkupina::StaticClass());
    // The set takes any TPorostniSkupina but makes its new elements as TPorostniSkupinaMoje, which
    // derives from it and declares no further properties.
    SetCreatedClass(TPorostniSkupinaMoje::StaticClass());
    PredponaName = "SKUP";
}
// Names are normalized as in TrySetPSK. Otherwise a group could be created or selected under a
// spelling that differs from its kept code.
void TPorostniSkupinaMN::SetNovyPrvek(const std::string& value) {
    TLesniMnozina::SetNovyPrvek(NormalizeDesignationPath(value));
}
void TPorostniSkupinaMN::SetJmenoAktualnihoPrvku(const std::string& value) {
    TLesniMnozina::SetJmenoAktualnihoPrvku(NormalizeDesignationPath(value));
}

RUXA_DEFINE_CLASS(TBezlesiMN, TLesniMnozina, kUnit)
void TBezlesiMN::DeclareProperties(ClassBuilder&) {}
TBezlesiMN::TBezlesiMN() {
    SetElementClass(TBezlesi::StaticClass());
    PredponaName = "BZL";
}

RUXA_DEFINE_CLASS(TJinyPozemekMN, TLesniMnozina, kUnit)
void TJinyPozemekMN::DeclareProperties(ClassBuilder&) {}
TJinyPozemekMN::TJinyPozemekMN() {
    SetElementClass(TJinyPozemek::StaticClass());
    // The name prefix is "JINE", although the properties of the elements use "JP".
    PredponaName = "JINE";
}

RUXA_DEFINE_CLASS(TOstatniMN, TLesniMnozina, kUnit)
void TOstatniMN::DeclareProperties(ClassBuilder&) {}
TOstatniMN::TOstatniMN() {
    SetElementClass(TOstatni::StaticClass());
    // The prefix follows the OST names, although the code is stored as OP.
    PredponaName = "OST";
}

RUXA_DEFINE_CLASS(TPorostniSkupinaMoje, TPorostniSkupina, kUnit)
void TPorostniSkupinaMoje::DeclareProperties(ClassBuilder&) {}

} // namespace ruxa

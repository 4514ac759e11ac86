// Area and afforestation texts, the felling-derivation code, code texts, the office code from a
// cadastre, the growth-table increments of a species row and the print options of the list of
// units; and the hooks that add every family of stand accessors to its class.

#include "model/stand_accessors.h"

#include <array>

#include "codelists/ciselnik.h"
#include "codelists/forestry_functions.h"
#include "codelists/number_helpers.h"
#include "codelists/text_helpers.h"
#include "framework/string_helpers.h"
#include "model/forest_entries.h"
#include "model/function_access.h"
#include "model/management_set_choice.h"
#include "model/model_messages.h"
#include "model/model_settings.h"
#include "model/multi_valued_codes.h"
#include "model/owner_register.h"
#include "model/stand_accessor_parts.h"
#include "model/stand_parts.h"
#include "model/stand_values.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

namespace {

using Plosny = TLesniPlosnyPrvek;

// ---- area texts ----

// Width 6 and 2 decimals with the system's decimal separator.
std::string areaColumnText(double value) {
    return FormatFixed(6, 2, value);
}
// Blanks removed, either decimal separator, 0 when unreadable.
double areaFromText(const std::string& text) {
    return ParseFloatAnySep(RemoveBlanks(text));
}

// The text shows what GetPlocha answers, while setPlocha below writes the Plocha field directly;
// vymeraSt reads its field without a getter.
std::string plochaSt(Plosny& e) {
    return areaColumnText(e.GetPlocha());
}
std::string vymeraSt(Plosny& e) {
    return areaColumnText(e.Vymera);
}
// The three setters store whatever areaFromText makes of the text: "1 234,50" loses its blank and
// becomes 1234.5, and unreadable text overwrites the field with 0 instead of keeping the old area.
void setPlocha(Plosny& e, const std::string& text) {
    e.Plocha = areaFromText(text);
}
void setPlocha0(Plosny& e, const std::string& text) {
    e.Plocha0 = areaFromText(text);
}
void setVymera(Plosny& e, const std::string& text) {
    e.Vymera = areaFromText(text);
}
std::string pXml(Plosny& e) {
    return e.GetP_XML();
}
std::string vXml(Plosny& e) {
    return e.GetV_XML();
}
std::string p0Xml(Plosny& e) {
    return e.GetP0_XML();
}

// The exchange area texts of a kind, now also written; and the column texts where the kind has them.
void declareAreaTexts(ClassBuilder& b, const std::string& prefix, bool columnTexts) {
    // The _XML and _st names of one area share a setter, so writing either form changes the same
    // field. None of them is stored, since they are only other views of that field.
    DeclareFunctions<Plosny, std::string>(b, prefix + "_P_XML", pXml, setPlocha).NotStored();
    DeclareFunctions<Plosny, std::string>(b, prefix + "_P0_XML", p0Xml, setPlocha0).NotStored();
    DeclareFunctions<Plosny, std::string>(b, prefix + "_V_XML", vXml, setVymera).NotStored();
    if (!columnTexts) return;
    DeclareFunctions<Plosny, std::string>(b, prefix + "_P_st", plochaSt, setPlocha).NotStored();
    DeclareFunctions<Plosny, std::string>(b, prefix + "_V_st", vymeraSt, setVymera).NotStored();
}

std::string zalPSt(TZalesneni& r) {
    return areaColumnText(r.ZAL_P);
}
void setZalPSt(TZalesneni& r, const std::string& text) {
    r.ZAL_P = areaFromText(text);
}

// ---- office code from a cadastre ----

void setOfficeFromCadastreCode(Plosny& e, const int32_t& code) {
    // Integer division drops the last five digits: 1234567 gives 12. A code below 100000 gives 0,
    // and that 0 is still handed to SetOfficeCode.
    accessors::SetOfficeCode(e, code / 100000);
}

void setOfficeFromCadastreTable(Plosny& e, const int32_t& code) {
    // Office stays 0 when there are no code lists, when the lookup finds nothing or when its text
    // starts with '*'. Unlike the six-digit variant below, this setter then passes the 0 on, so
    // the element's earlier code is not kept.
    int32_t office = 0;
    if (tciselnik* lists = e.GetCiselnik()) {
        const std::string orp =
            LookupCodeText(lists->Table(CodeTable::tb_Katastry), "Kod", std::to_string(code), "ORP", false);
        if (!orp.empty() && orp[0] != '*') office = DigitsToInt(orp);
    }
    accessors::SetOfficeCode(e, office);
}

// Only a found code is stored: an unknown cadastre, or tables that are missing, keep the office
// code that the element has.
void setOfficeFromSixDigitCadastre(Plosny& e, const int32_t& code) {
    tciselnik* lists = e.GetCiselnik();
    db::Table* cadastres = lists ? lists->Table(CodeTable::tb_KU6b) : nullptr;
    db::Table* municipalities = lists ? lists->Table(CodeTable::tbObce6) : nullptr;
    if (!cadastres || !municipalities) return;
    if (const int32_t orp = OrpCodeFromCadastre(code, *cadastres, *municipalities); orp != 0)
        accessors::SetOfficeCode(e, orp);
}

// ---- storey ----

std::string zalDruhEtaz(TEtaz& e) {
    return e.GetZAL_DRUH();
}
double zalPEtaz(TEtaz& e) {
    return e.GetZAL_P();
}
// -1 marks a storey without its own percentage, and GetPROC_HS then supplies the value. Writing -1
// through the setter therefore returns the storey to that fallback, whereas 0 counts as an own
// value. HasOwnM_TEZ_PROC has to use the same marker.
int32_t mTezProc(TEtaz& e) {
    return e.M_TEZ_PROC == -1 ? e.GetPROC_HS() : e.M_TEZ_PROC;
}
void setMTezProc(TEtaz& e, const int32_t& value) {
    e.M_TEZ_PROC = value;
}

// The felling-derivation code from the stand's categories and special statuses and the group's
// protection codes: "I" (derived inductively) or "D".
std::string derivedFellingKind(TEtaz& e) {
    // A missing group also means no stand, and both blocks below are skipped, giving "D". The
    // first condition that holds decides the code, so the order of the tests affects only the work
    // done, not the result.
    TPorostniSkupina* group = e.OwnerPorostniSkupina();
    TPorost* stand = group ? group->OwnerPorost() : nullptr;
    if (stand) {
        // Only the beginning of the category counts once blanks are gone: " 21 b" matches, "121"
        // does not.
        for (TElement* k : stand->GetKategorie1MN()->Elements())
            if (auto* entry = dynamic_cast<TKategorie1*>(k);
                entry && RemoveBlanks(entry->KATEGORIE).rfind("21", 0) == 0)
                return "I";
        // A stand without a unit counts as not VerzeProTormanov, so status 2 gives "I" there too.
        // With that flag set, status 2 alone no longer does; 6, 10 and 11 are unaffected.
        TLHC* unit = stand->OwnerLHC();
        const bool tormanov = unit && unit->VerzeProTormanov;
        for (TElement* z : stand->GetZvlStMN()->Elements())
            if (auto* status = dynamic_cast<TZvlSt*>(z)) {
                const int32_t number = DigitsToInt(status->ZVL_STATUT);
                if (number == 6 || number == 10 || number == 11 || (number == 2 && !tormanov)) return "I";
            }
    }
    if (group) {
        // One digit from 1 to 9 anywhere in the list is enough. A list whose only digits are zeros
        // passes on to the single codes below.
        if (group->GetNPR_KODmn()->GetDollarList().find_first_of("123456789") != std::string::npos)
            return "I";
        if (group->PR_KOD > 0 || group->CHKO_Z_KOD == 1 || group->NP_Z_KOD == 1) return "I";
    }
    return "D";
}

// The code is worked out afresh on each read: from GetODVOZ_TEZzHS when the model setting asks for
// it, otherwise from the categories, statuses and protection codes. The derivation itself does not
// look at the ODVOZ_TEZ field.
std::string odvozTez(TEtaz& e) {
    return modelSettings().ODVOZ_TEZzHS ? e.GetODVOZ_TEZzHS() : derivedFellingKind(e);
}
void setOdvozTez(TEtaz& e, const std::string& value) {
    e.ODVOZ_TEZ = value;
}

// ---- stand ----

std::string pasOhrXml(TPorost& s) {
    const std::string code = s.GetPAS_OHR();
    return code.empty() || code == "-" ? "D" : code;
}
void setPasOhr(TPorost& s, const std::string& value) {
    s.SetPAS_OHR(value);
}
// Blanks are taken out only on reading; setLesObl passes its text on unchanged. The LES_PODOBL
// pair works the same way.
std::string lesOblXml(TPorost& s) {
    return RemoveBlanks(s.GetLES_OBL());
}
void setLesObl(TPorost& s, const std::string& value) {
    s.SetLES_OBL(value);
}
std::string lesPodoblXml(TPorost& s) {
    return RemoveBlanks(s.GetLES_PODOBL());
}
void setLesPodobl(TPorost& s, const std::string& value) {
    s.SetLES_PODOBL(value);
}

// ---- species row ----

constexpr uint8_t kMapBlockKind = 6;

// The substitute codes need both data kind 6 and a PROC_SOUS of exactly 100; at 99 the row keeps
// the code from GetDR_ZKR. tableIncrements asks for the species here too, so such rows are looked
// up in the growth table as SOJ or SOL.
std::string drZkr(TDrevina& r) {
    if (r.GetDataKind() == kMapBlockKind && r.PROC_SOUS == 100) return r.GetJehlicnaty() ? "SOJ" : "SOL";
    return r.GetDR_ZKR();
}
void setDrZkr(TDrevina& r, const std::string& value) {
    r.SetDR_ZKR(value);
}

// Both damage texts use the one joining mark given here, so changing it alters the two properties
// together.
std::string damageRowsJoined(TDrevina& r, const char* property) {
    return r.GetPoskozeniMN()->JoinPropertyValues(property, "@$&");
}
std::string damageInWords(TDrevina& r) {
    return damageRowsJoined(r, "POSKOZ_Slovne");
}
std::string damageInNumbers(TDrevina& r) {
    return damageRowsJoined(r, "POSKOZ_Ciselne");
}

// Current increment, mean height increment and mean total production of the row from the growth
// table; all 0 without code lists, growth table or storey.
std::array<int, 3> tableIncrements(TDrevina& r) {
    // The braces set all three values to 0, which is what the early return below hands back.
    std::array<int, 3> result{};
    TEtaz* storey = r.OwnerEtaz();
    tciselnik* lists = r.GetCiselnik();
    db::Table* table = lists ? lists->Table(CodeTable::Tb_RustTab) : nullptr;
    if (!storey || !table) return result;
    DbGrowthTable growth(*table);
    // The three slots are filled in the order current, mean height and mean total; the getters
    // below pick them by index and depend on that order. Age and rotation come from the storey,
    // the site class from the row.
    GrowthTableIncrements(growth, drZkr(r), storey->VEK, r.BON_A, storey->OBMYTI,
                          modelSettings().DebarkedVolumes, result[0], result[1], result[2]);
    return result;
}
// Each of the three table getters runs the complete lookup and keeps one number, so reading all
// three costs three lookups.
int32_t beznyPrirTab(TDrevina& r) {
    return tableIncrements(r)[0];
}
int32_t pmpTab(TDrevina& r) {
    return tableIncrements(r)[1];
}
int32_t cppTab(TDrevina& r) {
    return tableIncrements(r)[2];
}
double redukovanaPlocha(TDrevina& r) {
    TEtaz* storey = r.OwnerEtaz();
    if (!storey) return 0;
    // ZAKM counts in tenths and ZAST in percent. With ZAKM 8, ETAZ_PP 2.5 and ZAST 60 the result
    // is 0.8 * 2.5 * 0.6 = 1.2. The divisors are floating-point so that whole-number fields do not
    // lose their fraction.
    return storey->ZAKM / 10.0 * storey->ETAZ_PP * r.ZAST / 100.0;
}
int32_t beznyPrirSkut(TDrevina& r) {
    // Only the current increment is cut to 0 by a GetDR_ZAS_CEL of 0 or less; pmpSkut and cppSkut
    // have no such test. Otherwise a table value of 7 on a reduced area of 1.2 gives 8.4, rounded
    // to 8.
    if (r.GetDR_ZAS_CEL() <= 0) return 0;
    return RoundEven(beznyPrirTab(r) * redukovanaPlocha(r));
}
int32_t pmpSkut(TDrevina& r) {
    return RoundEven(pmpTab(r) * redukovanaPlocha(r));
}
int32_t cppSkut(TDrevina& r) {
    return RoundEven(cppTab(r) * redukovanaPlocha(r));
}
int32_t drCbp(TDrevina& r) {
    // A positive DR_CBP wins over the computed increment; writing 0 or a negative number brings
    // the computed one back.
    const int32_t value = r.DR_CBP > 0 ? r.DR_CBP : beznyPrirSkut(r);
    if (value < 1000) return value;
    // The result is held to three digits: 999 passes silently, 1000 shows the message and is
    // returned as 999. The field itself is not changed, so the message appears again on every
    // further read.
    dialogs().showMessage(model_messages::CbpTooLarge(r.GetCeleOznaceni()));
    return 999;
}
void setDrCbp(TDrevina& r, const int32_t& value) {
    r.DR_CBP = value;
}

// The position of a text is its code, used in both directions below. Reordering the list would
// change the meaning of codes already in use, and the fallback 2 relies on "podle dat" staying
// last.
constexpr std::array<const char*, 3> kPrintOptions = {"tisknout", "netisknout", "podle dat"};

} // namespace

// ---- the print options ----

void PrintOptionToText(int32_t code, std::string& text) {
    // The test for negative codes must come before the cast, which would turn them into huge
    // indexes.
    if (code >= 0 && code < static_cast<int32_t>(kPrintOptions.size()))
        text = kPrintOptions[static_cast<size_t>(code)];
}

int32_t PrintOptionFromText(const std::string& text) {
    // The entries of kPrintOptions are lower case, so lowering the input is enough: "Tisknout"
    // gives 0. Blanks are not trimmed, so " tisknout" falls through to 2.
    const std::string lower = lowerCase(text);
    for (size_t i = 0; i < kPrintOptions.size(); ++i)
        if (lower == kPrintOptions[i]) return static_cast<int32_t>(i);
    return 2;
}

// ---- the hooks ----

bool TLesniPlosnyPrvek::HasOwnSLT() const {
    return !RemoveBlanks(SLT).empty();
}
bool TEtaz::HasOwnM_TEZ_PROC() const {
    return M_TEZ_PROC != -1;
}
// The small threshold keeps rounding remnants from counting as an area: 0.0005 is none, 0.01 is
// one.
bool TEtaz::HasOwnZAL_P_TAX() const {
    return ZAL_P_TAX > 0.001;
}
// False only when afforestation rows exist and ZAL_DRUH holds no positive number. Without rows the
// answer is true even for an empty ZAL_DRUH.
bool TEtaz::HasOwnZAL_DRUH() const {
    const TZalesneniMN* rows = ZalesneniIfAny();
    return !rows || rows->GetCount() == 0 || DigitsToInt(ZAL_DRUH) > 0;
}
// The test must stay the same as in drCbp, or a computed increment could be stored as the row's
// own.
bool TDrevina::HasOwnDR_CBP() const {
    return DR_CBP > 0;
}

void DeclareAccessorsOfLHC(ClassBuilder& b) {
    accessors::DeclareExchangeOfLHC(b);
}

void DeclareAccessorsOfPorost(ClassBuilder& b) {
    DeclareFunctions<TPorost, std::string>(b, "PAS_OHR_XML", pasOhrXml, setPasOhr).NotStored();
    DeclareFunctions<TPorost, std::string>(b, "LES_OBL_XML", lesOblXml, setLesObl).NotStored();
    DeclareFunctions<TPorost, std::string>(b, "LES_PODOBL_XML", lesPodoblXml, setLesPodobl).NotStored();
    accessors::DeclareExchangeOfPorost(b);
    accessors::DeclareSummariesOfPorost(b);
}

void DeclareAccessorsOfPlosnyPrvek(ClassBuilder& b) {
    // These three properties can only be written: the cadastre code is turned into an office code
    // and is not kept. They differ on failure, as the first always passes on its quotient, the
    // second passes on 0 and the third leaves the old code.
    DeclareSetter<Plosny, int32_t>(b, "LES_URAD_Z_KU_KOD", setOfficeFromCadastreCode).NotStored();
    DeclareSetter<Plosny, int32_t>(b, "NactiORPzKU", setOfficeFromCadastreTable).NotStored();
    DeclareSetter<Plosny, int32_t>(b, "NactiORPzKU6", setOfficeFromSixDigitCadastre).NotStored();
    accessors::DeclareExchangeOfPlosnyPrvek(b);
    accessors::DeclareSummariesOfPlosnyPrvek(b);
}

void DeclareAccessorsOfNeporostniPrvek(ClassBuilder& b) {
    accessors::DeclareSummariesOfNeporostniPrvek(b);
}

void DeclareAccessorsOfPorostniSkupina(ClassBuilder& b) {
    declareAreaTexts(b, "PSK", false);
    accessors::DeclareFellingAreasOfGroup(b);
    accessors::DeclareExchangeOfPorostniSkupina(b);
    accessors::DeclareSummariesOfPorostniSkupina(b);
}

void DeclareAccessorsOfBezlesi(ClassBuilder& b) {
    declareAreaTexts(b, "BZL", true);
    accessors::DeclareExchangeOfLand(b, "BZL");
    accessors::DeclareSummariesOfLand(b, "BZL");
}

void DeclareAccessorsOfJinyPozemek(ClassBuilder& b) {
    declareAreaTexts(b, "JP", true);
    accessors::DeclareExchangeOfLand(b, "JP");
    accessors::DeclareSummariesOfLand(b, "JP");
}

void DeclareAccessorsOfOstatni(ClassBuilder& b) {
    // The land has two sets of names over the same fields. The OP names get only the exchange
    // texts here, the OST names the column texts as well. There is no DeclareSummariesOfLand call
    // because that function takes only "BZL" and "JP".
    declareAreaTexts(b, "OP", false);
    declareAreaTexts(b, "OST", true);
    accessors::DeclareExchangeOfLand(b, "OST");
}

void DeclareAccessorsOfEtaz(ClassBuilder& b) {
    DeclareFunctions<TEtaz, std::string>(b, "ZAL_DRUH_ETAZ", zalDruhEtaz).NotStored();
    DeclareFunctions<TEtaz, double>(b, "ZAL_P_ETAZ", zalPEtaz).NotStored();
    // Without this condition the fallback from GetPROC_HS would be saved and come back on loading
    // as the storey's own percentage.
    DeclareFunctions<TEtaz, int32_t>(b, "M_TEZ_PROC", mTezProc, setMTezProc)
        .StoredIf(&TEtaz::HasOwnM_TEZ_PROC);
    DeclareFunctions<TEtaz, std::string>(b, "ODVOZ_TEZ", odvozTez, setOdvozTez);
    DeclareManagementSetChoice(b);
    accessors::DeclareFellingAreasOfStorey(b);
    accessors::DeclareExchangeOfEtaz(b);
    accessors::DeclareSummariesOfEtaz(b);
}

void DeclareAccessorsOfDrevina(ClassBuilder& b) {
    DeclareFunctions<TDrevina, std::string>(b, "DR_ZKR", drZkr, setDrZkr);
    DeclareFunctions<TDrevina, std::string>(b, "Poskozeni_Slovne_Prelamane", damageInWords).NotStored();
    DeclareFunctions<TDrevina, std::string>(b, "Poskozeni_Ciselne_Prelamane", damageInNumbers).NotStored();
    DeclareFunctions<TDrevina, int32_t>(b, "BeznyPrirTab", beznyPrirTab).NotStored();
    DeclareFunctions<TDrevina, int32_t>(b, "PMPTab", pmpTab).NotStored();
    DeclareFunctions<TDrevina, int32_t>(b, "CPPTab", cppTab).NotStored();
    DeclareFunctions<TDrevina, double>(b, "RedukovanaPlocha", redukovanaPlocha).NotStored();
    DeclareFunctions<TDrevina, int32_t>(b, "BeznyPrirSkut", beznyPrirSkut).NotStored();
    DeclareFunctions<TDrevina, int32_t>(b, "PMPSkut", pmpSkut).NotStored();
    // DR_PMP and DR_CPP are second names of PMPSkut and CPPSkut. DR_CBP is not a plain second name
    // of BeznyPrirSkut: it prefers the row's own value and is capped at 999.
    DeclareFunctions<TDrevina, int32_t>(b, "DR_PMP", pmpSkut).NotStored();
    DeclareFunctions<TDrevina, int32_t>(b, "CPPSkut", cppSkut).NotStored();
    DeclareFunctions<TDrevina, int32_t>(b, "DR_CPP", cppSkut).NotStored();
    DeclareFunctions<TDrevina, int32_t>(b, "DR_CBP", drCbp, setDrCbp).StoredIf(&TDrevina::HasOwnDR_CBP);
    accessors::DeclareExchangeOfDrevina(b);
    accessors::DeclareSummariesOfDrevina(b);
}

void DeclareAccessorsOfZalesneni(ClassBuilder& b) {
    DeclareFunctions<TZalesneni, std::string>(b, "ZAL_P_st", zalPSt, setZalPSt).NotStored();
    accessors::DeclareExchangeOfZalesneni(b);
}

void DeclareAccessorsOfPoskozeni(ClassBuilder& b) {
    accessors::DeclareExchangeOfPoskozeni(b);
}

void DeclareAccessorsOfKategorie1(ClassBuilder& b) {
    accessors::DeclareSummariesOfKategorie1(b);
}

} // namespace ruxa

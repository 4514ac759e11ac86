// The exchange forms (_XML, _xml) of the stand model's values and the codes translated between
// data sources: number texts that always carry a decimal point, code texts, the unit header's
// exchange code through the two translation tables, office codes with their ORP marker, the owner
// as one six-character text and the forest manager registered in the code lists.

#include <optional>

#include "codelists/ciselnik.h"
#include "codelists/designations.h"
#include "codelists/number_helpers.h"
#include "codelists/sql_texts.h"
#include "codelists/text_helpers.h"
#include "framework/string_helpers.h"
#include "model/code_list_elements.h"
#include "model/function_access.h"
#include "model/model_messages.h"
#include "model/model_settings.h"
#include "model/stand_accessor_parts.h"
#include "model/stand_parts.h"
#include "model/stand_values.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {

using Plosny = TLesniPlosnyPrvek;

// ---- number texts ----

// "%.2f" with a decimal point whatever the decimal separator of the system.
std::string pointText(double value) {
    // Under a comma locale the formatted text may be "12,50"; the replacement makes it "12.50". A
    // zero gives "0.00", not an empty text.
    return CommaToDot(Format("%.2f", {value}));
}
// Rounded to hundredths first (halves to even), then formatted.
std::string roundedPointText(double value) {
    return pointText(RoundEvenHundredths(value));
}
// Blanks are removed before parsing, so a padded text such as "  1.50" is read as 1.5.
double fromBareText(const std::string& text) {
    return ParseFloatAnySep(RemoveBlanks(text));
}
// The decimal text of a code, empty for 0.
std::string codeText(int32_t value) {
    return value == 0 ? std::string() : std::to_string(value);
}

// Only the text is rounded; the field keeps its precision until a text is written back, which then
// replaces it with hundredths. The rounded storey areas below behave alike.
std::string plochaDrevinyXml(TDrevina& r) {
    return roundedPointText(r.PLOCHA_DREVINY);
}
void setPlochaDrevinyXml(TDrevina& r, const std::string& t) {
    r.PLOCHA_DREVINY = TextToFloatOrZero(t);
}
// The volume comes from GetHMOT and is declared without a setter, so it can be read but not
// written under its exchange name.
std::string hmotXml(TDrevina& r) {
    return pointText(r.GetHMOT());
}

std::string tvPXml(TEtaz& e) {
    return roundedPointText(e.TV_P);
}
void setTvPXml(TEtaz& e, const std::string& t) {
    e.TV_P = ParseFloatAnySep(t);
}
std::string toPXml(TEtaz& e) {
    return roundedPointText(e.TO_P);
}
void setToPXml(TEtaz& e, const std::string& t) {
    e.TO_P = ParseFloatAnySep(t);
}
std::string proPXml(TEtaz& e) {
    return roundedPointText(e.PRO_P);
}
void setProPXml(TEtaz& e, const std::string& t) {
    e.PRO_P = ParseFloatAnySep(t);
}
std::string etazPpXml(TEtaz& e) {
    return pointText(e.ETAZ_PP);
}
void setEtazPpXml(TEtaz& e, const std::string& t) {
    e.ETAZ_PP = fromBareText(t);
}
std::string etazPsXml(TEtaz& e) {
    return pointText(e.ETAZ_PS);
}
void setEtazPsXml(TEtaz& e, const std::string& t) {
    e.ETAZ_PS = fromBareText(t);
}
std::string tvybPXml(TEtaz& e) {
    return pointText(e.TVYB_P);
}
void setTvybPXml(TEtaz& e, const std::string& t) {
    e.TVYB_P = TextToFloatOrZero(t);
}
// The afforestation area: empty for 0, else width 6 with 2 decimals, a point and no blanks.
std::string zalPXml(TEtaz& e) {
    const double area = e.GetZAL_P();
    // An area of 2.5 is padded to six places and leaves as "2.50". An area of 0 leaves as an empty
    // text, unlike the other areas, which give "0.00".
    return area == 0 ? std::string() : RemoveBlanks(CommaToDot(FormatFixed(6, 2, area)));
}
void setZalPXml(TEtaz& e, const std::string& t) {
    // The area goes in through SetZAL_P_TAX, not through a plain field assignment as with the
    // other areas.
    e.SetZAL_P_TAX(ParseFloatAnySep(t));
}

std::string mvychXml(TLHC& u) {
    return pointText(u.MVYCH_DO40);
}
void setMvychXml(TLHC& u, const std::string& t) {
    u.MVYCH_DO40 = TextToFloatOrZero(t);
}
std::string vychXml(TLHC& u) {
    return pointText(u.VYCH_DO40);
}
void setVychXml(TLHC& u, const std::string& t) {
    u.VYCH_DO40 = TextToFloatOrZero(t);
}

// ---- code texts ----

std::string poskozDXml(TPoskozeni& p) {
    return codeText(p.GetPOSKOZ_D());
}
void setPoskozDXml(TPoskozeni& p, const std::string& t) {
    p.SetPOSKOZ_D(DigitsToInt(t));
}
std::string poskozRXml(TPoskozeni& p) {
    // The zero test looks at the stored POSKOZ_R, while the text shows the number from
    // GetPOSKOZ_R10.
    return p.POSKOZ_R == 0 ? std::string() : std::to_string(p.GetPOSKOZ_R10());
}
void setPoskozRXml(TPoskozeni& p, const std::string& t) {
    // The exchange form counts in tens: "3" is stored as 30.
    p.POSKOZ_R = DigitsToInt(t) * 10;
}

std::string bonAXml(TDrevina& r) {
    return codeText(r.BON_A);
}
void setBonAXml(TDrevina& r, const std::string& t) {
    // The write goes through SetBON_A while the read takes the field. For BON_R below it is the
    // other way round: the read uses GetBON_R and the write sets the field directly.
    r.SetBON_A(DigitsToInt(t));
}
std::string bonRXml(TDrevina& r) {
    return codeText(r.GetBON_R());
}
void setBonRXml(TDrevina& r, const std::string& t) {
    r.BON_R = DigitsToInt(t);
}

std::string schuKodXml(Plosny& e) {
    // A code of 0 is written as "0" here, whereas codeText would leave it empty.
    return std::to_string(e.SCHU_KOD);
}
void setSchuKodXml(Plosny& e, const std::string& t) {
    e.SCHU_KOD = DigitsToInt(t);
}

// Registers the code as a new entry of the set (through NovyPrvek); True when that made one.
TElement* registerCode(TLesniMnozina& set, const std::string& text) {
    // The growth of the list shows whether SetNovyPrvek added an entry. A code that adds none
    // gives null, so callers fill in only new entries and leave the data of known ones alone.
    const int32_t before = set.GetCount();
    set.SetNovyPrvek(text);
    return set.GetCount() > before ? set.AktualniPrvek() : nullptr;
}

std::string kuKodXml(Plosny& e) {
    return codeText(e.KU_KOD);
}
void setKuKodXml(Plosny& e, const std::string& t) {
    // The code is entered in the list of cadastral areas with its text as received, while the
    // element keeps the number. Without code lists only the number is set.
    if (TCiselKadex* lists = e.GetciselKadexOwnEnt())
        if (auto* entry = dynamic_cast<TKodPopis*>(registerCode(*lists->GetkatastryMN(), t))) entry->Kod = t;
    e.KU_KOD = DigitsToInt(t);
}

std::string pltXml(Plosny& e) {
    // The mark "***" leaves as "0" and a blank value as an empty text; anything else leaves
    // unchanged, blanks included.
    if (e.PLT == "***") return "0";
    return RemoveBlanks(e.PLT).empty() ? std::string() : e.PLT;
}
std::string lt(Plosny& e) {
    return e.LT;
}
void setLt(Plosny& e, const std::string& value) {
    // Stored in upper case, so reading gives upper case whatever was written.
    e.LT = upperCase(value);
}

std::string etazXml(TEtaz& e) {
    return RemoveBlanks(e.GetETAZ());
}
void setEtazXml(TEtaz& e, const std::string& t) {
    // NormalizeCodeRight3 changes its argument in place, so it works on a copy of the incoming
    // text.
    std::string code = t;
    NormalizeCodeRight3(code);
    e.SetETAZ(code);
}
int32_t zakmXml(TEtaz& e) {
    // A storey with no ZAKM, no age and no species leaves with 10 in place of 0. If any one of
    // these is present, ZAKM leaves as it is, even when it is 0.
    const bool noSpecies = !e.DrevinaIfAny() || e.DrevinaIfAny()->GetCount() == 0;
    return e.ZAKM == 0 && e.VEK == 0 && noSpecies ? 10 : e.ZAKM;
}
void setZakmXml(TEtaz& e, const int32_t& value) {
    e.ZAKM = value;
}

std::string groupOzn(TPorostniSkupina& g) {
    return g.GetPSK();
}
std::string landOzn(TLesniPlosnyNeporostniPrvekKod& e) {
    return std::to_string(e.GetKod());
}

// ---- the forest manager and the owner of a stand ----

std::string olhXml(TPorost& s) {
    return s.OLH_98n;
}
void setOlhXml(TPorost& s, const std::string& t) {
    // The stand takes the code in any case; the steps after it only keep the code list complete.
    s.OLH_98n = t;
    TCiselKadex* lists = s.GetciselKadexOwnEnt();
    if (!lists) return;
    if (auto* manager = dynamic_cast<TOLH*>(registerCode(*lists->GetOLHMN(), t))) {
        // The licence is read from the stand at this moment, so an OLH_LIC set later does not
        // reach the new entry. Without that property it stays empty. The same text fills both
        // CIS_LIC and JMENO.
        const std::string licence =
            s.HasProperty("OLH_LIC") ? s.GetPropertyAsString("OLH_LIC") : std::string();
        manager->KOD = t;
        manager->CIS_LIC = licence;
        manager->JMENO = licence;
    }
}

// Kind 1 with code "42" gives "100042". The text has the six characters that the setter demands
// only when the kind is one digit and the code has at most five characters.
std::string vlastnik(TPorost& s) {
    return std::to_string(s.MAJ_DRUH) + PadLeft(s.MAJ_KOD, 5, U'0');
}
void setVlastnik(TPorost& s, const std::string& t) {
    // A text of any other length is reported with the stand's designation and changes nothing, so
    // the kind and the code are set together or not at all.
    if (charLength(t) != 6) {
        dialogs().showMessage(model_messages::OwnerNotSixCharacters(s.GetCeleOznaceni(), t));
        return;
    }
    s.MAJ_DRUH = DigitsToInt(charLeft(t, 1));
    // The padding zeros stay: "100042" gives kind 1 and code "00042".
    s.MAJ_KOD = charMid(t, 1, 5);
}

std::string bzlVyuz1(TBezlesi& e) {
    return e.BZL_VYUZ;
}
void setBzlVyuz1(TBezlesi& e, const std::string& t) {
    e.BZL_VYUZ = RemoveBlanks(t);
}

// ---- the unit header ----

int32_t etatTo(TLHC& u) {
    return u.ETAT_TO;
}
void setEtatTo(TLHC& u, const int32_t& v) {
    u.ETAT_TO = v;
}
int32_t etatTv(TLHC& u) {
    return u.ETAT_TV;
}
void setEtatTv(TLHC& u, const int32_t& v) {
    u.ETAT_TV = v;
}

// The integer in `resultField` of the row whose `keyField` holds the code, in a table of the
// program's code-list folder; nothing when the table, the row or the integer is missing.
std::optional<int32_t> translatedUnitCode(const char* tableName, const char* keyField, int32_t code,
                                          const char* resultField) {
    // A table that cannot be found ends the lookup before anything is opened.
    const std::optional<std::string> path = resolvePath(joinPath(programDir(), "ciselnik", tableName));
    if (!path) return std::nullopt;
    try {
        db::Table table(extractFileDir(*path), extractFileName(*path));
        table.open();
        const std::string text = LookupCodeText(&table, keyField, std::to_string(code), resultField, false);
        // A looked-up text that is empty or begins with "*" counts as no translation, as does one
        // that is not a number.
        const std::optional<int32_t> value = text.empty() || text[0] == '*' ? std::nullopt : parseInt(text);
        table.close();
        return value;
    } catch (const std::exception&) {
        // A failure to open or read the table is treated like a missing row; the caller then
        // reports it and goes on.
        return std::nullopt;
    }
}

int32_t lhcKodXml(TLHC& u) {
    const int32_t code = u.LHC_KOD;
    std::optional<int32_t> result;
    if (u.ExportProQst) {
        if (code < 100000) return code;
        result = translatedUnitCode("LHC_Qst.DB", "LHC_KOD", code, "LHC_KOD_Qst");
    } else {
        if (code >= 100000) return code;
        result = translatedUnitCode("LHC_SSL_Qst.DB", "LHC_KOD_Qst", code, "LHC_KOD");
    }
    if (result) return *result;
    // Without a translation the user is told and the original code is returned, so the reader of
    // this value cannot tell from the number alone that the lookup failed.
    dialogs().showMessage(model_messages::ExchangeUnitCodeMissing());
    return code;
}
// The code is stored as received; translation takes place only on reading.
void setLhcKodXml(TLHC& u, const int32_t& v) {
    u.LHC_KOD = v;
}

// ---- office codes ----

constexpr int32_t kOrpMarker = 200000;

// Removes the marker when there is one: 205123 gives 5123, and 5123 stays 5123. Whether the code
// carried the marker cannot be seen from the result.
int32_t lesUrad(Plosny& e) {
    return e.LLES_URAD > kOrpMarker - 1 ? e.LLES_URAD - kOrpMarker : e.LLES_URAD;
}
void setLesUrad(Plosny& e, const int32_t& v) {
    accessors::SetOfficeCode(e, v);
}
void setOrp(Plosny& e, const int32_t& v) {
    // Adds the marker only to a value below it, so 5123 becomes 205123 and a value that is already
    // marked is not raised twice.
    e.LLES_URAD = v < kOrpMarker ? v + kOrpMarker : v;
}
int32_t kuKod(Plosny& e) {
    return e.KU_KOD;
}
// Sets only the number; unlike setKuKodXml it makes no entry in the code lists.
void setKuKod(Plosny& e, const int32_t& v) {
    e.KU_KOD = v;
}

} // namespace

namespace accessors {

void SetOfficeCode(TLesniPlosnyPrvek& e, int32_t value) {
    // A value that already carries the marker settles the question itself, and the setting is not
    // consulted.
    if (value >= kOrpMarker) {
        e.LLES_URAD = value;
        return;
    }
    // A reference, so the cleaned rule and the default below are written back to the shared
    // settings and later readers see them.
    std::string& rule = modelSettings().Katastr6mist9Mist;
    rule = upperCase(RemoveBlanks(rule));
    // A unit whose data module never read the setting follows its default.
    if (rule.empty()) rule = "DLEDAT";
    // DLEDAT follows the code the element holds now: 6001 over 205123 becomes 206001, but over
    // 5123 it stays 6001. The order of writes therefore matters, and an ORP has to be set before
    // the office code that should inherit its marker. KU6MIST always adds the marker, KU9MIST
    // never does, and any other rule leaves the old code.
    if (rule == "DLEDAT")
        e.LLES_URAD = e.LLES_URAD >= kOrpMarker ? value + kOrpMarker : value;
    else if (rule == "KU6MIST")
        e.LLES_URAD = value + kOrpMarker;
    else if (rule == "KU9MIST")
        e.LLES_URAD = value;
}

void DeclareExchangeOfLHC(ClassBuilder& b) {
    // These values are views of the header's own fields, so they are marked as not stored.
    DeclareFunctions<TLHC, std::string>(b, "MVYCH_DO40_XML", mvychXml, setMvychXml).NotStored();
    DeclareFunctions<TLHC, std::string>(b, "VYCH_DO40_XML", vychXml, setVychXml).NotStored();
    DeclareFunctions<TLHC, int32_t>(b, "ETAT_TO_XML", etatTo, setEtatTo).NotStored();
    DeclareFunctions<TLHC, int32_t>(b, "ETAT_TV_XML", etatTv, setEtatTv).NotStored();
    DeclareFunctions<TLHC, int32_t>(b, "LHC_KOD_XML", lhcKodXml, setLhcKodXml).NotStored();
}

void DeclareExchangeOfPorost(ClassBuilder& b) {
    DeclareFunctions<TPorost, std::string>(b, "OLH_XML", olhXml, setOlhXml).NotStored();
    DeclareFunctions<TPorost, std::string>(b, "VLASTNIK", vlastnik, setVlastnik).NotStored();
}

void DeclareExchangeOfPlosnyPrvek(ClassBuilder& b) {
    // LT is declared without NotStored, unlike the exchange forms below, which only restate other
    // fields.
    DeclareFunctions<Plosny, std::string>(b, "LT", lt, setLt);
    DeclareFunctions<Plosny, std::string>(b, "SCHU_KOD_XML", schuKodXml, setSchuKodXml).NotStored();
    // This name and KATUZE_KOD share one pair of functions, so writing either also enters the code
    // in the list of cadastral areas.
    DeclareFunctions<Plosny, std::string>(b, "KU_KOD_xml", kuKodXml, setKuKodXml).NotStored();
    DeclareFunctions<Plosny, std::string>(b, "KATUZE_KOD", kuKodXml, setKuKodXml).NotStored();
    DeclareFunctions<Plosny, std::string>(b, "PLT_XML", pltXml).NotStored();
    DeclareFunctions<Plosny, int32_t>(b, "LES_URAD", lesUrad, setLesUrad).NotStored();
    // ORP reads the same as LES_URAD, without the marker. They differ on writing: ORP forces the
    // marker, LES_URAD leaves it to SetOfficeCode.
    DeclareFunctions<Plosny, int32_t>(b, "ORP", lesUrad, setOrp).NotStored();
}

void DeclareExchangeOfPorostniSkupina(ClassBuilder& b) {
    DeclareFunctions<TPorostniSkupina, std::string>(b, "Ozn", groupOzn).NotStored();
}

// The kind becomes a suffix, so "BZL" gives LES_URAD_BZL and KU_KOD_BZL. BZL_VYUZ1 is declared for
// that kind alone, because its functions take a TBezlesi.
void DeclareExchangeOfLand(ClassBuilder& b, const char* kind) {
    const std::string suffix = std::string("_") + kind;
    DeclareFunctions<Plosny, int32_t>(b, "LES_URAD" + suffix, lesUrad, setLesUrad).NotStored();
    DeclareFunctions<Plosny, int32_t>(b, "KU_KOD" + suffix, kuKod, setKuKod).NotStored();
    DeclareFunctions<TLesniPlosnyNeporostniPrvekKod, std::string>(b, "Ozn", landOzn).NotStored();
    if (std::string(kind) == "BZL")
        DeclareFunctions<TBezlesi, std::string>(b, "BZL_VYUZ1", bzlVyuz1, setBzlVyuz1).NotStored();
}

void DeclareExchangeOfEtaz(ClassBuilder& b) {
    using E = TEtaz;
    DeclareFunctions<E, std::string>(b, "TV_P_XML", tvPXml, setTvPXml).NotStored();
    DeclareFunctions<E, std::string>(b, "TO_P_XML", toPXml, setToPXml).NotStored();
    DeclareFunctions<E, std::string>(b, "PRO_P_XML", proPXml, setProPXml).NotStored();
    DeclareFunctions<E, std::string>(b, "ETAZ_PP_XML", etazPpXml, setEtazPpXml).NotStored();
    DeclareFunctions<E, std::string>(b, "ETAZ_PS_XML", etazPsXml, setEtazPsXml).NotStored();
    DeclareFunctions<E, std::string>(b, "TVYB_P_XML", tvybPXml, setTvybPXml).NotStored();
    DeclareFunctions<E, std::string>(b, "ZAL_P_xml", zalPXml, setZalPXml).NotStored();
    DeclareFunctions<E, std::string>(b, "ETAZ_XML", etazXml, setEtazXml).NotStored();
    // Carried as an integer, while the other exchange values of a storey are texts.
    DeclareFunctions<E, int32_t>(b, "ZAKM_XML", zakmXml, setZakmXml).NotStored();
}

void DeclareExchangeOfDrevina(ClassBuilder& b) {
    using R = TDrevina;
    DeclareFunctions<R, std::string>(b, "PLOCHA_DREVINY_XML", plochaDrevinyXml, setPlochaDrevinyXml)
        .NotStored();
    DeclareFunctions<R, std::string>(b, "HMOT_XML", hmotXml).NotStored();
    DeclareFunctions<R, std::string>(b, "BON_A_XML", bonAXml, setBonAXml).NotStored();
    DeclareFunctions<R, std::string>(b, "BON_R_XML", bonRXml, setBonRXml).NotStored();
}

// Afforestation rows get no exchange values from this function.
void DeclareExchangeOfZalesneni(ClassBuilder&) {}

void DeclareExchangeOfPoskozeni(ClassBuilder& b) {
    DeclareFunctions<TPoskozeni, std::string>(b, "POSKOZ_D_xml", poskozDXml, setPoskozDXml).NotStored();
    DeclareFunctions<TPoskozeni, std::string>(b, "POSKOZ_R_xml", poskozRXml, setPoskozRXml).NotStored();
}

} // namespace accessors
} // namespace ruxa

// The names of stored codes from the code-list tables, published from one table, with the texts
// derived from those names, the names from the code lists held as elements and the exchange and
// management forms of the urgency codes.

#include "model/code_name_table.h"

#include <array>

#include "codelists/ciselnik.h"
#include "codelists/text_helpers.h"
#include "framework/string_helpers.h"
#include "model/code_list_elements.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// How the key is formed from the key property's text.
enum KeyForm : uint8_t {
    // With no bit set, the property's text goes to the lookup unchanged, blanks included, and even
    // an empty text is looked up. The other values are single bits joined with "|", so a further
    // flag has to be 64 or 128 to fit the uint8_t of a row.
    kAsStored = 0,
    kTrimmed = 1,
    // The test is made on a trimmed copy, so a key of blanks counts as empty even in a row without
    // kTrimmed; a key that passes there is still looked up with its blanks.
    kEmptyWhenBlank = 2,    // an empty key gives an empty name
    kKeyWithoutLists = 4,   // without code-list tables the key itself
    kEmptyWithoutLists = 8, // without code-list tables an empty name
    kSlashless = 16,        // "0/1" is looked up as "01"
    kGermanAbbrev = 32,     // the result trimmed; when empty, "POP_NEMEC"
};

// One published name: the text of keyProperty on the element is searched in keyColumn of the
// table, and resultColumn gives the name. The class is compared exactly, the property without
// regard to ASCII case.
struct CodeNameRow {
    const char* cls;
    const char* property;
    const char* keyProperty;
    uint8_t form;
    CodeTable table;
    const char* keyColumn;
    const char* resultColumn;
};

// The empty test comes before the test for code lists, so a blank species gives an empty name in
// either case, while "SM " without lists gives "SM" in the rows that also carry kKeyWithoutLists.
constexpr uint8_t kSpecies = kTrimmed | kEmptyWhenBlank;

// clang-format off
constexpr CodeNameRow kRows[] = {
    {"TDrevina", "DR_PUVOD_nazev", "DR_PUVOD", kEmptyWhenBlank, CodeTable::Tb_puvod, "Kod", "POPIS"},
    {"TDrevina", "DR_NAZ", "DR_ZKR", kSpecies | kKeyWithoutLists, CodeTable::tb_DrevCis, "CKOD", "POPIS_CS"},
    {"TDrevina", "DR_ZKR_nazev", "DR_ZKR", kSpecies | kKeyWithoutLists, CodeTable::tb_DrevCis, "CKOD", "POPIS_CS"},
    {"TDrevina", "Nazev_nemecky", "DR_ZKR", kSpecies, CodeTable::tb_DrevCis, "CKOD", "POP_NEMEC"},
    {"TDrevina", "Zkratka_nebo_Nazev_nemecky", "DR_ZKR", kSpecies | kGermanAbbrev, CodeTable::tb_DrevCis, "CKOD", "KOD_NEM"},
    {"TZalesneni", "ZAL_DR_zkratka_nebo_nazev_nemecky", "ZAL_DR", kSpecies | kGermanAbbrev, CodeTable::tb_DrevCis, "CKOD", "KOD_NEM"},
    {"TDrevina", "IMISE_nazev", "IMISE", kTrimmed | kSlashless, CodeTable::tb_imise98, "Kod", "POPIS"},
    {"TDrevina", "GEN_KLAS_nazev", "GEN_KLAS", kTrimmed | kEmptyWhenBlank, CodeTable::tb_genKl, "Kod", "POPIS"},
    {"TLesniPlosnyPrvek", "KVAL_P_nazev", "KVAL_P", kAsStored, CodeTable::tb_Kval_P, "Kod", "POPIS"},
    {"TBezlesi", "KVAL_P_BZL_nazev", "KVAL_P", kAsStored, CodeTable::tb_Kval_P, "Kod", "POPIS"},
    {"TJinyPozemek", "KVAL_P_JP_nazev", "KVAL_P", kAsStored, CodeTable::tb_Kval_P, "Kod", "POPIS"},
    {"TLesniPlosnyPrvek", "PLT_nazev", "PLT", kAsStored, CodeTable::tb_PLT, "Kod", "POPIS"},
    {"TLesniPlosnyPrvek", "PO_Nazev", "PO_KOD", kAsStored, CodeTable::tb_PO, "Kod", "POPIS"},
    {"TLesniPlosnyPrvek", "CHKO_Nazev", "CHKO_KOD", kAsStored, CodeTable::tb_CHKO, "Kod", "POPIS"},
    {"TLesniPlosnyPrvek", "CHKO_Z_Nazev", "CHKO_Z_KOD", kAsStored, CodeTable::tb_ZONA, "Kod", "POPIS"},
    {"TLesniPlosnyPrvek", "NP_Nazev", "NP_KOD", kAsStored, CodeTable::tb_NP, "Kod", "POPIS"},
    {"TLesniPlosnyPrvek", "NP_Z_Nazev", "NP_Z_KOD", kAsStored, CodeTable::tb_ZONA, "Kod", "POPIS"},
    {"TLesniPlosnyPrvek", "PP_Nazev", "PP_KOD", kAsStored, CodeTable::tb_PP, "Kod", "POPIS"},
    {"TLesniPlosnyPrvek", "PR_Nazev", "PR_KOD", kAsStored, CodeTable::tb_PR, "Kod", "POPIS"},
    {"TLesniPlosnyPrvek", "LVS_Nazev", "LVS", kAsStored, CodeTable::tb_LVS, "Kod", "POPIS"},
    {"TBezlesi", "BZL_DRUH_nazev", "BZL_DRUH", kTrimmed, CodeTable::TB_Cis_Bezl, "Kod", "POPIS"},
    {"TJinyPozemek", "JP_DRUH_nazev", "JP_DRUH", kTrimmed, CodeTable::TB_Cis_Jine, "Kod", "POPIS"},
    {"TOstatni", "OP_DRUH_nazev", "OP_DRUH", kTrimmed, CodeTable::TB_Cis_Ost, "Kod", "POPIS"},
    {"TJinyPozemek", "DRUH_POZ_JP_nazev", "DRUH_POZ", kAsStored, CodeTable::tb_Druh_poz, "Kod", "POPIS"},
    {"TPorost", "DRUH_POZ_nazev", "DRUH_POZ", kAsStored, CodeTable::tb_Druh_poz, "Kod", "POPIS"},
    {"TPorost", "LES_OBL_nazev", "LES_OBL", kAsStored, CodeTable::tb_LeOb98, "Kod", "POPIS"},
    {"TPorost", "LES_PODOBL_nazev", "LES_PODOBL", kAsStored, CodeTable::tb_Podob, "Kod", "POPIS"},
    {"TPorost", "OLH_LIC", "OLH_98", kEmptyWithoutLists, CodeTable::tb_OLH, "Kod", "OLH_LIC"},
    {"TPorost", "OLH_PRAV_TIT", "OLH_98", kEmptyWithoutLists, CodeTable::tb_OLH, "Kod", "OLH_PRAV_TIT"},
    {"TPorost", "OLH_ID", "OLH_98", kEmptyWithoutLists, CodeTable::tb_OLH, "Kod", "OLH_ID"},
    {"TPorostniSkupina", "HOSP_ZP_Nazev", "HOSP_ZP", kAsStored, CodeTable::tb_HZ, "Kod", "POPIS"},
    {"TPorostniSkupina", "TER_TYP_Nazev", "TER_TYP", kAsStored, CodeTable::tb_TeTy1, "Kod", "POPIS"},
    {"TPorostniSkupina", "TypManag_Nazev", "TypManag", kAsStored, CodeTable::tb_TypManag, "Kod", "POPIS"},
    {"TPorostniSkupina", "DAN_Nazev", "DAN", kTrimmed, CodeTable::tb_Dan, "Kod", "POPIS"},
    {"TPorostniSkupina", "POT_VLAST_Nazev", "POT_VLAST", kAsStored, CodeTable::tb_Pot_vla, "Kod", "POPIS"},
    {"TEtaz", "HOSP_TV_nazev", "HOSP_TV", kTrimmed, CodeTable::tb_tvar, "Kod", "POPIS"},
    {"TEtaz", "M_Z_ZASOBY_nazev", "M_Z_ZASOBY", kAsStored, CodeTable::tb_ZJZ, "Kod", "POPIS"},
    {"TEtaz", "PRO_NAL_nazev", "PRO_NAL", kTrimmed, CodeTable::tb_nal, "Kod", "POPIS"},
    {"TEtaz", "TV_NAL_nazev", "TV_NAL", kTrimmed, CodeTable::tb_nal, "Kod", "POPIS"},
    {"TEtaz", "TVYB_NAL_nazev", "TVYB_NAL", kTrimmed, CodeTable::tb_nal, "Kod", "POPIS"},
    {"TEtaz", "TO_NAL_nazev", "TO_NAL", kTrimmed, CodeTable::tb_nal, "Kod", "POPIS"},
    {"TEtaz", "TO_DUVOD_nazev", "TO_DUVOD", kTrimmed, CodeTable::tb_Duv_tezb, "Kod", "POPIS"},
    {"TEtaz", "TO_ZPUSOB_nazev", "TO_ZPUSOB", kTrimmed, CodeTable::TB_Zp_TEZBY, "Kod", "POPIS"},
    {"TEtaz", "ZAL_DRUH_nazev", "ZAL_DRUH", kTrimmed, CodeTable::tb_Druh_Zal, "Kod", "POPIS"},
    {"TPoskozeni", "POSKOZ_D_nazev", "POSKOZ_D", kAsStored, CodeTable::tb_posk, "Kod", "POPIS"},
};
// clang-format on

const CodeNameRow* rowByProperty(std::string_view property) {
    // The search ignores the class and takes the first match, so a property name must stay unique
    // over the whole table, not just within its class. The pointer refers to the static table and
    // stays valid for the whole run.
    for (const CodeNameRow& r : kRows)
        if (AsciiNoCaseEqual{}(r.property, property)) return &r;
    return nullptr;
}

// The key is shaped first, then the missing code lists are dealt with, then the table is asked.
// The flags are applied in a fixed order, whatever their order in the row.
std::string lookUp(const TElement& e, const CodeNameRow& row) {
    std::string key = e.GetPropertyAsString(row.keyProperty);
    if (row.form & kTrimmed) key = trim(key);
    // This has to follow the trimming: " 0/1 " becomes "0/1" and then "01". Before it, the blanks
    // would defeat the comparison.
    if ((row.form & kSlashless) && key == "0/1") key = "01";
    if ((row.form & kEmptyWhenBlank) && trim(key).empty()) return {};
    const auto* forest = dynamic_cast<const TObecnyLesniPrvek*>(&e);
    tciselnik* lists = forest ? forest->GetCiselnik() : nullptr;
    // An element that is not a TObecnyLesniPrvek is treated like one without code lists. A row
    // with neither of the two flags falls through to the lookup below with a null table.
    if (!lists) {
        if (row.form & kKeyWithoutLists) return key;
        if (row.form & kEmptyWithoutLists) return {};
    }
    // The key is already in its final form here, so a second call with another column reads the
    // same entry. The lists are tested inside because rows without a flag for missing lists get
    // here with none.
    auto text = [&](const char* resultColumn) {
        return lists ? lists->CodeText(row.table, row.keyColumn, key, resultColumn)
                     : LookupCodeText(nullptr, row.keyColumn, key, resultColumn, false);
    };
    std::string name = text(row.resultColumn);
    // A result beginning with "*" is kept as it is and stops the second lookup. Otherwise an
    // abbreviation of blanks counts as missing and the German name is fetched by the same key;
    // that second text is not trimmed.
    if ((row.form & kGermanAbbrev) && !name.starts_with("*")) {
        name = trim(name);
        if (name.empty()) name = text("POP_NEMEC");
    }
    return name;
}

// The name of the property's table row.
std::string nameByRow(const TElement& e, std::string_view property) {
    // An unknown property gives an empty text and no error, so a misspelt name in a caller shows
    // up only as an empty result.
    const CodeNameRow* row = rowByProperty(property);
    return row ? lookUp(e, *row) : std::string();
}

// The urgency codes "0" to "5" in the exchange form and in the form of the management records;
// a code is compared as stored, so " 1" is none of them and has neither form.
struct UrgencyForm {
    const char* code;
    const char* exchange;
    const char* management;
};
// Code "4" gives "1" for the exchange and "2" for the management records. The mapping cannot be
// reversed: "0", "2", "3" and "5" all share the exchange form "0".
constexpr std::array<UrgencyForm, 6> kUrgencyForms{
    {{"0", "0", "3"}, {"1", "1", "1"}, {"2", "0", "2"}, {"3", "0", "3"}, {"4", "1", "2"}, {"5", "0", "1"}}};

std::string urgencyForm(const std::string& code, bool exchange) {
    for (const UrgencyForm& f : kUrgencyForms)
        if (code == f.code) return exchange ? f.exchange : f.management;
    return {};
}

// The root of the code lists held as elements, nil without one.
TCiselKadex* kadexOf(const TElement& e) {
    // The cast lets callers pass any element; one of another kind gives nil, just as a forest
    // element without a root does.
    const auto* forest = dynamic_cast<const TObecnyLesniPrvek*>(&e);
    return forest ? forest->GetciselKadexOwnEnt() : nullptr;
}
tciselnik* listsOf(const TElement& e) {
    const auto* forest = dynamic_cast<const TObecnyLesniPrvek*>(&e);
    return forest ? forest->GetCiselnik() : nullptr;
}

// The root makes its sets itself, so a set that exists may still hold nothing; the row count
// decides whether the list is used.
bool holdsElements(TLesniMnozina* set) {
    return set && set->GetCount() > 0;
}

// The name of an organisational level: the level lists held as elements when `useList`, else
// the table, else empty.
std::string orgLevelName(const TElement& e, int level) {
    TCiselKadex* kadex = kadexOf(e);
    const std::string code = e.GetPropertyAsString("ORG_UROVEN" + std::to_string(level));
    // The first level's list decides for all levels, and level 3 also needs rows in the second.
    // With the first filled and the second empty, level 3 goes to the table, while level 2 still
    // asks its own list.
    bool useList = kadex && holdsElements(kadex->GetOrgUr1MN());
    if (useList && level == 3) useList = holdsElements(kadex->GetOrgUr2MN());
    if (useList) {
        TLesniMnozina* list = level == 1   ? kadex->GetOrgUr1MN()
                              : level == 2 ? kadex->GetOrgUr2MN()
                                           : kadex->GetOrgUr3MN();
        // Once the lists are chosen, their answer is final: a code they lack is not looked up in
        // the table.
        return list->LookupPropertyValue("KOD", code, "POPIS");
    }
    tciselnik* lists = listsOf(e);
    if (!lists) return {};
    const CodeTable t = level == 1   ? CodeTable::Tb_OrgUr1
                        : level == 2 ? CodeTable::Tb_OrgUr2
                                     : CodeTable::Tb_OrgUr3;
    return lists->CodeText(t, "Kod", code, "POPIS");
}

// The name is copied into a string and captured by value because the accessors run after this
// function has returned. A value written to "_XML" goes into the field unmapped, so writing "4"
// stores "4" and reads back as "1". "_HOSP" is given no setter.
void declareUrgency(ClassBuilder& b, const char* code) {
    const std::string field = code;
    PublishText(
        b, (field + "_XML").c_str(),
        [field](const TElement& e) { return urgencyForm(e.GetPropertyAsString(field), true); },
        [field](TElement& e, const std::string& v) { e.SetPropertyAsString(field, v); });
    PublishText(b, (field + "_HOSP").c_str(),
                [field](const TElement& e) { return urgencyForm(e.GetPropertyAsString(field), false); });
}

} // namespace

// Reads the field directly but uses the same table as the published "PRO_NAL_XML", so a change to
// kUrgencyForms alters both together.
std::string TEtaz::GetPRO_NAL_XML() const {
    return urgencyForm(PRO_NAL, true);
}
std::string TEtaz::GetTV_NAL_XML() const {
    return urgencyForm(TV_NAL, true);
}

// The element's class is not checked against the row; the caller must pass an element that has the
// row's key property.
std::string CodeNameOf(const TElement& element, std::string_view property) {
    return nameByRow(element, property);
}

void DeclareTableCodeNames(ClassBuilder& b, std::string_view className) {
    for (const CodeNameRow& row : kRows) {
        if (className != row.cls) continue;
        // The accessor holds a reference to the row, which works because kRows has static storage;
        // a row copied into a local variable would be gone when the accessor runs.
        PublishText(b, row.property, [&row](const TElement& e) { return lookUp(e, row); });
    }
    DeclareDerivedValues(b, className);
    DeclareProtectionCodes(b, className);
    DeclareAuxiliaryFills(b, className);
    const std::string cls(className);
    if (cls == "TDrevina") {
        // The number of the species in the national statistics; a missing code or a text that is
        // no number raises EConvertError.
        PublishInteger(b, "Cislo_SLHP", [](const TElement& e) -> int64_t {
            const std::string key = trim(e.GetPropertyAsString("DR_ZKR"));
            if (key.empty()) return 0;
            tciselnik* lists = listsOf(e);
            const std::string text = lists ? lists->CodeText(CodeTable::tb_DrevCis, "CKOD", key, "Cislo_SLHP")
                                           : LookupCodeText(nullptr, "CKOD", key, "Cislo_SLHP", false);
            // The test is whether a number was read, not its value, so the text "0" returns 0 and
            // does not raise. Only a blank species code returns 0 without a lookup.
            if (auto n = parseInt(text)) return *n;
            throw EConvertError("'" + text + "' is not a valid integer value");
        });
    } else if (cls == "TEtaz") {
        for (const char* code : {"PRO_NAL", "TV_NAL", "TO_NAL", "TVYB_NAL"}) declareUrgency(b, code);
        PublishText(b, "TO_ZPUSOB_JenomNazev", [](const TElement& e) {
            return TextAfterFirstChar(nameByRow(e, "TO_ZPUSOB_nazev"), '-');
        });
        PublishText(b, "ZAL_DRUH_JenomNazev", [](const TElement& e) {
            return TextAfterFirstChar(nameByRow(e, "ZAL_DRUH_nazev"), '-');
        });
    } else if (cls == "TPoskozeni") {
        // A name "X" with POSKOZ_R "30" gives "X -30%".
        PublishText(b, "POSKOZ_Slovne", [](const TElement& e) {
            return nameByRow(e, "POSKOZ_D_nazev") + " -" + e.GetPropertyAsString("POSKOZ_R") + "%";
        });
        // The parts are joined without a test for empty ones: code "2" and "30" give "2-30%", two
        // empty fields give "-%".
        PublishText(b, "POSKOZ_ciselne", [](const TElement& e) {
            return e.GetPropertyAsString("POSKOZ_D") + "-" + e.GetPropertyAsString("POSKOZ_R") + "%";
        });
    } else if (cls == "TPorost") {
        // The level is captured by value because the loop variable no longer exists when the
        // accessor runs.
        for (int level = 1; level <= 3; ++level)
            PublishText(b, ("ORG_UROVEN" + std::to_string(level) + "_nazev").c_str(),
                        [level](const TElement& e) { return orgLevelName(e, level); });
        PublishText(b, "OLH_nazev", [](const TElement& e) {
            const std::string code = e.GetPropertyAsString("OLH_98");
            TCiselKadex* kadex = kadexOf(e);
            // A manager list with rows replaces the table entirely, even for a code it lacks.
            // OLH_LIC, OLH_PRAV_TIT and OLH_ID use the same code but read the table alone.
            if (kadex && holdsElements(kadex->GetOLHMN()))
                return kadex->GetOLHMN()->LookupPropertyValue("KOD", code, "JMENO");
            tciselnik* lists = listsOf(e);
            return lists ? lists->CodeText(CodeTable::tb_OLH, "Kod", code, "POPIS") : std::string();
        });
    } else if (cls == "TBezlesi" || cls == "TJinyPozemek") {
        // The names of the cadastre and the forest office under the kind's own names.
        using T = TLesniPlosnyPrvek;
        const std::string kind = cls == "TBezlesi" ? "_BZL" : "_JP";
        // This name and the next share one getter, so both give the same text.
        b.String(("NazevKatastru" + kind).c_str(), &T::GetNazevKatastru).NotStored();
        b.String(("KU_NAZ" + kind).c_str(), &T::GetNazevKatastru).NotStored();
        b.String(("LES_URAD" + kind + "_nazev").c_str(), &T::GetLES_URAD_Nazev).NotStored();
    } else if (cls == "TLesniPlosnyPrvek") {
        PublishText(b, "SCHU_Nazev", [](const TElement& e) -> std::string {
            const std::string code = e.GetPropertyAsString("SCHU_KOD");
            // Only the exact text "0" means no area; an empty code goes on to the list.
            if (code == "0") return {};
            TCiselKadex* kadex = kadexOf(e);
            // "*" is returned when there is no list to ask. The root must be tested first because
            // the set is fetched through it.
            if (!kadex || !holdsElements(kadex->GetCisSCHUMN())) return "*";
            return kadex->GetCisSCHUMN()->LookupPropertyValue("SCHU_KOD", code, "SCHU_NAZEV");
        });
    }
}

bool TLesniPlosnyNeporostniPrvek::GetDRUHVPoradku() const {
    // Any element that is neither TBezlesi nor TJinyPozemek is read by OP_DRUH. The names must
    // match rows of the table, since an unknown one gives an empty text, which counts as in order.
    const char* property = dynamic_cast<const TBezlesi*>(this)       ? "BZL_DRUH_nazev"
                           : dynamic_cast<const TJinyPozemek*>(this) ? "JP_DRUH_nazev"
                                                                     : "OP_DRUH_nazev";
    const std::string name = nameByRow(*this, property);
    // A leading "*" is the mark of a kind that is not in order; an empty name passes.
    return name.empty() || name[0] != '*';
}

} // namespace ruxa

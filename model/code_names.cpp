// Names of stored codes looked up in the code-list tables (or in the code lists held as
// elements, which come first where they are loaded), and the checks of species codes.

#include <string>

#include "codelists/ciselnik.h"
#include "codelists/text_helpers.h"
#include "framework/class_info.h"
#include "model/code_list_elements.h"
#include "model/forest_entries.h"
#include "model/model_messages.h"
#include "model/owner_register.h"
#include "model/stand_parts.h"
#include "model/stand_values.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// Gives null when the element reaches no code-list object, so the caller passes on a table pointer
// that may be null.
db::Table* codeTable(const TObecnyLesniPrvek& e, CodeTable t) {
    tciselnik* lists = e.GetCiselnik();
    return lists ? lists->Table(t) : nullptr;
}

// The result field of the key in a table of the code-list object; `none` without one. The walk to
// the code-list object is long, so callers that have it pass it here.
std::string nameIn(tciselnik* lists, CodeTable t, const char* keyField, const std::string& key,
                   const char* resultField, const std::string& none = {}) {
    // `none` is returned only when there is no code-list object. For a code that is not in the
    // table the answer is whatever CodeText gives, so the "xx" of GetNazevKatastru means "no
    // lists", not "unknown code".
    if (!lists) return none;
    return lists->CodeText(t, keyField, key, resultField);
}

std::string nameOf(const TObecnyLesniPrvek& e, CodeTable t, const char* keyField, const std::string& key,
                   const char* resultField, const std::string& none = {}) {
    return nameIn(e.GetCiselnik(), t, keyField, key, resultField, none);
}

// The owner name of a code: the owner register held as elements, else tb_Majetky; nil when the
// element has neither (`found` false).
std::string ownerName(const TObecnyLesniPrvek& e, const std::string& code, bool& found) {
    // `found` says that a source of names existed, not that the code matched. It starts true and
    // is cleared only when there is neither a filled register nor a code-list object.
    found = true;
    // An empty register counts as absent and falls through to tb_Majetky, but once it holds an
    // owner it is the only source: a code it lacks is not tried again in the table.
    TCiselKadex* kadex = e.GetciselKadexOwnEnt();
    if (kadex && kadex->GetmajetkyMN()->GetCount() > 0)
        return kadex->GetmajetkyMN()->LookupPropertyValue("MAJ_KOD_C", code, "MAJ_NAZ_C");
    if (tciselnik* lists = e.GetCiselnik())
        return nameIn(lists, CodeTable::tb_Majetky, "MAJ_KOD", code, "MAJ_NAZ");
    found = false;
    return {};
}

// A result of the management-set list held as elements, else of Tb_HS.
std::string managementSetText(const TEtaz& e, const char* listProperty, const char* tableField) {
    // The list of elements and the table can name the same value differently, as with
    // JdeDoSestavDTO and SEST_DTO, so callers give both names. As with owners, a filled list is
    // the only source used.
    TCiselKadex* kadex = e.GetciselKadexOwnEnt();
    if (kadex && kadex->GetCisHsMN()->GetCount() > 0)
        return kadex->GetCisHsMN()->LookupPropertyValue("CISLO_HS", std::to_string(e.HS), listProperty);
    return nameOf(e, CodeTable::Tb_HS, "CISLO_HS", std::to_string(e.HS), tableField);
}

bool speciesCodeKnown(const TObecnyLesniPrvek& e, const std::string& code) {
    tciselnik* lists = e.GetCiselnik();
    // Without code lists the code cannot be checked and counts as known, so an element outside a
    // loaded tree is not reported as wrong.
    if (!lists) return true;
    return IsCodeInTable(lists->Table(CodeTable::tb_DrevCis), "CKOD", trim(code), true, false);
}

} // namespace

// ---- areal elements ----

std::string TLesniPlosnyPrvek::GetNazevKatastru() const {
    const std::string key = std::to_string(KU_KOD);
    // Codes up to 10000000 are looked up in tb_KU6a and never in the list held as elements. From
    // 10000001 on, that list comes first where it is filled, then tb_Katastry.
    if (KU_KOD < 10000001) return nameOf(*this, CodeTable::tb_KU6a, "Kod", key, "POPIS", "xx");
    TCiselKadex* kadex = GetciselKadexOwnEnt();
    if (kadex && kadex->GetkatastryMN()->GetCount() > 0)
        return kadex->GetkatastryMN()->LookupPropertyValue("KOD", key, "POPIS");
    return nameOf(*this, CodeTable::tb_Katastry, "Kod", key, "POPIS", "xx");
}

std::string TLesniPlosnyPrvek::GetLES_URAD_Nazev() const {
    const std::string key = std::to_string(LLES_URAD);
    // The number range picks the table: 199999 is looked up in tb_LDU, 200000 in tb_ORP. GetKRAJ
    // relies on the same limit, so the two must change together.
    if (LLES_URAD > 199999) return nameOf(*this, CodeTable::tb_ORP, "Kod", key, "POPIS");
    return nameOf(*this, CodeTable::tb_LDU, "Kod", key, "POPIS");
}

std::string TLesniPlosnyPrvek::GetLES_URAD_NazevBezCisla() const {
    const std::string name = GetLES_URAD_Nazev();
    // The hyphen is tested first so that a name without one comes back whole.
    return name.find('-') == std::string::npos ? name : TextAfterLastChar(name, '-');
}

std::string TLesniPlosnyPrvek::GetKRAJ() const {
    // Codes up to 199999 have no region here, so they skip the long walk to the code lists and
    // share the "*++" answer with a missing code-list object.
    tciselnik* lists = LLES_URAD <= 199999 ? nullptr : GetCiselnik();
    if (!lists) return "*++";
    try {
        const std::string region = nameIn(lists, CodeTable::tb_ORP, "Kod", std::to_string(LLES_URAD), "KN");
        // Three region codes are replaced by the form ending in 0, so CZ021 is returned as CZ020.
        // Any other text, a not-found name included, passes unchanged.
        if (region == "CZ011") return "CZ010";
        if (region == "CZ021") return "CZ020";
        if (region == "CZ081") return "CZ080";
        return region;
    } catch (const std::exception&) {
        // A failed lookup gives the same "*++" as a missing one, so readers of KRAJ have one
        // marker to test for.
        return "*++";
    }
}

void TLesniPlosnyPrvek::DeclareCodeNames(ClassBuilder& b) {
    using T = TLesniPlosnyPrvek;
    // NazevKatastru and KU_NAZ are two property names for one getter and always agree.
    b.String("NazevKatastru", &T::GetNazevKatastru).NotStored();
    b.String("KU_NAZ", &T::GetNazevKatastru).NotStored();
    b.String("LES_URAD_Nazev", &T::GetLES_URAD_Nazev).NotStored();
    b.String("LES_URAD_NazevBezCisla", &T::GetLES_URAD_NazevBezCisla).NotStored();
    b.String("KRAJ", &T::GetKRAJ).NotStored();
    b.String("PLTFromLT", &T::GetPLTFromLT).NotStored();
}

// ---- stand ----

std::string TPorost::GetSDR_POR_nazev() const {
    return nameOf(*this, CodeTable::tb_sdr_por, "Kod", SDR_POR, "POPIS");
}
std::string TPorost::GetPAS_OHR_nazev() const {
    return nameOf(*this, CodeTable::Tb_PaOh, "Kod", GetPAS_OHR(), "POPIS");
}
std::string TPorost::GetMAJ_DR_NAZ() const {
    return nameOf(*this, CodeTable::tb_Druh_vla, "KOD", std::to_string(MAJ_DRUH), "POPIS");
}
std::string TPorost::GetOlH_DleTb_Majetky() const {
    // Reads tb_Majetky directly, even where the owner register is loaded, so OLH and the name from
    // GetMAJ_NAZ can come from different sources.
    return nameOf(*this, CodeTable::tb_Majetky, "MAJ_KOD", MAJ_KOD, "OLH");
}

std::string TPorost::GetMAJ_NAZ() const {
    bool found = false;
    std::string name = ownerName(*this, MAJ_KOD, found);
    // Reading the property can therefore open a message, but only when no source exists; a code
    // that is merely unknown does not trigger it. The result is then empty.
    if (!found) dialogs().showMessage(model_messages::NilCodeName());
    return name;
}

std::string TLesniPlosnyNeporostniPrvek::GetMAJ_NAZ() const {
    TPorost* stand = OwnerPorost();
    bool found = false;
    // The owner is that of the stand this element belongs to. `found` is ignored on purpose of the
    // signature only: no message appears here, and a missing stand or source gives an empty name.
    return stand ? ownerName(*this, stand->MAJ_KOD, found) : std::string();
}

// The name is not kept in the stand but entered in the owner register, from where GetMAJ_NAZ reads
// it back. MAJ_KOD and MAJ_DRUH are copied at this moment, so both must be set before the name is
// written. Without a register the value is dropped.
void TPorost::SetMAJ_NAZ_xml(const std::string& value) {
    TCiselKadex* kadex = GetciselKadexOwnEnt();
    if (!kadex) return;
    TmajetkyMN* owners = kadex->GetmajetkyMN();
    owners->SetNovyPrvek(MAJ_KOD);
    TElement* created = owners->AktualniPrvek();
    if (!created) return; // an owner of that code exists already
    created->SetPropertyAsString("MAJ_KOD_C", MAJ_KOD);
    created->SetPropertyAsString("MAJ_DRUH_C", std::to_string(MAJ_DRUH));
    created->SetPropertyAsString("MAJ_NAZ_C", value);
}

std::string TPorost::GetZVL_STATUT_nazev() {
    // The statuses are asked by property name, so this text must stay equal to the name under
    // which TZvlSt publishes its short name.
    return GetZvlStMN()->JoinPropertyValues("ZVL_STATUT_nazevZkr", "/");
}

void TPorost::DeclareCodeNames(ClassBuilder& b) {
    using T = TPorost;
    b.String("SDR_POR_nazev", &T::GetSDR_POR_nazev).NotStored();
    b.String("PAS_OHR_nazev", &T::GetPAS_OHR_nazev).NotStored();
    b.String("MAJ_DR_NAZ", &T::GetMAJ_DR_NAZ).NotStored();
    b.String("OLH_98", &T::OLH_98n).NotStored();
    b.String("OlH_DleTb_Majetky", &T::GetOlH_DleTb_Majetky).NotStored();
    b.String("MAJ_NAZ", &T::GetMAJ_NAZ).NotStored();
    // Same getter as MAJ_NAZ, but this name can also be written, which may add an owner to the
    // register.
    b.String("MAJ_NAZ_xml", &T::GetMAJ_NAZ, &T::SetMAJ_NAZ_xml).NotStored();
    b.String("ZVL_STATUT_nazev", &T::GetZVL_STATUT_nazev).NotStored();
}

// ---- special status ----

std::string TZvlSt::GetZVL_STATUT_nazevZkr() const {
    return nameOf(*this, CodeTable::tb_ZVL_StatZkr, "Kod", ZVL_STATUT, "POPIS");
}
std::string TZvlSt::GetZVL_STATUT_nazev() const {
    return nameOf(*this, CodeTable::tb_ZVL_Stat, "Kod", ZVL_STATUT, "POPIS");
}

// ---- storey ----

std::string TEtaz::GetHS_nazev() const {
    return managementSetText(*this, "NAZEV_HS", "NAZEV_HS");
}

bool TEtaz::GetHS_JdeDoSestavDTO() const {
    // Only an exact "N" excludes the set. An empty text, as given without code lists, or a
    // not-found marker counts as yes.
    return managementSetText(*this, "JdeDoSestavDTO", "SEST_DTO") != "N";
}

// ---- species codes ----

int32_t TDrevina::GetDR_KOD() const {
    return SpeciesNumericCode(codeTable(*this, CodeTable::tb_DrevCis), GetDR_ZKR());
}
bool TDrevina::GetDR_ZKRvPoradku() const {
    // Uses the rule shared with GetZAL_DRvPoradku: the code is trimmed before the lookup, and it
    // passes when no lists are available.
    return speciesCodeKnown(*this, GetDR_ZKR());
}
bool TZalesneni::GetZAL_DRvPoradku() const {
    return speciesCodeKnown(*this, GetZAL_DR());
}

} // namespace ruxa

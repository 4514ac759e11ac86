#include "import/sql_model_fill.h"

#include <vector>

#include "framework/class_info.h"
#include "framework/property_access.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/text.h"

namespace ruxa {

namespace {
template <class T> std::vector<T*> entriesOf(TLesniMnozina& set) {
    std::vector<T*> out;
    for (TElement* e : set.Elements())
        if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
    return out;
}
} // namespace

void SetOrganisationalLevels(TPorost& stand, const std::string (&names)[3], const int (&values)[3]) {
    TOrg_UrovenMN* set = stand.GetOrg_UrovenMN();
    if (!set) return;
    for (int n = 1; n <= 3; ++n) {
        if (set->GetPocetPrvku() < n) set->SetNovyPrvek(names[n - 1]);
        std::vector<TOrg_Uroven*> entries = entriesOf<TOrg_Uroven>(*set);
        if (static_cast<int>(entries.size()) >= n)
            entries[static_cast<size_t>(n - 1)]->ORG_UROVEN = values[n - 1];
    }
}

void AppendStandTextLine(TPorost& stand, const std::string& line) {
    stand.POR_TEXT.push_back(line);
}

bool SetPublished(TElement& element, const char* property, const std::string& text) {
    const PropInfo* p = element.ClassType()->FindProperty(property);
    return p && p->canWrite() && SetPropValue(element, *p, PropValue(text));
}

bool SetPublished(TElement& element, const char* property, int64_t value) {
    const PropInfo* p = element.ClassType()->FindProperty(property);
    return p && p->canWrite() && SetPropValue(element, *p, PropValue(value));
}

void SetOfficeCode(TLesniPlosnyPrvek& element, int value) {
    if (!SetPublished(element, "LES_URAD", static_cast<int64_t>(value))) element.LLES_URAD = value;
}

void ReadStoreyValues(TEtaz& storey, const SqlRow& row) {
    storey.ETAZ_PS = row.decimal("ETAZ_PS");
    storey.ETAZ_PP = row.decimal("ETAZ_PP");
    storey.HS = row.integer("HS");
    storey.OBMYTI = row.integer("OBMYTI");
    storey.OBN_DOBA = row.integer("OBN_DOBA");
    storey.VEK = row.integer("VEK");
    storey.ZAKM = row.integer("ZAKM");
    storey.HOSP_TV = row.text("HOSP_TV");
    storey.PRO_P = row.decimal("PRO_P");
    storey.PRO_NAL = row.text("PRO_NAL");
    storey.PRO_POC = row.integer("PRO_POC");
    storey.TV_P = row.decimal("TV_P");
    storey.TV_NAL = row.text("TV_NAL");
    storey.TV_POC = row.integer("TV_POC");
    storey.TO_P = row.decimal("TO_P");
    storey.SetTO_NAL(row.text("TO_NAL"));
    storey.SetTO_DUVOD(row.text("TO_DUVOD"));
    storey.TVYB_P = row.decimal("TVYB_P");
    storey.TVYB_NAL = row.text("TVYB_NAL");
}

void ReadSpeciesValues(TDrevina& species, const SqlRow& row) {
    species.SetDR_ZKR(row.text("DR_ZKR"));
    species.DR_PUVOD = row.text("DR_PUVOD");
    species.SetIMISE(row.text("IMISE"));
    species.GEN_KLAS = row.text("GEN_KLAS");
    species.VYB_STR = row.text("VYB_STR");
    species.ZAST = row.integer("ZAST");
    species.VYSKA = row.integer("VYSKA");
    species.TLOUSTKA = row.integer("TLOUSTKA");
    species.SetBON_A(row.integer("BON_A"));
    species.SetDR_ZAS_HA(row.integer("DR_ZAS_HA"));
    species.SetDR_ZAS_CEL(row.integer("DR_ZAS_CEL"));
    species.DR_KVAL = row.text("DR_KVAL");
    species.SetDR_TV(row.integer("DR_TV"));
    species.SetDR_TO(row.integer("DR_TO"));
}

void ReadStandGroupValues(TPorostniSkupina& group, const SqlRow& row) {
    group.Plocha0 = row.decimal("PSK_P0");
    group.Vymera = row.decimal("PSK_V");
    group.SetPSK_P(row.decimal("PSK_P"));
    SetOfficeCode(group, row.integer("LES_URAD"));
    group.SLT = row.text("SLT");
    SetPublished(group, "LT", row.text("LT"));
    group.TER_TYP = row.text("TER_TYP");
    group.PRIB_VZD = row.integer("PRIB_VZD");
    group.PSK_TEXT = row.text("PSK_TEXT");
}

void ReadNonForestValues(TBezlesi& land, const SqlRow& row) {
    land.SetKod(row.integer("BZL"));
    SetPublished(land, "KU_KOD", static_cast<int64_t>(row.integer("KU_KOD")));
    land.Plocha0 = row.decimal("BZL_P0");
    land.Vymera = row.decimal("BZL_V");
    land.SetPlocha(row.decimal("BZL_P"));
    land.VYUZITI = row.text("BZL_DRUH");
    land.BZL_VYUZ = row.text("BZL_VYUZ");
}

void ReadOtherLandValues(TJinyPozemek& land, const SqlRow& row) {
    land.SetKod(row.integer("JP"));
    SetPublished(land, "KU_KOD", static_cast<int64_t>(row.integer("KU_KOD")));
    land.KVAL_P = row.integer("KVAL_P");
    SetOfficeCode(land, row.integer("LES_URAD"));
    land.Plocha0 = row.decimal("JP_P0");
    land.Vymera = row.decimal("JP_V");
    land.SetPlocha(row.decimal("JP_P"));
    land.VYUZITI = row.text("JP_DRUH");
    land.JP_VYUZ = row.text("JP_VYUZ");
}

} // namespace ruxa

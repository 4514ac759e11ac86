// The fixed field-status lists of the stand-model classes. Each class names the fields that carry
// a status, in creation order; a field missing from its class's list answers cl3DLight, so the
// entry grid paints it as having no status and no recomputation may overwrite it. The lists are
// fixed tables on purpose: publishing a new property on a class leaves its list as it is.

#include <string>
#include <vector>

#include "model/field_status.h"
#include "model/forest_entries.h"
#include "model/model_messages.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

namespace {

constexpr const char* kDrevina =
    "DR_ZKR ZAST TLOUSTKA VYSKA BON_A ZAS_TAB_HA DR_ZAS_HA DR_ZAS_CEL POCET_KMENU "
    "VYCETNI_ZAKLADNA GEN_KLAS DR_PUVOD IMISE PROC_SOUS DR_KVAL VYB_STR N_ProcentoTV "
    "N_ObjemHaTV DR_TV DR_TO Poskozeni_Ciselne_Prelamane GEN_PUVOD GEN_PUVOD_OBLAST "
    "RS_KLON";

constexpr const char* kEtaz =
    "ETAZ ETAZ_PS MZDi ZAL_DRUH TO_DUVOD TO_ZPUSOB TO_NAL TV_NAL TV_POC PRO_NAL PRO_POC "
    "Rok_zjisteni_zasoby M_Z_ZASOBY KVAL_HS ZAKM VEK HS ETAZ_PP PODIL_ET OBMYTI OBN_DOBA "
    "Etaz_ZAS_HA Etaz_ZAS_CELK PRO_P TV_P_TAX TO_P_TAX TBH_P_TAX ProcentoTBH "
    "EtazN_ObjemHaTV Etaz_TV Etaz_TO ZAL_P HOSP_TV EtVedle ZAL_P_TAX MZDs";

constexpr const char* kPorostniSkupina =
    "PSK PSK_P PSK_P_TAX KU_KOD KVAL_P SKUPPARC LES_URAD HOSP_ZP TER_TYP LT PSK_V PRIB_VZD "
    "CIL_HS StareOzn DAN POT_VLAST Uzivatel Terenni_skupina SLT PSK_TEXT Face BotanLok "
    "SegmVyv TypManag PLT TxtNepis LVS";

constexpr const char* kPorost =
    "POR POR_P ORG_UROVEN2 ORG_UROVEN1 PAS_OHR ZVL_STATUT KAT_SPEC MAJ_DRUH MAJ_KOD POR_V "
    "ORG_UROVEN3 DRUH_POZ SDR_POR OLH_98 LES_OBL LES_PODOBL CisHlKATEG POR_TEXT_Vse";

constexpr const char* kDilec = "DIL";

constexpr const char* kKategorie1 = "KATEGORIE";

constexpr const char* kZvlSt = "ZVL_STATUT";

constexpr const char* kZalesneni = "ZAL_DR ZAL_DR_P ZAL_P_st";

constexpr const char* kBezlesi =
    "BZL MAJ_KOD_BZL MAJ_DRUH_BZL KU_KOD_BZL LES_URAD_BZL BZL_P_st BZL_V_st KVAL_P_BZL "
    "BZL_VYUZ BZL_DRUH POT_VLAST_BZL SKUPPARC_BZL INV_CIS_BZL LT_BZL SLT_BZL PLT_BZL "
    "LVS_BZL";

constexpr const char* kJinyPozemek =
    "JP MAJ_KOD_JP MAJ_DRUH_JP KU_KOD_JP LES_URAD_JP JP_P_st JP_V_st KVAL_P_JP JP_VYUZ "
    "JP_DRUH POT_VLAST_JP SKUPPARC_JP DRUH_POZ_JP INV_CIS_JP LVS_JP";

constexpr const char* kOstatni =
    "OST MAJ_KOD_OST MAJ_DRUH_OST KU_KOD_OST LES_URAD_OST OST_P_st OST_V_st KVAL_P_OST "
    "OST_VYUZ POT_VLAST_OST SKUPPARC_OST DRUH_POZ_OST OP_DRUH INV_CIS_OST";

constexpr const char* kPoskozeni = "POSKOZ_D POSKOZ_R";

// The nature-protection fields that the areal classes add after their own.
constexpr const char* kProtection =
    "EVL_KOD PO_KOD CHKO_KOD CHKO_Z_KOD NP_KOD NP_Z_KOD NPP_KOD NPR_KOD PP_KOD PR_KOD "
    "SCHU_KOD MNG_REZIM";

// The names of a list, separated by single blanks.
std::vector<std::string> names(const char* list) {
    return splitString(list, ' ');
}

} // namespace

void TLesniPlosnyPrvek::AddProtectionVlastnosti() {
    TVlastnostiMN* list = Vlastnosti();
    if (!list) {
        dialogs().showMessage(model_messages::ProtectionFieldsWithoutList());
        return;
    }
    for (const std::string& field : names(kProtection)) list->SetNovyPrvek(field);
}

void TDrevina::CreateVlastnosti() {
    BuildVlastnosti(names(kDrevina));
}
void TEtaz::CreateVlastnosti() {
    BuildVlastnosti(names(kEtaz));
}
void TPorost::CreateVlastnosti() {
    BuildVlastnosti(names(kPorost));
}
void TDilec::CreateVlastnosti() {
    BuildVlastnosti(names(kDilec));
}
void TKategorie1::CreateVlastnosti() {
    BuildVlastnosti(names(kKategorie1));
}
void TZvlSt::CreateVlastnosti() {
    BuildVlastnosti(names(kZvlSt));
}
void TZalesneni::CreateVlastnosti() {
    BuildVlastnosti(names(kZalesneni));
}
void TPoskozeni::CreateVlastnosti() {
    BuildVlastnosti(names(kPoskozeni));
}

void TPorostniSkupina::CreateVlastnosti() {
    BuildVlastnosti(names(kPorostniSkupina));
    AddProtectionVlastnosti();
}
void TBezlesi::CreateVlastnosti() {
    BuildVlastnosti(names(kBezlesi));
    AddProtectionVlastnosti();
}
void TJinyPozemek::CreateVlastnosti() {
    BuildVlastnosti(names(kJinyPozemek));
    AddProtectionVlastnosti();
}
void TOstatni::CreateVlastnosti() {
    BuildVlastnosti(names(kOstatni));
    AddProtectionVlastnosti();
}

} // namespace ruxa

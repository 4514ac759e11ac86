// The unit header of the 97 structure (LHC.DB) and the code-list tables handed to the unit's
// code-list holder.

#include <exception>

#include "model/unit_levels.h"
#include "sources/field_data97.h"
#include "sources/field_data_loading.h"
#include "sources/load97.h"
#include "sources/load98_row.h"

namespace ruxa {

// Leaves the module's table open and on its first row; an earlier position is not restored. The
// fields are filled in order, so an exception outside the inner try leaves those already read in
// the header.
void ReadLHCHeaderOvr(TLHC& h, TOvr& m) {
    db::Table& t = m.table("Tb_LHC");
    if (!t.active()) t.open();
    t.first();
    load98::Row row{t};
    h.LHC_KOD = field_data::HeaderInteger(row, "LHC_KOD");
    h.LHC_NAZ = row.s("LHC_NAZ");
    h.LHP_OD = row.s("LHP_OD");
    h.LHP_DO = row.s("LHP_DO");
    // Set ahead of the reads below, so the header has an origin even if one of them throws.
    h.PUVOD_DAT = "VUN 97";
    // Both values are read before either is stored, and an exception at any point here sets the
    // pair to -1. A value that fails the range check leaves just its own field as it was.
    try {
        const int32_t to = row.i("ETAT_TO");
        const int32_t tv = row.i("ETAT_TV");
        if (field_data::HeaderValueInRange(h, row, "ETAT_TO", to)) h.ETAT_TO = to;
        if (field_data::HeaderValueInRange(h, row, "ETAT_TV", tv)) h.ETAT_TV = tv;
    } catch (const std::exception&) {
        h.ETAT_TO = h.ETAT_TV = -1;
    }
    const std::string origin = row.s("Puv_Dat");
    // An empty text and "0" both count as no origin given; other text is taken as it stands.
    h.PUVOD_DAT = origin.empty() || origin == "0" ? "VUN 97" : origin;
}

// Two entries may share one table: tb_LeOb98 and tb_LeOb99 are both paired with Tb_leob, as the
// two tb_imise entries are with tb_imise.
void SetCodeListTablesOvr(tciselnik& codeLists, TOvr& m) {
    static const std::vector<std::pair<const char*, const char*>> kTables = {
        {"Tb_HS", "TB_HS"},
        {"Tb_LT", "Tb_LT"},
        {"Tb_SLT", "Tb_SLT"},
        {"Tb_Ktg", "Tb_kategorie"},
        {"Tb_PorKtg1", "TB_porKTG"},
        {"tb_nal", "Tb_Nal"},
        {"tb_tvar", "Tb_tvar"},
        {"tb_HZ", "TB_HZ"},
        {"tb_ZJZ", "TB_ZJZ"},
        {"tb_ZVL_Stat", "Tb_Zvl_Stat"},
        {"tb_Druh_vla", "Tb_DRUH_VLA"},
        {"Tb_PaOh", "Tb_paoh"},
        {"tb_LeOb98", "Tb_leob"},
        {"tb_LeOb99", "Tb_leob"},
        {"tb_sdr_por", "Tb_sdr_por"},
        {"tb_Druh_poz", "Tb_druh_poz"},
        {"tb_Pot_vla", "Tb_pot_vla"},
        {"tb_TeTy1", "Tb_tety"},
        {"tb_LDU", "TB_LDU"},
        {"tb_Kval_P", "Tb_kval_p"},
        {"tb_Duv_tezb", "Tb_duv_tezb"},
        {"tb_Druh_Zal", "Tb_druh_zal"},
        {"tb_Dan", "Tb_dan"},
        {"tb_Majetky", "TB_Majetky"},
        {"tb_Katastry", "Tb_katastry"},
        {"tb_OLH", "TB_OLH"},
        {"tb_genKl", "TB_GenKL"},
        {"tb_imise98", "tb_imise"},
        {"tb_imise99", "tb_imise"},
        {"Tb_puvod", "Tb_Puvod"},
        {"tb_posk", "TB_POSK"},
        {"tb_DrevCis", "Tb_DrevCis"},
        {"Tb_OrgUr1", "TB_OrgUr1"},
        {"Tb_OrgUr2", "TB_OrgUr2"},
        {"TB_Mel_Drev", "TB_MEL_DREV"},
        {"TB_Cis_Jine", "TB_Cis_Jine"},
        {"TB_Cis_Bezl", "Tb_CIS_BEZL"},
        {"TB_Zp_TEZBY", "Tb_ZP_TEZBY"},
    };
    field_data::HandCodeListTables(codeLists, kTables, [&](const char* component) {
        // The module is asked for a table only after hasTable confirms the name; otherwise a null
        // pointer reports that there is none.
        return m.hasTable(component) ? &m.table(component) : nullptr;
    });
}

} // namespace ruxa

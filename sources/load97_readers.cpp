// The readers of one row of the 97 structure into its element. Values are read as the column's
// field gives them (a number as its text where the property is text), floating-point values are not
// rounded, and no reader sets the original designation. The repaired columns (Vyuziti, Kategorie)
// are read when present: a table with secondary index files is opened without them.

#include <exception>

#include "framework/property_access.h"
#include "model/forest_entries.h"
#include "model/stand_accessor_parts.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "sources/field_data97.h"
#include "sources/field_data_loading.h"
#include "sources/load97.h"
#include "sources/load98.h"
#include "sources/load98_row.h"

namespace ruxa {

using load98::Row;

namespace {

// An organisational level: a new entry of the stand's level set, without an original designation.
void addOrgLevel(TPorost& stand, Row& row, const char* column) {
    TOrg_UrovenMN* set = stand.GetOrg_UrovenMN();
    set->SetNovyPrvek(row.s(column));
    if (auto* level = dynamic_cast<TOrg_Uroven*>(set->AktualniPrvek())) level->ORG_UROVEN = row.i(column);
}

// The office through its setter (the rule of Katastr6mist9Mist) and the cadastre; no ORP code.
void officeAndCadastre(TLesniPlosnyPrvek& e, Row& row) {
    accessors::SetOfficeCode(e, row.i("LES_URAD"));
    e.KU_KOD = row.i("KU_KOD");
}

// What the three kinds of land share: identity, number, office and cadastre, the three areas as
// read, the quality and ownership codes, the parcel group and the use code (when the table has it).
void readLand(TLesniPlosnyNeporostniPrvekKod& e, Row& row, const char* code, const char* p0, const char* p,
              const char* v) {
    field_data::identity(e, row);
    e.SetKod(row.i(code));
    officeAndCadastre(e, row);
    e.Plocha0 = row.r(p0);
    e.Plocha = row.r(p);
    e.Vymera = row.r(v);
    e.KVAL_P = row.i("KVAL_P");
    e.KAT_PAR_KOD = row.i("POT_VLAST");
    e.SKUPPARC = row.s("SKUPPARC");
    if (row.has("Vyuziti")) e.VYUZITI = row.s("Vyuziti");
}

} // namespace

// ---- Compartment to stand ----

void NactiPolozkyOddeleni_db(TOddeleni& e, TOvr& m) {
    Row row{m.table("TB_ODD")};
    e.SetName(row.s("ODD"));
    e.SetODD(row.i("ODD"));
}

void NactiPolozkyDilce_db(TDilec& e, TOvr& m) {
    Row row{m.table("TB_DL")};
    field_data::identity(e, row);
    e.SetDIL(row.s("DIL"));
}

void NactiPolozkyPorostu_db(TPorost& e, TOvr& m) {
    Row row{m.table("TB_Porost")};
    field_data::identity(e, row);
    e.MAJ_KOD = row.s("MAJ_KOD");
    e.MAJ_DRUH = row.i("MAJ_DRUH");
    e.SetPOR(row.s("POR"));
    e.SetPAS_OHR(row.s("PAS_OHR"));
    e.SetLES_OBL(row.s("LES_OBL"));
    e.KAT_SPEC = row.i("KAT_SPEC");
    SetPropertyTextByName(e, "ZVL_STATUT", row.s("ZVL_STATUS"));
    const int32_t level1 = row.i("ORG_UROVEN1"), level2 = row.i("ORG_UROVEN2");
    if (level1 > 0 || level2 > 0) addOrgLevel(e, row, "ORG_UROVEN1");
    if (level2 > 0) addOrgLevel(e, row, "ORG_UROVEN2");
    e.SDR_POR = row.s("SDR_POR");
    e.DRUH_POZ = row.s("DRUH_POZ");
    e.OLH_98n = row.s("OLH");
}

void NactiPolozkyKategorie_db(TKategorie1& e, TOvr& m) {
    field_data::guarded(sources_messages::CategoryReadFailed(), e, [&] {
        Row row{m.table("TB_PREKRYV")};
        field_data::identity(e, row);
        e.KATEGORIE = row.s("Ktg_str");
    });
}

void NactiPolozkySkupiny_db(TPorostniSkupina& e, TOvr& m) {
    Row row{m.table("TB_SK")};
    field_data::identity(e, row);
    e.SetPSK(row.s("PSK"));
    officeAndCadastre(e, row);
    SetPropertyTextByName(e, "LT", row.s("LT"));
    e.SLT = row.s("SLT");
    e.PRIB_VZD = row.i("PRIB_VZD");
    e.HOSP_TVAR = row.s("HOSP_TVAR");
    e.TER_TYP = row.s("TER_TYP");
    e.Terenni_skupina = row.s("Terenni_skupina");
    e.Uzivatel = row.i("Uzivatel");
    e.HOSP_ZP = row.i("HOSP_ZP");
    e.SetPSK_P(row.r("PSK_P"));
    e.Plocha0 = row.r("PSK_P0");
    e.Vymera = row.r("PSK_V");
    e.KVAL_P = row.i("KVAL_P");
    e.KAT_PAR_KOD = row.i("POT_VLAST");
    e.SKUPPARC = row.s("SKUPPARC");
    e.SetDAN(row.s("DAN"));
    // Only the stand group's first text row, where the master link has put the table.
    db::Table& notes = m.table("TB_PS_POZN");
    if (!notes.eof()) e.PSK_TEXT = Row{notes}.s("Poznamka");
}

// ---- Areal land ----

void NactiPolozkyBezlesi_db(TBezlesi& e, TOvr& m) {
    field_data::guarded(sources_messages::NonForestReadFailed(), e, [&] {
        Row row{m.table("Tb_BZL")};
        readLand(e, row, "BZL", "BZL_P0", "BZL_P", "BZL_V");
        e.BZL_VYUZ = row.s("BZL_VYUZ");
    });
}

void NactiPolozkyJinehoPozemku_db(TJinyPozemek& e, TOvr& m) {
    Row row{m.table("Tb_jine")};
    field_data::guarded(sources_messages::OtherLandReadFailed(), e, [&] {
        readLand(e, row, "JP", "JP_P0", "JP_P", "JP_V");
        e.JP_PUPFL = row.s("JP_PUPFL");
        e.DRUH_POZ = row.s("DRUH_POZ");
        e.JP_VYUZ = row.s("JP_VYUZ");
    });
    // Also after an error: one category entry per "/"-separated value.
    if (row.has("Kategorie")) e.GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu(row.s("Kategorie"));
}

void NactiPolozkyOstatni_db(TOstatni& e, TOvr& m) {
    field_data::guarded(sources_messages::OtherAreaReadFailed(), e, [&] {
        Row row{m.table("Tb_ost")};
        readLand(e, row, "OST", "OST_P0", "OST_P", "OST_V");
        e.DRUH_POZ = row.s("DRUH_POZ");
        e.OP_VYUZ = row.s("OST_VYUZ");
    });
}

// ---- Storey and its rows ----

void NactiPolozkyEtaze_db(TEtaz& e, TOvr& m) {
    Row row{m.table("TB_ETAZ")};
    field_data::identity(e, row);
    e.SetETAZ(row.s("ETAZ"));
    e.HS = row.i("HS");
    e.ETAZ_PP = row.r("ETAZ_PP");
    e.ETAZ_PS = row.r("ETAZ_PS");
    e.OBMYTI = row.i("OBMYTI");
    e.OBN_DOBA = row.i("OBN_DOBA");
    e.POC_OBNOVY = row.i("POC_OBNOVY");
    e.VEK = row.i("VEK");
    e.ZAKM = row.i("ZAKM");
    e.M_Z_ZASOBY = row.i("Metoda_zjisteni_zasoby");
    e.Rok_zjisteni_zasoby = row.i("Rok_zjisteni_zasoby");
    e.SetMZDs(row.s("MZD"));
    e.HOSP_TV = row.s("HOSP_TV");
    field_data::ReadStoreyProposals(e, m.table("TB_Pror"), m.table("TB_NAVRH"), m.table("TB_TEZOB"), false);
}

void NactiPolozkyZalesneni_db(TZalesneni& e, TOvr& m) {
    field_data::guarded(sources_messages::AfforestationReadFailed(), e, [&] {
        Row row{m.table("TB_ZAL")};
        field_data::identity(e, row);
        e.ZAL_DRUH = row.s("N_Druh_Vykonu");
        e.ZAL_P = row.r("N_Plocha");
        e.SetZAL_DR(row.s("N_Zkratka_dreviny"));
        e.ZAL_DR_P = row.i("N_Procento");
        e.ZpZadZal = row.i("ZpZadTV");
    });
}

void NactiPolozkyDreviny_db(TDrevina& e, TOvr& m) {
    field_data::guarded(sources_messages::SpeciesReadFailed(), e, [&] {
        Row row{m.table("TB_DR")};
        field_data::ReadSpeciesValues(e, row, false);
    });

    // The first proposal row of the species' code (from the top, case-sensitive) in each view.
    const std::string code = e.GetDR_ZKR();
    bool tending = false;
    field_data::guarded(sources_messages::TendingReadFailed(), e, [&] {
        db::Table& view = m.table("TB_NAVRH");
        if (!view.active() || view.isEmpty() || !m.finder("FindNavrhDrev").Find(code, true)) return;
        tending = true;
        Row row{view};
        field_data::ReadTendingRow(e, row);
    });
    if (!tending) field_data::ClearTending(e);

    bool felling = false;
    field_data::guarded(sources_messages::FellingReadFailed(), e, [&] {
        db::Table& view = m.table("TB_TEZOB");
        if (!view.active() || view.isEmpty()) return;
        if (!m.finder("FindTezobDrev").Find(code, true)) {
            load98Messages().add(sources_messages::FellingSpeciesMissing97(e.GetCeleOznaceni()));
            return;
        }
        felling = true;
        Row row{view};
        field_data::ReadFellingRow(e, row);
    });
    if (!felling) field_data::ClearFelling(e);
}

void NactiPolozkyPoskozeni_db(TPoskozeni& e, TOvr& m) {
    field_data::guarded(sources_messages::DamageReadFailed(), e, [&] {
        Row row{m.table("Tb_Poskoz")};
        e.RId = 0;
        e.Vazba = row.i("Vazba");
        e.SetPOSKOZ_D(row.i("Druh_poskozeni"));
        e.POSKOZ_R = row.i("Stupen_poskozeni");
    });
}

} // namespace ruxa

// The loaders of the enterprise database: the header from T_LHC and a compartment from a row of
// T_ODD, its sub-compartments from T_DIL, stands from T_POR and everything below them. Every
// child query selects all columns by the key of its parent; every value is a bound parameter.

#include "import/sql_enterprise.h"

#include "codelists/common_helpers.h"
#include "import/sql_model_fill.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// ---- Row readers ----

void ReadOracleStandRow(TPorost& stand, const SqlRow& row) {
    stand.SetPOR(row.text("POR"));
    stand.MAJ_KOD = row.text("MAJ_KOD");
    const std::string names[3] = {row.text("ORG_UR1"), row.text("ORG_UR2"), row.text("ORG_UR3")};
    const int values[3] = {row.digits("ORG_UR1"), row.digits("ORG_UR2"), row.digits("ORG_UR3")};
    SetOrganisationalLevels(stand, names, values);
    stand.SetPAS_OHR(row.text("PAS_OHR"));
    stand.SetLES_OBL(row.text("LES_OBL"));
    stand.SDR_POR = row.text("SDR_POR");
    stand.OLH_98n = row.text("OLH");
    stand.HIST_ROZD = row.text("HIST_ROZD");
    AppendStandTextLine(stand, row.text("POR_TEXT"));
    stand.HIST_LHC = row.digits("HIST_LHC");
    stand.HIST_LHPOD = row.text("HIST_LHPOD");
}

void ReadOracleStandGroupRow(TPorostniSkupina& group, const SqlRow& row) {
    group.PSK_Nactene = row.text("PSK");
    group.Plocha0 = row.decimal("PSK_P0");
    group.Vymera = row.decimal("PSK_V");
    group.SetPSK_P(row.decimal("PSK_P"));
    group.KVAL_P = row.digits("KVAL_P");
    SetOfficeCode(group, row.integer("LES_URAD"));
    group.SLT = row.text("SLT");
    SetPublished(group, "LT", row.text("LT"));
    group.TER_TYP = row.text("TER_TYP");
    group.PRIB_VZD = row.integer("PRIB_VZD");
    SetPublished(group, "KU_KOD", static_cast<int64_t>(row.integer("KU_KOD")));
    group.PSK_TEXT = row.text("PSK_TEXT");
    group.HOSP_ZP = row.digits("HOSP_ZP");
}

void ReadOracleStoreyRow(TEtaz& storey, const SqlRow& row) {
    storey.ETAZ_nactene = row.text("ETAZ");
    storey.SetETAZ(DesignationNoLeadingZero(storey.ETAZ_nactene));
    storey.ETAZ_PS = row.decimal("ETAZ_PS");
    storey.ETAZ_PP = row.decimal("ETAZ_PP");
    storey.HS = row.integer("HS");
    storey.OBMYTI = row.integer("OBMYTI");
    storey.OBN_DOBA = row.integer("OBN_DOBA");
    // The share of soil-improving species comes from its own column; without one it stays empty.
    storey.SetMZDs(row.has("MZD") ? trim(row.text("MZD")) : std::string());
    storey.VEK = row.integer("VEK");
    storey.ZAKM = row.integer("ZAKM");
    storey.HOSP_TV = row.text("HOSP_TV");
    storey.M_Z_ZASOBY = row.integer("M_Z_ZASOBY");
    storey.PRO_P = row.decimal("PRO_P");
    storey.PRO_NAL = row.text("PRO_NAL");
    storey.PRO_POC = row.integer("PRO_POC");
    storey.TV_P = row.decimal("TV_P");
    storey.TV_NAL = row.text("TV_NAL");
    storey.TV_POC = row.integer("TV_POC");
    storey.TO_P = row.decimal("TO_P");
    storey.SetTO_NAL(row.text("TO_NAL"));
    storey.SetTO_DUVOD(row.text("TO_DUVOD"));
    storey.SetTO_ZPUSOB(row.text("TO_ZPUSOB"));
    storey.TVYB_P = row.decimal("TVYB_P");
    storey.TVYB_NAL = row.text("TVYB_NAL");
    storey.M_TEZ_PROC = row.integer("M_TEZ_PROC");
    storey.ODVOZ_TEZ = row.text("ODVOZ_TEZ");
}

void ReadOracleSpeciesRow(TDrevina& species, const SqlRow& row) {
    species.SetDR_ZKR(row.text("DR_ZKR"));
    species.PROC_SOUS = row.integer("PROC_SOUS");
    species.DR_PUVOD = row.text("DR_PUVOD");
    species.ZAST = row.integer("ZAST");
    species.VYSKA = row.integer("VYSKA");
    species.TLOUSTKA = row.integer("TLOUSTKA");
    species.BON_R = row.digits("BON_R");
    species.SetBON_A(row.integer("BON_A"));
    species.GEN_KLAS = row.text("GEN_KLAS");
    species.VYB_STR = row.text("VYB_STR");
    species.SetDR_ZAS_HA(row.integer("DR_ZAS_HA"));
    species.SetDR_ZAS_CEL(row.integer("DR_ZAS_CEL"));
    species.SetIMISE(row.text("IMISE"));
    species.DR_KVAL = row.text("DR_KVAL");
    species.SetDR_TV(row.integer("DR_TV"));
    species.SetDR_TO(row.integer("DR_TO"));
    species.DR_TVYB = row.integer("DR_TVYB");
    species.SetZAS_TAB_HA(row.integer("DR_ZAS_TAB"));
}

void ReadOracleDamageRow(TPoskozeni& damage, const SqlRow& row) {
    damage.SetPOSKOZ_D(row.integer("POSKOZ_D"));
    damage.POSKOZ_R = row.integer("POSKOZ_R");
}

void ReadOracleAfforestationRow(TZalesneni& entry, const SqlRow& row) {
    entry.SetZAL_DR(row.text("ZAL_DR"));
    entry.ZAL_DR_P = row.integer("ZAL_DR_P");
}

void ReadOracleCategoryRow(TKategorie1& category, const SqlRow& row) {
    category.RId = row.integer("PORADI");
    category.KATEGORIE = row.text("KATEGORIE");
    if (TPorost* stand = category.OwnerPorost()) stand->KAT_SPEC = row.digits("KAT_SPEC");
}

void ReadOracleNonForestRow(TBezlesi& land, const SqlRow& row) {
    land.SetKod(row.integer("BZL"));
    SetPublished(land, "KU_KOD", static_cast<int64_t>(row.integer("KU_KOD")));
    SetOfficeCode(land, row.digits("LES_URAD"));
    land.Plocha0 = row.decimal("BZL_P0");
    land.Vymera = row.decimal("BZL_V");
    land.SetPlocha(row.decimal("BZL_P"));
    land.KVAL_P = row.digits("KVAL_P");
    land.BZL_VYUZ = row.text("BZL_VYUZ");
    land.VYUZITI = row.text("BZL_DRUH");
}

void ReadOracleOtherLandRow(TJinyPozemek& land, const SqlRow& row) {
    land.SetKod(row.integer("JP"));
    SetPublished(land, "KU_KOD", static_cast<int64_t>(row.integer("KU_KOD")));
    SetOfficeCode(land, row.integer("LES_URAD"));
    land.Plocha0 = row.decimal("JP_P0");
    land.Vymera = row.decimal("JP_V");
    land.SetPlocha(row.decimal("JP_P"));
    land.KVAL_P = row.integer("KVAL_P");
    land.VYUZITI = row.text("JP_DRUH");
    land.JP_VYUZ = row.text("JP_VYUZ");
}

// ---- Levels ----

const std::vector<std::string> kStandColumns = {"LHC_ID", "ODD", "DIL", "POR", "MAJ_KOD"};

std::vector<std::string> standColumnsAnd(std::initializer_list<const char*> more) {
    std::vector<std::string> columns = kStandColumns;
    for (const char* c : more) columns.emplace_back(c);
    return columns;
}

std::vector<SqlValue> keyAnd(std::vector<SqlValue> key, std::initializer_list<SqlValue> more) {
    for (const SqlValue& v : more) key.push_back(v);
    return key;
}

class EnterpriseLoader {
public:
    EnterpriseLoader(SqlConnection& connection, const std::string& lhcId)
        : conn_(connection), lhcId_(KeyNumber(lhcId)) {}

    std::unique_ptr<TOddeleni> load(int32_t odd) {
        auto compartment = std::make_unique<TOddeleni>();
        // Named by its number, as the plan database names its compartments: without a name every
        // designation below it would carry the class name.
        compartment->SetName(std::to_string(odd));
        compartment->SetODD(odd);
        QSqlQuery dils = conn_.run(selectWhere("T_DIL", {"LHC_ID", "ODD"}), {lhcId_, int64_t{odd}});
        while (dils.next()) {
            SqlRow d(dils, "T_DIL");
            TDilec* dil = CurrentWithCode<TDilec>(compartment->GetDilecMN(), d.text("DIL"));
            if (!dil) continue;
            dil->SetDIL(d.text("DIL"));
            QSqlQuery stands =
                conn_.run(selectWhere("T_POR", {"LHC_ID", "ODD", "DIL"}), {lhcId_, int64_t{odd}, dil->GetDIL()});
            while (stands.next()) {
                SqlRow p(stands, "T_POR");
                if (auto* stand = CurrentWithCode<TPorost>(dil->GetPorostMN(), p.text("POR")))
                    loadStand(*stand, p, odd, dil->GetDIL());
            }
        }
        return compartment;
    }

private:
    void loadStand(TPorost& stand, const SqlRow& row, int32_t odd, const std::string& dil) {
        ReadOracleStandRow(stand, row);
        // The key as the model holds it after the row was read.
        const std::vector<SqlValue> key = {lhcId_, int64_t{odd}, dil, stand.GetPOR(), KeyNumber(stand.MAJ_KOD)};
        QSqlQuery groups = conn_.run(selectWhere("T_PSK", kStandColumns), key);
        while (groups.next()) {
            SqlRow g(groups, "T_PSK");
            if (auto* group = CurrentWithCode<TPorostniSkupina>(stand.GetPorostniSkupinaMN(), g.text("PSK")))
                loadStandGroup(*group, g, key);
        }
        QSqlQuery statuses = conn_.run(selectWhere("T_ZVS", kStandColumns), key);
        if (statuses.next()) SetStandSpecialStatus(stand, SqlRow(statuses, "T_ZVS").text("ZVL_STATUT"));
        QSqlQuery categories = conn_.run(selectWhere("T_KATEG", kStandColumns), key);
        while (categories.next()) {
            SqlRow c(categories, "T_KATEG");
            if (auto* category = CurrentWithCode<TKategorie1>(stand.GetKategorie1MN(), c.text("KATEGORIE")))
                ReadOracleCategoryRow(*category, c);
        }
        QSqlQuery nonForest = conn_.run(selectWhere("T_BZL", kStandColumns), key);
        while (nonForest.next()) {
            SqlRow b(nonForest, "T_BZL");
            if (auto* land = CurrentWithCode<TBezlesi>(stand.GetBezlesiMN(), b.text("BZL"))) ReadOracleNonForestRow(*land, b);
        }
        QSqlQuery other = conn_.run(selectWhere("T_JP", kStandColumns), key);
        while (other.next()) {
            SqlRow j(other, "T_JP");
            if (auto* land = CurrentWithCode<TJinyPozemek>(stand.GetJinyPozemekMN(), j.text("JP")))
                ReadOracleOtherLandRow(*land, j);
        }
    }

    void loadStandGroup(TPorostniSkupina& group, const SqlRow& row, const std::vector<SqlValue>& standKey) {
        ReadOracleStandGroupRow(group, row);
        const std::vector<SqlValue> key = keyAnd(standKey, {group.PSK_Nactene});
        QSqlQuery storeys = conn_.run(selectWhere("T_ETAZ", standColumnsAnd({"PSK"})), key);
        while (storeys.next()) {
            SqlRow e(storeys, "T_ETAZ");
            if (auto* storey = CurrentWithCode<TEtaz>(group.GetEtazMN(), e.text("ETAZ"))) loadStorey(*storey, e, key);
        }
        // The designation is built from the storeys, not taken from the PSK column.
        group.SetPSK(group.GetPSKzEtaziProKont1());
    }

    void loadStorey(TEtaz& storey, const SqlRow& row, const std::vector<SqlValue>& groupKey) {
        ReadOracleStoreyRow(storey, row);
        const std::vector<SqlValue> key = keyAnd(groupKey, {storey.ETAZ_nactene});
        const std::vector<std::string> columns = standColumnsAnd({"PSK", "ETAZ"});
        QSqlQuery species = conn_.run(selectWhere("T_DREVIN", columns), key);
        while (species.next()) {
            SqlRow d(species, "T_DREVIN");
            if (auto* s = CurrentWithCode<TDrevina>(storey.GetDrevinaMN(), d.text("DR_ZKR"))) loadSpecies(*s, d, key);
        }
        QSqlQuery afforestation = conn_.run(selectWhere("T_ZAL_DR", columns), key);
        while (afforestation.next()) {
            SqlRow z(afforestation, "T_ZAL_DR");
            if (auto* entry = CurrentWithCode<TZalesneni>(storey.GetZalesneniMN(), z.text("ZAL_DR")))
                ReadOracleAfforestationRow(*entry, z);
        }
        storey.SetZAL_DRUH(row.text("ZAL_DRUH"));
        storey.SetZAL_P(row.decimal("ZAL_P"));
    }

    void loadSpecies(TDrevina& species, const SqlRow& row, const std::vector<SqlValue>& storeyKey) {
        ReadOracleSpeciesRow(species, row);
        QSqlQuery damages = conn_.run(selectWhere("T_POSKOZ", standColumnsAnd({"PSK", "ETAZ", "DR_ZKR", "PROC_SOUS"})),
                                      keyAnd(storeyKey, {species.GetDR_ZKR(), int64_t{species.PROC_SOUS}}));
        while (damages.next()) {
            SqlRow s(damages, "T_POSKOZ");
            if (auto* d = CurrentWithCode<TPoskozeni>(species.GetPoskozeniMN(), s.text("POSKOZ_D")))
                ReadOracleDamageRow(*d, s);
        }
    }

    SqlConnection& conn_;
    int64_t lhcId_;
};

} // namespace

bool LoadOracleLHCHeader(TLHC& header, SqlConnection& connection, const std::string& lhcKod, const std::string& lhcId) {
    QSqlQuery q = connection.run(selectWhere("T_LHC", {"LHC_KOD", "LHC_ID"}), {KeyNumber(lhcKod), KeyNumber(lhcId)});
    if (!q.next()) return false;
    SqlRow row(q, "T_LHC");
    header.LHC_KOD = row.integer("LHC_KOD");
    header.LHC_KOD_ID = row.integer("LHC_ID");
    header.LHC_NAZ = row.text("LHC_NAZ");
    return true;
}

void OpenOracleCompartmentRows(SqlCursor& quOdd, SqlConnection& connection, const std::string& lhcId) {
    quOdd.open(connection, selectWhere("T_ODD", {"LHC_ID"}, "AND ODD <> 0 ORDER BY ODD"), {KeyNumber(lhcId)});
}

std::unique_ptr<TOddeleni> LoadOracleCompartment(SqlCursor& quOdd, SqlConnection& connection, const std::string& lhcId) {
    const int32_t odd = quOdd.atEnd() ? 0 : quOdd.row("T_ODD").integer("ODD");
    return EnterpriseLoader(connection, lhcId).load(odd);
}

std::vector<std::string> OracleCompartmentNumbers(SqlConnection& connection, const std::string& lhcId) {
    std::vector<std::string> numbers;
    QSqlQuery q = connection.run("SELECT DISTINCT ODD FROM T_ODD WHERE LHC_ID = ? AND ODD <> 0", {KeyNumber(lhcId)});
    while (q.next()) {
        const std::string odd = SqlRow(q, "T_ODD").text("ODD");
        if (DigitsToInt(odd) != 0) numbers.push_back(odd);
    }
    return numbers;
}

} // namespace ruxa

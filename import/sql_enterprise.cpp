// The loaders of the enterprise database: the header from T_LHC and a compartment from a row of
// T_ODD, its sub-compartments from T_DIL, stands from T_POR and everything below them. Every
// child query selects all columns by the key of its parent; every value is a bound parameter.

#include "import/sql_enterprise.h"

#include "codelists/designations.h"
#include "codelists/number_helpers.h"
#include "import/import_messages.h"
#include "import/sql_model_fill.h"
#include "model/forest_entries.h"
#include "model/model_messages.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/text.h"
#include "sources/load_messages.h"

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
    group.KVAL_P = row.digits("KVAL_P");
    ReadStandGroupValues(group, row);
    SetPublished(group, "KU_KOD", static_cast<int64_t>(row.integer("KU_KOD")));
    group.HOSP_ZP = row.digits("HOSP_ZP");
}

void ReadOracleStoreyRow(TEtaz& storey, const SqlRow& row) {
    storey.ETAZ_nactene = row.text("ETAZ");
    storey.SetETAZ(DesignationNoLeadingZero(storey.ETAZ_nactene));
    ReadStoreyValues(storey, row);
    // The share of soil-improving species comes from its own column; without one it stays empty.
    storey.SetMZDs(row.has("MZD") ? trim(row.text("MZD")) : std::string());
    storey.M_Z_ZASOBY = row.integer("M_Z_ZASOBY");
    storey.SetTO_ZPUSOB(row.text("TO_ZPUSOB"));
    storey.M_TEZ_PROC = row.integer("M_TEZ_PROC");
    storey.ODVOZ_TEZ = row.text("ODVOZ_TEZ");
}

void ReadOracleSpeciesRow(TDrevina& species, const SqlRow& row) {
    ReadSpeciesValues(species, row);
    species.PROC_SOUS = row.integer("PROC_SOUS");
    species.BON_R = row.digits("BON_R");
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
    ReadNonForestValues(land, row);
    SetOfficeCode(land, row.digits("LES_URAD"));
    land.KVAL_P = row.digits("KVAL_P");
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
        ForEachRowEntry<TDilec>(
            conn_, "T_DIL", {"LHC_ID", "ODD"}, {lhcId_, int64_t{odd}},
            [&] { return compartment->GetDilecMN(); }, "DIL",
            [&](TDilec& dil, const SqlRow& row) {
                dil.SetDIL(row.text("DIL"));
                ForEachRowEntry<TPorost>(
                    conn_, "T_POR", {"LHC_ID", "ODD", "DIL"}, {lhcId_, int64_t{odd}, dil.GetDIL()},
                    [&] { return dil.GetPorostMN(); }, "POR",
                    [&](TPorost& stand, const SqlRow& r) { loadStand(stand, r, odd, dil.GetDIL()); });
            });
        return compartment;
    }

private:
    void loadStand(TPorost& stand, const SqlRow& row, int32_t odd, const std::string& dil) {
        ReadOracleStandRow(stand, row);
        // The key as the model holds it after the row was read.
        const std::vector<SqlValue> key = {lhcId_, int64_t{odd}, dil, stand.GetPOR(),
                                           KeyNumber(stand.MAJ_KOD)};
        ForEachRowEntry<TPorostniSkupina>(
            conn_, "T_PSK", kStandColumns, key, [&] { return stand.GetPorostniSkupinaMN(); }, "PSK",
            [&](TPorostniSkupina& group, const SqlRow& r) { loadStandGroup(group, r, key); });
        QSqlQuery statuses = conn_.run(selectWhere("T_ZVS", kStandColumns), key);
        // The first row only, through the stand's setter (its first special-status entry).
        if (statuses.next()) SetPublished(stand, "ZVL_STATUT", SqlRow(statuses, "T_ZVS").text("ZVL_STATUT"));
        ForEachRowEntry<TKategorie1>(
            conn_, "T_KATEG", kStandColumns, key, [&] { return stand.GetKategorie1MN(); }, "KATEGORIE",
            ReadOracleCategoryRow);
        ForEachRowEntry<TBezlesi>(
            conn_, "T_BZL", kStandColumns, key, [&] { return stand.GetBezlesiMN(); }, "BZL",
            ReadOracleNonForestRow);
        ForEachRowEntry<TJinyPozemek>(
            conn_, "T_JP", kStandColumns, key, [&] { return stand.GetJinyPozemekMN(); }, "JP",
            ReadOtherLandValues);
    }

    void loadStandGroup(TPorostniSkupina& group, const SqlRow& row, const std::vector<SqlValue>& standKey) {
        ReadOracleStandGroupRow(group, row);
        const std::vector<SqlValue> key = keyAnd(standKey, {group.PSK_Nactene});
        ForEachRowEntry<TEtaz>(
            conn_, "T_ETAZ", standColumnsAnd({"PSK"}), key, [&] { return group.GetEtazMN(); }, "ETAZ",
            [&](TEtaz& storey, const SqlRow& r) { loadStorey(storey, r, key); });
        // The designation is built from the storeys, not taken from the PSK column.
        group.SetPSK(group.GetPSKzEtaziProKont1());
    }

    void loadStorey(TEtaz& storey, const SqlRow& row, const std::vector<SqlValue>& groupKey) {
        ReadOracleStoreyRow(storey, row);
        const std::vector<SqlValue> key = keyAnd(groupKey, {storey.ETAZ_nactene});
        const std::vector<std::string> columns = standColumnsAnd({"PSK", "ETAZ"});
        // A row of a species the storey holds already is told and left out: it would count twice.
        ForEachRow(conn_, "T_DREVIN", columns, key, [&](const SqlRow& r) {
            const TDrevina* kept = nullptr;
            if (TDrevina* species =
                    storey.NewSpeciesRow(r.text("DR_ZKR"), r.integer("PROC_SOUS") == 100, kept))
                loadSpecies(*species, r, key);
            else if (kept)
                loadMessages().add(import_messages::InTable(
                    "T_DREVIN", model_messages::RepeatedSpecies(kept->GetCeleOznaceni())));
        });
        ForEachRowEntry<TZalesneni>(
            conn_, "T_ZAL_DR", columns, key, [&] { return storey.GetZalesneniMN(); }, "ZAL_DR",
            ReadOracleAfforestationRow);
        // The storey's own afforestation kind and area, after its rows, to which the kind is copied.
        storey.SetZAL_DRUH(row.text("ZAL_DRUH"));
        storey.SetZAL_P(row.decimal("ZAL_P"));
    }

    void loadSpecies(TDrevina& species, const SqlRow& row, const std::vector<SqlValue>& storeyKey) {
        ReadOracleSpeciesRow(species, row);
        ForEachRowEntry<TPoskozeni>(
            conn_, "T_POSKOZ", standColumnsAnd({"PSK", "ETAZ", "DR_ZKR", "PROC_SOUS"}),
            keyAnd(storeyKey, {species.GetDR_ZKR(), int64_t{species.PROC_SOUS}}),
            [&] { return species.GetPoskozeniMN(); }, "POSKOZ_D", ReadOracleDamageRow);
    }

    SqlConnection& conn_;
    int64_t lhcId_;
};

} // namespace

bool LoadOracleLHCHeader(TLHC& header, SqlConnection& connection, const std::string& lhcKod,
                         const std::string& lhcId) {
    QSqlQuery q =
        connection.run(selectWhere("T_LHC", {"LHC_KOD", "LHC_ID"}), {KeyNumber(lhcKod), KeyNumber(lhcId)});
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

std::unique_ptr<TOddeleni> LoadOracleCompartment(SqlCursor& quOdd, SqlConnection& connection,
                                                 const std::string& lhcId) {
    const int32_t odd = quOdd.atEnd() ? 0 : quOdd.row("T_ODD").integer("ODD");
    return EnterpriseLoader(connection, lhcId).load(odd);
}

std::vector<std::string> OracleCompartmentNumbers(SqlConnection& connection, const std::string& lhcId) {
    std::vector<std::string> numbers;
    // In one order, as the plan database's list.
    QSqlQuery q = connection.run("SELECT DISTINCT ODD FROM T_ODD WHERE LHC_ID = ? AND ODD <> 0 ORDER BY ODD",
                                 {KeyNumber(lhcId)});
    while (q.next()) {
        const std::string odd = SqlRow(q, "T_ODD").text("ODD");
        if (DigitsToInt(odd) != 0) numbers.push_back(odd);
    }
    return numbers;
}

} // namespace ruxa

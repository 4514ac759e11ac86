// The loaders of the enterprise database: the header from T_LHC and a compartment from a row of
// T_ODD, its sub-compartments from T_DIL, stands from T_POR and everything below them. Every
// child query selects all columns by the key of its parent; every value is a bound parameter.

#include "import/sql_enterprise.h"

#include "codelists/designations.h"
#include "codelists/number_helpers.h"
#include "import/import_messages.h"
#include "import/sql_model_fill.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/text.h"
#include "sources/load_messages.h"

namespace ruxa {

namespace {

// ---- Row readers ----

void ReadOracleStandRow(TPorost& stand, const DatabaseRow& row) {
    // Function-local static, so the column description is built on the first stand read and reused
    // for the later ones.
    static const RangedColumn kHIST_LHC(TPorost::StaticClass(), "HIST_LHC");
    stand.SetPOR(row.text("POR"));
    stand.MAJ_KOD = row.text("MAJ_KOD");
    // The three organisational columns are read twice, as text here and as digits below. Both
    // arrays go to SetOrganisationalLevels and must keep the same order, since entry i of one
    // belongs to entry i of the other. A column without digits gives 0.
    const std::string names[3] = {row.text("ORG_UR1"), row.text("ORG_UR2"), row.text("ORG_UR3")};
    const SqlRow& sql = row.sql();
    const int values[3] = {sql.digits("ORG_UR1"), sql.digits("ORG_UR2"), sql.digits("ORG_UR3")};
    SetOrganisationalLevels(stand, names, values);
    stand.SetPAS_OHR(row.text("PAS_OHR"));
    stand.SetLES_OBL(row.text("LES_OBL"));
    stand.SDR_POR = row.text("SDR_POR");
    stand.OLH_98n = row.text("OLH");
    stand.HIST_ROZD = row.text("HIST_ROZD");
    AppendStandTextLine(stand, row.text("POR_TEXT"));
    // digits() yields an optional: without a value the member keeps what it had, so an absent
    // number does not overwrite it. The same pattern recurs in the readers below.
    if (const auto v = row.digits(kHIST_LHC, stand)) stand.HIST_LHC = *v;
    stand.HIST_LHPOD = row.text("HIST_LHPOD");
}

void ReadOracleStandGroupRow(TPorostniSkupina& group, const DatabaseRow& row) {
    static const ClassRef c = TPorostniSkupina::StaticClass();
    static const RangedColumn kKVAL_P(c, "KVAL_P"), kKU_KOD(c, "KU_KOD"), kHOSP_ZP(c, "HOSP_ZP");
    // The PSK text as the row gives it. loadStandGroup binds it to find the group's storeys, and
    // it has to stay apart from the designation, which SetPSK replaces once the storeys are
    // loaded.
    group.PSK_Nactene = row.text("PSK");
    if (const auto v = row.digits(kKVAL_P, group)) group.KVAL_P = *v;
    ReadStandGroupValues(group, row);
    ReadCadastreCode(group, row, kKU_KOD);
    if (const auto v = row.digits(kHOSP_ZP, group)) group.HOSP_ZP = *v;
}

void ReadOracleStoreyRow(TEtaz& storey, const DatabaseRow& row) {
    static const RangedColumn kM_Z_ZASOBY(TEtaz::StaticClass(), "M_Z_ZASOBY"),
        kM_TEZ_PROC(TEtaz::StaticClass(), "M_TEZ_PROC");
    // The storey keeps two forms of ETAZ: the text as read, which loadStorey binds as the key of
    // the child rows, and the designation passed through DesignationNoLeadingZero for the model.
    // Binding the second could miss child rows whenever the two differ.
    storey.ETAZ_nactene = row.text("ETAZ");
    storey.SetETAZ(DesignationNoLeadingZero(storey.ETAZ_nactene));
    ReadStoreyValues(storey, row);
    // The share of soil-improving species comes from its own column; without one it stays empty.
    storey.SetMZDs(row.has("MZD") ? trim(row.text("MZD")) : std::string());
    row.into(storey.M_Z_ZASOBY, kM_Z_ZASOBY, storey);
    storey.SetTO_ZPUSOB(row.text("TO_ZPUSOB"));
    row.into(storey.M_TEZ_PROC, kM_TEZ_PROC, storey);
    storey.ODVOZ_TEZ = row.text("ODVOZ_TEZ");
}

void ReadOracleSpeciesRow(TDrevina& species, const DatabaseRow& row) {
    static const ClassRef c = TDrevina::StaticClass();
    static const RangedColumn kPROC_SOUS(c, "PROC_SOUS"), kBON_R(c, "BON_R"), kDR_TVYB(c, "DR_TVYB"),
        kDR_ZAS_TAB(c, "DR_ZAS_TAB", "ZAS_TAB_HA");
    ReadSpeciesValues(species, row);
    // Must be filled before loadSpecies queries T_POSKOZ, because PROC_SOUS is part of the key of
    // the damage rows.
    row.into(species.PROC_SOUS, kPROC_SOUS, species);
    if (const auto v = row.digits(kBON_R, species)) species.BON_R = *v;
    row.into(species.DR_TVYB, kDR_TVYB, species);
    // Column and member differ in name here: DR_ZAS_TAB is read and ZAS_TAB_HA is set.
    if (const auto v = row.integer(kDR_ZAS_TAB, species)) species.SetZAS_TAB_HA(*v);
}

void ReadOracleDamageRow(TPoskozeni& damage, const DatabaseRow& row) {
    static const RangedColumn kPOSKOZ_D(TPoskozeni::StaticClass(), "POSKOZ_D"),
        kPOSKOZ_R(TPoskozeni::StaticClass(), "POSKOZ_R");
    if (const auto v = row.integer(kPOSKOZ_D, damage)) damage.SetPOSKOZ_D(*v);
    row.into(damage.POSKOZ_R, kPOSKOZ_R, damage);
}

void ReadOracleAfforestationRow(TZalesneni& entry, const DatabaseRow& row) {
    static const RangedColumn kZAL_DR_P(TZalesneni::StaticClass(), "ZAL_DR_P");
    entry.SetZAL_DR(row.text("ZAL_DR"));
    row.into(entry.ZAL_DR_P, kZAL_DR_P, entry);
}

// Fills the category and also its stand: KAT_SPEC stands in the category's row but is stored on
// the stand, which is why its column is declared against TPorost. With several category rows, a
// later one that has a value overwrites the earlier one's. A category without an owning stand
// skips this step.
void ReadOracleCategoryRow(TKategorie1& category, const DatabaseRow& row) {
    static const RangedColumn kKAT_SPEC(TPorost::StaticClass(), "KAT_SPEC");
    category.RId = row.sql().integer("PORADI");
    category.KATEGORIE = row.text("KATEGORIE");
    if (TPorost* stand = category.OwnerPorost())
        if (const auto v = row.digits(kKAT_SPEC, *stand)) stand->KAT_SPEC = *v;
}

void ReadOracleNonForestRow(TBezlesi& land, const DatabaseRow& row) {
    static const RangedColumn kLES_URAD(TBezlesi::StaticClass(), "LES_URAD"),
        kKVAL_P(TBezlesi::StaticClass(), "KVAL_P");
    ReadNonForestValues(land, row);
    ReadOfficeCode(land, row, kLES_URAD, true);
    if (const auto v = row.digits(kKVAL_P, land)) land.KVAL_P = *v;
}

// ---- Levels ----

const std::vector<std::string> kStandColumns = {"LHC_ID", "ODD", "DIL", "POR", "MAJ_KOD"};

// Extends a copy of the five stand key columns for the deeper tables. The order must match the
// values built by keyAnd, because the placeholders are bound by position: with {"PSK"} the sixth
// column is PSK, so the sixth value must be the group's PSK text.
std::vector<std::string> standColumnsAnd(std::initializer_list<const char*> more) {
    std::vector<std::string> columns = kStandColumns;
    for (const char* c : more) columns.emplace_back(c);
    return columns;
}

// Takes the parent's key by value, so the extension is made on a copy and the parent can go on
// using its own key for its other children.
std::vector<SqlValue> keyAnd(std::vector<SqlValue> key, std::initializer_list<SqlValue> more) {
    for (const SqlValue& v : more) key.push_back(v);
    return key;
}

// Loads one compartment from the top down, each level reading its own row first, then querying its
// children with the key extended by its own columns. The path runs load, loadStand,
// loadStandGroup, loadStorey, loadSpecies. An error thrown by a query leaves the whole load, and
// the partly built compartment is freed with its unique_ptr.
class EnterpriseLoader {
public:
    EnterpriseLoader(SqlConnection& connection, const std::string& lhcId)
        : conn_(connection), lhcId_(KeyNumber(lhcId)) {}

    // Returns a compartment owned by the caller, never null: when T_DIL has no rows for the
    // number, it is just the name and the number with nothing below.
    std::unique_ptr<TOddeleni> load(int32_t odd) {
        auto compartment = std::make_unique<TOddeleni>();
        // Named by its number, as the plan database names its compartments: without a name every
        // designation below it would carry the class name.
        compartment->SetName(std::to_string(odd));
        compartment->SetODD(odd);
        ForEachRowEntry<TDilec>(
            conn_, "T_DIL", {"LHC_ID", "ODD"}, {lhcId_, int64_t{odd}},
            [&] { return compartment->GetDilecMN(); }, "DIL",
            [&](TDilec& dil, const DatabaseRow& row) {
                // Set before the stands are queried, since GetDIL() is bound in that query and
                // handed on to loadStand as part of the key.
                dil.SetDIL(row.text("DIL"));
                ForEachRowEntry<TPorost>(
                    conn_, "T_POR", {"LHC_ID", "ODD", "DIL"}, {lhcId_, int64_t{odd}, dil.GetDIL()},
                    [&] { return dil.GetPorostMN(); }, "POR",
                    [&](TPorost& stand, const DatabaseRow& r) { loadStand(stand, r, odd, dil.GetDIL()); },
                    {"POR", "MAJ_KOD"});
            },
            {"DIL"});
        return compartment;
    }

private:
    // The row is read first because the key takes POR and MAJ_KOD from the stand. MAJ_KOD is text
    // in the model but is bound as a number, so an empty one looks for child rows with MAJ_KOD =
    // 0, not NULL.
    void loadStand(TPorost& stand, const DatabaseRow& row, int32_t odd, const std::string& dil) {
        ReadOracleStandRow(stand, row);
        // The key as the model holds it after the row was read.
        const std::vector<SqlValue> key = {lhcId_, int64_t{odd}, dil, stand.GetPOR(),
                                           KeyNumber(stand.MAJ_KOD)};
        ForEachRowEntry<TPorostniSkupina>(
            conn_, "T_PSK", kStandColumns, key, [&] { return stand.GetPorostniSkupinaMN(); }, "PSK",
            [&](TPorostniSkupina& group, const DatabaseRow& r) { loadStandGroup(group, r, key); }, {"PSK"});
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

    // Extends the stand's five key values by PSK to six for T_ETAZ. SetPSK has to stay last: it
    // derives the designation from storeys that exist only after the loop.
    void loadStandGroup(TPorostniSkupina& group, const DatabaseRow& row,
                        const std::vector<SqlValue>& standKey) {
        ReadOracleStandGroupRow(group, row);
        const std::vector<SqlValue> key = keyAnd(standKey, {group.PSK_Nactene});
        ForEachRowEntry<TEtaz>(
            conn_, "T_ETAZ", standColumnsAnd({"PSK"}), key, [&] { return group.GetEtazMN(); }, "ETAZ",
            [&](TEtaz& storey, const DatabaseRow& r) { loadStorey(storey, r, key); }, {"ETAZ"});
        // The designation is built from the storeys, not taken from the PSK column.
        group.SetPSK(group.GetPSKzEtaziProKont1());
    }

    void loadStorey(TEtaz& storey, const DatabaseRow& row, const std::vector<SqlValue>& groupKey) {
        static const RangedColumn kZAL_P(TEtaz::StaticClass(), "ZAL_P");
        ReadOracleStoreyRow(storey, row);
        // Seven values for the seven columns of the next line, ending with the storey text as
        // stored, not the designation in the model.
        const std::vector<SqlValue> key = keyAnd(groupKey, {storey.ETAZ_nactene});
        const std::vector<std::string> columns = standColumnsAnd({"PSK", "ETAZ"});
        ForEachSpeciesRow(conn_, "T_DREVIN", "PROC_SOUS", columns, key, storey,
                          [&](TDrevina& species, const DatabaseRow& r) { loadSpecies(species, r, key); });
        ForEachRowEntry<TZalesneni>(
            conn_, "T_ZAL_DR", columns, key, [&] { return storey.GetZalesneniMN(); }, "ZAL_DR",
            ReadOracleAfforestationRow);
        // The storey's own afforestation kind and area, after its rows, to which the kind is copied.
        storey.SetZAL_DRUH(row.text("ZAL_DRUH"));
        if (const auto v = row.decimal(kZAL_P, storey)) storey.SetZAL_P(*v);
    }

    // Damage rows are found by nine columns: the seven of the storey key, then DR_ZKR and
    // PROC_SOUS, both taken from the species after its row was read. The cast to int64_t binds
    // PROC_SOUS as a whole number.
    void loadSpecies(TDrevina& species, const DatabaseRow& row, const std::vector<SqlValue>& storeyKey) {
        ReadOracleSpeciesRow(species, row);
        ForEachRowEntry<TPoskozeni>(
            conn_, "T_POSKOZ", standColumnsAnd({"PSK", "ETAZ", "DR_ZKR", "PROC_SOUS"}),
            keyAnd(storeyKey, {species.GetDR_ZKR(), int64_t{species.PROC_SOUS}}),
            [&] { return species.GetPoskozeniMN(); }, "POSKOZ_D", ReadOracleDamageRow);
    }

    // Only referenced, so the connection must outlive the loader.
    SqlConnection& conn_;
    int64_t lhcId_;
};

} // namespace

// Both the code and the id must match. Returns false with the header untouched when no row does;
// otherwise the first row fills it.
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

// Sorting by ODD is required: LoadOracleCompartment recognises repeated rows only when they follow
// each other. Rows with ODD 0 or NULL are left out by the condition.
void OpenOracleCompartmentRows(SqlCursor& quOdd, SqlConnection& connection, const std::string& lhcId) {
    quOdd.open(connection, selectWhere("T_ODD", {"LHC_ID"}, "AND ODD <> 0 ORDER BY ODD"), {KeyNumber(lhcId)});
}

// Loads the compartment at the cursor and moves the cursor to the next number, so repeated calls
// walk the whole list. With rows 1, 2, 2, 3 the second call loads 2, reports the repeated row and
// stops at 3. The cursor must have been opened for the same lhcId. At the end it does not return
// null but loads number 0, which the cursor's query excludes, so the caller has to check atEnd()
// itself to stop.
std::unique_ptr<TOddeleni> LoadOracleCompartment(SqlCursor& quOdd, SqlConnection& connection,
                                                 const std::string& lhcId) {
    if (quOdd.atEnd()) return EnterpriseLoader(connection, lhcId).load(0);
    // Copied out before the cursor moves on, because the loop below compares the following rows
    // with it.
    const int32_t odd = quOdd.row("T_ODD").integer("ODD");
    std::unique_ptr<TOddeleni> compartment = EnterpriseLoader(connection, lhcId).load(odd);
    // Further rows of the number (they come together, in the order of ODD) would load it again.
    static const std::vector<std::string> kSelectedBy = {"LHC_ID"}, kOwn = {"ODD"};
    for (quOdd.next(); !quOdd.atEnd(); quOdd.next()) {
        const SqlRow row = quOdd.row("T_ODD");
        if (row.integer("ODD") != odd) break;
        TellRepeatedRow(DatabaseRow(row, kSelectedBy, kOwn));
    }
    return compartment;
}

// Lists the numbers as stored text, each distinct value once, so rows 1, 2, 2, 3 give three
// entries. A value that DigitsToInt turns into 0 is dropped as well, after the query's own
// condition.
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

// The SQL plan database: its connection with the login loop, the unit list, and the loaders of
// the unit header and of one compartment, level by level. Every child query selects all columns
// of its table by the key of its parent element; every value is a bound parameter.

#include "import/sql_plan_database.h"

#include "codelists/environment_helpers.h"
#include "import/import_messages.h"
#include "import/sql_model_fill.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "sources/load_messages.h"

namespace ruxa {

namespace {

// The order is fixed: the key values that loadStand builds are matched to these columns by
// position, and the deeper levels append to both lists in step.
std::vector<std::string> standColumns() {
    return {"LHC_KOD", "LHC_KOD_ID", "ODD", "ODD_ID", "DIL", "POR"};
}

// Takes the list by value and returns the longer copy, so the caller's list stays as it was:
// with(standColumns(), {"PSK"}) gives seven columns.
std::vector<std::string> with(std::vector<std::string> columns, std::initializer_list<const char*> more) {
    for (const char* c : more) columns.emplace_back(c);
    return columns;
}

// The counterpart for key values. What is appended here must follow the order of the columns
// appended for the same query, as the two lists are paired by position.
std::vector<SqlValue> with(std::vector<SqlValue> values, std::initializer_list<SqlValue> more) {
    for (const SqlValue& v : more) values.push_back(v);
    return values;
}

// Builds a compartment from the top down. Each level first reads its own row into the element,
// then queries its child tables with the parent's key made longer by its own code: six values for
// a stand, seven for a group, eight for a storey, nine for the damage rows of a species. It holds
// references to the database, the connection and the unit key, so it must not outlive them.
class CompartmentLoader {
public:
    CompartmentLoader(SqlPlanDatabase& db, const SqlUnitKey& unit)
        : db_(db), conn_(*db.connection()), unit_(unit) {}

    // Takes stand rows from the shared cursor's current position and leaves the cursor on the
    // first row of the next compartment, so repeated calls walk through the unit.
    std::unique_ptr<TOddeleni> load();

private:
    void loadStand(TPorost& stand, const DatabaseRow& row, const std::vector<SqlValue>& key);
    void loadStandGroup(TPorostniSkupina& group, const DatabaseRow& row,
                        const std::vector<SqlValue>& standKey);
    void loadStorey(TEtaz& storey, const DatabaseRow& row, const std::vector<SqlValue>& groupKey);
    void loadSpecies(TDrevina& species, const DatabaseRow& row, const std::vector<SqlValue>& storeyKey);

    SqlPlanDatabase& db_;
    SqlConnection& conn_;
    const SqlUnitKey& unit_;
};

// ---- Row readers ----

void ReadStandRow(TPorost& stand, const DatabaseRow& row) {
    // Resolved on the first call and reused for later rows, as the class and its properties are
    // the same for each stand.
    static const RangedColumn kHIST_LHC(TPorost::StaticClass(), "HIST_LHC"),
        kDRUH_UZIV_ST(TPorost::StaticClass(), "DRUH_UZIV_ST");
    // DIL is a column of the stand's row but belongs to the parent element, so it is set there.
    // loadStand later takes the DIL of the child key from that parent.
    if (TDilec* dil = stand.OwnerDilec()) dil->SetDIL(row.text("DIL"));
    stand.SetPOR(row.text("POR"));
    stand.MAJ_KOD = row.text("MAJ_KOD");
    stand.SetLES_OBL(row.text("LES_OBL"));
    stand.SetPAS_OHR(row.text("PAS_OHR"));
    stand.OLH_98n = row.text("OLH");
    // The same three columns are read twice, as texts for the names of new entries and as whole
    // numbers for the level values. Index 0 belongs to level 1: a stand without entries whose
    // columns hold 4, 7 and 9 gets entries named "4", "7" and "9" with the values 4, 7 and 9.
    const std::string names[3] = {row.text("OR_UR1_KOD"), row.text("OR_UR2_KOD"), row.text("OR_UR3_KOD")};
    const SqlRow& sql = row.sql();
    const int values[3] = {sql.integer("OR_UR1_KOD"), sql.integer("OR_UR2_KOD"), sql.integer("OR_UR3_KOD")};
    SetOrganisationalLevels(stand, names, values);
    stand.HIST_ROZD = row.text("HIST_ROZD");
    AppendStandTextLine(stand, row.text("POR_TEXT"));
    row.into(stand.HIST_LHC, kHIST_LHC, stand);
    stand.HIST_LHPOD = row.text("HIST_LHPOD");
    stand.KATEG_ST = row.text("KATEG_ST");
    row.into(stand.DRUH_UZIV_ST, kDRUH_UZIV_ST, stand);
    stand.TER_SK_POR_ST = row.text("TER_SK_POR_ST");
}

void ReadStandGroupRow(TPorostniSkupina& group, const DatabaseRow& row) {
    static const RangedColumn kKVAL_P(TPorostniSkupina::StaticClass(), "KVAL_P");
    // Must run before the group's storeys are queried, since loadStandGroup binds what GetPSK
    // returns afterwards.
    group.SetPSK(row.text("PSK"));
    row.into(group.KVAL_P, kKVAL_P, group);
    ReadStandGroupValues(group, row);
}

void ReadStoreyRow(TEtaz& storey, const DatabaseRow& row) {
    static const ClassRef c = TEtaz::StaticClass();
    static const RangedColumn kZP_TEZ_ST(c, "ZP_TEZ_ST"), kTER_TYP_ST(c, "TER_TYP_ST"),
        kNALEH_ST(c, "NALEH_ST");
    // The storey's code goes through its setter first, because loadStorey reads it back with
    // GetETAZ for the key of the species and afforestation rows.
    storey.SetETAZ(row.text("ETAZ"));
    // The plan database carries no required share of soil-improving species: not given.
    storey.MZD = -1;
    ReadStoreyValues(storey, row);
    row.into(storey.ZP_TEZ_ST, kZP_TEZ_ST, storey);
    row.into(storey.TER_TYP_ST, kTER_TYP_ST, storey);
    row.into(storey.NALEH_ST, kNALEH_ST, storey);
}

void ReadSpeciesRow(TDrevina& species, const DatabaseRow& row) {
    // The column OBJ_SOUSI fills a property of another name, PROC_SOUS, so both names are given.
    // ForEachSpeciesRow also looks at this column to tell dead wood, where it holds 100.
    static const RangedColumn kBON_R(TDrevina::StaticClass(), "BON_R"),
        kOBJ_SOUSI(TDrevina::StaticClass(), "OBJ_SOUSI", "PROC_SOUS");
    ReadSpeciesValues(species, row);
    row.into(species.BON_R, kBON_R, species);
    row.into(species.PROC_SOUS, kOBJ_SOUSI, species);
}

void ReadDamageRow(TPoskozeni& damage, const DatabaseRow& row) {
    static const ClassRef c = TPoskozeni::StaticClass();
    static const RangedColumn kPOSKOZ_D(c, "POSKOZ_D"), kPOSKOZ_R(c, "POSKOZ_R"), kPOSKOZ_ST(c, "POSKOZ_ST");
    // This value has to pass through a setter, so it is taken as an optional instead of being
    // stored with into. A number the property does not take is told, and the setter is not called.
    if (const auto v = row.integer(kPOSKOZ_D, damage)) damage.SetPOSKOZ_D(*v);
    row.into(damage.POSKOZ_R, kPOSKOZ_R, damage);
    row.into(damage.POSKOZ_ST, kPOSKOZ_ST, damage);
}

void ReadAfforestationRow(TZalesneni& entry, const DatabaseRow& row) {
    static const RangedColumn kZAL_DR_P(TZalesneni::StaticClass(), "ZAL_DR_P"),
        kZAL_P(TZalesneni::StaticClass(), "ZAL_P");
    entry.SetZAL_DR(row.text("ZAL_DR"));
    entry.ZAL_DRUH = row.text("ZAL_DRUH");
    row.into(entry.ZAL_DR_P, kZAL_DR_P, entry);
    row.into(entry.ZAL_P, kZAL_P, entry);
}

void ReadCategoryRow(TKategorie1& category, const DatabaseRow& row) {
    category.KATEGORIE = row.text("KATEGORIE");
}

void ReadNonForestRow(TBezlesi& land, const DatabaseRow& row) {
    static const RangedColumn kKVAL_P(TBezlesi::StaticClass(), "KVAL_P");
    ReadNonForestValues(land, row);
    row.into(land.KVAL_P, kKVAL_P, land);
}

void ReadOtherLandRow(TJinyPozemek& land, const DatabaseRow& row) {
    ReadOtherLandValues(land, row);
    land.DRUH_POZ = row.text("DRUH_POZ");
}

// ---- Levels ----

std::unique_ptr<TOddeleni> CompartmentLoader::load() {
    // With rows of ODD/ODD_ID 1/0, 1/0 and 2/0, the first two go into this compartment and the
    // loop stops on the third, which the next call starts with. When the cursor is already at its
    // end, the new compartment is returned empty.
    auto compartment = std::make_unique<TOddeleni>();
    SqlCursor& rows = db_.QuPorost();
    // The first row always belongs to the compartment, whatever its ODD.
    bool first = true;
    // DatabaseRow keeps references to both lists, so they must live as long as the rows built on
    // them.
    static const std::vector<std::string> kSelectedBy = {"LHC_KOD", "LHC_KOD_ID"},
                                          kOwn = {"ODD", "ODD_ID", "DIL", "POR"};
    // A stand's row that comes again would read the stand again, and elements that their setters
    // renamed would be made anew beside the first ones.
    std::set<std::string> stands;
    for (; !rows.atEnd(); rows.next()) {
        // A named local, not a temporary, because the DatabaseRow below refers to it for the whole
        // pass.
        const SqlRow sqlRow = rows.row("POROST");
        const DatabaseRow row(sqlRow, kSelectedBy, kOwn);
        const int32_t odd = sqlRow.integer("ODD");
        const int32_t oddId = sqlRow.integer("ODD_ID");
        // Leaves before the loop's next() runs, which keeps the cursor on the foreign row. Both
        // numbers count: 1/0 and 1/1 are two compartments.
        if (!first && (odd != compartment->GetODD() || oddId != compartment->RId)) break;
        first = false;
        // A set that lives for one compartment is enough, as ODD and ODD_ID are part of the key
        // and equal keys therefore fall in the same compartment. The continue still advances the
        // cursor.
        if (!stands.insert(row.ownKey()).second) {
            TellRepeatedRow(row);
            continue;
        }
        db_.status(import_messages::StatusBeforeStand());
        // On the first row these give the numbers that later rows are compared with; further rows
        // of the compartment carry the same ODD and ODD_ID.
        compartment->SetName(row.text("ODD"));
        compartment->SetODD(odd);
        compartment->RId = oddId;
        // Rows A/1 and A/2 share one TDilec, as the second finds code A present and makes it
        // current again. When a set refuses the code, the row adds no stand and the loop goes on.
        if (TDilec* dil = CurrentWithCode<TDilec>(compartment->GetDilecMN(), row.text("DIL"))) {
            dil->SetDIL(row.text("DIL"));
            if (TPorost* stand = CurrentWithCode<TPorost>(dil->GetPorostMN(), row.text("POR"))) {
                db_.status(import_messages::StatusStandLoaded(stand->GetCeleOznaceni()));
                loadStand(*stand, row, {KeyNumber(unit_.lhcKod), KeyNumber(unit_.lhcKodId)});
            }
        }
    }
    return compartment;
}

// Reads the stand's own columns, then its four child tables. The order matters, because the child
// key is built from what the setters in ReadStandRow left in the elements.
void CompartmentLoader::loadStand(TPorost& stand, const DatabaseRow& row,
                                  const std::vector<SqlValue>& unitKey) {
    ReadStandRow(stand, row);
    db_.status(import_messages::StatusStandItemsLoaded(stand.GetCeleOznaceni()));
    TDilec* dil = stand.OwnerDilec();
    TOddeleni* compartment = dil ? dil->OwnerOddeleni() : nullptr;
    // Without both parents there is no complete key, so the stand keeps its own values and no
    // child table is queried.
    if (!dil || !compartment) return;
    // The values follow standColumns: unit 7/0, compartment 1/0, DIL A and POR 2 give 7, 0, 1, 0,
    // A, 2.
    const std::vector<SqlValue> key = with(
        unitKey, {int64_t{compartment->GetODD()}, int64_t{compartment->RId}, dil->GetDIL(), stand.GetPOR()});
    const std::vector<std::string> columns = standColumns();
    // PSK is named as the row's own key, so a second row of the same PSK is told and skipped, and
    // its storeys are not loaded twice.
    ForEachRowEntry<TPorostniSkupina>(
        conn_, "POROST_SKUP", columns, key, [&] { return stand.GetPorostniSkupinaMN(); }, "PSK",
        [&](TPorostniSkupina& group, const DatabaseRow& r) {
            db_.status(import_messages::StatusBeforeGroup());
            loadStandGroup(group, r, key);
            db_.status(import_messages::StatusGroupLoaded(group.GetCeleOznaceni()));
        },
        {"PSK"});
    // No key list is passed here or for the two land tables below, so a repeated code is not
    // skipped: its row is read into the element already made for that code.
    ForEachRowEntry<TKategorie1>(
        conn_, "PREKRYV", columns, key, [&] { return stand.GetKategorie1MN(); }, "KATEGORIE",
        [&](TKategorie1& category, const DatabaseRow& r) {
            db_.status(import_messages::StatusBeforeCategory());
            ReadCategoryRow(category, r);
            db_.status(import_messages::StatusCategoryLoaded(category.GetCeleOznaceni()));
        });
    ForEachRowEntry<TBezlesi>(
        conn_, "BEZLESI", columns, key, [&] { return stand.GetBezlesiMN(); }, "BZL",
        [&](TBezlesi& land, const DatabaseRow& r) {
            db_.status(import_messages::StatusBeforeNonForest());
            ReadNonForestRow(land, r);
            db_.status(import_messages::StatusNonForestLoaded(land.GetCeleOznaceni()));
        });
    ForEachRowEntry<TJinyPozemek>(
        conn_, "JINE_POZ", columns, key, [&] { return stand.GetJinyPozemekMN(); }, "JP",
        [&](TJinyPozemek& land, const DatabaseRow& r) {
            db_.status(import_messages::StatusBeforeOtherLand());
            ReadOtherLandRow(land, r);
            db_.status(import_messages::StatusOtherLandLoaded(land.GetCeleOznaceni()));
        });
}

void CompartmentLoader::loadStandGroup(TPorostniSkupina& group, const DatabaseRow& row,
                                       const std::vector<SqlValue>& standKey) {
    ReadStandGroupRow(group, row);
    // Built after ReadStandGroupRow, from the element and not from the row, so it carries the PSK
    // that the setter left.
    const std::vector<SqlValue> key = with(standKey, {group.GetPSK()});
    ForEachRowEntry<TEtaz>(
        conn_, "ETAZ", with(standColumns(), {"PSK"}), key, [&] { return group.GetEtazMN(); }, "ETAZ",
        [&](TEtaz& storey, const DatabaseRow& r) {
            db_.status(import_messages::StatusBeforeStorey());
            loadStorey(storey, r, key);
            db_.status(import_messages::StatusStoreyLoaded(storey.GetCeleOznaceni()));
        },
        {"ETAZ"});
}

void CompartmentLoader::loadStorey(TEtaz& storey, const DatabaseRow& row,
                                   const std::vector<SqlValue>& groupKey) {
    ReadStoreyRow(storey, row);
    const std::vector<SqlValue> key = with(groupKey, {storey.GetETAZ()});
    const std::vector<std::string> columns = with(standColumns(), {"PSK", "ETAZ"});
    // Through OBJ_SOUSI a living and a dead row of the same species can stand side by side in a
    // storey, while a second living one is told and left out, so its damage rows are not queried
    // either.
    ForEachSpeciesRow(conn_, "DREVINA", "OBJ_SOUSI", columns, key, storey,
                      [&](TDrevina& species, const DatabaseRow& r) { loadSpecies(species, r, key); });
    ForEachRowEntry<TZalesneni>(
        conn_, "DREV_ZALES", columns, key, [&] { return storey.GetZalesneniMN(); }, "ZAL_DR",
        ReadAfforestationRow);
}

void CompartmentLoader::loadSpecies(TDrevina& species, const DatabaseRow& row,
                                    const std::vector<SqlValue>& storeyKey) {
    ReadSpeciesRow(species, row);
    // The key gets DR_ZKR as its ninth value. The set for the damage entries is asked for when a
    // row turns up, so a species without damage rows does not have it made here.
    ForEachRowEntry<TPoskozeni>(
        conn_, "SKODY", with(standColumns(), {"PSK", "ETAZ", "DR_ZKR"}),
        with(storeyKey, {species.GetDR_ZKR()}), [&] { return species.GetPoskozeniMN(); }, "POSKOZ_D",
        ReadDamageRow);
}

} // namespace

// ---- The window's data side ----

SqlPlanDatabase::SqlPlanDatabase(std::string aliasFile) : aliasFile_(std::move(aliasFile)) {}

SqlPlanDatabase::~SqlPlanDatabase() {
    // The cursor is closed before the commit and before the connection goes, as its query runs on
    // that connection.
    quPorost_.close();
    if (!connection_) return;
    if (connection_->inTransaction()) {
        status(import_messages::StatusClosingCommit());
        try {
            // An exception must not leave a destructor, as that would end the program, so a failed
            // commit is caught here.
            connection_->commit();
        } catch (const SqlError&) {
            // A read transaction that cannot be committed is dropped with the connection.
        }
    }
    connection_.reset();
    status(import_messages::StatusClosed());
}

void SqlPlanDatabase::status(const std::string& text) const {
    if (Status)
        Status(text);
    else
        ShowStatusText(text);
}

bool SqlPlanDatabase::ConnectDatabase(const std::string& defaultUserName, const std::string& alias) {
    // An open connection is kept as it is, and the given user name and alias are then not looked
    // at.
    if (IsConnected()) return true;
    LoginEntries entries{alias, defaultUserName, {}};
    connection_ = connectWithLogin(entries, aliasFile_);
    // Asks the connection itself, so a cancelled login and a connection that is not open both give
    // false.
    return IsConnected();
}

bool SqlPlanDatabase::OpenLHCList() {
    if (!ConnectDatabase(readAlias(kAlias, aliasFile_).userName, kAlias)) {
        dialogs().showMessage(import_messages::ListNotOpened());
        return false;
    }
    status(import_messages::StatusLoggedIn());
    // The transaction stays open for the reads that follow; the destructor commits it if it is
    // still active then.
    connection_->beginTransaction();
    status(import_messages::StatusOpeningList());
    return true;
}

std::vector<SqlUnitKey> SqlPlanDatabase::Units() {
    std::vector<SqlUnitKey> units;
    if (!IsConnected()) return units;
    QSqlQuery q = connection_->run(kUnitListSql);
    while (q.next()) {
        SqlRow row(q, "LHC");
        // Both key parts are kept as texts, and KeyNumber converts them where a query binds them.
        units.push_back({row.text("LHC_KOD"), row.text("LHC_KOD_ID")});
    }
    return units;
}

// Call it while connected and before LoadDatabaseCompartment, which takes its rows from this
// cursor.
void SqlPlanDatabase::OpenStandRows(const SqlUnitKey& unit) {
    // The rows of one compartment must come together: the loader walks them in this order.
    quPorost_.open(*connection_,
                   selectWhere("POROST", {"LHC_KOD", "LHC_KOD_ID"}, "ORDER BY ODD, ODD_ID, DIL, POR"),
                   {KeyNumber(unit.lhcKod), KeyNumber(unit.lhcKodId)});
}

// DISTINCT covers ODD alone, so compartments 1/0 and 1/1 give one entry here, although the loader
// builds them as two.
std::vector<std::string> SqlPlanDatabase::CompartmentNumbers(const SqlUnitKey& unit) {
    std::vector<std::string> numbers;
    if (!IsConnected()) return numbers;
    // In one order: the list is compared during a computation, whatever order the server keeps rows in.
    QSqlQuery q =
        connection_->run("SELECT DISTINCT ODD FROM POROST WHERE LHC_KOD = ? AND LHC_KOD_ID = ? ORDER BY ODD",
                         {KeyNumber(unit.lhcKod), KeyNumber(unit.lhcKodId)});
    while (q.next()) numbers.push_back(SqlRow(q, "POROST").text("ODD"));
    return numbers;
}

// ---- The loaders ----

void LoadDatabaseLHCHeader(TLHC& header, SqlConnection& connection, const std::string& lhcKod,
                           const std::string& lhcKodId) {
    QSqlQuery q = connection.run(selectWhere("LHC", {"LHC_KOD", "LHC_KOD_ID"}),
                                 {KeyNumber(lhcKod), KeyNumber(lhcKodId)});
    // Cleared before the row is looked for, so a unit that is not found cannot keep values from an
    // earlier load. The zeros also serve as the kept values when a number below is not taken.
    header.LHC_KOD = header.LHC_KOD_ID = header.ETAT_TO = header.ETAT_TV = 0;
    header.LHP_OD = header.LHP_DO = header.LHC_NAZ = {};
    if (!q.next()) return;
    SqlRow row(q, "LHC");
    header.LHC_KOD = row.integer("LHC_KOD");
    header.LHC_KOD_ID = row.integer("LHC_KOD_ID");
    header.LHP_OD = row.text("LHP_OD");
    header.LHP_DO = row.text("LHP_DO");
    header.LHC_NAZ = row.text("LHC_NAZ");
    static const ClassRef c = TLHC::StaticClass();
    static const RangedColumn kETAT_TO(c, "ETAT_TO"), kETAT_TC(c, "ETAT_TC", "ETAT_TV");
    static const std::vector<std::string> kKey = {"LHC_KOD", "LHC_KOD_ID"}, kOwn;
    const DatabaseRow checked(row, kKey, kOwn);
    // Has to come before the subtraction below, which uses the stored ETAT_TO.
    checked.into(header.ETAT_TO, kETAT_TO, header);
    // The felling of thinnings is what the total leaves beside the other fellings (of the felling
    // kept when ETAT_TO is told); a difference below 0 is told with the total.
    if (const std::optional<int32_t> tc = checked.integer(kETAT_TC, header)) {
        // Worked in 64 bits, as the difference of two 32-bit numbers may not fit in 32. A total of
        // 1200 with ETAT_TO 1000 gives 200; a total of 900 gives -100, which is told, and ETAT_TV
        // stays 0. A NULL total reads as 0 and goes the same way.
        const int64_t tv = int64_t{*tc} - header.ETAT_TO;
        // The 32-bit limits are tested along with the property's range, so the cast in the other
        // branch cannot change the number.
        if (tv < INT32_MIN || tv > INT32_MAX || !kETAT_TC.holds(header, static_cast<double>(tv)))
            checked.tellOutOfRange(kETAT_TC, header);
        else
            header.ETAT_TV = static_cast<int32_t>(tv);
    }
}

// OpenStandRows must have been called for the same unit: the stand rows come from the cursor, but
// the child queries take their unit key from the argument. The connection is tested first because
// the loader's constructor dereferences it.
std::unique_ptr<TOddeleni> LoadDatabaseCompartment(SqlPlanDatabase& database, const SqlUnitKey& unit) {
    if (!database.connection()) return nullptr;
    return CompartmentLoader(database, unit).load();
}

} // namespace ruxa

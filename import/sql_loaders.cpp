#include "import/sql_loaders.h"

#include <QCoreApplication>

#include <set>

#include "codelists/environment_helpers.h"
#include "import/enterprise_db_form.h"
#include "import/import_messages.h"
#include "import/sql_enterprise.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "sources/forest_unit.h"
#include "sources/load_messages.h"
#include "sources/source_kinds.h"
#include "sources/source_reader.h"

namespace ruxa {

namespace {

SqlUnitChooser& unitChooser() {
    static SqlUnitChooser chooser;
    return chooser;
}

EnterpriseUnitChooser& enterpriseChooser() {
    static EnterpriseUnitChooser chooser;
    return chooser;
}

// The state of a database unit's data as its walk's queries tell it: its compartment list, under
// the database's name as the planner knows it.
SourceDataState CompartmentsOfDatabase(const std::string& database,
                                       const std::vector<std::string>& compartments) {
    std::string list;
    for (const std::string& c : compartments) list += c + "\n";
    return {{{database, true, list, {}}}};
}

// What a failure of the database says: why in Czech where the driver's code tells it (a lock, a
// missing table) or the program's own sentence, and the driver's text where it adds to that.
struct DatabaseFailure {
    std::string reason, driverText;
};
DatabaseFailure failureOf(const std::exception& e) {
    const auto* sql = dynamic_cast<const SqlError*>(&e);
    if (!sql || !sql->byDriver) return {e.what(), {}};
    using Reason = SqlError::Reason;
    switch (sql->why) {
    case Reason::Locked:
    case Reason::LockedByKeptTransaction:
        return {import_messages::DatabaseLocked(sql->why == Reason::LockedByKeptTransaction), e.what()};
    case Reason::NoSuchTable:
        return {import_messages::TableNotInDatabase(sql->table), {}};
    default:
        return {{}, e.what()};
    }
}

// The unit header not read: told in one box.
void tellHeaderNotRead(const std::exception& e) {
    const DatabaseFailure failure = failureOf(e);
    dialogs().showMessage(import_messages::HeaderNotRead(failure.reason, failure.driverText));
}

// A failure while a compartment or the state of the unit's data is read is told (a connection that
// `connected` finds gone after it as a broken connection), ending a computation under way (the run
// holds the loaders' messages); nothing is given and `stop` ends the walk, which could not go on
// from a row in the middle of a compartment.
template <class F, class Connected, class Stop>
auto guarded(F&& load, Connected&& connected, Stop&& stop) -> decltype(load()) {
    try {
        return load();
    } catch (const std::exception& e) {
        const auto* sql = dynamic_cast<const SqlError*>(&e);
        const bool duringRun = loadMessages().held();
        const DatabaseFailure failure = failureOf(e);
        const std::string text =
            connected()
                ? import_messages::LoadFailed(failure.reason, failure.driverText, duringRun)
                : import_messages::ConnectionBroken(sql && sql->driverGaveNoText ? "" : e.what(), duringRun);
        // A computation's stop leads the one box of its end, before the notes it held.
        if (duringRun)
            loadMessages().addLeadNotice(text);
        else
            dialogs().showMessage(text);
        stop();
        return {};
    }
}

// A computation's walks read the database in one snapshot from their first query on.
void holdSnapshot(const TLesniCelek& unit, SqlConnection& connection) {
    if (unit.OneSnapshot) connection.beginSnapshot();
}

// The end of a computation's snapshot. A commit that fails loses nothing (the transaction only
// read): the connection is as the server left it, and the next request finds that.
void endSnapshotOf(SqlConnection& connection) {
    try {
        connection.endSnapshot();
    } catch (const SqlError&) {
    }
}

// The end of a read outside a computation's snapshot (the header of a start or a view): on SQLite
// a read transaction left open keeps every other connection's commit out, the transfer window's
// too. A commit that fails loses nothing, as above.
void endReadOutsideSnapshot(SqlConnection& connection) {
    if (connection.inSnapshot()) return;
    try {
        connection.commit();
    } catch (const SqlError&) {
    }
}

// The plan database's connection of one unit: opened with its login on the unit's first
// request and kept until the unit goes (or the program ends), so that one login serves the unit.
class PlanDatabaseWalk : public SourceWalkState {
public:
    PlanDatabaseWalk() { live().insert(this); }
    ~PlanDatabaseWalk() override { live().erase(this); }
    PlanDatabaseWalk(const PlanDatabaseWalk&) = delete;
    PlanDatabaseWalk& operator=(const PlanDatabaseWalk&) = delete;

    static std::set<PlanDatabaseWalk*>& live() {
        static std::set<PlanDatabaseWalk*> walks;
        return walks;
    }
    std::unique_ptr<SqlPlanDatabase> db;
    bool headerRead = false; // the picked unit's header was read once
};

SqlUnitKey pickedKey(const TLesniCelek& unit) {
    return {unit.PickedDatabaseUnit->lhcKod, unit.PickedDatabaseUnit->lhcKodId};
}

class SqlPlanReader : public AliasDatabaseReader {
public:
    // The unit's first request (the start's header load) connects, lets the planner pick the unit
    // and reads its header; a later one reads it again on the kept connection and pick. Once the
    // header was read, a connection that is gone keeps it: nothing is asked or told (a view opened
    // after the server dropped the connection); the next walk connects again.
    bool loadHeader(TLesniCelek& unit) override {
        PlanDatabaseWalk* walk = dynamic_cast<PlanDatabaseWalk*>(unit.WalkState());
        const bool keep = walk && walk->headerRead && unit.PickedDatabaseUnit;
        if (keep && (!walk->db || !walk->db->IsConnected())) return true;
        bool pickedNow = false;
        try {
            // A unit picked on a kept connection reads its header there: a walk under way keeps its
            // query of stand rows.
            SqlPlanDatabase* db = keep ? walk->db.get() : openUnit(unit, pickedNow);
            if (!db) return true; // told by the login or the unit list
            const SqlUnitKey key = pickedKey(unit);
            LoadDatabaseLHCHeader(*unit.GetLHC(), *db->connection(), key.lhcKod, key.lhcKodId);
            endReadOutsideSnapshot(*db->connection());
        } catch (const std::exception& e) {
            if (!keep) tellHeaderNotRead(e);
            dropConnection(unit);
            return true;
        }
        headerTaken(unit, pickedNow);
        return true;
    }

    // Nothing before a unit is picked: the first compartment picks it and builds the list again.
    std::vector<std::string> compartmentNumbers(TLesniCelek& unit) override {
        PlanDatabaseWalk* walk = dynamic_cast<PlanDatabaseWalk*>(unit.WalkState());
        if (!walk || !walk->db || !walk->db->IsConnected() || !unit.PickedDatabaseUnit) return {};
        try {
            holdSnapshot(unit, *walk->db->connection());
            return walk->db->CompartmentNumbers(pickedKey(unit));
        } catch (const SqlError&) {
            // A connection the server dropped: the first step connects again and builds the list.
            return {};
        }
    }

    FirstStep loadFirstCompartment(TLesniCelek& unit) override {
        // Without a connection or a picked unit there is nothing to walk: the walk is refused, so
        // that a computation stops instead of completing empty.
        bool pickedNow = false;
        SqlPlanDatabase* db = openUnit(unit, pickedNow);
        if (!db) return FirstStep::Refused();
        const SqlUnitKey key = pickedKey(unit);
        ShowStatusText(import_messages::StatusBeforeLinks());
        return guarded(
            [&] {
                holdSnapshot(unit, *db->connection());
                LoadDatabaseLHCHeader(*unit.GetLHC(), *db->connection(), key.lhcKod, key.lhcKodId);
                headerTaken(unit, pickedNow);
                ShowStatusText(import_messages::StatusHeaderRead());
                // A list built before the unit was picked, or without the connection, is empty.
                if (unit.GetCompartmentList().empty()) unit.RebuildCompartmentList();
                db->OpenStandRows(key);
                return LoadDatabaseCompartment(*db, key);
            },
            [&] { return db->IsConnected(); }, [&] { dropConnection(unit); });
    }

    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek& unit, bool) override {
        if (isEndOfData(unit)) return nullptr;
        PlanDatabaseWalk& walk = *static_cast<PlanDatabaseWalk*>(unit.WalkState());
        return guarded([&] { return LoadDatabaseCompartment(*walk.db, pickedKey(unit)); },
                       [&] { return walk.db->IsConnected(); }, [&] { dropConnection(unit); });
    }

    bool isEndOfData(TLesniCelek& unit) override {
        PlanDatabaseWalk* walk = dynamic_cast<PlanDatabaseWalk*>(unit.WalkState());
        return !walk || !walk->db || !walk->db->IsConnected() || !unit.PickedDatabaseUnit ||
               walk->db->QuPorost().atEnd();
    }

    // What the walk's queries tell of the unit: the compartments the database lists for it now (in a
    // computation's snapshot, as they stood when it started).
    SourceDataState dataState(TLesniCelek& unit) override {
        PlanDatabaseWalk* walk = dynamic_cast<PlanDatabaseWalk*>(unit.WalkState());
        if (!walk || !walk->db || !walk->db->IsConnected() || !unit.PickedDatabaseUnit) return {};
        SqlPlanDatabase& db = *walk->db;
        return guarded(
            [&] {
                return CompartmentsOfDatabase(import_messages::PlanDatabaseName(),
                                              db.CompartmentNumbers(pickedKey(unit)));
            },
            [&] { return db.IsConnected(); }, [&] { dropConnection(unit); });
    }

    void endSnapshot(TLesniCelek& unit) override {
        PlanDatabaseWalk* walk = dynamic_cast<PlanDatabaseWalk*>(unit.WalkState());
        if (walk && walk->db && walk->db->IsConnected()) endSnapshotOf(*walk->db->connection());
    }

private:
    // The unit's connection, connected (asking for the login while there is none), with the unit
    // picked from the unit list on the loader's connection (one login for the list and the walk);
    // nil after a cancelled login or with no unit picked; `pickedNow` when this request picked it.
    static SqlPlanDatabase* openUnit(TLesniCelek& unit, bool& pickedNow) {
        PlanDatabaseWalk* walk = dynamic_cast<PlanDatabaseWalk*>(unit.WalkState());
        if (!walk) {
            auto made = std::make_unique<PlanDatabaseWalk>();
            walk = made.get();
            unit.SetWalkState(std::move(made));
        }
        if (!walk->db) walk->db = std::make_unique<SqlPlanDatabase>();
        SqlPlanDatabase& db = *walk->db;
        db.QuPorost().close();
        if (!db.OpenLHCList()) return nullptr;
        if (!unit.PickedDatabaseUnit) {
            std::optional<SqlUnitKey> chosen = unitChooser() ? unitChooser()(db) : std::nullopt;
            if (!chosen) {
                // The list gives no unit only when it is empty; a cancel is the planner's own.
                if (holdsNoUnit(db)) dialogs().showMessage(import_messages::NoUnitInDatabase());
                return nullptr;
            }
            unit.PickedDatabaseUnit = TLesniCelek::DatabaseUnitPick{chosen->lhcKod, chosen->lhcKodId};
            pickedNow = true;
        }
        return &db;
    }

    // The header of the picked unit was read: a unit picked by this request becomes the current one.
    static void headerTaken(TLesniCelek& unit, bool pickedNow) {
        if (auto* walk = dynamic_cast<PlanDatabaseWalk*>(unit.WalkState())) walk->headerRead = true;
        if (pickedNow) unit.TellUnitPicked();
    }

    static bool holdsNoUnit(SqlPlanDatabase& db) {
        try {
            return db.Units().empty();
        } catch (const SqlError&) {
            return false; // the list's own failure was told with it
        }
    }

    // A failed read ends the walk: the connection goes, and the next request connects again with
    // one login; a computation under way stops.
    static void dropConnection(TLesniCelek& unit) {
        unit.WalkRefused = true;
        if (auto* walk = dynamic_cast<PlanDatabaseWalk*>(unit.WalkState())) walk->db.reset();
    }
};

// Runs on the unit's form of the enterprise database: one connection for the header, the
// compartment list and the compartments, asked for once and closed with the unit. The unit is
// picked from T_LHC on the unit's first request; a walk with no unit, or with a pick the
// database refuses, is refused.
class EnterpriseReader : public EnterpriseDatabaseReader {
public:
    // The unit's first request (the start's header load) connects, lets the planner pick the unit
    // and reads its header; a later one reads it again on the kept connection and pick.
    // Once the header was read, a connection that is gone keeps it, as the plan database's does.
    bool loadHeader(TLesniCelek& unit) override {
        TFOraQst* kept = OraQstForm(unit);
        const bool keep = kept && kept->HeaderRead && unit.PickedDatabaseUnit;
        if (keep && !kept->connected()) return true;
        bool pickedNow = false;
        // A unit picked on a kept connection reads its header there: a walk under way keeps its
        // query of compartments.
        TFOraQst* form = keep ? kept : openUnit(unit, pickedNow);
        if (!form) return true; // told by the login
        try {
            if (readHeader(unit, *form) && pickedNow) unit.TellUnitPicked();
        } catch (const std::exception& e) {
            if (!keep) tellHeaderNotRead(e);
            // The next walk connects again.
            form->Disconnect();
        }
        return true;
    }

    std::unique_ptr<SourceDataForm> CreateOraQstForm() override { return std::make_unique<TFOraQst>(); }

    // Nothing before the first compartment connected and picked the unit: it builds the list again.
    std::vector<std::string> compartmentNumbers(TLesniCelek& unit) override {
        TFOraQst* form = OraQstForm(unit);
        if (!form || !form->connected() || !unit.PickedDatabaseUnit) return {};
        try {
            holdSnapshot(unit, *form->Qst_Database());
            return OracleCompartmentNumbers(*form->Qst_Database(), unit.PickedDatabaseUnit->lhcKodId);
        } catch (const SqlError&) {
            // A connection the server dropped: the first step connects again and builds the list.
            return {};
        }
    }

    FirstStep loadFirstCompartment(TLesniCelek& unit) override {
        bool pickedNow = false;
        TFOraQst* form = openUnit(unit, pickedNow);
        auto refuse = [&] {
            if (form) form->Qu_ODD.close();
            return FirstStep::Refused();
        };
        if (!form) return refuse();
        std::unique_ptr<TOddeleni> first = guarded(
            [&]() -> std::unique_ptr<TOddeleni> {
                holdSnapshot(unit, *form->Qst_Database());
                if (!readHeader(unit, *form)) return nullptr;
                if (pickedNow) unit.TellUnitPicked();
                // A list built before the unit was picked, or without the connection, is empty.
                if (unit.GetCompartmentList().empty()) unit.RebuildCompartmentList();
                OpenOracleCompartmentRows(form->Qu_ODD, *form->Qst_Database(), form->LHC_ID);
                return loadAndMove(*form);
            },
            [&] { return form->connected(); }, [&] { form->Qu_ODD.close(); });
        if (!first) return refuse();
        return first;
    }

    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek& unit, bool) override {
        if (isEndOfData(unit)) return nullptr;
        TFOraQst& form = *OraQstForm(unit);
        return guarded([&] { return loadAndMove(form); }, [&] { return form.connected(); },
                       [&] {
                           // A computation under way stops.
                           unit.WalkRefused = true;
                           form.Qu_ODD.close();
                       });
    }

    bool isEndOfData(TLesniCelek& unit) override {
        TFOraQst* form = OraQstForm(unit);
        return !form || !form->connected() || !form->Qu_ODD.isOpen() || form->Qu_ODD.atEnd();
    }

    // As the plan database's: the compartments the database lists for the unit now.
    SourceDataState dataState(TLesniCelek& unit) override {
        TFOraQst* form = OraQstForm(unit);
        if (!form || !form->connected() || !unit.PickedDatabaseUnit) return {};
        const std::string lhcId = unit.PickedDatabaseUnit->lhcKodId;
        return guarded(
            [&] {
                return CompartmentsOfDatabase(import_messages::EnterpriseDatabaseName(),
                                              OracleCompartmentNumbers(*form->Qst_Database(), lhcId));
            },
            [&] { return form->connected(); },
            [&] {
                unit.WalkRefused = true;
                form->Qu_ODD.close();
            });
    }

    void endSnapshot(TLesniCelek& unit) override {
        TFOraQst* form = OraQstForm(unit);
        if (form && form->connected()) endSnapshotOf(*form->Qst_Database());
    }

private:
    static TFOraQst* OraQstForm(TLesniCelek& unit) { return dynamic_cast<TFOraQst*>(unit.GetOraQstForm()); }

    // The unit's form, connected (a failed or cancelled login is told by the form), with the unit
    // picked from T_LHC; nil when there is no connection (told) or no unit was picked;
    // `pickedNow` when this request picked it.
    static TFOraQst* openUnit(TLesniCelek& unit, bool& pickedNow) {
        TFOraQst* form = OraQstForm(unit);
        if (!form) return nullptr;
        form->Qu_ODD.close();
        if (!form->Connect()) return nullptr;
        if (!unit.PickedDatabaseUnit) {
            std::optional<SqlUnitKey> chosen =
                enterpriseChooser() ? enterpriseChooser()(*form->Qst_Database()) : std::nullopt;
            // No unit chosen is the planner's own cancel, not a unit the database lacks: as the plan
            // database's, nothing is told.
            if (!chosen) return nullptr;
            unit.PickedDatabaseUnit = TLesniCelek::DatabaseUnitPick{chosen->lhcKod, chosen->lhcKodId};
            pickedNow = true;
        }
        return form;
    }

    // The picked unit's header from T_LHC. A pick the database does not hold is told and dropped,
    // so that nothing of another unit is loaded (not the compartments of LHC_ID 0) and the next
    // request asks for the unit again: false.
    static bool readHeader(TLesniCelek& unit, TFOraQst& form) {
        const TLesniCelek::DatabaseUnitPick pick = *unit.PickedDatabaseUnit;
        TLHC& header = *unit.GetLHC();
        if (!LoadOracleLHCHeader(header, *form.Qst_Database(), pick.lhcKod, pick.lhcKodId)) {
            dialogs().showMessage(import_messages::EnterpriseUnitMissing(pick.lhcKod, pick.lhcKodId));
            unit.PickedDatabaseUnit.reset();
            return false;
        }
        form.LHC_ID = std::to_string(header.LHC_KOD_ID);
        form.HeaderRead = true;
        return true;
    }

    // The compartment of the current row; the rows move on past it.
    static std::unique_ptr<TOddeleni> loadAndMove(TFOraQst& form) {
        return LoadOracleCompartment(form.Qu_ODD, *form.Qst_Database(), form.LHC_ID);
    }
};

} // namespace

// The connections go while the application still exists.
void closeSqlLoaderConnections() {
    for (PlanDatabaseWalk* walk : PlanDatabaseWalk::live()) walk->db.reset();
    DisconnectEnterpriseForms();
}

void setSqlUnitChooser(SqlUnitChooser chooser) {
    unitChooser() = std::move(chooser);
}

void setEnterpriseUnitChooser(EnterpriseUnitChooser chooser) {
    enterpriseChooser() = std::move(chooser);
}

void registerSqlLoaders() {
    if (!sourceReaders().find(DataKindAliasDatabase)) sourceReaders().add(std::make_unique<SqlPlanReader>());
    if (!sourceReaders().find(DataKindEnterpriseOracle))
        sourceReaders().add(std::make_unique<EnterpriseReader>());
    static bool routineAdded = false;
    if (!routineAdded && QCoreApplication::instance()) {
        routineAdded = true;
        qAddPostRoutine(closeSqlLoaderConnections);
    }
}

} // namespace ruxa

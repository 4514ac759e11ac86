#include "import/sql_loaders.h"

#include <QCoreApplication>

#include <set>

#include "codelists/common_helpers.h"
#include "import/enterprise_db_form.h"
#include "import/import_messages.h"
#include "import/sql_enterprise.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "sources/forest_unit.h"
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

// A failure while a compartment is loaded is told; the compartment is not added and `stop` ends
// the walk, which could not go on from a row in the middle of a compartment.
template <class F, class Stop> std::unique_ptr<TOddeleni> guarded(F&& load, Stop&& stop) {
    try {
        return load();
    } catch (const std::exception& e) {
        dialogs().showMessage(import_messages::LoadFailed(e.what()));
        stop();
        return nullptr;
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
};

SqlUnitKey pickedKey(const TLesniCelek& unit) {
    return {unit.PickedDatabaseUnit->lhcKod, unit.PickedDatabaseUnit->lhcKodId};
}

class SqlPlanReader : public AliasDatabaseReader {
public:
    // The header is read with the first compartment, after the unit is picked.
    bool loadHeader(TLesniCelek&) override { return true; }

    // Nothing before a unit is picked: the first compartment picks it and builds the list again.
    std::vector<std::string> compartmentNumbers(TLesniCelek& unit) override {
        PlanDatabaseWalk* walk = dynamic_cast<PlanDatabaseWalk*>(unit.WalkState());
        if (!walk || !walk->db || !walk->db->IsConnected() || !unit.PickedDatabaseUnit) return {};
        try {
            return walk->db->CompartmentNumbers(pickedKey(unit));
        } catch (const SqlError& e) {
            dialogs().showMessage(e.what());
            return {};
        }
    }

    std::unique_ptr<TOddeleni> loadFirstCompartment(TLesniCelek& unit) override {
        PlanDatabaseWalk* walk = dynamic_cast<PlanDatabaseWalk*>(unit.WalkState());
        if (!walk) {
            auto made = std::make_unique<PlanDatabaseWalk>();
            walk = made.get();
            unit.SetWalkState(std::move(made));
        }
        if (!walk->db) walk->db = std::make_unique<SqlPlanDatabase>();
        SqlPlanDatabase& db = *walk->db;
        db.QuPorost().close();
        // The unit list is shown on the loader's connection: one login for the list and the walk.
        // Without a connection or a picked unit there is nothing to walk: the walk is refused, so
        // that a computation stops instead of completing empty.
        auto refuse = [&unit] {
            unit.WalkRefused = true;
            return nullptr;
        };
        if (!db.OpenLHCList()) return refuse();
        if (!unit.PickedDatabaseUnit) {
            std::optional<SqlUnitKey> chosen = unitChooser() ? unitChooser()(db) : std::nullopt;
            if (!chosen) return refuse();
            unit.PickedDatabaseUnit = TLesniCelek::DatabaseUnitPick{chosen->lhcKod, chosen->lhcKodId};
        }
        const SqlUnitKey key = pickedKey(unit);
        ShowStatusText(import_messages::StatusBeforeLinks());
        return guarded(
            [&] {
                LoadDatabaseLHCHeader(*unit.GetLHC(), *db.connection(), key.lhcKod, key.lhcKodId);
                ShowStatusText(import_messages::StatusHeaderRead());
                // A list built before the unit was picked, or without the connection, is empty.
                if (unit.GetCompartmentList().empty()) unit.RebuildCompartmentList();
                db.OpenStandRows(key);
                return LoadDatabaseCompartment(db, key);
            },
            [&] { walk->db.reset(); });
    }

    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek& unit, bool) override {
        if (isEndOfData(unit)) return nullptr;
        PlanDatabaseWalk& walk = *static_cast<PlanDatabaseWalk*>(unit.WalkState());
        return guarded([&] { return LoadDatabaseCompartment(*walk.db, pickedKey(unit)); },
                       [&] { walk.db.reset(); });
    }

    bool isEndOfData(TLesniCelek& unit) override {
        PlanDatabaseWalk* walk = dynamic_cast<PlanDatabaseWalk*>(unit.WalkState());
        return !walk || !walk->db || !walk->db->IsConnected() || !unit.PickedDatabaseUnit ||
               walk->db->QuPorost().atEnd();
    }
};

// Runs on the unit's form of the enterprise database: one connection for the header, the
// compartment list and the compartments, asked for once and closed with the unit. The unit is
// picked from T_LHC on the unit's first request; a walk with no unit, or with a pick the
// database refuses, is refused.
class EnterpriseReader : public EnterpriseDatabaseReader {
public:
    bool loadHeader(TLesniCelek&) override { return true; }

    std::unique_ptr<SourceDataForm> CreateOraQstForm() override { return std::make_unique<TFOraQst>(); }

    // Nothing before the first compartment connected and picked the unit: it builds the list again.
    std::vector<std::string> compartmentNumbers(TLesniCelek& unit) override {
        TFOraQst* form = OraQstForm(unit);
        if (!form || !form->connected() || !unit.PickedDatabaseUnit) return {};
        try {
            return OracleCompartmentNumbers(*form->Qst_Database(), unit.PickedDatabaseUnit->lhcKodId);
        } catch (const SqlError& e) {
            dialogs().showMessage(e.what());
            return {};
        }
    }

    std::unique_ptr<TOddeleni> loadFirstCompartment(TLesniCelek& unit) override {
        TFOraQst* form = OraQstForm(unit);
        auto refuse = [&] {
            unit.WalkRefused = true;
            if (form) form->Qu_ODD.close();
            return nullptr;
        };
        if (!form) return refuse();
        form->Qu_ODD.close();
        // A failed or cancelled login is told by the form: nothing more.
        if (!form->Connect()) return refuse();
        TLHC& header = *unit.GetLHC();
        if (!unit.PickedDatabaseUnit) {
            std::optional<SqlUnitKey> chosen =
                enterpriseChooser() ? enterpriseChooser()(*form->Qst_Database()) : std::nullopt;
            if (chosen)
                unit.PickedDatabaseUnit = TLesniCelek::DatabaseUnitPick{chosen->lhcKod, chosen->lhcKodId};
        }
        if (!unit.PickedDatabaseUnit) {
            dialogs().showMessage(import_messages::EnterpriseUnitMissing(std::to_string(header.LHC_KOD),
                                                                         std::to_string(header.LHC_KOD_ID)));
            return refuse();
        }
        const TLesniCelek::DatabaseUnitPick pick = *unit.PickedDatabaseUnit;
        std::unique_ptr<TOddeleni> first = guarded(
            [&]() -> std::unique_ptr<TOddeleni> {
                SqlConnection& connection = *form->Qst_Database();
                if (!LoadOracleLHCHeader(header, connection, pick.lhcKod, pick.lhcKodId)) {
                    // Not the compartments of LHC_ID 0: nothing of another unit is loaded, and the
                    // next request asks for the unit again.
                    dialogs().showMessage(import_messages::EnterpriseUnitMissing(pick.lhcKod, pick.lhcKodId));
                    unit.PickedDatabaseUnit.reset();
                    return nullptr;
                }
                form->LHC_ID = std::to_string(header.LHC_KOD_ID);
                // A list built before the unit was picked, or without the connection, is empty.
                if (unit.GetCompartmentList().empty()) unit.RebuildCompartmentList();
                OpenOracleCompartmentRows(form->Qu_ODD, connection, form->LHC_ID);
                return loadAndMove(*form);
            },
            [&] { form->Qu_ODD.close(); });
        if (!first) return refuse();
        return first;
    }

    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek& unit, bool) override {
        if (isEndOfData(unit)) return nullptr;
        TFOraQst& form = *OraQstForm(unit);
        return guarded([&] { return loadAndMove(form); }, [&] { form.Qu_ODD.close(); });
    }

    bool isEndOfData(TLesniCelek& unit) override {
        TFOraQst* form = OraQstForm(unit);
        return !form || !form->connected() || !form->Qu_ODD.isOpen() || form->Qu_ODD.atEnd();
    }

private:
    static TFOraQst* OraQstForm(TLesniCelek& unit) { return dynamic_cast<TFOraQst*>(unit.GetOraQstForm()); }

    static std::unique_ptr<TOddeleni> loadAndMove(TFOraQst& form) {
        std::unique_ptr<TOddeleni> compartment =
            LoadOracleCompartment(form.Qu_ODD, *form.Qst_Database(), form.LHC_ID);
        form.Qu_ODD.next();
        return compartment;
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

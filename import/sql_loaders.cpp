#include "import/sql_loaders.h"

#include <QCoreApplication>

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

class SqlPlanReader : public AliasDatabaseReader {
public:
    // The header is read with the first compartment, after the unit is chosen.
    bool loadHeader(TLesniCelek&) override { return true; }

    std::vector<std::string> compartmentNumbers(TLesniCelek&) override {
        if (!db_ || !db_->IsConnected()) return {};
        try {
            return db_->CompartmentNumbers(unit_);
        } catch (const SqlError& e) {
            dialogs().showMessage(e.what());
            return {};
        }
    }

    std::unique_ptr<TOddeleni> loadFirstCompartment(TLesniCelek& forestUnit) override {
        close();
        std::optional<SqlUnitKey> chosen = unitChooser() ? unitChooser()() : std::nullopt;
        if (!chosen) return nullptr;
        unit_ = *chosen;
        ShowStatusText(import_messages::StatusBeforeLinks());
        // A fresh connection of its own, as the window's was closed with it.
        db_ = std::make_unique<SqlPlanDatabase>();
        if (!db_->OpenLHCList()) {
            close();
            return nullptr;
        }
        return guarded(
            [&] {
                LoadDatabaseLHCHeader(*forestUnit.GetLHC(), *db_->connection(), unit_.lhcKod, unit_.lhcKodId);
                ShowStatusText(import_messages::StatusHeaderRead());
                // The unit's compartment list was built before a unit was chosen: build it again.
                forestUnit.RebuildCompartmentList();
                db_->OpenStandRows(unit_);
                return LoadDatabaseCompartment(*db_, unit_);
            },
            [&] { close(); });
    }

    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek& unit, bool) override {
        if (isEndOfData(unit)) return nullptr;
        return guarded([&] { return LoadDatabaseCompartment(*db_, unit_); }, [&] { close(); });
    }

    bool isEndOfData(TLesniCelek&) override { return !db_ || !db_->IsConnected() || db_->QuPorost().atEnd(); }

    void close() { db_.reset(); }

private:
    SqlUnitKey unit_;
    std::unique_ptr<SqlPlanDatabase> db_;
};

// Runs on the unit's form of the enterprise database: one connection for the header, the
// compartment list and the compartments, asked for once and closed with the unit.
class EnterpriseReader : public EnterpriseDatabaseReader {
public:
    bool loadHeader(TLesniCelek&) override { return true; }

    std::unique_ptr<SourceDataForm> CreateOraQstForm() override { return std::make_unique<TFOraQst>(); }

    std::vector<std::string> compartmentNumbers(TLesniCelek& unit) override {
        TFOraQst* form = connected(unit);
        if (!form) return {};
        try {
            return OracleCompartmentNumbers(*form->Qst_Database(), std::to_string(unit.GetLHC()->LHC_KOD_ID));
        } catch (const SqlError& e) {
            dialogs().showMessage(e.what());
            return {};
        }
    }

    std::unique_ptr<TOddeleni> loadFirstCompartment(TLesniCelek& unit) override {
        TFOraQst* form = OraQstForm(unit);
        if (!form) return nullptr;
        form->Qu_ODD.close();
        if (!form->Connect()) return nullptr;
        TLHC& header = *unit.GetLHC();
        const std::string lhcKod = std::to_string(header.LHC_KOD);
        return guarded(
            [&]() -> std::unique_ptr<TOddeleni> {
                SqlConnection& connection = *form->Qst_Database();
                if (!LoadOracleLHCHeader(header, connection, lhcKod, std::to_string(header.LHC_KOD_ID))) {
                    // Not the compartments of LHC_ID 0: nothing of another unit is loaded.
                    dialogs().showMessage(
                        import_messages::EnterpriseUnitMissing(lhcKod, std::to_string(header.LHC_KOD_ID)));
                    return nullptr;
                }
                form->LHC_ID = std::to_string(header.LHC_KOD_ID);
                OpenOracleCompartmentRows(form->Qu_ODD, connection, form->LHC_ID);
                return loadAndMove(*form);
            },
            [&] { form->Qu_ODD.close(); });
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

    // The unit's form with its connection open; nil when it cannot be connected.
    static TFOraQst* connected(TLesniCelek& unit) {
        TFOraQst* form = OraQstForm(unit);
        return form && form->Connect() ? form : nullptr;
    }

    static std::unique_ptr<TOddeleni> loadAndMove(TFOraQst& form) {
        std::unique_ptr<TOddeleni> compartment =
            LoadOracleCompartment(form.Qu_ODD, *form.Qst_Database(), form.LHC_ID);
        form.Qu_ODD.next();
        return compartment;
    }
};

SqlPlanReader* planReader = nullptr;

} // namespace

// The connections go while the application still exists.
void closeSqlLoaderConnections() {
    if (auto* r = dynamic_cast<SqlPlanReader*>(sourceReaders().find(DataKindAliasDatabase));
        r && r == planReader)
        r->close();
    DisconnectEnterpriseForms();
}

void setSqlUnitChooser(SqlUnitChooser chooser) {
    unitChooser() = std::move(chooser);
}

void registerSqlLoaders() {
    if (!sourceReaders().find(DataKindAliasDatabase)) {
        auto reader = std::make_unique<SqlPlanReader>();
        planReader = reader.get();
        sourceReaders().add(std::move(reader));
    }
    if (!sourceReaders().find(DataKindEnterpriseOracle))
        sourceReaders().add(std::make_unique<EnterpriseReader>());
    static bool routineAdded = false;
    if (!routineAdded && QCoreApplication::instance()) {
        routineAdded = true;
        qAddPostRoutine(closeSqlLoaderConnections);
    }
}

} // namespace ruxa

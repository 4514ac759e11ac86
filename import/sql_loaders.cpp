#include "import/sql_loaders.h"

#include <QCoreApplication>

#include "codelists/common_helpers.h"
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

class EnterpriseReader : public EnterpriseDatabaseReader {
public:
    bool loadHeader(TLesniCelek&) override { return true; }

    std::vector<std::string> compartmentNumbers(TLesniCelek& unit) override {
        if (!connect()) return {};
        try {
            return OracleCompartmentNumbers(*connection_, std::to_string(unit.GetLHC()->LHC_KOD_ID));
        } catch (const SqlError& e) {
            dialogs().showMessage(e.what());
            return {};
        }
    }

    std::unique_ptr<TOddeleni> loadFirstCompartment(TLesniCelek& unit) override {
        quOdd_.close();
        if (!connect()) return nullptr;
        TLHC& header = *unit.GetLHC();
        const std::string lhcKod = std::to_string(header.LHC_KOD);
        lhcId_ = std::to_string(header.LHC_KOD_ID);
        return guarded(
            [&]() -> std::unique_ptr<TOddeleni> {
                if (!LoadOracleLHCHeader(header, *connection_, lhcKod, lhcId_)) {
                    // Not the compartments of LHC_ID 0: nothing of another unit is loaded.
                    dialogs().showMessage(import_messages::EnterpriseUnitMissing(lhcKod, lhcId_));
                    return nullptr;
                }
                lhcId_ = std::to_string(header.LHC_KOD_ID);
                OpenOracleCompartmentRows(quOdd_, *connection_, lhcId_);
                return loadAndMove();
            },
            [&] { quOdd_.close(); });
    }

    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek& unit, bool) override {
        if (isEndOfData(unit)) return nullptr;
        return guarded([&] { return loadAndMove(); }, [&] { quOdd_.close(); });
    }

    bool isEndOfData(TLesniCelek&) override { return !quOdd_.isOpen() || quOdd_.atEnd(); }

    void close() {
        quOdd_.close();
        connection_.reset();
    }

private:
    std::unique_ptr<TOddeleni> loadAndMove() {
        std::unique_ptr<TOddeleni> compartment = LoadOracleCompartment(quOdd_, *connection_, lhcId_);
        quOdd_.next();
        return compartment;
    }

    // The user name comes from the alias file, the password is asked for each connection.
    bool connect() {
        if (connection_ && connection_->isOpen()) return true;
        const SqlAlias alias = readAlias(kEnterpriseAlias);
        LoginEntries entries{kEnterpriseAlias, alias.userName, {}};
        if (!askLogin(entries)) return false;
        try {
            connection_ = SqlConnection::open(readAlias(entries.alias), entries.userName, entries.password);
            return true;
        } catch (const SqlError& e) {
            dialogs().showMessage(import_messages::EnterpriseNotConnected(e.what()));
            return false;
        }
    }

    std::string lhcId_;
    std::unique_ptr<SqlConnection> connection_;
    SqlCursor quOdd_; // after the connection, so it goes first
};

SqlPlanReader* planReader = nullptr;
EnterpriseReader* enterpriseReader = nullptr;

} // namespace

// The connections go while the application still exists.
void closeSqlLoaderConnections() {
    if (auto* r = dynamic_cast<SqlPlanReader*>(sourceReaders().find(DataKindAliasDatabase));
        r && r == planReader)
        r->close();
    if (auto* r = dynamic_cast<EnterpriseReader*>(sourceReaders().find(DataKindEnterpriseOracle));
        r && r == enterpriseReader)
        r->close();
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
    if (!sourceReaders().find(DataKindEnterpriseOracle)) {
        auto reader = std::make_unique<EnterpriseReader>();
        enterpriseReader = reader.get();
        sourceReaders().add(std::move(reader));
    }
    static bool routineAdded = false;
    if (!routineAdded && QCoreApplication::instance()) {
        routineAdded = true;
        qAddPostRoutine(closeSqlLoaderConnections);
    }
}

} // namespace ruxa

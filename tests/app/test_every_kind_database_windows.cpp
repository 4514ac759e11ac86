// The windows of a database unit started as the program starts it, while a computation reads the
// database and after it: the main window and the transfer window stay open during the run, and
// the transfer window's transaction ends as the planner answers once the run is over; the login's
// failures and a connection that the server ended before a run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_messages.h"
#include "app/forms/main_window.h"
#include "app/forms/shell_windows.h"
#include "app/start_up.h"
#include "app_test_support.h"
#include "every_kind_support.h"
#include "import/enterprise_db_form.h"
#include "import/forms/maintenance_dialogs.h"
#include "import/forms/transfer_window.h"
#include "import/import_messages.h"
#include "import/sql_enterprise.h"
#include "import/sql_plan_database.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "shell_wiring.h"
#include "sources/directory_chooser.h"
#include "state/shell_state.h"
#include "tests/import/sql_unit_fixtures.h"
#include "views/recording_device.h"

namespace ruxa {
namespace {

using testing::Backend;

const char* backendName(Backend backend) {
    return backend == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

// A database unit of the fixtures started as the program starts it: the plan database's 101/1
// or the enterprise database's 201 (LHC_ID 7), its login answered by `logins` (the fixture's
// password where one is empty) and its unit list by the unit; nothing is started when the
// backend is not there.
struct UnitStart {
    UnitStart(Backend backend, int kind, std::vector<LoginEntries> logins = {{}, {}, {}})
        : sql(backend, kind == DataKindEnterpriseOracle ? kEnterpriseAlias : SqlPlanDatabase::kAlias),
          login(withPassword(std::move(logins))),
          lists({kind == DataKindEnterpriseOracle ? SqlUnitKey{"201", "7"} : SqlUnitKey{"101", "1"}}) {
        if (!sql.skipReason().empty()) return;
        if (kind == DataKindEnterpriseOracle) {
            testing::fillEnterpriseUnit(sql);
        } else {
            testing::fillPlanUnit(sql);
            // The cadastral areas of the stand groups, which the loaders do not read: the transfer
            // window deletes from them too.
            sql.table("PS_V_KU", {"LHC_KOD int", "LHC_KOD_ID int", "ODD int", "ODD_ID int", "DIL text",
                                  "POR text", "PSK text", "KU_KOD int"});
        }
        test::wireShellAsTheProgramDoes();
        glo().DataDir = kind == DataKindEnterpriseOracle ? sql.dir().file("Qst-Oracle") : kAliasChosen;
        windows = CreateShellWindows();
        started = windows->mainWindow->FormShow();
    }
    ~UnitStart() {
        if (windows) test::closeShell(windows);
    }
    std::vector<LoginEntries> withPassword(std::vector<LoginEntries> logins) {
        for (LoginEntries& e : logins)
            if (e.password.empty()) e.password = sql.password();
        return logins;
    }
    // False without the backend (told by the fixture when it must be there) or a start that failed.
    bool ready() {
        if (!sql.skipReason().empty()) return false;
        EXPECT_TRUE(started) << ::testing::PrintToString(dialogs.texts());
        return started;
    }
    TFRuxaMn& main() { return *windows->mainWindow; }
    // Computes the unit from the main menu: the messages it gave.
    std::vector<std::string> compute() {
        dialogs.events.clear();
        main().menuItem(QStringLiteral("Tabulka11"))->trigger();
        QApplication::processEvents();
        return dialogs.texts();
    }
    std::string recorded() { return IniFile(RuxaIniPath()).readString("Vypoctene LHC", "A1_LHC_KOD"); }

    test::ShellSandbox box;
    const std::string sample = test::writeSampleProgramFolder(box);
    testing::SqlFixture sql;
    ScriptedDialogs dialogs;
    testing::ScriptedLogin login;
    testing::ScriptedUnitLists lists;
    std::unique_ptr<ShellWindows> windows;
    bool started = false;
};

// Answers "Ukončení transakce" whenever it is shown, with ANO or NE, and counts it.
struct CommitAnswer {
    explicit CommitAnswer(bool yes) {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this, yes] {
            if (auto* d = qobject_cast<TFUkonTrans*>(QApplication::activeModalWidget())) {
                ++asked;
                (yes ? d->ButAno : d->ButNe)->click();
            }
        });
        timer.start();
    }
    QTimer timer;
    int asked = 0;
};

// The stand rows of compartment 1 (ODD_ID 0) of unit 101 in the database.
int rowsOfCompartment1(UnitStart& start) {
    QSqlQuery q =
        start.sql.writer().run("SELECT COUNT(*) FROM POROST WHERE LHC_KOD = 101 AND ODD = 1 AND ODD_ID = 0");
    return q.next() ? q.value(0).toInt() : -1;
}

// The transfer window of unit 101 with compartment 1 deleted in its transaction; nil when it did
// not open or the deletion was not done.
QPointer<TFDtbVyb> transferWithCompartment1Deleted(UnitStart& start) {
    QPointer<TFDtbVyb> transfer = TFDtbVyb::Open(start.sql.writer(), {101, 1}, "Horní Les", nullptr);
    if (!transfer) return nullptr;
    transfer->ButODDClick();
    EXPECT_EQ(transfer->Transfer().Rows().size(), 4u); // 0/0, 1/0, 1/5, 2/0
    transfer->SetCurrentRow(1);
    transfer->ButDelete->click();
    if (transfer->InfoEdit->text().toStdString() != import_messages::DeleteDone(1)) return nullptr;
    return transfer;
}

// Started and not yet computed, the unit's connection holds no read transaction: the deletion
// the transfer window's close confirms with ANO is committed (on SQLite an open read keeps out
// every other connection's commit).
TEST(DatabaseWindows, ADeletionConfirmedBeforeAnyRunIsCommitted) {
    testing::application();
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        SCOPED_TRACE(backendName(backend));
        CommitAnswer answer(true);
        UnitStart start(backend, DataKindAliasDatabase);
        if (!start.ready()) continue;
        ASSERT_GT(rowsOfCompartment1(start), 0);
        QPointer<TFDtbVyb> transfer = transferWithCompartment1Deleted(start);
        ASSERT_TRUE(transfer);
        start.dialogs.events.clear();
        EXPECT_TRUE(transfer->close());
        QApplication::processEvents();
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(rowsOfCompartment1(start), 0);
        EXPECT_EQ(start.dialogs.texts(), std::vector<std::string>{import_messages::CommitWarning()});
    }
}

// A deletion waits in the transfer window's transaction while a computation of the unit runs: the
// main window's close and the transfer window's close during the run are refused, each told, and
// the end of the transaction is not asked; the run completes and records the unit. Closed after
// the run, the transfer window asks, and the deletion is committed on ANO and not on NE; so does
// the main window's close, which closes the transfer window first.
TEST(DatabaseWindows, TheMainAndTheTransferWindowStayDuringARunAndTheTransactionEndsAsAnsweredAfterIt) {
    testing::application();
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL})
        for (bool commit : {true, false})
            for (bool viaMain : {false, true}) {
                // The main window's close once a database: ANO on SQLite, NE on PostgreSQL.
                if (viaMain && commit != (backend == Backend::SQLite)) continue;
                SCOPED_TRACE(std::string(backendName(backend)) + (commit ? ", ANO" : ", NE") +
                             (viaMain ? ", the main window closed" : ""));
                CommitAnswer answer(commit);
                UnitStart start(backend, DataKindAliasDatabase);
                if (!start.ready()) continue;
                auto compartment1 = [&] { return rowsOfCompartment1(start); };
                const int before = compartment1();
                ASSERT_GT(before, 0);
                QPointer<TFDtbVyb> transfer = transferWithCompartment1Deleted(start);
                ASSERT_TRUE(transfer);

                bool tried = false, mainClosed = true, transferClosed = true;
                start.dialogs.onProcessMessages = [&] {
                    if (tried || !glo().ComputationRunning) return;
                    tried = true;
                    mainClosed = start.main().close();
                    transferClosed = !transfer || transfer->close() || !transfer->isVisible();
                };
                const std::vector<std::string> told = start.compute();
                start.dialogs.onProcessMessages = nullptr;
                EXPECT_TRUE(tried);
                EXPECT_FALSE(mainClosed);
                EXPECT_FALSE(transferClosed);
                EXPECT_EQ(answer.asked, 0);
                EXPECT_EQ(told, (std::vector<std::string>{app_messages::NotClosedDuringComputation(),
                                                          import_messages::NotDuringComputation()}));
                EXPECT_EQ(start.recorded(), "101");
                EXPECT_EQ(compartment1(), before);

                ASSERT_TRUE(transfer);
                start.dialogs.events.clear();
                EXPECT_TRUE(viaMain ? start.main().close() : transfer->close());
                QApplication::processEvents();
                EXPECT_EQ(answer.asked, 1);
                EXPECT_TRUE(!transfer || !transfer->isVisible());
                EXPECT_EQ(compartment1(), commit ? 0 : before);
                EXPECT_EQ(start.dialogs.texts(),
                          commit ? std::vector<std::string>{import_messages::CommitWarning()}
                                 : std::vector<std::string>{});
            }
}

// The login's connection fails at the start (a wrong password on PostgreSQL): one box, the Czech
// sentence with the driver's text after it, then the login again; the unit then starts. For the
// plan database and the enterprise database alike.
TEST(DatabaseWindows, ALoginThatFailsAtTheStartIsToldInOneCzechBoxAndAskedAgain) {
    testing::application();
    for (int kind : {DataKindAliasDatabase, DataKindEnterpriseOracle}) {
        SCOPED_TRACE(kind == DataKindAliasDatabase ? "plan database" : "enterprise database");
        UnitStart start(Backend::PostgreSQL, kind, {{"", "", "spatne-heslo"}, {}});
        if (!start.ready()) continue;
        EXPECT_EQ(start.login.offered.size(), 2u);
        const std::vector<std::string> told = start.dialogs.texts();
        const std::string head = import_messages::ConnectFailed("", true);
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told[0].rfind(head + " ", 0), 0u) << told[0];
        EXPECT_NE(told[0].find("password"), std::string::npos) << told[0];
        EXPECT_EQ(std::count(told.begin(), told.end(), import_messages::ConnectRetry()), 0);
        EXPECT_EQ(start.main().ELHCKod->text().toStdString(), kind == DataKindAliasDatabase ? "101" : "201");
    }
}

// The server ends the connection of a database unit between two computations (as a restart of the
// server does): the next computation asks for the login again, and a login that fails there is
// told in its one box and asked again; the computation then connects, completes and records the
// unit. The plan database and the enterprise database alike.
TEST(DatabaseWindows, AComputationAfterTheServerEndedTheConnectionAsksTheLoginUntilItConnects) {
    testing::application();
    for (int kind : {DataKindAliasDatabase, DataKindEnterpriseOracle}) {
        SCOPED_TRACE(kind == DataKindAliasDatabase ? "plan database" : "enterprise database");
        UnitStart start(Backend::PostgreSQL, kind, {{}, {"", "", "spatne-heslo"}, {}});
        if (!start.ready()) continue;
        const std::vector<std::string> first = start.compute();
        const std::string unit = kind == DataKindAliasDatabase ? "101" : "201";
        ASSERT_EQ(start.recorded(), unit);
        IniFile(RuxaIniPath()).eraseSection("Vypoctene LHC");
        testing::dropOtherConnections(start.sql);
        const std::vector<std::string> told = start.compute();
        EXPECT_EQ(start.login.offered.size(), 3u);
        ASSERT_EQ(told.size(), first.size() + 1) << ::testing::PrintToString(told);
        EXPECT_EQ(told[0].rfind(import_messages::ConnectFailed("", true) + " ", 0), 0u) << told[0];
        EXPECT_EQ(std::vector<std::string>(told.begin() + 1, told.end()), first);
        EXPECT_EQ(start.recorded(), unit);
    }
}

// A plan database on SQLite locked when a run starts stops the run, told in Czech with the run's
// stop sentence and the driver's text after them, and records nothing: locked by another client,
// or by the transfer window's transaction whose commit failed while that client read the database
// and which the window keeps, where the box says that the window's transaction must be ended
// first. Once the lock is gone, the next run completes.
TEST(DatabaseWindows, ADatabaseLockedAtARunsStartStopsTheRunAndSaysWhoHoldsIt) {
    testing::application();
    for (bool byTransfer : {false, true}) {
        SCOPED_TRACE(byTransfer ? "the transfer window's kept transaction" : "another client");
        CommitAnswer answer(true);
        UnitStart start(Backend::SQLite, DataKindAliasDatabase);
        if (!start.ready()) continue;
        SqlConnection& other = start.sql.writer();
        QPointer<TFDtbVyb> transfer;
        if (byTransfer) {
            transfer = transferWithCompartment1Deleted(start);
            ASSERT_TRUE(transfer);
            // The other client reads: the window's commit fails and the window keeps its transaction.
            other.run("BEGIN");
            other.run("SELECT COUNT(*) FROM POROST").next();
            start.dialogs.events.clear();
            EXPECT_FALSE(transfer->close());
            other.run("COMMIT");
            ASSERT_TRUE(transfer && transfer->isVisible());
            ASSERT_TRUE(transfer->Transfer().connection().keptAfterFailedCommit());
        } else {
            other.run("BEGIN EXCLUSIVE");
        }
        const std::vector<std::string> told = start.compute();
        const std::string lead =
            import_messages::LoadFailed(import_messages::DatabaseLocked(byTransfer), "", true);
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        EXPECT_EQ(told[0].rfind(lead + " ", 0), 0u) << told[0];
        EXPECT_NE(told[0].find("database is locked"), std::string::npos) << told[0];
        EXPECT_EQ(start.recorded(), "");

        if (byTransfer) {
            start.dialogs.events.clear();
            EXPECT_TRUE(transfer->close());
            QApplication::processEvents();
        } else {
            other.run("COMMIT");
        }
        start.compute();
        EXPECT_EQ(start.recorded(), "101");
    }
}

// The header table gone from the plan database after the start: the next run stops, told in Czech
// with the table's name and the run's stop sentence, and records nothing.
TEST(DatabaseWindows, AHeaderTableGoneFromTheDatabaseIsNamedInCzechByTheRun) {
    testing::application();
    UnitStart start(Backend::SQLite, DataKindAliasDatabase);
    if (!start.ready()) return;
    start.sql.writer().run("ALTER TABLE LHC RENAME TO LHC_JINDE");
    const std::vector<std::string> told = start.compute();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0], import_messages::LoadFailed(import_messages::TableNotInDatabase("LHC"), "", true));
    EXPECT_EQ(start.recorded(), "");
}

} // namespace
} // namespace ruxa

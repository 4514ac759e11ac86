// The maintenance commands of the unit-list window over an SQLite plan database, the new-key
// dialog, and the part-transfer window with its control window.

#ifdef RUXA_WITH_FORMS

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include <functional>

#include "import/forms/maintenance_dialogs.h"
#include "import/forms/transfer_window.h"
#include "import/forms/unit_list_window.h"
#include "import/import_messages.h"
#include "platform/dialogs.h"
#include "state/shell_state.h"
#include "tests/import/sql_maintenance_test_support.h"

namespace ruxa::testing {
namespace {

namespace msg = import_messages;

const SqlUnit kSource{101000, 0};

// The transfer's dialogs answered: the destination unit 202000-0, the ODD_ID offered, `commit` at
// the end.
void answerToDestination(PartTransfer& t, std::function<bool()> commit) {
    t.AskKey = [](SqlUnit& key) {
        key = {202000, 0};
        return true;
    };
    t.AskOddId = [](const std::string&, const std::vector<std::string>&, std::string&) { return true; };
    t.AskCommit = std::move(commit);
}

class MaintenanceWindow : public ::testing::Test {
protected:
    void SetUp() override {
        createMaintenanceSchema(f);
        fillMaintenanceUnits(f);
    }
    void TearDown() override { dialogs.onProcessMessages = nullptr; }
    // Opens the list (one login) with the row of `unit` current.
    void open(SqlUnit unit) {
        window = std::make_unique<TFU_DTB_LES>();
        window->show();
        window->LocateLHC(unit);
        ASSERT_EQ(window->CurrentUnit()->lhcKod, std::to_string(unit.kod));
    }
    // The transfer window shown ("LHC výběry"); nil when none is.
    static TFDtbVyb* shownTransfer() {
        TFDtbVyb* transfer = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<TFDtbVyb*>(w); t && t->isVisible()) transfer = t;
        return transfer;
    }
    SqlFixture f{Backend::SQLite, SqlPlanDatabase::kAlias};
    ScriptedDialogs dialogs;
    ScriptedLogin login{{{"", "", f.password()}, {"", "", f.password()}, {"", "", f.password()}}};
    std::unique_ptr<TFU_DTB_LES> window;
    bool enabledWhileRunning = false;
};

TEST_F(MaintenanceWindow, CopyRenumberAndDeleteTheCurrentUnitWithTheCommandsOffWhileTheyRun) {
    open(kSource);
    dialogs.onProcessMessages = [this] {
        for (QPushButton* b : {window->ZrusLHC, window->KopirujLHC, window->PrecislujLHC, window->LHCVybery})
            if (b->isEnabled()) {
                enabledWhileRunning = true;
                ADD_FAILURE() << "enabled at " << window->Edit1->text().toStdString();
            }
    };
    const std::string source = unitDump(f.writer(), kSource);
    std::vector<SqlUnit> keys{{202000, 0}, {101000, 5}};
    window->AskKey = [&](SqlUnit& key) {
        if (keys.size() == 2) {
            EXPECT_EQ(key, kSource); // prefilled with the current unit
        }
        if (keys.empty()) return false;
        key = keys.front();
        keys.erase(keys.begin());
        return true;
    };
    window->KopirujLHC->click();
    EXPECT_EQ(dialogs.texts().at(0), msg::CopyKeyExists("202000", "0"));
    EXPECT_EQ(unitDump(f.writer(), {101000, 5}), source);
    EXPECT_EQ(window->CurrentUnit()->lhcKodId, "5");
    EXPECT_EQ(login.offered.size(), 2u); // the list, then the copy's target

    keys = {{101000, 6}};
    window->AskKey = [&](SqlUnit& key) {
        if (keys.empty()) return false;
        key = keys.front();
        keys.clear();
        return true;
    };
    window->PrecislujLHC->click();
    EXPECT_EQ(window->CurrentUnit()->lhcKodId, "6");
    EXPECT_EQ(window->Edit1->text().toStdString(), msg::StatusRenumbered());
    EXPECT_EQ(unitDump(f.writer(), {101000, 6}), source);

    dialogs.questionAnswers.push_back({true, false});
    window->ZrusLHC->click();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].lines[0], "LHC_KOD:101000 ID:6  Zdroj");
    EXPECT_EQ(unitRowCount(f.writer(), {101000, 6}), 0);
    EXPECT_EQ(unitDump(f.writer(), kSource), source);
    EXPECT_EQ(window->Edit1->text().toStdString(), msg::StatusUnitDeleted());
    EXPECT_EQ(window->GU_LHC->model()->rowCount(), 3);

    EXPECT_GT(dialogs.processMessagesCalls, 20);
    EXPECT_FALSE(enabledWhileRunning);
    EXPECT_TRUE(window->ZrusLHC->isEnabled());
}

TEST_F(MaintenanceWindow, TheCopyShowsTheStepsOfEachTableInOrder) {
    open(kSource);
    std::vector<std::string> status;
    dialogs.onProcessMessages = [&] {
        const std::string t = window->Edit1->text().toStdString();
        if (status.empty() || status.back() != t) status.push_back(t);
    };
    window->AskKey = [](SqlUnit& key) {
        key = {101000, 5};
        return true;
    };
    window->KopirujLHC->click();
    ASSERT_EQ(window->CurrentUnit()->lhcKodId, "5");
    // The texts of POROST (three rows), from its announcement to the next table's.
    const auto from = std::find(status.begin(), status.end(), "Kopíruju tabulku POROST");
    const auto to = std::find(status.begin(), status.end(), "Kopíruju tabulku BEZLESI");
    ASSERT_TRUE(from != status.end() && to != status.end());
    EXPECT_EQ(std::vector<std::string>(from, to),
              (std::vector<std::string>{"Kopíruju tabulku POROST", "SQL.clear tabulku POROST",
                                        "SQL.add tabulku POROST", "pred zkopirujCeleQuery tabulku POROST",
                                        "otvirám tabulku POROST", "nedelam nic findfirst tabulku POROST",
                                        "Kopiruju tabulku POROST 1", "Kopiruju tabulku POROST 2",
                                        "Kopiruju tabulku POROST 3", "zavírám tabulku POROST"}));
    EXPECT_EQ(status.back(), "Hotovo - zkopírováno LHC");
}

TEST_F(MaintenanceWindow, TheApostropheListingFillsTheReportAndASecondPressReturnsToTheList) {
    open(kSource);
    window->VybCarka->click();
    EXPECT_EQ(window->RichEdit1->toPlainText().toStdString(),
              "or (LHC_KOD=101000 and ODD=1 and DIL='a' and POR='1' and PSK='1')");
    EXPECT_FALSE(window->GU_LHC->isVisible());
    window->VybCarka->click();
    EXPECT_TRUE(window->GU_LHC->isVisible());
}

TEST_F(MaintenanceWindow, TheTransferWindowCopiesIntoItsTransactionAndItsControlWindowSeesIt) {
    open(kSource);
    window->LHCVybery->click();
    TFDtbVyb* transfer = shownTransfer();
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->windowTitle().toStdString(), "Výběry 101000-0 Zdroj");
    // A second window of the same unit is refused.
    window->LHCVybery->click();
    EXPECT_EQ(dialogs.texts().back(), msg::CannotConnectUnit());

    bool committed = true;
    answerToDestination(transfer->Transfer(), [&] { return committed; });
    transfer->ButPORClick();
    transfer->SetCurrentRow(1); // a/2
    // While a computation walks the database, the copy waits for its end.
    glo().ComputationRunning = true;
    transfer->ButCopy->click();
    glo().ComputationRunning = false;
    EXPECT_EQ(dialogs.texts().back(), msg::NotDuringComputation());
    EXPECT_EQ(transfer->LLHC_KODcopy->text().toStdString(), "");
    transfer->ButCopy->click();
    EXPECT_EQ(transfer->LLHC_KODcopy->text().toStdString(), "202000");
    EXPECT_EQ(transfer->InfoEdit->text().toStdString(), msg::CopyDone(2));

    transfer->ButDestinLHC->click();
    ASSERT_NE(transfer->Control, nullptr);
    TFDtbVyb* control = transfer->Control;
    EXPECT_EQ(control->windowTitle().toStdString(), "Kontrola 202000-0 Cíl");
    EXPECT_TRUE(control->ButCopy->isHidden());
    EXPECT_TRUE(control->ButTrans->isHidden());
    control->ButPORClick();
    EXPECT_EQ(control->Transfer().Rows().size(), 2u); // c/1 and the uncommitted a/2
    // Pressing it again only brings the control window forward.
    transfer->ButDestinLHC->click();
    EXPECT_EQ(transfer->Control, control);

    committed = false;
    transfer->ButTrans->click();
    EXPECT_EQ(transfer->Control, nullptr);
    EXPECT_EQ(transfer->LLHC_KODcopy->text().toStdString(), "");
    EXPECT_EQ(transfer->InfoEdit->text().toStdString(), msg::StatusRolledBack());
    EXPECT_EQ(unitRowCount(f.writer(), {202000, 0}), 2); // its LHC row and c/1
    transfer->close();
    QApplication::processEvents();
}

// The transfer window's connection ended by the PostgreSQL server while a copy waits in its
// transaction: the next command tells, without the driver's text, that the connection broke, that
// the window's unfinished work was not stored and that the window is to be closed; its status line
// no longer says that the copy was done; its commands stay off, and its close asks and tells nothing
// more. The copy is not in the database.
TEST(TransferWindowConnectionOnPostgreSQL,
     ACommandAfterTheServerEndedTheConnectionTellsThatTheWindowIsToClose) {
    SqlFixture f(Backend::PostgreSQL, SqlPlanDatabase::kAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    createMaintenanceSchema(f);
    fillMaintenanceUnits(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    TFDtbVyb* transfer = TFDtbVyb::Open(f.writer(), kSource, "Zdroj", nullptr);
    ASSERT_NE(transfer, nullptr);
    bool asked = false;
    answerToDestination(transfer->Transfer(), [&] { return asked = true; });
    transfer->ButPORClick();
    transfer->SetCurrentRow(1);
    transfer->ButCopy->click();
    ASSERT_EQ(transfer->InfoEdit->text().toStdString(), msg::CopyDone(2));
    const int destinationRows = unitRowCount(f.writer(), {202000, 0});

    dropOtherConnections(f);
    dialogs.events.clear();
    transfer->ButODD->click();
    ASSERT_EQ(dialogs.texts().size(), 1u) << ::testing::PrintToString(dialogs.texts());
    const std::string told = dialogs.texts()[0];
    EXPECT_EQ(told, msg::TransferConnectionLost());
    EXPECT_EQ(transfer->InfoEdit->text().toStdString(), msg::StatusConnectionLost());
    for (QPushButton* b : {transfer->ButODD, transfer->ButCopy, transfer->ButTrans, transfer->ButDelete})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    transfer->close();
    QApplication::processEvents();
    EXPECT_FALSE(asked);
    EXPECT_EQ(dialogs.texts().size(), 1u) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(unitRowCount(f.writer(), {202000, 0}), destinationRows);
}

// A key pressed in a control, as the keyboard gives it: press and release, with its text.
void press(QWidget* target, Qt::Key key, const QString& text = {}) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &e);
    }
}

// The destination's compartment 1 as the window's transaction holds it: its ODD_IDs.
std::string destinationOddIds(TFDtbVyb& transfer) {
    QSqlQuery q = transfer.Transfer().connection().run(
        "SELECT DISTINCT ODD_ID FROM POROST WHERE LHC_KOD = 202000 AND ODD = 1 ORDER BY ODD_ID");
    std::string ids;
    while (q.next()) ids += (ids.empty() ? "" : ",") + q.value(0).toString().toStdString();
    return ids;
}

// A compartment copied into a destination that has its number: the ODD_ID dialog, answered with
// its keys, 5 typed. Escape cancels the copy, told in the status line, with nothing copied, and the
// next copy asks again; Enter copies the compartment under ODD_ID 5.
TEST_F(MaintenanceWindow, EscapeInTheOddIdDialogCancelsTheCopyAndEnterCopiesUnderTheIdTyped) {
    open(kSource);
    window->LHCVybery->click();
    TFDtbVyb* transfer = shownTransfer();
    ASSERT_NE(transfer, nullptr);
    transfer->Transfer().AskKey = [](SqlUnit& key) {
        key = {202000, 0};
        return true;
    };
    transfer->ButODDClick();
    transfer->SetCurrentRow(0); // compartment 1
    const struct {
        Qt::Key key;
        std::string status;
        const char* ids;
    } cases[] = {
        {Qt::Key_Escape, msg::StatusCopyCancelled(), "0"},
        {Qt::Key_Return, msg::CopyDone(1), "0,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        std::string seen = "no dialog";
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            auto* d = qobject_cast<TFVyODDID*>(QApplication::activeModalWidget());
            if (!d) return;
            seen = "shown " + d->EODD_IDNove->text().toStdString();
            d->activateWindow();
            d->EODD_IDNove->setFocus();
            d->EODD_IDNove->selectAll();
            press(d->EODD_IDNove, Qt::Key_5, QStringLiteral("5"));
            press(d->EODD_IDNove, c.key);
            if (d->isVisible()) {
                seen += ", open";
                d->reject();
            }
        });
        transfer->ButCopy->click();
        EXPECT_EQ(seen, "shown 0");
        EXPECT_EQ(transfer->InfoEdit->text().toStdString(), c.status);
        EXPECT_EQ(destinationOddIds(*transfer), c.ids);
    }
    EXPECT_EQ(transfer->LODD_ID->text().toStdString(), "5");
    transfer->Transfer().AskCommit = [] { return false; };
    transfer->close();
    QApplication::processEvents();
    EXPECT_EQ(unitRowCount(f.writer(), {202000, 0}), 2); // its LHC row and c/1
}

// The commit of the transfer window's transaction fails on a connection still open: the window
// stays and says in Czech that nothing was written. On SQLite another connection reading the
// database keeps the COMMIT out: the transaction stays with its deletion, which the next close
// commits. On PostgreSQL a check deferred to the commit refuses it and the database ends the
// transaction: the window holds no work then, and closes without asking.
TEST(TransferWindowCommitOnSQLiteAndPostgreSQL, ACommitThatFailsKeepsTheWindowAndTellsThatNothingWasWritten) {
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        SCOPED_TRACE(backend == Backend::SQLite ? "SQLite" : "PostgreSQL");
        SqlFixture f(backend, SqlPlanDatabase::kAlias);
        if (!f.skipReason().empty()) continue; // told by the fixture when it must run
        createMaintenanceSchema(f);
        fillMaintenanceUnits(f);
        const bool kept = backend == Backend::SQLite;
        if (!kept) {
            f.writer().run("CREATE FUNCTION ruxa_odmitni() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'mazani odmitnuto'; END $$");
            f.writer().run("CREATE CONSTRAINT TRIGGER odmitni AFTER DELETE ON POROST DEFERRABLE INITIALLY "
                           "DEFERRED FOR EACH ROW EXECUTE FUNCTION ruxa_odmitni()");
        }
        ScriptedDialogs dialogs;
        ScriptedLogin login({{"", "", f.password()}});
        QPointer<TFDtbVyb> transfer = TFDtbVyb::Open(f.writer(), kSource, "Zdroj", nullptr);
        ASSERT_TRUE(transfer);
        int asked = 0;
        transfer->Transfer().AskCommit = [&] { return ++asked > 0; };
        transfer->ButODDClick();
        transfer->SetCurrentRow(0);
        transfer->ButDelete->click();
        ASSERT_EQ(transfer->InfoEdit->text().toStdString(), msg::DeleteDone(1));
        const std::string source = unitDump(f.writer(), kSource);
        if (kept) {
            f.writer().beginSnapshot();
            f.writer().run("SELECT COUNT(*) FROM LHC");
        }
        dialogs.events.clear();
        EXPECT_FALSE(transfer->close());
        ASSERT_TRUE(transfer);
        EXPECT_TRUE(transfer->isVisible());
        EXPECT_EQ(asked, 1);
        const std::vector<std::string> told = dialogs.texts();
        ASSERT_EQ(told.size(), 2u) << ::testing::PrintToString(told);
        EXPECT_EQ(told[0], msg::CommitWarning());
        EXPECT_EQ(told[1].rfind(msg::CommitFailed("", kept), 0), 0u) << told[1];
        EXPECT_GT(told[1].size(), msg::CommitFailed("", kept).size()) << "the driver's text";
        EXPECT_EQ(transfer->InfoEdit->text().toStdString(), msg::StatusCommitFailed());
        EXPECT_EQ(transfer->LMazano->isVisibleTo(transfer), kept);
        // Read in the reader's snapshot: a transaction whose COMMIT waits keeps new readers out.
        EXPECT_EQ(unitDump(f.writer(), kSource), source);
        if (kept) f.writer().endSnapshot();
        EXPECT_TRUE(transfer->close());
        QApplication::processEvents();
        EXPECT_EQ(asked, kept ? 2 : 1);
        EXPECT_EQ(unitDump(f.writer(), kSource).find("POROST: DIL=a ODD=1") == std::string::npos, kept);
    }
}

TEST(MaintenanceDialogs, TheKeyDialogTrimsItsEditsAndClosesOnlyOnTwoWholeNumbers) {
    ensureQtApplication();
    ScriptedDialogs dialogs;
    TFVybLHCID dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Zadej LHC");
    dialog.show();
    dialog.ELHC_KOD->setText(" 12 ");
    dialog.ELHC_KOD_ID->setText("x");
    dialog.ButOK->click();
    EXPECT_FALSE(dialog.OK);
    EXPECT_EQ(dialog.ELHC_KOD->text().toStdString(), "12");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{msg::KeyInvalid()});
    dialog.ELHC_KOD_ID->setText(" 3");
    dialog.ButOK->click();
    EXPECT_TRUE(dialog.OK);
    EXPECT_EQ(dialog.Key(), (SqlUnit{12, 3}));
}

} // namespace
} // namespace ruxa::testing

#endif

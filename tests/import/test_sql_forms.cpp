// The unit-list window over an SQLite plan database, the login dialog that the forms set, and the
// unit lists the forms give the loaders of both databases.

#ifdef RUXA_WITH_FORMS

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "import/forms/unit_list_window.h"
#include "import/import_messages.h"
#include "import/sql_enterprise.h"
#include "platform/dialogs.h"
#include "sources/forest_unit.h"
#include "sources/forms/small_dialogs.h"
#include "sources/source_kinds.h"
#include "tests/import/sql_unit_fixtures.h"

namespace ruxa::testing {
namespace {

// Checks the unit list both as the window TFU_DTB_LES over the table LHC and as the modal
// UnitListDialog that a loader opens through the registered forms. Where a database is needed,
// SqlFixture builds it on SQLite, ScriptedLogin answers the login with the fixture's password and
// ScriptedDialogs collects the messages told. A modal dialog blocks its caller, so the steps that
// operate it are queued on a zero timer before the blocking call. The unit choosers registered for
// a test are emptied at its end, so that they do not reach later tests.
void fillUnits(SqlFixture& f) {
    f.table("LHC", {"LHC_KOD int", "LHC_KOD_ID int", "LHC_NAZ text", "LHP_OD text", "LHP_DO text",
                    "ETAT_TO int", "ETAT_TC int"});
    // Written in the reverse of key order, so the list shows 101/1, 101/2, 102/1 only if it sorts
    // by LHC_KOD and then LHC_KOD_ID.
    f.row("LHC", {{"LHC_KOD", int64_t{102}}, {"LHC_KOD_ID", int64_t{1}}, {"LHC_NAZ", "Druhý"}});
    f.row("LHC", {{"LHC_KOD", int64_t{101}}, {"LHC_KOD_ID", int64_t{2}}, {"LHC_NAZ", "První, verze 2"}});
    f.row("LHC", {{"LHC_KOD", int64_t{101}}, {"LHC_KOD_ID", int64_t{1}}, {"LHC_NAZ", "První"}});
}

TEST(UnitListWindow, ShowsTheUnitsInKeyOrderAndGivesTheCurrentRowAsTheChoice) {
    SqlFixture f(Backend::SQLite, SqlPlanDatabase::kAlias);
    fillUnits(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    {
        // The window has its own block, so the login count checked after it covers opening,
        // reloading and closing.
        TFU_DTB_LES window;
        EXPECT_EQ(window.windowTitle().toStdString(), "Seznam LHC");
        window.show();
        ASSERT_NE(window.GU_LHC->model(), nullptr);
        ASSERT_EQ(window.GU_LHC->model()->rowCount(), 3);
        EXPECT_EQ(window.Edit1->text().toStdString(), import_messages::StatusListReady());
        ASSERT_TRUE(window.CurrentUnit());
        EXPECT_EQ(window.CurrentUnit()->lhcKod, "101");
        EXPECT_EQ(window.CurrentUnit()->lhcKodId, "1");
        // Row 2 is 102/1. A reload that fell back to the first row would give 101, so the check
        // after the click can tell a kept row from a reset one.
        window.GU_LHC->selectRow(2);
        EXPECT_EQ(window.CurrentUnit()->lhcKod, "102");
        // "Zobraz jen LHC" opens the list again and keeps the row.
        window.ZobrazJenLHC->click();
        EXPECT_EQ(window.CurrentUnit()->lhcKod, "102");
        EXPECT_TRUE(window.Database().connection()->inTransaction());
        EXPECT_TRUE(window.KopirujLHC->isEnabled());
    }
    // The reload used the connection already open; a second login would make this 2.
    EXPECT_EQ(login.offered.size(), 1u);
}

// Enter in the plan database's list starts none of the window's commands: none is its default
// button, though the window is shown as the loader shows it.
TEST(UnitListWindow, EnterInTheListStartsNoCommand) {
    SqlFixture f(Backend::SQLite, SqlPlanDatabase::kAlias);
    fillUnits(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    TFU_DTB_LES window;
    std::vector<std::string> clicked;
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        QObject::disconnect(b, nullptr, &window, nullptr); // the commands themselves do not run
        QObject::connect(b, &QPushButton::clicked,
                         [&clicked, b] { clicked.push_back(b->objectName().toStdString()); });
    }
    window.show();
    window.GU_LHC->setFocus();
    // The window gets the key directly as well, so the result does not depend on whether the table
    // passes Enter on to its parent.
    for (QWidget* target : {static_cast<QWidget*>(window.GU_LHC), static_cast<QWidget*>(&window)}) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
    }
    EXPECT_EQ(clicked, std::vector<std::string>{});
    EXPECT_TRUE(window.isVisible());
}

TEST(UnitListWindow, ADatabaseWithoutTheUnitTableIsToldAndGivesNoChoice) {
    // Without fillUnits the database opens but has no LHC, so reading the list is what fails.
    SqlFixture f(Backend::SQLite, SqlPlanDatabase::kAlias);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    TFU_DTB_LES window;
    window.show();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    // rfind with position 0 tests for a prefix; the reason that follows it is left open.
    EXPECT_EQ(dialogs.texts()[0].rfind("Seznam LHC nelze načíst: ", 0), 0u) << dialogs.texts()[0];
    EXPECT_FALSE(window.CurrentUnit());
}

TEST(UnitListWindow, TheLoginDialogOfTheFormsKeepsItsEntriesAndGivesThemBack) {
    ensureQtApplication();
    registerSqlForms();
    LoginEntries entries{"LHP", "planovac", ""};
    // Queued before askLogin, because the timer can fire only in the event loop the dialog runs,
    // and askLogin returns only once the dialog is closed.
    QTimer::singleShot(0, [] {
        auto* login = qobject_cast<TFVybBase*>(QApplication::activeModalWidget());
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->EAlias->text().toStdString(), "LHP");
        EXPECT_EQ(login->EUserName->text().toStdString(), "planovac");
        EXPECT_EQ(login->EPassword->echoMode(), QLineEdit::Password);
        login->EPassword->setText(QStringLiteral("tajne"));
        login->ButOK->click();
    });
    EXPECT_TRUE(askLogin(entries));
    // The same struct carries values both ways: alias and user name fill the dialog, and the typed
    // password comes back in it.
    EXPECT_EQ(entries.password, "tajne");
    QTimer::singleShot(0, [] {
        if (auto* login = qobject_cast<TFVybBase*>(QApplication::activeModalWidget()))
            login->ButStorno->click();
    });
    EXPECT_FALSE(askLogin(entries));
    setLoginDialog({});
    setSqlUnitChooser({});
}

// The loaders' unit lists as the forms set them: the plan database's window and the enterprise
// database's list of T_LHC, each on the loader's connection (one login for the list and the walk),
// give the row current when they close.
TEST(UnitListWindow, TheLoadersListsRunOnTheirConnectionAndGiveTheRowPicked) {
    struct Case {
        int kind;
        const char* alias;
        // Empty means that the headers are not compared, as for the plan database.
        std::vector<std::string> columns; // of the list
        // The row picked counts from 0 in key order: row 1 of 100, 101, 102 is 101/1, and row 1 of
        // 200, 201 is 201/7.
        int rows, row;                    // listed, picked
        int lhcKod, lhcKodId;
    };
    // Units 100/1, 101/1, 102/1 of the plan database; 200/3, 201/7 of the enterprise database.
    for (const Case& c :
         {Case{DataKindAliasDatabase, SqlPlanDatabase::kAlias, {}, 3, 1, 101, 1},
          Case{DataKindEnterpriseOracle, kEnterpriseAlias, {"LHC_KOD", "LHC_ID", "LHC_NAZ"}, 2, 1, 201, 7}}) {
        SCOPED_TRACE(c.alias);
        SqlFixture f(Backend::SQLite, c.alias);
        if (c.kind == DataKindAliasDatabase) {
            fillPlanUnit(f);
            // Sorts before the unit to be picked, so a loader that ignored the choice and took the
            // first row would end with 100 instead of 101.
            f.row("LHC", {{"LHC_KOD", int64_t{100}}, {"LHC_KOD_ID", int64_t{1}}, {"LHC_NAZ", "Předchozí"}});
        } else {
            fillEnterpriseUnit(f);
            f.row("T_LHC", {{"LHC_KOD", int64_t{200}}, {"LHC_ID", int64_t{3}}, {"LHC_NAZ", "Předchozí"}});
        }
        // Must come before ScriptedLogin: it also sets the forms' login dialog, which the scripted
        // answers then replace.
        registerSqlForms();
        ScriptedDialogs dialogs;
        ScriptedLogin login({{"", "", f.password()}});
        std::vector<std::string> shown;
        // Capturing locals by reference works here because the lambda runs inside RestartLoading,
        // while they are still alive.
        QTimer::singleShot(0, [&] {
            auto* list = qobject_cast<UnitListDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->windowTitle().toStdString(), "Seznam LHC");
            QAbstractItemModel* model = list->GU_LHC->model();
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->rowCount(), c.rows);
            for (int i = 0; i < model->columnCount(); ++i)
                shown.push_back(model->headerData(i, Qt::Horizontal).toString().toStdString());
            list->GU_LHC->selectRow(c.row);
            list->accept();
        });
        TLesniCelek unit;
        unit.SetDataKind(c.kind);
        // Blocks in the list until the timer accepts it, then loads the unit picked.
        unit.RestartLoading();
        if (!c.columns.empty()) EXPECT_EQ(shown, c.columns);
        EXPECT_EQ(login.offered.size(), 1u);
        EXPECT_EQ(unit.GetLHC()->LHC_KOD, c.lhcKod);
        // For the enterprise database this is the value of its LHC_ID column, 7 for unit 201.
        EXPECT_EQ(unit.GetLHC()->LHC_KOD_ID, c.lhcKodId);
        EXPECT_NE(unit.GetLHC()->GetOddeleni(), nullptr);
        EXPECT_FALSE(unit.GetCompartmentList().empty());
        EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
        // The loader's connection outlasts the load, so each pass closes it before its fixture
        // goes and the next case logs in anew.
        closeSqlLoaderConnections();
    }
    setSqlUnitChooser({});
    setEnterpriseUnitChooser({});
}

} // namespace
} // namespace ruxa::testing

#endif

// The unit-list window over an SQLite plan database, and the login dialog that the forms set.

#ifdef RUXA_WITH_FORMS

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "import/forms/unit_list_window.h"
#include "import/import_messages.h"
#include "platform/dialogs.h"
#include "sources/forms/small_dialogs.h"
#include "tests/import/sql_test_support.h"

namespace ruxa::testing {
namespace {

void fillUnits(SqlFixture& f) {
    f.table("LHC", {"LHC_KOD int", "LHC_KOD_ID int", "LHC_NAZ text", "LHP_OD text", "LHP_DO text",
                    "ETAT_TO int", "ETAT_TC int"});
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
        TFU_DTB_LES window;
        EXPECT_EQ(window.windowTitle().toStdString(), "Seznam LHC");
        window.show();
        ASSERT_NE(window.GU_LHC->model(), nullptr);
        ASSERT_EQ(window.GU_LHC->model()->rowCount(), 3);
        EXPECT_EQ(window.Edit1->text().toStdString(), import_messages::StatusListReady());
        ASSERT_TRUE(window.CurrentUnit());
        EXPECT_EQ(window.CurrentUnit()->lhcKod, "101");
        EXPECT_EQ(window.CurrentUnit()->lhcKodId, "1");
        window.GU_LHC->selectRow(2);
        EXPECT_EQ(window.CurrentUnit()->lhcKod, "102");
        // "Zobraz jen LHC" opens the list again and keeps the row.
        window.ZobrazJenLHC->click();
        EXPECT_EQ(window.CurrentUnit()->lhcKod, "102");
        EXPECT_TRUE(window.Database().connection()->inTransaction());
        EXPECT_TRUE(window.KopirujLHC->isEnabled());
    }
    EXPECT_EQ(login.offered.size(), 1u);
}

TEST(UnitListWindow, ADatabaseWithoutTheUnitTableIsToldAndGivesNoChoice) {
    SqlFixture f(Backend::SQLite, SqlPlanDatabase::kAlias);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    TFU_DTB_LES window;
    window.show();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0].rfind("Seznam LHC nelze načíst: ", 0), 0u) << dialogs.texts()[0];
    EXPECT_FALSE(window.CurrentUnit());
}

TEST(UnitListWindow, TheLoginDialogOfTheFormsKeepsItsEntriesAndGivesThemBack) {
    ensureQtApplication();
    registerSqlForms();
    LoginEntries entries{"LHP", "planovac", ""};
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
    EXPECT_EQ(entries.password, "tajne");
    QTimer::singleShot(0, [] {
        if (auto* login = qobject_cast<TFVybBase*>(QApplication::activeModalWidget()))
            login->ButStorno->click();
    });
    EXPECT_FALSE(askLogin(entries));
    setLoginDialog({});
    setSqlUnitChooser({});
}

} // namespace
} // namespace ruxa::testing

#endif

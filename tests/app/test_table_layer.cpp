/*
 * Checks how the shell's folder settings reach the table layer's session. connectShellToTableLayer
 * must run first, since it fills the hooks through which aliases and passwords are passed on. One
 * test calls those hooks directly, the other goes through SetUpPathsAndIni and then opens and
 * creates tables by alias. The session and the hooks outlive a single test, so what a test
 * registers there is taken out again at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/settings.h"
#include "app/table_layer.h"
#include "app_test_support.h"
#include "platform/db/db.h"
#include "state/shell_state.h"

using namespace ruxa;

TEST(TableLayer, ShellAliasesAndPasswordReachTheSession) {
    DatabaseHooks saved = databaseHooks();
    connectShellToTableLayer();
    DatabaseAliasSetting work{"DBPracovni", "RuxaPracovni", "/lhp/data/Tabulky/", false};
    databaseHooks().setAliasPath(work);
    // Found in lower case as well: alias names are matched without regard to case.
    ASSERT_TRUE(db::session().findDatabase("ruxapracovni"));
    EXPECT_EQ(db::session().findDatabase("RuxaPracovni")->folder, "/lhp/data/Tabulky/");
    EXPECT_TRUE(work.connected);
    databaseHooks().closeDatabase(work);
    EXPECT_FALSE(db::session().findDatabase("RuxaPracovni"));
    EXPECT_FALSE(work.connected);

    databaseHooks().addPassword("Xy");
    const auto& list = db::session().passwords();
    EXPECT_NE(std::find(list.begin(), list.end(), "Xy"), list.end());
    db::session().removePassword("Xy");
    databaseHooks() = saved;
}

// A data folder without a drive or folder part ("DATA") gives no working or PHS folder: their
// aliases stay unset and no table is read or written in the current folder through them.
TEST(TableLayer, AnEmptyFolderLeavesTheAliasUnset) {
    test::ShellSandbox box;
    box.mkdir("prog/Ciselnik");
    box.write("prog/qev.ini", "[Database]\r\nData=DATA\r\n");
    // A decoy in the current folder: an unset alias that fell back to that folder would find this
    // file and fail with a different message.
    box.write("Tabulka1.DB", "not a table");
    connectShellToTableLayer();
    ASSERT_TRUE(SetUpPathsAndIni());
    EXPECT_TRUE(glo().WorkDir.empty());
    EXPECT_FALSE(glo().DBPracovni.connected);
    EXPECT_TRUE(glo().DBCiselnik.connected);
    const std::vector<FieldDef> fields{{"KOD", FieldType::Alpha, 4}};
    for (const char* alias : {"RuxaPracovni", "RuxaPHS"}) {
        SCOPED_TRACE(alias);
        const std::string expected =
            std::string("Alias ") + alias + " nemá nastavený adresář, tabulku nelze otevřít: Tabulka1";
        db::Table t(alias, "Tabulka1");
        try {
            t.open();
            ADD_FAILURE() << "opened";
        } catch (const db::DbError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
        // Creating must be refused with the same message as opening, before a file is written.
        try {
            db::Table::createTable(alias, "Novy", fields);
            ADD_FAILURE() << "created";
        } catch (const db::DbError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Alias ") + alias + " nemá nastavený adresář, tabulku nelze otevřít: Novy");
        }
    }
    // Both spellings are checked because file names may be case-sensitive.
    EXPECT_FALSE(box.exists("Novy.DB"));
    EXPECT_FALSE(box.exists("Novy.db"));
    for (const char* alias : {"RuxaCiselnik", "RuxaPracovni", "RuxaPHS"}) db::session().removeDatabase(alias);
}

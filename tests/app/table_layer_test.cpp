#include <gtest/gtest.h>

#include <algorithm>

#include "app/services.h"
#include "app/shell_state.h"
#include "app/table_layer.h"
#include "platform/db/db.h"

using namespace ruxa;

TEST(TableLayer, ShellAliasesAndPasswordReachTheSession) {
    DatabaseHooks saved = databaseHooks();
    connectShellToTableLayer();
    DatabaseAliasSetting work{"DBPracovni", "RuxaPracovni", "/lhp/data/Tabulky/", false};
    databaseHooks().setAliasPath(work);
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

// Details follow a master's moves: they show the rows of the master's row as it was when it moved,
// whether they are read at once, only after further moves, or after their files changed meanwhile;
// a pending edit of a detail (or of its own detail) is posted when the master moves.

#include <gtest/gtest.h>

#include "db_test_support.h"
#include "platform/db/db.h"

using namespace ruxa;
using namespace ruxa::db;
using namespace ruxa::db::testing;

namespace {

// M (ID 1..3) -> D (VAZBA = M.ID) -> G (VAZBA = D.ID); M 3 has no detail rows.
struct Chain {
    MemoryTables mem;
    Table m{"Test", "M"}, d{"Test", "D"}, g{"Test", "G"};
    Table otherM{"Test", "M"}, otherD{"Test", "D"}, otherG{"Test", "G"};

    static void fill(const char* name, const std::vector<std::pair<int64_t, int64_t>>& rows) {
        Table::createTable("Test", name, {longField("ID"), longField("VAZBA"), alpha("TEXT", 5)}, 1);
        Table t("Test", name);
        t.open();
        for (auto [id, vazba] : rows) {
            t.append();
            t.fieldAt(0).setInteger(id);
            t.fieldAt(1).setInteger(vazba);
            t.post();
        }
        t.close();
    }
    Chain() {
        fill("M", {{1, 0}, {2, 0}, {3, 0}});
        fill("D", {{10, 1}, {11, 1}, {20, 2}, {21, 2}});
        fill("G", {{100, 10}, {101, 10}, {110, 11}, {200, 20}, {201, 20}, {210, 21}});
        for (Table* t : {&d, &g}) t->setIndexFieldNames("VAZBA;ID");
        d.setMasterSource(&m);
        d.setMasterFields("ID");
        g.setMasterSource(&d);
        g.setMasterFields("ID");
        for (Table* t : {&m, &d, &g, &otherM, &otherD, &otherG}) t->open();
    }
    static void append(Table& t, int64_t id, int64_t vazba) {
        t.append();
        t.fieldAt(0).setInteger(id);
        t.fieldAt(1).setInteger(vazba);
        t.post();
    }
    // Current ID, position and count: what a reader sees without moving the table.
    static std::string view(Table& t) {
        if (t.eof() && t.bof() && t.recordCount() == 0) return "empty";
        return std::to_string(t.fieldAt(0).asInteger()) + " " + std::to_string(t.recNo()) + "/" +
               std::to_string(t.recordCount());
    }
    static std::string textOf(Table& t, int64_t id) {
        EXPECT_TRUE(t.findKey({Value(id)}));
        return t.field("TEXT").asString();
    }
};

TEST(MasterFollow, DetailsReadOnlyAfterLaterMovesShowTheLastMove) {
    Chain c;
    c.m.first();
    c.m.next();                             // nothing below was read at M 1
    EXPECT_EQ(Chain::view(c.g), "200 1/2"); // the grand-detail read before its master
    EXPECT_EQ(Chain::view(c.d), "20 1/2");
    EXPECT_TRUE(c.d.bof());
    c.d.next();
    EXPECT_EQ(Chain::view(c.g), "210 1/1");
    // A range set on a detail goes with the master's next move; one set before it is read holds.
    c.g.setRange({Value(int64_t(21))}, {Value(int64_t(21))});
    c.m.prior();
    c.g.setRange({Value(int64_t(10)), Value(int64_t(101))}, {Value(int64_t(11))});
    EXPECT_EQ(Chain::view(c.g), "101 1/2");
    c.m.next();
    EXPECT_EQ(Chain::view(c.g), "200 1/2");
    c.m.next(); // M 3: nothing below
    EXPECT_EQ(Chain::view(c.g), "empty");
    EXPECT_EQ(Chain::view(c.d), "empty");
    c.m.prior();
    c.m.prior();
    EXPECT_EQ(Chain::view(c.d), "10 1/2");
    EXPECT_EQ(Chain::view(c.g), "100 1/2");
}

TEST(MasterFollow, FileChangesBetweenTheMoveAndTheReadKeepTheMovedToRows) {
    Chain c;
    c.m.first();
    c.m.next();
    // Rows that sort before the first rows the move found: those stay current, one place later.
    Chain::append(c.otherD, 19, 2);
    Chain::append(c.otherG, 199, 20);
    EXPECT_EQ(Chain::view(c.g), "200 2/3");
    EXPECT_EQ(Chain::view(c.d), "20 2/3");

    // The master's row changes its link value after the move: the details keep the old link.
    c.m.first();
    ASSERT_TRUE(c.otherM.findKey({Value(int64_t(1))}));
    c.otherM.edit();
    c.otherM.fieldAt(0).setInteger(7);
    c.otherM.post();
    EXPECT_EQ(c.m.fieldAt(0).asInteger(), 7);
    EXPECT_EQ(Chain::view(c.g), "100 1/2");
    EXPECT_EQ(Chain::view(c.d), "10 1/2");

    // The detail's current row is deleted before it is read: it stands on the next one, and its
    // own detail still shows the rows of the deleted one (it follows moves, not changes).
    c.m.first(); // M 2 now
    ASSERT_TRUE(c.otherD.findKey({Value(int64_t(19))}));
    c.otherD.deleteRecord();
    EXPECT_EQ(Chain::view(c.d), "20 1/2");
    EXPECT_EQ(Chain::view(c.g), "empty");
}

TEST(MasterFollow, PendingEditsBelowAMovingMasterArePosted) {
    Chain c;
    c.m.first();
    c.d.next(); // D 11
    c.g.edit(); // G 110
    c.g.field("TEXT").setString("g");
    c.m.next();
    EXPECT_EQ(Chain::textOf(c.otherG, 110), "g");
    EXPECT_EQ(Chain::view(c.g), "200 1/2");

    c.d.edit(); // D 20
    c.d.field("TEXT").setString("d");
    c.m.prior();
    EXPECT_EQ(Chain::textOf(c.otherD, 20), "d");
    EXPECT_EQ(Chain::view(c.d), "10 1/2");
}

} // namespace

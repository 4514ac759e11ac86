/*
 * Drives the cursor of Table over tables kept in memory: walking, key searches, ranges, bookmarks,
 * edits, index changes, text conversion, master-detail links and the rules for creating and
 * opening. The CursorTest tests share a fixture that fills one six-row table and leaves it open.
 * They judge the position by at() and the order of rows by walk(), which itself moves the cursor.
 * The Tables tests create their own tables, and each declares its MemoryTables first, so it
 * outlives every Table that uses it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "db_test_support.h"
#include "platform/db/db.h"

using namespace ruxa;
using namespace ruxa::db;
using namespace ruxa::db::testing;

namespace {

// A table keyed on an integer and a text part, filled in scrambled order.
struct CursorTest : ::testing::Test {
    // Declared before t because members are destroyed in reverse order: t must go while the
    // storage still exists.
    MemoryTables mem;
    Table t{"Test", "plochy"};

    // The rows go in out of order, so a sorted walk can only come from the key. PLO numbers the
    // rows 1 to 6 in key order: 1a is 1, 1b is 2, 2a is 3, 2c is 4, 10a is 5 and 10b is 6.
    void SetUp() override {
        Table::createTable("Test", "PLOCHY",
                           {longField("ODD"), alpha("DIL", 2), number("PLO"), alpha("NAZ", 10)}, "ODD;DIL");
        t.open();
        const std::vector<std::tuple<int, const char*, double, const char*>> rows = {
            {10, "b", 6, "BK"}, {2, "a", 3, "sm"}, {1, "b", 2, "Jd"},
            {10, "a", 5, "bo"}, {1, "a", 1, "DB"}, {2, "c", 4, "KL"}};
        for (auto [odd, dil, plo, naz] : rows) {
            t.append();
            t.field("ODD").setInteger(odd);
            t.field("DIL").setString(dil);
            t.field("PLO").setFloat(plo);
            t.field("NAZ").setString(naz);
            t.post();
        }
    }

    // The two key parts joined, such as "10a". The key is unique, so this text identifies one row.
    std::string at() { return t.field("ODD").asString() + t.field("DIL").asString(); }
    // Leaves the cursor at the end, so a test must reposition it before calling at(). Every row
    // adds exactly one trailing space, which the range test counts.
    std::string walk() {
        std::string s;
        for (t.first(); !t.eof(); t.next()) s += at() + " ";
        return s;
    }
};

TEST_F(CursorTest, RecordsFollowTheCompositeKeyAndTheCursorFlagsAreTheEngines) {
    // The integer part sorts as a number: as text, 10 would come before 2. The walk delivers 10b,
    // so reaching the last row with next() does not yet set eof.
    EXPECT_EQ(walk(), "1a 1b 2a 2c 10a 10b ");
    EXPECT_EQ(t.recordCount(), 6);
    t.first();
    // bof is already true on the first row; a step before it is not needed. A prior() from here
    // fails quietly and stays on 1a.
    EXPECT_TRUE(t.bof());
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(at(), "1a");
    t.last();
    // last() sets eof while 10b is still the current, readable row, unlike next(). A loop that
    // tests eof after last() would therefore skip that row.
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(at(), "10b");
    t.prior();
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(at(), "10a");
    // The result is the signed number of rows moved: from 10a, the fifth row, two back to 2a, the
    // third. recNo counts from 1.
    EXPECT_EQ(t.moveBy(-2), -2);
    EXPECT_EQ(at(), "2a");
    EXPECT_EQ(t.recNo(), 3);
}

TEST_F(CursorTest, FindKeyAndFindNearestOverFullAndPartialKeys) {
    struct Case {
        std::vector<Value> key;
        bool found;
        std::string at;      // after FindKey (unchanged from "2a" when not found)
        std::string nearest; // after FindNearest
    };
    // findNearest stops at the first row whose key is not less than the one asked for: (2, b) lies
    // between 2a and 2c and gives 2c, and 3 gives 10a. A partial key matches the first row with
    // that leading part.
    const std::vector<Case> cases = {
        {{int64_t(2), std::string("c")}, true, "2c", "2c"},
        {{int64_t(2)}, true, "2a", "2a"}, // partial key
        {{int64_t(2), std::string("b")}, false, "2a", "2c"},
        {{std::string("10"), std::string("a")}, true, "10a", "10a"}, // text converted to the integer part
        {{int64_t(3)}, false, "2a", "10a"},
        {{int64_t(99)}, false, "2a", "10b"}, // beyond the last: the last record
        {{int64_t(0)}, false, "2a", "1a"},
    };
    for (const Case& c : cases) {
        // Each case starts on 2a, so a search that fails can be seen to leave the cursor where it
        // was.
        t.first();
        t.next();
        t.next(); // on 2a
        EXPECT_EQ(t.findKey(c.key), c.found) << c.at;
        EXPECT_EQ(at(), c.at);
        t.findNearest(c.key);
        EXPECT_EQ(at(), c.nearest) << c.nearest;
    }
}

TEST_F(CursorTest, RangesOverCompositeKeys) {
    struct Case {
        // Both bounds are inclusive, and a partial bound takes in all rows that begin with it:
        // from 1 to 2 includes 1a as well as 2c.
        std::vector<Value> from, to;
        std::string rows;
    };
    // Bounds in reverse order, as in 10 to 1, give an empty range and not an error. In the case
    // ending at "Z", plain byte order would put "a" after "Z" and lose both rows.
    const std::vector<Case> cases = {
        {{int64_t(1)}, {int64_t(2)}, "1a 1b 2a 2c "},
        {{int64_t(1), std::string("b")}, {int64_t(10), std::string("a")}, "1b 2a 2c 10a "},
        {{int64_t(2), std::string("")}, {int64_t(2), std::string("z")}, "2a 2c "},
        {{int64_t(5)}, {int64_t(9)}, ""},
        {{int64_t(1), std::string("")},
         {int64_t(1), std::string("Z")},
         "1a 1b "}, // text by the Czech collation
        {{int64_t(10)}, {int64_t(1)}, ""},
    };
    for (const Case& c : cases) {
        // A new range replaces the one before it without a cancelRange: the second case reaches
        // 10a, which the first had shut out.
        t.setRange(c.from, c.to);
        EXPECT_EQ(walk(), c.rows);
        // One space per row in the expected text, so the number of spaces is the number of rows,
        // and recordCount must count within the range.
        EXPECT_EQ(t.recordCount(), static_cast<int>(std::count(c.rows.begin(), c.rows.end(), ' ')));
        // With no rows both flags hold at once, and reading a field gives null instead of
        // throwing.
        if (c.rows.empty()) {
            t.first();
            EXPECT_TRUE(t.eof() && t.bof());
            EXPECT_TRUE(t.field("ODD").isNull());
        }
    }
    // The range limits searches too: 10a is in the table but cannot be found until cancelRange
    // brings back all six rows.
    t.setRange({int64_t(2)}, {int64_t(2)});
    EXPECT_FALSE(t.findKey({int64_t(10), std::string("a")})); // outside the range
    EXPECT_EQ(t.recordCount(), 2);
    t.cancelRange();
    EXPECT_EQ(t.recordCount(), 6);
}

TEST_F(CursorTest, BookmarksSurviveMovesAndFailWhenTheRecordIsGone) {
    ASSERT_TRUE(t.findKey({int64_t(2), std::string("c")}));
    Bookmark b = t.bookmark();
    t.last();
    t.gotoBookmark(b);
    EXPECT_EQ(at(), "2c");
    // 2c still exists but lies outside the range, so its bookmark is invalid for now. It works
    // again after cancelRange; only deleting the record ends it for good.
    t.setRange({int64_t(10)}, {int64_t(10)});
    EXPECT_FALSE(t.bookmarkValid(b));
    EXPECT_THROW(t.gotoBookmark(b), DbError);
    t.cancelRange();
    t.gotoBookmark(b);
    t.deleteRecord();
    EXPECT_EQ(at(), "10a"); // the next record becomes current
    EXPECT_THROW(t.gotoBookmark(b), DbError);
}

TEST_F(CursorTest, EditPostAndDeleteKeepKeyOrder) {
    ASSERT_TRUE(t.findKey({int64_t(1), std::string("a")}));
    t.edit();
    // Changing a key field moves the record: 1a becomes 1z and sorts after 1b.
    t.field("DIL").setString("z");
    t.post();
    EXPECT_EQ(at(), "1z"); // the cursor moves with the record
    EXPECT_EQ(walk(), "1b 1z 2a 2c 10a 10b ");

    // A duplicate key is refused; the edit stays pending until cancelled.
    ASSERT_TRUE(t.findKey({int64_t(2), std::string("a")}));
    t.edit();
    // 2c is already taken, so post() throws and the table stays in Edit. cancel() then restores
    // the old key 2a.
    t.field("DIL").setString("c");
    EXPECT_THROW(t.post(), DbError);
    EXPECT_EQ(t.state(), TableState::Edit);
    t.cancel();
    EXPECT_EQ(at(), "2a");

    // In a keyed table the key decides the place, not the cursor: 0x becomes record 1 although the
    // insert began on 2a.
    t.insert();
    t.field("ODD").setInteger(0);
    t.field("DIL").setString("x");
    t.post();
    EXPECT_EQ(t.recNo(), 1);
    ASSERT_TRUE(t.findKey({int64_t(2), std::string("a")}));
    t.deleteRecord();
    EXPECT_EQ(at(), "2c");
    EXPECT_EQ(walk(), "0x 1b 1z 2c 10a 10b ");

    // Moving the cursor posts a pending edit.
    t.first();
    t.edit();
    t.field("PLO").setFloat(7.25);
    // next() posts 7.25 before it moves. The table is then out of edit mode, which is why the last
    // assignment in this test throws.
    t.next();
    t.first();
    EXPECT_EQ(t.field("PLO").asString(), "7,25");
    EXPECT_THROW(t.field("PLO").setFloat(1), DbError); // not in edit mode
}

TEST_F(CursorTest, ChangesReachTheStorageOnFlushOrLastCloseOnly) {
    // Creating and filling the table may already have counted as saves, so only the difference
    // from here on is checked.
    size_t saves = mem.storage->saveCount();
    // The extension and the letter case make no difference: this is the same table as t, and both
    // cursors work on one set of rows.
    Table second("Test", "PLOCHY.db");
    second.open();
    EXPECT_EQ(second.recordCount(), 6); // shares the unwritten rows
    t.append();
    // DIL is left unset, so the key is 5 with a blank second part. It sorts after 2c and before
    // 10a, which makes it records[4] when the data is read back.
    t.field("ODD").setInteger(5);
    t.post();
    EXPECT_EQ(second.recordCount(), 7);
    EXPECT_EQ(mem.storage->saveCount(), saves);
    t.close();
    EXPECT_EQ(mem.storage->saveCount(), saves); // second still open
    // The last close writes everything in a single save.
    second.close();
    EXPECT_EQ(mem.storage->saveCount(), saves + 1);
    TableData d = mem.get("PLOCHY.DB");
    ASSERT_EQ(d.records.size(), 7u);
    EXPECT_EQ(d.keyFieldCount, 2);
    EXPECT_EQ(std::get<int64_t>(d.records[4][0]), 5); // stored in key order
}

TEST_F(CursorTest, SecondaryIndexesCaseInsensitiveAndByFieldNames) {
    // Case must be ignored for this order: by bytes, "bo" and "sm" would come after all the names
    // that begin with a capital.
    t.addIndex({"INaz", "NAZ", true});
    t.setIndexName("INaz");
    EXPECT_EQ(walk(), "10b 10a 1a 1b 2c 2a "); // BK bo DB Jd KL sm
    EXPECT_TRUE(t.findKey({std::string("jd")}));
    EXPECT_EQ(at(), "1b");
    // No index was added for PLO; naming the field is enough to order by it and search it. 4.0 is
    // the PLO of row 2c.
    t.setIndexFieldNames("PLO");
    EXPECT_TRUE(t.findKey({4.0}));
    EXPECT_EQ(at(), "2c");
    t.setIndexName("");
    EXPECT_EQ(t.indexFields(), (std::vector<std::string>{"ODD", "DIL"}));
    EXPECT_THROW(t.setIndexName("None"), DbError);
}

TEST_F(CursorTest, TextFormsAreTheEngines) {
    Table::createTable("Test", "FORMY",
                       {number("N"), longField("I"), FieldDef{"D", FieldType::Date, 0},
                        FieldDef{"L", FieldType::Logical, 0}, alpha("A", 3),
                        FieldDef{"T", FieldType::Timestamp, 0}, FieldDef{"C", FieldType::Time, 0}});
    Table f("Test", "FORMY");
    f.open();
    f.append();
    f.field("N").setFloat(1234.5);
    f.field("I").setString(" 42 ");
    f.field("D").setString("5.3.2001");
    f.field("L").setBoolean(true);
    // The limit counts characters, not bytes: "Žlu" is kept whole although Ž takes two bytes in
    // UTF-8.
    f.field("A").setString("Žluťoučký"); // cut to 3 characters
    // 3723000 ms is 3600000 + 120000 + 3000, one hour, two minutes and three seconds.
    f.field("C").setInteger(3723000);    // milliseconds
    f.post();
    EXPECT_EQ(f.field("C").asString(), "1:02:03");
    EXPECT_EQ(f.field("N").asString(), "1234,5");
    EXPECT_EQ(f.field("I").asString(), "42");
    EXPECT_EQ(f.field("D").asString(), "5.3.2001");
    EXPECT_EQ(f.field("L").asString(), "True");
    EXPECT_EQ(f.field("A").asString(), "Žlu");
    EXPECT_EQ(f.field("T").asString(), "");
    EXPECT_EQ(f.field("T").asFloat(), 0);
    f.edit();
    // Text that is not wholly a number is refused, not read up to the first bad character. The
    // edit goes on, and the following assignments still work.
    EXPECT_THROW(f.field("I").setString("1x"), DbError);
    EXPECT_THROW(f.field("N").setString("1.2.3"), DbError);
    // A decimal comma is accepted on input as it is used on output. Halves go to the even
    // neighbour, so 2.5 becomes 2.
    f.field("N").setString("2,5");
    f.field("I").setFloat(2.5); // rounded halves to even
    f.post();
    EXPECT_EQ(f.field("N").asFloat(), 2.5);
    EXPECT_EQ(f.field("I").asInteger(), 2);
    EXPECT_THROW(f.field("NOPE"), DbError);
    int size = 0;
    // The terms of the sum follow the field order N, I, D, L, A, T, C and give 34. The
    // three-character text field A takes 4, one more than its length.
    for (const FieldDef& d : f.fieldDefs()) size += fieldDataSize(d);
    EXPECT_EQ(size, 8 + 4 + 4 + 2 + 4 + 8 + 4);
}

TEST(Tables, MasterDetailThreeLevelsDeepFollowsTheMaster) {
    MemoryTables mem;
    Table::createTable("Test", "ODDELENI", {longField("ID"), alpha("ODD", 3)}, 1);
    Table::createTable("Test", "DILEC", {longField("ID"), longField("VAZBA"), alpha("DIL", 1)}, 1);
    Table::createTable("Test", "POROST", {longField("ID"), longField("VAZBA"), alpha("POR", 1)}, 1);
    // ODDELENI has only two fields, so its link value is ignored; the code always goes into the
    // last field.
    auto fill = [](const char* name, const std::vector<std::tuple<int, int, const char*>>& rows) {
        Table t("Test", name);
        t.open();
        for (auto [id, vazba, code] : rows) {
            t.append();
            t.fieldAt(0).setInteger(id);
            if (t.fieldCount() == 3) t.fieldAt(1).setInteger(vazba);
            t.fieldAt(t.fieldCount() - 1).setString(code);
            t.post();
        }
        t.close();
    };
    fill("ODDELENI", {{1, 0, "1"}, {2, 0, "2"}, {3, 0, "3"}});
    // Row 13 points to a master 9 that does not exist, so it must never show up in the tree.
    fill("DILEC", {{10, 1, "a"}, {11, 1, "b"}, {12, 2, "a"}, {13, 9, "x"}});
    fill("POROST", {{100, 10, "1"}, {101, 11, "1"}, {102, 10, "2"}, {103, 12, "1"}});

    // A detail keeps a pointer to its master. Declared in this order, por is destroyed first and
    // odd last, so no pointer outlives its table.
    Table odd("Test", "ODDELENI"), dil("Test", "DILEC"), por("Test", "POROST");
    // The detail's index field is matched with the master's field: dil shows the rows whose VAZBA
    // equals the ID of the current odd row, and por does the same with dil.
    dil.setIndexFieldNames("VAZBA");
    dil.setMasterSource(&odd);
    dil.setMasterFields("ID");
    por.setIndexFieldNames("VAZBA");
    por.setMasterSource(&dil);
    por.setMasterFields("ID");
    odd.open();
    dil.open();
    por.open();

    std::string tree;
    // The inner loops set no filter of their own; each move of an outer table changes the rows the
    // inner one shows. Under 1 are dil 10 with two rows and dil 11 with one, under 2 is dil 12
    // with one, and under 3 nothing.
    for (odd.first(); !odd.eof(); odd.next()) {
        tree += odd.field("ODD").asString() + ":";
        for (dil.first(); !dil.eof(); dil.next()) {
            tree += dil.field("DIL").asString() + "(";
            for (por.first(); !por.eof(); por.next()) tree += por.field("POR").asString();
            tree += ")";
        }
        tree += " ";
    }
    EXPECT_EQ(tree, "1:a(12)b(1) 2:a(1) 3: ");

    // Moving the master resets the detail to its first row and the grandchild follows.
    odd.first();
    dil.next();
    EXPECT_EQ(por.field("ID").asInteger(), 101);
    odd.next();
    EXPECT_EQ(dil.field("ID").asInteger(), 12);
    EXPECT_EQ(por.field("ID").asInteger(), 103);
    // A detail row appended under the master gets the link value.
    odd.last();
    EXPECT_TRUE(dil.isEmpty());
    EXPECT_TRUE(por.isEmpty());
    // VAZBA is not set here: it comes from the ID of the current master, 3. Without it the new row
    // would fall outside the detail's own view.
    dil.append();
    dil.field("ID").setInteger(14);
    dil.field("DIL").setString("c");
    dil.post();
    EXPECT_EQ(dil.field("VAZBA").asInteger(), 3);
    EXPECT_EQ(dil.recordCount(), 1);
    // A closed master leaves its details empty.
    odd.close();
    EXPECT_TRUE(dil.isEmpty());
    EXPECT_TRUE(por.isEmpty());
}

TEST(Tables, CreateDeleteAndAddPrimaryIndex) {
    MemoryTables mem;
    EXPECT_THROW(Table::createTable("Test", "X", {alpha("A", 2), longField("B")}, "B"),
                 DbError); // not leading
    // Without a key the rows keep their stored order, so here the position of an insert matters.
    Table::createTable("Test", "TBDUV", {alpha("Okres", 4), longField("Odd"), number("P")});
    {
        Table t("Test", "TBDUV");
        t.open();
        for (auto [okres, odd] : std::vector<std::pair<const char*, int>>{{"b", 2}, {"a", 9}, {"b", 1}}) {
            t.append();
            t.field("Okres").setString(okres);
            t.field("Odd").setInteger(odd);
            t.post();
        }
        t.first();
        t.next();
        // The cursor is on the second row, a 9, so a 5 goes in before it: 2, 5, 9, 1.
        t.insert(); // before the current record of the stored order
        t.field("Okres").setString("a");
        t.field("Odd").setInteger(5);
        t.post();
        std::string order;
        for (t.first(); !t.eof(); t.next()) order += t.field("Odd").asString();
        EXPECT_EQ(order, "2591");
        EXPECT_THROW(Table::addPrimaryIndex("Test", "TBDUV", "Okres"), DbError); // busy
    }
    // The block above has closed the table, so this refusal comes from the duplicate value and not
    // from an open cursor. The table must stay without a key.
    EXPECT_THROW(Table::addPrimaryIndex("Test", "TBDUV", "Okres"), DbError); // b twice
    EXPECT_EQ(mem.get("TBDUV.DB").keyFieldCount, 0);
    // Both fields together are unique, and adding the key sorts the stored rows: a 5, a 9, b 1, b
    // 2.
    Table::addPrimaryIndex("Test", "TBDUV", "Okres;Odd");
    TableData d = mem.get("TBDUV.DB");
    EXPECT_EQ(d.keyFieldCount, 2);
    EXPECT_EQ(std::get<int64_t>(d.records[0][1]), 5);
    EXPECT_EQ(std::get<int64_t>(d.records[1][1]), 9);
    EXPECT_EQ(std::get<int64_t>(d.records[2][1]), 1);
    EXPECT_TRUE(Table::deleteTable("Test", "tbduv"));
    EXPECT_FALSE(Table::deleteTable("Test", "tbduv"));
}

TEST(Tables, OpeningErrorsNameTheTableAndAccessRulesHold) {
    MemoryTables mem;
    Table missing("Test", "NENI");
    // EXPECT_THROW would check only the type; the catch is needed to look at the table path the
    // error carries.
    try {
        missing.open();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.table, "/mem/NENI.DB");
    }
    Table::createTable("Test", "T", {longField("A")});
    Table a("Test", "T"), b("Test", "T");
    a.setExclusive(true);
    a.open();
    EXPECT_THROW(b.open(), DbError);
    a.close();
    // A second alias for the same folder, read-only: T opens through it, but adding rows and
    // creating tables are refused. It is removed at the end because the session is not local to
    // this test.
    session().addDatabase("TestRO", "/mem", true);
    Table ro("TestRO", "T");
    ro.open();
    EXPECT_THROW(ro.append(), DbError);
    EXPECT_THROW(Table::createTable("TestRO", "U", {longField("A")}), DbError);
    session().removeDatabase("TestRO");
}

TEST(Tables, TenThousandAppendsWriteOnce) {
    MemoryTables mem;
    // No key is given, as the ODD values repeat every 97 rows and would clash.
    Table::createTable("Test", "VELKA", {longField("ODD"), alpha("DIL", 1), number("V")});
    size_t saves = mem.storage->saveCount();
    Table t("Test", "VELKA");
    t.open();
    for (int i = 0; i < 10000; ++i) {
        t.append();
        t.field("ODD").setInteger(i % 97);
        t.field("V").setFloat(i * 0.5);
        t.post();
    }
    EXPECT_EQ(t.recordCount(), 10000);
    t.last();
    // Multiples of 0.5 are exact in binary, so 4999.5 can be compared for equality.
    EXPECT_EQ(t.field("V").asFloat(), 9999 * 0.5);
    t.close();
    EXPECT_EQ(mem.storage->saveCount(), saves + 1);
    EXPECT_EQ(mem.get("VELKA.DB").records.size(), 10000u);
}

} // namespace

/*
 * Runs SQL through openQuery and execSql against tables in memory: grouped and ordered selects,
 * ALTER TABLE, UPDATE, and statements that must be refused. Queries come back as read-only tables,
 * read with column(), while changes are checked in the stored data. The AlterTest fixture saves
 * one keyed table straight to storage, and its data() loads it again, so its tests see only what a
 * statement really wrote. Refusals are checked together with the rows, which must be unchanged.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "db_test_support.h"
#include "platform/db/db.h"

using namespace ruxa;
using namespace ruxa::db;
using namespace ruxa::db::testing;
namespace fs = std::filesystem;

namespace {

// Joins one field over all rows, each value followed by a bar. It moves the cursor to the end, so
// a test calls first() before reading fields.
std::string column(Table& t, const std::string& field) {
    std::string s;
    for (t.first(); !t.eof(); t.next()) s += t.field(field).asString() + "|";
    return s;
}

TEST(LocalSql, SumsByCategoryOfTable2) {
    MemoryTables mem;
    TableData t2;
    t2.fields = {alpha("Kateg", 1), alpha("Vek_st", 3), number("Zas_Jehl"), number("Plo_Por_Jehl"),
                 number("Plo_Por_List")};
    // Zas_Jehl is always 0 here, as the query does not use it.
    auto row = [](const char* k, const char* v, double j, double l) {
        return Record{std::string(k), std::string(v), 0.0, j, l};
    };
    // The "Cel" rows already hold the totals of their category, so the query must leave them out
    // or count everything twice. Category 1 gives 1.5 + 2 + 0.5 = 4 and 0.25 + 1 + 0 = 1.25,
    // together 5.25. Category 2 sums to 0 and is dropped by the having clause.
    t2.records = {row("1", "1", 1.5, 0.25),  row("1", "2", 2, 1), row("1", "Cel", 3.5, 1.25),
                  row("1", "Hol", 0.5, 0),   row("2", "1", 0, 0), row("2", "Cel", 0, 0),
                  row("C", "1", 1.5, 0.25),  row("C", "2", 2, 1), row("C", "Hol", 0.5, 0),
                  row("C", "Cel", 3.5, 1.25)};
    mem.put("TABULKA2.DB", t2);
    const std::vector<std::string> lines = {
        "select kateg, sum(plo_por_jehl) plojehl, sum(plo_por_list) plolist, ",
        "   sum(plo_por_jehl+plo_por_list) plocelk  ",
        "from  tabulka2",
        "where vek_st<>'Cel'",
        "group by kateg",
        "having sum(plo_por_jehl+plo_por_list)>0",
        "order by kateg"};
    auto q = openQuery("Test", joinSqlLines(lines));
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_EQ(column(*q, "KATEG"), "1|C|");
    EXPECT_EQ(column(*q, "plojehl"), "4|4|");
    EXPECT_EQ(column(*q, "PloList"), "1,25|1,25|");
    EXPECT_EQ(column(*q, "plocelk"), "5,25|5,25|");
    q->first();
    // A sum has no column to take its type from and comes out as Number; a plain column keeps its
    // own type.
    EXPECT_EQ(q->field("plocelk").type(), FieldType::Number);
    EXPECT_EQ(q->field("kateg").type(), FieldType::Alpha);
    EXPECT_THROW(q->edit(), DbError); // results are read-only
}

struct AlterTest : ::testing::Test {
    MemoryTables mem;
    std::string path = "/mem/data/BEZLESI.DB";

    void SetUp() override {
        TableData d;
        d.fields = {longField("ID"), alpha("BZL_VYUZ", 30), alpha("EKOL_HOD", 3),
                    FieldDef{"S", FieldType::Short, 0}};
        d.keyFieldCount = 1;
        // The nulls are there on purpose: the copying tests check that a null stays null and does
        // not turn into empty text.
        d.records = {{int64_t(1), std::string("pastvina u Lhoty"), std::string("A1"), int64_t(5)},
                     {int64_t(2), Null{}, std::string("B"), int64_t(6)},
                     {int64_t(3), std::string("Řeka Úhlava"), Null{}, Null{}}};
        mem.storage->save(path, d);
    }
    // Loads the table anew on each call, so a result kept from before a statement can be compared
    // with one taken after it.
    TableData data() { return mem.storage->load(path); }
};

TEST_F(AlterTest, AddedColumnsCanBeReadAndWritten) {
    struct Case {
        std::string sql;
        std::vector<FieldDef> added;
        std::string database = "Test";
    };
    // The cases build on each other: each adds to the table the previous one left. They vary the
    // quoting, the line breaks, the optional word column and the way the table is named.
    const std::vector<Case> cases = {
        {"ALTER TABLE '" + path + "' ADD X CHAR(2)", {alpha("X", 2)}},
        {"ALTER TABLE '" + path + "'  ADD MNG_REZIM CHAR(4), ADD MNG_REZIM_br INTEGER",
         {alpha("MNG_REZIM", 4), longField("MNG_REZIM_br")}},
        {"ALTER TABLE \"" + path +
             "\"\nADD LHC_KOD_ID INTEGER, ADD KU_DATUM DATE, ADD TBH_P FLOAT , \n ADD G smallint",
         {longField("LHC_KOD_ID"), FieldDef{"KU_DATUM", FieldType::Date, 0}, number("TBH_P"),
          FieldDef{"G", FieldType::Short, 0}}},
        {"ALTER TABLE 'data\\bezlesi' ADD column Y char(70)", {alpha("Y", 70)}}, // relative to the alias
        {"ALTER TABLE BEZLESI\nADD ORP INTEGER",
         {longField("ORP")},
         "TestData"}, // a name in the alias's folder
    };
    // The position of the first new column, at first 4. It moves on after each case because new
    // columns go to the end.
    size_t count = data().fields.size();
    // Points to the folder of the table itself, so the last case can name the table without a
    // path.
    session().addDatabase("TestData", "/mem/data");
    for (const Case& c : cases) {
        execSql(c.database, c.sql);
        TableData d = data();
        ASSERT_EQ(d.fields.size(), count + c.added.size()) << c.sql;
        for (size_t i = 0; i < c.added.size(); ++i) {
            EXPECT_EQ(d.fields[count + i].name, c.added[i].name);
            EXPECT_EQ(d.fields[count + i].type, c.added[i].type) << c.added[i].name;
            EXPECT_EQ(d.fields[count + i].size, c.added[i].size) << c.added[i].name;
        }
        count = d.fields.size();
    }
    session().removeDatabase("TestData");
    Table t("", path);
    t.open();
    // Rows that existed before the column was added hold null in it.
    EXPECT_TRUE(t.field("X").isNull());
    t.edit();
    t.field("X").setString("ab");
    t.post();
    t.close();
    // X was added first and follows the four original fields, hence index 4.
    EXPECT_EQ(std::get<std::string>(data().records[0][4]), "ab");
}

TEST_F(AlterTest, WideningATextColumnTo70KeepsTheValues) {
    const std::string c = path;
    // A column is widened by way of a helper: copy the values out, drop the old column, add it
    // again wider, copy them back, drop the helper. Each statement must be stored before the next,
    // and the helper may go only after the second copy, or the values are lost.
    for (const std::string& sql :
         {"ALTER TABLE '" + c + "' add BZL_VYUZ_pom char(70)",
          "UPDATE '" + c + "' SET BZL_VYUZ_pom = BZL_VYUZ", "ALTER TABLE '" + c + "' drop column BZL_VYUZ",
          "ALTER TABLE '" + c + "' add column BZL_VYUZ char(70)",
          "UPDATE '" + c + "' SET BZL_VYUZ = BZL_VYUZ_pom",
          "ALTER TABLE '" + c + "' drop column BZL_VYUZ_pom"})
        execSql("", sql);
    TableData d = data();
    ASSERT_EQ(d.fields.size(), 4u);
    EXPECT_EQ(d.fields.back().name, "BZL_VYUZ"); // moved to the end
    EXPECT_EQ(d.fields.back().size, 70);
    // The column dropped and added again is not part of the key, so the key must survive.
    EXPECT_EQ(d.keyFieldCount, 1);
    EXPECT_EQ(std::get<std::string>(d.records[0][3]), "pastvina u Lhoty");
    // The null has been through both copies.
    EXPECT_TRUE(isNull(d.records[1][3]));
    EXPECT_EQ(std::get<std::string>(d.records[2][3]), "Řeka Úhlava");
    // EKOL_HOD moved from index 2 to 1 when the old column before it was dropped.
    EXPECT_EQ(std::get<std::string>(d.records[0][1]), "A1");
}

TEST_F(AlterTest, UpdateCopiesAColumnThroughADoubleQuotedPath) {
    execSql("", "ALTER TABLE '" + path + "' ADD STR_VRS char(3)");
    execSql("", "update \"" + path + "\"\nset STR_VRS=EKOL_HOD");
    TableData d = data();
    EXPECT_EQ(std::get<std::string>(d.records[0][4]), "A1");
    EXPECT_EQ(std::get<std::string>(d.records[1][4]), "B");
    EXPECT_TRUE(isNull(d.records[2][4]));
}

TEST_F(AlterTest, AFailingStatementLeavesTheTableAsItWas) {
    // In the first statement the column A alone could be added, but BZL_VYUZ already exists, so
    // neither may appear. ID = 7 would give all three rows the same key, and 100000 is above
    // 32767, the largest short. DELETE is refused as a whole.
    const std::vector<std::string> statements = {
        "ALTER TABLE '" + path + "' ADD A CHAR(2), ADD BZL_VYUZ CHAR(3)", // second clause fails
        "ALTER TABLE '" + path + "' DROP NEJSEM",
        "ALTER TABLE '" + path + "' ADD Q WEIRD(3)",
        "ALTER TABLE '" + path + "' ADD Q CHAR(300)",
        "ALTER TABLE '" + path + "' ADD Q CHAR(2) ADD R CHAR(2)",
        "UPDATE '" + path + "' SET NEJSEM = 1",
        "UPDATE '" + path + "' SET ID = 7",     // key violation
        "UPDATE '" + path + "' SET S = 100000", // out of the short range
        "UPDATE '" + path + "' SET S = 'x'",
        "DELETE FROM '" + path + "'",
        "ALTER TABLE '/mem/data/NENI.DB' ADD A CHAR(2)",
    };
    const TableData before = data();
    const size_t saves = mem.storage->saveCount();
    for (const std::string& sql : statements) {
        EXPECT_THROW(execSql("", sql), DbError) << sql;
        TableData d = data();
        EXPECT_EQ(d.fields.size(), before.fields.size()) << sql;
        EXPECT_EQ(d.records, before.records) << sql;
    }
    // Not even an unchanged copy may be written by a statement that fails.
    EXPECT_EQ(mem.storage->saveCount(), saves);

    // A table open in a cursor is busy for ALTER and UPDATE.
    Table open("", path);
    open.open();
    EXPECT_THROW(execSql("", "ALTER TABLE '" + path + "' ADD A CHAR(2)"), DbError);
    // The error must name the table that is busy, so it is caught and looked at.
    try {
        execSql("", "UPDATE '" + path + "' SET S = 1");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.table, path);
    }
}

// SQLite holds a NaN as NULL: a statement that reads a Number field holding one is refused, naming
// the field, and the table stays as it was; one that does not read it keeps the NaN.
TEST(LocalSql, AnUpdateThatReadsANaNNumberIsRefused) {
    MemoryTables mem;
    TableData m;
    m.fields = {longField("ID"), number("N"), number("X")};
    m.keyFieldCount = 1;
    // Row 1 has an ordinary number and row 2 the NaN, so a refusal must also leave row 1 alone,
    // although its own value could be computed.
    m.records = {{int64_t(1), 2.0, Null{}}, {int64_t(2), double(NAN), Null{}}};
    mem.put("M.DB", m);
    // Three ways of reading N: in the assigned expression, in the condition and in a subquery.
    // With the NaN seen as NULL, the second would match row 2 and the third would pass over it,
    // both without an error.
    for (const char* sql : {"UPDATE M SET N = N * 2", "UPDATE M SET X = 1 WHERE N IS NULL",
                            "UPDATE M SET X = (SELECT MAX(N) FROM M)"}) {
        SCOPED_TRACE(sql);
        try {
            execSql("Test", sql);
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("(field N)"), std::string::npos) << e.what();
        }
        TableData d = mem.get("M.DB");
        // Row 1 can be compared whole. Row 2 cannot, since a NaN is not equal to itself, so its
        // fields are checked one by one.
        EXPECT_EQ(d.records[0], m.records[0]);
        EXPECT_TRUE(std::isnan(std::get<double>(d.records[1][1])));
        EXPECT_TRUE(isNull(d.records[1][2]));
    }
    // N is not read here, so the statement runs, and writing the row back must not turn the NaN
    // into a null.
    execSql("Test", "UPDATE M SET X = ID");
    TableData d = mem.get("M.DB");
    EXPECT_TRUE(std::isnan(std::get<double>(d.records[1][1])));
    // The integer ID is stored as a double because X is a Number field.
    EXPECT_EQ(d.records[1][2], Value(2.0));
}

// Inside an UPDATE every table is known by its name, as in a SELECT; the function that notes the
// assigned cells is not one the statement can call.
TEST(LocalSql, AnUpdateNamesItsTablesAsASelectDoes) {
    MemoryTables mem;
    TableData m, o;
    m.fields = {longField("ID"), number("X")};
    m.keyFieldCount = 1;
    m.records = {{int64_t(1), 0.0}, {int64_t(2), 5.0}};
    o.fields = {longField("ID"), number("V")};
    o.records = {{int64_t(1), 10.0}, {int64_t(2), 20.0}};
    mem.put("M.DB", m);
    mem.put("O.DB", o);
    // M.ID inside the subquery is the row being updated, so each row gets the V with its own ID:
    // 10 and 20.
    execSql("Test", "UPDATE M SET X = (SELECT V FROM O o WHERE o.ID = M.ID)");
    EXPECT_EQ(mem.get("M.DB").records, (std::vector<Record>{{int64_t(1), 10.0}, {int64_t(2), 20.0}}));
    // M.X is the value before this statement: row 2 becomes 20 + 20 = 40, and row 1 is left out by
    // the condition.
    execSql("Test", "UPDATE M SET X = (SELECT V + M.X FROM O WHERE O.ID = M.ID) WHERE M.ID = 2");
    EXPECT_EQ(mem.get("M.DB").records, (std::vector<Record>{{int64_t(1), 10.0}, {int64_t(2), 40.0}}));

    EXPECT_THROW(execSql("Test", "UPDATE M SET X = ruxa_note_assigned(rowid, rowid, 1)"), DbError);
    EXPECT_EQ(mem.get("M.DB").records, (std::vector<Record>{{int64_t(1), 10.0}, {int64_t(2), 40.0}}));
}

// A text runs as one statement or not at all: nothing after the first statement is run.
TEST_F(AlterTest, StatementsAfterTheFirstAreRefused) {
    // The process number keeps the folders of runs at the same time apart.
    const fs::path folder = fs::temp_directory_path() / ("ruxa_sql_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Used as a trace: the file must never appear, which shows that the ATTACH did not run.
    const std::string attached = (folder / "cizi.db").string();
    // Two of the texts have their semicolon only inside a comment and are refused as well. The
    // last is a single statement, but ATTACH is not one that may be run.
    const std::vector<std::string> statements = {
        "UPDATE '" + path + "' SET S = 1; ATTACH DATABASE '" + attached + "' AS x",
        "UPDATE '" + path + "' SET S = 1;ATTACH DATABASE '" + attached + "' AS x;",
        "SELECT * FROM '" + path + "'; ATTACH DATABASE '" + attached + "' AS x",
        "SELECT * FROM '" + path + "' -- ; ATTACH DATABASE '" + attached + "' AS x",
        "UPDATE '" + path + "' SET S = 1 /* ; */",
        "ATTACH DATABASE '" + attached + "' AS x",
    };
    const TableData before = data();
    for (const std::string& sql : statements) {
        EXPECT_THROW(execSql("", sql), DbError) << sql;
        EXPECT_FALSE(fs::exists(attached)) << sql;
        // The first statement is valid by itself, so unchanged rows show that it was not run
        // before the rest was refused.
        EXPECT_EQ(data().records, before.records) << sql;
    }
    try {
        // openQuery keeps the same rule as execSql; here the message is checked, so the refusal
        // cannot be for some other reason.
        openQuery("", statements[2]);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_STREQ(e.what(), "Only one SQL statement can be run at a time");
    }
    EXPECT_FALSE(fs::exists(attached));
    fs::remove_all(folder);

    // A semicolon in a literal and semicolons closing the one statement are no second statement.
    execSql("", "UPDATE '" + path + "' SET EKOL_HOD = 'a;b' WHERE ID = 2;;");
    // ID 2 is the second record, and "a;b" just fills the three characters of EKOL_HOD.
    EXPECT_EQ(data().records[1][2], Value(std::string("a;b")));
}

TEST(LocalSql, SelectByFileNameSeesUnwrittenRowsAndOrders) {
    MemoryTables mem;
    Table::createTable("Test", "TABULKA6", {longField("kod"), alpha("Nazev", 20), number("porostni")});
    // Stays open to the end of the test with its rows not yet written, so the queries have to see
    // the rows of the open table and not those in storage.
    Table t("Test", "TABULKA6");
    t.open();
    for (auto [kod, naz, plo] : std::vector<std::tuple<int, const char*, double>>{
             {30, "Šumava", 1.5}, {4, "Čeňkov", 2}, {12, "Dub", 0.25}}) {
        t.append();
        t.field("kod").setInteger(kod);
        t.field("Nazev").setString(naz);
        t.field("porostni").setFloat(plo);
        t.post();
    }
    auto q = openQuery("Test", "select * from TABULKA6.DB order by kod");
    EXPECT_EQ(column(*q, "Nazev"), "Čeňkov|Dub|Šumava|");
    q->first();
    EXPECT_EQ(q->field("kod").type(), FieldType::Long);
    EXPECT_EQ(q->field("Nazev").type(), FieldType::Alpha);
    // The result keeps the declared width of 20, not the length of the longest value.
    EXPECT_EQ(q->field("Nazev").def().size, 20);
    auto byName = openQuery("Test", "select Nazev from tabulka6 order by Nazev");
    EXPECT_EQ(column(*byName, "Nazev"), "Čeňkov|Dub|Šumava|"); // Czech order
    // The result column has the same name as the field it sums. Only kod 30 and 12 are above 5, so
    // the sum is 1.5 + 0.25 = 1.75.
    auto sum = openQuery("Test", "select sum(porostni) porostni from TABULKA6 where tabulka6.kod > 5");
    sum->first();
    EXPECT_EQ(sum->field("porostni").asString(), "1,75");
    EXPECT_THROW(openQuery("Test", "select nic from TABULKA6"), DbError);
    EXPECT_THROW(openQuery("Test", "select * from NENI"), DbError);
}

} // namespace

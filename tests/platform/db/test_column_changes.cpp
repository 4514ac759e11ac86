// Column changes by call on Paradox files: every field type keeps its values, an encrypted table
// stays encrypted with its code page, driver and key, and a failing change leaves the files as
// they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "db_test_support.h"
#include "platform/db/paradox_storage.h"
#include "platform/files.h"
#include "platform/paradox/paradox.h"

using namespace ruxa;
using namespace ruxa::db;
using namespace ruxa::db::testing;
namespace fs = std::filesystem;

namespace {

struct ColumnChanges : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ruxa_cols_" + std::to_string(std::random_device{}()));
    std::shared_ptr<TableStorage> previous;

    void SetUp() override {
        fs::create_directories(dir);
        previous = session().storageFor("x.DB");
        session().setStorage(".DB", std::make_shared<ParadoxStorage>());
        session().addDatabase("Sloupce", dir.string());
    }
    void TearDown() override {
        session().setStorage(".DB", previous);
        session().removeDatabase("Sloupce");
        session().clearPasswords();
        fs::remove_all(dir);
    }
    std::string path(const char* file) const { return (dir / file).string(); }
};

TEST_F(ColumnChanges, EveryFieldTypeKeepsItsValuesAndCopiesIntoANewColumn) {
    const struct {
        FieldDef field;
        Value value;
    } cases[] = {
        {{"X", FieldType::Alpha, 12}, std::string("žluťoučký")},
        {{"X", FieldType::Date, 0}, int64_t(45000)},
        {{"X", FieldType::Short, 0}, int64_t(-12)},
        {{"X", FieldType::Long, 0}, int64_t(1234567)},
        {{"X", FieldType::Currency, 0}, 12.5},
        {{"X", FieldType::Number, 0}, 2.25},
        {{"X", FieldType::Logical, 0}, true},
        {{"X", FieldType::Time, 0}, int64_t(3600000)},
        {{"X", FieldType::Timestamp, 0}, 45000.5},
        {{"X", FieldType::Bytes, 4}, Bytes{1, 2, 0, 4}},
        {{"X", FieldType::Memo, 10}, std::string("poznámka delší než vedoucí část záznamu")},
        {{"X", FieldType::Blob, 0}, Bytes{9, 8, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.field.type));
        TableData d;
        d.fields = {longField("ID"), c.field, alpha("POZN", 5)};
        d.keyFieldCount = 1;
        d.records = {{int64_t(2), c.value, std::string("b")}, {int64_t(1), Null{}, std::string("a")}};
        writeParadoxTable(path("TYPY.DB"), d);

        FieldDef copyDef = c.field;
        copyDef.name = "Y";
        alterColumns("Sloupce", "TYPY", {ColumnChange::add(copyDef), ColumnChange::copy("X", "Y"),
                                         ColumnChange::add(longField("PRIDANY"))});
        TableData after = readParadoxTable(path("TYPY.DB"));
        ASSERT_EQ(after.fields.size(), 5u);
        EXPECT_EQ(after.keyFieldCount, 1);
        EXPECT_EQ(after.fields[3].name, "Y");
        EXPECT_EQ(after.fields[3].type, c.field.type);
        ASSERT_EQ(after.records.size(), 2u);
        // Key order: ID 1 (X empty) first.
        EXPECT_EQ(after.records[0], (Record{int64_t(1), Null{}, std::string("a"), Null{}, Null{}}));
        EXPECT_EQ(after.records[1], (Record{int64_t(2), c.value, std::string("b"), c.value, Null{}}));

        alterColumns("Sloupce", "TYPY", {ColumnChange::drop("X"), ColumnChange::drop("PRIDANY")});
        after = readParadoxTable(path("TYPY.DB"));
        ASSERT_EQ(after.fields.size(), 3u);
        EXPECT_EQ(after.records[1], (Record{int64_t(2), std::string("b"), c.value}));
    }
}

TEST_F(ColumnChanges, AnEncryptedTableStaysEncryptedWithItsCodePageDriverAndKey) {
    TableData d;
    d.fields = {alpha("KOD", 3), alpha("VYUZ", 30), FieldDef{"EKOL", FieldType::Short, 0}};
    d.keyFieldCount = 1;
    d.codePage = 852;
    d.encrypted = true;
    d.records = {{std::string("č1"), std::string("louka u potoka"), int64_t(7)},
                 {std::string("a2"), std::string("pastvina"), Null{}}};
    ParadoxOptions o;
    o.password = "Heslo1";
    o.sortOrder = paradox_sort::Czech852;
    writeParadoxTable(path("CHRAN.DB"), d, o);
    session().addPassword("Heslo1");

    alterColumns("Sloupce", "CHRAN",
                 {ColumnChange::widen("VYUZ", 70), ColumnChange::add(alpha("STR", 3)), ColumnChange::copy("EKOL", "STR")});
    EXPECT_THROW(readParadoxTable(path("CHRAN.DB")), ParadoxError); // not readable with the default password
    ParadoxInfo info = readParadoxInfo(path("CHRAN.DB"), o);
    EXPECT_TRUE(info.schema.encrypted);
    EXPECT_EQ(info.schema.codePage, 852);
    EXPECT_EQ(info.sortOrder, paradox_sort::Czech852);
    EXPECT_EQ(info.schema.keyFieldCount, 1);
    EXPECT_TRUE(fs::exists(path("CHRAN.PX")));
    TableData after = readParadoxTable(path("CHRAN.DB"), o);
    ASSERT_EQ(after.fields.size(), 4u);
    EXPECT_EQ(after.fields[1].name, "VYUZ"); // widened in place
    EXPECT_EQ(after.fields[1].size, 70);
    EXPECT_EQ(after.records[0], (Record{std::string("a2"), std::string("pastvina"), Null{}, Null{}}));
    EXPECT_EQ(after.records[1],
              (Record{std::string("č1"), std::string("louka u potoka"), int64_t(7), std::string("7")}));
}

TEST_F(ColumnChanges, AFailingChangeLeavesEveryFileByteIdentical) {
    TableData d;
    d.fields = {longField("ID"), alpha("TXT", 10), alpha("CISLO", 4)};
    d.keyFieldCount = 1;
    d.records = {{int64_t(1), std::string("abc"), std::string("12")}, {int64_t(2), std::string("de"), std::string("x")}};
    writeParadoxTable(path("PUV.DB"), d);
    const std::string db = readFile(path("PUV.DB")), px = readFile(path("PUV.PX"));
    const std::vector<std::vector<ColumnChange>> failing = {
        {ColumnChange::add(longField("NOVY")), ColumnChange::add(alpha("TXT", 5))}, // exists already
        {ColumnChange::drop("NENI")},
        {ColumnChange::widen("TXT", 5)},  // narrower
        {ColumnChange::widen("ID", 20)},  // not text
        {ColumnChange::add(alpha("A", 300))},
        {ColumnChange::add(longField("N")), ColumnChange::copy("CISLO", "N")}, // "x" is no number
        {ColumnChange::copy("TXT", "ID")},                                     // a key field
    };
    for (size_t i = 0; i < failing.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(alterColumns("Sloupce", "PUV", failing[i]), DbError);
        EXPECT_EQ(readFile(path("PUV.DB")), db);
        EXPECT_EQ(readFile(path("PUV.PX")), px);
    }
    EXPECT_THROW(alterColumns("Sloupce", "NENI", {ColumnChange::drop("TXT")}), DbError);
    Table open("Sloupce", "PUV");
    open.open();
    EXPECT_THROW(alterColumns("Sloupce", "PUV", {ColumnChange::add(longField("N"))}), DbError); // busy
}

} // namespace

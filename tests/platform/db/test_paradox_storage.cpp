// The table layer over real Paradox files in a temporary folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <tuple>

#include "db_test_support.h"
#include "fixtures/paradox_level3.h"
#include "fixtures/pxlib_reader.h"
#include "platform/db/paradox_storage.h"
#include "platform/dialogs.h"
#include "platform/file_lock.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/paradox/paradox.h"
#include "platform/paradox/paradox_format.h"
#include "platform/platform_messages.h"

using namespace ruxa;
using namespace ruxa::db;
using namespace ruxa::db::testing;
namespace fs = std::filesystem;

namespace {

struct ParadoxFolder : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ruxa_pdx_" + std::to_string(std::random_device{}()));
    std::shared_ptr<TableStorage> previous;

    void SetUp() override {
        fs::create_directories(dir);
        previous = session().storageFor("x.DB");
        session().setStorage(".DB", std::make_shared<ParadoxStorage>());
        session().addDatabase("RuxaPracovni", dir.string());
    }
    void TearDown() override {
        session().setStorage(".DB", previous);
        session().removeDatabase("RuxaPracovni");
        fs::remove_all(dir);
    }
};

TEST_F(ParadoxFolder, RowsWrittenThroughACursorAreInTheFileAfterClose) {
    Table::createTable("RuxaPracovni", "PorKtg",
                       {longField("ODDELENI"), alpha("DILEC", 1), longField("ID"), alpha("KTG", 4)},
                       "ODDELENI;DILEC");
    {
        Table t("RuxaPracovni", "PORKTG.db");
        t.open();
        for (auto [odd, dil, ktg] : std::vector<std::tuple<int, const char*, const char*>>{
                 {12, "b", "32e"}, {3, "a", "10"}, {12, "a", "21č"}}) {
            t.append();
            t.field("ODDELENI").setInteger(odd);
            t.field("DILEC").setString(dil);
            t.field("KTG").setString(ktg);
            t.post();
        }
        EXPECT_EQ(readParadoxTable(*resolvePath((dir / "PorKtg.DB").string())).records.size(), 0u); // not yet
    }
    TableData d = readParadoxTable(*resolvePath((dir / "PorKtg.DB").string()));
    ASSERT_EQ(d.records.size(), 3u);
    EXPECT_EQ(d.keyFieldCount, 2);
    Table t("RuxaPracovni", "porktg");
    t.open();
    ASSERT_TRUE(t.findKey({int64_t(12), std::string("a")}));
    EXPECT_EQ(t.field("KTG").asString(), "21č");
    t.close();
    EXPECT_TRUE(Table::deleteTable("RuxaPracovni", "PorKtg"));
    EXPECT_TRUE(listFolder(dir.string(), "PorKtg.*").empty());
}

// A number no integer holds, read as an integer, is a conversion error of the field.
TEST_F(ParadoxFolder, HugeNumbersReadAsIntegersAreRefused) {
    TableData d;
    d.fields = {number("OBJEM")};
    d.records = {{1e300}, {-1e300}, {2.5}};
    writeParadoxTable((dir / "OBJEMY.DB").string(), d);
    Table t("RuxaPracovni", "OBJEMY");
    t.open();
    for (int i = 0; i < 2; ++i, t.next()) {
        try {
            t.field("OBJEM").asInteger();
            ADD_FAILURE() << "no error for record " << i + 1;
        } catch (const DbError& e) {
            EXPECT_EQ(fs::path(e.table).filename(), "OBJEMY.DB");
            EXPECT_NE(std::string(e.what()).find("(field OBJEM)"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(t.field("OBJEM").asInteger(), 2);
    t.close();

    // Nor does a date or a time take such a number.
    Table::createTable("RuxaPracovni", "DATA",
                       {FieldDef{"DEN", FieldType::Date, 0}, FieldDef{"CAS", FieldType::Time, 0}}, 0);
    Table dates("RuxaPracovni", "DATA");
    dates.open();
    dates.append();
    for (const char* field : {"DEN", "CAS"})
        for (double v : {1e300, double(INFINITY), double(NAN)})
            EXPECT_THROW(dates.field(field).setFloat(v), DbError) << field << " " << v;
    dates.field("DEN").setFloat(45000.7);
    EXPECT_EQ(dates.field("DEN").asInteger(), 45000);
    dates.cancel();
}

TEST_F(ParadoxFolder, EverySpellingOfAPathSharesTheOpenTable) {
    Table::createTable("RuxaPracovni", "PS", {longField("ID"), alpha("PSK", 15)}, 1);
    Table open("RuxaPracovni", "PS");
    open.open();
    open.append();
    open.field("ID").setInteger(1);
    open.field("PSK").setString("1a01");
    open.post(); // in memory only until close
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.parent_path());
    const std::vector<std::string> spellings = {(dir.filename() / "ps.db").string(),
                                                (dir / "." / "PS.DB").string(),
                                                (dir / ".." / dir.filename() / "PS.DB").string()};
    for (const std::string& path : spellings) {
        SCOPED_TRACE(path);
        Table other("", path);
        other.open();
        EXPECT_EQ(other.recordCount(), 1); // the same rows, not a second copy of the file
        other.close();
        EXPECT_THROW(execSql("", "ALTER TABLE '" + path + "' ADD CISLO_TEL CHAR(80)"), DbError); // busy
        EXPECT_THROW(Table::deleteTable("", path), DbError);
    }
    fs::current_path(cwd);
    open.close();
    EXPECT_EQ(readParadoxTable((dir / "PS.DB").string()).fields.size(), 2u);
}

TEST_F(ParadoxFolder, AFileReplacedWhileOpenIsNotOverwrittenByTheCursor) {
    Table::createTable("RuxaPracovni", "LHC", {longField("ID"), alpha("LHC_KOD", 6)}, 1);
    const std::string file = *resolvePath((dir / "LHC.DB").string());
    Table t("RuxaPracovni", "LHC");
    t.open();
    // Another program puts a new version of the table in place (a copy brought back, say).
    TableData replaced;
    replaced.fields = {longField("ID"), alpha("LHC_KOD", 6), alpha("LHO", 3)};
    replaced.keyFieldCount = 1;
    replaced.records = {{int64_t(5), std::string("123456"), std::string("Říp")}};
    writeParadoxTable(file, replaced);
    t.append();
    t.field("ID").setInteger(1);
    t.post();
    EXPECT_THROW(t.close(), DbError);
    EXPECT_TRUE(t.active()); // the rows stay with the cursor
    EXPECT_EQ(readParadoxTable(file).records, replaced.records);
    // A cursor without changes closes quietly, and the next one reads the new file.
    Table reader("RuxaPracovni", "LHC");
    Table::createTable("RuxaPracovni", "ODDELENI", {longField("ID")}, 1);
    Table unchanged("RuxaPracovni", "ODDELENI");
    unchanged.open();
    writeParadoxTable(*resolvePath((dir / "ODDELENI.DB").string()), replaced);
    unchanged.close();
    reader.setTableName("ODDELENI");
    reader.open();
    EXPECT_TRUE(reader.hasField("LHO"));
}

TEST_F(ParadoxFolder, SchemaUpgradesRewriteTheFile) {
    Table::createTable("RuxaPracovni", "BEZLESI", {longField("ID"), alpha("BZL_VYUZ", 30)}, 1);
    {
        Table t("RuxaPracovni", "BEZLESI");
        t.open();
        t.append();
        t.field("ID").setInteger(1);
        t.field("BZL_VYUZ").setString("louka");
        t.post();
    }
    std::string c = *resolvePath((dir / "BEZLESI.DB").string());
    for (const std::string& sql :
         {"ALTER TABLE '" + c + "' add BZL_VYUZ_pom char(70)",
          "UPDATE '" + c + "' SET BZL_VYUZ_pom = BZL_VYUZ", "ALTER TABLE '" + c + "' drop column BZL_VYUZ",
          "ALTER TABLE '" + c + "' add column BZL_VYUZ char(70)",
          "UPDATE '" + c + "' SET BZL_VYUZ = BZL_VYUZ_pom",
          "ALTER TABLE '" + c + "' drop column BZL_VYUZ_pom"})
        execSql("", sql);
    EXPECT_THROW(execSql("", "ALTER TABLE '" + c + "' drop column NENI"), DbError);
    TableData d = readParadoxTable(c);
    ASSERT_EQ(d.fields.size(), 2u);
    EXPECT_EQ(d.fields[1].size, 70);
    EXPECT_EQ(std::get<std::string>(d.records.at(0)[1]), "louka");
    auto q = openQuery("RuxaPracovni", "select count(*) n from BEZLESI.DB where BZL_VYUZ = 'louka'");
    EXPECT_EQ(q->field("n").asInteger(), 1);
}

TEST_F(ParadoxFolder, ListTablesWrittenIndexedAndSelectedAsTheReportsDo) {
    auto sh = [](const char* n) { return FieldDef{n, FieldType::Short, 0}; };
    Table::createTable("RuxaPracovni", "TBMelDr1.DB",
                       {alpha("OKRES", 4), alpha("LHC_KOD", 6), longField("Odd"), alpha("Dil", 1),
                        alpha("Por", 1), alpha("Skup", 15), alpha("ETaz", 3), sh("MZD"), sh("MZDDleHS"),
                        alpha("Pozn", 255)});
    {
        Table t("RuxaPracovni", "TBMelDr1.DB");
        t.open();
        for (auto [okres, odd, mzd, dle] : std::vector<std::tuple<const char*, int, int, int>>{
                 {"Brno", 12, 10, 20}, {"Brno", 3, 30, 20}, {"Bečv", 3, 10, 25}, {"brno", 1, 5, 6}}) {
            t.append();
            t.field("OKRES").setString(okres);
            t.field("LHC_KOD").setString("123456");
            t.field("Odd").setString(std::to_string(odd)); // text into numeric fields, as the writers do
            t.field("Skup").setString(" 1a");
            t.field("MZD").setString(std::to_string(mzd));
            t.field("MZDDleHS").setInteger(dle);
            t.field("Pozn").setString("  Příliš žluťoučký kůň ");
            t.post();
        }
    }
    Table::addPrimaryIndex("RuxaPracovni", "TBMelDr1.DB", "OKRES;LHC_KOD;Odd;Dil;Por;Skup;ETaz");
    auto q = openQuery("RuxaPracovni", joinSqlLines({"select * from TBMelDr1.DB", "where MZD<MZDDleHS",
                                                     "order by okres, odd, dil, por, skup, etaz"}));
    std::string rows;
    for (q->first(); !q->eof(); q->next())
        rows += q->field("okres").asString() + q->field("Odd").asString() + q->field("Skup").asString() + "|";
    EXPECT_EQ(rows, "Bečv3 1a|brno1 1a|Brno12 1a|");
    q->first();
    EXPECT_EQ(q->field("Pozn").asString(), "  Příliš žluťoučký kůň ");
    EXPECT_EQ(q->field("MZD").type(), FieldType::Short);

    Table::createTable("RuxaPracovni", "TBHolina", {alpha("Odd", 5), sh("zp_zal"), number("ZAL_P")});
    {
        Table t("RuxaPracovni", "TBHolina");
        t.setExclusive(true);
        t.open();
        for (int z : {1, 4, 2, 3, 5, 0}) {
            t.append();
            t.field("Odd").setString(std::to_string(z));
            if (z) t.field("zp_zal").setInteger(z);
            if (z != 4) t.field("ZAL_P").setFloat(z * 0.5);
            t.post();
        }
    }
    auto holina =
        openQuery("RuxaPracovni", joinSqlLines({"select * from Tbholina", "where (zp_zal=1)or(zp_zal=4)"}));
    EXPECT_EQ(holina->recordCount(), 2);
    auto stored = openQuery("RuxaPracovni", "select * from TBHolina.DB");
    std::string order;
    for (stored->first(); !stored->eof(); stored->next()) order += stored->field("Odd").asString();
    EXPECT_EQ(order, "142350"); // the order written
    auto sums =
        openQuery("RuxaPracovni", "select sum(ZAL_P) ZalCelk, count(ZAL_P) n, count(*) c from TBHolina");
    EXPECT_EQ(sums->field("ZalCelk").asString(), "5,5"); // the empty area of 4 is left out
    EXPECT_EQ(sums->field("n").asInteger(), 5);
    EXPECT_EQ(sums->field("c").asInteger(), 6);
    auto none = openQuery("RuxaPracovni", "select sum(ZAL_P) ZalCelk from TBHolina where zp_zal > 10");
    EXPECT_TRUE(none->field("ZalCelk").isNull());
}

TEST_F(ParadoxFolder, EncryptedTablesOpenWithASessionPassword) {
    TableData d;
    d.fields = {alpha("KOD", 3)};
    d.records = {{std::string("BK")}};
    d.encrypted = true;
    ParadoxOptions o;
    o.password = "Xy";
    std::string path = (dir / "CHRAN.DB").string();
    writeParadoxTable(path, d, o);
    Table t("RuxaPracovni", "CHRAN");
    EXPECT_THROW(t.open(), DbError); // only the default password in the session
    session().addPassword("Ab");
    session().addPassword("Xy");
    t.open();
    EXPECT_EQ(t.field("KOD").asString(), "BK");
    t.edit();
    t.field("KOD").setString("JD");
    t.close();
    o.password = "Xy"; // written back with the password that opened it
    EXPECT_EQ(std::get<std::string>(readParadoxTable(path, o).records.at(0)[0]), "JD");
    session().clearPasswords();
}

} // namespace

namespace {

std::string walk(Table& t, const char* field) {
    std::string out;
    for (t.first(); !t.eof(); t.next()) out += t.field(field).asString() + "|";
    return out;
}

} // namespace

TEST_F(ParadoxFolder, KeyedTablesWalkAndSeekInTheOrderOfTheirOwnDriver) {
    // intl850 orders c, h as two letters; the Czech drivers put ch after h.
    for (auto [codePage, order] :
         std::vector<std::pair<int, std::string>>{{850, "ca|cha|d|hz|i|"}, {852, "ca|d|hz|cha|i|"}}) {
        SCOPED_TRACE(codePage);
        TableData d;
        d.codePage = codePage;
        d.keyFieldCount = 1;
        d.fields = {alpha("KOD", 5), longField("N")};
        for (const char* k : {"i", "hz", "d", "cha", "ca"}) d.records.push_back({std::string(k), int64_t(1)});
        writeParadoxTable((dir / "PORADI.DB").string(), d);
        EXPECT_EQ(readParadoxInfo((dir / "PORADI.DB").string()).sortOrderName,
                  codePage == 850 ? "intl850" : "czech");
        Table t("RuxaPracovni", "PORADI");
        t.open();
        EXPECT_EQ(walk(t, "KOD"), order);
        t.findNearest({std::string("ce")});
        EXPECT_EQ(t.field("KOD").asString(), codePage == 850 ? "cha" : "d");
        t.setRange({std::string("c")}, {std::string("cz")});
        EXPECT_EQ(walk(t, "KOD"), codePage == 850 ? "ca|cha|" : "ca|");
        t.cancelRange();
        // A new key goes where the driver puts it, and the rewritten file keeps the driver and order.
        t.append();
        t.field("KOD").setString("ch");
        t.post();
        t.close();
        TableData back = readParadoxTable((dir / "PORADI.DB").string());
        std::string stored;
        for (const Record& r : back.records) stored += std::get<std::string>(r[0]) + "|";
        EXPECT_EQ(stored, codePage == 850 ? "ca|ch|cha|d|hz|i|" : "ca|d|hz|ch|cha|i|");
        EXPECT_EQ(readParadoxInfo((dir / "PORADI.DB").string()).sortOrderName,
                  codePage == 850 ? "intl850" : "czech");
    }
}

TEST_F(ParadoxFolder, ATableWithoutItsMemoFileOpensReadOnly) {
    ScriptedDialogs ui;
    TableData d;
    d.keyFieldCount = 1;
    d.fields = {longField("ID"), FieldDef{"POZN", FieldType::Memo, 5}};
    d.records = {{int64_t(1), std::string("dlouhá poznámka")}, {int64_t(2), std::string("ok")}};
    writeParadoxTable((dir / "lesy.db").string(), d);
    fs::remove(dir / "lesy.mb");
    const std::string mb = (dir / "lesy.mb").string();
    for (int round = 0; round < 2; ++round) {
        Table t("RuxaPracovni", "lesy.db");
        t.open();
        EXPECT_TRUE(t.readOnly());
        EXPECT_EQ(t.recordCount(), 2);
        EXPECT_TRUE(t.field("POZN").isNull());
        try {
            t.edit();
            ADD_FAILURE() << "edit allowed";
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("chybí její soubor „lesy.mb“"), std::string::npos)
                << e.what();
        }
        EXPECT_THROW(t.append(), DbError);
        t.close();
    }
    ASSERT_EQ(ui.texts().size(), 1u); // one warning, naming the missing file
    EXPECT_EQ(ui.events[0].messageKind, MessageKind::Warning);
    EXPECT_NE(ui.texts()[0].find("„" + mb + "“"), std::string::npos) << ui.texts()[0];
    EXPECT_THROW(execSql("RuxaPracovni", "UPDATE lesy.db SET ID = ID + 10"), DbError);
    EXPECT_THROW(execSql("RuxaPracovni", "ALTER TABLE lesy.db ADD KOD CHAR(5)"), DbError);
    EXPECT_THROW(Table::addPrimaryIndex("RuxaPracovni", "lesy.db", "ID"), DbError);
    ParadoxReadNotes notes;
    EXPECT_EQ(readParadoxTable((dir / "lesy.db").string(), {}, &notes).records.size(), 2u); // unchanged
    EXPECT_TRUE(fs::exists(dir / "lesy.db"));
    EXPECT_FALSE(fs::exists(dir / "lesy.mb"));
}

TEST_F(ParadoxFolder, LevelThreeTablesOfAnUnknownDriverTakeTheCodePageOfTheAliasOrSession) {
    ScriptedDialogs ui;
    TableData d;
    d.codePage = 866;
    d.fields = {alpha("NAZEV", 20)};
    d.records = {{std::string("Привет")}};
    const std::string file = (dir / "RUS.DB").string();
    writeParadoxTable(file, d);
    ruxa::testing::rewriteAsLevelThree(file, 0xC0); // cyrr: the driver names 866
    {
        Table t("RuxaPracovni", "RUS");
        t.open();
        EXPECT_EQ(t.field("NAZEV").asString(), "Привет");
    }
    EXPECT_TRUE(ui.texts().empty());

    writeParadoxTable(file, d);
    ruxa::testing::rewriteAsLevelThree(
        file, 0x77); // no known driver: the session's 852 garbles it, with one warning
    for (int i = 0; i < 2; ++i) {
        Table t("RuxaPracovni", "RUS");
        t.open();
        EXPECT_NE(t.field("NAZEV").asString(), "Привет");
    }
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("kódové stránce 852"), std::string::npos) << ui.texts()[0];

    session().addDatabase("RuxaPracovni", dir.string(), false, 866); // the alias's code page
    {
        Table t("RuxaPracovni", "RUS");
        t.open();
        EXPECT_EQ(t.field("NAZEV").asString(), "Привет");
    }
    session().addDatabase("RuxaPracovni", dir.string());
    session().setCodePage(866); // the session's
    {
        Table t("RuxaPracovni", "RUS");
        t.open();
        EXPECT_EQ(t.field("NAZEV").asString(), "Привет");
    }
    session().setCodePage(kDefaultTableCodePage);
    session().setTableCodePage("RuxaPracovni", "rus", 866); // one table's, whatever its header says
    {
        Table t("RuxaPracovni", "RUS");
        t.open();
        EXPECT_EQ(t.field("NAZEV").asString(), "Привет");
    }
    session().setTableCodePage("RuxaPracovni", "rus", 0);
}

TEST_F(ParadoxFolder, ErrorsNameTheTableOnce) {
    for (const char* name : {"vadna.db", "vadna.dbf"}) {
        const std::string file = (dir / name).string();
        std::ofstream(file, std::ios::binary) << std::string(0x40, 'x');
        Table t("RuxaPracovni", name);
        try {
            t.open();
            ADD_FAILURE() << "opened " << name;
        } catch (const DbError& e) {
            std::string what = e.what();
            size_t at = what.find(file);
            ASSERT_NE(at, std::string::npos) << what;
            EXPECT_EQ(what.find(file, at + 1), std::string::npos) << what;
            EXPECT_EQ(e.table, file);
        }
    }
}

// Column changes by call: every field type keeps its values, an encrypted table stays encrypted
// with its code page, driver and key, and a failing change leaves the files as they were.
namespace {

TEST_F(ParadoxFolder, EveryFieldTypeKeepsItsValuesAndCopiesIntoANewColumn) {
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
        writeParadoxTable((dir / "TYPY.DB").string(), d);

        FieldDef copyDef = c.field;
        copyDef.name = "Y";
        alterColumns("RuxaPracovni", "TYPY",
                     {ColumnChange::add(copyDef), ColumnChange::copy("X", "Y"),
                      ColumnChange::add(longField("PRIDANY"))});
        TableData after = readParadoxTable((dir / "TYPY.DB").string());
        ASSERT_EQ(after.fields.size(), 5u);
        EXPECT_EQ(after.keyFieldCount, 1);
        EXPECT_EQ(after.fields[3].name, "Y");
        EXPECT_EQ(after.fields[3].type, c.field.type);
        ASSERT_EQ(after.records.size(), 2u);
        // Key order: ID 1 (X empty) first.
        EXPECT_EQ(after.records[0], (Record{int64_t(1), Null{}, std::string("a"), Null{}, Null{}}));
        EXPECT_EQ(after.records[1], (Record{int64_t(2), c.value, std::string("b"), c.value, Null{}}));

        alterColumns("RuxaPracovni", "TYPY", {ColumnChange::drop("X"), ColumnChange::drop("PRIDANY")});
        after = readParadoxTable((dir / "TYPY.DB").string());
        ASSERT_EQ(after.fields.size(), 3u);
        EXPECT_EQ(after.records[1], (Record{int64_t(2), std::string("b"), c.value}));
    }
}

TEST_F(ParadoxFolder, AnEncryptedTableStaysEncryptedWithItsCodePageDriverAndKey) {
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
    writeParadoxTable((dir / "CHRAN.DB").string(), d, o);
    session().addPassword("Heslo1");

    alterColumns("RuxaPracovni", "CHRAN",
                 {ColumnChange::widen("VYUZ", 70), ColumnChange::add(alpha("STR", 3)),
                  ColumnChange::copy("EKOL", "STR")});
    EXPECT_THROW(readParadoxTable((dir / "CHRAN.DB").string()),
                 ParadoxError); // not readable with the default password
    ParadoxInfo info = readParadoxInfo((dir / "CHRAN.DB").string(), o);
    EXPECT_TRUE(info.schema.encrypted);
    EXPECT_EQ(info.schema.codePage, 852);
    EXPECT_EQ(info.sortOrder, paradox_sort::Czech852);
    EXPECT_EQ(info.schema.keyFieldCount, 1);
    EXPECT_TRUE(fs::exists((dir / "CHRAN.PX").string()));
    TableData after = readParadoxTable((dir / "CHRAN.DB").string(), o);
    ASSERT_EQ(after.fields.size(), 4u);
    EXPECT_EQ(after.fields[1].name, "VYUZ"); // widened in place
    EXPECT_EQ(after.fields[1].size, 70);
    EXPECT_EQ(after.records[0], (Record{std::string("a2"), std::string("pastvina"), Null{}, Null{}}));
    EXPECT_EQ(after.records[1],
              (Record{std::string("č1"), std::string("louka u potoka"), int64_t(7), std::string("7")}));
    session().clearPasswords();
}

// A damaged date or timestamp in a file, and a date or time that the file cannot hold, are errors
// of the table layer naming the table and the field, through the cursor and local SQL alike.
TEST_F(ParadoxFolder, DatesAndTimesOutsideTheFilesRangeAreErrorsNamingTableAndField) {
    TableData d;
    d.fields = {longField("ID"), FieldDef{"DEN", FieldType::Date, 0},
                FieldDef{"KDY", FieldType::Timestamp, 0}};
    d.keyFieldCount = 1;
    d.records = {{int64_t(1), int64_t(2100000000), 45000.5},
                 {int64_t(2), int64_t(45000), double(NAN)},
                 {int64_t(3), int64_t(45000), double(INFINITY)},
                 {int64_t(4), int64_t(45000), 1e300}};
    writeParadoxTable((dir / "DATUMY.DB").string(), d);
    const std::string db = readFile((dir / "DATUMY.DB").string());
    auto expectFieldError = [](const std::function<void()>& read, const char* field,
                               const char* file = "DATUMY.DB") {
        try {
            read();
            ADD_FAILURE() << "no error for " << field;
        } catch (const DbError& e) {
            EXPECT_EQ(fs::path(e.table).filename(), file) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::string("(field ") + field + ")"), std::string::npos)
                << e.what();
        }
    };
    {
        Table t("RuxaPracovni", "DATUMY");
        t.open();
        const char* damaged[] = {"DEN", "KDY", "KDY", "KDY"};
        for (const char* field : damaged) {
            SCOPED_TRACE(t.field("ID").asInteger());
            expectFieldError([&] { t.field(field).asString(); }, field);
            t.next();
        }

        // Values the file cannot hold are refused when they are set.
        t.first();
        t.edit();
        const std::vector<std::pair<const char*, double>> refused = {{"DEN", 1e17},
                                                                     {"DEN", -3e9},
                                                                     {"DEN", double(NAN)},
                                                                     {"KDY", double(NAN)},
                                                                     {"KDY", double(INFINITY)},
                                                                     {"KDY", 1e300}};
        for (auto [field, value] : refused) {
            SCOPED_TRACE(std::string(field) + " " + std::to_string(value));
            expectFieldError([&] { t.field(field).setFloat(value); }, field);
        }
        t.cancel();
        t.close();
    }
    EXPECT_EQ(readFile((dir / "DATUMY.DB").string()), db);
    // A query that reads the timestamps meets the one that is not a number (which SQLite cannot
    // hold) and is refused as the cursor refuses it; without them the dates are read as above.
    expectFieldError([] { openQuery("RuxaPracovni", "select * from DATUMY order by ID"); }, "KDY");
    expectFieldError([] { openQuery("RuxaPracovni", "select ID from DATUMY where KDY > 0"); }, "KDY");
    auto q = openQuery("RuxaPracovni", "select ID, DEN from DATUMY order by ID");
    ASSERT_FALSE(q->eof());
    try {
        q->field("DEN").asString();
        ADD_FAILURE() << "no error from the query";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("(field DEN)"), std::string::npos) << e.what();
    }

    // A time is a count of milliseconds within one day.
    Table::createTable("RuxaPracovni", "CASY", {FieldDef{"CAS", FieldType::Time, 0}}, 0);
    Table times("RuxaPracovni", "CASY");
    times.open();
    times.append();
    for (double v : {-1.0, 86400001.0, 1e17}) {
        try {
            times.field("CAS").setFloat(v);
            ADD_FAILURE() << v;
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("(field CAS)"), std::string::npos) << e.what();
        }
    }
    times.field("CAS").setFloat(86400000.0);
    times.field("CAS").setFloat(0);
    times.post();
    times.close();

    // A damaged time in a file is no time of day when read as text.
    TableData damaged;
    damaged.fields = {FieldDef{"CAS", FieldType::Time, 0}};
    damaged.records = {{int64_t(-5)}, {int64_t(2147483647)}, {int64_t(86400000)}};
    writeParadoxTable((dir / "CASY.DB").string(), damaged);
    times.open();
    expectFieldError([&] { times.field("CAS").asString(); }, "CAS", "CASY.DB");
    times.next();
    expectFieldError([&] { times.field("CAS").asString(); }, "CAS", "CASY.DB");
    times.next();
    EXPECT_NO_THROW(times.field("CAS").asString());
    times.close();
}

// The writer stores only the value it is given: integers, dates and times that the field's bytes
// cannot hold (the lowest of the width reads as a blank field), BCD values that are not finite or
// have too many digits, bytes beyond a Bytes field and a number wider than an Alpha field are
// refused, and the file stays.
TEST_F(ParadoxFolder, TheWriterRefusesIntegersItsFieldsCannotHold) {
    struct Case {
        FieldType type;
        Value value;
        int size = 0;
    };
    const Case cases[] = {{FieldType::Date, 1e17},
                          {FieldType::Date, int64_t(2147483647)},
                          {FieldType::Time, 1e17},
                          {FieldType::Time, int64_t(-2147483648LL)},
                          {FieldType::Short, int64_t(40000)},
                          {FieldType::Short, int64_t(-32768)},
                          {FieldType::Long, 1e10},
                          {FieldType::Long, double(NAN)},
                          {FieldType::AutoInc, int64_t(1) << 40},
                          {FieldType::Bcd, double(INFINITY), 2},
                          {FieldType::Bcd, double(NAN), 2},
                          {FieldType::Bcd, 1e40, 2},
                          {FieldType::Bcd, 1e30, 3},
                          {FieldType::Bytes, Bytes{1, 2, 3}, 2},
                          {FieldType::Alpha, 1e300, 10},
                          {FieldType::Alpha, int64_t(12345), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        TableData d;
        d.fields = {longField("ID"), FieldDef{"HODNOTA", c.type, c.size}};
        d.keyFieldCount = 1;
        d.records = {{int64_t(1), Null{}}};
        writeParadoxTable((dir / "MEZE.DB").string(), d);
        const std::string before = readFile((dir / "MEZE.DB").string());
        d.records = {{int64_t(1), int64_t(0)}, {int64_t(2), c.value}};
        try {
            Table::writeTable("RuxaPracovni", "MEZE", d);
            ADD_FAILURE() << "stored";
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("field HODNOTA (record 2)"), std::string::npos) << e.what();
        }
        EXPECT_EQ(readFile((dir / "MEZE.DB").string()), before);
    }
    // The widest values that are stored read back as given.
    TableData d;
    d.fields = {longField("ID"), FieldDef{"S", FieldType::Short, 0}, FieldDef{"D", FieldType::Date, 0}};
    d.records = {{int64_t(2147483647), int64_t(32767), int64_t(2147483647) - 693594},
                 {int64_t(-2147483647), int64_t(-32767), int64_t(-2147483647) - 693594}};
    TableData empty;
    empty.fields = d.fields;
    writeParadoxTable((dir / "MEZE.DB").string(), empty);
    Table::writeTable("RuxaPracovni", "MEZE", d);
    Table t("RuxaPracovni", "MEZE");
    t.open();
    for (const Record& r : d.records) {
        for (size_t f = 0; f < r.size(); ++f) EXPECT_EQ(t.fieldAt(int(f)).value(), r[f]) << f;
        t.next();
    }
    // The cursor refuses the lowest value of each width when it is set, before anything is written.
    t.first();
    t.edit();
    EXPECT_THROW(t.field("S").setInteger(-32768), DbError);
    EXPECT_THROW(t.field("ID").setInteger(-2147483648LL), DbError);
    t.cancel();
    t.close();
}

// A number whose text is wider than its Alpha field is refused by the cursor and by UPDATE, naming
// the field (and for UPDATE the row), and nothing is written; text is cut to the field, and a
// number that fits is stored as its text.
TEST_F(ParadoxFolder, ANumberWiderThanItsAlphaFieldIsRefused) {
    TableData d;
    d.fields = {longField("ID"), alpha("A", 3), alpha("T", 3)};
    d.keyFieldCount = 1;
    d.records = {{int64_t(1), std::string("abc"), Null{}}, {int64_t(2), std::string("de"), Null{}}};
    const std::string file = (dir / "R.DB").string();
    writeParadoxTable(file, d);
    const std::string before = readFile(file);
    {
        Table t("RuxaPracovni", "R");
        t.open();
        t.edit();
        for (const Value& v : {Value(1e300), Value(int64_t(12345)), Value(-1000.0), Value(12.75)}) try {
                t.field("A").setValue(v);
                ADD_FAILURE() << t.field("A").asString();
            } catch (const DbError& e) {
                EXPECT_NE(std::string(e.what()).find("does not fit an Alpha field of 3 characters (field A)"),
                          std::string::npos)
                    << e.what();
            }
        t.cancel();
        t.close();
    }
    EXPECT_EQ(readFile(file), before);
    for (const char* sql : {"UPDATE R SET A = 1e300", "UPDATE R SET T = 'x', A = ID * 1000 WHERE ID = 2",
                            "UPDATE R SET A = (SELECT MAX(ID) FROM R) * 5000, T = 'y'"})
        try {
            execSql("RuxaPracovni", sql);
            ADD_FAILURE() << sql;
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("does not fit an Alpha field of 3 characters (row "),
                      std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(", field A)"), std::string::npos) << e.what();
        }
    EXPECT_EQ(readFile(file), before);

    execSql("RuxaPracovni", "UPDATE R SET A = 'Žluťoučký', T = 12 WHERE ID = 1");
    {
        Table t("RuxaPracovni", "R");
        t.open();
        EXPECT_EQ(t.field("A").asString(), "Žlu");
        EXPECT_EQ(t.field("T").asString(), "12");
        t.edit();
        t.field("A").setString("abcdef");
        t.field("T").setInteger(-99);
        t.post();
        EXPECT_EQ(t.field("A").asString(), "abc");
        EXPECT_EQ(t.field("T").asString(), "-99");
    }
}

// UPDATE checks the text that SQLite stores for a number, which can be wider than the engine's
// ("1.0e+15" where the engine writes "1E15"), and checks the values of a list assignment one by
// one: a number too wide is refused and nothing is written; what fits is stored.
TEST_F(ParadoxFolder, AnUpdateChecksTheTextItStoresForANumberInAnAlphaField) {
    TableData d;
    d.fields = {longField("ID"), alpha("A3", 3), alpha("A5", 5), alpha("A6", 6), alpha("A7", 7)};
    d.keyFieldCount = 1;
    d.records = {{int64_t(1), Null{}, Null{}, Null{}, Null{}}};
    const std::string file = (dir / "W.DB").string();
    writeParadoxTable(file, d);
    const std::string before = readFile(file);
    struct Case {
        const char* sql;
        const char* refusedField; // nullptr: stored as `stored` (A3|A5|A6|A7)
        const char* stored;
    };
    const Case cases[] = {
        {"UPDATE W SET A6 = 1e15", "A6", nullptr},
        {"UPDATE W SET A7 = 1e300", "A7", nullptr},
        {"UPDATE W SET (A3, A5) = (12345, 1.5)", "A3", nullptr},
        {"UPDATE W SET (A3, A5) = (12, 1e300)", "A5", nullptr},
        {"UPDATE W SET A3 = 'x', (A5, A6) = (1.5, (SELECT MAX(ID) FROM W) * 1e20)", "A6", nullptr},
        {"UPDATE W SET (A3, A5) = (12, 'abcdefgh'), A7 = 1e15", nullptr, "12|abcde||1.0e+15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        if (c.refusedField) {
            try {
                execSql("RuxaPracovni", c.sql);
                ADD_FAILURE() << "stored";
            } catch (const DbError& e) {
                EXPECT_NE(std::string(e.what()).find("does not fit an Alpha field"), std::string::npos)
                    << e.what();
                EXPECT_NE(std::string(e.what()).find(std::string("field ") + c.refusedField + ")"),
                          std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(readFile(file), before);
        } else {
            execSql("RuxaPracovni", c.sql);
            Table t("RuxaPracovni", "W");
            t.open();
            EXPECT_EQ(t.field("A3").asString() + "|" + t.field("A5").asString() + "|" +
                          t.field("A6").asString() + "|" + t.field("A7").asString(),
                      c.stored);
        }
    }
}

// A BCD field holds 32 digits, more than a double: digits written by another program stay as they
// are through every rewrite that leaves the value alone (pxlib reads them back), and what the field
// cannot hold is refused when it is set.
TEST_F(ParadoxFolder, BcdDigitsBeyondADoubleSurviveRewrites) {
    TableData d;
    d.fields = {longField("ID"), FieldDef{"B", FieldType::Bcd, 2}, alpha("T", 10),
                FieldDef{"Y", FieldType::Bytes, 2}};
    d.keyFieldCount = 1;
    d.records = {{int64_t(1), 1.0, std::string("a"), Null{}}, {int64_t(2), -1.0, std::string("b"), Null{}}};
    const std::string file = (dir / "K.DB").string();
    writeParadoxTable(file, d);
    // The cells as another program writes 12345678901234567.89 and its negative: the sign and
    // decimals byte, then 32 digits (inverted for a negative number).
    auto bcd = [](bool negative, const std::string& digits) {
        std::string out(1, char((negative ? 0x00 : 0x80) | 0x40 | 2));
        const std::string all = std::string(32 - digits.size(), '0') + digits;
        for (size_t i = 0; i < 32; i += 2) {
            int hi = all[i] - '0', lo = all[i + 1] - '0';
            if (negative) hi = 15 - hi, lo = 15 - lo;
            out.push_back(char(hi << 4 | lo));
        }
        return out;
    };
    std::string bytes = readFile(file);
    for (bool negative : {false, true}) {
        const size_t at = bytes.find(bcd(negative, "100"));
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, 17, bcd(negative, "1234567890123456789"));
    }
    writeFileAtomic(file, bytes);
    auto digits = [&] {
        std::string out;
        for (const Record& r : ruxa::testing::readWithPxlib(file).records)
            out += std::get<std::string>(r[1]) + "|";
        return out;
    };
    const std::string exact = digits();
    ASSERT_EQ(exact, "12345678901234567.89|-12345678901234567.89|");
    // The cursor gives each B its own value back and changes T; UPDATE does either; ALTER adds
    // the field `added`: the digits stay.
    auto rewritesKeep = [&](const std::string& expected, const char* added) {
        {
            Table k("RuxaPracovni", "K");
            k.open();
            for (k.first(); !k.eof(); k.next()) {
                k.edit();
                k.field("B").setFloat(k.field("B").asFloat());
                k.field("T").setString("jiny");
                k.post();
            }
            k.close();
        }
        EXPECT_EQ(digits(), expected);
        for (const std::string& sql : {std::string("UPDATE K SET B = B"), std::string("UPDATE K SET T = 'x'"),
                                       "ALTER TABLE K ADD " + std::string(added) + " FLOAT"}) {
            execSql("RuxaPracovni", sql);
            EXPECT_EQ(digits(), expected) << sql;
        }
    };
    rewritesKeep(exact, "N");

    // What the field cannot hold is refused, naming the field, and nothing is written.
    Table t("RuxaPracovni", "K");
    t.open();
    t.edit();
    for (double v : {5e40, double(INFINITY), double(NAN)}) try {
            t.field("B").setFloat(v);
            ADD_FAILURE() << v;
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("(field B)"), std::string::npos) << e.what();
        }
    EXPECT_THROW(t.field("Y").setValue(Bytes{1, 2, 3}), DbError);
    t.field("B").setFloat(2.5);
    t.post();
    t.close();
    EXPECT_EQ(digits(), "2.50|-12345678901234567.89|");
    const std::string changed = readFile(file);
    for (const char* sql : {"UPDATE K SET B = 1e40", "UPDATE K SET Y = X'010203'"}) try {
            execSql("RuxaPracovni", sql);
            ADD_FAILURE() << sql;
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("(row 1, field "), std::string::npos) << e.what();
        }
    EXPECT_EQ(readFile(file), changed);

    // Two cells whose digits differ only beyond the double keep their own through rewrites of
    // another field; a cell of 32 digits, more than a double of its size fits, given back its own
    // value (SET B = B, or by the cursor) keeps it, while another value of that size is refused.
    d.records = {{int64_t(1), 1.0, std::string("a"), Null{}},
                 {int64_t(2), 2.0, std::string("b"), Null{}},
                 {int64_t(3), 3.0, std::string("c"), Null{}}};
    writeParadoxTable(file, d);
    bytes = readFile(file);
    for (auto [from, to] : {std::pair{"100", "1234567890123456789"}, std::pair{"200", "1234567890123456788"},
                            std::pair{"300", "99999999999999999999999999999999"}}) {
        const size_t at = bytes.find(bcd(false, from));
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, 17, bcd(false, to));
    }
    writeFileAtomic(file, bytes);
    const std::string apart = "12345678901234567.89|12345678901234567.88|999999999999999999999999999999.99|";
    ASSERT_EQ(digits(), apart);
    rewritesKeep(apart, "M");
    try {
        execSql("RuxaPracovni", "UPDATE K SET B = B * 10 WHERE ID = 3");
        ADD_FAILURE() << "a value too wide for the field was stored";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("(row 3, field B)"), std::string::npos) << e.what();
    }
    EXPECT_EQ(digits(), apart);

    // Read whole and written back with a record erased, or in another order: each record keeps
    // its own digits and none takes those of the record that stood at its place.
    TableData whole = readParadoxTable(file);
    whole.records.erase(whole.records.begin());
    Table::writeTable("RuxaPracovni", "K", whole);
    EXPECT_EQ(digits(), "12345678901234567.88|999999999999999999999999999999.99|");
    // Read whole and written back with another field of every record changed: the digits go by
    // the record's key and the cell's own value, not by the whole record.
    whole = readParadoxTable(file);
    for (Record& r : whole.records) r[2] = std::string("jiny");
    Table::writeTable("RuxaPracovni", "K", whole);
    EXPECT_EQ(digits(), "12345678901234567.88|999999999999999999999999999999.99|");
    whole = readParadoxTable(file);
    std::reverse(whole.records.begin(), whole.records.end());
    whole.keyFieldCount = 0;
    Table::writeTable("RuxaPracovni", "K", whole);
    EXPECT_EQ(digits(), "999999999999999999999999999999.99|12345678901234567.88|");
}

// An UPDATE changes only the cells it assigns: NaN, infinities and a damaged date elsewhere keep
// their bytes (the file is the one written with the assigned values), and an assigned value that
// the field cannot hold names its row and field and changes nothing.
// A table file without its update time, which two writes a second apart give differently.
static std::string withoutUpdateTime(std::string bytes) {
    if (bytes.size() >= paradox_detail::oFileUpdateTime + 4)
        bytes.replace(paradox_detail::oFileUpdateTime, 4, 4, '\0');
    return bytes;
}

TEST_F(ParadoxFolder, AnUpdateKeepsTheBytesOfEveryCellItDoesNotAssign) {
    const double nan = NAN, inf = INFINITY;
    TableData d;
    d.fields = {longField("ID"), number("N"), number("V"), FieldDef{"KDY", FieldType::Timestamp, 0},
                FieldDef{"DEN", FieldType::Date, 0}};
    d.keyFieldCount = 1;
    d.records = {{int64_t(1), 1.0, nan, 45000.5, int64_t(45000)},
                 {int64_t(2), nan, nan, nan, int64_t(2100000000)},
                 {int64_t(3), inf, -inf, inf, int64_t(45000)},
                 {int64_t(4), 1.0, 2.0, -inf, int64_t(-2100000000)},
                 {int64_t(5), -inf, nan, Null{}, int64_t(2100000000)}};
    writeParadoxTable((dir / "NK.DB").string(), d);
    const std::string before = readFile((dir / "NK.DB").string());

    execSql("RuxaPracovni", "UPDATE NK SET V = ID * 10 WHERE ID IN (1, 4)");
    const fs::path expected = dir / "expected";
    fs::create_directories(expected);
    d.records[0][2] = 10.0;
    d.records[3][2] = 40.0;
    writeParadoxTable((expected / "NK.DB").string(), d);
    EXPECT_EQ(withoutUpdateTime(readFile((dir / "NK.DB").string())),
              withoutUpdateTime(readFile((expected / "NK.DB").string())));

    // A statement that assigns no row writes the file as it was.
    const std::string now = readFile((dir / "NK.DB").string());
    execSql("RuxaPracovni", "UPDATE NK SET V = 0 WHERE ID > 100");
    EXPECT_EQ(readFile((dir / "NK.DB").string()), now);

    for (const char* sql :
         {"UPDATE NK SET DEN = 1e17 WHERE ID = 3", "UPDATE NK SET KDY = KDY WHERE ID = 1"}) {
        SCOPED_TRACE(sql);
        try {
            execSql("RuxaPracovni", sql);
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            const std::string what = e.what();
            EXPECT_TRUE(what.find("(row 3, field DEN)") != std::string::npos ||
                        what.find("(field KDY)") != std::string::npos)
                << what;
        }
        EXPECT_EQ(readFile((dir / "NK.DB").string()), now);
    }
    EXPECT_NE(before, now);

    // Rows that the statement renumbers in SQLite still take their own values.
    execSql("RuxaPracovni", "UPDATE NK SET V = ID, rowid = 100 - rowid");
    for (Record& r : d.records) r[2] = double(std::get<int64_t>(r[0]));
    writeParadoxTable((expected / "NK.DB").string(), d);
    EXPECT_EQ(withoutUpdateTime(readFile((dir / "NK.DB").string())),
              withoutUpdateTime(readFile((expected / "NK.DB").string())));
}

// A close that cannot write the file fails, and the table is then released without writing: the
// file keeps what it held, as the message said. Closing again is the caller's retry.
TEST_F(ParadoxFolder, AFailedCloseIsNotDoneLaterByTheDestructor) {
    TableData d;
    d.fields = {longField("ID"), alpha("TXT", 10)};
    d.keyFieldCount = 1;
    d.records = {{int64_t(1), std::string("stary")}};
    writeParadoxTable((dir / "ZAPIS.DB").string(), d);
    const std::string before = readFile((dir / "ZAPIS.DB").string());
    auto change = [](Table& t, const char* text) {
        t.open();
        t.edit();
        t.field("TXT").setString(text);
        t.post();
    };
    {
        Table t("RuxaPracovni", "ZAPIS");
        change(t, "novy");
        file_faults::failNth(file_faults::Op::Rename, 1, EIO);
        try {
            t.close();
            ADD_FAILURE() << "the close did not fail";
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find(platform_messages::ChangesNotSaved()), std::string::npos)
                << e.what();
        }
        file_faults::reset();
        EXPECT_EQ(readFile((dir / "ZAPIS.DB").string()), before);
    }
    EXPECT_EQ(readFile((dir / "ZAPIS.DB").string()), before);

    // A retried close writes.
    Table t("RuxaPracovni", "ZAPIS");
    change(t, "znovu");
    file_faults::failNth(file_faults::Op::Rename, 1, EIO);
    EXPECT_THROW(t.close(), DbError);
    file_faults::reset();
    t.close();
    Table check("RuxaPracovni", "ZAPIS");
    check.open();
    EXPECT_EQ(check.field("TXT").asString(), "znovu");
}

// After a failed close the file is read as it is on disk: a second cursor does not take up the
// unsaved rows, and its close does not write them. Nor is the table held against changes: another
// cursor and an UPDATE write at once, and the failed cursor's retry refuses to overwrite them.
TEST_F(ParadoxFolder, AfterAFailedCloseLaterOpensReadTheFileOnDisk) {
    TableData d;
    d.fields = {longField("ID"), alpha("TXT", 10)};
    d.keyFieldCount = 1;
    d.records = {{int64_t(1), std::string("stary")}};
    writeParadoxTable((dir / "ZAPIS.DB").string(), d);
    const std::string before = readFile((dir / "ZAPIS.DB").string());
    {
        Table t("RuxaPracovni", "ZAPIS");
        t.open();
        t.edit();
        t.field("TXT").setString("novy");
        t.post();
        file_faults::failNth(file_faults::Op::Rename, 1, EIO);
        EXPECT_THROW(t.close(), DbError);
        file_faults::reset();
        Table u("RuxaPracovni", "ZAPIS");
        u.open();
        EXPECT_EQ(u.field("TXT").asString(), "stary");
        u.close();
        EXPECT_EQ(readFile((dir / "ZAPIS.DB").string()), before);
        Table w("RuxaPracovni", "ZAPIS");
        w.open();
        EXPECT_EQ(w.field("TXT").asString(), "stary");
        w.close();
        EXPECT_EQ(readFile((dir / "ZAPIS.DB").string()), before);

        FileLock::setWaitLimit(std::chrono::milliseconds(200));
        w.open();
        w.edit();
        w.field("TXT").setString("jiny");
        EXPECT_NO_THROW(w.post());
        EXPECT_NO_THROW(w.close());
        EXPECT_NO_THROW(execSql("RuxaPracovni", "UPDATE ZAPIS SET TXT = TXT || '+sql'"));
        FileLock::setWaitLimit(std::chrono::milliseconds(10000));
        try {
            t.close();
            ADD_FAILURE() << "the retry overwrote the later changes";
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("changed by another program"), std::string::npos)
                << e.what();
        }
    }
    Table check("RuxaPracovni", "ZAPIS");
    check.open();
    EXPECT_EQ(check.field("TXT").asString(), "jiny+sql");
}

// A cursor tells a table file that another program rewrote or removed since this program read it
// from one this program wrote itself.
TEST_F(ParadoxFolder, AnOpenTableTellsAnotherProgramsWriteFromItsOwn) {
    TableData d;
    d.fields = {longField("ID"), alpha("TXT", 10)};
    d.keyFieldCount = 1;
    d.records = {{int64_t(1), std::string("stary")}};
    const std::string path = (dir / "CIZI.DB").string();
    writeParadoxTable(path, d);
    Table t("RuxaPracovni", "CIZI");
    t.open();
    EXPECT_FALSE(t.changedOnDisk());
    t.edit();
    t.field("TXT").setString("vlastni");
    t.post();
    t.flush();
    EXPECT_FALSE(t.changedOnDisk());
    d.records = {{int64_t(1), std::string("cizi")}};
    writeParadoxTable(path, d);
    EXPECT_TRUE(t.changedOnDisk());
    std::filesystem::remove(path);
    EXPECT_TRUE(t.changedOnDisk());
    EXPECT_NO_THROW(t.close()); // nothing left to write
}

// A write that fails once its files are to be put in place by the next open (no hard links, or no
// undo journal) says so from UPDATE, writeTable and a flush as from a close, and the next open has
// it.
TEST_F(ParadoxFolder, AWriteKeptForTheNextOpenSaysSo) {
    TableData d;
    d.fields = {longField("ID"), alpha("TXT", 10)};
    d.keyFieldCount = 1;
    d.records = {{int64_t(1), std::string("stary")}};
    std::unique_ptr<Table> flushed; // stays open after its flush
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"UPDATE", [] { execSql("RuxaPracovni", "UPDATE ZAPIS SET TXT = 'novy'"); }},
        {"writeTable",
         [&] {
             TableData n = d;
             n.records[0][1] = std::string("novy");
             Table::writeTable("RuxaPracovni", "ZAPIS", n);
         }},
        {"flush", [&] {
             flushed = std::make_unique<Table>("RuxaPracovni", "ZAPIS");
             flushed->open();
             flushed->edit();
             flushed->field("TXT").setString("novy");
             flushed->flush();
         }}};
    for (bool links : {false, true})
        for (const auto& [name, write] : writes) {
            SCOPED_TRACE(std::string(name) + (links ? " with hard links" : " without hard links"));
            writeParadoxTable((dir / "ZAPIS.DB").string(), d);
            // The journal, the index, then the table: every rename from the table's on fails.
            if (!links) file_faults::failFromNth(file_faults::Op::Link, 1, EPERM);
            file_faults::failFromNth(file_faults::Op::Rename, 3, EIO);
            try {
                write();
                ADD_FAILURE() << "the write did not fail";
            } catch (const DbError& e) {
                EXPECT_NE(std::string(e.what()).find(platform_messages::ChangesKeptForNextOpen()),
                          std::string::npos)
                    << e.what();
            }
            file_faults::reset();
            if (flushed) {
                // On disk for the next open, not only in the table still open.
                EXPECT_TRUE(fileGroupInterrupted((dir / "ZAPIS.DB").string()));
                flushed.reset();
            }
            Table t("RuxaPracovni", "ZAPIS");
            t.open();
            EXPECT_EQ(t.field("TXT").asString(), "novy");
        }
}

// In a folder without hard links the old files cannot be put back when a rename fails: the close
// finishes the rewrite at once, or says that the changes are kept for the next open, which
// completes them; a retried close then writes without a conflict with its own change.
TEST_F(ParadoxFolder, WithoutHardLinksAFailedCloseSaysWhatIsOnDisk) {
    TableData d;
    d.fields = {longField("ID"), alpha("TXT", 10)};
    d.keyFieldCount = 1;
    d.records = {{int64_t(1), std::string("stary")}};
    writeParadoxTable((dir / "ZAPIS.DB").string(), d);
    ASSERT_TRUE(fs::exists(dir / "ZAPIS.PX"));
    auto change = [](Table& t, const char* text) {
        t.open();
        t.edit();
        t.field("TXT").setString(text);
        t.post();
    };
    auto onDisk = [] {
        Table t("RuxaPracovni", "ZAPIS");
        t.open();
        return t.field("TXT").asString();
    };
    // The journal, the index, then the table: the table's rename fails once.
    {
        Table t("RuxaPracovni", "ZAPIS");
        change(t, "hned");
        file_faults::failFromNth(file_faults::Op::Link, 1, EPERM);
        file_faults::failNth(file_faults::Op::Rename, 3, EIO);
        EXPECT_NO_THROW(t.close());
        file_faults::reset();
        EXPECT_FALSE(fileGroupInterrupted((dir / "ZAPIS.DB").string()));
    }
    EXPECT_EQ(onDisk(), "hned");

    // Every rename from the table's on fails: the changes stay for the next open.
    Table t("RuxaPracovni", "ZAPIS");
    change(t, "novy");
    file_faults::failFromNth(file_faults::Op::Link, 1, EPERM);
    file_faults::failFromNth(file_faults::Op::Rename, 3, EIO);
    try {
        t.close();
        ADD_FAILURE() << "the close did not fail";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find(platform_messages::ChangesKeptForNextOpen()), std::string::npos)
            << e.what();
    }
    file_faults::reset();
    EXPECT_TRUE(fileGroupInterrupted((dir / "ZAPIS.DB").string()));
    EXPECT_EQ(onDisk(), "novy");
    t.edit();
    t.field("TXT").setString("znovu");
    t.post();
    EXPECT_NO_THROW(t.close());
    EXPECT_EQ(onDisk(), "znovu");

    // The same where the retry comes before any other open.
    change(t, "potom");
    file_faults::failFromNth(file_faults::Op::Link, 1, EPERM);
    file_faults::failFromNth(file_faults::Op::Rename, 3, EIO);
    EXPECT_THROW(t.close(), DbError);
    file_faults::reset();
    EXPECT_NO_THROW(t.close());
    EXPECT_FALSE(fileGroupInterrupted((dir / "ZAPIS.DB").string()));
    EXPECT_EQ(onDisk(), "potom");
}

// NaN in a number key has one place in the order: before every other number (equal NaNs then
// ordered by the second key field).
TEST_F(ParadoxFolder, NaNKeysAreWrittenAndReadInOneConsistentOrder) {
    TableData d;
    d.fields = {number("KLIC"), longField("N")};
    d.keyFieldCount = 2;
    std::mt19937 rng(5);
    for (int i = 0; i < 200; ++i)
        d.records.push_back({i % 7 == 0 ? double(NAN) : double(rng() % 1000) / 10, int64_t(i)});
    Table::createTable("RuxaPracovni", "KLICE", d.fields, "KLIC;N");
    {
        Table t("RuxaPracovni", "KLICE");
        t.open();
        for (const Record& r : d.records) {
            t.append();
            t.field("KLIC").setValue(r[0]);
            t.field("N").setValue(r[1]);
            t.post();
        }
        t.close();
    }
    auto keys = [&] {
        Table t("RuxaPracovni", "KLICE");
        t.open();
        std::vector<double> out;
        for (t.first(); !t.eof(); t.next())
            out.push_back(t.field("KLIC").isNull() ? -1e9 : t.field("KLIC").asFloat());
        return out;
    };
    const std::vector<double> written = keys();
    ASSERT_EQ(written.size(), d.records.size());
    size_t nans = 0;
    while (nans < written.size() && std::isnan(written[nans])) ++nans;
    EXPECT_EQ(nans, 29u);
    EXPECT_TRUE(std::is_sorted(written.begin() + long(nans), written.end()));
    EXPECT_TRUE(
        std::none_of(written.begin() + long(nans), written.end(), [](double x) { return std::isnan(x); }));
    // Read back from the file the order is the same.
    const TableData file = readParadoxTable(*resolvePath((dir / "KLICE.DB").string()));
    ASSERT_EQ(file.records.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        double k = std::get<double>(file.records[i][0]);
        EXPECT_TRUE(std::isnan(written[i]) ? std::isnan(k) : k == written[i])
            << i << " " << k << " " << written[i];
    }
}

TEST_F(ParadoxFolder, AFailingChangeLeavesEveryFileByteIdentical) {
    TableData d;
    d.fields = {longField("ID"), alpha("TXT", 10), alpha("CISLO", 4)};
    d.keyFieldCount = 1;
    d.records = {{int64_t(1), std::string("abc"), std::string("12")},
                 {int64_t(2), std::string("de"), std::string("x")}};
    writeParadoxTable((dir / "PUV.DB").string(), d);
    const std::string db = readFile((dir / "PUV.DB").string()), px = readFile((dir / "PUV.PX").string());
    const std::vector<std::vector<ColumnChange>> failing = {
        {ColumnChange::add(longField("NOVY")), ColumnChange::add(alpha("TXT", 5))}, // exists already
        {ColumnChange::drop("NENI")},
        {ColumnChange::widen("TXT", 5)}, // narrower
        {ColumnChange::widen("ID", 20)}, // not text
        {ColumnChange::add(alpha("A", 300))},
        {ColumnChange::add(longField("N")), ColumnChange::copy("CISLO", "N")}, // "x" is no number
        {ColumnChange::copy("TXT", "ID")},                                     // a key field
    };
    for (size_t i = 0; i < failing.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(alterColumns("RuxaPracovni", "PUV", failing[i]), DbError);
        EXPECT_EQ(readFile((dir / "PUV.DB").string()), db);
        EXPECT_EQ(readFile((dir / "PUV.PX").string()), px);
    }
    EXPECT_THROW(alterColumns("RuxaPracovni", "NENI", {ColumnChange::drop("TXT")}), DbError);
    Table open("RuxaPracovni", "PUV");
    open.open();
    EXPECT_THROW(alterColumns("RuxaPracovni", "PUV", {ColumnChange::add(longField("N"))}), DbError); // busy
}

} // namespace

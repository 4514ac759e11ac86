// The table layer over real Paradox files in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <tuple>

#include "db_test_support.h"
#include "platform/db/paradox_storage.h"
#include "platform/files.h"
#include "platform/paradox/paradox.h"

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

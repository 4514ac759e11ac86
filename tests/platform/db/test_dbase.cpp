/*
 * Writes small dBASE files with shapelib into a temporary folder and reads them back through
 * readDbaseTable, Table and SQL. Three of the tests share the rows from writeBlockTable, whose
 * returned path must be used afterwards because the file name on disk can differ from the one
 * asked for. The last test writes one file per case, with the number placed in the record as raw
 * text.
 */
#include <gtest/gtest.h>
#include <shapefil.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>

#include "platform/db/db.h"
#include "platform/dbase/dbase_reader.h"
#include "platform/files.h"
#include "platform/text.h"

using namespace ruxa;
using namespace ruxa::db;
namespace fs = std::filesystem;

namespace {

// The random suffix keeps runs at the same time apart. Each test declares it first, so the folder
// is removed only after the tables and queries that read from it are gone.
struct TempDir {
    fs::path dir;
    TempDir() {
        dir = fs::temp_directory_path() / ("ruxa_dbase_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    ~TempDir() { fs::remove_all(dir); }
};

// A map-block table as a GIS writes it, text in the code page of its language driver.
std::string writeBlockTable(const fs::path& dir, const std::string& name, int ldid, int codePage) {
    std::string path = (dir / name).string();
    // shapelib takes "LDID/n" as the code page and stores n in the header; 0x64 is passed as
    // "LDID/100".
    DBFHandle h = DBFCreateEx(path.c_str(), ("LDID/" + std::to_string(ldid)).c_str());
    // An ASSERT would not compile here, since it returns without a value from a function that
    // returns a string.
    EXPECT_NE(h, nullptr);
    DBFAddField(h, "ODDELENI", FTInteger, 4, 0);
    DBFAddField(h, "DILEC", FTString, 1, 0);
    DBFAddField(h, "POROST", FTString, 1, 0);
    DBFAddField(h, "SKUPINA", FTString, 10, 0);
    DBFAddField(h, "NAZEV", FTString, 20, 0);
    DBFAddField(h, "PLOCHA", FTDouble, 8, 2);
    // The first two rows differ only in NAZEV and PLOCHA, which the distinct query relies on.
    const std::vector<std::tuple<int, const char*, const char*, const char*, const char*, double>> rows = {
        {12, "a", "1", "2a10", "Žluťoučký kůň", 1.25},
        {12, "a", "1", "2a10", "Čertova díra", 0.5},
        {13, "b", "2", " 3b", "Šárka", 2}};
    int r = 0;
    for (auto [odd, dil, por, psk, naz, plo] : rows) {
        DBFWriteIntegerAttribute(h, r, 0, odd);
        DBFWriteStringAttribute(h, r, 1, dil);
        DBFWriteStringAttribute(h, r, 2, por);
        DBFWriteStringAttribute(h, r, 3, psk);
        // shapelib writes the bytes as given, so the text must be encoded here to match the
        // language driver.
        DBFWriteStringAttribute(h, r, 4, encodeText(naz, codePage).c_str());
        DBFWriteDoubleAttribute(h, r, 5, plo);
        ++r;
    }
    DBFClose(h);
    return resolvePath(path).value_or(path); // shapelib names the file ".dbf"
}

TEST(Dbase, LanguageDriverDecidesTheCodePageOfTheText) {
    TempDir tmp;
    for (auto [ldid, cp] : std::vector<std::pair<int, int>>{{0x64, 852}, {0xC8, 1250}}) {
        std::string path = writeBlockTable(tmp.dir, "P" + std::to_string(cp) + ".DBF", ldid, cp);
        // The fallback 1252 differs from both expected pages, so the right answer can only come
        // from the file's header.
        TableData d = readDbaseTable(path, 1252);
        EXPECT_EQ(d.codePage, cp);
        ASSERT_EQ(d.fields.size(), 6u);
        EXPECT_EQ(d.fields[0].type, FieldType::Long);
        EXPECT_EQ(d.fields[3].type, FieldType::Alpha);
        EXPECT_EQ(d.fields[3].size, 10);
        EXPECT_EQ(d.fields[5].type, FieldType::Number);
        ASSERT_EQ(d.records.size(), 3u);
        EXPECT_EQ(std::get<std::string>(d.records[0][4]), "Žluťoučký kůň");
        EXPECT_EQ(std::get<std::string>(d.records[2][4]), "Šárka");
        EXPECT_EQ(std::get<std::string>(d.records[2][3]), " 3b"); // leading blanks stay
        EXPECT_EQ(std::get<int64_t>(d.records[1][0]), 12);
        EXPECT_EQ(std::get<double>(d.records[0][5]), 1.25);
    }
}

TEST(Dbase, TablesAndQueriesByPathReadDbaseFiles) {
    TempDir tmp;
    fs::create_directories(tmp.dir / "B1" / "DET.BLK");
    std::string path = writeBlockTable(tmp.dir / "B1" / "DET.BLK", "P0110.DBF", 0x64, 852);
    Table t("", (tmp.dir / "b1" / "det.blk" / "p0110.dbf").string()); // found case-insensitively
    t.open();
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.field("NAZEV").asString(), "Žluťoučký kůň");
    EXPECT_EQ(t.field("PLOCHA").asString(), "1,25");
    EXPECT_THROW(t.edit(), DbError); // read-only
    t.close();
    // The first two rows agree in all four selected columns and collapse into one, which leaves
    // two rows, 12 and 13.
    auto q = openQuery("", "select distinct ODDELENI, DILEC, POROST, SKUPINA from '" + path +
                               "' order by ODDELENI");
    EXPECT_EQ(q->recordCount(), 2);
    q->last();
    EXPECT_EQ(q->field("ODDELENI").asInteger(), 13);
    EXPECT_EQ(q->field("SKUPINA").asString(), " 3b");
    EXPECT_THROW(openQuery("", "select distinct ODDELENI, NENI from '" + path + "'"), DbError);
    EXPECT_THROW(execSql("", "UPDATE '" + path + "' SET DILEC = 'x'"), DbError);
}

TEST(Dbase, FilesShorterThanTheirHeaderSaysAreRefused) {
    TempDir tmp;
    std::string path = writeBlockTable(tmp.dir, "P0110.DBF", 0x64, 852);
    const auto full = fs::file_size(path);
    // Sizes must fall, as resize_file would pad a shorter file with zeros. The header takes 32 + 6
    // * 32 + 1 = 225 bytes and a record 45, so the cuts fall in the last record, among the field
    // descriptions, in the first of them, in the fixed part of the header, and at nothing at all.
    for (uintmax_t size : {full - 20, uintmax_t(200), uintmax_t(40), uintmax_t(10), uintmax_t(0)}) {
        fs::resize_file(path, size);
        try {
            readDbaseTable(path);
            FAIL() << size;
        } catch (const DbaseError& e) {
            EXPECT_EQ(e.path, path);
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        }
        // The same damage seen through a Table comes out as a DbError that carries the path.
        Table t("", path);
        try {
            t.open();
            FAIL() << size;
        } catch (const DbError& e) {
            EXPECT_EQ(e.table, path);
        }
    }
}

// Numbers no field can hold are refused with the field and the record named; what fits is read.
TEST(Dbase, NumbersOutOfRangeAreRefused) {
    TempDir tmp;
    struct Case {
        int width, decimals;
        const char* text;
        const char* expected; // the value read, or "refused"
    };
    // A column of width 9 without decimals is read as a 32-bit integer, so 3e9 is refused and 12.9
    // loses its fraction. At width 12 the value is a double and 1e300 fits. 1e999 is beyond a
    // double in any column.
    const Case cases[] = {
        {5, 0, "1e999", "refused"},
        {10, 2, "1e999", "refused"},
        {10, 2, "-1e999", "refused"},
        {9, 0, "3e9", "refused"},
        {9, 0, "-3e9", "refused"},
        {10, 2, "nan", "refused"},
        {9, 0, "999999999", "999999999"},
        {9, 0, "-99999999", "-99999999"},
        {9, 0, "12.9", "12"},
        {12, 0, "1e300", "1e+300"},
        {10, 2, "2,5", "2.5"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string path = (tmp.dir / ("N" + std::to_string(n++) + ".DBF")).string();
        DBFHandle h = DBFCreate(path.c_str());
        ASSERT_NE(h, nullptr);
        DBFAddField(h, "KOD", FTString, 2, 0);
        DBFAddField(h, "CISLO", FTDouble, c.width, c.decimals);
        DBFWriteStringAttribute(h, 0, 0, "a");
        // Numbers stand at the right of their column. The text must not be longer than the width,
        // or the unsigned subtraction would wrap to a huge count.
        std::string padded = std::string(static_cast<size_t>(c.width) - std::strlen(c.text), ' ') + c.text;
        // Puts the bytes in unchanged, so the file can hold text such as "nan" that formatting a
        // number to this width would not give.
        DBFWriteAttributeDirectly(h, 0, 1, padded.data());
        DBFClose(h);
        path = resolvePath(path).value_or(path);
        SCOPED_TRACE(c.text);
        try {
            TableData d = readDbaseTable(path);
            ASSERT_EQ(d.records.size(), 1u);
            const Value& v = d.records[0][1];
            std::ostringstream got;
            // The column may come back as an integer or a double; a null would print nothing and
            // fail the comparison.
            if (auto i = std::get_if<int64_t>(&v)) got << *i;
            if (auto f = std::get_if<double>(&v)) got << *f;
            EXPECT_EQ(got.str(), c.expected);
        } catch (const DbaseError& e) {
            // Reached also when a value that should be read is refused, and then this line reports
            // it. Records are counted from 1 in the message.
            EXPECT_STREQ(c.expected, "refused");
            EXPECT_NE(std::string(e.what()).find("field CISLO of record 1"), std::string::npos) << e.what();
        }
    }
}

} // namespace

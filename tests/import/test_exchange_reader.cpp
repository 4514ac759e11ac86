// The readers of the exchange-standard files as a table of byte inputs: each case's bytes are
// written to a file, read record by record, and described as one text (the header, then one line
// per record the callers would use).

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/string_lists.h"
#include "generators/exchange_file_generator.h"
#include "import/exchange_importer.h"
#include "import/exchange_reader.h"
#include "import/import_messages.h"
#include "model/code_list_elements.h"
#include "model/owner_register.h"
#include "model/unit_levels.h"
#include "platform/platform_messages.h"
#include "sources/exchange_standard_walk.h"
#include "sources/forest_unit.h"
#include "sources/load_messages.h"
#include "sources/sources_messages.h"
#include "sources/sources_test_support.h"

namespace ruxa::testing {
namespace {

namespace msg = import_messages;

class ExchangeReaderTest : public SourcesTest {
public:
    void SetUp() override {
        SourcesTest::SetUp();
        registerExchangeStandardImport();
    }

    // "N=3 R=2 ODD=0 DR_ZKR=-1" then one line "<record>: v1|v2|..." per record read before Konec,
    // then the ODD of that record as CisloOddeleni gives it.
    std::string describe(const std::string& bytes) {
        const std::string dir = folder("data");
        writeBytes(dir, "X.FST", bytes);
        TPrenasecZeStandarduData r(joinPath(dir, "X.FST"));
        std::string out =
            "N=" + std::to_string(r.PocetHodnotHlavicky) + " R=" + std::to_string(r.PocetDatovychRadku) +
            " ODD=" + std::to_string(r.SlotIndex(7)) + " DR_ZKR=" + std::to_string(r.SlotIndex(62));
        if (r.PocetHodnotHlavicky > 0) {
            out += " names=";
            for (int i = 0; i < r.PocetHodnotHlavicky; ++i)
                out += (i ? "," : "") + r.GetNosicHlavicka()->GetItemName(i);
        }
        out += "\n";
        for (int guard = 0; guard < 20; ++guard) {
            r.Next();
            if (r.Konec()) break;
            out += std::to_string(r.CisloNactenehoRadku) + "@" + std::to_string(r.SeekRadku()) + ":";
            for (int i = 0; i < r.PocetHodnotHlavicky; ++i) {
                std::string v = r.ValueAt(i);
                if (v.size() > 12) v = std::to_string(v.size()) + "x" + v.substr(0, 1);
                out += (i ? "|" : "") + v;
            }
            out += " odd=" + std::to_string(r.CisloOddeleni()) + "\n";
        }
        out += "end odd=" + std::to_string(r.CisloOddeleni());
        return out;
    }

    // "<record>@<offset> odd=<ODD>" per record, read whole or with the fast scan of the index.
    std::string offsets(const std::string& bytes, bool fast) {
        const std::string dir = folder("data");
        writeBytes(dir, "X.FST", bytes);
        TPrenasecZeStandarduData r(joinPath(dir, "X.FST"));
        r.SetFastScan(fast);
        std::string out;
        for (int guard = 0; guard < 20; ++guard) {
            r.Next();
            if (r.Konec()) break;
            out += std::to_string(r.CisloNactenehoRadku) + "@" + std::to_string(r.SeekRadku()) +
                   " odd=" + std::to_string(r.CisloOddeleni()) + "\n";
        }
        return out;
    }
};

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::string header3(const std::string& records, int count) {
    return ";\r\n$\r\n3\r\nODD\r\ndil\r\nPor\r\n" + std::to_string(count) + "\r\n" + records;
}

TEST_F(ExchangeReaderTest, ByteInputsGiveTheseRecords) {
    const std::string v2000(2000, 'x'), v2500 = std::string(2000, 'y') + std::string(500, 'z');
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
        std::vector<std::string> told = {}; // what the reader tells beside its leads
    };
    const std::string head = "N=3 R=2 ODD=0 DR_ZKR=-1 names=ODD,DIL,POR\n";
    const std::vector<Case> cases = {
        {"separators and CR LF", header3("12;3;a;\r\n 7;4;b\r\n", 2),
         head + "1@27:12|3|a odd=12\n2@34: 7|4|b odd=7\nend odd=32000"},
        {"a value over a line end is joined", header3("1;ab\r\ncd;x\r\n", 1),
         "N=3 R=1 ODD=0 DR_ZKR=-1 names=ODD,DIL,POR\n1@27:1|abcd|x odd=1\nend odd=32000"},
        {"a lone LF and a lone CR inside a value are dropped", header3("1;a\nb;c\rd\r\n", 1),
         "N=3 R=1 ODD=0 DR_ZKR=-1 names=ODD,DIL,POR\n1@27:1|ab|c odd=1\nend odd=32000"},
        {"a blank behind the number and an empty ODD give 0", header3("7 ;1;a\r\n;2;b\r\n", 2),
         head + "1@27:7 |1|a odd=0\n2@35:|2|b odd=0\nend odd=32000"},
        // Of a longer value the first 2,000 characters are kept: the rest up to its separator (or
        // the CR of the last column) is passed over, told once by the index and the walk.
        {"a value past 2,000 characters is cut, the next one keeps its column",
         header3("1;" + v2500 + ";a\r\n", 1),
         "N=3 R=1 ODD=0 DR_ZKR=-1 names=ODD,DIL,POR\n1@27:1|2000xy|a odd=1\nend odd=32000",
         {msg::ValueTooLong("X.FST", 8, "DIL", 2000)}},
        {"a last value past 2,000 characters, and the next record",
         header3("1;a;" + v2500 + "\r\n2;b;c\r\n", 2),
         head + "1@27:1|a|2000xy odd=1\n2@2533:2|b|c odd=2\nend odd=32000",
         {msg::ValueTooLong("X.FST", 8, "POR", 2000)}},
        {"a value of exactly 2,000 characters", header3("1;" + v2000 + ";a\r\n", 1),
         "N=3 R=1 ODD=0 DR_ZKR=-1 names=ODD,DIL,POR\n1@27:1|2000xx|a odd=1\nend odd=32000"},
        // A last record without its CR LF may be cut anywhere: it is not used.
        {"the last record without a line end", header3("1;a;b\r\n2;c;d", 2),
         head + "1@27:1|a|b odd=1\nend odd=32000"},
        {"the last record ended by a separator without a line end", header3("1;a;b\r\n2;c;d;", 2),
         head + "1@27:1|a|b odd=1\nend odd=32000"},
        {"the last record ended by a CR without its LF", header3("1;a;b\r\n2;c;d\r", 2),
         head + "1@27:1|a|b odd=1\nend odd=32000"},
        {"the last record behind a separator and an end-of-text mark", header3("1;a;b\r\n2;c;d;\x1a", 2),
         head + "1@27:1|a|b odd=1\nend odd=32000"},
        {"a last record cut before its last value is not used", header3("1;a;b\r\n2;c", 2),
         head + "1@27:1|a|b odd=1\nend odd=32000"},
        {"more records than announced end at the count", header3("1;a;b\r\n2;c;d\r\n3;e;f\r\n", 2),
         head + "1@27:1|a|b odd=1\n2@34:2|c|d odd=2\nend odd=32000"},
        {"fewer records than announced end at the file", header3("1;a;b\r\n", 5),
         "N=3 R=5 ODD=0 DR_ZKR=-1 names=ODD,DIL,POR\n1@27:1|a|b odd=1\nend odd=32000"},
        {"an end-of-text mark behind the last record is no record", header3("1;a;b\r\n\r\n\x1a", 5),
         "N=3 R=5 ODD=0 DR_ZKR=-1 names=ODD,DIL,POR\n1@27:1|a|b odd=1\nend odd=32000"},
        {"line ends behind a trailing separator at the end are no record", header3("1;a;b;\r\n", 5),
         "N=3 R=5 ODD=0 DR_ZKR=-1 names=ODD,DIL,POR\n1@27:1|a|b odd=1\nend odd=32000"},
        {"a value behind ODD over a line end", header3("4;Bu\r\nk;x\r\n4;c;y\r\n7;d;z\r\n", 3),
         "N=3 R=3 ODD=0 DR_ZKR=-1 names=ODD,DIL,POR\n1@27:4|Buk|x odd=4\n2@38:4|c|y odd=4\n"
         "3@45:7|d|z odd=7\nend odd=32000"},
        {"a value over a line end with ODD inside the record",
         ";\r\n$\r\n4\r\nPOR\r\nODD\r\nPSK_TEXT\r\nHS\r\n2\r\n1;4;Bu\r\nk;133\r\n2;7;t;133\r\n",
         "N=4 R=2 ODD=1 DR_ZKR=-1 names=POR,ODD,PSK_TEXT,HS\n1@36:1|4|Buk|133 odd=4\n2@51:2|7|t|133 odd=7\n"
         "end odd=32000"},
        {"an empty file", "", "N=0 R=-1 ODD=-1 DR_ZKR=-1\nend odd=32000"},
        {"a header cut short", ";\r\n$\r\n3\r\nODD\r\n", "N=0 R=-1 ODD=-1 DR_ZKR=-1\nend odd=32000"},
        // Counts that give no columns or no record count: the header is refused, not read as empty.
        {"no columns and two billion records", ";\r\n$\r\n0\r\n2000000000\r\n1;a\r\n",
         "N=0 R=-1 ODD=-1 DR_ZKR=-1\nend odd=32000"},
        {"a column count without a digit", ";\r\n$\r\nx\r\nODD\r\n1\r\n1\r\n",
         "N=0 R=-1 ODD=-1 DR_ZKR=-1\nend odd=32000"},
        // A count above the bound is refused though the file names every column.
        {"1,001 columns, all named", ";\r\n$\r\n1001\r\n" + repeated("ODD\r\n", 1001) + "1\r\n1\r\n",
         "N=0 R=-1 ODD=-1 DR_ZKR=-1\nend odd=32000"},
        {"1,000 columns, all named", ";\r\n$\r\n1000\r\n" + repeated("ODD\r\n", 1000) + "0\r\n",
         "N=1000 R=0 ODD=0 DR_ZKR=-1 names=" + repeated("ODD,", 999) + "ODD\nend odd=32000"},
        {"a column count too large", ";\r\n$\r\n99999999999\r\nODD\r\n1\r\n1\r\n",
         "N=0 R=-1 ODD=-1 DR_ZKR=-1\nend odd=32000"},
        {"more columns than the rest of the file has lines", ";\r\n$\r\n2000000000\r\n\r\n\r\n\r\n1\r\n",
         "N=0 R=-1 ODD=-1 DR_ZKR=-1\nend odd=32000"},
        {"a record count without a digit", ";\r\n$\r\n3\r\nODD\r\ndil\r\nPor\r\nx\r\n1;a;b\r\n",
         "N=0 R=-1 ODD=-1 DR_ZKR=-1\nend odd=32000"},
        {"digits among other characters are the count", ";\r\n$\r\nN=1\r\nODD\r\n(1)\r\n4\r\n",
         "N=1 R=1 ODD=0 DR_ZKR=-1 names=ODD\n1@21:4 odd=4\nend odd=32000"},
        {"unknown columns are kept, known ones get their slots",
         ";\r\n$\r\n3\r\nXYZ\r\nDR_ZKR\r\nodd\r\n1\r\nq;BK;4\r\n",
         "N=3 R=1 ODD=2 DR_ZKR=1 names=XYZ,DR_ZKR,ODD\n1@30:q|BK|4 odd=4\nend odd=32000"},
    };
    for (const Case& c : cases) {
        loadMessages().clear();
        EXPECT_EQ(describe(c.bytes), c.expected) << c.name;
        EXPECT_EQ(loadMessages().examples(), c.told) << c.name;
        // The index's fast scan finds the same records at the same offsets.
        EXPECT_EQ(offsets(c.bytes, true), offsets(c.bytes, false)) << c.name;
    }
}

TEST_F(ExchangeReaderTest, AFileWithoutColumnsIsAtItsEndAndStaysThereWhenPositioned) {
    const std::string dir = folder("data");
    writeBytes(dir, "NULA.FST", ";\r\n$\r\n0\r\n2000000000\r\n");
    for (const char* name : {"NONE.FST", "NULA.FST"}) {
        SCOPED_TRACE(name);
        TPrenasecZeStandarduData r(joinPath(dir, name));
        EXPECT_TRUE(r.Konec());
        EXPECT_EQ(r.PocetDatovychRadku, -1);
        // The index's seek back to a record start, as the walk positions a file.
        r.SetFilePosition(0, 1);
        r.SetCisloNactenehoRadku(0);
        r.ReadBlock();
        r.Next();
        EXPECT_TRUE(r.Konec());
        EXPECT_EQ(r.CisloOddeleni(), 32000);
    }
}

TEST_F(ExchangeReaderTest, TheFastScanReadsUpToOddAndASeekResumesAtARecord) {
    const std::string dir = folder("data");
    // The header announces more records than the file holds: the fast scan still ends at the file.
    writeBytes(dir, "X.FST", header3("1;a;b\r\n2;c;d\r\n3;e;f\r\n", 9));
    TPrenasecZeStandarduData r(joinPath(dir, "X.FST"));
    r.SetFastScan(true);
    std::vector<int64_t> offsets;
    for (r.Next(); !r.Konec(); r.Next()) {
        offsets.push_back(r.SeekRadku());
        EXPECT_EQ(r.ValueAt(1), "") << "columns behind ODD are not read";
    }
    ASSERT_EQ(offsets.size(), 3u);
    r.SetFastScan(false);
    ASSERT_TRUE(r.SetFilePosition(offsets[1], 9));
    r.SetCisloNactenehoRadku(0);
    r.ReadBlock();
    r.Next();
    EXPECT_EQ(r.ValueAt(0) + r.ValueAt(1) + r.ValueAt(2), "2cd");
    EXPECT_EQ(r.LineOfRecord(), 9);
    r.Next();
    EXPECT_EQ(r.ValueAt(2), "f");
    EXPECT_EQ(r.LineOfRecord(), 10);
}

TEST_F(ExchangeReaderTest, TheFastScanWithOddAsTheLastColumnKeepsEveryRecord) {
    const std::string dir = folder("data");
    writeBytes(dir, "X.FST", ";\r\n$\r\n2\r\nDIL\r\nODD\r\n3\r\na;1\r\nb;2\r\nc;3\r\n");
    TPrenasecZeStandarduData r(joinPath(dir, "X.FST"));
    r.SetFastScan(true);
    std::vector<int> odds;
    for (r.Next(); !r.Konec(); r.Next()) odds.push_back(r.CisloOddeleni());
    EXPECT_EQ(odds, (std::vector<int>{1, 2, 3}));
}

TEST_F(ExchangeReaderTest, CodeListsFillTheirSetInCp852AndReportAShortRecord) {
    const std::string dir = folder("data");
    writeBytes(dir, "Cis_052.FST",
               exchangeCodeList("OrgUr1", {"KOD", "POPIS"}, {{"1", "Polesí Žďár"}, {"2", "Revír Čeřovka"}}));
    TOrgUrMN set;
    LoadStandardCodeList(joinPath(dir, "Cis_052.FST"), set);
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_EQ(set.GetElement(1)->GetPropertyAsString("Popis"), "Revír Čeřovka");
    EXPECT_EQ(set.GetElement(0)->GetPropertyAsString("Kod"), "1");

    // One value too few: the last value runs into the next line up to its separator.
    writeBytes(dir, "Cis_053.FST", "Kratky\r\n3\r\nA\r\nB\r\nC\r\n;\r\n2\r\n1;x\r\n2;y;z\r\n");
    loadMessages().clear();
    TKodPopisMN short_;
    LoadStandardCodeList(joinPath(dir, "Cis_053.FST"), short_);
    ASSERT_FALSE(loadMessages().examples().empty());
    EXPECT_EQ(loadMessages().examples().front(), "Chybná délka řádku \"2\" (soubor Cis_053.FST, řádek 8)");
    loadMessages().clear();
    // The value quoted is converted as the code list's values are.
    writeBytes(dir, "Cis_053.FST",
               "Kratky\r\n3\r\nA\r\nB\r\nC\r\n;\r\n2\r\n1;x\r\n" + utf8ToCp852("Dolní Lhota") + ";y;z\r\n");
    TKodPopisMN village;
    LoadStandardCodeList(joinPath(dir, "Cis_053.FST"), village);
    ASSERT_FALSE(loadMessages().examples().empty());
    EXPECT_EQ(loadMessages().examples().front(), msg::BadLineLength("Dolní Lhota", "Cis_053.FST", 8));
    loadMessages().clear();

    // A value that runs to the end of a long file is quoted by its start.
    writeBytes(dir, "Cis_053.FST", "Dlouhy\r\n1\r\nA\r\n;\r\n1\r\n" + std::string(100000, 'v'));
    TKodPopisMN longValue;
    LoadStandardCodeList(joinPath(dir, "Cis_053.FST"), longValue);
    EXPECT_EQ(loadMessages().examples(),
              std::vector<std::string>{msg::BadLineLength(std::string(60, 'v') + "…", "Cis_053.FST", 6)});
    loadMessages().clear();

    // A count that is no number, one that gives no columns (whose records would consume nothing),
    // one above the most columns a file may have, and one beyond the names that the file holds.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"Zly\r\ntri\r\n", "počet sloupců není celé číslo („tri“)"},
        {"Nula\r\n0\r\n;\r\n2000000000\r\nx\r\n", "počet sloupců není kladné celé číslo („0“)"},
        {"Zaporny\r\n-3\r\n;\r\n5\r\n", "počet sloupců není kladné celé číslo („-3“)"},
        {"Velky\r\n2000000000\r\nA\r\nB\r\n",
         "hlavička ohlašuje 2000000000 sloupců, soubor jich smí mít nejvýše 1000"},
        {"Kratky\r\n1000\r\nA\r\nB\r\n", "soubor končí v hlavičce po 2 z ohlášených 1000 sloupců"},
    };
    for (const auto& [bytes, reason] : bad) {
        writeBytes(dir, "Cis_054.FST", bytes);
        TKodPopisMN none;
        try {
            LoadStandardCodeList(joinPath(dir, "Cis_054.FST"), none);
            ADD_FAILURE() << "no error for " << bytes;
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), reason);
        }
        EXPECT_EQ(none.GetCount(), 0);
    }
}

// Data files that are there but give no records, or no compartments, in an IS 98 folder walked
// from the header load and again after a restart: each is told with its folder and what is wrong,
// reads nothing (no record that consumes no byte, however many the header announces), the other
// files load at the header load, and the walk of the restart is refused. A file that does not read
// is told with the system's reason. A file without ODD reads whole, into compartment 0.
TEST_F(ExchangeReaderTest, ADamagedDataFileIsToldWithItsFolderAndRefusesTheWalk) {
    const std::string noColumns = ";\r\n$\r\n0\r\n2000000000\r\n";
    struct Case {
        const char* name;
        const char* file;
        std::string bytes; // empty: the file cannot be read
        std::vector<int> loaded;
        std::string told; // what is wrong with the file, or the sentence of one that reads whole
        bool whole = false;
    };
    const std::vector<Case> cases = {
        {"stands without columns", "PP.FST", noColumns, {5, 6}, msg::ColumnCountNotPositive("0")},
        {"a column count without a digit",
         "PP.FST",
         ";\r\n$\r\nx\r\nODD\r\n1\r\n4\r\n",
         {5, 6},
         msg::ColumnCountNotPositive("x")},
        {"a column count too large",
         "PP.FST",
         ";\r\n$\r\n99999999999\r\nODD\r\n1\r\n4\r\n",
         {5, 6},
         msg::ColumnCountTooLarge("99999999999")},
        {"a negative column count",
         "PP.FST",
         ";\r\n$\r\n-5\r\nODD\r\nDIL\r\nPOR\r\nPSK\r\nETAZ\r\n1\r\n4;a;1;1;1\r\n",
         {5, 6},
         msg::ColumnCountNegative("-5")},
        {"a column count whose names the file cannot hold",
         "PP.FST",
         ";\r\n$\r\n1000\r\nODD\r\n1\r\n4\r\n",
         {5, 6},
         msg::ColumnsBeyondFile(1000)},
        {"more columns than a file may have",
         "PP.FST",
         ";\r\n$\r\n2000000000\r\n" + repeated("\r\n", 100),
         {5, 6},
         msg::TooManyColumns(2000000000, kExchangeMaxColumns)},
        {"a record count without a digit",
         "BZL.FST",
         ";\r\n$\r\n4\r\nODD\r\nDIL\r\nPOR\r\nBZL\r\nx\r\n5;a;1;1\r\n",
         {4, 6},
         msg::RecordCountNotInteger("x")},
        {"a negative record count",
         "BZL.FST",
         ";\r\n$\r\n4\r\nODD\r\nDIL\r\nPOR\r\nBZL\r\n-5\r\n5;a;1;1\r\n",
         {4, 6},
         msg::RecordCountNegative("-5")},
        {"a file that cannot be read", "BZL.FST", "", {4, 6}, ""},
        {"other land without ODD",
         "JP.FST",
         exchangeDataFile({"DIL", "POR", "JP"}, {{"a", "1", "1"}}),
         {0, 4, 5},
         msg::DataFileWithoutCompartments("JP.FST"),
         true},
        {"owners without columns", "Maj.FST", noColumns, {4, 5, 6}, msg::ColumnCountNotPositive("0")},
    };
    // The program's decision types, which the unit's code-list root reads when it is made.
    writeTable(
        folder("prog/ciselnik"), "CisDokum.DB",
        {{"Typ_Dokum", FieldType::Alpha, 2}, {"Kod", FieldType::Alpha, 4}, {"Popis", FieldType::Alpha, 40}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = folder(std::string("damaged ") + c.name);
        writeBytes(dir, "PP.FST",
                   exchangeDataFile({"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR"},
                                    {{"4", "a", "1", "1", "1", "SM"}}));
        writeBytes(dir, "BZL.FST", exchangeDataFile({"ODD", "DIL", "POR", "BZL"}, {{"5", "a", "1", "1"}}));
        writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "POR", "JP"}, {{"6", "a", "1", "1"}}));
        writeBytes(dir, "KATALOG.FST", "1998\r\n");
        writeBytes(dir, "Maj.FST", exchangeDataFile({"MAJ_KOD", "MAJ_NAZ"}, {{"7", "Obec"}}));
        std::filesystem::remove(joinPath(dir, c.file));
        if (c.bytes.empty()) // opens, but every read fails (the process's memory at address 0), root or not
            std::filesystem::create_symlink("/proc/self/mem", joinPath(dir, c.file));
        else
            writeBytes(dir, c.file, c.bytes);
        const bool unread = c.bytes.empty();
        const std::string told =
            unread    ? sources_messages::DataFileNotRead(joinPath(dir, c.file),
                                                          platform_messages::DiskIoError(), false)
            : c.whole ? c.told
                      : sources_messages::DataFileNotWhole(joinPath(dir, c.file), c.told, false);
        ScriptedDialogs dialogs;
        TLesniCelek unit;
        unit.DetectDataSource(false, dir, false, false);
        ASSERT_EQ(unit.StoredDataKind(), DataKindExchange2);
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run ? "after a restart" : "from the header load");
            if (run)
                unit.RestartLoading();
            else
                unit.LoadLHCHeader();
            std::vector<int> loaded;
            for (int guard = 0; guard < 10; ++guard) {
                if (TOddeleni* o = unit.GetLHC()->GetOddeleni()) loaded.push_back(o->GetODD());
                if (unit.IsEndOfData()) break;
                unit.LoadNextCompartment(false);
            }
            EXPECT_TRUE(unit.IsEndOfData());
            EXPECT_EQ(loaded, run && !c.whole ? std::vector<int>{} : c.loaded);
            EXPECT_EQ(unit.WalkRefused, run && !c.whole);
        }
        // One box for the header load, one for the restart.
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{told, told}));
        EXPECT_EQ(unit.GetciselKadexOwnEnt()->GetmajetkyMN()->GetCount(),
                  std::string(c.file) == "Maj.FST" ? 0 : 1);
    }
}

} // namespace
} // namespace ruxa::testing

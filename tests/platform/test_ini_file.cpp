#include <gtest/gtest.h>

#include "fixtures/temp_dir.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"

using namespace ruxa;
using ruxa::testing::slurp;
using ruxa::testing::TempDir;

namespace {
// A cp1250 ini file as the Windows program leaves it.
const std::string kIni = utf8ToCp1250("; nastavení programu\r\n"
                                      "[Database]\r\n"
                                      "Data=C:\\LHP\\DATA\\\r\n"
                                      "  TCiselnik = \"D:\\Číselník\\\" \r\n"
                                      "Data=D:\\druhý\r\n"
                                      "Prazdny=\r\n"
                                      "Cislo=0x1F\r\n"
                                      "Spatne=12a\r\n"
                                      "\r\n"
                                      "[Sestavy]\r\n"
                                      "Jazyk= Nemecky \r\n"
                                      "Uvozovky='jen jedny' \r\n"
                                      "Nevyvazene=\"ab\r\n"
                                      "\r\n"
                                      "; konec\r\n");
} // namespace

TEST(IniFile, ReadsPrivateProfileSemantics) {
    TempDir t;
    t.write("Qev.INI", kIni);
    IniFile ini(t.file("qev.ini"));
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"database", "DATA", "C:\\LHP\\DATA\\"},     // first of duplicate keys wins, backslashes kept
        {"DATABASE", "tciselnik", "D:\\Číselník\\"}, // one pair of quotes stripped, cp1250 decoded
        {"Database", "Prazdny", ""},
        {"Sestavy", "Jazyk", "Nemecky"},
        {"Sestavy", "Uvozovky", "jen jedny"},
        {"Sestavy", "Nevyvazene", "\"ab"},
        {"Sestavy", "Chybi", "default"},
        {"Nic", "Data", "default"},
    };
    for (auto& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "default"), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(ini.readInteger("Database", "Cislo", 0), 31);
    EXPECT_EQ(ini.readInteger("Database", "Spatne", 7), 7);
    EXPECT_TRUE(ini.sectionExists("sestavy"));
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Database", "Sestavy"}));
    EXPECT_EQ(ini.keys("database"),
              (std::vector<std::string>{"Data", "TCiselnik", "Prazdny", "Cislo", "Spatne"}));
}

TEST(IniFile, MissingFileGivesDefaults) {
    TempDir t;
    IniFile ini(t.file("nic.ini"));
    EXPECT_EQ(ini.readString("A", "B", "x"), "x");
    EXPECT_EQ(ini.readInteger("A", "B", 5), 5);
    EXPECT_TRUE(ini.readBool("A", "B", true));
    EXPECT_FALSE(fileExists(t.file("nic.ini")));
}

TEST(IniFile, WriteKeepsCommentsOrderAndLineEnds) {
    TempDir t;
    std::string p = t.write("Ruxa.ini", kIni);
    IniFile ini(p);
    ini.writeString("sestavy", "jazyk", "Česky");          // existing key: its spelling kept
    ini.writeString("Sestavy", "Novy", "1");               // new key: after the last line of the section
    ini.writeString("Vypoctene LHC", "LHC_KOD", "123456"); // new section at the end
    std::string expected = utf8ToCp1250("; nastavení programu\r\n"
                                        "[Database]\r\n"
                                        "Data=C:\\LHP\\DATA\\\r\n"
                                        "  TCiselnik = \"D:\\Číselník\\\" \r\n"
                                        "Data=D:\\druhý\r\n"
                                        "Prazdny=\r\n"
                                        "Cislo=0x1F\r\n"
                                        "Spatne=12a\r\n"
                                        "\r\n"
                                        "[Sestavy]\r\n"
                                        "Jazyk=Česky\r\n"
                                        "Uvozovky='jen jedny' \r\n"
                                        "Nevyvazene=\"ab\r\n"
                                        "Novy=1\r\n"
                                        "\r\n"
                                        "; konec\r\n"
                                        "[Vypoctene LHC]\r\n"
                                        "LHC_KOD=123456\r\n");
    EXPECT_EQ(slurp(p), expected);
    // Another reader sees what was written.
    EXPECT_EQ(IniFile(p).readString("VYPOCTENE LHC", "lhc_kod"), "123456");

    ini.deleteKey("Sestavy", "Novy");
    ini.eraseSection("Database");
    IniFile again(p);
    EXPECT_FALSE(again.sectionExists("Database"));
    EXPECT_FALSE(again.valueExists("Sestavy", "Novy"));
    EXPECT_EQ(again.readString("Sestavy", "Jazyk"), "Česky");
}

TEST(IniFile, UnixLineEndsStayUnix) {
    TempDir t;
    std::string p = t.write("a.ini", "[A]\nx=1\n");
    IniFile(p).writeString("A", "y", "2");
    EXPECT_EQ(slurp(p), "[A]\nx=1\ny=2\n");
}

TEST(IniFile, FailedWriteLeavesOldFile) {
    TempDir t;
    // A file name as long as a name may be: its temporary cannot be created.
    std::string p = t.write(std::string(250, 'r') + ".ini", kIni);
    IniFile ini(p);
    EXPECT_THROW(ini.writeString("Sestavy", "Jazyk", "x"), FileError);
    EXPECT_EQ(slurp(p), kIni);
    EXPECT_EQ(ini.readString("Sestavy", "Jazyk"), "Nemecky"); // the object keeps the file's state
}

/*
 * Runs IniFile against real files in a temporary directory and compares whole file contents byte
 * for byte after the changes. Several cases start from one cp1250 text with CRLF line ends, so a
 * single expected string covers both the changed lines and the ones that must stay. Errors are
 * provoked by input the class has to refuse, by file permissions, and by the fault switches of
 * file_faults, which a test arms before the write and resets afterwards. The later cases cover
 * several writers on one file and batches that must land in a single rename.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "fixtures/processes.h"
#include "fixtures/temp_dir.h"
#include "platform/file_rewrite.h"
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
    // The name differs in case from the one written above, so on a case-sensitive file system the
    // reads below succeed only if IniFile looks the file up regardless of case.
    IniFile ini(t.file("qev.ini"));
    // Each row is read with "default" as the fallback. Prazdny therefore shows that a key with
    // nothing after its equals sign yields an empty text, while a missing key or section yields
    // the fallback. Blanks around a value are dropped, and a quote without its partner stays part
    // of the value.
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
    // A 0x prefix is read as hexadecimal: 0x1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(ini.readInteger("Database", "Cislo", 0), 31);
    // A number followed by other characters counts as no number at all: 12a gives the fallback 7,
    // not 12.
    EXPECT_EQ(ini.readInteger("Database", "Spatne", 7), 7);
    EXPECT_TRUE(ini.sectionExists("sestavy"));
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Database", "Sestavy"}));
    // The names come in file order and in the file's spelling. Data stands twice in the section
    // but is listed once, at its first place.
    EXPECT_EQ(ini.keys("database"),
              (std::vector<std::string>{"Data", "TCiselnik", "Prazdny", "Cislo", "Spatne"}));
}

TEST(IniFile, MissingFileGivesDefaults) {
    TempDir t;
    IniFile ini(t.file("nic.ini"));
    EXPECT_EQ(ini.readString("A", "B", "x"), "x");
    EXPECT_EQ(ini.readInteger("A", "B", 5), 5);
    EXPECT_TRUE(ini.readBool("A", "B", true));
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(fileExists(t.file("nic.ini")));
}

TEST(IniFile, WriteKeepsCommentsOrderAndLineEnds) {
    TempDir t;
    std::string p = t.write("Ruxa.ini", kIni);
    IniFile ini(p);
    ini.writeString("sestavy", "jazyk", "Česky");          // existing key: its spelling kept
    ini.writeString("Sestavy", "Novy", "1");               // new key: after the last line of the section
    ini.writeString("Vypoctene LHC", "LHC_KOD", "123456"); // new section at the end
    // The rewritten Jazyk line loses the blanks that stood around its value, while the indented
    // TCiselnik line and the second Data line keep theirs. Novy goes before the blank line that
    // closes the section, so the trailing comment remains behind it.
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
    // A fresh object makes the checks read the file and not what ini holds in memory.
    IniFile again(p);
    EXPECT_FALSE(again.sectionExists("Database"));
    EXPECT_FALSE(again.valueExists("Sestavy", "Novy"));
    EXPECT_EQ(again.readString("Sestavy", "Jazyk"), "Česky");
}

TEST(IniFile, UnixLineEndsStayUnix) {
    TempDir t;
    std::string p = t.write("a.ini", "[A]\nx=1\n");
    // The added line takes the line end the file already uses, here a bare LF.
    IniFile(p).writeString("A", "y", "2");
    EXPECT_EQ(slurp(p), "[A]\nx=1\ny=2\n");
}

TEST(IniFile, FailedWriteLeavesOldFile) {
    TempDir t;
    // A file name as long as a name may be: its temporary cannot be created.
    std::string p = t.write(std::string(250, 'r') + ".ini", kIni);
    // 250 letters and ".ini" make 254 bytes, one below the usual limit of 255, so a temporary name
    // longer by two or more characters cannot be opened.
    IniFile ini(p);
    EXPECT_THROW(ini.writeString("Sestavy", "Jazyk", "x"), FileError);
    EXPECT_EQ(slurp(p), kIni);
    EXPECT_EQ(ini.readString("Sestavy", "Jazyk"), "Nemecky"); // the object keeps the file's state

    // A disk that fails to sync the new file.
    std::string q = t.write("Ruxa.ini", kIni);
    IniFile other(q);
    // Arms the first sync from now on to fail with EIO; the message expected below carries the
    // text for that error.
    file_faults::failNth(file_faults::Op::Sync, 1, EIO);
    try {
        other.writeString("Sestavy", "Jazyk", "x");
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Soubor " + q + " nelze zapsat: chyba čtení nebo zápisu na disk.");
    }
    // Disarms the fault even if the write never got as far as a sync, so that it cannot hit a
    // later test.
    file_faults::reset();
    EXPECT_EQ(slurp(q), kIni);
    EXPECT_EQ(other.readString("Sestavy", "Jazyk"), "Nemecky");
}

TEST(IniFile, AWriteChangesOnlyTheBytesOfItsLine) {
    TempDir t;
    // Bytes that cp1250 leaves undefined, and a path someone stored in UTF-8.
    const std::string odd = "; \x81\x83\x88\x90\x98\r\n";
    const std::string utf8Path = "Data=C:\\Dokumenty\\P\xC5\x99\xC3\xADli\xC5\xA1\\\r\n";
    // None of these bytes may change. Decoding the whole file and encoding it again would put the
    // undefined bytes and the UTF-8 path at risk, so the lines a write does not concern have to be
    // carried over raw.
    const std::string head = "[Cesty]\r\n" + odd + utf8Path;
    std::string p = t.write("qev.ini", head + "Jazyk=cz\r\n\r\n[A]\nx=1");
    IniFile ini(p);
    ini.writeString("Cesty", "Jazyk", "Čeština");
    ini.writeString("A", "x", "2");
    ini.writeString("A", "y", "3");
    // The last line had no line end and needs one once y follows it. It gets CRLF, although the
    // [A] line just above ends in LF.
    EXPECT_EQ(slurp(p), head + "Jazyk=" + utf8ToCp1250("Čeština") + "\r\n\r\n[A]\nx=2\r\ny=3\r\n");
}

TEST(IniFile, TwoObjectsOnOneFileKeepEachOthersKeys) {
    TempDir t;
    std::string p = t.file("LHPDATA.INI");
    // Both objects are built while the file does not exist, so neither learns the other's keys at
    // construction. The first write creates the file, and with no line ends to follow it uses
    // CRLF.
    IniFile a(p), b(p);
    a.writeString("Database", "Data", "C:\\LHP");
    b.writeString("Database", "TCiselnik", "D:\\CIS");
    a.deleteKey("Nic", "x"); // nothing to delete: no write
    EXPECT_EQ(slurp(p), "[Database]\r\nData=C:\\LHP\r\nTCiselnik=D:\\CIS\r\n");
    EXPECT_EQ(b.readString("Database", "Data"), "C:\\LHP"); // b read the file before writing

    // Erasing from a file that does not exist is no change either, so no empty file may appear.
    IniFile missing(t.file("jiny.ini"));
    missing.eraseSection("A");
    EXPECT_FALSE(fileExists(t.file("jiny.ini")));
}

TEST(IniFile, RefusesWhatWouldAddLinesNeverReadBackOrLoseCharacters) {
    TempDir t;
    std::string p = t.write("a.ini", "[A]\r\nx=1\r\n");
    IniFile ini(p);
    // The message column holds only the part that differs; the loop adds the common beginning and
    // the full stop. Written as it stands, "1\r\n[B]" would open a new section at the next
    // reading, and key "x=y" with value 1 would read back as key x with value "y=1". In the last
    // row the letters of Łódź do exist in cp1250; it is 東京 that causes the refusal.
    struct Case {
        const char *section, *key, *value, *message;
    } cases[] = {
        {"A", "x", "1\r\n[B]", "hodnotu klíče „x“: obsahuje konec řádku"},
        {"A", "x", "a\nb", "hodnotu klíče „x“: obsahuje konec řádku"},
        {"A]B", "x", "1", "sekci „A]B“: název sekce nesmí obsahovat „]“ ani konec řádku"},
        {"A\r\nB", "x", "1", "sekci „A\r\nB“: název sekce nesmí obsahovat „]“ ani konec řádku"},
        {"A", "x=y", "1", "klíč „x=y“: název klíče nesmí obsahovat „=“ ani konec řádku"},
        {"A", "x", "Łódź 東京", "text „Łódź 東京“: kódová stránka souboru (1250) nemá všechny jeho znaky"},
    };
    for (const Case& c : cases) {
        try {
            ini.writeString(c.section, c.key, c.value);
            ADD_FAILURE() << "not refused: " << c.message;
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), "Do souboru " + p + " nelze zapsat " + c.message + ".");
        }
    }
    EXPECT_EQ(slurp(p), "[A]\r\nx=1\r\n");

    ::chmod(p.c_str(), 0444);
    // Replacing a file by rename needs write permission on its directory, not on the file itself,
    // so mode 0444 alone would not stop the rewrite. The class has to check for it and report it.
    try {
        ini.writeString("A", "x", "2");
        ADD_FAILURE() << "a read-only file written";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Soubor " + p + " je jen pro čtení, nelze jej změnit.");
    }
    EXPECT_EQ(slurp(p), "[A]\r\nx=1\r\n");
}

TEST(IniFile, ProcessesWritingAtOnceKeepEveryKey) {
    TempDir t;
    std::string p = t.write("qev.ini", "[Procesy]\r\n");
    ruxa::testing::StartLine start;
    std::vector<pid_t> children;
    for (int i = 0; i < 8; ++i)
        children.push_back(ruxa::testing::spawn([&, i] {
            IniFile ini(p); // read before any other process wrote
            // Holds the child until the parent opens the line, so that the eight processes write
            // at about the same time and not one after another.
            start.wait();
            // Each child writes only keys of its own, P0_0 to P0_4 for the first, so a key missing
            // at the end means that one process overwrote the work of another.
            for (int round = 0; round < 5; ++round)
                ini.writeInteger("Procesy", "P" + std::to_string(i) + "_" + std::to_string(round), i);
            return 0;
        }));
    start.open();
    // The exit codes are collected before the file is read, so the count below sees finished
    // writes.
    for (int code : ruxa::testing::exitCodes(children)) EXPECT_EQ(code, 0);
    IniFile ini(p);
    // 8 processes times 5 rounds make 40 keys; one lost update would leave fewer.
    EXPECT_EQ(ini.keys("Procesy").size(), 40u);
    EXPECT_EQ(ini.readInteger("Procesy", "P7_4", -1), 7);
}

// Several values go in one rewrite, all or none; several keys go with every copy of them, and a
// section left empty goes too.
TEST(IniFile, ManyValuesAndKeysChangeInOneRewrite) {
    TempDir t;
    // A1_LHC_KOD stands twice on purpose: writing changes the first copy only and keeps "stary",
    // while deleting removes both.
    const std::string base = "[Vypoctene LHC]\r\nA1_LHC_KOD=1\r\nEtat_32e=induktivni\r\nA1_LHC_KOD=stary\r\n"
                             "[Sestavy]\r\njazyk=cesky\r\n";
    // One entry for each situation: an existing key, a new key in an existing section, a key of
    // another section, and a section that has yet to be made.
    const std::vector<IniFile::Entry> entries = {{"Vypoctene LHC", "A1_LHC_KOD", "2"},
                                                 {"Vypoctene LHC", "A2_LHC_KOD", "2"},
                                                 {"Sestavy", "jazyk", "nemecky"},
                                                 {"Nova", "klic", "hodnota"}};
    struct Case {
        const char* name;
        std::function<void(IniFile&)> change;
        std::string after;
    };
    const Case cases[] = {
        {"values", [&](IniFile& ini) { ini.writeStrings(entries); },
         "[Vypoctene LHC]\r\nA1_LHC_KOD=2\r\nEtat_32e=induktivni\r\nA1_LHC_KOD=stary\r\nA2_LHC_KOD=2\r\n"
         "[Sestavy]\r\njazyk=nemecky\r\n[Nova]\r\nklic=hodnota\r\n"},
        {"keys of a section that keeps one",
         [](IniFile& ini) {
             // A2_LHC_KOD is not in the file; a missing key is skipped and does not stop the
             // others from being deleted.
             ini.deleteKeys("Vypoctene LHC", {"A1_LHC_KOD", "A2_LHC_KOD"});
         },
         "[Vypoctene LHC]\r\nEtat_32e=induktivni\r\n[Sestavy]\r\njazyk=cesky\r\n"},
        {"every key of a section",
         [](IniFile& ini) {
             ini.deleteKeys("Vypoctene LHC", {"A1_LHC_KOD", "etat_32E"});
         },
         "[Sestavy]\r\njazyk=cesky\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = t.write("Ruxa.ini", base);
        IniFile ini(path);
        // A second rename would fail: there is none.
        file_faults::failNth(file_faults::Op::Rename, 2, EIO);
        c.change(ini);
        // The fault is still armed, which proves the second rename was never reached and the whole
        // batch went in one replacement.
        EXPECT_TRUE(file_faults::pending());
        file_faults::reset();
        EXPECT_EQ(slurp(path), c.after);

        // A failing rewrite leaves the file as it was.
        t.write("Ruxa.ini", base);
        IniFile again(path);
        file_faults::failNth(file_faults::Op::Rename, 1, ENOSPC);
        EXPECT_THROW(c.change(again), FileError);
        file_faults::reset();
        EXPECT_EQ(slurp(path), base);
    }
    // A value that would not read back refuses the whole change.
    const std::string path = t.write("Ruxa.ini", base);
    // The first entry is valid by itself, yet it must not be written: all entries have to be
    // checked before the file is touched.
    EXPECT_THROW(IniFile(path).writeStrings({{"Sestavy", "jazyk", "x"}, {"Sestavy", "a=b", "y"}}), FileError);
    EXPECT_EQ(slurp(path), base);
}

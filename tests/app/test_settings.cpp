/*
 * Runs the shell's set-up, helper and end-of-run functions against a sandbox folder tree and
 * checks the outcome in the shared state returned by glo(). The table-driven part writes ini files
 * and folders, calls SetUpPathsAndIni, then compares folders, switches, database paths and dialog
 * texts with the expected row. The later tests call SetUpPathsAndIni twice to see what a repeated
 * set-up does, or set fields of glo() by hand before calling a single function. ScriptedDialogs
 * collects the messages shown, and databaseHooks() lets a test record database calls instead of
 * needing real tables. Inputs have to be in place before the call under test, because set-up reads
 * the files and folders at that moment.
 */
#include <gtest/gtest.h>

#include "app/settings.h"
#include "app_test_support.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {
namespace {

using test::ShellSandbox;

// "{T}" stands for the sandbox root, "{TU}" for it upper-cased, "{P}" for the program folder.
std::string expand(std::string s, const ShellSandbox& box) {
    // The upper-cased root is needed because set-up upper-cases the folders it takes from qev.ini.
    // With a root of /tmp/a, "{TU}/LHP/DATA" becomes "/TMP/A/LHP/DATA", while "{T}/ZYP/Ciselnik"
    // keeps the root's own spelling.
    s = replaceAll(s, "{TU}", upperCase(box.root));
    s = replaceAll(s, "{T}", box.root);
    s = replaceAll(s, "{P}", box.programDir);
    return s;
}

// One row of the table: the inputs first, then the expected state. Rows are filled by position, so
// a new field must be added at the same place in every row. The texts for folders may hold the
// placeholders that expand() replaces.
struct SettingsCase {
    const char* name;
    const char* qevData;     // qev.ini [Database] Data
    const char* qevCodeList; // qev.ini [Database] TCiselnik, nullptr: none
    bool rootCodeList;       // the workstation's shared code-list folder exists
    bool programCodeList;    // "Ciselnik" beside the program exists
    // The name "x" means that no such file is written; the same holds for ruxaIni.
    const char* phsIni;      // file below the root, then its content
    const char* phsContent;
    const char* ruxaIni; // file below the root (relative paths land in the current folder)
    const char* ruxaContent;
    // Expected.
    bool result;
    const char* dataDir;
    const char* phsDir;
    const char* workDir;
    const char* codeListDir;
    bool nationalPark, odvoz, german, etat32e;
};

// Only the exact value "ANO" switches a flag on, so this text gives nationalPark true and odvoz
// false. The row PhsSwitchesExactCase swaps the two values and expects the opposite, with the
// section, key and file names in another case to show that those may differ.
const char* const kPhs = "[ObecneParametry]\r\nVerzeProTormanov=ANO\r\nODVOZ_TEZzHS=ano\r\n";
// The quotes and blanks around the language must not stop it from being recognised as German. The
// Etat_32e value does depend on case: "induktivni" sets the box, "Induktivni" in a later row
// clears it.
const char* const kRuxa = "[Sestavy]\r\nJazyk=\" Nemecky \"\r\n[Vypoctene LHC]\r\nEtat_32e=induktivni\r\n";

// The data folder is the qev.ini value without "path=", which is dropped even in mid-path:
// "X:\PATH=Y" gives "X:\Y". The phs folder replaces the last part of the data folder with PHS, and
// the working folder appends Tabulky with a closing separator. So "C:\LHP\DATA\" keeps its
// trailing backslash, yields "C:\LHP\PHS" and gets no doubled separator before Tabulky. The
// code-list folder from qev.ini is accepted although the test never creates it, whereas the other
// two candidates count only when they exist.
const SettingsCase kCases[] = {
    {"WindowsPathPrefixLowerCase", "path=c:\\lhp\\data", nullptr, false, true, "C:/LHP/PHS/phs.ini", kPhs,
     "C:/LHP/DATA/Tabulky/Ruxa.ini", kRuxa, true, "C:\\LHP\\DATA", "C:\\LHP\\PHS", "C:\\LHP\\DATA\\Tabulky\\",
     "{P}Ciselnik", true, false, true, true},
    {"LinuxPathPrefixLowerCase", "path={T}/lhp/data", nullptr, false, true, "lhp/PHS/phs.ini", kPhs,
     "lhp/data/Tabulky/Ruxa.ini", kRuxa, true, "{TU}/LHP/DATA", "{TU}/LHP/PHS", "{TU}/LHP/DATA/Tabulky/",
     "{P}Ciselnik", true, false, true, true},
    {"WindowsTrailingBackslash", "C:\\LHP\\DATA\\", nullptr, false, true, "x", "", "x", "", true,
     "C:\\LHP\\DATA\\", "C:\\LHP\\PHS", "C:\\LHP\\DATA\\Tabulky\\", "{P}Ciselnik", false, false, false,
     false},
    {"PrefixInsidePath", "X:\\PATH=Y", nullptr, false, true, "x", "", "x", "", true, "X:\\Y", "X:\\PHS",
     "X:\\Y\\Tabulky\\", "{P}Ciselnik", false, false, false, false},
    {"LinuxPrefixInsidePath", "{T}/PATH=y", nullptr, false, true, "x", "", "x", "", true, "{TU}/Y",
     "{TU}/PHS", "{TU}/Y/Tabulky/", "{P}Ciselnik", false, false, false, false},
    // Without a drive or folder part there is no working folder: no phs.ini and no Ruxa.ini, not
    // even one in the current folder.
    {"DriveOnly", "C:", nullptr, false, true, "PHS/phs.ini", kPhs, "Ruxa.ini", kRuxa, true, "C:", "", "",
     "{P}Ciselnik", false, false, false, false},
    {"BareName", "DATA", nullptr, false, true, "PHS/phs.ini", kPhs, "Ruxa.ini", kRuxa, true, "DATA", "", "",
     "{P}Ciselnik", false, false, false, false},
    // Case matters for the phs.ini switches.
    {"PhsSwitchesExactCase", "{T}/lhp/data", nullptr, false, true, "lhp/phs/PHS.INI",
     "[obecneparametry]\r\nVerzeProTormanov=ano\r\nodvoz_tezzhs=ANO\r\n", "x", "", true, "{TU}/LHP/DATA",
     "{TU}/LHP/PHS", "{TU}/LHP/DATA/Tabulky/", "{P}Ciselnik", false, true, false, false},
    {"OtherLanguageAndEtat", "{T}/lhp/data", nullptr, false, true, "x", "", "lhp/data/Tabulky/Ruxa.ini",
     "[Sestavy]\r\nJazyk=cesky\r\n[Vypoctene LHC]\r\nEtat_32e=Induktivni\r\n", true, "{TU}/LHP/DATA",
     "{TU}/LHP/PHS", "{TU}/LHP/DATA/Tabulky/", "{P}Ciselnik", false, false, false, false},
    // Code-list folder candidates: the last one found wins.
    {"CodeListOnlyFromQev", "{T}/d", "path={T}/cis", false, false, "x", "", "x", "", true, "{TU}/D",
     "{TU}/PHS", "{TU}/D/Tabulky/", "{TU}/CIS", false, false, false, false},
    {"CodeListSharedFolderBeatsQev", "{T}/d", "path={T}/cis", true, false, "x", "", "x", "", true, "{TU}/D",
     "{TU}/PHS", "{TU}/D/Tabulky/", "{T}/ZYP/Ciselnik", false, false, false, false},
    {"CodeListBesideProgramBeatsAll", "{T}/d", "path={T}/cis", true, true, "x", "", "x", "", true, "{TU}/D",
     "{TU}/PHS", "{TU}/D/Tabulky/", "{P}Ciselnik", false, false, false, false},
    {"NoCodeListFolder", "{T}/d", nullptr, false, false, "x", "", "x", "", false, "{TU}/D", "{TU}/PHS",
     "{TU}/D/Tabulky/", "", false, false, false, false},
};

// GoogleTest finds this overload through the namespace of SettingsCase, so both must stay in the
// same one. Without it a failing row would be printed as raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsTable : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsTable, SetUpPathsAndIni) {
    const SettingsCase& c = GetParam();
    ShellSandbox box;
    ScriptedDialogs dialogs;
    std::string qev = "[Database]\r\nData=" + expand(c.qevData, box) + "\r\n";
    // The null check must come first, since a std::string cannot be built from a null pointer.
    if (c.qevCodeList) qev += "TCiselnik=" + expand(c.qevCodeList, box) + "\r\n";
    box.write("prog/qev.ini", qev);
    if (c.rootCodeList) box.mkdir("ZYP/Ciselnik");
    // Created in lower case while the expected value ends in "Ciselnik": the folder is found
    // whatever its case, and the setting keeps the program's own spelling.
    if (c.programCodeList) box.mkdir("prog/ciselnik");
    // Converted to std::string so that the characters are compared; comparing two const char*
    // values would compare addresses.
    if (std::string(c.phsIni) != "x") box.write(c.phsIni, c.phsContent);
    if (std::string(c.ruxaIni) != "x") box.write(c.ruxaIni, c.ruxaContent);

    SetUpOptions options;
    // The folder is named in every row, but it exists only when rootCodeList is set, so its
    // existence decides whether it is chosen.
    options.rootCodeListDir = box.root + "/ZYP/Ciselnik";
    // The 32e box is set or cleared by every set-up; the language only ever switches to German.
    glo().Options.CB32eInd = true;
    EXPECT_EQ(SetUpPathsAndIni(options), c.result);

    const ShellState& g = glo();
    EXPECT_EQ(g.ProgramDir, box.programDir);
    EXPECT_EQ(applicationObject().helpFile(), box.programDir + "Ruxa.txt");
    EXPECT_EQ(g.DataDir, expand(c.dataDir, box));
    EXPECT_EQ(g.PhsDir, expand(c.phsDir, box));
    EXPECT_EQ(g.WorkDir, expand(c.workDir, box));
    EXPECT_EQ(g.CodeListDir, expand(c.codeListDir, box));
    EXPECT_EQ(g.NationalParkEdition, c.nationalPark);
    EXPECT_EQ(g.OdvozTezZHs, c.odvoz);
    EXPECT_EQ(g.GermanCaptions, c.german);
    EXPECT_EQ(g.Options.CB32eInd, c.etat32e);
    // The three database settings must follow the folders just computed: code lists, working
    // tables and PHS data.
    EXPECT_EQ(g.DBCiselnik.path, g.CodeListDir);
    EXPECT_EQ(g.DBPracovni.path, g.WorkDir);
    EXPECT_EQ(g.DBPHS.path, g.PhsDir);
    // A missing code-list folder is the one failure in the table, and it must show exactly one
    // message. The successful rows must stay silent.
    if (c.result)
        EXPECT_TRUE(dialogs.texts().empty());
    else
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Chybí adresář číselníků !  "});
}

// The row name becomes part of the test name, so it must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SettingsCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(Settings, DatabasesAndPasswordThroughTheTableLayer) {
    ShellSandbox box;
    ScriptedDialogs dialogs;
    // Without a code-list folder set-up would return false and show a message, which would fail
    // the assertions below.
    box.mkdir("prog/Ciselnik");
    box.write("prog/qev.ini", "[Database]\r\nData=" + box.root + "/d\r\n");
    std::vector<std::string> calls;
    databaseHooks().addPassword = [&](const std::string& pw) { calls.push_back("password " + pw); };
    databaseHooks().closeDatabase = [&](DatabaseAliasSetting& db) { calls.push_back("close " + db.alias); };
    databaseHooks().setAliasPath = [&](DatabaseAliasSetting& db) {
        calls.push_back("path " + db.alias);
        // Marks the database as connected, as an opened one would be. The second set-up has
        // something to close only because of this.
        db.connected = true;
    };
    ASSERT_TRUE(SetUpPathsAndIni());
    // A second set-up closes the connected databases before their folders change.
    box.write("prog/qev.ini", "[Database]\r\nData=" + box.root + "/d\r\nHesloChranenychTabulek=Xy\r\n");
    ASSERT_TRUE(SetUpPathsAndIni());
    // The order is part of the check: the password is handed over before any path is set, and each
    // database is closed right before its own path changes. The first run has no
    // HesloChranenychTabulek key and so expects the built-in password; the second expects the one
    // from the file.
    EXPECT_EQ(calls, (std::vector<std::string>{"password Qz", "path RuxaCiselnik", "path RuxaPracovni",
                                               "path RuxaPHS", "password Xy", "close RuxaCiselnik",
                                               "path RuxaCiselnik", "close RuxaPracovni", "path RuxaPracovni",
                                               "close RuxaPHS", "path RuxaPHS"}));
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST(Settings, WorkingFolderIsCreatedInAnExistingDataFolderOnly) {
    ShellSandbox box;
    ScriptedDialogs dialogs;
    box.mkdir("prog/Ciselnik");
    box.mkdir("lhp/data");
    // The path is written in upper case on purpose while the folder on disk is lhp/data. Set-up
    // must find the existing folder and create Tabulky inside it, not build a second tree named
    // LHP.
    box.write("prog/qev.ini", "[Database]\r\nData=" + box.root + "/LHP/DATA\r\n");
    SetUpPathsAndIni();
    EXPECT_TRUE(box.exists("lhp/data/Tabulky"));
    EXPECT_FALSE(box.exists("LHP"));

    box.write("prog/qev.ini", "[Database]\r\nData=" + box.root + "/gone/data\r\n");
    SetUpPathsAndIni();
    EXPECT_FALSE(box.exists("gone"));
}

// The program folder may be read-only: the chosen data folder is then kept in the per-user
// qev.ini, and the next start must read it from there, not the one beside the program.
TEST(Settings, ThePerUserQevIniWinsOverTheOneBesideTheProgram) {
    ShellSandbox box;
    ScriptedDialogs dialogs;
    box.mkdir("prog/Ciselnik");
    box.mkdir("beside/data");
    box.mkdir("own/data");
    box.write("prog/qev.ini", "[Database]\r\nData=" + box.root + "/beside/data\r\n");
    SetUpPathsAndIni();
    EXPECT_TRUE(glo().DataDir.ends_with("/BESIDE/DATA")) << glo().DataDir; // folder values are upper-cased

    // The file beside the program stays in place, so the second set-up has both to choose from.
    box.write("user/ruxa/qev.ini", "[Database]\r\nData=" + box.root + "/own/data\r\n");
    SetUpPathsAndIni();
    EXPECT_TRUE(glo().DataDir.ends_with("/OWN/DATA")) << glo().DataDir;
}

// An unreadable start falls back to the current year, and an unreadable end to the start year plus
// 9: "1.1.2010" with "konec" gives 2010 and 2010 + 9 = 2019. "31.2.2010" is no real date, so its
// start becomes the current year while the valid end year 2015 is kept as it is. The message
// quotes both inputs unchanged, which leaves just "-" between the texts when both are empty.
TEST(Settings, ValidityYears) {
    ScriptedDialogs dialogs;
    int year = yearOf(today());
    struct Case {
        const char* from;
        const char* to;
        std::string fromYear, toYear, message;
    } cases[] = {
        {"1.1.2010", "31.12.2019", "2010", "2019", ""},
        {"", "", std::to_string(year), std::to_string(year + 9),
         "Chybná platnost !-\r\nProgram ji opravil na " + std::to_string(year) + "-" +
             std::to_string(year + 9)},
        {"1.1.2010", "konec", "2010", "2019",
         "Chybná platnost !1.1.2010-konec\r\nProgram ji opravil na 2010-2019"},
        {"31.2.2010", "31.12.2015", std::to_string(year), "2015",
         "Chybná platnost !31.2.2010-31.12.2015\r\nProgram ji opravil na " + std::to_string(year) + "-2015"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " / " + c.to);
        // Cleared for each row so that a message from the row before is not counted again.
        dialogs.events.clear();
        TakeValidityYears(c.from, c.to);
        EXPECT_EQ(glo().CurrentValidFrom, c.fromYear);
        EXPECT_EQ(glo().CurrentValidTo, c.toYear);
        if (c.message.empty())
            EXPECT_TRUE(dialogs.texts().empty());
        else
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.message});
    }
}

// The first entry normally gives the code, trimmed and in lower case, so " 10A " becomes "10a". In
// the national park edition a leading 31a or 31b gives way to the entry after it: 31a, 21b, 31c
// yields 21b, while 10a, 31c still yields 10a.
TEST(Settings, StandCategoryCode) {
    struct Case {
        std::vector<std::string> entries;
        bool nationalPark;
        const char* expected;
    } cases[] = {
        {{"31a", "31c"}, true, "31c"},        {{"31a", "31c"}, false, "31a"}, {{"31b", "31c"}, true, "31c"},
        {{"31a", "21b", "31c"}, true, "21b"}, {{" 10A "}, false, "10a"},      {{}, false, ""},
        {{"10a", "31c"}, true, "10a"},
    };
    ShellSandbox box;
    for (const Case& c : cases) {
        glo().NationalParkEdition = c.nationalPark;
        // A leftover value shows that an empty entry list clears the code instead of leaving it
        // untouched.
        std::string code = "stale";
        StandCategoryCode(c.entries, code);
        EXPECT_EQ(code, c.expected) << testing::PrintToString(c.entries) << " national park "
                                    << c.nationalPark;
    }
}

TEST(Settings, CategoryLabelsInBothLanguages) {
    ShellSandbox box;
    FillCategoryLabels();
    ASSERT_TRUE(glo().CategoryLabels);
    // This is a reference into the shell's list, not a copy, so the Czech texts have to be checked
    // before the refill below.
    const std::vector<std::string>& cz = *glo().CategoryLabels;
    ASSERT_EQ(cz.size(), 17u);
    EXPECT_EQ(cz[0], "Les hospodářský");
    EXPECT_EQ(cz[3], "§7 odst.1 písm.c)");
    // Positions 4 and 16 hold the totals that close the two groups of labels, in both languages.
    EXPECT_EQ(cz[4], "Celkem");
    EXPECT_EQ(cz[15], "§8 odst.2 písm.h)");
    EXPECT_EQ(cz[16], "Celkem");

    glo().GermanCaptions = true;
    FillCategoryLabels(); // refills the same list
    const std::vector<std::string>& de = *glo().CategoryLabels;
    ASSERT_EQ(de.size(), 17u);
    EXPECT_EQ(de[0], "Wirtschaftswald");
    EXPECT_EQ(de[5], "§8 Abs.1 bst.a)");
    EXPECT_EQ(de[4], "Gesamt");
    EXPECT_EQ(de[16], "Gesamt");

    // Asked by language, the labels leave the shell's list as it is.
    EXPECT_EQ(CategoryLabelTexts(false).at(0), "Les hospodářský");
    EXPECT_EQ(CategoryLabelTexts(true), de);
    EXPECT_EQ(glo().CategoryLabels->at(0), "Wirtschaftswald");
}

TEST(Settings, EndOfRunDeletesExactlyTheWorkingFiles) {
    ShellSandbox box;
    // Names that resemble working files but must survive. Several end in .db, so deleting by
    // extension would fail here, and Tabulka1.px shares its base name with a table but not its
    // extension.
    const std::vector<std::string> kept = {"Tabulky/TBDuvTO_N.db", "Tabulky/TABPLOCHA.DB",
                                           "Tabulky/TabOkresy.db", "Tabulky/TabOblasti.db",
                                           "Tabulky/Tabulka1.px",  "Tabulky/poznamky.txt"};
    auto populate = [&] {
        // Written in upper case, so the deletion has to match names regardless of case; the folder
        // spelling in WorkDir differs from the disk as well.
        for (const std::string& name : WorkingFileNames()) box.write("Tabulky/" + upperCase(name), "x");
        for (const std::string& name : kept) box.write(name, "x");
    };
    auto countWorking = [&] {
        int n = 0;
        for (const std::string& name : WorkingFileNames()) n += box.exists("Tabulky/" + upperCase(name));
        return n;
    };

    populate();
    glo().WorkDir = box.root + "/TABULKY/";
    RuxaGloFormDestroy();
    // With DeleteWorkFilesOnExit not set, the end of the run must leave the files alone. The
    // number also pins the length of the WorkingFileNames() list, so adding a name there means
    // changing it here.
    EXPECT_EQ(countWorking(), 18);

    glo().DeleteWorkFilesOnExit = true;
    RuxaGloFormDestroy();
    EXPECT_EQ(countWorking(), 0);
    for (const std::string& name : kept) EXPECT_TRUE(box.exists(name)) << name;

    // Without a working folder nothing is deleted, not even in the current folder.
    box.write("Tabulka1.db", "x");
    box.write("Ruxa.ini", "x");
    // With an empty folder as prefix, a working file name alone would point into the current
    // folder, where the two files above lie.
    glo().WorkDir.clear();
    RuxaGloFormDestroy();
    EXPECT_TRUE(box.exists("Tabulka1.db"));
    EXPECT_TRUE(box.exists("Ruxa.ini"));
}

TEST(Settings, EndOfRunClosesTheConnectedDatabases) {
    ShellSandbox box;
    std::vector<std::string> closed;
    databaseHooks().closeDatabase = [&](DatabaseAliasSetting& db) { closed.push_back(db.componentName); };
    // DBPracovni is left unconnected, so it must not appear among the closed ones. The hook
    // records component names here, not the aliases used in the earlier database test.
    glo().DBCiselnik.connected = true;
    glo().DBPHS.connected = true;
    glo().CompartmentFilter = {"1", "2"};
    RuxaGloFormDestroy();
    EXPECT_EQ(closed, (std::vector<std::string>{"DBCiselnik", "DBPHS"}));
    EXPECT_TRUE(glo().CompartmentFilter.empty());
}

} // namespace
} // namespace ruxa

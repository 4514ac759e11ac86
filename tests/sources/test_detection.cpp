// The detection of the data source, as a table of folders built in the test: each row gives the
// folder's files and the outcome (kind, unit code, qev.ini keys and messages) as one text.

#include <sys/stat.h>

#include <functional>

#include "model/unit_levels.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "sources/directory_chooser.h"
#include "sources/exchange_standard_walk.h"
#include "sources/forest_unit.h"
#include "sources/source_paths.h"
#include "sources/source_reader.h"
#include "sources/sources_messages.h"
#include "sources_test_support.h"

using namespace ruxa;
using namespace ruxa::testing;

namespace {

// Runs DetectDataSource over small folders written by each test and compares everything it leaves
// behind as one line of text. The fixture registers stub loaders, because detection asks the
// registered loaders and not a fixed list; TearDown takes them out again. Each detection writes
// its result to the unit and to qev.ini, and detect() reads both back together with the dialogs
// shown. The qev.ini file and the dialog list live as long as the test, so a later detection in
// the same test sees what an earlier one stored.
const std::string kJpWithPor = ";\n$\n3\nODD\nPOR\nPSK\n0\n";
// Differs from the text above only in the missing POR line and the count before the names, 2
// instead of 3. As JP.FST, this text gives kind 3, while the one with POR gives 4 or 8.
const std::string kJpWithoutPor = ";\n$\n2\nODD\nPSK\n0\n";

// The loaders that import/ makes of the sources/ loader types, whose detection tests these are:
// the plan records without their cursor, the alias database without its database, the exchange
// standard without its files.
class RecordsWithoutCursor : public PlanRecordReader {
public:
    bool loadHeader(TLesniCelek&) override { return true; }
    std::unique_ptr<PlanRecordCursor> createCursor() override { return nullptr; }
};

class AliasWithoutDatabase : public AliasDatabaseReader {
public:
    bool loadHeader(TLesniCelek&) override { return true; }
    std::vector<std::string> compartmentNumbers(TLesniCelek&) override { return {}; }
    FirstStep loadFirstCompartment(TLesniCelek&) override { return nullptr; }
    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek&, bool) override { return nullptr; }
    bool isEndOfData(TLesniCelek&) override { return true; }
};

// Holds the registry entries this test made in added, so that the shared registry is left as it
// was found. The kinds are removed before the base class tears down.
class Detection : public SourcesTest {
protected:
    void SetUp() override {
        SourcesTest::SetUp();
        add(std::make_unique<RecordsWithoutCursor>());
        add(std::make_unique<AliasWithoutDatabase>());
        for (int kind : {DataKindExchange1, DataKindExchange2, DataKindExchange3})
            add(std::make_unique<ExchangeStandardLoader>(kind, nullptr));
    }
    void TearDown() override {
        for (int kind : added) sourceReaders().remove(kind);
        SourcesTest::TearDown();
    }
    void add(std::unique_ptr<SourceReader> loader) {
        const int kind = loader->kind();
        // The kind is read before the move, since the loader pointer is empty afterwards. Only a
        // loader that the registry took is noted, so TearDown does not remove an entry that
        // someone else registered.
        if (sourceReaders().add(std::move(loader))) added.push_back(kind);
    }
    std::vector<int> added;

    // The outcome as text; the folder reads as "<dir>".
    std::string detect(const std::string& dir, const std::string& given, bool skipCompat = false) {
        // A fresh unit for every call, so kind, code and folders come from this detection alone.
        // The qev.ini path is asked for after the detection, which may have created the file; a
        // key that is absent reads as "-".
        TLesniCelek unit;
        unit.DetectDataSource(false, given, false, skipCompat);
        IniFile ini(qevIniPathForRead());
        std::string out = "kind=" + std::to_string(unit.StoredDataKind()) +
                          " LHC_KOD=" + std::to_string(unit.GetLHC()->LHC_KOD) +
                          " DATA=" + ini.readString("DATABASE", "DATA", "-") +
                          " DATA_OBECNE=" + ini.readString("DATABASE", "DATA_OBECNE", "-") +
                          " dir=" + (unit.adresarObecnychDatLHP.empty() ? "-" : unit.adresarObecnychDatLHP) +
                          " standard=" + (unit.AdresarStandardu.empty() ? "-" : unit.AdresarStandardu);
        // The texts pile up over the whole test. A test that expects messages from several
        // detections must clear dialogs.events between them, as the table of folders does.
        for (const std::string& t : dialogs.texts()) out += " | " + t;
        return replaceAll(out, dir, "<dir>");
    }
    static std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so a replacement is not searched again. An
        // empty search text would be found at every position; the check ends the loop at once,
        // which detect("", "ALIAS") relies on.
        for (size_t p = s.find(from); !from.empty() && p != std::string::npos;
             p = s.find(from, p + to.size()))
            s.replace(p, from.size(), to);
        return s;
    }
};

TEST_F(Detection, EachKindOfFolderGivesItsKindCodeAndKeys) {
    struct Case {
        const char* name;
        std::function<void(SourcesTest&, const std::string&)> fill;
        std::string expected;
        bool skipCompat = false;
    };
    using S = SourcesTest;
    const std::vector<Case> cases = {
        {"records of two units",
         [](S&, const std::string& d) {
             // Two unit codes in one folder: 123 is taken, and the message names both codes.
             writeText(d, "123.01V", "x\n");
             writeText(d, "456.01V", "x\n");
         },
         "kind=0 LHC_KOD=123 DATA=- DATA_OBECNE=<dir> dir=<dir> standard=- | " +
             sources_messages::TwoUnitCodes("<dir>", 123, 456)},
        {"no record files",
         [](S&, const std::string& d) {
             // Neither name counts as a plan record: the first has a letter in the unit code, the
             // second has no digits before the V. The outcome is kind 7, and no key is written.
             writeText(d, "12A.01V", "x\n");
             writeText(d, "123.V", "x\n");
         },
         "kind=7 LHC_KOD=0 DATA=- DATA_OBECNE=- dir=- standard=-"},
        {"IS 97",
         [](S&, const std::string& d) {
             writeText(d, "PP.FST", kJpWithPor);
             writeText(d, "JP.FST", kJpWithoutPor);
         },
         "kind=3 LHC_KOD=0 DATA=- DATA_OBECNE=<dir> dir=<dir> standard=<dir>"},
        {"IS without JP.FST", [](S&, const std::string& d) { writeText(d, "PP.FST", kJpWithPor); },
         "kind=3 LHC_KOD=0 DATA=- DATA_OBECNE=<dir> dir=<dir> standard=<dir>"},
        {"IS 98 catalogue 2000",
         [](S&, const std::string& d) {
             writeText(d, "PP.FST", kJpWithPor);
             writeText(d, "JP.FST", kJpWithPor);
             // The blanks around 2000 and the second line do not matter; the catalogue row below
             // with 1998 gives kind 4 instead of 8.
             writeText(d, "KATALOG.FST", " 2000 \r\nxx\r\n");
         },
         "kind=8 LHC_KOD=0 DATA=- DATA_OBECNE=<dir> dir=<dir> standard=<dir>"},
        {"IS 98 other catalogue",
         [](S&, const std::string& d) {
             writeText(d, "PP.FST", kJpWithPor);
             writeText(d, "JP.FST", kJpWithPor);
             writeText(d, "KATALOG.FST", "1998\n");
         },
         "kind=4 LHC_KOD=0 DATA=- DATA_OBECNE=<dir> dir=<dir> standard=<dir>"},
        {"IS 98 without catalogue",
         [](S&, const std::string& d) {
             // Without KATALOG.FST the folder is still accepted as kind 4, but the unreadable
             // catalogue is told in a message.
             writeText(d, "PP.FST", kJpWithPor);
             writeText(d, "JP.FST", kJpWithPor);
         },
         "kind=4 LHC_KOD=0 DATA=- DATA_OBECNE=<dir> dir=<dir> standard=<dir> | " +
             sources_messages::CatalogueUnreadable("<dir>/KATALOG.FST")},
        {"VUN 98 beside IS files",
         [](S&, const std::string& d) {
             // The field data decide the kind although PP.FST is there too, and the folder is
             // still kept as the folder of the standard. The leading zero of 0456 is lost in the
             // numeric code.
             S::writeFieldData(d, true, true, "0456");
             writeText(d, "PP.FST", kJpWithPor);
         },
         "kind=2 LHC_KOD=456 DATA=PATH=<dir> DATA_OBECNE=<dir> dir=<dir> standard=<dir>"},
        {"VUN 97", [](S&, const std::string& d) { S::writeFieldData(d, false, true); },
         "kind=1 LHC_KOD=123 DATA=PATH=<dir> DATA_OBECNE=<dir> dir=<dir> standard=-"},
        {"storeys without PODIL_ET", [](S&, const std::string& d) { S::writeFieldData(d, true, false); },
         "kind=7 LHC_KOD=123 DATA=- DATA_OBECNE=- dir=- standard=- | " + sources_messages::NotCompatible()},
        {"storeys without PODIL_ET, check skipped",
         [](S&, const std::string& d) { S::writeFieldData(d, true, false); },
         "kind=2 LHC_KOD=123 DATA=PATH=<dir> DATA_OBECNE=<dir> dir=<dir> standard=-", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.events.clear();
        std::string dir = folder(c.name);
        c.fill(*this, dir);
        // Without this the keys of the row before would show. The second row expects
        // DATA_OBECNE=-, yet the first row has just stored its own folder there.
        fs::remove(root / "prog" / "qev.ini");
        EXPECT_EQ(detect(dir, dir, c.skipCompat), c.expected);
    }
}

TEST_F(Detection, TheTestsAreTheRegisteredLoadersInTheirOrderEachOnce) {
    // One test for the three exchange-standard kinds, one for the two field-data structures.
    std::vector<int> order;
    for (const SourceDetection* test : sourceReaders().detections()) order.push_back(test->order());
    EXPECT_EQ(order, (std::vector<int>{DetectAliasDatabase, DetectPlanRecords, DetectExchangeStandard,
                                       DetectFieldData}));
    // A kind whose loader is not registered is not detected.
    std::string dir = folder("records");
    writeText(dir, "123.01V", "x\n");
    // The folder is tried first without the loader, while qev.ini holds no key yet. After add()
    // the kind stands twice in added, so TearDown asks the registry to remove it twice.
    sourceReaders().remove(DataKindPlanRecords);
    EXPECT_EQ(detect(dir, dir), "kind=7 LHC_KOD=0 DATA=- DATA_OBECNE=- dir=- standard=-");
    add(std::make_unique<RecordsWithoutCursor>());
    EXPECT_EQ(detect(dir, dir), "kind=0 LHC_KOD=123 DATA=- DATA_OBECNE=<dir> dir=<dir> standard=-");
}

TEST_F(Detection, AliasTrailingSeparatorsAndTheChooser) {
    // "ALIAS": kind 5, no folder, so the last folder and DATA stay.
    EXPECT_EQ(detect("", "ALIAS"), "kind=5 LHC_KOD=0 DATA=- DATA_OBECNE=- dir=ALIAS standard=-");

    // A trailing separator of either kind is dropped once.
    std::string dir = folder("data");
    writeFieldData(dir, true, true);
    // Outer blanks go first, then one separator: "  <dir>/ " becomes "<dir>/" and then "<dir>".
    // The stored keys show the folder without it.
    EXPECT_EQ(detect(dir, "  " + dir + "/ "),
              "kind=2 LHC_KOD=123 DATA=PATH=<dir> DATA_OBECNE=<dir> dir=<dir> standard=-");
    EXPECT_EQ(detect(dir, dir + "\\"),
              "kind=2 LHC_KOD=123 DATA=PATH=<dir> DATA_OBECNE=<dir> dir=<dir> standard=-");

    // No folder given: the chooser opens at the last one, with its caption and the ALIAS button.
    std::vector<DirectoryChoice> asked;
    std::string answer = dir;
    // The chooser keeps references to asked and answer, so changing answer later changes the
    // reply. It is taken out at the end of the test, before these locals are gone.
    setDirectoryChooser([&](const DirectoryChoice& c) {
        asked.push_back(c);
        return answer;
    });
    EXPECT_EQ(detect(dir, ""), "kind=2 LHC_KOD=123 DATA=PATH=<dir> DATA_OBECNE=<dir> dir=<dir> standard=-");
    ASSERT_EQ(asked.size(), 1u);
    // The start folder comes from the detections above, which stored it in qev.ini; this call was
    // given no folder at all.
    EXPECT_EQ(asked[0].startDir, dir);
    EXPECT_EQ(asked[0].caption, "Obecné hledání");
    EXPECT_EQ(asked[0].mask, "*.*");
    EXPECT_TRUE(asked[0].showAliasButton);
    EXPECT_EQ(asked[0].compactMode, 0);

    // Leaving the chooser detects nothing and keeps the keys.
    answer = kNothingChosen;
    // The unit stays empty with kind 7 and no folder, while both keys still hold what the earlier
    // detections wrote.
    EXPECT_EQ(detect(dir, ""), "kind=7 LHC_KOD=0 DATA=PATH=<dir> DATA_OBECNE=<dir> dir=- standard=-");
    setDirectoryChooser(nullptr);
}

TEST_F(Detection, AReadOnlyFolderIsReadAndItsLockFilesStay) {
    std::string dir = folder("readonly");
    writeFieldData(dir, true, true);
    writeText(dir, "PDOXUSRS.LCK", "their lock");
    writeText(dir, "PARADOX.LCK", "their lock");
    // Listed before the write permission is taken away, so the comparison below shows a file that
    // was added as well as one that was removed. The permission is given back so that the folder
    // can be deleted.
    std::vector<std::string> before = listFolder(dir, "*");
    ::chmod(dir.c_str(), 0555);
    EXPECT_EQ(detect(dir, dir), "kind=2 LHC_KOD=123 DATA=PATH=<dir> DATA_OBECNE=<dir> dir=<dir> standard=-");
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(listFolder(dir, "*"), before);
    EXPECT_EQ(readFile(dir + "/PDOXUSRS.LCK"), "their lock");
}

TEST_F(Detection, QevIniGoesToTheUserFolderWhenTheProgramFolderIsReadOnly) {
    std::string dir = folder("records");
    writeText(dir, "77.01V", "x\n");
    // The section is written as [Database] but read below as DATABASE, so section names have to
    // match whatever their letter case.
    writeText((root / "prog").string(), "qev.ini", "[Database]\nTCiselnik=PATH=/c\n");
    ::chmod((root / "prog").c_str(), 0555);
    ::chmod((root / "prog" / "qev.ini").c_str(), 0444);
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    ::chmod((root / "prog").c_str(), 0755);
    IniFile user((root / "user" / "ruxa" / "qev.ini").string());
    EXPECT_EQ(user.readString("DATABASE", "DATA_OBECNE"), dir);
    EXPECT_EQ(user.readString("DATABASE", "TCiselnik"), "PATH=/c"); // the other keys come along
    // The program's own file must keep its exact text; the new DATA_OBECNE key appears only in the
    // copy in the user's folder.
    EXPECT_EQ(readFile((root / "prog" / "qev.ini").string()), "[Database]\nTCiselnik=PATH=/c\n");
}

} // namespace

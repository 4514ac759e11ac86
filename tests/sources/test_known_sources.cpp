// The list of the last nine sources and the small dataset helpers.

#include "platform/db/db.h"
#include "sources/dataset_helpers.h"
#include "sources/directory_chooser.h"
#include "sources/known_sources.h"
#include "sources/source_paths.h"
#include "sources_test_support.h"

using namespace ruxa;
using namespace ruxa::testing;

namespace {

class KnownSources : public SourcesTest {
protected:
    std::string unitFolder(int i) {
        std::string dir = folder("unit" + std::to_string(i));
        writeTable(dir, "LHC", {alpha("LHC_KOD", 6), alpha("LHC_NAZ", 30)},
                   {std::to_string(100 + i), "LHC " + std::to_string(i)});
        return dir;
    }
    // "code:folder" of each entry, in set order.
    static std::string list(const TZdrojeMN& set) {
        std::string s;
        for (TElement* e : set.Elements()) {
            auto* z = static_cast<TZdroje*>(e);
            s += std::to_string(z->LHC_KOD) + ":" + z->ZDROJ_ADR.substr(z->ZDROJ_ADR.rfind('/') + 1) + " ";
        }
        return s;
    }
};

TEST_F(KnownSources, NineAreKeptAndTheLeastRecentlyUsedIsReplaced) {
    const std::string file = knownSourcesFile();
    EXPECT_EQ(file, (root / "user" / "ruxa" / "ZdrojeAdr.Kdx").string());
    for (int i = 1; i <= 9; ++i) {
        auto set = LoadKnownSources(file);
        // Unit 3 was chosen last of all but the new ones: unit 1 stays least recent.
        ASSERT_TRUE(RecordChosenSource(*set, unitFolder(i), file, 1000.0 + (i == 3 ? 50 : i)));
    }
    auto set = LoadKnownSources(file);
    EXPECT_EQ(set->GetCount(), 9);
    // Choosing a known folder again updates its entry (compared upper-cased and trimmed).
    ASSERT_TRUE(RecordChosenSource(*set, " " + unitFolder(2) + " ", file, 1060.0));
    set = LoadKnownSources(file);
    EXPECT_EQ(set->GetCount(), 9);
    ASSERT_TRUE(RecordChosenSource(*set, unitFolder(10), file, 1070.0));
    set = LoadKnownSources(file);
    EXPECT_EQ(list(*set),
              "110:unit10 102:unit2 103:unit3 104:unit4 105:unit5 106:unit6 107:unit7 108:unit8 109:unit9 ");
    EXPECT_EQ(static_cast<TZdroje*>(set->GetElement(0))->GetDateTimeJakoMinusFloat(), -1070.0);
    EXPECT_FALSE(static_cast<TZdroje*>(set->GetElement(0))->GetSDateTime().empty());
    // Unit 2 was updated, not added: LRU is now unit 4.
    ASSERT_TRUE(RecordChosenSource(*set, unitFolder(11), file, 1080.0));
    set = LoadKnownSources(file);
    EXPECT_EQ(list(*set).substr(0, 42), "110:unit10 102:unit2 103:unit3 111:unit11 ");
}

TEST_F(KnownSources, AFolderWithoutLHCIsNotRecorded) {
    const std::string file = knownSourcesFile();
    auto set = LoadKnownSources(file);
    ASSERT_TRUE(RecordChosenSource(*set, unitFolder(1), file, 1000.0));
    const std::string before = readFile(file);
    set = LoadKnownSources(file);
    EXPECT_FALSE(RecordChosenSource(*set, folder("empty"), file, 1001.0));
    EXPECT_EQ(readFile(file), before);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(KnownSources, DatasetHelpers) {
    // RoundTo2 on the double value, the product formed in extended precision, ties to even.
    const std::vector<std::pair<double, double>> rounding = {
        {0.125, 0.12}, {2.345, 2.35}, {2.355, 2.35}, {-1.005, -1.0}};
    for (auto [x, expected] : rounding) EXPECT_DOUBLE_EQ(RoundTo2(x), expected) << x;

    // DataSetIsEmpty: a closed table is empty even when its file holds rows.
    std::string dir = unitFolder(1);
    db::Table t(dir, "LHC");
    EXPECT_TRUE(DataSetIsEmpty(&t));
    t.open();
    EXPECT_FALSE(DataSetIsEmpty(&t));
    t.close();
    EXPECT_TRUE(DataSetIsEmpty(nullptr));

    // A table copied to the per-user folder and back, with its index; the copy goes afterwards.
    writeText(dir, "LHC.px", "index");
    std::string copy;
    CopyTableToExeDir(dir + "/LHC.DB", copy);
    EXPECT_EQ(copy, (root / "user" / "ruxa" / "LHC.db").string());
    EXPECT_EQ(readFile(copy.substr(0, copy.size() - 2) + "px"), "index");
    writeText((root / "user" / "ruxa").string(), "LHC.px", "changed");
    CopyTableFromExeDir(dir + "/LHC.DB");
    EXPECT_EQ(readFile(dir + "/LHC.px"), "changed");
    EXPECT_FALSE(fs::exists(copy));

    // Folder copy: files only, overwriting.
    std::string from = folder("from"), to = folder("to");
    writeText(from, "a.txt", "new");
    writeText(to, "a.txt", "old");
    fs::create_directories(fs::path(from) / "sub");
    CopyDirectoryFiles(from, to);
    EXPECT_EQ(readFile(to + "/a.txt"), "new");
    EXPECT_FALSE(fs::exists(fs::path(to) / "sub"));
}

} // namespace

namespace {

TEST_F(KnownSources, ANewSourceIsFilledFromTheTemplates) {
    const std::string prog = (root / "prog").string();
    writeText(folder("prog/PRAZDDATA/ZDROJ"), "ODDELENI.DB", "template");
    writeText(folder("prog/PRAZDDATA/PHS"), "PHS.INI", "phs");
    std::vector<DirectoryChoice> asked;
    setDirectoryChooser([&](const DirectoryChoice& c) {
        asked.push_back(c);
        return c.startDir;
    });
    // No PHS beside the new folder: the plain chooser asks for one, which is copied.
    const std::string fresh = folder("plan/zdroj");
    CreateSourceFromTemplates(fresh);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "U nově založeného zdroje chybí adresář PHS. Vyhledej PHS");
    EXPECT_EQ(asked[0].startDir, prog + "/PRAZDDATA/PHS");
    EXPECT_EQ(asked[0].compactMode, 1);
    EXPECT_FALSE(asked[0].showNewDirAndAlias);
    EXPECT_EQ(readFile((root / "plan" / "PHS" / "PHS.INI").string()), "phs");
    EXPECT_EQ(readFile(fresh + "/ODDELENI.DB"), "template");

    // A folder with tables already: "Ne" keeps them and copies nothing.
    writeText(fresh, "ODDELENI.DB", "mine");
    dialogs.questionAnswers.push_back({false, false});
    CreateSourceFromTemplates(fresh);
    EXPECT_EQ(readFile(fresh + "/ODDELENI.DB"), "mine");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].caption, "Dotaz na přepsání zdroje");
    EXPECT_EQ(dialogs.questions[0].lines[1], "Mám je přepsat ?");
    dialogs.questionAnswers.push_back({true, false});
    CreateSourceFromTemplates(fresh);
    EXPECT_EQ(readFile(fresh + "/ODDELENI.DB"), "template");
    EXPECT_EQ(asked.size(), 1u); // the PHS folder is there now
    setDirectoryChooser(nullptr);
}

} // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "export/docx_document.h"
#include "export/docx_reading.h"
#include "export/export_messages.h"
#include "export/word_export.h"
#include "fixtures/header_only_unit.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "views/computed_check.h"
#include "views/views_test_support.h"

namespace ruxa {
namespace {

using testing::cellOf;
using testing::DocTables;
using testing::unzipTables;

// Records what the run puts into its progress boxes; can cancel when a text appears.
struct RecordedBoxes {
    std::vector<std::string> lines;
    std::string cancelAt;
};

class RecordingBox : public WordProgressBox {
public:
    explicit RecordingBox(RecordedBoxes& r) : r_(r) { r_.lines.push_back("box"); }
    void setLabel1(const std::string& t) override { r_.lines.push_back("1: " + t); }
    void setLabel2(const std::string& t) override {
        r_.lines.push_back("2: " + t);
        if (!r_.cancelAt.empty() && t == r_.cancelAt) WordExportCancelled = true;
    }
    void show() override { r_.lines.push_back("show"); }
    void close() override { r_.lines.push_back("close"); }

private:
    RecordedBoxes& r_;
};

class WordExportRun : public ::testing::Test {
protected:
    void SetUp() override {
        glo().ProgramDir = RUXA_TEMPLATE_DIR;
        testing::writeResultFixtureFile(box.work, std::string(RUXA_SOURCE_DIR) +
                                                      "/tests/fixtures/results/export_tables.txt");
        setForestUnitFactory([this] { return std::make_unique<testing::HeaderOnlyUnit>(unitCalls, 61000, 45000, 16000); });
        // The run's check loads the computed unit that the writers take their headers from.
        ASSERT_TRUE(IsTable1Computed());
    }
    void TearDown() override { setForestUnitFactory(nullptr); }

    WordProgressFactory recorder() {
        return [this] { return std::make_unique<RecordingBox>(boxes); };
    }
    std::set<std::string> documentsWritten() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(box.work))
            if (e.path().extension() == ".docx") names.insert(e.path().filename().string());
        return names;
    }
    std::string doc(const std::string& name) const { return box.work + name; }

    testing::ViewsSandbox box;
    ScriptedDialogs dialogs;
    RecordedBoxes boxes;
    std::vector<std::string> unitCalls;
    WordExport run;
};

std::string allOtherItems() {
    return export_messages::itemsSkipped({"Tabulka 2", "Tabulka 3", "Tabulka 4", "Tabulka 5", "Tabulka 6",
                                          "Sestava 8", "Sestava 9", "Sestava 10", "Sestava 11", "Sestava 12",
                                          "Sestava 13", "Sestava 14", "Sestava 15", "Sestava 16", "Sestava 17",
                                          "Sestava 18"});
}

TEST_F(WordExportRun, WritesTheTablesInItemOrderBehindTheProgressBoxAndMergesThem) {
    run.settings.oneDocument = true;
    run.WriteDocuments(recorder());

    EXPECT_EQ(documentsWritten(), (std::set<std::string>{"Tabulka0.docx", "Tabulka1.docx", "Tabulka7.docx",
                                                         "Tabulka7sk.docx", "Tabulky.docx"}));
    EXPECT_EQ(boxes.lines, (std::vector<std::string>{"box", "1: Probíhá zápis do dokumentu Word.", "show",
                                                     "2: Zapisuji tabulku 0.", "2: Zapisuji tabulku 1.",
                                                     "2: Zapisuji tabulku 7.", "close", "box", "2: ",
                                                     "1: Spojuji tabulky do jednoho dokumentu.", "show", "close"}));
    // The items without a writer are named once, after the run.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{allOtherItems()}));
    EXPECT_EQ(allOtherItems(),
              "Tyto vybrané výstupy zatím nelze zapsat do dokumentu Word a byly vynechány: Tabulka 2, Tabulka 3, "
              "Tabulka 4, Tabulka 5, Tabulka 6, Sestava 8, Sestava 9, Sestava 10, Sestava 11, Sestava 12, "
              "Sestava 13, Sestava 14, Sestava 15, Sestava 16, Sestava 17, Sestava 18.");

    // The merged document holds the stand-area documents one after another, not the "sk" one.
    DocTables merged = unzipTables(doc("Tabulky.docx"));
    ASSERT_EQ(merged.size(), 5u + 3u + 3u);
    EXPECT_EQ(cellOf(merged, 2, 1, 1), "LESNÍ HOSPODÁŘSKÝ PLÁN");
    EXPECT_EQ(cellOf(merged, 8, 7, 4), "12,34");
    EXPECT_EQ(cellOf(merged, 10, 1, 1), "TĚŽEBNÍ UKAZATELÉ");
    std::string xml = testing::unzipPart(doc("Tabulky.docx"), "word/document.xml");
    size_t breaks = 0;
    for (size_t p = xml.find("<w:pPr><w:sectPr>"); p != std::string::npos; p = xml.find("<w:pPr><w:sectPr>", p + 1))
        ++breaks;
    EXPECT_EQ(breaks, 2u);
}

TEST_F(WordExportRun, TheTitleSheetTakesTheUnitTheTotalRowAndTheMaximumFellings) {
    run.WriteTable0();
    DocTables t = unzipTables(doc("Tabulka0.docx"));
    struct {
        int table, row, column;
        std::string text;
    } cells[] = {
        {1, 1, 2, "LHC Horka"},
        {2, 1, 1, "LESNÍ HOSPODÁŘSKÝ PLÁN"},
        {3, 1, 2, "2012-2021"},
        {3, 2, 2, "Krajský úřad, odbor lesů, Horka"},
        {3, 3, 2, "16Českomoravská vrchovina"},
        {4, 2, 3, "    812,40"}, // untrimmed
        {4, 3, 3, "    300,00"},
        {4, 4, 3, "    100,25"},
        {4, 5, 3, "     78,15"},
        {4, 2, 2, "státní"}, // the template's text stays
        {5, 5, 1, "1290,80"},
        {5, 5, 2, "1245,30"},
        {5, 5, 3, "318700"},
        {5, 5, 4, "61000"},
        {5, 5, 5, "45000"},
        {5, 5, 6, "16000"},
        {5, 5, 7, "42,75"},
        {5, 5, 8, "30,75"},
        {5, 5, 9, "65,70"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(cellOf(t, c.table, c.row, c.column), c.text) << "T " << c.table << " (" << c.row << ", " << c.column << ")";

    glo().OsnovaFlag = true;
    run.WriteTable0();
    EXPECT_EQ(cellOf(unzipTables(doc("Tabulka0.docx")), 2, 1, 1), "LESNÍ HOSPODÁŘSKÁ OSNOVA");
}

TEST_F(WordExportRun, TableOneIsWrittenByCategoryWithItsSubtotalsAndFellingTotals) {
    run.WriteTable1();
    DocTables t = unzipTables(doc("Tabulka1.docx"));
    EXPECT_EQ(cellOf(t, 1, 1, 2), "LHC Horka");
    EXPECT_EQ(cellOf(t, 2, 1, 2), "2012-2021");
    struct {
        int row, column;
        std::string text;
    } cells[] = {
        {6, 3, "1200,55"},  {6, 4, "310000"}, {6, 12, "60,20"}, // "10" from column 3
        {7, 4, "12,34"},    {7, 5, "2500"},   {7, 6, "100"},     {7, 7, ""}, {7, 8, "100"}, // "21a", stored last
        {7, 2, "21a"},      {8, 4, "5,66"},   {8, 5, "1500"},    // "21b"
        {9, 4, ""},         {9, 5, ""},                          // "21c": zeros leave the template's cells
        {10, 4, "18,00"},   {10, 5, "4000"},  {10, 6, "100"},    {10, 9, "1,50"}, {10, 13, ""}, // sub-total
        {11, 4, "20,00"},     {12, 4, ""},      {18, 4, "3,50"},   {18, 5, "700"},
        {22, 4, "27,75"},   {22, 5, "4700"},                     // sub-total of 31a ... 32h
        {23, 3, "1245,30"}, {23, 4, "318700"}, {23, 12, "60,20"}, // "Cel" from column 3
        {24, 2, "61000"},   {24, 3, "45000"}, {24, 4, "16000"},
        {5, 2, "2"},        {1, 1, "ZÁKLADNÍ ÚDAJE PODLE KATEGORIÍ LESA"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(cellOf(t, 3, c.row, c.column), c.text) << "T 3 (" << c.row << ", " << c.column << ")";
}

TEST_F(WordExportRun, TableSevenIsWrittenForTheStandAndTheActualArea) {
    run.WriteTable7(false);
    run.WriteTable7(true);
    DocTables stand = unzipTables(doc("Tabulka7.docx"));
    DocTables actual = unzipTables(doc("Tabulka7sk.docx"));
    struct {
        const DocTables* doc;
        int table, row, column;
        std::string text;
    } cells[] = {
        {&stand, 1, 1, 2, "LHC Horka"}, {&stand, 1, 1, 3, "2012-2021"},
        {&stand, 3, 4, 2, "900,00"},    {&stand, 3, 4, 7, "2625"}, // 7,5 x 350
        {&stand, 3, 6, 2, "1000,00"},   {&stand, 3, 6, 3, "4500"},  {&stand, 3, 6, 4, "5000"},
        {&stand, 3, 6, 5, "28000"},     {&stand, 3, 6, 6, "30000"}, {&stand, 3, 6, 7, "2975"},
        {&stand, 3, 6, 8, "100,00"},    {&stand, 3, 6, 9, "35000"},
        {&stand, 3, 7, 3, "4500"},      {&stand, 3, 8, 3, "5400"},  {&stand, 3, 7, 4, "5000"},
        {&stand, 3, 8, 4, "6000"},      {&stand, 3, 7, 6, "27000"}, {&stand, 3, 8, 6, "33000"},
        {&stand, 3, 7, 7, "2380"},      {&stand, 3, 8, 7, "3570"},
        {&stand, 3, 10, 2, "40,00"},    {&stand, 3, 10, 5, "400"},  {&stand, 3, 10, 6, ""}, // row ends at 5
        {&stand, 3, 11, 2, "5,00"},     {&stand, 3, 12, 4, "110"},
        {&stand, 3, 14, 4, "110,50"},   {&stand, 3, 15, 4, "20,00"}, {&stand, 3, 17, 4, "350"},
        {&stand, 3, 18, 4, "8,50"},     {&stand, 3, 4, 1, "Les hospodářský"},
        {&stand, 2, 1, 1, "TĚŽEBNÍ UKAZATELÉ"},
        {&actual, 2, 1, 1, "TĚŽEBNÍ UKAZATELÉ - SKUTEČNÁ PLOCHA"},
        {&actual, 3, 6, 2, "990,00"},   {&actual, 3, 6, 4, "4800"}, {&actual, 3, 6, 3, "4500"},
        {&actual, 3, 6, 7, "3000"},     {&actual, 3, 6, 8, "80,00"}, {&actual, 3, 6, 9, "30000"},
        {&actual, 3, 17, 4, "375"},     {&actual, 3, 14, 4, "111,00"}, {&actual, 3, 18, 4, "8,00"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(cellOf(*c.doc, c.table, c.row, c.column), c.text)
            << (c.doc == &stand ? "Tabulka7" : "Tabulka7sk") << " T " << c.table << " (" << c.row << ", "
            << c.column << ")";

    glo().OdvozTezZHs = true;
    run.WriteTable7(false);
    DocTables labelled = unzipTables(doc("Tabulka7.docx"));
    EXPECT_EQ(cellOf(labelled, 3, 3, 1), "Deduktivní etát");
    EXPECT_EQ(cellOf(labelled, 3, 4, 1), "Les hospodářský\n");
    EXPECT_EQ(cellOf(labelled, 3, 5, 1), "Les ochranný\n  a zvl. určení");
    EXPECT_EQ(cellOf(labelled, 3, 9, 1), "Induktivní etát");
    EXPECT_EQ(cellOf(labelled, 3, 11, 1), "Les zvl. určení\n  a hospodářský");
}

TEST_F(WordExportRun, ACancelBeforeItemOneLeavesOnlyTableZeroAndNoMergedDocument) {
    run.settings.oneDocument = true;
    boxes.cancelAt = "Zapisuji tabulku 0.";
    run.WriteDocuments(recorder());
    EXPECT_EQ(documentsWritten(), (std::set<std::string>{"Tabulka0.docx"}));
    EXPECT_EQ(boxes.lines, (std::vector<std::string>{"box", "1: Probíhá zápis do dokumentu Word.", "show",
                                                     "2: Zapisuji tabulku 0.", "close"}));
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(WordExportRun, NothingIsWrittenWithoutACheckedItemOrAComputedTable) {
    run.settings.checked.fill(false);
    run.WriteDocuments(recorder());
    EXPECT_TRUE(boxes.lines.empty());
    EXPECT_TRUE(dialogs.texts().empty());

    run.settings.checked.fill(true);
    glo().CurrentLhcName = "LHC Jiná";
    run.WriteDocuments(recorder());
    EXPECT_TRUE(boxes.lines.empty());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Dosud nebyl proveden výpočet !!!"}));
    EXPECT_TRUE(documentsWritten().empty());
}

TEST_F(WordExportRun, ATemplateMissingFromTheProgramFolderEndsTheRunWithItsError) {
    testing::TempDir empty;
    glo().ProgramDir = empty.path() + "/";
    run.DetectWord();
    EXPECT_FALSE(run.detection.usable);
    run.settings.checked.fill(false);
    run.settings.checked[1] = true;
    EXPECT_THROW(run.WriteDocuments(recorder()), DocxError);
    EXPECT_TRUE(documentsWritten().empty());
}

TEST_F(WordExportRun, DetectionFindsTheTemplatesAndNamesTheTableModel) {
    run.DetectWord();
    EXPECT_TRUE(run.detection.usable);
    EXPECT_EQ(run.detection.tableModel, "9.0");
    EXPECT_EQ(run.detection.versionLabel, "Veze Wordu: docx / (9.0)");
}

// Every written document converted by LibreOffice in one call shows the values.
TEST_F(WordExportRun, LibreOfficeConvertsEveryWrittenDocument) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "soffice is not installed";
    run.settings.oneDocument = true;
    run.WriteDocuments(recorder());
    std::string out = box.dir.mkdir("txt");
    std::string profile = box.dir.mkdir("lo-profile");
    std::string cmd = "cd '" + box.work + "' && soffice -env:UserInstallation=file://" + profile +
                      " --headless --convert-to txt:Text --outdir '" + out +
                      "' Tabulka0.docx Tabulka1.docx Tabulka7.docx Tabulka7sk.docx Tabulky.docx >'" + out +
                      "/log' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto text = [&](const std::string& name) {
        std::ifstream f(out + "/" + name);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    struct {
        const char* file;
        std::vector<std::string> shows;
    } cases[] = {
        {"Tabulka0.txt", {"LESNÍ HOSPODÁŘSKÝ PLÁN", "LHC Horka", "812,40", "318700", "61000"}},
        {"Tabulka1.txt", {"21a", "12,34", "18,00", "27,75", "1245,30", "45000"}},
        {"Tabulka7.txt", {"TĚŽEBNÍ UKAZATELÉ", "2975", "3570", "110,50"}},
        {"Tabulka7sk.txt", {"SKUTEČNÁ PLOCHA", "990,00", "375"}},
        {"Tabulky.txt", {"LESNÍ HOSPODÁŘSKÝ PLÁN", "12,34", "2975"}},
    };
    for (const auto& c : cases) {
        std::string t = text(c.file);
        ASSERT_FALSE(t.empty()) << c.file << " was not converted: " << text("log");
        for (const std::string& s : c.shows) EXPECT_NE(t.find(s), std::string::npos) << c.file << " lacks " << s;
    }
}

TEST(WordSettings, AreStoredUnderTheExactCaptionsAndReadBack) {
    testing::ViewsSandbox box;
    WordSettings s;
    s.checked.fill(false);
    for (int i : {0, 9, 10, 11, 18}) s.checked[i] = true;
    s.oneDocument = true;
    s.visible = true;
    SaveWordSettings(s);

    IniFile ini(box.work + "Ruxa.ini");
    EXPECT_EQ(ini.readString("Word nastaveni", "Ukladani dokumentu"), "VseVJednom");
    EXPECT_EQ(ini.readString("Word nastaveni", "Generovani dokumentu"), "Viditelne");
    EXPECT_EQ(ini.sectionValues("Word seznam"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Tabulka 0    Titulní list", "0"},
                  {"Sestava 9    Meliorační dřeviny - podíl MZD překročen", "9"},
                  {"Sestava 10   Odchylky těžby obnovní - jen umístěná těžba", "10"},
                  {"Sestava 11  Odchylky těžby obnovní - včetně neumístěné těžby", "11"},
                  {"Sestava 18  Minimální rozsah výchovy do 40 let", "18"}}));
    WordSettings back;
    LoadWordSettings(back);
    EXPECT_EQ(back.checked, s.checked);
    EXPECT_TRUE(back.oneDocument);
    EXPECT_TRUE(back.visible);

    // A second save replaces the list.
    s.checked.fill(false);
    s.checked[7] = true;
    s.oneDocument = s.visible = false;
    SaveWordSettings(s);
    ini.reload();
    EXPECT_EQ(ini.sectionValues("Word seznam"),
              (std::vector<std::pair<std::string, std::string>>{{"Tabulka 7    Těžební ukazatelé", "7"}}));
    EXPECT_EQ(ini.readString("Word nastaveni", "Ukladani dokumentu"), "Separaty");
    EXPECT_EQ(ini.readString("Word nastaveni", "Generovani dokumentu"), "Skryte");
}

TEST(WordSettings, StoredValuesAreReadTrimmedAndOnlyExactCaptionsCheckItems) {
    struct Case {
        const char* ini;
        bool oneDocument, visible;
        std::vector<int> checked; // -1: all
    } cases[] = {
        {"[Word nastaveni]\nUkladani dokumentu=  VseVJednom \nGenerovani dokumentu= Viditelne\n", true, true, {-1}},
        {"[Word nastaveni]\nUkladani dokumentu=Separaty\nGenerovani dokumentu=viditelne x\n", false, false, {-1}},
        {"[Word seznam]\nTabulka 0 Titulní list=0\nTabulka 7    Těžební ukazatelé=7\n", false, false, {7}},
        {"[Word seznam]\nTabulka 0    Jiný titul=0\n", false, false, {}},
        {"[Word seznam]\n", false, false, {-1}},
    };
    for (const Case& c : cases) {
        testing::ViewsSandbox box;
        box.dir.write("data/Tabulky/Ruxa.ini", encodeText(c.ini, CodePage::Cp1250)); // as Windows stores it
        WordSettings s;
        LoadWordSettings(s);
        std::array<bool, kWordItemCount> expected{};
        if (c.checked == std::vector<int>{-1})
            expected.fill(true);
        else
            for (int i : c.checked) expected[i] = true;
        EXPECT_EQ(s.oneDocument, c.oneDocument) << c.ini;
        EXPECT_EQ(s.visible, c.visible) << c.ini;
        EXPECT_EQ(s.checked, expected) << c.ini;
    }
}

} // namespace
} // namespace ruxa

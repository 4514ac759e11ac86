/*
 * Drives a whole export run and the settings that steer it. A run takes the checked items in
 * order, reports each through a recorded progress box, writes its documents into the working
 * folder and, if asked, merges what it wrote into "Tabulky.docx". The tests change the settings,
 * the templates, the result tables or the moment of a cancel, and then compare the set of files,
 * the progress lines and the dialogs as well as the cells. Further tests read the title sheet and
 * tables 1 and 7 cell by cell and let LibreOffice open the results as an independent reader. The
 * last ones check that the settings survive the ini file and how stored values are matched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "export/docx_document.h"
#include "export/docx_reading.h"
#include "export/export_messages.h"
#include "export/word_export.h"
#include "export/word_export_fixture.h"
#include "fixtures/header_only_unit.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/platform_messages.h"
#include "platform/text.h"
#include "views/computed_check.h"
#include "views/views_test_support.h"

namespace ruxa {
namespace {

using testing::cellOf;
using testing::DocTables;
using testing::unzipTables;

// The documents of all 19 items: the stand-area ones in item order, then the "sk" ones.
const std::vector<std::string> kStandDocuments = {
    "Tabulka0.docx", "Tabulka1.docx", "Tabulka2.docx", "Tabulka3.docx", "Tabulka4.docx",
    "Tabulka5.docx", "Tabulka6.docx", "Tabulka7.docx", "SMelDr.docx",   "SMelDr_h.docx",
    "SDuvTO.docx",   "SDuvTO_N.docx", "SZales.docx",   "SHolina.docx",  "SVyleps.docx",
    "SZTezby.docx",  "SZalDr.docx",   "SGenKl.docx",   "SVychova.docx"};
// The second documents of the items 2, 3, 4, 5 and 7, written along with the first. They are files
// of their own and do not go into the merged document.
const std::vector<std::string> kActualAreaDocuments = {
    "Tabulka2sk.docx", "Tabulka3sk.docx", "Tabulka4sk.docx", "Tabulka5sk.docx", "Tabulka7sk.docx"};

TEST_F(WordExportRun, WritesEveryItemInItemOrderBehindTheProgressBoxAndMergesThem) {
    run.settings.oneDocument = true;
    run.WriteDocuments(recorder());

    // 19 documents, 5 for the actual area and the merged one: comparing the whole set also catches
    // a file that should not be there.
    std::set<std::string> expected(kStandDocuments.begin(), kStandDocuments.end());
    expected.insert(kActualAreaDocuments.begin(), kActualAreaDocuments.end());
    expected.insert("Tabulky.docx");
    EXPECT_EQ(documentsWritten(), expected);
    EXPECT_TRUE(dialogs.texts().empty());
    // Each item's text, the list reports' record progress after it.
    std::vector<std::string> items;
    // "2: " is the recorder's mark for the second line of the box. Lines with "Záznam" are the
    // record counters of the lists and are left out, so one text for each item remains.
    for (const std::string& l : boxes.lines)
        if (l.rfind("2: Zapisuji", 0) == 0 && l.find("Záznam") == std::string::npos)
            items.push_back(l.substr(3));
    // An item that writes two documents still shows one text, so there are 19 and not 24. The
    // assertion also has to hold before items[18] is read.
    ASSERT_EQ(items.size(), 19u);
    EXPECT_EQ(items[2], "Zapisuji tabulku 2.");
    EXPECT_EQ(items[18], "Zapisuji sestavu 18.");
    auto shown = [&](const std::string& line) {
        return std::find(boxes.lines.begin(), boxes.lines.end(), line) != boxes.lines.end();
    };
    EXPECT_TRUE(shown("2: Zapisuji sestavu 12. Záznam č.:7 / 7"));
    EXPECT_TRUE(shown("2: Zapisuji sestavu 8. Záznam č.:2 / 3")); // the third record is the second listed
    EXPECT_TRUE(shown("2: Zapisuji sestavu 17. Záznam č.:0 / 1"));
    EXPECT_TRUE(shown("2: Zapisuji sestavu 18. Záznam č.:5 / 5"));
    // The merge opens a box of its own after the one of the items: the second line is cleared, the
    // first tells of the merge, and the box is closed at the end.
    EXPECT_EQ(std::vector<std::string>(boxes.lines.end() - 5, boxes.lines.end()),
              (std::vector<std::string>{"box", "2: ", "1: Spojuji tabulky do jednoho dokumentu.", "show",
                                        "close"}));

    // The merged document holds the stand-area documents one after another, not the "sk" ones,
    // each after a section break.
    DocTables merged = unzipTables(doc("Tabulky.docx"));
    size_t tables = 0;
    for (const std::string& d : kStandDocuments) tables += unzipTables(doc(d)).size();
    // The sum is pinned to a number as well, because a table lost both in a document and in the
    // merge would leave the two counts equal.
    EXPECT_EQ(tables, 51u);
    ASSERT_EQ(merged.size(), tables);
    // Tables are numbered through the merged document. The title sheet has 5 and table 1 has 3, so
    // merged table 8 is the third of "Tabulka1.docx" and merged table 10 the second of
    // "Tabulka2.docx".
    EXPECT_EQ(cellOf(merged, 2, 1, 1), "LESNÍ HOSPODÁŘSKÝ PLÁN");
    EXPECT_EQ(cellOf(merged, 8, 7, 4), "12,34");
    EXPECT_EQ(cellOf(merged, 10, 2, 2), "Les hospodářský"); // the first page of table 2
    EXPECT_EQ(cellOf(merged, 51, 14, 1), "Celkem:");        // the tending list's total row
    std::string xml = testing::unzipPart(doc("Tabulky.docx"), "word/document.xml");
    // A section that is not the last keeps its properties in a paragraph, the last one directly in
    // the body. Nineteen documents therefore give eighteen such paragraphs.
    size_t breaks = 0;
    for (size_t p = xml.find("<w:pPr><w:sectPr>"); p != std::string::npos;
         p = xml.find("<w:pPr><w:sectPr>", p + 1))
        ++breaks;
    EXPECT_EQ(breaks, kStandDocuments.size() - 1);

    // No table of a template or of a written document runs into the next one.
    for (const auto& e : std::filesystem::directory_iterator(RUXA_TEMPLATE_DIR)) {
        // The templates are checked too, since two tables that touch in a template would be joined
        // in every document made from it.
        if (e.path().extension() == ".docx") {
            EXPECT_EQ(testing::joinedTables(e.path().string()), std::vector<int>{}) << e.path().filename();
        }
    }
    for (const std::string& d : expected) EXPECT_EQ(testing::joinedTables(doc(d)), std::vector<int>{}) << d;
}

// The merge takes what this run wrote: the phenotype list that asks for a new computation
// writes nothing, and its document of an earlier run stays out of "Tabulky.docx".
TEST_F(WordExportRun, TheMergeTakesOnlyTheDocumentsThisRunWrote) {
    // Items 0, 6 and 17 are run, with the result table of item 17 removed so that it refuses to
    // write.
    run.settings.oneDocument = true;
    run.settings.checked.fill(false);
    for (int i : {0, 6, 17}) run.settings.checked[i] = true;
    std::filesystem::remove(box.work + "TBGenKL.DB");
    // Stands for the document of an earlier run, with a text of its own by which it can be
    // recognised in the merged one.
    DocxDocument::create(
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body><w:tbl><w:tr><w:tc><w:p><w:r><w:t>stará sestava</w:t></w:r></w:p></w:tc></w:tr>"
        "</w:tbl><w:p/></w:body></w:document>")
        ->saveAs(doc("SGenKl.docx"));
    run.WriteDocuments(recorder());
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"Sestava Fenotypově hodnotné porosty\r\nvyžaduje nové "
                                        "položky. \r\nJe nutno znovu provést výpočet."}));
    DocTables merged = unzipTables(doc("Tabulky.docx"));
    // The number of tables allows for the documents of items 0 and 6 alone; the search for the old
    // text below shows that it is not a matter of number only.
    EXPECT_EQ(merged.size(),
              unzipTables(doc("Tabulka0.docx")).size() + unzipTables(doc("Tabulka6.docx")).size());
    EXPECT_EQ(DocxDocument::open(doc("Tabulky.docx"))->plainText().find("stará sestava"), std::string::npos);

    // With nothing written there is nothing to merge: no error and no new "Tabulky.docx".
    std::filesystem::remove(doc("Tabulky.docx"));
    run.settings.checked.fill(false);
    run.settings.checked[17] = true;
    run.WriteDocuments(recorder());
    // The old phenotype list and the documents of the first run are still on disk, but this run
    // wrote none of them, so they are not merged.
    EXPECT_EQ(documentsWritten(), (std::set<std::string>{"SGenKl.docx", "Tabulka0.docx", "Tabulka6.docx"}));
    // The dialogs of both runs are collected: one request for a new computation from each, and no
    // further message about the merge.
    EXPECT_EQ(dialogs.texts().size(), 2u);
}

// The phenotype list over a table that lacks a field the document reads asks for a new computation;
// over one that a grid holds, it says so as the table layer tells it. Neither writes a document.
TEST_F(WordExportRun, ThePhenotypeListTellsATableLackingFieldsApartFromAHeldOne) {
    run.settings.checked.fill(false);
    run.settings.checked[17] = true;
    const std::string table = box.work + "TBGenKL.DB";
    // One way to make the table unusable, with the message it must lead to. The held table comes
    // first, because the other case drops a field from the same table and it stays dropped.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<db::Table>()> spoil; // gives what holds the table meanwhile
        std::string told;
    } cases[] = {
        {"held by a grid",
         [&] {
             auto grid = std::make_unique<db::Table>("", table);
             // Exclusive use has to be asked for before the table is opened; the returned object
             // keeps it open as long as it lives.
             grid->setExclusive(true);
             grid->open();
             return grid;
         },
         platform_messages::TableBusy("TBGenKL.DB")},
        {"lacking a field",
         [&] {
             db::alterColumns("", table, {db::ColumnChange::drop("GenKl")});
             return nullptr;
         },
         export_messages::PhenotypeTableOutdated()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Document and dialogs of the previous case are cleared, so that what is compared below
        // comes from this case alone.
        std::filesystem::remove(doc("SGenKl.docx"));
        dialogs.events.clear();
        // The holder lives to the end of the loop body, so the table is still held while the run
        // tries to read it and is released before the next case changes it.
        const std::unique_ptr<db::Table> holder = c.spoil();
        run.WriteDocuments(recorder());
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.told});
        EXPECT_EQ(documentsWritten(), std::set<std::string>{});
    }
}

// The shell reads its folders from qev.ini upper-cased; the documents go into the folder on disk.
TEST_F(WordExportRun, AWorkingFolderNamedInAnotherLetterCaseTakesTheDocuments) {
    run.settings.oneDocument = true;
    run.settings.checked.fill(false);
    for (int i : {0, 6}) run.settings.checked[i] = true;
    const std::string asOnDisk = glo().WorkDir;
    // The upper-cased name does not exist as such where the file system tells letter case apart.
    // The run has to find the folder on disk by it, for reading the results as well as for
    // writing.
    glo().WorkDir = upperCase(asOnDisk);
    run.WriteDocuments(recorder());
    // The name is put back as soon as the run is over, so the checks look for the documents in the
    // folder as it is on disk.
    glo().WorkDir = asOnDisk;
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(documentsWritten(), (std::set<std::string>{"Tabulka0.docx", "Tabulka6.docx", "Tabulky.docx"}));
    // The merge reads the documents back from the folder, so its count shows that reading works
    // under the changed name too.
    EXPECT_EQ(unzipTables(doc("Tabulky.docx")).size(),
              unzipTables(doc("Tabulka0.docx")).size() + unzipTables(doc("Tabulka6.docx")).size());
}

// A template edited to hold a header gives a merged document whose every reference resolves,
// its header among the parts.
TEST_F(WordExportRun, ATemplateWithAHeaderBringsItIntoTheMergedDocument) {
    // The edits are made on a copy of the templates, which leaves the ones shared with the other
    // tests unchanged.
    const std::string program = box.dir.mkdir("program") + "/";
    for (const auto& e : std::filesystem::directory_iterator(RUXA_TEMPLATE_DIR))
        if (e.path().extension() == ".docx")
            std::filesystem::copy_file(e.path(), program + e.path().filename().string());
    const std::string templ = program + "ftab6.docx";
    std::string main = testing::unzipPart(templ, "word/document.xml");
    std::string rels = testing::unzipPart(templ, "word/_rels/document.xml.rels");
    std::string types = testing::unzipPart(templ, "[Content_Types].xml");
    // Replaces the last occurrence, so that "<w:sectPr>" means the section properties at the end
    // of the body. A failed assertion leaves the lambda only, not the test; it needs the return
    // type void for that.
    auto replace = [](std::string& text, const std::string& what, const std::string& with) {
        size_t p = text.rfind(what);
        ASSERT_NE(p, std::string::npos) << what;
        text.replace(p, what.size(), with);
    };
    // A header takes four changes that depend on each other: the reference in the section, the
    // relationship that its id names, the content type of the part and the part itself. The prefix
    // r has to be declared on the root for the attribute r:id to be valid.
    replace(main, "<w:document ",
            "<w:document xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" ");
    replace(main, "<w:sectPr>", "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/>");
    replace(rels, "</Relationships>",
            "<Relationship Id=\"rIdH\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
            "relationships/header\" Target=\"header1.xml\"/></Relationships>");
    replace(types, "</Types>",
            "<Override PartName=\"/word/header1.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/></Types>");
    ASSERT_TRUE(testing::putParts(
        templ, {{"word/document.xml", main},
                {"word/_rels/document.xml.rels", rels},
                {"[Content_Types].xml", types},
                {"word/header1.xml",
                 "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p><w:r>"
                 "<w:t>Záhlaví upravené šablony</w:t></w:r></w:p></w:hdr>"}}));
    glo().ProgramDir = program;
    run.settings.oneDocument = true;
    run.settings.checked.fill(false);
    // Table 6 stands between two items whose templates have no added header, so a header attached
    // to the wrong section can be told by its place.
    for (int i : {0, 6, 7}) run.settings.checked[i] = true;
    run.WriteDocuments(recorder());
    EXPECT_TRUE(dialogs.texts().empty());
    // Merging brings parts of several packages together, so the ids and part names of the header
    // have to be carried over along with the reference to it.
    EXPECT_EQ(testing::brokenReferences(doc("Tabulky.docx")), std::vector<std::string>{});
    EXPECT_NE(testing::unzipPart(doc("Tabulky.docx"), "word/header1.xml").find("Záhlaví upravené šablony"),
              std::string::npos);
    // The header belongs to the section of table 6, the second of three.
    std::string xml = testing::unzipPart(doc("Tabulky.docx"), "word/document.xml");
    size_t header = xml.find("<w:headerReference");
    ASSERT_NE(header, std::string::npos);
    // The properties of a section come after its content. The reference must therefore follow the
    // title of table 6 and precede the title of table 7.
    EXPECT_GT(header, xml.find("VÝČET ZAUJATÝCH KATASTRÁLNÍCH ÚZEMÍ"));
    EXPECT_LT(header, xml.find("TĚŽEBNÍ UKAZATELÉ"));
}

// Checks the sheet cell by cell: unit, validity and office at the top, the areas by owner in table
// 4, and the totals in row 5 of table 5. There the fellings agree with each other: 45000 + 16000 =
// 61000.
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
        EXPECT_EQ(cellOf(t, c.table, c.row, c.column), c.text)
            << "T " << c.table << " (" << c.row << ", " << c.column << ")";

    // The flag changes the title alone. It is set after the first document has been checked, since
    // the second call writes to the same name.
    glo().OsnovaFlag = true;
    run.WriteTable0();
    EXPECT_EQ(cellOf(unzipTables(doc("Tabulka0.docx")), 2, 1, 1), "LESNÍ HOSPODÁŘSKÁ OSNOVA");
}

// Category rows are found by their code and not by the order of the records: "21a" is stored last
// and still goes to row 7. The sub-total in row 10 adds up rows 7 to 9: 12,34 + 5,66 = 18,00 and
// 2500 + 1500 = 4000.
TEST_F(WordExportRun, TableOneIsWrittenByCategoryWithItsSubtotalsAndFellingTotals) {
    run.WriteTable1();
    DocTables t = unzipTables(doc("Tabulka1.docx"));
    EXPECT_EQ(cellOf(t, 1, 1, 2), "LHC Horka");
    EXPECT_EQ(cellOf(t, 2, 1, 2), "2012-2021");
    // Rows "10" and "Cel" are filled from column 3, the rows between from column 4. The volumes of
    // row 6 and both sub-totals make up the total: 310000 + 4000 + 4700 = 318700. The last two
    // entries are texts of the template that must stay.
    struct {
        int row, column;
        std::string text;
    } cells[] = {
        {6, 3, "1200,55"},
        {6, 4, "310000"},
        {6, 12, "60,20"}, // "10" from column 3
        {7, 4, "12,34"},
        {7, 5, "2500"},
        {7, 6, "100"},
        {7, 7, ""},
        {7, 8, "100"}, // "21a", stored last
        {7, 2, "21a"},
        {8, 4, "5,66"},
        {8, 5, "1500"}, // "21b"
        {9, 4, ""},
        {9, 5, ""}, // "21c": zeros leave the template's cells
        {10, 4, "18,00"},
        {10, 5, "4000"},
        {10, 6, "100"},
        {10, 9, "1,50"},
        {10, 13, ""}, // sub-total
        {11, 4, "20,00"},
        {12, 4, ""},
        {18, 4, "3,50"},
        {18, 5, "700"},
        {22, 4, "27,75"},
        {22, 5, "4700"}, // sub-total of 31a ... 32h
        {23, 3, "1245,30"},
        {23, 4, "318700"},
        {23, 12, "60,20"}, // "Cel" from column 3
        {24, 2, "61000"},
        {24, 3, "45000"},
        {24, 4, "16000"},
        {5, 2, "2"},
        {1, 1, "ZÁKLADNÍ ÚDAJE PODLE KATEGORIÍ LESA"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(cellOf(t, 3, c.row, c.column), c.text) << "T 3 (" << c.row << ", " << c.column << ")";
}

TEST_F(WordExportRun, TableSevenIsWrittenForTheStandAndTheActualArea) {
    run.WriteTable7(false);
    run.WriteTable7(true);
    DocTables stand = unzipTables(doc("Tabulka7.docx"));
    DocTables actual = unzipTables(doc("Tabulka7sk.docx"));
    // Each entry names its document by a pointer, so one list covers both areas and the message
    // can tell them apart. In column 6 rows 7 and 8 lie 10 % below and above row 6 (27000 and
    // 33000 around 30000), in column 7 they lie 20 % away (2380 and 3570 around 2975).
    struct {
        const DocTables* doc;
        int table, row, column;
        std::string text;
    } cells[] = {
        {&stand, 1, 1, 2, "LHC Horka"},
        {&stand, 1, 1, 3, "2012-2021"},
        {&stand, 3, 4, 2, "900,00"},
        {&stand, 3, 4, 7, "2625"}, // 7,5 x 350
        {&stand, 3, 6, 2, "1000,00"},
        {&stand, 3, 6, 3, "4500"},
        {&stand, 3, 6, 4, "5000"},
        {&stand, 3, 6, 5, "28000"},
        {&stand, 3, 6, 6, "30000"},
        {&stand, 3, 6, 7, "2975"},
        {&stand, 3, 6, 8, "100,00"},
        {&stand, 3, 6, 9, "35000"},
        {&stand, 3, 7, 3, "4500"},
        {&stand, 3, 8, 3, "5400"},
        {&stand, 3, 7, 4, "5000"},
        {&stand, 3, 8, 4, "6000"},
        {&stand, 3, 7, 6, "27000"},
        {&stand, 3, 8, 6, "33000"},
        {&stand, 3, 7, 7, "2380"},
        {&stand, 3, 8, 7, "3570"},
        {&stand, 3, 10, 2, "40,00"},
        {&stand, 3, 10, 5, "400"},
        {&stand, 3, 10, 6, ""}, // row ends at 5
        {&stand, 3, 11, 2, "5,00"},
        {&stand, 3, 12, 4, "110"},
        {&stand, 3, 14, 4, "110,50"},
        {&stand, 3, 15, 4, "20,00"},
        {&stand, 3, 17, 4, "350"},
        {&stand, 3, 18, 4, "8,50"},
        {&stand, 3, 4, 1, "Les hospodářský"},
        {&stand, 2, 1, 1, "TĚŽEBNÍ UKAZATELÉ"},
        {&actual, 2, 1, 1, "TĚŽEBNÍ UKAZATELÉ - SKUTEČNÁ PLOCHA"},
        {&actual, 3, 6, 2, "990,00"},
        {&actual, 3, 6, 4, "4800"},
        {&actual, 3, 6, 3, "4500"},
        {&actual, 3, 6, 7, "3000"},
        {&actual, 3, 6, 8, "80,00"},
        {&actual, 3, 6, 9, "30000"},
        {&actual, 3, 17, 4, "375"},
        {&actual, 3, 14, 4, "111,00"},
        {&actual, 3, 18, 4, "8,00"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(cellOf(*c.doc, c.table, c.row, c.column), c.text)
            << (c.doc == &stand ? "Tabulka7" : "Tabulka7sk") << " T " << c.table << " (" << c.row << ", "
            << c.column << ")";

    // With the flag on, the writer also replaces the row labels in column 1, which otherwise stay
    // as in the template. The labels hold line breaks, and the one at the end of "Les hospodářský"
    // is part of the expected text.
    glo().OdvozTezZHs = true;
    run.WriteTable7(false);
    DocTables labelled = unzipTables(doc("Tabulka7.docx"));
    EXPECT_EQ(cellOf(labelled, 3, 3, 1), "Deduktivní etát");
    EXPECT_EQ(cellOf(labelled, 3, 4, 1), "Les hospodářský\n");
    EXPECT_EQ(cellOf(labelled, 3, 5, 1), "Les ochranný\n  a zvl. určení");
    EXPECT_EQ(cellOf(labelled, 3, 9, 1), "Induktivní etát");
    EXPECT_EQ(cellOf(labelled, 3, 11, 1), "Les zvl. určení\n  a hospodářský");
}

// The cancel is raised while item 0 is being reported. The item is still written to its end, and
// the run stops before item 1.
TEST_F(WordExportRun, ACancelBeforeItemOneLeavesOnlyTableZeroAndNoMergedDocument) {
    run.settings.oneDocument = true;
    boxes.cancelAt = "Zapisuji tabulku 0.";
    run.WriteDocuments(recorder());
    EXPECT_EQ(documentsWritten(), (std::set<std::string>{"Tabulka0.docx"}));
    // The whole record of the box is compared: it is closed after the cancel, and no second box
    // for a merge follows although one document was asked for.
    EXPECT_EQ(boxes.lines, (std::vector<std::string>{"box", "1: Probíhá zápis do dokumentu Word.", "show",
                                                     "2: Zapisuji tabulku 0.", "close"}));
    EXPECT_TRUE(dialogs.texts().empty());
}

// Two conditions end a run before its progress box appears. With nothing checked it ends silently;
// with items checked but another unit selected than the one computed, the user is told that there
// is no computation.
TEST_F(WordExportRun, NothingIsWrittenWithoutACheckedItemOrAComputedTable) {
    run.settings.checked.fill(false);
    run.WriteDocuments(recorder());
    EXPECT_TRUE(boxes.lines.empty());
    EXPECT_TRUE(dialogs.texts().empty());

    // All items are checked again, so that the other unit name is the one reason left for the run
    // to stop.
    run.settings.checked.fill(true);
    glo().CurrentLhcName = "LHC Jiná";
    run.WriteDocuments(recorder());
    EXPECT_TRUE(boxes.lines.empty());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Dosud nebyl proveden výpočet !!!"}));
    EXPECT_TRUE(documentsWritten().empty());
}

TEST_F(WordExportRun, ATemplateMissingFromTheProgramFolderEndsTheRunWithItsError) {
    // The folder exists but holds no template, and it has to live until the run is over.
    testing::TempDir empty;
    glo().ProgramDir = empty.path() + "/";
    run.DetectWord();
    EXPECT_FALSE(run.detection.usable);
    run.settings.checked.fill(false);
    run.settings.checked[1] = true;
    // Detection reports the templates as unusable without throwing. The run does not ask for that
    // result: it fails at the template it needs, and the error reaches the caller.
    EXPECT_THROW(run.WriteDocuments(recorder()), DocxError);
    EXPECT_TRUE(documentsWritten().empty());
}

// The templates as delivered have the newer cell numbering, and the label repeats the model in
// brackets.
TEST_F(WordExportRun, DetectionFindsTheTemplatesAndNamesTheTableModel) {
    run.DetectWord();
    EXPECT_TRUE(run.detection.usable);
    EXPECT_EQ(run.detection.tableModel, "9.0");
    EXPECT_EQ(run.detection.versionLabel, "Veze Wordu: docx / (9.0)");
}

// The words of the bold runs in a document's table cells (its headings), each as often as it
// stands there.
std::map<std::string, int> headingWords(const std::string& docx) {
    const std::string xml = testing::unzipPart(docx, "word/document.xml");
    pugi::xml_document d;
    // Blank-only text is dropped by default when parsing; the added flag keeps it where it is the
    // only content of an element, so a single blank between two words of a run still separates
    // them.
    d.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    std::map<std::string, int> words;
    // Bold is the mark of a heading. Each run is split by itself, so a word divided between two
    // runs counts as two.
    for (pugi::xpath_node r : d.select_nodes("//w:tc//w:r[w:rPr/w:b]")) {
        std::string text;
        testing::collectText(r.node(), text);
        std::istringstream split(text);
        for (std::string word; split >> word;) ++words[word];
    }
    return words;
}

// Every written document converted by LibreOffice in one call shows the values, and printed to
// PDF keeps every heading word whole within its cell.
TEST_F(WordExportRun, LibreOfficeConvertsEveryWrittenDocument) {
    // The test needs a program outside the build, so it is skipped where that is absent and does
    // not fail.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "soffice is not installed";
    run.settings.oneDocument = true;
    run.WriteDocuments(recorder());
    std::string out = box.dir.mkdir("txt");
    // A user profile of its own keeps the conversion independent of the user's settings and of a
    // LibreOffice already running.
    std::string profile = box.dir.mkdir("lo-profile");
    std::vector<std::string> all = kStandDocuments;
    all.insert(all.end(), kActualAreaDocuments.begin(), kActualAreaDocuments.end());
    all.push_back("Tabulky.docx");
    // The command changes into the working folder, so the documents can be given by their bare
    // names, which hold no blanks. One call for all of them spares a start of the program for
    // each.
    std::string cmd = "cd '" + box.work + "' && soffice -env:UserInstallation=file://" + profile +
                      " --headless --convert-to txt:Text --outdir '" + out + "'";
    for (const std::string& d : all) cmd += " " + d;
    cmd += " >'" + out + "/log' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // A file that cannot be opened gives an empty text, which is why the existence of a converted
    // file is checked separately below.
    auto text = [&](const std::string& name) {
        std::ifstream f(out + "/" + name);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    // Texts chosen from each document that must survive the conversion. Documents without an entry
    // are checked just for being converted and, but for one, for not being empty.
    const std::map<std::string, std::vector<std::string>> shows = {
        {"Tabulka0.txt", {"LESNÍ HOSPODÁŘSKÝ PLÁN", "LHC Horka", "812,40", "318700", "61000"}},
        {"Tabulka1.txt", {"21a", "12,34", "18,00", "27,75", "1245,30", "45000"}},
        {"Tabulka2.txt", {"Les zvláštního určení", "1300", "13,25"}},
        {"Tabulka2sk.txt", {"SKUTEČNÁ PLOCHA", "14,00"}},
        {"Tabulka3.txt", {"smrk", "4000", "4,50"}},
        {"Tabulka4.txt", {"Les ochranný", "35,75"}},
        {"Tabulka5.txt", {"220", "20,00"}},
        {"Tabulka6.txt", {"Lhota", "30,75"}},
        {"Tabulka7.txt", {"TĚŽEBNÍ UKAZATELÉ", "2975", "3570", "110,50"}},
        {"Tabulka7sk.txt", {"SKUTEČNÁ PLOCHA", "990,00", "375"}},
        {"SMelDr.txt", {"Přirozená obnova", "3,46"}},
        {"SDuvTO.txt", {"§31 odstavec 2", "§33 odstavec 4", "Mýtní těžba"}},
        {"SDuvTO_N.txt", {"včetně neumístěných těžeb", "Neumístěná"}},
        {"SZales.txt", {"4,50", "JD"}},
        {"SZalDr.txt", {"55,6", "100,0"}},
        {"SGenKl.txt", {"1250", "4,25"}},
        {"SVychova.txt", {"Celkem:", "8,00", "6,00"}},
        {"Tabulky.txt", {"LESNÍ HOSPODÁŘSKÝ PLÁN", "12,34", "2975", "Celkem:"}},
    };
    // LibreOffice reads the merged document with as many tables as the writers wrote: none joined.
    std::string flat = "cd '" + box.work + "' && soffice -env:UserInstallation=file://" + profile +
                       " --headless --convert-to fodt --outdir '" + out + "' Tabulky.docx >'" + out +
                       "/log' 2>&1";
    ASSERT_EQ(std::system(flat.c_str()), 0) << flat;
    std::string fodt = text("Tabulky.fodt");
    size_t tables = 0;
    // The blank after the name matters: without it the search would also count the rows, cells and
    // columns, whose element names begin the same way.
    for (size_t p = fodt.find("<table:table "); p != std::string::npos; p = fodt.find("<table:table ", p + 1))
        ++tables;
    EXPECT_EQ(tables, unzipTables(doc("Tabulky.docx")).size());
    for (const std::string& d : all) {
        // Cuts off the five characters ".docx": "Tabulka2.docx" becomes "Tabulka2.txt".
        std::string name = d.substr(0, d.size() - 5) + ".txt";
        std::string t = text(name);
        // A document without content converts to an empty text; the file must still be there.
        EXPECT_TRUE(std::filesystem::exists(out + "/" + name))
            << name << " was not converted: " << text("log");
        // The list of exceeded shares has no record in the fixture's results, so its document is
        // empty by right.
        if (d != "SMelDr_h.docx") {
            EXPECT_FALSE(t.empty()) << name;
        }
        auto it = shows.find(name);
        if (it == shows.end()) continue;
        for (const std::string& s : it->second)
            EXPECT_NE(t.find(s), std::string::npos) << name << " lacks " << s;
    }

    // A heading word broken inside its cell reads as two pieces on two lines of the page; a whole
    // one stands in a word of the page's text (which may join it to a narrow neighbour, "v%").
    std::string pdf = "cd '" + box.work + "' && soffice -env:UserInstallation=file://" + profile +
                      " --headless --convert-to pdf --outdir '" + out + "'";
    for (const std::string& d : kStandDocuments) pdf += " " + d;
    pdf += " >'" + out + "/log' 2>&1";
    ASSERT_EQ(std::system(pdf.c_str()), 0) << pdf;
    size_t checked = 0;
    for (const std::string& d : kStandDocuments) {
        const std::string stem = out + "/" + d.substr(0, d.size() - 5);
        // The PDF is turned back into text because there the lines are broken as on the page,
        // while the plain text export knows no cell widths.
        ASSERT_EQ(std::system(("pdftotext '" + stem + ".pdf' '" + stem + ".pdf.txt'").c_str()), 0)
            << "pdftotext (poppler-utils) failed on " << d;
        std::vector<std::string> printed;
        std::istringstream words(text(d.substr(0, d.size() - 5) + ".pdf.txt"));
        for (std::string word; words >> word;) printed.push_back(word);
        // For each heading word the whole occurrences on the pages are counted and compared with
        // the number of times it stands in the bold runs.
        for (const auto& [word, count] : headingWords(doc(d))) {
            ++checked;
            int whole = 0;
            for (const std::string& p : printed)
                for (size_t at = p.find(word); at != std::string::npos; at = p.find(word, at + word.size()))
                    ++whole;
            // At least as many are asked for, not exactly as many, since the same word may also
            // stand in text that is not bold or inside a longer one.
            EXPECT_GE(whole, count) << d << ": \"" << word << "\" is broken inside its cell";
        }
    }
    // Guards against a check that passes because no heading was found at all.
    EXPECT_GT(checked, 300u);
}

// Saves a choice of items, reads the ini file directly to pin what is stored, and then loads it
// again. The captions are the keys, with their exact runs of blanks, and the item numbers are the
// values; unchecked items are left out.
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
    // The loaded settings have to match in full, so the items that are missing from the file must
    // come back unchecked.
    LoadWordSettings(back);
    EXPECT_EQ(back.checked, s.checked);
    EXPECT_TRUE(back.oneDocument);
    EXPECT_TRUE(back.visible);

    // A second save replaces the list.
    s.checked.fill(false);
    // The new list is shorter than the old one, so keys left over from the first save would show
    // up in the section.
    s.checked[7] = true;
    s.oneDocument = s.visible = false;
    SaveWordSettings(s);
    // The ini object was filled before the second save and has to read the file again to see it.
    ini.reload();
    EXPECT_EQ(ini.sectionValues("Word seznam"),
              (std::vector<std::pair<std::string, std::string>>{{"Tabulka 7    Těžební ukazatelé", "7"}}));
    EXPECT_EQ(ini.readString("Word nastaveni", "Ukladani dokumentu"), "Separaty");
    EXPECT_EQ(ini.readString("Word nastaveni", "Generovani dokumentu"), "Skryte");
}

TEST(WordSettings, StoredValuesAreReadTrimmedAndOnlyExactCaptionsCheckItems) {
    // An ini text with the settings it must give. A list that is absent or empty checks all items,
    // whereas one whose entries match no caption checks none. "Tabulka 0 Titulní list" fails to
    // match by its single blanks alone, so item 7 is left.
    struct Case {
        const char* ini;
        bool oneDocument, visible;
        std::vector<int> checked; // -1: all
    } cases[] = {
        {"[Word nastaveni]\nUkladani dokumentu=  VseVJednom \nGenerovani dokumentu= Viditelne\n",
         true,
         true,
         {-1}},
        {"[Word nastaveni]\nUkladani dokumentu=Separaty\nGenerovani dokumentu=viditelne x\n",
         false,
         false,
         {-1}},
        {"[Word seznam]\nTabulka 0 Titulní list=0\nTabulka 7    Těžební ukazatelé=7\n", false, false, {7}},
        {"[Word seznam]\nTabulka 0    Jiný titul=0\n", false, false, {}},
        {"[Word seznam]\n", false, false, {-1}},
    };
    for (const Case& c : cases) {
        // A fresh sandbox for each case, so no ini file is carried over from the one before.
        testing::ViewsSandbox box;
        box.dir.write("data/Tabulky/Ruxa.ini", encodeText(c.ini, CodePage::Cp1250)); // as Windows stores it
        WordSettings s;
        LoadWordSettings(s);
        std::array<bool, kWordItemCount> expected{};
        // The mark -1 has to be sorted out before the loop, which uses the numbers as indexes. An
        // empty list leaves the array as initialised, all false.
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

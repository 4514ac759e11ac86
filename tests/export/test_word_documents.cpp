/*
 * Runs the writers of single documents one at a time on the fixture's computed results and checks
 * what a reader of the saved files finds. A test may first replace a result table or set the table
 * model, since a writer takes both as they stand when it is called. It then calls the writer,
 * unpacks the saved document into nested vectors of cell texts and compares chosen cells by table,
 * row and column. Where the cell text cannot show the outcome, the tests look at the raw XML, the
 * row borders or the dialogs recorded. Documents stay in the working folder between calls, so a
 * second call for the same document is read back from the same name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/docx_document.h"
#include "export/docx_reading.h"
#include "export/word_export_fixture.h"
#include "fixtures/result_tables_fixture.h"

namespace ruxa {
namespace {

using testing::cellOf;
using testing::DocTables;
using testing::unzipTables;

// One expected cell. Table, row and column count from 1 as in a word processor, while DocTables
// itself is indexed from 0: table 3 here is t[2] in the size checks.
struct Expect {
    int table, row, column;
    std::string text;
};

// Compares with EXPECT_EQ, so one wrong cell does not hide the others; the name and position in
// the message tell which entry of a long list failed. The text is compared as it stands, padding
// blanks included.
void expectCells(const DocTables& t, const std::string& name, const std::vector<Expect>& cells) {
    for (const Expect& c : cells)
        EXPECT_EQ(cellOf(t, c.table, c.row, c.column), c.text)
            << name << " T " << c.table << " (" << c.row << ", " << c.column << ")";
}

// Counts occurrences by restarting the search one character after the last hit, so overlapping
// ones count too: "aa" stands twice in "aaa".
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

using WordDocuments = WordExportRun;

// Age class 13 lands in block 3, column 5; the rows that Word 8 numbered apart move left.
TEST_F(WordDocuments, TableTwoHasAPagePerCategoryWithAreaInBothTableModels) {
    // The model has to be set before the writers run, because it decides the columns the values go
    // to. The argument false gives "Tabulka2.docx", true the "sk" document of the actual area.
    run.TableModel = "9.0";
    run.WriteTable2(false);
    run.WriteTable2(true);
    DocTables t = unzipTables(doc("Tabulka2.docx"));
    ASSERT_EQ(t.size(), 9u); // categories 1, 3 and the total; category 2 has no area
    // Three pages need two breaks between them, so no break may follow the last page.
    EXPECT_EQ(count(testing::unzipPart(doc("Tabulka2.docx"), "word/document.xml"), "w:type=\"page\""), 2u);
    // Each page takes three tables, hence category 1 is in tables 1 to 3, category 3 in 4 to 6 and
    // the total in 7 to 9. The second table of a page names the category (2, 5, 8) and the third
    // holds its figures (3, 6, 9). The empty text expected at (24, 5) of table 6 shows that the
    // figures of one page do not leak into the next.
    expectCells(t, "Tabulka2",
                {{1, 1, 2, "LHC Horka"},
                 {1, 1, 3, "2012-2021"},
                 {2, 2, 2, "Les hospodářský"},
                 {5, 2, 2, "Les zvláštního určení"},
                 {8, 2, 2, "Celkem"},
                 {3, 24, 5, "1300"},
                 {3, 25, 5, "130"},
                 {3, 26, 5, "13"},
                 {3, 27, 5, "13,25"},
                 {3, 28, 5, "260"},
                 {3, 29, 5, "26"},
                 {3, 31, 5, "2,50"},
                 {3, 32, 4, "1,30"},
                 {3, 33, 4, "0,80"},
                 {3, 34, 4, "2,00"}, // clearings of category 1
                 {9, 24, 10, "1400"},
                 {9, 33, 9, "0,75"}, // the total column of the total page
                 {9, 34, 4, "3,25"},
                 {6, 2, 5, "100"},
                 {6, 11, 4, "0,70"},
                 {6, 24, 5, ""}});
    // The actual-area document has the same layout, so the same cell tells the two areas apart:
    // (27, 5) of table 3 reads 14,00 here and 13,25 above.
    expectCells(unzipTables(doc("Tabulka2sk.docx")), "Tabulka2sk",
                {{2, 1, 2, "ZÁKLADNÍ ÚDAJE PODLE KATEGORIÍ A VĚKOVÝCH STUPŇŮ - SKUTEČNÁ PLOCHA"},
                 {3, 27, 5, "14,00"},
                 {3, 31, 5, "3,00"},
                 {3, 33, 4, "0,90"},
                 {9, 34, 4, "3,50"}});

    // The same record is written again under the other numbering. Row 24 keeps column 5, row 27
    // moves from column 5 to 4 and row 25 from column 5 to 3. The last entry expects (25, 5) to be
    // empty, so a value written to both places would fail.
    run.TableModel = "8.0";
    run.WriteTable2(false);
    expectCells(unzipTables(doc("Tabulka2.docx")), "Tabulka2 (8.0)",
                {{3, 24, 5, "1300"},
                 {3, 25, 3, "130"},
                 {3, 26, 3, "13"},
                 {3, 27, 4, "13,25"},
                 {3, 28, 5, "260"},
                 {3, 29, 3, "26"},
                 {3, 31, 4, "2,50"},
                 {3, 32, 4, "1,30"},
                 {3, 25, 5, ""}});
}

TEST_F(WordDocuments, TablesThreeToSixFillTheirTemplatesAndGrowByTheirRecords) {
    // Both areas are written before anything is read, so the checks below also show that the
    // second call leaves the document of the first alone. Table 6 has no variant by area.
    for (bool actual : {false, true}) {
        run.WriteTable3(actual);
        run.WriteTable4(actual);
        run.WriteTable5(actual);
    }
    run.WriteTable6();

    DocTables t3 = unzipTables(doc("Tabulka3.docx"));
    EXPECT_EQ(t3[2].size(), 6u); // two head rows, smrk, buk, Celkem, Norm.pl.
    // Table 6 carries on the columns of table 3 row by row, so smrk is in row 3 of both. Table 9
    // has its own rows: three head rows, the species, the total and, in place of the normal row,
    // the clearings "Holina [ha]" under code 99. The empty texts are cells for which the row has
    // no value.
    expectCells(
        t3, "Tabulka3",
        {{1, 1, 2, "LHC Horka"}, {7, 1, 3, "2012-2021"}, {3, 3, 1, "smrk"},        {3, 3, 2, "1"},
         {3, 3, 3, "10,00"},     {6, 3, 3, "5,00"},      {3, 4, 1, "buk"},         {3, 4, 4, "10,00"},
         {3, 5, 1, "Celkem"},    {6, 5, 11, "25,00"},    {3, 6, 1, "Norm.pl."},    {6, 6, 10, "3,00"},
         {6, 6, 11, "15,00"},    {9, 4, 1, "smrk"},      {9, 4, 3, "28,00"},       {9, 4, 4, "4000"},
         {9, 4, 5, "80,00"},     {9, 4, 6, "15,00"},     {9, 4, 7, "60,00"},       {9, 6, 1, "Celkem"},
         {9, 6, 4, "5000"},      {9, 6, 3, ""},          {9, 7, 1, "Holina [ha]"}, {9, 7, 2, "99"},
         {9, 7, 3, "4,50"},      {9, 7, 6, ""}});
    expectCells(unzipTables(doc("Tabulka3sk.docx")), "Tabulka3sk",
                {{3, 3, 3, "11,00"},
                 {9, 4, 3, "27,50"},
                 {9, 4, 6, "16,00"},
                 {9, 4, 7, "61,50"},
                 {9, 5, 6, "9,00"},
                 {9, 7, 3, "4,75"}});

    DocTables t4 = unzipTables(doc("Tabulka4.docx"));
    // Four head rows, three records and the total make eight rows. A longer result must add rows
    // above the total, not write over it.
    EXPECT_EQ(t4[2].size(), 8u);
    // Row 6 leaves the category name blank because it continues the category of row 5; the name
    // comes back with the next category in row 7. The age " 90" is padded to the width of "110",
    // and the blank belongs to the expected text.
    expectCells(t4, "Tabulka4",
                {{1, 1, 2, "LHC Horka"},
                 {3, 5, 1, "1"},
                 {3, 5, 2, "Les hospodářský"},
                 {3, 5, 3, " 90"},
                 {3, 5, 4, "10,50"},
                 {3, 5, 7, "2300"},
                 {3, 6, 2, ""},
                 {3, 6, 3, "110"},
                 {3, 7, 2, "Les ochranný"},
                 {3, 8, 1, ""},
                 {3, 8, 3, ""},
                 {3, 8, 4, "35,75"},
                 {3, 8, 7, "8300"}});
    expectCells(unzipTables(doc("Tabulka4sk.docx")), "Tabulka4sk", {{3, 5, 4, "11,00"}, {3, 8, 4, "35,25"}});

    // Record i holds the area i; records 4, 8, 12 and 16 are passed over.
    expectCells(unzipTables(doc("Tabulka5.docx")), "Tabulka5",
                {{3, 6, 4, "1,00"},
                 {3, 6, 7, "11"},
                 {3, 9, 4, "5,00"},
                 {3, 14, 4, "11,00"},
                 {3, 15, 3, "13,00"},
                 {3, 17, 3, "15,00"},
                 {3, 17, 6, "165"},
                 {3, 24, 3, "17,00"},
                 {3, 26, 3, "19,00"},
                 {3, 27, 2, "20,00"},
                 {3, 27, 3, "200"},
                 {3, 27, 4, "20"},
                 {3, 27, 5, "220"},
                 {3, 18, 1, ""}});
    // The actual areas are 0,50 above the stand areas here: 1,50 for record 1 and 20,50 for record
    // 20, in the same cells as above.
    expectCells(unzipTables(doc("Tabulka5sk.docx")), "Tabulka5sk", {{3, 6, 4, "1,50"}, {3, 27, 2, "20,50"}});
    // Only the stand-area document is written again, under the other model. Records 1, 13 and 20
    // keep the cells they had before, (6, 4), (15, 3) and (27, 2), while records 2 and 14 are
    // looked up here for their columns under this numbering.
    run.TableModel = "8.0";
    run.WriteTable5(false);
    expectCells(unzipTables(doc("Tabulka5.docx")), "Tabulka5 (8.0)",
                {{3, 6, 4, "1,00"},
                 {3, 7, 3, "2,00"},
                 {3, 15, 3, "13,00"},
                 {3, 16, 2, "14,00"},
                 {3, 27, 2, "20,00"}});

    DocTables t6 = unzipTables(doc("Tabulka6.docx"));
    // The total stands in row 11, the last one, and the records in rows 8 to 10 above it. A wrong
    // number of rows added would shift "Celkem" away from its cell.
    EXPECT_EQ(t6[0].size(), 11u);
    expectCells(t6, "Tabulka6",
                {{1, 3, 1, "LHC Horka"},
                 {1, 3, 3, "2012-2021"},
                 {1, 8, 1, "Horka"},
                 {1, 8, 2, "2002"},
                 {1, 8, 3, "10,00"},
                 {1, 10, 1, "Lhota"},
                 {1, 10, 6, "1,25"},
                 {1, 11, 1, "Celkem"},
                 {1, 11, 3, "30,75"},
                 {1, 11, 5, "3,25"},
                 {1, 11, 8, "0,50"}});
}

// A computation in German names the total row "Gesamt" and the normal row "Norm.Fläche"; both
// take the template's rows as the Czech names do, and the total keeps its code.
TEST_F(WordDocuments, TableThreeTakesTheGermanTotalAndNormalRowsIntoTheTemplatesRows) {
    // The replaced table has to be in the working folder before the writer opens it. The record
    // with code 0 carries nothing but the clearings, 1,5, which must come out as 1,50 in the last
    // row of table 9 and not as a species row of its own.
    testing::writeResultFixture(
        box.work,
        "table TABULKA3\n"
        "CDr | Drevina     | Holina | VS01 | VS10 | Celk | VS01Skut | CelkSkut | Zasoba | PloProc | ZasProc\n"
        "0   |             | 1,5    |      |      |      |          |          |        |         |\n"
        "1   | Fichte      |        | 10   | 5    | 15   | 11       | 16       | 4000   | 60      | 80\n"
        "27  | Gesamt      |        | 10   | 5    | 15   | 11       | 16       | 4000   | 100     | 100\n"
        "99  | Norm.Fläche |        | 12   |      | 12   | 12       | 12       |        |         |\n"
        "end\n");
    run.WriteTable3(false);
    DocTables t = unzipTables(doc("Tabulka3.docx"));
    EXPECT_EQ(t[2].size(), 5u); // two head rows, Fichte, the total and the normal row
    // Table 9 has one row more than table 3 only through its third head row. Code 99 means the
    // normal row in table 3 and the clearings in table 9, so the two must not be mixed up when
    // rows are placed.
    EXPECT_EQ(t[8].size(), 6u); // three head rows, Fichte, the total and the clearings
    // One record is spread over two tables: the total has 10 in VS01, expected in table 3, and 5
    // in VS10, expected in table 6, both in row 4 beside code 27.
    expectCells(t, "Tabulka3",
                {{3, 3, 1, "Fichte"},
                 {3, 4, 1, "Gesamt"},
                 {3, 4, 2, "27"},
                 {3, 4, 3, "10,00"},
                 {3, 5, 1, "Norm.Fläche"},
                 {3, 5, 2, "99"},
                 {3, 5, 3, "12,00"},
                 {6, 4, 2, "27"},
                 {6, 4, 3, "5,00"},
                 {6, 5, 2, "99"},
                 {9, 5, 1, "Gesamt"},
                 {9, 5, 2, "27"},
                 {9, 5, 4, "4000"},
                 {9, 6, 1, "Holina [ha]"},
                 {9, 6, 2, "99"},
                 {9, 6, 3, "1,50"}});
}

// The argument chooses the list: false writes "SDuvTO.docx", true "SDuvTO_N.docx", which also
// counts fellings without a place. Each section is a table of its own, so the number of tables is
// the number of sections.
TEST_F(WordDocuments, FellingDeviationsOpenASectionPerParagraphAndOffice) {
    run.WriteFellingDeviations(false);
    run.WriteFellingDeviations(true);
    DocTables t = unzipTables(doc("SDuvTO.docx"));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(count(testing::unzipPart(doc("SDuvTO.docx"), "word/document.xml"), "w:type=\"page\""), 1u);
    // Four head rows and two blocks of two rows, the record and its reason below it. The first
    // block is in rows 5 and 6, the second in 7 and 8.
    EXPECT_EQ(t[0].size(), 8u); // the record block twice
    // Section 1 is the list by §31 and section 2 the one by §33, where the head rows repeat and
    // the records start at row 5 again. Areas are padded on the left to ten characters, so "2,00"
    // comes with six blanks.
    expectCells(
        t, "SDuvTO",
        {{1, 1, 1, "LHC Horka"},
         {1, 1, 3, "2012-2021"},
         {1, 1, 5, "Jihlava"},
         {1, 2, 1,
          "Mýtní těžby vyžadující povolení orgánu státní správy lesů podle §31 odstavec 2 lesního zákona"},
         {1, 5, 1, "3"},
         {1, 5, 8, "1"},
         {1, 6, 1, "Důvod:"},
         {1, 6, 2, "Nahodilá těžba"},
         {1, 7, 1, "4"},
         {1, 7, 7, "95"},
         {1, 7, 9, "      2,00"},
         {1, 8, 2, "Mýtní těžba"},
         {2, 2, 1,
          "Mýtní těžby vyžadující povolení orgánu státní správy lesů podle §33 odstavec 4 lesního zákona"},
         {2, 5, 1, "5"},
         {2, 5, 9, "      0,40"}});
    DocTables n = unzipTables(doc("SDuvTO_N.docx"));
    ASSERT_EQ(n.size(), 1u);
    // The heading is the one of the first list with the words in brackets added. They go into a
    // run of their own, which the size check on the XML below relies on.
    EXPECT_EQ(cellOf(n, 1, 2, 1),
              "Mýtní těžby vyžadující povolení orgánu státní správy lesů podle §31 odstavec 2 "
              "lesního zákona (včetně neumístěných těžeb)");
    EXPECT_EQ(cellOf(n, 1, 5, 2), "");
    // The reason's cells in 8 pt, the record row without its top line.
    std::unique_ptr<DocxDocument> d = DocxDocument::open(doc("SDuvTO.docx"));
    EXPECT_EQ(d->rowBorder(1, 7, DocxDocument::Side::Top), (DocxDocument::Border{"nil", 0}));
    // Font sizes in the XML are half-points: 20 is 10 pt for the words added to the heading, 16 is
    // 8 pt for the reason. The search takes the size and the start of the text together, so it
    // holds only if both belong to the same run.
    std::string xml = testing::unzipPart(doc("SDuvTO_N.docx"), "word/document.xml");
    EXPECT_NE(xml.find("<w:sz w:val=\"20\"/></w:rPr><w:t xml:space=\"preserve\"> (včetně"),
              std::string::npos);
    EXPECT_NE(xml.find("<w:sz w:val=\"16\"/></w:rPr><w:t xml:space=\"preserve\">Důvod:"), std::string::npos);
}

// Items 10 and 11 are the two felling lists. The cancel comes at the progress line of the first of
// three records in item 10, and that record is still finished.
TEST_F(WordDocuments, ACancelAfterTheFirstRecordLeavesAnUnfinishedReport) {
    run.settings.checked.fill(false);
    run.settings.checked[10] = run.settings.checked[11] = true;
    run.settings.oneDocument = true;
    boxes.cancelAt = "Zapisuji sestavu 10. Záznam č.:1 / 3";
    run.WriteDocuments(recorder());
    // Item 11 is not started, and no merged document appears although one was asked for.
    EXPECT_EQ(documentsWritten(), (std::set<std::string>{"SDuvTO.docx"}));
    std::unique_ptr<DocxDocument> d = DocxDocument::open(doc("SDuvTO.docx"));
    EXPECT_EQ(d->tableCount(), 1);
    // Four head rows and one block of two rows: the first record is whole and no empty block is
    // left behind it.
    EXPECT_EQ(d->rowCount(1), 6);
    std::string text = d->plainText();
    const std::string end = "Sestava je nedokončená.\n";
    // The notice has to be the very last text of the document, which is why the tail of the plain
    // text is compared and not just searched.
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

// Writes both lists from the fixture's records: "SMelDr.docx" for shares not kept, "SMelDr_h.docx"
// for shares exceeded. A record takes two rows, the second for its note, so the records start in
// rows 6 and 8. Column 9 is the share required and column 10 the share found: 40 against 20, then
// 32 against 30.
TEST_F(WordDocuments, SoilImprovingListsKeepTheRoundedShares) {
    run.WriteSoilImproving(false);
    run.WriteSoilImproving(true);
    DocTables t = unzipTables(doc("SMelDr.docx"));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].size(), 9u);
    expectCells(t, "SMelDr",
                {{1, 1, 5, "Jihlava"},
                 {1, 6, 1, "1"},
                 {1, 6, 2, "a"},
                 {1, 6, 6, "      3,46"},
                 {1, 6, 8, "5S"},
                 {1, 6, 9, "40"},
                 {1, 6, 10, "20"},
                 {1, 7, 2, "Přirozená obnova"},
                 {1, 8, 1, "2"},
                 {1, 8, 9, "32"},
                 {1, 8, 10, "30"}});
    EXPECT_TRUE(unzipTables(doc("SMelDr_h.docx")).empty()); // nothing exceeds its share
}

// The list of shares exceeded takes its own title into cell (2, 1) of every section; the list of
// shares not kept keeps the template's.
TEST_F(WordDocuments, TheListOfExceededSharesWritesItsTitle) {
    // clang-format off
    testing::writeResultFixture(
        box.work,
        "table TBMelDr1.DB key 7\n"
        "fields OKRES:I LHC_KOD:I Odd:I Dil:A1 Por:A1 Skup:A15 Etaz:A3 ETAZ_PS:N LHC_NAZ:A80 Okr_nazev:A80 HS:I "
        "LT:A3 PrcZkRzh:N MZD:N MZDDleHS:N Proc_HS:N Proc_Skut:N Ploch_HS:N Ploch_Skut:N Ploch_Zales:N PSK_P:N "
        "Poznamka:A100 Platnost:A12 StareOzn:A30\n"
        "OKRES | Odd | Dil | Por | Skup | Etaz | ETAZ_PS | LHC_NAZ   | Okr_nazev | HS | LT | MZD  | MZDDleHS | Poznamka | Platnost\n"
        "7     | 1   | a   | 1   | 1    | 1    | 2,5     | LHC Horka | Jihlava   | 43 | 5S | 45,4 | 40       | Výsadba  | 2012-2021\n"
        "7     | 2   | b   | 1   | 1    | 1    | 1       | LHC Horka | Jihlava   | 45 | 3K | 20   | 30       | Holina   | 2012-2021\n"
        "8     | 3   | c   | 1   | 1    | 1    | 0,5     | LHC Horka | Třebíč    | 45 | 3K | 35,6 | 35       | Buk      | 2012-2021\n"
        "end\n");
    // clang-format on
    run.WriteSoilImproving(true);
    // The three records divide between the two lists. 45,4 against 40 and 35,6 against 35 exceed
    // the share and go to "SMelDr_h.docx"; 20 against 30 falls short and goes to "SMelDr.docx".
    run.WriteSoilImproving(false);
    const std::string title = "Seznam jednotek rozdělení lesa ve kterých byl překročen podíl\n"
                              "mel. a zpev. dřevin dle přílohy č.3 vyhlášky č.83/1996 Sb.";
    DocTables t = unzipTables(doc("SMelDr_h.docx"));
    ASSERT_EQ(t.size(), 2u); // a section for each office
    // The shares are rounded to whole numbers for the document: 45,4 becomes 45 and 35,6 becomes
    // 36. The title is looked for in both sections, since the template's text would otherwise come
    // back with the second one.
    expectCells(t, "SMelDr_h",
                {{1, 2, 1, title},
                 {1, 1, 1, "LHC Horka"},
                 {1, 1, 5, "Jihlava"},
                 {1, 6, 1, "1"},
                 {1, 6, 9, "40"},
                 {1, 6, 10, "45"},
                 {1, 7, 2, "Výsadba"},
                 {2, 2, 1, title},
                 {2, 1, 5, "Třebíč"},
                 {2, 6, 1, "3"},
                 {2, 6, 10, "36"}});
    // The one record that falls short belongs to Jihlava, so there is one section, with the title
    // of the template and unit 2 as its first record.
    DocTables kept = unzipTables(doc("SMelDr.docx"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(cellOf(kept, 1, 2, 1), "Seznam jednotek rozdělení lesa ve kterých nebyl dodržen podíl\n"
                                     "mel. a zpev. dřevin dle přílohy č.3 vyhlášky č.83/1996 Sb.");
    EXPECT_EQ(cellOf(kept, 1, 6, 1), "2");
}

TEST_F(WordDocuments, AfforestationListsTakeTheirMannersAndTotals) {
    // The four kinds give the list of all afforestation and one list for each manner. The totals
    // of the three manners add up to that of the whole: 2,50 + 0,80 + 1,20 = 4,50.
    for (int kind = 0; kind < 4; ++kind) run.WriteAfforestation(kind);
    DocTables all = unzipTables(doc("SZales.docx"));
    EXPECT_EQ(all[0].size(), 12u); // seven records and the empty copy below them
    // Row 6 is a further species of the planting in row 5: it leaves the area blank and shows its
    // share, 60 % of 2,50, which is 1,50. The grand total is not in the list's table but in table
    // 2.
    expectCells(all, "SZales",
                {{1, 1, 1, "LHC Horka"},
                 {1, 1, 3, "2012-2021"},
                 {1, 2, 1, "Plánované zalesnění"},
                 {1, 5, 1, "1"},
                 {1, 5, 5, "1a1/1"},
                 {1, 5, 7, "      2,50"},
                 {1, 6, 7, ""},
                 {1, 6, 8, "SM"},
                 {1, 6, 9, "60"},
                 {1, 6, 10, "      1,50"},
                 {1, 11, 8, "DB"},
                 {1, 12, 1, ""},
                 {2, 2, 4, "      4,50"}});
    DocTables clearings = unzipTables(doc("SHolina.docx"));
    EXPECT_EQ(clearings[0].size(), 8u);
    expectCells(clearings, "SHolina",
                {{1, 2, 1, "Zalesnění holin"}, {1, 7, 8, "BK"}, {2, 2, 4, "      2,50"}});
    expectCells(unzipTables(doc("SVyleps.docx")), "SVyleps",
                {{1, 2, 1, "Plánované vylepšení"}, {2, 2, 4, "      0,80"}});
    expectCells(unzipTables(doc("SZTezby.docx")), "SZTezby",
                {{1, 2, 1, "Zalesnění z umístěné těžby"}, {1, 5, 1, "3"}, {2, 2, 4, "      1,20"}});

    // The shares are taken of the total area: 2,50 of 4,50 gives 55,6 and 2,00 of 4,50 gives 44,4.
    // Rows 10 and 11 split the total of row 9 into two groups, so their areas and shares must add
    // up to it.
    run.WriteAfforestationBySpecies();
    DocTables s = unzipTables(doc("SZalDr.docx"));
    EXPECT_EQ(s[0].size(), 11u);
    expectCells(s, "SZalDr",
                {{1, 1, 1, "LHC Horka"},
                 {1, 5, 1, "SM"},
                 {1, 5, 5, "2,50"},
                 {1, 5, 6, "55,6"},
                 {1, 6, 1, "BK"},
                 {1, 9, 2, "2,50"},
                 {1, 9, 3, "0,80"},
                 {1, 9, 4, "1,20"},
                 {1, 9, 5, "4,50"},
                 {1, 9, 6, "100,0"},
                 {1, 10, 5, "2,50"},
                 {1, 10, 6, "55,6"},
                 {1, 11, 5, "2,00"},
                 {1, 11, 6, "44,4"}});
}

// An empty species list writes the template with zero sums and no shares.
TEST_F(WordDocuments, AfforestationBySpeciesWithoutRecordsDividesNothing) {
    testing::writeResultFixture(box.work,
                                "table TBZalDre.DB key 1\n"
                                "fields DREV:A4 LHC_KOD:I LHC_NAZ:A80 PlochHol:N PlochVyl:N PlochTez:N "
                                "PlochCel:N Platnost:A12 Jehl:L Kod:I ProcPloHol:N ProcPloVyl:N "
                                "ProcPloTez:N ProcPloCel:N\n"
                                "DREV\nend\n");
    run.WriteAfforestationBySpecies();
    DocTables s = unzipTables(doc("SZalDr.docx"));
    // Without species the three sum rows move up to rows 8 to 10. The total area, the divisor of
    // the shares, is zero, so the share cells stay empty while the sums read 0,00.
    EXPECT_EQ(s[0].size(), 10u);
    expectCells(s, "SZalDr",
                {{1, 5, 1, ""},
                 {1, 8, 2, "0,00"},
                 {1, 8, 5, "0,00"},
                 {1, 8, 6, ""},
                 {1, 9, 5, "0,00"},
                 {1, 9, 6, ""},
                 {1, 10, 6, ""}});
}

TEST_F(WordDocuments, PhenotypeAndTendingListsGrowRowByRow) {
    run.WritePhenotypeClasses();
    DocTables g = unzipTables(doc("SGenKl.docx"));
    // Four head rows, one record and the empty copy of the record row below it.
    EXPECT_EQ(g[0].size(), 6u);
    expectCells(g, "SGenKl",
                {{1, 1, 1, "LHC Horka"},
                 {1, 5, 1, "7"},
                 {1, 5, 7, "1 a"},
                 {1, 5, 10, "B"},
                 {1, 5, 12, "      4,25"},
                 {1, 5, 13, "      3,10"},
                 {1, 5, 17, "1250"},
                 {1, 5, 18, "80"},
                 {1, 6, 1, ""}});

    run.WriteTending();
    DocTables v = unzipTables(doc("SVychova.docx"));
    ASSERT_EQ(v.size(), 1u);
    // Five records in two departments: rows 5 and 6 with their subtotal in 7, rows 9 to 11 with
    // theirs in 12, the grand total in 14. The rows 8, 13 and 15 after each sum are blank.
    EXPECT_EQ(v[0].size(), 15u);
    // The subtotals add up to the grand total: 2,00 + 6,00 = 8,00 and 0,50 + 1,25 = 1,75. The
    // department number is given in the first row of its group and left blank in the next. The
    // grand total is padded to ten characters, the subtotals are not.
    expectCells(v, "SVychova",
                {{1, 1, 1, "LHC Horka"},
                 {1, 1, 3, "2012-2021"},
                 {1, 5, 1, "1"},
                 {1, 6, 1, ""},
                 {1, 6, 2, "b"},
                 {1, 6, 8, "0,30"},
                 {1, 7, 1, "Celkem za oddělení:"},
                 {1, 7, 2, "1"},
                 {1, 7, 4, "2,00"},
                 {1, 7, 5, "0,50"},
                 {1, 7, 6, "0,30"},
                 {1, 8, 1, ""},
                 {1, 9, 1, "2"},
                 {1, 11, 2, "c"},
                 {1, 12, 2, "2"},
                 {1, 12, 4, "6,00"},
                 {1, 12, 5, "1,25"},
                 {1, 13, 1, ""},
                 {1, 14, 1, "Celkem:"},
                 {1, 14, 4, "      8,00"},
                 {1, 14, 5, "      1,75"},
                 {1, 14, 6, "      0,80"},
                 {1, 15, 1, ""}});
    std::unique_ptr<DocxDocument> d = DocxDocument::open(doc("SVychova.docx"));
    // The sum rows stand out by their lines. As rows are added while the list grows, the borders
    // have to land on the rows where the sums end up.
    for (int row : {7, 12, 14}) {
        EXPECT_EQ(d->rowBorder(1, row, DocxDocument::Side::Top), (DocxDocument::Border{"single", 12})) << row;
        EXPECT_EQ(d->rowBorder(1, row, DocxDocument::Side::Bottom), (DocxDocument::Border{"double", 4}))
            << row;
    }

    // The document written above has to go as well, or the check that none is written would find
    // the old one.
    std::filesystem::remove(box.work + "TBGenKL.DB");
    std::filesystem::remove(doc("SGenKl.docx"));
    run.WritePhenotypeClasses();
    EXPECT_FALSE(std::filesystem::exists(doc("SGenKl.docx")));
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"Sestava Fenotypově hodnotné porosty\r\nvyžaduje nové "
                                        "položky. \r\nJe nutno znovu provést výpočet."}));
}

TEST_F(WordDocuments, DetectionProbesTheTableTwoTemplateForTheTableModel) {
    // The model is set to the other value on purpose: detection must replace it with what the
    // template shows and not keep the setting.
    run.TableModel = "8.0";
    run.DetectWord();
    EXPECT_TRUE(run.detection.usable);
    EXPECT_EQ(run.TableModel, "9.0");

    // A table-2 template whose table 3 has no cell (3, 9) numbers its cells as the "8.0" columns.
    const std::string program = box.dir.mkdir("program") + "/";
    // All templates are copied, so the folder differs from the real one in the table-2 template
    // alone and detection still finds the set complete.
    for (const auto& e : std::filesystem::directory_iterator(RUXA_TEMPLATE_DIR))
        if (e.path().extension() == ".docx")
            std::filesystem::copy_file(e.path(), program + e.path().filename().string());
    std::string tables;
    // Three tables of three rows with 1, 1 and 8 cells. Row 3 of the third table ends at cell 8,
    // so the probe for (3, 9) finds nothing. The paragraph after each table keeps it apart from
    // the next; tables that touch are read as one.
    for (int cells : {1, 1, 8}) {
        tables += "<w:tbl>";
        for (int r = 0; r < 3; ++r) {
            tables += "<w:tr>";
            for (int c = 0; c < cells; ++c) tables += "<w:tc><w:p/></w:tc>";
            tables += "</w:tr>";
        }
        tables += "</w:tbl><w:p/>";
    }
    std::filesystem::remove(program + "ftab2.docx");
    DocxDocument::create(
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body>" +
        tables + "</w:body></w:document>")
        ->saveAs(program + "ftab2.docx");
    glo().ProgramDir = program;
    run.DetectWord();
    EXPECT_TRUE(run.detection.usable);
    EXPECT_EQ(run.TableModel, "8.0");
    EXPECT_EQ(run.detection.tableModel, "8.0");
    EXPECT_EQ(run.detection.versionLabel, "Veze Wordu: docx / (8.0)");
    // A template with the other numbering is a normal case: the run is usable and the user is told
    // nothing.
    EXPECT_TRUE(dialogs.texts().empty());
}

} // namespace
} // namespace ruxa

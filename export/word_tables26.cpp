// The document writers of tables 2 to 6. Table 2 is assembled from one filled copy of its
// template per forest category; tables 3 to 6 fill the template itself, tables 3, 4 and 6 with
// rows inserted for their records. Tables 2 to 5 are written once from the stand area and once
// from the actual area into the "sk" documents.

#include <array>
#include <string>
#include <vector>

#include "export/docx_document.h"
#include "export/word_export.h"
#include "export/word_writing.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"
#include "state/shell_state.h"
#include "views/result_tables.h"
#include "views/table2_page.h"
#include "views/table6_data.h"

namespace ruxa {

using namespace word_writing;

namespace {

// The field read in the stand-area call, or in the actual-area call.
const char* pick(bool actualArea, const char* stand, const char* actual) {
    return actualArea ? actual : stand;
}

// The unit's name and validity in cells (1, 2) and (1, 3) of the first table.
void writeUnit(DocxDocument& doc, int table) {
    doc.setCellText(table, 1, 2, glo().ComputedLhcName);
    doc.setCellText(table, 1, 3, validity());
}

struct Table2Row {
    // values follows the order of the names array in WriteTable2; the column list and
    // kTable2RowFormats are indexed the same way, so the three must be changed together. Index 3
    // is the area that a "Hol" row uses alone.
    std::string kateg, vekSt;
    std::array<double, 10> values{};
};

} // namespace

// Reads the whole result table into memory first, then goes through the category sums and fills
// one template copy for each category with an area above zero. Rows and sums are matched by their
// Kateg text.
void WordExport::WriteTable2(bool ActualArea) {
    const std::string templ = templateName(2, ActualArea);
    // The template opened here lives only to the end of the statement; it serves as the model for
    // the page layout, and the pages below open their own copies.
    std::unique_ptr<DocxDocument> doc = newOutput(*openTemplate(templ), outputName(2, ActualArea));

    // The rows of the result table, with the area fields of the call.
    std::vector<Table2Row> rows;
    {
        std::unique_ptr<db::Table> t = ResultTables::open("TABULKA2.DB");
        const std::array<const char*, 10> names = {
            "Zas_jehl", "TO_jehl",
            "TV_jehl",  pick(ActualArea, "Plo_por_jehl", "Plo_Skut_jehl"),
            "Zas_list", "TO_list",
            "TV_list",  pick(ActualArea, "Plo_por_list", "Plo_Skut_list"),
            "Plo_Tez",  pick(ActualArea, "Zakm", "ZakmSkut")};
        std::vector<db::Field> fields;
        // The fields are looked up once and read again for each record, as they follow the table's
        // current position.
        for (const char* n : names) fields.push_back(t->field(n));
        db::Field kateg = t->field("Kateg"), vek = t->field("Vek_st");
        for (t->first(); !t->eof(); t->next()) {
            // Kateg is kept untrimmed because it is compared with the equally untrimmed text from
            // the sums; the age text is trimmed for the comparison with "Hol" and for the number.
            Table2Row r{kateg.asString(), trim(vek.asString()), {}};
            for (size_t i = 0; i < fields.size(); ++i) r.values[i] = fields[i].asFloat();
            rows.push_back(std::move(r));
        }
        t->close();
    }
    const std::array<std::string, 4> captions = Table2TabCaptions(glo().GermanCaptions);

    std::unique_ptr<db::Table> sums = OpenTable2Sums();
    db::Field sumKateg = sums->field("Kateg"), sumArea = sums->field("PloCelk");
    int pages = 0;
    for (sums->first(); !sums->eof(); sums->next()) {
        if (sumArea.asFloat() > 0) {
            std::unique_ptr<DocxDocument> page = openTemplate(templ);
            // Counts only the categories that get a page, so a skipped first category does not put
            // a page break in front of the first page.
            ++pages;
            const std::string k = sumKateg.asString();
            // A code that is no category number takes the fourth caption.
            int tab = parseInt(trim(k)).value_or(4) - 1;
            // Numbers outside 1 to 4 take the fourth caption too: "0" gives -1 and "7" gives 6,
            // and both become 3.
            if (tab < 0 || tab > 3) tab = 3;
            page->setCellText(2, 2, 2, captions[static_cast<size_t>(tab)]);
            writeUnit(*page, 1);
            for (const Table2Row& r : rows) {
                if (r.kateg != k) continue;
                if (r.vekSt == "Hol") {
                    page->setCellText(3, 34, 4, num("%9.2f", r.values[3]));
                } else {
                    // The total row "Cel" (no number) takes place 18: block 2, column 10.
                    const int n = parseInt(r.vekSt).value_or(18);
                    // The age steps lie in three blocks of six columns, each block 11 rows high.
                    // Step 8 gives column 6 and b = 11, so its ten values go into rows 13 to 22;
                    // step 18 gives column 10 and b = 22, rows 24 to 33.
                    const int c = (n % 6 == 0 ? 6 : n % 6) + 4;
                    const int b = (n - 1) / 6 * 11;
                    const bool model8 = TableModel == "8.0";
                    // The two models number the cells of the same row differently. For step 8 the
                    // columns are 6, 4, 4, 5, 6, 4, 4, 5, 5, 5 under "8.0", and eight times 6,
                    // then 5, 5 under "9.0".
                    const int c2 = model8 ? c - 2 : c, c3 = model8 ? c - 1 : c;
                    const std::array<int, 10> columns = {c, c2, c2, c3, c, c2, c2, c3, c - 1, c - 1};
                    for (size_t i = 0; i < 10; ++i)
                        page->setCellText(3, b + 2 + static_cast<int>(i), columns[i],
                                          num(kTable2RowFormats[i], r.values[i]));
                }
                dialogs().processMessages();
            }
            doc->pasteBody(*page, pages > 1);
            page.reset();
            dialogs().processMessages();
        }
        dialogs().processMessages();
    }
    sums->close();
    endDocument(doc);
}

// Spreads each record over three tables: 3 and 6 hold the age classes, 9 the quality, stock and
// area figures. One row counter serves them all, with table 9 a row lower.
void WordExport::WriteTable3(bool ActualArea) {
    std::unique_ptr<DocxDocument> doc = openOutput(templateName(3, ActualArea), outputName(3, ActualArea));
    for (int t : {1, 4, 7}) writeUnit(*doc, t);
    std::unique_ptr<db::Table> t = ResultTables::open("TABULKA3.DB");
    db::Field drevina = t->field("Drevina"), cdr = t->field("CDr"),
              holina = t->field(pick(ActualArea, "Holina", "HolinaSkut")), celk = t->field("Celk"),
              celkArea = t->field(pick(ActualArea, "Celk", "CelkSkut")),
              bonita = t->field(pick(ActualArea, "Bonita", "BonitaSkut")), zasoba = t->field("Zasoba"),
              zasProc = t->field("ZasProc"), ploProc = t->field(pick(ActualArea, "PloProc", "PloSkutProc"));
    // Age classes 1 to 17 and the total by position: VS01 .. VS17, Celk (or their "Skut" twins).
    std::vector<db::Field> ages;
    // The fields are taken by position, so this depends on the field order of the result table:
    // positions 4 to 21 for the stand area and 22 to 39 for the actual area.
    for (int a = 1; a <= 18; ++a) ages.push_back(t->fieldAt(a + (ActualArea ? 21 : 3)));
    t->first();
    // Must be written before the loop, whose insertions above row r + 1 of table 9 start at row 4
    // and push row 5 down.
    doc->setCellText(9, 5, 3, num("%9.2f", t->eof() ? 0.0 : holina.asFloat()));
    int r = 3;
    for (; !t->eof(); t->next()) {
        const std::string name = trim(drevina.asString());
        // The normal-area and the total row, named by the language the computation ran in.
        const bool standard = name == "Norm.pl." || name == "Norm.Fläche";
        const bool total = name == "Celkem" || name == "Gesamt";
        // Celk decides in both calls, so a record without stand area is left out of the
        // actual-area document as well.
        if (celk.asFloat() > 0) {
            if (!standard && !total) {
                // The template has its own rows for the normal area and the total, so only species
                // rows are inserted. Two species take rows 3 and 4, and the record after them
                // falls on the template's former row 3.
                doc->insertRowsAbove(3, r, 1);
                doc->insertRowsAbove(6, r, 1);
                doc->insertRowsAbove(9, r + 1, 1);
            }
            doc->setCellText(3, r, 1, name);
            doc->setCellText(6, r, 1, name);
            if (!standard) doc->setCellText(9, r + 1, 1, name);
            const std::string code = std::to_string(cdr.asInteger());
            for (auto [table, row] : {std::pair{3, r}, std::pair{6, r}, std::pair{9, r + 1}})
                doc->setCellText(table, row, 2, code);
            for (int a = 1; a <= 18; ++a) {
                const double v = ages[static_cast<size_t>(a - 1)].asFloat();
                // Classes 1 to 9 go into columns 3 to 11 of table 3, and 10 to 18 into the same
                // columns of table 6: class 10 lands in column 3, the total in column 11. Values
                // of zero leave the cell as it is.
                if (v > 0) doc->setCellText(a < 10 ? 3 : 6, r, (a - 1) % 9 + 3, num("%9.2f", v));
            }
            if (bonita.asFloat() > 0) doc->setCellText(9, r + 1, 3, num("%6.2f", bonita.asFloat()));
            // The normal-area row gets neither a name nor stock and area figures in table 9, only
            // its code and quality.
            if (!standard) {
                if (zasoba.asFloat() > 0) {
                    doc->setCellText(9, r + 1, 4, num("%10.0f", zasoba.asFloat()));
                    doc->setCellText(9, r + 1, 5, num("%7.2f", zasProc.asFloat()));
                }
                if (celkArea.asFloat() > 0) {
                    doc->setCellText(9, r + 1, 6, num("%10.2f", celkArea.asFloat()));
                    doc->setCellText(9, r + 1, 7, num("%7.2f", ploProc.asFloat()));
                }
            }
            // Only written records advance the row, so skipped ones leave no gap.
            ++r;
        }
        dialogs().processMessages();
    }
    t->close();
    endDocument(doc);
}

void WordExport::WriteTable4(bool ActualArea) {
    std::unique_ptr<DocxDocument> doc = openOutput(templateName(4, ActualArea), outputName(4, ActualArea));
    writeUnit(*doc, 1);
    std::unique_ptr<db::Table> t = ResultTables::open("TABULKA4.DB");
    const int n = t->recordCount();
    if (n - 2 > 0) {
        // Inserting n - 2 rows and deleting one changes the table by n - 3 rows: ten records add
        // seven, three records add none.
        doc->insertRowsAbove(3, 5, n - 2);
        doc->deleteRow(3, 5);
    }
    db::Field kategorie = t->field("Kategorie"), obmyti = t->field("Obmyti");
    const std::array<db::Field, 4> values = {t->field(pick(ActualArea, "Por_plo", "Skut_plo")),
                                             t->field("Zas_jehl"), t->field("Zas_list"), t->field("Zas_cel")};
    int j = 0;
    // The blank start value can never equal a trimmed code, so the first code found counts as a
    // change.
    std::string previous = " ", name;
    for (t->first(); !t->eof(); t->next()) {
        const int r = ++j + 4;
        const std::string k = kategorie.asString();
        doc->setCellText(3, r, 1, k);
        // The category name is written only where the code changes, so it appears once at the head
        // of a run of equal codes.
        if (!trim(k).empty() && trim(k) != previous) {
            previous = trim(k);
            if (previous == "1")
                name = "Les hospodářský";
            else if (previous == "2")
                name = "Les ochranný";
            else if (previous == "3")
                name = "Les zvl. určení";
            doc->setCellText(3, r, 2, name);
        }
        // The total over the rotation periods leaves its cell without a text.
        if (trim(obmyti.asString()) != "Cel") doc->setCellText(3, r, 3, obmyti.asString());
        doc->setCellText(3, r, 4, num("%10.2f", values[0].asFloat()));
        for (int c = 1; c < 4; ++c)
            doc->setCellText(3, r, 4 + c, num("%10.0f", values[static_cast<size_t>(c)].asFloat()));
        dialogs().processMessages();
    }
    endDocument(doc);
}

// The template's rows are fixed here, so each record is placed by its position in the result
// table, and the code depends on that order. j counts the places, with the row at j + 4: record 5
// follows record 3 directly, takes j = 5 and goes into row 9.
void WordExport::WriteTable5(bool ActualArea) {
    std::unique_ptr<DocxDocument> doc = openOutput(templateName(5, ActualArea), outputName(5, ActualArea));
    writeUnit(*doc, 1);
    std::unique_ptr<db::Table> t = ResultTables::open("TABULKA5.DB");
    const std::array<db::Field, 4> values = {t->field(pick(ActualArea, "Por_plo", "Skut_plo")),
                                             t->field("Zas_jehl"), t->field("Zas_list"), t->field("Zas_cel")};
    const bool model8 = TableModel == "8.0";
    int j = 2, record = 0;
    for (t->first(); !t->eof(); t->next()) {
        ++record;
        // Records 4, 8, 12 and 16 are the categories' totals over the forest forms.
        if (record % 4 == 0 && record <= 16) continue;
        // c is the first of four neighbouring cells, and it varies because the rows differ in
        // their leading cells. Record 6 has j = 6, row 10, and starts in column 3 under "8.0" but
        // in column 4 under "9.0".
        int c = model8 ? (j == 2 || j == 5 || j == 8 ? 4 : (j == 12 || j == 13 ? 2 : 3)) : (j < 11 ? 4 : 3);
        // Record 20 is a multiple of 4 but lies past the limit of the skip above, so it is
        // written, from column 2 in both models.
        if (record == 20) c = 2;
        doc->setCellText(3, j + 4, c, num("%10.2f", values[0].asFloat()));
        for (int i = 1; i < 4; ++i)
            doc->setCellText(3, j + 4, c + i, num("%10.0f", values[static_cast<size_t>(i)].asFloat()));
        if (++j == 14) j = 20; // the selection system's head rows 18 to 23 stay
        dialogs().processMessages();
    }
    endDocument(doc);
}

void WordExport::WriteTable6() {
    std::unique_ptr<DocxDocument> doc = openOutput(templateName(6), outputName(6));
    doc->setCellText(1, 3, 1, glo().ComputedLhcName);
    doc->setCellText(1, 3, 3, validity());
    static const std::array<const char*, 6> kColumns = {"porostni_v", "bezlesi_v", "jine_poz_v",
                                                        "porostni",   "bezlesi",   "jine_poz"};
    {
        // The totals go into row 10 while it still has that number; the rows inserted above row 8
        // further down would move it.
        std::unique_ptr<db::Table> totals = OpenTable6Totals();
        totals->first();
        for (size_t i = 0; i < kColumns.size(); ++i)
            doc->setCellText(1, 10, 3 + static_cast<int>(i),
                             num("%10.2f", totals->eof() ? 0.0 : totals->field(kColumns[i]).asFloat()));
        totals->close();
    }
    dialogs().processMessages();
    std::unique_ptr<db::Table> t = ResultTables::open("TABULKA6.DB");
    const int n = t->recordCount();
    if (n > 1) {
        // The net change is n - 2 rows. With five records four are inserted and one is deleted,
        // the data fills rows 8 to 12, and the totals written before end up in row 13. A single
        // record uses row 8 without any change.
        doc->insertRowsAbove(1, 8, n - 1);
        doc->deleteRow(1, 8);
    }
    int j = 0;
    for (t->first(); !t->eof(); t->next()) {
        // The first record gives j = 1 and so row 8, the row at which the insertion began.
        const int r = ++j + 7;
        doc->setCellText(1, r, 1, t->field("nazev").asString());
        doc->setCellText(1, r, 2, t->field("kod").asString());
        for (size_t i = 0; i < kColumns.size(); ++i)
            doc->setCellText(1, r, 3 + static_cast<int>(i), num("%10.2f", t->field(kColumns[i]).asFloat()));
        dialogs().processMessages();
    }
    t->close();
    endDocument(doc);
}

} // namespace ruxa

/*
 * Reads one category's age-class records from "TABULKA2.DB" and places them on a page of three
 * stacked blocks. ReadTable2Page picks the records by page number, and BuildTable2Page draws the
 * fixed form first and then puts the figures of a record into the column its age class points to.
 * Fields, formats, row labels and record values share one row index from 0 to 9. The blocks lie 22
 * lines apart, and that step appears both in block and in the placing of the figures, so the two
 * must change together.
 */
#include "views/table2_page.h"

#include <cmath>

#include "platform/format.h"
#include "platform/text.h"
#include "views/page_builder.h"
#include "views/result_tables.h"

namespace ruxa {

bool IsTable2Computed() {
    return IsResultComputed(kTable2Result);
}

// The index is the row within a block. Entry 3, "Plo_Por_Jehl", has a second use: BuildTable2Page
// takes the clearing area from it when the age class is 0.
const std::array<const char*, 10> kTable2RowFields = {"Zas_Jehl", "TO_Jehl", "TV_Jehl", "Plo_Por_Jehl",
                                                      "Zas_List", "TO_List", "TV_List", "Plo_Por_List",
                                                      "Plo_Tez",  "Zakm"};
const std::array<const char*, 10> kTable2RowFormats = {"%9.0f", "%9.0f", "%9.0f", "%9.2f", "%9.0f",
                                                       "%9.0f", "%9.0f", "%9.2f", "%9.2f", "%9.2f"};

namespace {
// StrToIntDef(text, 0).
int wholeOr0(const std::string& text) {
    return parseInt(text).value_or(0);
}
} // namespace

std::vector<Table2Record> ReadTable2Page(int page) {
    std::vector<Table2Record> out;
    auto t = ResultTables::open("TABULKA2.DB");
    db::Field kateg = t->field("Kateg"), vek = t->field("Vek_st");
    std::vector<db::Field> fields;
    for (const char* name : kTable2RowFields) fields.push_back(t->field(name));
    for (t->first(); !t->eof(); t->next()) {
        // Text that is not a number reads as 0, so such a record belongs to page 0 along with a
        // Kateg of "0".
        if (wholeOr0(kateg.asString()) != page) continue;
        Table2Record r;
        r.vekSt = vek.asString();
        for (size_t i = 0; i < fields.size(); ++i) r.values[i] = fields[i].asFloat();
        out.push_back(std::move(r));
    }
    t->close();
    return out;
}

// The 'Cel' records are left out because they hold totals of the age classes and would count the
// areas twice. Categories whose summed area is not above zero do not appear in the result. The
// caller owns the returned table.
std::unique_ptr<db::Table> OpenTable2Sums() {
    return ResultTables::query("select kateg, sum(plo_por_jehl) plojehl, sum(plo_por_list) plolist, \n"
                               "   sum(plo_por_jehl+plo_por_list) plocelk  \n"
                               "from  tabulka2\n"
                               "where vek_st<>'Cel'\n"
                               "group by kateg\n"
                               "having sum(plo_por_jehl+plo_por_list)>0\n"
                               "order by kateg");
}

// The total comes last here, while ReadTable2Page has it as page 0, so an index into these
// captions is not a page number.
std::array<std::string, 4> Table2TabCaptions(bool german) {
    if (german) return {"Wirtschaftswald", "Schutzwald", "Wald mit der Wohlfahrtswirkungen", "gesamt"};
    return {"Les hospodářský", "Les ochranný", "Les zvláštního určení", "Celkem"};
}

namespace {

constexpr PenKind thin = PenKind::DeviceThin;

// Changes the pen of an item already added and returns the same item. Use the reference before
// adding another item, since growing the builder's list may move its elements.
PageItem& penOf(PageItem& it, double columns) {
    it.pen = PenKind::Columns;
    it.penColumns = columns;
    return it;
}

struct RowLabel {
    const char* cz;
    const char* de;
};
const RowLabel kRowLabels[10] = {{"Zásoba", "Vorrat"},
                                 {"Těžba obnovní", "Verjüng.nutzung"},
                                 {"Těžba výchovná", "Erziehungnutzung"},
                                 {"Plocha porostní", "Bestandesfläche"},
                                 {"Zásoba", "Vorrat"},
                                 {"Těžba obnovní", "Verjüng.nutzung"},
                                 {"Těžba výchovná", "Erziehungsnutzung"},
                                 {"Plocha porostní", "Bestandesfläche"},
                                 {"Plocha těžební", "Nutzungsfläche"},
                                 {"Zakmenění", "Bestockung"}};

// One block of six age-class columns, 22 lines below the one before.
void block(PageBuilder& b, int j, bool de) {
    const double y0 = 22.0 * j;
    auto medium = [&](double c1, double l1, double c2, double l2) {
        penOf(b.line(c1, y0 + l1, c2, y0 + l2, thin), 0.2);
    };
    auto thick = [&](double c1, double l1, double c2, double l2) {
        penOf(b.line(c1, y0 + l1, c2, y0 + l2, thin), 0.4);
    };
    auto thinLine = [&](double c1, double l1, double c2, double l2) {
        b.line(c1, y0 + l1, c2, y0 + l2, thin);
    };

    for (int r = 0; r < 10; ++r)
        b.text(r < 8 ? 4.5 : 0.5, y0 + 6 + 2 * r, de ? kRowLabels[r].de : kRowLabels[r].cz, 10, true);
    b.text(1.5, y0 + 4, de ? "   Altesstufe" : "   Věkový stupeň", 10, true);
    b.text(1, y0 + 13, de ? "  Nadelb.arten" : "  jehličnaté", 10, true, true);
    b.text(1, y0 + 21, de ? "  Laubb.arten" : "  listnaté", 10, true, true);
    for (double l : {12, 20, 22}) b.text(20.5, y0 + l, "ha", 8, true);
    for (double l : {11, 19}) b.text(20.5, y0 + l, de ? "m3 rindenlos" : "m3 b.k.", 8, true, true);
    // Numbering runs on through the blocks, 1 to 30; the clearing row below them is 31.
    for (int i = 1; i <= 10; ++i) b.text(23.5, y0 + 2 * i + 4, Format("%2d", {int64_t(10 * j + i)}), 8);
    for (int k = 1; k <= 6; ++k) {
        // The 18th column of the form holds the total, not an age class.
        if (j == 2 && k == 6)
            b.text(de ? 71 : 73.5, y0 + 4, de ? "gesamt" : "Celkem", 10, true);
        else
            b.text(9 * k + 23.5, y0 + 4, Format("%2d", {int64_t(6 * j + k)}), 10, true);
    }

    thinLine(20, 5.5, 20, 25.5);
    thinLine(4, 5.5, 4, 21.5);
    if (j > 0) {
        thinLine(0, 3.5, 80, 3.5);
        medium(j == 1 ? 0 : 36, 3.5, 80, 3.5);
    }
    auto yi = [](int i) { return 2.0 * i + 5.5; };
    for (int i : {0, 4, 8}) thinLine(0, yi(i), 80, yi(i));
    // Separates the unit cells where the unit changes, at the tops of rows 3, 7 and 9.
    for (int i : {4, 8, 10}) thinLine(20, 2.0 * i + 3.5, 23, 2.0 * i + 3.5);
    for (int i : {0, 1, 3, 5, 7, 8, 9, 10}) thick(i == 10 && j == 2 ? 35 : 26, yi(i), 80, yi(i));
    // Thick sides go to rows 0, 3, 4, 7 and 9. With the thick horizontals above, rows 3 and 4 form
    // one box, split by the thin ruling between the two groups of trees.
    for (int i : {0, 3, 4, 7, 9})
        for (double x : {26.0, 80.0}) thick(x, yi(i), x, yi(i) + 2);
    // The last block also frames the clearing cell below it, which is why its lowest thick ruling
    // starts at 35 instead of 26.
    if (j == 2) {
        thick(26, 27.5, 35, 27.5);
        thick(26, 25.5, 26, 27.5);
        thick(35, 25.5, 35, 27.5);
    }
}

} // namespace

std::vector<PageItem> BuildTable2Page(const std::vector<Table2Record>& records, const Table2Captions& c) {
    PageBuilder b;
    const bool de = c.german;
    b.text(0.5, 0, de ? "Tabelle: 2" : "Tabulka: 2", 12, true);
    b.text(0.5, 2,
           de ? "Grundangaben nach den Kategorien und Altesstufen"
              : "Základní údaje podle kategorií a věkových stupňů",
           12, true);
    b.text(20.5, 0, c.unitName, 12, true);
    b.rightText(80, 2, c.category, de ? 10 : 12, true);
    b.text(65.5, 0, c.validity, 10);

    // A single path around the three blocks and the narrower clearing row, which ends at column
    // 35.
    penOf(b.poly({{35, 69.5}, {35, 71.5}, {0, 71.5}, {0, 3.5}, {80, 3.5}, {80, 69.5}, {0, 69.5}}, thin), 0.2);
    for (double x : {23.0, 26.0}) b.line(x, 3.5, x, 71.5, thin);
    b.line(20, 69.5, 20, 71.5, thin);

    for (int j = 0; j < 3; ++j) block(b, j, de);

    b.text(0.5, 70, de ? "Blösse" : "Holina", 10, true);
    b.text(20.5, 70, "ha", 10, true);
    b.text(23.5, 70, "31", 8);

    for (const Table2Record& r : records) {
        // "Cel" is mapped to 18, the place after the 17 age classes. Text that is empty or no
        // number gives 0 and is treated as the clearing record; negative numbers are not drawn.
        int v = sameText(trim(r.vekSt), "Cel") ? 18 : wholeOr0(r.vekSt);
        if (v > 0) {
            const int col = v % 6 == 0 ? 6 : v % 6;
            const int blk = static_cast<int>(std::trunc((v + 5) / 6.0)) - 1;
            for (int row = 0; row < 10; ++row)
                b.rightText(9 * col + 25.5, 22 * blk + 6 + 2 * row,
                            Format(kTable2RowFormats[row], {r.values[row]}), 10, true);
        } else if (v == 0) {
            b.rightText(34.5, 70, Format("%9.2f", {r.values[3]}), 10, true);
        }
    }
    return b.items;
}

} // namespace ruxa

/*
 * Sorts the rows of "TABULKA5.DB" into cells and draws them as a fixed one-page form of two
 * blocks. ReadTable5Cells places a row by category and form, or in the selection array when its
 * form is none of the four known ones. BuildTable5Page then works from those cells and the
 * captions alone, without touching the table. Horizontal rulings lie on half lines, so values on
 * whole lines fall between them. Rulings, captions and values each carry their own position
 * numbers, so moving a row means changing all three together.
 */
#include "views/table5_page.h"

#include "platform/format.h"
#include "platform/text.h"
#include "views/page_builder.h"
#include "views/result_tables.h"

namespace ruxa {

bool IsTable5Computed() {
    return IsResultComputed(kTable5Result);
}

Table5Cells ReadTable5Cells() {
    Table5Cells cells;
    auto t = ResultTables::open("TABULKA5.DB");
    db::Field kat = t->field("Kategorie"), tvar = t->field("Tvar_Zp");
    const std::array<db::Field, 4> values = {t->field("Por_Plo"), t->field("Zas_Jehl"), t->field("Zas_List"),
                                             t->field("Zas_Cel")};
    const char* forms[4] = {"Vys", "Niz", "Str", "Cel"};
    for (t->first(); !t->eof(); t->next()) {
        const std::string k = kat.asString();
        // "C" is the total and becomes 4. Text that parseInt cannot read counts as category 1,
        // while a number outside 1 to 4 drops the row at the next test, which also keeps the array
        // index in range.
        const int c = k == "C" ? 4 : parseInt(k).value_or(1);
        if (c < 1 || c > 4) continue;
        Table5Cell v;
        for (size_t i = 0; i < 4; ++i) v[i] = values[i].asFloat();
        const std::string f = tvar.asString();
        // Stays 0 when no form matches exactly; otherwise it is the place in forms plus 1, so
        // "Str" gives 3 and lands in grid[c - 1][2]. The order of forms therefore fixes the layout
        // of the grid.
        int form = 0;
        for (int i = 0; i < 4; ++i)
            if (f == forms[i]) form = i + 1;
        // A later row with the same category and form replaces the earlier one; nothing is summed.
        // The same holds for the selection array, where all unmatched forms of a category share
        // one cell.
        if (form > 0)
            cells.grid[c - 1][form - 1] = v;
        else
            cells.selection[c - 1] = v;
    }
    t->close();
    return cells;
}

namespace {

constexpr PenKind thin = PenKind::DeviceThin;

// The head lines of a block: the upper block's, or the lower block's 36 lines further down (whose
// top line stands at 42.5).
void blockLines(PageBuilder& b, double d) {
    auto h = [&](double y, double x1, double x2) { b.line(x1, y + d, x2, y + d, thin); };
    // The top line cannot use the common offset, since 5.5 + 36 would give 41.5. The exact
    // comparison with 0 works because the callers pass the literals 0 and 36.
    b.line(7.5, d == 0 ? 5.5 : 42.5, 78.5, d == 0 ? 5.5 : 42.5, thin);
    h(8.5, 30.5, 78.5);
    h(10.5, 42.5, 78.5);
    h(12.5, 30.5, 78.5);
    h(14.5, 30.5, 78.5);
    h(16.5, 7.5, 78.5);
    for (double x : {54.5, 66.5}) b.line(x, 10.5 + d, x, 12.5 + d, thin);
}

// Element 0 is the area, printed with two decimals; elements 1 to 3 are the stocks, printed as
// whole numbers. The right edges 40, 52, 64 and 76 keep the figures 2.5 columns clear of the
// rulings that close their columns.
void value(PageBuilder& b, double line, const Table5Cell& cell) {
    if (cell[0] > 0) b.rightText(40, line, Format("%10.2f", {cell[0]}), 10, true);
    const double ends[3] = {52, 64, 76};
    for (int i = 0; i < 3; ++i)
        if (cell[i + 1] > 0) b.rightText(ends[i], line, Format("%10.0f", {cell[i + 1]}), 10, true);
}

} // namespace

std::vector<PageItem> BuildTable5Page(const Table5Cells& cells, const CategoryPageCaptions& c) {
    PageBuilder b;
    const bool de = c.german;
    b.text(5, 1, de ? "Tabelle: 5" : "Tabulka: 5", 12, true);
    b.text(5, 3,
           de ? "Grundangaben nach den Wirtschaftsformen, Kategorien und Waldformen"
              : "Základní údaje podle hospodářských způsobů, kategorií a tvarů lesa",
           12, true);
    b.text(25, 1, c.unitName, 12, true);
    b.text(70, 1, c.validity, 10);

    // Lines of the upper block.
    blockLines(b, 0);
    // Every third ruling closes a category and runs from column 7.5; the others start at 14.5 so
    // they do not cut through the category caption. So i = 3 gives a full ruling at 22.5, and i =
    // 4 a shorter one at 24.5.
    for (int i = 1; i <= 12; ++i) b.line(i % 3 == 0 ? 7.5 : 14.5, 2.0 * i + 16.5, 78.5, 2.0 * i + 16.5, thin);
    for (double x : {7.5, 14.5, 30.5}) b.line(x, 5.5, x, 40.5, thin);
    // Splits off the narrow column of row numbers. It ends at 34.5 because the three total rows
    // below carry no numbers.
    b.line(27.5, 16.5, 27.5, 34.5, thin);
    b.line(42.5, 8.5, 42.5, 40.5, thin);
    for (double x : {54.5, 66.5}) b.line(x, 14.5, x, 40.5, thin);
    b.line(78.5, 5.5, 78.5, 40.5, thin);
    // Lines of the lower block.
    blockLines(b, 36);
    for (double y : {54.5, 56.5, 58.5, 60.5}) b.line(7.5, y, 78.5, y, thin);
    for (double x : {7.5, 30.5}) b.line(x, 42.5, x, 60.5, thin);
    b.line(27.5, 52.5, 27.5, 58.5, thin);
    b.line(42.5, 44.5, 42.5, 60.5, thin);
    for (double x : {54.5, 66.5}) b.line(x, 50.5, x, 60.5, thin);
    b.line(78.5, 42.5, 78.5, 60.5, thin);

    // Texts of the upper block.
    auto up = [&](double x, double y, const char* s, int size = 10) { b.text(x, y, s, size, true, true); };
    up(10, 14, de ? "Waldkategorie" : "Kategorie lesa");
    up(9, 22, de ? "Wirtschafts-" : "lesy");
    up(11, de ? 20 : 22.5, de ? "wälder" : "hospodářské");
    up(9, 28, de ? "Schutz-" : "lesy");
    up(11, 28, de ? "wälder" : "ochranné");
    if (de) {
        up(8, 34, "Wälder mit der", 8);
        up(10, 34, "Wohlfahrts-", 8);
        up(12, 34, "wirkungen", 8);
    } else {
        up(9, 34, "lesy zvlášt-");
        up(11, 34, "ního určení");
    }
    up(11, 39, de ? "Gesamt" : "Celkem");
    if (!de) {
        b.text(19, 8, "Tvar", 10, true);
        b.text(32, 6, "Hospodářský způsob holosečný, násečný a podrostní", 10, true);
    }
    b.text(de ? 18 : 19, 10, de ? "Waldform" : "lesa", 10, true);
    // Shared by both blocks with d as the line offset, 0 or 36. Two German captions also start
    // further left in the upper block, hence the tests on d in the column argument.
    auto stockHead = [&](double d) {
        b.text(56, 9 + d, de ? "Vorrat" : "Zásoba", 10, true);
        b.text(de && d == 0 ? 32 : 33, 9 + d, de ? "Bestandes-" : "Porostní", 10, true);
        b.text(34, 10 + d, de ? "fläche" : "plocha", 10, true);
        b.text(de ? 44 : 47, 11 + d, de ? "Nadelb.arten" : "jehl.", 10, true);
        b.text(de ? 56 : 59, 11 + d, de ? "Laubb.arten" : "list.", 10, true);
        b.text(70, 11 + d, de ? "Gesamt" : "celkem", 10, true);
        b.text(36, 13 + d, "ha", 10, true);
        b.text(de && d == 0 ? 54 : 56, 13 + d, de ? "m3 rindenlos" : "m3 b. k.", 10, true);
    };
    stockHead(0);
    for (int k = 0; k < 4; ++k) {
        b.text(de ? 17 : 18, 6 * k + 17, de ? "Hochwald" : "vysoký", 10, true);
        b.text(de ? 17 : 18, 6 * k + 19, de ? "Niederwald" : "nízký", 10, true);
        b.text(de ? 17 : 18, 6 * k + 21, de ? "Mittelwald" : "střední", 10, true);
    }
    for (int i = 0; i < 3; ++i) b.text(36 + 12 * i, 15, std::to_string(i + 1), 8);
    for (int i = 0; i <= 8; ++i) b.text(29, 2 * i + 17, std::to_string(i + 1), 8);

    // Texts of the lower block.
    b.text(12, 46, de ? "Waldkategorie" : "Kategorie lesa", 10, true);
    b.text(40, 43, de ? "Plenterbetriebsform" : "Hospodářský způsob výběrný", 10, true);
    stockHead(36);
    b.text(8, 53, de ? "Wirtschaftswälder" : "Lesy hospodářské", 10, true);
    b.text(8, 55, de ? "Schutzwälder" : "Lesy ochranné", 10, true);
    if (de) {
        b.text(8, 56.5, "Wälder mit der ", 8, true);
        b.text(8, 57.4, "Wohlf.wirkungen", 8, true);
    } else {
        b.text(8, 57, "Lesy zvláštního určení", 10, true);
    }
    b.text(8, 59, de ? "Gesamt" : "Celkem", 10, true);
    // Numbering carries on from the upper block, which uses columns 1 to 3 and rows 1 to 9; here
    // columns are 4 to 6 and rows 10 to 12, so no number repeats within its kind.
    for (int i = 0; i < 3; ++i) b.text(36 + 12 * i, 51, std::to_string(i + 4), 8);
    for (int i = 0; i < 3; ++i) b.text(28, 53 + 2 * i, std::to_string(i + 10), 8);

    // The values, each only when greater than 0; the totals over the forms are not shown.
    for (int cat = 1; cat <= 4; ++cat)
        for (int f = 1; f <= 3; ++f) value(b, 2 * (3 * (cat - 1) + f - 1) + 17, cells.grid[cat - 1][f - 1]);
    for (int cat = 1; cat <= 4; ++cat) value(b, 2 * (cat - 1) + 53, cells.selection[cat - 1]);

    // The thick frames round the area and the group stocks of the three categories.
    for (auto pts :
         {std::vector<std::pair<double, double>>{
              {66.5, 14.5}, {66.5, 34.5}, {30.5, 34.5}, {30.5, 8.5}, {66.5, 8.5}, {66.5, 12.5}},
          std::vector<std::pair<double, double>>{
              {66.5, 50.5}, {66.5, 58.5}, {30.5, 58.5}, {30.5, 44.5}, {66.5, 44.5}, {66.5, 48.5}}}) {
        PageItem& frame = b.poly(std::move(pts), PenKind::Columns);
        frame.penColumns = 0.4;
    }
    return b.items;
}

} // namespace ruxa

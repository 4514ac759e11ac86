/*
 * Reads the records of "TABULKA4.DB" in table order and lists them by category and rotation on one
 * page. ReadTable4 copies the records unfiltered, and BuildTable4Page draws the head and then one
 * row of 2 lines for each. It relies on the table's order in two ways: a category name is written
 * where the category changes, and the last record is ruled as the total row.
 */
#include "views/table4_page.h"

#include "platform/format.h"
#include "views/page_builder.h"
#include "views/result_tables.h"

namespace ruxa {

bool IsTable4Computed() {
    return IsResultComputed(kTable4Result);
}

std::vector<Table4Record> ReadTable4() {
    std::vector<Table4Record> out;
    auto t = ResultTables::open("TABULKA4.DB");
    db::Field kat = t->field("Kategorie"), obm = t->field("Obmyti");
    // The order is that of the page columns: the area first, then the three stock figures, which
    // BuildTable4Page formats without decimals.
    const std::array<db::Field, 4> values = {t->field("Por_Plo"), t->field("Zas_Jehl"), t->field("Zas_List"),
                                             t->field("Zas_Cel")};
    for (t->first(); !t->eof(); t->next()) {
        Table4Record r;
        r.kategorie = kat.asString();
        r.obmyti = obm.asString();
        for (size_t i = 0; i < 4; ++i) r.values[i] = values[i].asFloat();
        out.push_back(std::move(r));
    }
    t->close();
    return out;
}

namespace {

constexpr PenKind thin = PenKind::DeviceThin;

// Widens the pen of an item already added; the reference is meant for use before the next item is
// added.
PageItem& thick(PageItem& it) {
    it.pen = PenKind::Columns;
    it.penColumns = 0.4;
    return it;
}

void head(PageBuilder& b, bool de) {
    // The thick outline covers the columns up to 66.5 and leaves the total stock column outside
    // it, in a thin frame. It is open at the bottom, where the rows carry it on.
    thick(b.poly({{4.5, 13.5}, {4.5, 5.5}, {66.5, 5.5}}, thin));
    thick(b.line(66.5, 7.5, 66.5, 9.5, thin));
    thick(b.line(66.5, 11.5, 66.5, 13.5, thin));
    b.poly({{66.5, 5.5}, {79.5, 5.5}, {79.5, 13.5}}, thin);
    for (double y : {11.5, 13.5}) b.line(4.5, y, 79.5, y, thin);
    for (double x : {22.5, 27.5, 40.5}) b.line(x, 5.5, x, 13.5, thin);
    for (double x : {53.5, 66.5}) {
        b.line(x, 7.5, x, 9.5, thin);
        b.line(x, 11.5, x, 13.5, thin);
    }
    b.line(40.5, 7.5, 79.5, 7.5, thin);
    b.line(27.5, 9.5, 79.5, 9.5, thin);
    b.line(7.5, 11.5, 7.5, 13.5, thin);

    b.text(9, 7, de ? "Waldkategorie" : "Kategorie", 10, true);
    if (!de) b.text(11, 9, "lesa", 10, true);
    b.text(24, 10, de ? "Umtrieb" : "Obmýtí", 10, true, true);
    b.text(de ? 29 : 30, 6.5, de ? "Bestandes-" : "Porostní", 10, true);
    b.text(31, 7.5, de ? "fläche" : "plocha", 10, true);
    b.text(51, 6, de ? "Vorrat" : "Zásoba", 10, true);
    b.text(de ? 42 : 44, 8, de ? "Nadelb.arten" : "jehličnaté", 10, true);
    b.text(de ? 55 : 58, 8, de ? "Laubb.arten" : "listnaté", 10, true);
    b.text(72, 8, de ? "Gesamt" : "celkem", 10, true);
    b.text(de ? 57 : 60, 10, de ? "m3 rindenlos" : "m3 b.k.", 10, true);
    const double numbers[6] = {15, 25, 34, 47, 60, 73};
    for (int i = 0; i < 6; ++i) b.text(numbers[i], 12, std::to_string(i + 1), 8);
}

} // namespace

std::vector<PageItem> BuildTable4Page(const std::vector<Table4Record>& records,
                                      const CategoryPageCaptions& c) {
    PageBuilder b;
    const bool de = c.german;
    b.text(5, 1, de ? "Tabelle: 4" : "Tabulka: 4", 12, true);
    b.text(5, 3,
           de ? "Grundangaben nach den Waldkategorien und Umtriebszeit"
              : "Základní údaje dle kategorií lesa a obmýtí",
           12, true);
    b.text(25, 1, c.unitName, 12, true);
    b.text(70, 1, c.validity, 10);
    head(b, de);

    std::string previous;
    for (size_t i = 0; i < records.size(); ++i) {
        const Table4Record& rec = records[i];
        const int r = static_cast<int>(i) + 1;
        const bool last = i + 1 == records.size();
        const double y0 = 2.0 * r + 11.5, y = 2.0 * r + 12;
        for (double x : {7.5, 22.5, 27.5, 40.5, 53.5, 66.5}) b.line(x, y0, x, y0 + 2, thin);
        b.text(5, y, Format("%2d", {int64_t(r)}), 8);
        // Consecutive records of one category show its name once; a category that returns after
        // another is named again. An empty category is the total and is labelled when it follows a
        // non-empty one.
        if (rec.kategorie != previous) {
            previous = rec.kategorie;
            const std::string& k = rec.kategorie;
            // The German name is too long for one line and is split half a line above and below
            // the row's text. A "3" reaching the chain below is therefore Czech.
            if (de && k == "3") {
                b.text(8, y - 0.5, "Wald mit der", 8, true);
                b.text(8, y + 0.5, "Wohlfahrtswirkungen", 8, true);
            } else {
                // A code outside the known ones is printed as it stands.
                std::string label = k;
                if (k == "1")
                    label = de ? "Wirtschaftswald" : "Les hospodářský";
                else if (k == "2")
                    label = de ? "Schutzwald" : "Les ochranný";
                else if (k == "3")
                    label = "Les zvl. určení";
                else if (k.empty())
                    label = de ? "  Gesamt" : "  Celkem";
                b.text(8, y, label, 10, true);
            }
        }
        // The "Cel" record of a category leaves the rotation cell blank. The comparison is exact,
        // without trimming or ignoring case.
        if (rec.obmyti != "Cel") b.rightText(26, y, rec.obmyti, 10, true);
        b.rightText(38, y, Format("%10.2f", {rec.values[0]}), 10, true);
        const double ends[3] = {51, 64, 77};
        // values[0] is the area, so the stock figures start at index 1; they end 2.5 columns
        // before their right rulings at 53.5, 66.5 and 79.5.
        for (int v = 0; v < 3; ++v) b.rightText(ends[v], y, Format("%10.0f", {rec.values[v + 1]}), 10, true);
        // The thick outline continues down the sides of the rows before the last and closes with
        // the thick top of the last one. The total row so stands below the outline, with thin
        // sides.
        for (double x : {4.5, 66.5}) {
            PageItem& side = b.line(x, y0, x, y0 + 2, thin);
            if (!last) thick(side);
        }
        b.line(4.5, y0 + 2, 79.5, y0 + 2, thin);
        b.line(79.5, y0, 79.5, y0 + 2, thin);
        PageItem& top = b.line(4.5, y0, 66.5, y0, thin);
        if (last) thick(top);
    }
    return b.items;
}

} // namespace ruxa

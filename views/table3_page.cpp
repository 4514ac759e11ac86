/*
 * Reads the group or single-species list of table 3 and spreads it over sheets of texts and
 * rulings. ReadTable3 takes the clearing area from the first record and the rows from the rest;
 * BuildTable3Sheets then draws a head, a run of rows and a closing line for each sheet. Pages 0
 * and 1 share the area functions and differ in which nine columns they show, while page 2 has its
 * own head and row. Heads are left open at the bottom and rows draw their own sides, so a sheet is
 * complete only after foot has run.
 */
#include "views/table3_page.h"

#include "platform/format.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "state/shell_state.h"
#include "views/page_builder.h"
#include "views/result_tables.h"

namespace ruxa {

// The row count is stored before the check, so the shell state is updated even when the answer is
// false. Without an ini path it becomes 38.
bool IsTable3Computed() {
    const std::string iniPath = RuxaIniPath();
    glo().Table3RowsPerPage =
        iniPath.empty() ? 38 : IniFile(iniPath).readInteger("Sestavy", "PocetRadkuNaStranceA3", 38);
    return IsResultComputed(kTable3Result) && ResultTables::exists("TABDETA3.DB");
}

const char* Table3File(bool detailed) {
    return detailed ? "TABDETA3.DB" : "TABULKA3.DB";
}

Table3Data ReadTable3(bool detailed) {
    Table3Data out;
    auto t = ResultTables::open(Table3File(detailed));
    // The first record is special: it supplies Holina and is never read as a row. The loop below
    // therefore starts from the current position; calling first again would bring that record
    // back. In an empty table holina stays 0 and no rows are added, but the fields are still
    // looked up.
    t->first();
    if (!t->eof()) {
        out.holina = t->field("Holina").asFloat();
        t->next();
    }
    db::Field cdr = t->field("CDr"), drevina = t->field("Drevina"), celk = t->field("Celk"),
              bonita = t->field("Bonita"), zasoba = t->field("Zasoba"), zasProc = t->field("ZasProc"),
              ploProc = t->field("PloProc");
    std::vector<db::Field> vs;
    // The precision pads with a zero, so 7 gives "VS07".
    for (int a = 1; a <= 17; ++a) vs.push_back(t->field(Format("VS%2.2d", {int64_t(a)})));
    for (; !t->eof(); t->next()) {
        // Written as a negated test so that a value which is not a number is skipped as well.
        if (!(celk.asFloat() > 0)) continue;
        Table3Record r;
        r.cdr = static_cast<int>(cdr.asInteger());
        r.drevina = drevina.asString();
        for (size_t i = 0; i < vs.size(); ++i) r.vs[i] = vs[i].asFloat();
        r.celk = celk.asFloat();
        r.bonita = bonita.asFloat();
        r.zasoba = zasoba.asFloat();
        r.zasProc = zasProc.asFloat();
        r.ploProc = ploProc.asFloat();
        out.rows.push_back(std::move(r));
    }
    t->close();
    return out;
}

namespace {

constexpr PenKind thin = PenKind::DeviceThin;
constexpr PenKind frame = PenKind::TwoPixels;

// Sets the pen on an item just added; use the returned reference before the next item is added.
PageItem& thick(PageItem& it) {
    it.pen = PenKind::Columns;
    it.penColumns = 0.4;
    return it;
}

void title(PageBuilder& b, const Table3Captions& c, const char* letterCz, const char* letterDe,
           const char* cz, const char* de) {
    b.text(0.5, 0, std::string(c.german ? "Tabelle: 3" : "Tabulka: 3") + (c.german ? letterDe : letterCz), 12,
           true);
    b.text(0.5, 2, c.german ? de : cz, 12, true);
    b.text(20.5, 0, c.unitName, 12, true);
    b.text(65.5, 0, c.validity, 10);
}

// Pages 3a (part 0) and 3b (part 1); the right edge is 77, on page 3b 78.
void areaHead(PageBuilder& b, const Table3Captions& c, int part) {
    const double right = 77 + part;
    title(b, c, part == 0 ? "a" : "b", part == 0 ? "a" : "b",
          "Porostní plocha podle dřevin a věkových stupňů",
          "Bestandesfläche nach den Holzarten und Altesstufen");
    b.line(0, 4.5, 14.5, 10.5, thin);
    b.text(0.5, 9, c.german ? "Holzart" : "Dřevina", 10, true);
    b.text(5.5, 4.8, c.german ? "Altes-" : "Věkový", 10, true);
    b.text(6.5, 6, c.german ? "stufe" : "stupeň", 10, true);
    // Part 0 shows age classes 1 to 9, part 1 shows 10 to 17 and then the total as number 18. That
    // last column is one wider, which moves the right edge from 77 to 78.
    for (int i = 1; i <= 9; ++i) {
        const int a = 9 * part + i;
        if (a == 18) {
            if (c.german)
                b.text(7 * i + 7, 6, "Zusammen", 8, true);
            else
                b.text(7 * i + 7.5, 6, "Celkem", 10, true);
        } else {
            b.text(7 * i + 8.5, 6, Format("%4d", {int64_t(a)}), 10, true);
        }
    }
    b.text(45.5, 9, "ha", 10, true);
    for (int i = 0; i <= 9; ++i) {
        const double x = 7 * i + 14 + (9 * part + i == 18 ? 1 : 0);
        b.line(x, 4.5, x, 8.5, thin);
    }
    b.line(14, 8.5, 14, 10.5, thin);
    b.line(14, 8.5, right, 8.5, thin);
    b.poly({{0, 10.5}, {0, 4.5}, {right, 4.5}, {right, 10.5}}, frame);
}

void areaRow(PageBuilder& b, const Table3Captions& c, int part, int k, const Table3Record& r) {
    const double right = 77 + part, y0 = 2.0 * k + 8.5, y = 2.0 * k + 9;
    b.line(0, y0, right, y0, thin);
    if (!c.detailed) b.text(11.5, y, Format("%2d", {int64_t(r.cdr)}), 8);
    b.text(0.5, y, r.drevina, c.detailed ? 8 : 10, !c.detailed);
    b.line(14, y0, 14, y0 + 2, thin);
    for (int i = 1; i <= 9; ++i) {
        const int a = 9 * part + i;
        const double wide = a == 18 ? 1 : 0;
        // The vs array ends at age class 17, so number 18 must take celk instead of indexing it.
        // Values not above zero leave the cell blank.
        const double v = a == 18 ? r.celk : r.vs[a - 1];
        if (v > 0) b.rightText(7 * i + 13.5 + wide, y, Format("%9.2f", {v}), 10, true);
        b.line(7 * i + 14 + wide, y0, 7 * i + 14 + wide, y0 + 2, thin);
    }
    if (!c.detailed) b.line(11, y0, 11, y0 + 2, thin);
    b.line(0, y0, 0, y0 + 2, frame);
    b.line(right, y0, right, y0 + 2, frame);
}

void siteHead(PageBuilder& b, const Table3Captions& c) {
    title(b, c, "c", "c", "Základní údaje podle dřevin", "Bestandesfläche nach den Holzarten");
    b.poly({{0, 10.5}, {0, 4.5}, {64, 4.5}, {64, 10.5}}, frame);
    // The thick lines surround the site class and the first stock column, 14 to 36; siteRow and
    // foot continue them downwards.
    thick(b.line(36, 6.5, 36, 10.5, thin));
    thick(b.poly({{14, 10.5}, {14, 4.5}, {36, 4.5}}, thin));
    for (double y : {6.5, 8.5}) b.line(14, y, 64, y, thin);
    for (double x : {14.0, 24.0, 44.0}) b.line(x, 4.5, x, 10.5, thin);
    b.line(56, 6.5, 56, 10.5, thin);
    const double numbers[5] = {18.5, 29.5, 39.5, 49.5, 59.5};
    for (int i = 0; i < 5; ++i) b.text(numbers[i], 9, std::to_string(i + 1), 8);
    const bool de = c.german;
    b.text(2.5, 7, de ? "Holzart" : "Dřevina", 10, true);
    b.text(15.5, 5, de ? "Bonität" : "bonita", 10, true);
    b.text(32.5, 5, de ? "Vorrat" : "zásoba", 10, true);
    b.text(52.5, 5, de ? "Fläche" : "plocha", 10, true);
    if (de)
        b.text(24.5, 7, "m3 rindenlos", 10, true);
    else
        b.text(26.5, 7, "m3 b.k.", 10, true);
    b.text(39.5, 7, "%", 10, true);
    b.text(48.5, 7, "ha", 10, true);
    b.text(59.5, 7, "%", 10, true);
}

// Row k of page 3c; r is the running number over all sheets, n the number of shown rows.
void siteRow(PageBuilder& b, const Table3Captions& c, int k, int r, int n, const Table3Record& rec,
             double holina) {
    const double y0 = 2.0 * k + 8.5, y = 2.0 * k + 9;
    b.line(0, y0, 64, y0, thin);
    b.line(0, y0, 0, y0 + 2, frame);
    b.line(64, y0, 64, y0 + 2, frame);
    thick(b.line(14, y0, 14, y0 + 2, thin));
    thick(b.line(36, y0, 36, y0 + 2, thin));
    b.line(14, y0, 14, y0 + 2, thin);
    // The clearing row has no inner rulings at these places, as its figure is written across them.
    if (rec.cdr != 99)
        for (double x : {24.0, 44.0, 56.0}) b.line(x, y0, x, y0 + 2, thin);
    if (!c.detailed) {
        b.line(11, y0, 11, y0 + 2, thin);
        b.text(11.5, y, Format("%2d", {int64_t(rec.cdr)}), 8);
    }
    // The last two rows are treated apart by their running number. With n = 12, rows 1 to 10 can
    // show name, site class and figures, row 11 shows them without the site class, and row 12 gets
    // none of them here.
    if (rec.celk > 0 && r < n) {
        b.text(0.5, y, rec.drevina, c.detailed ? 8 : 10, !c.detailed);
        if (r < n - 1 && rec.bonita > 0) b.rightText(21.5, y, Format("%6.2f", {rec.bonita}), 10, true);
        if (rec.zasoba > 0) {
            b.rightText(33.5, y, Format("%10.0f", {rec.zasoba}), 10, true);
            b.rightText(42.5, y, Format("%7.2f", {rec.zasProc}), 10, true);
        }
        b.rightText(53.5, y, Format("%10.2f", {rec.celk}), 10, true);
        b.rightText(62.5, y, Format("%7.2f", {rec.ploProc}), 10, true);
    }
    // cdr 99 marks the clearing row. Its figure is the holina of the first table record, not a
    // value of rec.
    if (rec.cdr == 99) {
        b.text(0.5, y, c.german ? "Blösse[ha]" : "Holina[ha]", c.detailed ? 8 : 10, !c.detailed);
        b.text(20.5, y, Format("%9.2f", {holina}), 10, true);
    }
}

} // namespace

std::vector<std::vector<PageItem>> BuildTable3Sheets(const Table3Data& data, const Table3Captions& c,
                                                     int page, std::optional<int> rowsPerPage) {
    std::vector<std::vector<PageItem>> sheets;
    PageBuilder b;
    const bool site = page == 2;
    const double right = site ? 64 : 77 + page;
    auto head = [&] {
        if (site)
            siteHead(b, c);
        else
            areaHead(b, c, page);
    };
    auto mark = [&](int p) { b.text(65.5, 2, "List " + std::to_string(p), 10); };
    // Closes the sheet at the lower edge of row k. With k = 0 this is 10.5, directly under the
    // head.
    auto foot = [&](int k) {
        b.line(0, 2.0 * k + 10.5, right, 2.0 * k + 10.5, frame);
        if (site) thick(b.line(14, 2.0 * k + 10.5, 36, 2.0 * k + 10.5, thin));
    };
    head();
    // Pages 3a and 3b carry a sheet number from the start. Page 3c gets its "List 1" later, when a
    // second sheet turns out to be needed, so a single sheet stays unnumbered.
    if (!site) mark(1);
    const int n = static_cast<int>(data.rows.size());
    // k is the row on the current sheet, p the sheet number, and r the row over all sheets, which
    // siteRow compares with n.
    int k = 0, p = 1, r = 0;
    for (const Table3Record& rec : data.rows) {
        // Tested before a row is added, so a full sheet is not followed by an empty one: with 38
        // rows per sheet, 38 records give one sheet and 40 give two, the second with 2 rows.
        if (rowsPerPage && k == *rowsPerPage) {
            foot(k);
            if (p == 1 && site) mark(1);
            sheets.push_back(std::move(b.items));
            // A moved-from vector has no guaranteed content, so it is emptied before the next head
            // is added.
            b.items.clear();
            head();
            ++p;
            mark(p);
            k = 0;
        }
        ++k;
        ++r;
        if (site)
            siteRow(b, c, k, r, n, rec, data.holina);
        else
            areaRow(b, c, page, k, rec);
    }
    // Runs for the last sheet, and also without records, so the result holds at least one sheet.
    foot(k);
    sheets.push_back(std::move(b.items));
    return sheets;
}

} // namespace ruxa

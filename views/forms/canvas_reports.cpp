/*
 * Paints and opens list reports over a database query, one page per call. An opener fills a
 * CanvasReportSpec with the table, a report id, a header painter, a rows painter, a window caption
 * and the SQL, and hands it to OpenCanvasReport. The header painter draws titles and column
 * captions; the rows painter goes on from where Query1 stands, leaves the cursor on the first
 * record it did not draw, and sets EndOfData once the report is finished. Sums gather in Totals
 * only while PaginationMode is set, so a drawing without it prints what was collected before.
 * Reports that share painters tell their variants apart by ReportId.
 */
#include "views/forms/canvas_reports.h"

#include <QPainter>

#include <functional>
#include <initializer_list>

#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "state/computed_unit_record.h"
#include "state/shell_state.h"
#include "views/forms/canvas_text.h"
#include "views/forms/report_canvas_kit.h"
#include "views/forms/sest_canvas.h"
#include "views/views_messages.h"

namespace ruxa {

using namespace report_kit;

namespace {

// The forest unit and validity line that most headers start with, from the page's first record.
void UnitLine(TFSestCanvas& f, QPainter& c, double platnostX, double platnostValueX) {
    TOMira& m = *f.Mira;
    db::Table& q = *f.Query1;
    const int32_t y = m.YRow(6);
    TextOut(c, m.X(1.0), y, Str(q, "LHC_NAZ"));
    TextOut(c, m.X(platnostX), y, "Platnost:");
    TextOut(c, m.X(platnostValueX), y, Str(q, "Platnost"));
}

// The forest office beside the unit line (soil-improving and felling-deviation headers).
void UnitAndOfficeLine(TFSestCanvas& f, QPainter& c) {
    // Validity moves left to 3.5 and 4.2 here because the office label starts at 5.5; the 5.0 and
    // 5.7 that the afforestation headers pass would run into it.
    UnitLine(f, c, 3.5, 4.2);
    TOMira& m = *f.Mira;
    TextOut(c, m.X(5.5), m.YRow(6), "Lesní úřad:");
    TextOut(c, m.X(6.3), m.YRow(6), Str(*f.Query1, "Okr_nazev"));
}

// False for an empty table and also for a cursor already past the last record. The second case
// arises when a page is painted only for its totals, and the row loops must then be skipped.
bool hasRecords(db::Table& q) {
    return !q.isEmpty() && !q.eof();
}

struct Caption {
    double x;
    const char* text;
};
void Captions(QPainter& c, const TOMira& m, int32_t y, std::initializer_list<Caption> captions) {
    for (const Caption& t : captions) TextOut(c, m.X(t.x), y, t.text);
}

// Odd, Díl, Por, Skup and Etáž of a stand unit, Etáž at `etazX`.
void StandKeyCells(QPainter& c, const TOMira& m, db::Table& q, int32_t y, double etazX) {
    // The number ends where the "Odd" caption ends, so the caption's x of 1.0 in the headers and
    // the one here must stay the same. The same holds for the text cells and for `etazX`, which
    // differs between the two reports that use this.
    TextOutRightInt(c, m.X(1.0) + W(c, "Odd"), y, Int(q, "Odd"), "4");
    TextOut(c, m.X(1.4), y, Str(q, "Dil"));
    TextOut(c, m.X(1.8), y, Str(q, "Por"));
    TextOut(c, m.X(2.2), y, Str(q, "Skup"));
    TextOut(c, m.X(etazX), y, Str(q, "Etaz"));
}

// The rows of a report without totals: from `first`, `step` lines a record, until the data end,
// the line passes `last` or the page key of the next record differs; end of data at the data end.
void PlainRows(TFSestCanvas& f, double first, double step, double last,
               const std::function<void(double)>& drawRow, const std::function<std::string()>& pageKey = {}) {
    db::Table& q = *f.Query1;
    double line = first;
    if (hasRecords(q)) {
        // The first record is drawn without any test, so every call that has a record moves the
        // cursor on by at least one. The limit applies to the line of the next record: with 17.5,
        // 3.0 and 74 a page takes 19 records, the last at 71.5.
        bool keyChanges = false;
        do {
            drawRow(line);
            line += step;
            // The key has to be read before q.next(), while the drawn record is still current.
            // Afterwards it is compared only if there is a next record, because past the end there
            // are no fields to compare.
            const std::string key = pageKey ? pageKey() : std::string();
            q.next();
            keyChanges = pageKey && !q.eof() && pageKey() != key;
        } while (!q.eof() && line <= last && !keyChanges);
    }
    // A page that stopped at the limit or at a key change leaves EndOfData alone, with the cursor
    // on the record that opens the next page.
    if (q.isEmpty() || q.eof()) f.EndOfData = true;
}

// Left text edges of the eight columns, with the table's right edge as the ninth value. The rules
// stand 0.05 left of these positions, which keeps the text clear of them.
const double kTable6Bounds[9] = {0.5, 2.3, 3.2, 3.9, 4.6, 5.3, 6.0, 6.7, 7.4};

// Draws the piece of the column rules that belongs to one row, from y1 to y2; consecutive rows
// join into unbroken lines. The thick ones are the left border and the rule at 5.3 between the two
// groups of three figures. Comparing doubles with == works because the table holds the very same
// literals.
void Table6Verticals(QPainter& c, const TOMira& m, int32_t y1, int32_t y2) {
    for (double b : kTable6Bounds)
        VRule(c, m, m.X(b - 0.05), y1, y2, b == 0.5 || b == 5.3 ? kThickPen : kThinPen);
}

} // namespace

// ---- table 6 ---------------------------------------------------------------------------------

void TFSestCanvas::PaintTable6Header(QPainter& c) {
    TOMira& m = *Mira;
    StartHeader(c, m);
    m.SetMargins(0.3, 0);
    SetFont(c, 12, true);
    TextOut(c, m.X(0.5), m.YRow(6), "Tabulka 6");
    TextOut(c, m.X(0.5), m.YRow(9), LhcName);
    SetFont(c, 10, true);
    TextOut(c, m.X(5.9), m.YRow(9), "Platnost:");
    TextOut(c, m.X(6.7), m.YRow(9), Validity);
    for (int i = 0; i < 9; ++i) ColumnPositions[i] = kTable6Bounds[i];
    struct PlacedCaption {
        const char* text;
        double x, line;
    };
    // The first entry names its type so that the element type of the list can be deduced; the bare
    // braces after it then convert to PlacedCaption.
    for (const PlacedCaption& t : {PlacedCaption{"Výčet zaujatých katastrálních území", 2.8, 12},
                                   {"Výměra", 3.9, 13.5},
                                   {"Plocha", 6.0, 13.5},
                                   {"Název", 1.2, 15},
                                   {"Kód", 2.7, 15},
                                   {"porostní", 3.2, 15},
                                   {"půda", 3.2, 16.2},
                                   {"porostní", 5.3, 15},
                                   {"půda", 5.3, 16.2},
                                   {"bezlesí", 3.9, 15.5},
                                   {"bezlesí", 6.0, 15.5},
                                   {"jiné", 4.6, 15},
                                   {"pozemky", 4.6, 16.2},
                                   {"jiné", 6.7, 15},
                                   {"pozemky", 6.7, 16.2}})
        TextOut(c, m.X(t.x), m.YRow(t.line), t.text);
    const int32_t w = m.Inches(kThickPen);
    // The same shift of 0.05 as in Table6Verticals, so the header's rules meet those of the rows.
    auto x = [&](double b) { return m.X(b - 0.05); };
    HRule(c, m, x(0.5), x(5.3), m.YRow(12) - w, kThickPen);
    HRule(c, m, x(5.3), x(7.4), m.YRow(12) - w, kThinPen);
    HRule(c, m, x(0.5), x(7.4), m.YRow(13.5) - w, kThinPen);
    HRule(c, m, x(3.2), x(7.4), m.YRow(14.5) + 2 * w, kThinPen);
    HRule(c, m, x(0.5), x(7.4), m.YRow(18) - w, kThinPen);
    // Row 18 less w is also where PaintTable6Rows starts its first vertical piece, so the header
    // and the first row join without a gap. Moving the first data line means changing both.
    const int32_t bottom = m.YRow(18) - w;
    VRule(c, m, x(0.5), m.YRow(12) - w, bottom, kThickPen);
    VRule(c, m, x(5.3), m.YRow(13.5) - w, bottom, kThickPen);
    VRule(c, m, x(7.4), m.YRow(12) - w, bottom, kThinPen);
    // These two separate whole columns and start at the rule under the heading row. The next four
    // divide only the subcolumns, so they begin lower, beneath the rule at 14.5, and do not cut
    // through the group captions "Výměra" and "Plocha".
    for (double b : {2.3, 3.2}) VRule(c, m, x(b), m.YRow(13.5) - w, bottom, kThinPen);
    for (double b : {3.9, 4.6, 6.0, 6.7}) VRule(c, m, x(b), m.YRow(14.5) + 2 * w, bottom, kThinPen);
}

void TFSestCanvas::PaintTable6Rows(QPainter& c) {
    TOMira& m = *Mira;
    db::Table& q = *Query1;
    const int32_t w = m.Inches(kThickPen);
    static const char* const kFields[6] = {"Porostni_v", "Bezlesi_v", "Jine_poz_v",
                                           "Porostni",   "Bezlesi",   "Jine_poz"};
    // Right edges of the figures, each 0.1 left of the next column's bound and so 0.05 left of its
    // rule: bound 3.9, rule 3.85, figures end at 3.8. The order matches kFields and the first six
    // slots of Totals.
    static const double kAt[6] = {3.8, 4.5, 5.2, 5.9, 6.6, 7.3};
    double line = 18;
    if (hasRecords(q)) {
        do {
            const int32_t y = m.YRow(line), yNext = m.YRow(line + 1.5);
            Table6Verticals(c, m, y - w, yNext - w);
            HRule(c, m, m.X(0.45), m.X(7.35), yNext - w, kThinPen);
            TextOut(c, m.X(0.5), y, Str(q, "Nazev"));
            TextOut(c, m.X(2.3), y, Str(q, "Kod"));
            for (int i = 0; i < 6; ++i) {
                const double v = Num(q, kFields[i]);
                TextOutRightFloat(c, m.X(kAt[i]), y, v, "7.2");
                // Adding is tied to PaginationMode so that painting a page with it off leaves the
                // sums unchanged.
                if (PaginationMode) Totals[i] += v;
            }
            line += 1.5;
            q.next();
        } while (!q.eof() && line <= 74);
    }
    if (q.isEmpty() || q.eof()) {
        if (line + 1.5 < 74) {
            const int32_t y = m.YRow(line), yNext = m.YRow(line + 1.5);
            HRule(c, m, m.X(0.45), m.X(5.25), y - w, kThickPen);
            HRule(c, m, m.X(0.45), m.X(7.35), yNext - w, kThinPen);
            for (double b : kTable6Bounds) VRule(c, m, m.X(b - 0.05), y - w, yNext - w, kThinPen);
            TextOut(c, m.X(0.5), y, "Celkem");
            for (int i = 0; i < 6; ++i) TextOutRightFloat(c, m.X(kAt[i]), y, Totals[i], "7.2");
            EndOfData = true;
        } else if (q.isEmpty()) {
            EndOfData = true;
        }
    }
}

// ---- afforestation by species ----------------------------------------------------------------

namespace {
// One entry serves both painters: the header prints the caption at x, and the rows measure that
// same caption to find the right edge of the figures. Changing a caption therefore moves its
// numbers too.
struct SpeciesColumn {
    double x;
    const char* caption;
    const char* field;
};
const SpeciesColumn kSpeciesColumns[4] = {{2.0, "Holina [ha]", "PlochHol"},
                                          {3.0, "Vylepšení [ha]", "PlochVyl"},
                                          {4.0, "Z těžby [ha]", "PlochTez"},
                                          {5.0, "Celkem [ha]", "PlochCel"}};
} // namespace

void TFSestCanvas::PaintAfforestationBySpeciesHeader(QPainter& c) {
    TOMira& m = *Mira;
    StartHeader(c, m);
    UnitLine(*this, c, 5.0, 5.7);
    SetFont(c, 14, true);
    TextOut(c, m.X(2.5), m.YRow(7.5), "Zalesnění po dřevinách");
    SetFont(c, 10);
    const int32_t y = m.Y(1.6);
    TextOut(c, m.X(1.0), y, "Dřevina");
    for (const SpeciesColumn& col : kSpeciesColumns) TextOut(c, m.X(col.x), y, col.caption);
    TextOut(c, m.X(6.0) + W(c, "Celkem [ha]", 0.7), y, "%");
    HRule(c, m, m.X(1.0), m.X(7.4), m.YRow(13), kThinPen);
}

void TFSestCanvas::PaintAfforestationBySpeciesRows(QPainter& c) {
    TOMira& m = *Mira;
    db::Table& q = *Query1;
    // `sums` points at five values: the four areas in the order of kSpeciesColumns, then the
    // percentage. With `all` false only the last area, "Celkem", and the percentage are drawn,
    // which is the form the two subtotal rows use.
    auto drawSums = [&](int32_t y, const double* sums, bool all) {
        for (int i = 0; i < 4; ++i) {
            if (!all && i < 3) continue;
            const SpeciesColumn& col = kSpeciesColumns[i];
            TextOutRightFloat(c, m.X(col.x) + W(c, col.caption, 0.8), y, sums[i], "7.2");
        }
        TextOutRightFloat(c, m.X(6.0) + W(c, "Celkem [ha]", 0.8), y, sums[4], "7.1");
    };
    double line = 15;
    if (hasRecords(q)) {
        do {
            const int32_t y = m.YRow(line);
            TextOut(c, m.X(1.0), y, Str(q, "DREV"));
            double values[5];
            for (int i = 0; i < 4; ++i) values[i] = Num(q, kSpeciesColumns[i].field);
            values[4] = Num(q, "ProcPloCel");
            drawSums(y, values, true);
            if (PaginationMode) {
                // Totals holds three blocks of five: 0 to 4 for all species, 5 to 9 for records
                // with Jehl true, 10 to 14 for the rest. Each record goes into the first block and
                // one of the others, so the two subtotals add up to the total.
                const int group = q.field("Jehl").asBoolean() ? 5 : 10;
                for (int i = 0; i < 5; ++i) {
                    Totals[i] += values[i];
                    Totals[group + i] += values[i];
                }
            }
            line += 1.5;
            q.next();
        } while (!q.eof() && line <= 74);
    }
    if (q.isEmpty()) {
        EndOfData = true;
    } else if (q.eof() && line + 4.5 < 74) {
        HRule(c, m, m.X(1.0), m.X(7.4), m.YRow(line), kThinPen);
        line += 1.5;
        TextOut(c, m.X(1.0), m.YRow(line), "Celkem");
        drawSums(m.YRow(line), &Totals[0], true);
        line += 1.5;
        TextOut(c, m.X(4.0), m.YRow(line), "Jehličnaté");
        drawSums(m.YRow(line), &Totals[5], false);
        line += 1.5;
        TextOut(c, m.X(4.0), m.YRow(line), "Listnaté");
        drawSums(m.YRow(line), &Totals[10], false);
        EndOfData = true;
    }
}

// ---- afforestation ---------------------------------------------------------------------------

namespace {
// A record with Odd opens a stand. Records where Odd is null carry further species of the stand
// before them, so their place in the query's order matters.
bool isStandRecord(db::Table& q) {
    return !q.field("Odd").isNull();
}
} // namespace

void TFSestCanvas::PaintAfforestationHeader(QPainter& c) {
    TOMira& m = *Mira;
    StartHeader(c, m);
    UnitLine(*this, c, 5.0, 5.7);
    SetFont(c, 14, true);
    // The ids are those in kVariants of ShowAfforestationReport; "SCZales" falls through to the
    // last title. A new variant needs an entry in both places.
    const char* title = ReportId == "SCZalesHol"   ? "Zalesnění holin"
                        : ReportId == "SCZalesVyl" ? "Plánované vylepšení"
                        : ReportId == "SCZalesTez" ? "Zalesnění z umístěné těžby"
                                                   : "Plánované zalesnění";
    TextOut(c, m.X(2.5), m.YRow(7.5), title);
    SetFont(c, 10);
    const int32_t y = m.Y(1.6);
    Captions(c, m, y,
             {{1.0, "Odd"},
              {1.4, "Díl"},
              {1.8, "Por"},
              {2.1, "Skup"},
              {2.8, "Staré ozn."},
              {3.5, "Druh zalesnění"},
              {4.6, "Plocha zalesnění"},
              {5.9, "Dřevina"},
              {6.6, "v %"},
              {7.2, "ha"}});
    HRule(c, m, m.X(1.0), m.X(7.4), m.YRow(13), kThinPen);
}

void TFSestCanvas::PaintAfforestationRows(QPainter& c) {
    TOMira& m = *Mira;
    db::Table& q = *Query1;
    // Measured before the total row switches to bold, so that the bold total ends at the same x as
    // the areas above it.
    const int32_t areaX = m.X(4.6) + W(c, "Plocha zalesnění", 0.7);
    double line = 15;
    if (hasRecords(q)) {
        bool pageBreak = false;
        do {
            const int32_t y = m.YRow(line);
            const bool stand = isStandRecord(q);
            if (stand) {
                TextOutRightInt(c, m.X(1.0) + W(c, "Odd"), y, Int(q, "Odd"), "4");
                TextOut(c, m.X(1.4), y, Str(q, "Dil"));
                TextOut(c, m.X(1.8), y, Str(q, "Por"));
                TextOut(c, m.X(2.1), y, Str(q, "Skup"));
                if (!Str(q, "StareOzn").empty()) TextOut(c, m.X(2.8), y, Str(q, "StareOzn"));
            }
            TextOutCentredInt(c, m.X(3.5) + W(c, "Druh zalesnění") / 2, y, Int(q, "Zp_zal"), "2");
            // The area belongs to the stand as a whole, so it is printed and summed on the stand's
            // first record only. Adding it for the species records as well would count it several
            // times.
            if (stand) {
                const double area = Num(q, "PlochZal");
                TextOutRightFloat(c, areaX, y, area, "7.2");
                if (PaginationMode) Totals[0] += area;
            }
            // A record may have no species; its last three columns then stay blank instead of
            // showing zeros.
            if (!Blank(q, "Drev")) {
                TextOutCentred(c, m.X(5.9) + W(c, "Drevina") / 2, y, Str(q, "Drev"));
                TextOutRightInt(c, m.X(6.6) + W(c, "v %"), y, Int(q, "Procento"), "4");
                TextOutRightFloat(c, m.X(7.2) + W(c, "ha"), y, Num(q, "PlochDrev"), "7.2");
            }
            line += 1.5;
            q.next();
            if (!q.eof() && isStandRecord(q)) {
                // A stand group starts the next page when it does not fit under the line.
                const db::Bookmark standRecord = q.bookmark();
                // Counts the stand record and the records without Odd that follow it, up to the
                // next stand or the end of the data. This moves the cursor, possibly past the end,
                // so the bookmark has to be restored before the loop tests q.eof() and draws the
                // next row.
                int count = 0;
                do {
                    ++count;
                    q.next();
                } while (!q.eof() && !isStandRecord(q));
                q.gotoBookmark(standRecord);
                // With the next line at 69, three records give 73.5 and stay on the page, while
                // four give 75 and move to the next one. The test runs only between stands, never
                // for the first record of a page, so a group longer than a page is still drawn and
                // is split by the limit of 74.
                pageBreak = count * 1.5 + line > 74;
            }
        } while (!q.eof() && line <= 74 && !pageBreak);
    }
    if (q.isEmpty()) {
        EndOfData = true;
    } else if (q.eof() && line + 1.5 < 74) {
        HRule(c, m, m.X(1.0), m.X(7.4), m.YRow(line), kThinPen);
        line += 1.5;
        SetFont(c, 10, true);
        TextOut(c, m.X(2.8), m.YRow(line), "Celkem");
        TextOutRightFloat(c, areaX, m.YRow(line), Totals[0], "7.2");
        SetFont(c, 10);
        EndOfData = true;
    }
}

// ---- phenotype classes -----------------------------------------------------------------------

namespace {
// How a cell sits under its caption. Text starts at the column's x and TextPlus 0.1 further right;
// Right ends at the caption's full width, and the two Scaled kinds pass 0.8 to W for their right
// edge.
enum class Cell { Text, TextPlus, Right, RightScaled, FloatScaled };
// `width` is the width and precision for the number format, such as "10.2". The two text kinds
// ignore it, which is why their entries leave it empty.
struct PhenotypeColumn {
    double x;
    const char* caption;
    const char* field;
    Cell cell;
    const char* width;
};
// Drives both the captions and the cells, so a column is moved or changed here alone. The count of
// 18 is repeated in the header's loop, which also copies each x into ColumnPositions.
const PhenotypeColumn kPhenotypeColumns[18] = {{1.0, "L.úřad", "Okres", Cell::Text, ""},
                                               {1.5, "Majetek", "Majetek", Cell::Text, ""},
                                               {2.1, "Les.obl.", "LesObl", Cell::Text, ""},
                                               {2.7, "Odd", "Odd", Cell::Right, "4"},
                                               {3.0, "Díl", "Dil", Cell::Text, ""},
                                               {3.3, "Por.", "Por", Cell::Text, ""},
                                               {3.7, "Skup.", "Skup", Cell::Text, ""},
                                               {4.3, "St. označení", "StareOzn", Cell::Text, ""},
                                               {5.3, "Dřev", "Drev", Cell::Text, ""},
                                               {5.7, "Fenot.tř.", "Genkl", Cell::TextPlus, ""},
                                               {6.4, "Věk", "Vek", Cell::RightScaled, "3"},
                                               {6.8, "Pl. skup", "Plocha", Cell::FloatScaled, "10.2"},
                                               {7.4, "Pl. dřev", "PlDrev", Cell::FloatScaled, "10.2"},
                                               {8.0, "LVS", "LVS", Cell::RightScaled, "3"},
                                               {8.5, "LT", "LT", Cell::Text, ""},
                                               {9.0, "HS", "HospSoub", Cell::Right, "4"},
                                               {9.5, "Zásoba", "ZasobaDrev", Cell::FloatScaled, "10.0"},
                                               {10.3, "OT", "ObnTez", Cell::FloatScaled, "10.0"}};
} // namespace

void TFSestCanvas::PaintPhenotypeClassHeader(QPainter& c) {
    TOMira& m = *Mira;
    StartHeader(c, m);
    UnitLine(*this, c, 6.5, 7.2);
    SetFont(c, 14, true);
    TextOut(c, m.X(4.25), m.Y(1.15), "Fenotypově hodnotné porosty");
    SetFont(c, 8);
    for (int i = 0; i < 18; ++i) {
        ColumnPositions[i] = kPhenotypeColumns[i].x;
        TextOut(c, m.X(kPhenotypeColumns[i].x), m.Y(1.6), kPhenotypeColumns[i].caption);
    }
    HRule(c, m, m.X(1.0), m.X(10.7), m.YRow(13), kThinPen);
}

void TFSestCanvas::PaintPhenotypeClassRows(QPainter& c) {
    TOMira& m = *Mira;
    db::Table& q = *Query1;
    PlainRows(*this, 15, 1.5, 50, [&](double line) {
        const int32_t y = m.YRow(line);
        for (const PhenotypeColumn& col : kPhenotypeColumns) {
            const int32_t x = m.X(col.x);
            switch (col.cell) {
            case Cell::Text:
                TextOut(c, x, y, Str(q, col.field));
                break;
            case Cell::TextPlus:
                TextOut(c, m.X(col.x + 0.1), y, Str(q, col.field));
                break;
            case Cell::Right:
                TextOutRightInt(c, x + W(c, col.caption), y, Int(q, col.field), col.width);
                break;
            case Cell::RightScaled:
                TextOutRightInt(c, x + W(c, col.caption, 0.8), y, Int(q, col.field), col.width);
                break;
            case Cell::FloatScaled:
                TextOutRightFloat(c, x + W(c, col.caption, 0.8), y, Num(q, col.field), col.width);
                break;
            }
        }
    });
}

// ---- soil-improving species ------------------------------------------------------------------

void TFSestCanvas::PaintSoilImprovingHeader(QPainter& c) {
    TOMira& m = *Mira;
    StartHeader(c, m);
    UnitAndOfficeLine(*this, c);
    SetFont(c, 14, true, true);
    // "SCMelDrP" is the id ShowSoilImprovingReport gives for exceeded shares. The rows painter
    // tests it again for the label of the reason, so title and label change together.
    TextOut(c, m.X(1.3), m.YRow(7.5),
            ReportId == "SCMelDrP" ? "Seznam jednotek rozdělení lesa ve kterých byl překročen podíl"
                                   : "Seznam jednotek rozdělení lesa ve kterých nebyl dodržen podíl");
    TextOut(c, m.X(1.6), m.YRow(9.5), "mel. a zpev. dřevin dle přílohy č.3 vyhlášky č.83/1996 Sb.");
    SetFont(c, 10);
    TextOut(c, m.X(2.2), m.YRow(13.3), "Označení");
    TextOut(c, m.X(4.0), m.YRow(13.3), "Skutečná");
    TextOut(c, m.X(5.9), m.YRow(13.3), "Meliorační a zpevňující dřev.");
    Captions(c, m, m.YRow(14.5),
             {{1.0, "Odd"},
              {1.4, "Díl"},
              {1.8, "Por"},
              {2.2, "Skup"},
              {3.3, "Etáž"},
              {4.0, "plocha etáže"},
              {5.0, "HS"},
              {5.5, "LT"},
              {5.9, "% dle vyhl"},
              {6.7, "% dle LHP"}});
    HRule(c, m, m.X(1.0), m.X(6.7) + W(c, "% dle LHP"), m.YRow(16), kThinPen);
}

void TFSestCanvas::PaintSoilImprovingRows(QPainter& c) {
    TOMira& m = *Mira;
    db::Table& q = *Query1;
    // Each record takes two text lines, the second 1.5 below the first, hence the step of 3.0. The
    // office name is the page key because the header prints it once, from the page's first record;
    // all rows under it must belong to that office.
    PlainRows(
        *this, 17.5, 3.0, 74,
        [&](double line) {
            const int32_t y = m.YRow(line);
            StandKeyCells(c, m, q, y, 3.3);
            TextOutRightFloat(c, m.X(4.0) + W(c, "plocha etáže"), y, Num(q, "ETAZ_PS"), "7.2");
            TextOutRightInt(c, m.X(5.0) + W(c, "HS"), y, Int(q, "HS"), "4");
            TextOut(c, m.X(5.5), y, Str(q, "LT"));
            // Both shares are printed as whole numbers, while the query compares the stored
            // values. Two shares that differ by a fraction can therefore look equal in a row.
            TextOutRightInt(c, m.X(5.9) + W(c, "% dle vyhl", 2.0 / 3.0), y, roundPixel(Num(q, "MZDDleHS")),
                            "3");
            TextOutRightInt(c, m.X(6.7) + W(c, "% dle LHP", 2.0 / 3.0), y, roundPixel(Num(q, "MZD")), "3");
            // The remark is set smaller, and the font must go back to 10 afterwards, since the
            // next record is drawn and measured with whatever font the painter holds.
            SetFont(c, 8);
            const int32_t y2 = m.YRow(line + 1.5);
            TextOut(c, m.X(1.0), y2, ReportId == "SCMelDrP" ? "Důvod překročení:" : "Důvod nedodržení:");
            TextOut(c, m.X(2.0), y2, Str(q, "Poznamka"));
            SetFont(c, 10);
        },
        [&] { return Str(q, "Okr_nazev"); });
}

// ---- renewal-felling deviations --------------------------------------------------------------

void TFSestCanvas::PaintFellingDeviationsHeader(QPainter& c) {
    TOMira& m = *Mira;
    StartHeader(c, m);
    UnitAndOfficeLine(*this, c);
    SetFont(c, 14, true, true);
    TextOut(c, m.X(1.6), m.YRow(7.5), "Mýtní těžby vyžadující povolení orgánu státní správy lesů");
    // Paragraf comes from the page's first record and stands for the whole page, so the rows
    // painter has to start a new page when it changes.
    TextOut(c, m.X(2.0), m.YRow(9.5), "podle " + trim(Str(*Query1, "Paragraf")) + " lesního zákona");
    SetFont(c, 10);
    // Only the variant that ShowFellingDeviationsReport opens with WithUnplaced carries this id.
    if (ReportId == "SCDuvTON") TextOut(c, m.X(3.0), m.YRow(11.5), "(včetně neumístěných těžeb)");
    Captions(c, m, m.YRow(13.5),
             {{1.0, "Odd"},
              {1.4, "Díl"},
              {1.8, "Por"},
              {2.2, "Skup"},
              {3.2, "Etáž"},
              {4.2, "HS"},
              {5.0, "Věk"},
              {5.6, "důvod"},
              {6.4, "pl.těž.mýt"}});
    HRule(c, m, m.X(1.0), m.X(6.4) + W(c, "pl.těž.mýt"), m.YRow(15), kThinPen);
}

void TFSestCanvas::PaintFellingDeviationsRows(QPainter& c) {
    // A yield, not a turn of the message loop: a close handled here would free the form under
    // the drawing.
    yieldTimeSlice();
    TOMira& m = *Mira;
    db::Table& q = *Query1;
    // The page key joins the two values the header prints, office and Paragraf, so a change in
    // either starts a page. The line break between them keeps pairs apart that would otherwise run
    // together, such as "A" with "BC" and "AB" with "C".
    PlainRows(
        *this, 16.5, 3.0, 74,
        [&](double line) {
            const int32_t y = m.YRow(line);
            StandKeyCells(c, m, q, y, 3.2);
            TextOutRightInt(c, m.X(4.2) + W(c, "HS"), y, Int(q, "HS"), "4");
            TextOutRightInt(c, m.X(5.0) + W(c, "Vek"), y, Int(q, "VEK"), "4");
            TextOutRightInt(c, m.X(5.6) + W(c, "duvod"), y, Int(q, "DuvTO"), "4");
            TextOutRightFloat(c, m.X(6.4) + W(c, "pl.těž.mýt"), y, Num(q, "PlochTO"), "7.2");
            SetFont(c, 8);
            TextOut(c, m.X(1.0), m.YRow(line + 1.5), Str(q, "Poznamka"));
            SetFont(c, 10);
        },
        [&] { return Str(q, "Okr_nazev") + "\n" + Str(q, "Paragraf"); });
    yieldTimeSlice();
}

// ---- the openers -----------------------------------------------------------------------------

void ShowTable6Report() {
    CanvasReportSpec spec{"TABULKA6.DB",
                          "SCRuxa6",
                          &TFSestCanvas::PaintTable6Header,
                          &TFSestCanvas::PaintTable6Rows,
                          "LHP - Tabulka 6",
                          "select * from TABULKA6.DB order by kod"};
    // Without an ini path both strings stay empty and the report still opens. With one, the
    // validity is built from the recorded bounds, so 2010 and 2019 would give "2010-2019".
    const std::string iniPath = RuxaIniPath();
    std::string name, validity;
    if (!iniPath.empty()) {
        const computed_record::Identity recorded =
            computed_record::ReadIdentity(IniFile(iniPath), computed_record::kTable6);
        name = recorded.name;
        validity = recorded.from + "-" + recorded.to;
    }
    // Captures copies, so the function stays valid after this opener has returned. It supplies the
    // two texts that PaintTable6Header prints, which the other headers read from the query
    // instead.
    spec.prepare = [name, validity](TFSestCanvas& f) {
        f.LhcName = name;
        f.Validity = validity;
    };
    OpenCanvasReport(spec);
}

void ShowAfforestationBySpeciesReport() {
    OpenCanvasReport({"TBZalDre.DB", "SCZalDre", &TFSestCanvas::PaintAfforestationBySpeciesHeader,
                      &TFSestCanvas::PaintAfforestationBySpeciesRows, "LHP - Zalesnění po dřevinách ",
                      "select * from TBZalDre.DB order by kod"});
}

void ShowAfforestationReport(int Kind) {
    struct Variant {
        const char* id;
        const char* caption;
        const char* where;
    };
    // Indexed by Kind. The conditions split the Zp_zal codes 1 to 5 without overlap: 1 and 4, then
    // 2, then 3 and 5; entry 0 has no condition and takes every record.
    static const Variant kVariants[4] = {
        {"SCZales", "LHP - Plánované zalesnění", ""},
        {"SCZalesHol", "LHP - Zalesnění holin ", " where Zp_zal in (1,4)"},
        {"SCZalesVyl", "LHP - Plánované vylepšení", " where Zp_zal in (2)"},
        {"SCZalesTez", "LHP - Zalesnění z umístěné těžby", " where Zp_zal in (3,5)"}};
    // Anything outside 1 to 3 falls back to entry 0, so a Kind of -1 or 7 cannot index past the
    // array.
    const Variant& v = kVariants[Kind >= 1 && Kind <= 3 ? Kind : 0];
    // The query sets no order of its own. PaintAfforestationRows takes the records as they come
    // and needs those without Odd directly behind their stand.
    OpenCanvasReport({"TBHolina.DB", v.id, &TFSestCanvas::PaintAfforestationHeader,
                      &TFSestCanvas::PaintAfforestationRows, v.caption,
                      std::string("select * from TBHolina.DB") + v.where});
}

void ShowPhenotypeClassReport() {
    CanvasReportSpec spec{"TBGenKL.DB",
                          "SCGenKl",
                          &TFSestCanvas::PaintPhenotypeClassHeader,
                          &TFSestCanvas::PaintPhenotypeClassRows,
                          "LHP - Fenotypové třídy",
                          "select * from TBGenKL.DB",
                          true};
    // Any db::DbError raised while opening ends in this message; exceptions of other types still
    // reach the caller.
    try {
        OpenCanvasReport(spec);
    } catch (const db::DbError&) {
        // The table of an older computation lacks fields of this report.
        dialogs().showMessage(views_messages::ReportNeedsNewFieldsText());
    }
}

// The two conditions are strict, so a unit whose share equals the prescribed one appears in
// neither report. Sorting by okres first keeps the records of one district together, which matters
// because the rows painter breaks the page when the office name changes.
void ShowSoilImprovingReport(bool Exceeded) {
    OpenCanvasReport({"TBMelDr1.DB", Exceeded ? "SCMelDrP" : "SCMelDrN",
                      &TFSestCanvas::PaintSoilImprovingHeader, &TFSestCanvas::PaintSoilImprovingRows,
                      std::string("LHP - Meliorační dřeviny ") +
                          (Exceeded ? "s překročeným podílem" : "s nedodrženým podílem"),
                      std::string("select * from TBMelDr1.DB where ") +
                          (Exceeded ? "MZD>MZDDleHS" : "MZD<MZDDleHS") +
                          " order by okres, odd, dil, por, skup, etaz"});
}

// The flag selects the table, the id and the caption together. The id is more than a label:
// PaintFellingDeviationsHeader compares it to decide on its extra line.
void ShowFellingDeviationsReport(bool WithUnplaced) {
    // Each variant tests the table it reads.
    const char* table = WithUnplaced ? "TBDuvTO_N.DB" : "TBDuvTO.DB";
    OpenCanvasReport(
        {table, WithUnplaced ? "SCDuvTON" : "SCDuvTO", &TFSestCanvas::PaintFellingDeviationsHeader,
         &TFSestCanvas::PaintFellingDeviationsRows,
         std::string("LHP - Odchylky těžby obnovní") + (WithUnplaced ? " včetně neum. těžeb" : ""),
         std::string("select * from ") + table + " order by okres, odd, dil, por, skup, etaz"});
}

} // namespace ruxa

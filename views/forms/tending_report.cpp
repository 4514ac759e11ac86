// The minimum-tending report: rows grouped by compartment, a compartment read whole before it is
// drawn, split over a page break in a controlled way, with subtotals and a grand total.

#include <QPainter>

#include "platform/dialogs.h"
#include "platform/text.h"
#include "views/forms/canvas_reports.h"
#include "views/forms/canvas_text.h"
#include "views/forms/report_canvas_kit.h"
#include "views/forms/sest_canvas.h"

namespace ruxa {

using namespace report_kit;

namespace {
// Indices of the caption widths the header stores.
enum { wOddeleni, wDilec, wPorost, wPorostni, wEtaz, wPlochaDot, wPlocha1, wPlocha2, wNalehavost, wZasahu };

const double kAreaX[3] = {4.0, 4.8, 5.6};
// Last line a row may start on. Rows begin at 16.5 and step by 1.5, so a page without totals takes
// 39 of them, the last at 73.5.
const double kLastLine = 74;

// The first three keys are trimmed, so an empty() test is enough for them later. PorSk and Etaz
// keep their blanks for printing and are trimmed at each test instead. The record number must be
// taken before the caller moves the query on.
TRecVych readTendingRecord(db::Table& q) {
    TRecVych r;
    r.Oddel = trim(OptStr(q, "Oddel"));
    r.Dilec = trim(OptStr(q, "Dilec"));
    r.Porost = trim(OptStr(q, "Porost"));
    r.PorSk = OptStr(q, "PorSk");
    r.Etaz = OptStr(q, "Etaz");
    r.PloPor = OptNum(q, "PloPor");
    r.Probir = OptNum(q, "Probir");
    r.Prorez = OptNum(q, "Prorez");
    r.Naleh = Int(q, "Naleh");
    r.PocZas = Int(q, "PocZas");
    r.RecNo = q.recNo();
    return r;
}

// Groups go by this number and not by the text Oddel, which may be blank in a row and is then
// carried from the row above.
int32_t compartmentKey(db::Table& q) {
    return Int(q, "POddel");
}

// Lets loops treat the five keys alike, from the widest to the narrowest; k must be 0 to 4.
std::string* keyOf(TRecVych& r, int k) {
    std::string* keys[5] = {&r.Oddel, &r.Dilec, &r.Porost, &r.PorSk, &r.Etaz};
    return keys[k];
}
} // namespace

// Must run before the rows of a page: it stores the caption widths by which they align their
// figures, and leaves the size 10 font they are drawn in.
void TFSestCanvas::PaintTendingHeader(QPainter& c) {
    TOMira& m = *Mira;
    StartHeader(c, m);
    db::Table& q = *Query1;
    if (q.hasField("LHC_NAZ")) TextOut(c, m.X(1.0), m.YRow(6), Str(q, "LHC_NAZ"));
    if (q.hasField("Platnost")) {
        TextOut(c, m.X(5.0), m.YRow(6), "Platnost:");
        TextOut(c, m.X(5.7), m.YRow(6), Str(q, "Platnost"));
    }
    SetFont(c, 14, true);
    TextOut(c, m.X(2.5), m.YRow(7.5), "Minimální plošný rozsah výchovy do 40 let");
    SetFont(c, 8);
    static const double kColumns[10] = {1.0, 1.5, 1.9, 2.3, 3.2, 4.0, 4.8, 5.6, 6.4, 7.0};
    for (int i = 0; i < 10; ++i) ColumnPositions[i] = kColumns[i];
    struct Caption {
        double x, line;
        const char* text;
        int width; // the caption width it stores, or -1
    };
    for (const Caption& t : {Caption{1.0, 13.5, "Oddělení", wOddeleni},
                             {1.5, 13.5, "Dílec", wDilec},
                             {1.9, 13.5, "Porost", wPorost},
                             {2.3, 13, "Porostní", wPorostni},
                             {2.3, 14, "skupina", -1},
                             {3.2, 13.5, "Etáž", wEtaz},
                             {4.0, 13, "Plocha", -1},
                             {4.0, 14, "por.skup.", -1},
                             {4.8, 13, "Plocha", wPlocha1},
                             {4.8, 14, "probírky", -1},
                             {5.6, 13, "Plocha", wPlocha2},
                             {5.6, 14, "prořezávky", -1},
                             {6.4, 13.5, "Naléhavost", wNalehavost},
                             {7.0, 13, "Počet", -1},
                             {7.0, 14, "zásahů", wZasahu}}) {
        TextOut(c, m.X(t.x), m.YRow(t.line), t.text);
        // Measured while the size 8 caption font is still set. Captions marked -1 are drawn but
        // give no width.
        if (t.width >= 0) CaptionWidths[t.width] = TextWidth(c, t.text);
    }
    // No caption reads "Plocha." with the dot; the text is measured just to set the right edge of
    // the first area column.
    CaptionWidths[wPlochaDot] = TextWidth(c, "Plocha.");
    HRule(c, m, m.X(1.0), m.X(7.0) + CaptionWidths[wZasahu], m.YRow(15), kThinPen);
    SetFont(c, 10);
}

// Takes row i into the running keys and sums, and draws it unless skip is set. Rows must come in
// order from 0, since a blank key means "as above" and TendProcessed counts them.
void TFSestCanvas::DrawTendingRow(int i, bool skip) {
    TRecVych& row = TendBuffer[i];
    for (int k = 0; k < 5; ++k)
        if (!trim(*keyOf(row, k)).empty()) *keyOf(TendCarried, k) = *keyOf(row, k);
    // A skipped row was shown on the page before. It passes its keys to the next row's blank ones,
    // so the first row drawn on a continued page names its compartment and stand in full. It does
    // not move TendLine.
    if (skip) {
        if (i + 1 < static_cast<int>(TendBuffer.size()))
            for (int k = 0; k < 5; ++k)
                if (trim(*keyOf(TendBuffer[i + 1], k)).empty())
                    *keyOf(TendBuffer[i + 1], k) = *keyOf(TendCarried, k);
    } else {
        QPainter& c = *TendCanvas;
        const TOMira& m = *Mira;
        const int32_t y = m.YRow(TendLine);
        const auto& w = CaptionWidths;
        if (!row.Oddel.empty()) TextOutRight(c, m.X(1.0) + w[wOddeleni], y, row.Oddel);
        if (!row.Dilec.empty()) TextOut(c, m.X(1.5) + w[wDilec] / 2, y, row.Dilec);
        if (!row.Porost.empty()) TextOut(c, m.X(1.9) + w[wPorost] / 2, y, row.Porost);
        if (!trim(row.PorSk).empty()) TextOut(c, m.X(2.3), y, row.PorSk);
        if (!trim(row.Etaz).empty()) TextOut(c, m.X(3.2), y, row.Etaz);
        TextOutRightFloat(c, m.X(4.0) + w[wPlochaDot], y, row.PloPor, "7.2");
        TextOutRightFloat(c, m.X(4.8) + w[wPlocha1], y, row.Probir, "7.2");
        TextOutRightFloat(c, m.X(5.6) + w[wPlocha2], y, row.Prorez, "7.2");
        TextOutCentredInt(c, m.X(6.4) + w[wNalehavost] / 2, y, row.Naleh, "1");
        TextOutCentredInt(c, m.X(7.0) + w[wZasahu] / 2, y, row.PocZas, "1");
        TendLine += 1.5;
    }
    // Skipped rows are added too, so the total under a split compartment covers its rows on both
    // pages.
    TendCarried.PloPor += row.PloPor;
    TendCarried.Probir += row.Probir;
    TendCarried.Prorez += row.Prorez;
    ++TendProcessed;
}

// Needs a non-empty buffer, as it prints the first row's Oddel, and therefore clears the buffer
// only at the end.
void TFSestCanvas::DrawCompartmentTotal() {
    // Only the paginating pass adds to the grand total. Pages can be painted again later, and
    // adding then would count a compartment twice.
    if (PaginationMode) {
        TendGrand.PloPor += TendCarried.PloPor;
        TendGrand.Probir += TendCarried.Probir;
        TendGrand.Prorez += TendCarried.Prorez;
    }
    QPainter& c = *TendCanvas;
    const TOMira& m = *Mira;
    const int32_t y = m.YRow(TendLine);
    const auto& w = CaptionWidths;
    const std::string caption = "Celkem za oddělení: ";
    TextOut(c, m.X(1.0), y, caption);
    TextOutRight(c, m.X(1.0) + TextWidth(c, "999") + TextWidth(c, caption), y, TendBuffer.front().Oddel);
    TextOutRightFloat(c, m.X(kAreaX[0]) + w[wPlochaDot], y, TendCarried.PloPor, "7.2");
    TextOutRightFloat(c, m.X(kAreaX[1]) + w[wPlocha1], y, TendCarried.Probir, "7.2");
    TextOutRightFloat(c, m.X(kAreaX[2]) + w[wPlocha2], y, TendCarried.Prorez, "7.2");
    const int32_t right = m.X(7.0) + w[wZasahu];
    HRule(c, m, m.X(1.0), right, y, kThinPen);
    TendLine += 1.5;
    HRule(c, m, m.X(1.0), right, m.YRow(TendLine), kHeavyPen);
    TendLine += 1.5;
    TendBuffer.clear();
    // Zero tells the next page that no compartment is left open.
    TendProcessed = 0;
}

void TFSestCanvas::DrawTendingGrandTotal() {
    if (TendLine + 3 > kLastLine) return;
    QPainter& c = *TendCanvas;
    const TOMira& m = *Mira;
    const auto& w = CaptionWidths;
    TendLine += 1.5;
    const int32_t y = m.YRow(TendLine);
    SetFont(c, 10, true);
    TextOut(c, m.X(1.0), y, "Celkem");
    TextOutRightFloat(c, m.X(kAreaX[0]) + w[wPlochaDot], y, TendGrand.PloPor, "7.2");
    TextOutRightFloat(c, m.X(kAreaX[1]) + w[wPlocha1], y, TendGrand.Probir, "7.2");
    TextOutRightFloat(c, m.X(kAreaX[2]) + w[wPlocha2], y, TendGrand.Prorez, "7.2");
    SetFont(c, 10);
    EndOfData = true;
}

// Draws the rest of the buffered compartment and, once its rows are done, the total. False means
// that rows are left for the next page; TendProcessed then marks where to go on.
bool TFSestCanvas::LayOutCompartment() {
    const int n = static_cast<int>(TendBuffer.size());
    const bool tight = (n - TendProcessed + 2) * 1.5 + TendLine > kLastLine;
    while (TendProcessed < n) {
        DrawTendingRow(TendProcessed, false);
        // A tight compartment stops with one row in hand, so that its total does not stand alone
        // on the next page. In the example above nine rows are drawn, down to 73.5, and the tenth
        // moves on with the total.
        if (tight && (n - TendProcessed <= 1 || TendLine > kLastLine)) break;
    }
    if (TendProcessed < n) return false;
    DrawCompartmentTotal();
    return true;
}

void TFSestCanvas::PaintTendingRows(QPainter& c) {
    TendCanvas = &c;
    db::Table& q = *Query1;
    TendLine = 16.5;
    bool full = false;
    if (PaginationMode && TendProcessed > 0) {
        // The previous page ended inside a compartment: this page starts at its first record.
        TPageEntry& e = PageIndex[CurrentPageIndex];
        // The index keeps the compartment's first record, not the first undrawn one, because a
        // later repaint needs the earlier rows for keys and sums. With first record 120 and four
        // rows drawn, ContinueRecNo is 124.
        e.FirstRecNo = TendBuffer.front().RecNo;
        e.ContinueRecNo = e.FirstRecNo + TendProcessed;
        // Goes on with the buffer and sums left by the previous page. If the compartment fills
        // this page as well, nothing more is read.
        full = !LayOutCompartment();
    }
    if (!full) {
        TendBuffer.clear();
        bool firstOfPage = true;
        while (!q.isEmpty() && !q.eof() && TendLine <= kLastLine && !full) {
            TendBuffer.push_back(readTendingRecord(q));
            const int32_t key = compartmentKey(q);
            q.next();
            // Reads one record ahead to find the end of the group. The -1 at the end of the table
            // closes the last group, which holds as long as no real key is -1. Rows of one
            // compartment must be adjacent.
            const int32_t nextKey = q.eof() ? -1 : compartmentKey(q);
            if (nextKey == key) continue;
            // The sums start afresh for a new compartment, before any skipped rows are added to
            // them.
            TendCarried.PloPor = TendCarried.Probir = TendCarried.Prorez = 0;
            TendProcessed = 0;
            if (!PaginationMode && firstOfPage && !PageIndex.empty()) {
                // Rows the previous page showed only carry their keys and add to the sums.
                const TPageEntry& e = PageIndex[CurrentPageIndex];
                // Number of rows already shown, 124 - 120 = 4 in the example above, and 0 for a
                // page that starts with a new compartment. Only the first compartment of a page
                // can have such rows.
                const int k = e.ContinueRecNo - e.FirstRecNo;
                for (int i = 0; i < k && i < static_cast<int>(TendBuffer.size()); ++i)
                    DrawTendingRow(i, true);
            }
            firstOfPage = false;
            full = !LayOutCompartment();
        }
    }
    EndOfData = false;
    // Reached with the last compartment complete. It also serves a page opened for the grand total
    // alone, where the loop above finds nothing to read.
    if (!q.isEmpty() && q.eof() && !full) {
        yieldTimeSlice(); // not the message loop: the form must outlive its drawing
        DrawTendingGrandTotal();
    }
    // An empty table ends after its header, without a grand total.
    if (q.isEmpty()) EndOfData = true;
    TendCanvas = nullptr;
}

// The select has no order by, so the grouping relies on the order in which the table gives its
// rows.
void ShowTendingReport() {
    OpenCanvasReport({"TABVYCHO.DB", "SCVych", &TFSestCanvas::PaintTendingHeader,
                      &TFSestCanvas::PaintTendingRows, "LHP - Výchova do 40 let",
                      "select * from TABVYCHO.DB"});
}

} // namespace ruxa

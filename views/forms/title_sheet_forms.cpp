/*
 * Draws the title sheet, table 0, with the unit's name and validity, offices, areas by kind of
 * owner, and a table of stock, fellings and tending. DrawTitleSheet gathers its data itself, from
 * the unit's maximum fellings, the total row of table 1 and the shell state, and works on whatever
 * canvas it gets. ShowTitleSheet gives it an image, PrintTitleSheet the printer's page, and both
 * first require table 1 to be computed. Measure is set anew at each draw, as the two canvases
 * differ in scale.
 */
#include "views/forms/title_sheet_forms.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QPolygon>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/format.h"
#include "platform/text.h"
#include "state/components.h"
#include "state/shell_state.h"
#include "views/computed_check.h"
#include "views/forms/canvas_text.h"
#include "views/forms/page_image.h"
#include "views/forms/print_frame.h"
#include "views/forms/view_errors.h"
#include "views/table1_page.h"

namespace ruxa {

TFRuxa0* FRuxa0 = nullptr;

TFRuxa0::TFRuxa0() : PageViewForm("TFRuxa0", FRuxa0) {
    BitBtn1 = new QPushButton(QStringLiteral("&Návrat"), Panel1);
    BBTisk = new QPushButton(QStringLiteral("Tisk"), Panel1);
    BBTisk->setToolTip(QStringLiteral("Výstup na výchozí tiskárnu"));
    PanelLayout->addWidget(BitBtn1);
    PanelLayout->addWidget(BBTisk);
    PanelLayout->addStretch(1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    // PrintTitleSheet reports errors of the printing itself; this outer guard also catches what
    // its check or the making of a form may throw.
    connect(BBTisk, &QPushButton::clicked, this, [this] { reportViewErrors([this] { BBTiskClick(); }); });
    resize(850, 900);
}

namespace {

// The total row's values the sheet shows; zero where the row or a value is missing.
struct TotalRow {
    double Stat = 0, Obec = 0, Prav_os = 0, Fyz_os = 0, LesniP = 0, Plocha = 0, Zasoba = 0, Tending = 0,
           Plo_Pror = 0, Afforestation = 0;
};

TotalRow readTotalRow() {
    TotalRow r;
    auto q = OpenTable1TotalQuery();
    q->first();
    // Without a total row the struct keeps its zeros, and the sheet is drawn with them.
    if (!q->eof()) {
        auto f = [&](const char* name) { return q->field(name).asFloat(); };
        r.Stat = f("Stat");
        r.Obec = f("Obec");
        r.Prav_os = f("Prav_os");
        r.Fyz_os = f("Fyz_os");
        r.LesniP = f("LesniP");
        r.Plocha = f("Plocha");
        r.Zasoba = f("Zasoba");
        // The sheet has one figure for tending where the table has two fields: 12.5 and 3.25 show
        // as 15.75. Afforestation is summed in the same way.
        r.Tending = f("Plo_Sku_Pro_40N") + f("Plo_Sku_Pror_N");
        r.Plo_Pror = f("Plo_Pror");
        r.Afforestation = f("Zal_hol") + f("Zal_tez");
    }
    q->close();
    return r;
}

} // namespace

void TFRuxa0::DrawTitleSheet(QPainter& canvas) {
    TOMira& m = Measure;
    // Comes before InitFromCanvas because the measure is built from the metrics of the font set on
    // the canvas.
    SetCanvasFont(canvas, "Arial", 10);
    m.InitFromCanvas(MetricsOf(canvas));
    m.SetMargins(-0.2, -0.2);
    // Without a stored maximum the three fellings print as zeros.
    const std::array<int, 3> fellings = ReadUnitMaxFelling().value_or(std::array<int, 3>{0, 0, 0});
    const TotalRow total = readTotalRow();
    const ShellState& g = glo();
    // German is tested before the outline, so with both flags set the German title and validity
    // label appear. The remaining labels are in Czech either way.
    const bool de = g.GermanCaptions, outline = g.OsnovaFlag;

    // Leaves its own font set on the canvas, which is why direct TextOut calls further down set
    // theirs first.
    auto at = [&](double x, double y, const std::string& text, int size, bool bold) {
        SetCanvasFont(canvas, "Arial", size, bold);
        TextOut(canvas, m.X(x), m.Y(y), text);
    };
    at(1, 1, "Tabulka: 0", 12, true);
    at(1, 1.4, "Název lesního hosp. celku:", 10, false);
    at(2.8, 1.4, g.ComputedLhcName, 10, true);
    at(3, 1.8,
       de        ? "FORSTEINRICHTUNGSPLAN"
       : outline ? "LESNÍ HOSPODÁŘSKÁ OSNOVA"
                 : "LESNÍ HOSPODÁŘSKÝ PLÁN",
       14, true);
    at(1, 2.3, de ? "FEP-Gültigkeit:" : outline ? "Platnost LHO:" : "Platnost LHP:", 10, false);
    at(2, 2.3, g.ComputedValidFrom + "-" + g.ComputedValidTo, 10, true);
    at(1, 2.5, "Lesní úřad:", 10, false);

    // Offices and regions, a step of 1.2 heights of "A" in size 8 apart; empty further lines take no room.
    SetCanvasFont(canvas, "Arial", 8);
    // Measured on the canvas in use, so the spacing suits screen and printer: a height of 15 gives
    // a step of 18.
    const int32_t step = static_cast<int32_t>(roundHalfEvenInt(1.2 * canvas.fontMetrics().height()));
    int32_t y = m.Y(2.5);
    TextOut(canvas, m.X(2), y, g.ComputedForestOffice);
    for (const std::string* office : {&g.ComputedForestOffice1, &g.ComputedForestOffice2})
        if (!trim(*office).empty()) {
            y += step;
            TextOut(canvas, m.X(2), y, *office);
        }
    // The region follows the last office printed: one step below the first office if the others
    // are blank, three steps if both are filled.
    y += step;
    SetCanvasFont(canvas, "Arial", 10);
    TextOut(canvas, m.X(1), y, "Lesní oblast:");
    SetCanvasFont(canvas, "Arial", 8);
    TextOut(canvas, m.X(2), y, g.ComputedRegion);
    // y is not moved on, since what follows stands at fixed rows.
    if (!trim(g.ComputedRegion1).empty()) TextOut(canvas, m.X(2), y + step, g.ComputedRegion1);

    auto cell = [&](double col, double line, const std::string& text) {
        SetCanvasFont(canvas, "Arial", 10);
        TextOut(canvas, m.XCol(col), m.YRow(line), text);
    };
    cell(55, 27, "Výměra pozemků určených k plnění funkcí lesa");
    SetCanvasFont(canvas, "Arial", 10);
    TextOut(canvas, m.X(1), m.YRow(29), "Druh vlastnictví");
    // Must keep the order of the owner names below; both are read with the same index.
    const double owned[] = {total.Stat, total.Obec, total.Prav_os, total.Fyz_os};
    const char* const owners[] = {"stát", "obec", "jiná právnická osoba", "fyzická osoba"};
    for (int i = 0; i < 4; ++i) {
        const double line = 29 + 2 * i;
        cell(33, line, owners[i]);
        cell(76, line, "ha");
        // cell has just set the regular font, so bold must be set again for each figure.
        SetCanvasFont(canvas, "Arial", 10, true);
        TextOutRightFloat(canvas, m.XCol(74), m.YRow(line), owned[i], "10.2");
    }

    // Pen unit, a tenth of a column in canvas pixels, so that rules keep their weight on the
    // printer. Columns 40 pixels wide give thin rules of 4 and heavy ones of 12. Should it come to
    // 0, Qt still draws a line one pixel wide.
    const int32_t u = m.XCol(0.1) - m.XCol(0);
    auto pen = [&](int32_t width) {
        QPen p(Qt::black);
        p.setWidth(width);
        // Square caps reach half a pen width past the end points, which closes the corners where
        // separate lines meet.
        p.setCapStyle(Qt::SquareCap);
        p.setJoinStyle(Qt::MiterJoin);
        canvas.setPen(p);
    };
    auto line = [&](double c1, double l1, double c2, double l2) {
        const QPoint ends[2] = {QPoint(m.XCol(c1), m.YRow(l1)), QPoint(m.XCol(c2), m.YRow(l2))};
        canvas.drawPolyline(ends, 2);
    };
    auto poly = [&](std::initializer_list<std::pair<double, double>> pts, bool closed) {
        QPolygon p;
        for (const auto& [c, l] : pts) p << QPoint(m.XCol(c), m.YRow(l));
        // The first point is added again to close the outline, because a polyline does not close
        // itself. The list must not be empty.
        if (closed) p << p.front();
        canvas.drawPolyline(p);
    };
    pen(u);
    for (double l : {28.5, 30.5, 32.5, 34.5}) line(54, l, 96, l);
    line(75, 28.5, 75, 36.5);
    // The heavy frame comes after the thin rules and covers their ends.
    pen(3 * u);
    poly({{54, 26.5}, {96, 26.5}, {96, 36.5}, {54, 36.5}}, true);

    SetCanvasFont(canvas, "Arial", 10, true);
    const int32_t y51 = m.YRow(51);
    // The figures stand midway between the vertical rules, which are 9.5 columns apart: 11 and
    // 20.5 give 15.75, 20.5 and 30 give 25.25. Moving a rule means moving its figure.
    TextOutCentredFloat(canvas, m.XCol(15.75), y51, total.LesniP, "10.2");
    TextOutCentredFloat(canvas, m.XCol(25.25), y51, total.Plocha, "10.2");
    TextOutCentredFloat(canvas, m.XCol(34.75), y51, total.Zasoba, "10.0");
    // Index 0 stands under the heading for the total felling, 1 under "mýtní" and 2 under
    // "předmýtní".
    TextOutCentredInt(canvas, m.XCol(44.25), y51, fellings[0], "10");
    TextOutCentredInt(canvas, m.XCol(53.75), y51, fellings[1], "10");
    TextOutCentredInt(canvas, m.XCol(63.25), y51, fellings[2], "10");
    TextOutCentredFloat(canvas, m.XCol(72.75), y51, total.Tending, "10.2");
    TextOutCentredFloat(canvas, m.XCol(82.25), y51, total.Plo_Pror, "10.2");
    TextOutCentredFloat(canvas, m.XCol(91.5), y51, total.Afforestation, "10.2");

    pen(u);
    line(11, 44, 30, 44);
    line(30, 40, 30, 53);
    for (double c : {20.5, 58.5}) {
        line(c, 44, c, 48);
        line(c, 50, c, 53);
    }
    for (double l : {48, 50}) line(11, l, 96, l);
    for (double c : {39.5, 77.5, 87.0}) {
        line(c, 40, c, 48);
        line(c, 50, c, 53);
    }
    line(68, 42, 68, 53);
    line(96, 40, 96, 53);
    line(68, 40, 96, 40);
    line(49, 53, 96, 53);
    line(49, 44, 68, 44);
    pen(3 * u);
    poly({{49, 48}, {49, 42}, {68, 42}, {68, 40}, {11, 40}, {11, 53}, {49, 53}, {49, 50}}, false);

    struct Heading {
        double col, line;
        const char* text;
    };
    static const Heading headings[] = {{12, 41, "Pozemky určené"},
                                       {12, 42, "k plnění funkcí lesa"},
                                       {12, 45.4, "Celkem"},
                                       {21, 44.3, "Z toho"},
                                       {21, 45.4, "porostní"},
                                       {21, 46.6, "půda"},
                                       {31, 43.5, "Zásoba"},
                                       {41, 40.5, "Maximální celková výše těžeb"},
                                       {56, 42.5, "z toho"},
                                       {52, 45.5, "mýtní"},
                                       {59, 45.5, "předmýtní"},
                                       {69, 41, "Minimální"},
                                       {69, 42, "plošný"},
                                       {69, 43, "rozsah"},
                                       {69, 44, "výchovy"},
                                       {69, 45, "do 40 let"},
                                       {79, 43, "Proře-"},
                                       {79, 44, "závky"},
                                       {89, 43, "Zales-"},
                                       {89, 44, "nění"},
                                       {20, 48.5, "ha"},
                                       {46, 48.5, "m3 b.k."},
                                       {81, 48.5, "ha"}};
    // Goes through cell, which also turns off the bold left by the figures.
    for (const Heading& h : headings) cell(h.col, h.line, h.text);

    pen(u);
    poly({{56, 62}, {96, 62}, {96, 65}, {56, 65}}, true);
    line(81, 62, 81, 65);
    cell(65, 60, "Vyhotovil");
    cell(85, 60, "dne");
}

void ShowTitleSheet() {
    if (!ComputedOrSay(IsTable1Computed())) return;
    // A form already there is used again and redrawn with present values.
    if (!FormOfClassExists("TFRuxa0") || !FRuxa0) FRuxa0 = new TFRuxa0;
    reportViewErrors([] {
        QImage image = NewPageImage(8.5, 12);
        {
            // The painter must end before ShowPage takes the image, hence the block. Showing comes
            // last, so a failed read does not bring up a blank sheet.
            QPainter canvas(&image);
            FRuxa0->DrawTitleSheet(canvas);
        }
        FRuxa0->ShowPage(image);
        FRuxa0->setWindowTitle(QString::fromStdString(glo().ComputedLhcName));
        FRuxa0->show();
        FRuxa0->raise();
    });
}

namespace {

void PrintTitleSheet() {
    if (!ComputedOrSay(IsTable1Computed())) return;
    // Remembered before a form is made: one made just for this print is closed at the end, one the
    // user had open stays.
    const bool existed = FormOfClassExists("TFRuxa0") && FRuxa0;
    // The print notice lets the message loop run: a form closed there is neither drawn nor closed
    // again.
    QPointer<TFRuxa0> form = existed ? FRuxa0 : new TFRuxa0;
    // The lambdas hold the QPointer by value; it turns null if the form is deleted while the
    // notice is up.
    reportViewErrors([form] {
        PrintReportPage(
            QPageLayout::Portrait, [form](QPainter& canvas) { form->DrawTitleSheet(canvas); }, true, form);
    });
    // Tests for null first, then for a form that is closed but not yet deleted.
    if (!existed && form && !form->closed()) form->close();
}

} // namespace

void TFRuxa0::BBTiskClick() {
    PrintTitleSheet();
}

} // namespace ruxa

/*
 * Draws tables 4 and 5 as one page for the screen and the printer, sets up the editable grids of
 * tables 4, 5 and 6, and opens table 6 with its sums as data. Screen and print meet in the virtual
 * Draw: RedrawImage calls it on an image, PrintClick on the printer's canvas. Draw first fits
 * Measure to that canvas, then reads the table and paints the page built from it. Measure is one
 * member used for both outputs, so its values hold just for the canvas drawn last. The entry
 * points at the end put the "is it computed" answer before the work on a form.
 */
#include "views/forms/table456_forms.h"

#include <cmath>

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

#include "state/components.h"
#include "state/shell_state.h"
#include "views/forms/canvas_text.h"
#include "views/forms/page_image.h"
#include "views/forms/page_painter.h"
#include "views/forms/print_frame.h"
#include "views/forms/view_entry_points.h"
#include "views/forms/view_errors.h"
#include "views/result_tables.h"
#include "views/table4_page.h"
#include "views/table6_data.h"

namespace ruxa {

// These start null. The constructors hand them to the base class as the form's slot, and the entry
// points below pass the same variables, so a form and its entry points must name the same one.
TFRuxa4* FRuxa4 = nullptr;
TFRuxa4D* FRuxa4D = nullptr;
TFRuxa5* FRuxa5 = nullptr;
TFRuxa5D* FRuxa5D = nullptr;
TFRuxa6* FRuxa6 = nullptr;
TFRuxa6D* FRuxa6D = nullptr;

namespace {

// Category and form (or rotation) as texts, the area with two decimals, the stocks with none.
GridColumns categoryColumns(const char* second) {
    // The caller's field name fills the second column, Obmyti for table 4 and Tvar_Zp for table 5.
    // The other five names must exist in both tables.
    return {{"Kategorie"}, {second}, {"Por_Plo", 2}, {"Zas_Jehl", 0}, {"Zas_List", 0}, {"Zas_Cel", 0}};
}

// Built from the same field list as OpenPracovni, so a field added to kTable6AreaFields gets two
// decimals in the grid and in the data form alike.
GridColumns table6Columns() {
    GridColumns c{{"Nazev"}, {"Kod", 0}};
    for (const char* f : kTable6AreaFields) c.push_back({f, 2});
    return c;
}

} // namespace

// ---- the grids -----------------------------------------------------------------------------------

TFRuxa4D::TFRuxa4D() : TableGridForm("TFRuxa4D", FRuxa4D, "TABULKA4.DB", categoryColumns("Obmyti")) {}

// Shared, as the other grids: the drawn page and the document of table 5 read the table while the
// grid is open, and an exclusive cursor would refuse them.
TFRuxa5D::TFRuxa5D() : TableGridForm("TFRuxa5D", FRuxa5D, "tabulka5.db", categoryColumns("Tvar_Zp")) {}

TFRuxa6D::TFRuxa6D() : TableGridForm("TFRuxa6D", FRuxa6D, "tabulka6.db", table6Columns()) {
    setWindowTitle(QStringLiteral("Výčet zaujatých katastrálních území"));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    DBGrid1->setFont(f);
}

// ---- the drawn pages -----------------------------------------------------------------------------

CategoryPageForm::CategoryPageForm(const char* className, FormSlot slot, int imageLines)
    : PageViewForm(className, std::move(slot)), imageLines_(imageLines) {
    // RedrawImage takes the image size from this font, so another pixel size here also changes the
    // size of the page on the screen.
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPixelSize(13);
    setFont(f);
    PrintButton = new QPushButton(QStringLiteral("Tisk"), Panel1);
    PrintButton->setToolTip(QStringLiteral("Výstup na výchozí tiskárnu"));
    PanelLayout->addWidget(PrintButton);
    PanelLayout->addStretch(1);
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintClick(); });
    resize(900, 700);
}

// The font goes first because MetricsOf reads it from the canvas. A printer's metrics differ from
// the screen's, so this must run at the start of every draw, before Measure is used.
void CategoryPageForm::setMeasure(QPainter& canvas) {
    SetCanvasFont(canvas, "Courier New", 10);
    Measure.InitMeasure(MetricsOf(canvas));
    Measure.SetMargins(glo().PageMargins[0], 1);
}

// Built anew for each draw from the shell state: "2001" and "2010" give the period "2001-2010".
CategoryPageCaptions CategoryPageForm::captions() const {
    const ShellState& g = glo();
    return {g.GermanCaptions, g.ComputedLhcName, g.ComputedValidFrom + "-" + g.ComputedValidTo};
}

void CategoryPageForm::RedrawImage() {
    // The text height of "A" in the form font times the lines, and √2 times that wide.
    const int height = imageLines_ * QFontMetrics(font()).height();
    // With a font height of 15, table 4 gets 52 * 15 = 780 pixels in height and 1103 in width,
    // table 5 gets 990 and 1400.
    const int width = static_cast<int>(std::lround(height * std::sqrt(2.0)));
    QImage image(width, height, QImage::Format_RGB32);
    // Pixels per inch become pixels per metre: 96 / 0.0254 gives 3780. This must be set before the
    // painter opens, because fonts sized in points are scaled by the device's resolution.
    const int ppm = static_cast<int>(std::lround(ScreenPixelsPerInch() / 0.0254));
    image.setDotsPerMeterX(ppm);
    image.setDotsPerMeterY(ppm);
    // A new QImage holds undefined pixels, so the paper has to be filled before drawing.
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is handed on. If Draw throws, ShowPage is
        // not reached and the page shown until then stays.
        QPainter canvas(&image);
        canvas.setFont(font());
        Draw(canvas);
    }
    ShowPage(image);
}

// Runs from a button's slot, where no exception may escape into Qt, so errors in reading or
// printing are reported here.
void CategoryPageForm::PrintClick() {
    reportViewErrors([this] {
        PrintReportPage(
            QPageLayout::Portrait, [this](QPainter& c) { Draw(c); }, false);
    });
}

TFRuxa4::TFRuxa4() : CategoryPageForm("TFRuxa4", FRuxa4, 52) {
    // The base class makes the button, the derived form names it: "Tisk" here, "BitBtn1" in
    // TFRuxa5.
    PrintButton->setObjectName(QStringLiteral("Tisk"));
}

// The table is read at each draw, so a print shows its present values and not those of the image
// on the screen.
void TFRuxa4::DrawTable4(QPainter& canvas) {
    setMeasure(canvas);
    PaintPageItems(canvas, Measure, BuildTable4Page(ReadTable4(), captions()));
}

TFRuxa5::TFRuxa5() : CategoryPageForm("TFRuxa5", FRuxa5, 66) {
    PrintButton->setObjectName(QStringLiteral("BitBtn1"));
}

void TFRuxa5::DrawTable5(QPainter& canvas) {
    setMeasure(canvas);
    // Kept in a member, so the values of the last draw can still be read from the form afterwards.
    Cells = ReadTable5Cells();
    PaintPageItems(canvas, Measure, BuildTable5Page(Cells, captions()));
}

// ---- table 6's data form -------------------------------------------------------------------------

TFRuxa6::TFRuxa6() : ViewForm("TFRuxa6", FRuxa6) {}

// A second call replaces the table object, so a reference returned earlier must not be used after
// it. The decimals are cleared first, otherwise each reopening would add the same fields again.
db::Table& TFRuxa6::OpenPracovni() {
    Pracovni = ResultTables::open("TABULKA6.DB");
    DisplayDecimals.clear();
    for (const char* f : kTable6AreaFields) {
        Pracovni->field(f); // a missing field fails here, naming it
        DisplayDecimals.emplace_back(f, 2);
    }
    return *Pracovni;
}

// The caller owns the returned sums; the form keeps no hold on them.
std::unique_ptr<db::Table> TFRuxa6::Qcelkem() {
    return OpenTable6Totals();
}

// ---- entry points --------------------------------------------------------------------------------

namespace {
// One pair of functions serves both forms, because RedrawImage and PrintClick reach the right
// table through the virtual Draw.
void redrawPage(CategoryPageForm& form) {
    form.RedrawImage();
}
void printPage(CategoryPageForm& form) {
    form.PrintClick();
}
} // namespace

void ShowTable4Grid() {
    ShowGridForm(IsTable4Computed(), FRuxa4D, "TFRuxa4D");
}

void ShowTable4() {
    ShowDrawnForm(IsTable4Computed(), FRuxa4, "TFRuxa4", redrawPage);
}

// Not computed: the message, as the other tables give it, so that the print of all tables does
// not leave this one out without a word.
void PrintTable4() {
    PrintViewForm(IsTable4Computed(), FRuxa4, "TFRuxa4", printPage);
}

void CloseTable4Forms() {
    CloseViewForm(FRuxa4, "TFRuxa4");
    CloseViewForm(FRuxa4D, "TFRuxa4d");
}

void ShowTable5Grid() {
    ShowGridForm(IsTable5Computed(), FRuxa5D, "TFRuxa5D");
}

void ShowTable5() {
    ShowDrawnForm(IsTable5Computed(), FRuxa5, "TFRuxa5", redrawPage);
}

void PrintTable5() {
    PrintViewForm(IsTable5Computed(), FRuxa5, "TFRuxa5", printPage);
}

void CloseTable5Forms() {
    CloseViewForm(FRuxa5, "TFRuxa5");
    CloseViewForm(FRuxa5D, "TFRuxa5d");
}

void ShowTable6Grid() {
    ShowGridForm(IsTable6Computed(), FRuxa6D, "TFRuxa6D");
}

void CloseTable6Forms() {
    CloseViewForm(FRuxa6, "TFRuxa6");
    CloseViewForm(FRuxa6D, "TFRuxa6d");
}

} // namespace ruxa

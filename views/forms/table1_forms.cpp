/*
 * Draws table 1 from its stored values on a painter, for the screen image or the printer, and
 * offers the same table as an editable grid. The entry points hand the computed check to shared
 * helpers; showing or printing the drawn form first refreshes the category labels in the shell
 * state. Both ways end in DrawTable1, which reads the table again at each call and passes values
 * and captions to paintTable1. The form's measure and the shared line scale describe the canvas
 * drawn last, so each drawing sets them anew.
 */
#include "views/forms/table1_forms.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/format.h"
#include "state/components.h"
#include "state/shell_state.h"
#include "views/computed_check.h"
#include "views/forms/canvas_text.h"
#include "views/forms/page_image.h"
#include "views/forms/page_painter.h"
#include "views/forms/print_frame.h"
#include "views/forms/result_grid.h"
#include "views/forms/view_entry_points.h"
#include "views/forms/view_errors.h"
#include "views/table1_page.h"
#include "views/views_messages.h"

namespace ruxa {

TFRuxa1* FRuxa1 = nullptr;
TFRuxa1D* FRuxa1D = nullptr;

namespace {

// The page is drawn afresh on the printer's canvas instead of being copied from the screen image,
// so it follows that canvas's font metrics and the values the table holds now.
void printTable1Form(TFRuxa1& form) {
    PrintReportPage(
        QPageLayout::Landscape, [&form](QPainter& canvas) { form.DrawTable1(canvas); }, true, &form);
}

// The grid's columns; the areas show two decimals, the stock and the fellings none.
const GridColumns kGridColumns = {{"Kateg", 2},     {"Plocha", 2},      {"Zasoba", 0},   {"Tez_Celk", 0},
                                  {"Tez_Mytni", 0}, {"Tez_Predmyt", 0}, {"Plo_Prob", 2}, {"Plo_Pro_40", 2},
                                  {"Plo_Pror", 2},  {"Zal_hol", 2},     {"Zal_tez", 2}};

// The table-1 page: "Courier New" 10 sets the measure and the line scale, margins 0.9 and 1.0
// inch, lines at 0.9 of the font height, every text in "Arial".
void paintTable1(QPainter& canvas, TTableMeasure& m, const Table1Data& data, const Table1Captions& captions) {
    // The font must be set first, because the measure is taken from the metrics of the canvas's
    // current font.
    SetCanvasFont(canvas, "Courier New", 10);
    m.InitMeasure(MetricsOf(canvas));
    // A difference of two column positions, so a common left offset drops out. It is kept in the
    // shared shell state, where the next drawing on another canvas replaces it.
    glo().LineScale = m.XCol(0.1) - m.XCol(0);
    m.SetMargins(0.9, 1.0);
    // Scales the height InitMeasure has just set, so 20 becomes 18. Without a new InitMeasure
    // before each drawing the factor would pile up, to 0.81 at the second.
    m.LineHeight *= 0.9;
    PaintPageItems(canvas, m, BuildTable1Page(data, captions));
}

} // namespace

TFRuxa1* EnsureTable1Form(bool* existed) {
    return EnsureViewForm(FRuxa1, "TFRuxa1", existed);
}

// ---- the drawn form --------------------------------------------------------------------------

TFRuxa1::TFRuxa1() : PageViewForm("TFRuxa1", FRuxa1) {
    setWindowTitle(QStringLiteral("Základní údaje podle kategorií lesa"));
    setFont(PageFormFont());
    Tisk = new QPushButton(QStringLiteral("Tisk"), Panel1);
    Tisk->setObjectName(QStringLiteral("Tisk"));
    Tisk->setToolTip(QStringLiteral("Výstup na výchozí tiskárnu"));
    PanelLayout->addWidget(Tisk);
    PanelLayout->addStretch(1);
    connect(Tisk, &QPushButton::clicked, this, [this] { Button4Click(); });
    resize(1000, 700);
}

void TFRuxa1::DrawTable1(QPainter& canvas) {
    Table1Data data = ReadTable1Values();
    data.maxFelling = ReadUnitMaxFelling();
    const ShellState& g = glo();
    Table1Captions captions;
    captions.german = g.GermanCaptions;
    captions.unitName = g.ComputedLhcName;
    captions.validity = g.ComputedValidFrom + "-" + g.ComputedValidTo;
    // Without labels in the shell state the captions keep their default ones.
    if (g.CategoryLabels) captions.categoryLabels = *g.CategoryLabels;
    paintTable1(canvas, Measure, data, captions);
}

void TFRuxa1::RedrawImage() {
    QImage image = NewPageImage(12, 8.25);
    {
        QPainter canvas(&image);
        DrawTable1(canvas);
    }
    ShowPage(image);
}

void TFRuxa1::Button4Click() {
    reportViewErrors([this] { printTable1Form(*this); });
}

// ---- the grid --------------------------------------------------------------------------------

Table1GridModel::Table1GridModel(QObject* parent)
    : ResultGridModel(
          "TABULKA1.DB", kGridColumns, [](db::Table& t) { return t.field("Plocha").asFloat() > 0; }, parent) {
}

TFRuxa1D::TFRuxa1D() : TableGridForm("TFRuxa1D", FRuxa1D, new Table1GridModel) {
    setWindowTitle(QStringLiteral("LHP - Základní údaje podle kategorií lesa"));
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPixelSize(11);
    setFont(f);
    QFont gridFont(QStringLiteral("Liberation Sans"));
    gridFont.setPixelSize(12);
    DBGrid1->setFont(gridFont);
    QFont titleFont(QStringLiteral("Liberation Sans"));
    titleFont.setPixelSize(11);
    DBGrid1->horizontalHeader()->setFont(titleFont);
    resize(900, 420);
}

void TFRuxa1D::navigatorClick(Button b) {
    // The cast carries over only the number, so Button must keep the order of NavigatorButton:
    // Insert is 4 and has to be 4 there too.
    TableGridForm::navigatorClick(static_cast<NavigatorButton>(b));
}

// ---- entry points ----------------------------------------------------------------------------

void ShowTable1Grid() {
    ShowGridForm(IsTable1Computed(), FRuxa1D, "TFRuxa1D");
}

void ShowTable1() {
    ShowDrawnForm(IsTable1Computed(), FRuxa1, "TFRuxa1", [](TFRuxa1& form) {
        // Must come before the drawing, since DrawTable1 takes the labels from the shell state.
        FillCategoryLabels();
        form.RedrawImage();
    });
}

void PrintTable1() {
    PrintViewForm(IsTable1Computed(), FRuxa1, "TFRuxa1", [](TFRuxa1& form) {
        FillCategoryLabels();
        reportViewErrors([&form] { printTable1Form(form); });
    });
}

void CloseTable1Forms() {
    CloseViewForm(FRuxa1, "TFRuxa1");
    CloseViewForm(FRuxa1D, "TFRuxa1D");
}

} // namespace ruxa

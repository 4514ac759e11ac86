/*
 * Shows table 2 split by forest category, as four editable grids over one table file and as four
 * drawn pages that can be printed. Tabs run 0 to 3 with the total last, while pages are numbered 1
 * to 3 with the total as 0, and the code converts between the two wherever they meet. A drawn page
 * takes its category caption from the text of its tab, so the tabs must be named in the current
 * language before drawing. Screen images and printed pages both come from DrawPage, which reads
 * its page's data at each call.
 */
#include "views/forms/table2_forms.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/text.h"
#include "state/components.h"
#include "state/shell_state.h"
#include "views/forms/canvas_text.h"
#include "views/forms/page_image.h"
#include "views/forms/page_painter.h"
#include "views/forms/print_frame.h"
#include "views/forms/view_entry_points.h"
#include "views/forms/view_errors.h"
#include "views/table2_page.h"

namespace ruxa {

TFRuxa2* FRuxa2 = nullptr;
TFRuxa2D* FRuxa2D = nullptr;

namespace {

// The stocks and fellings show no decimals, the areas and the stocking two.
const GridColumns kGridColumns = {{"Vek_st", 0},       {"Zas_Jehl", 0}, {"TO_Jehl", 0}, {"TV_Jehl", 0},
                                  {"Plo_Por_Jehl", 2}, {"Zas_List", 0}, {"TO_List", 0}, {"TV_List", 0},
                                  {"Plo_Por_List", 2}, {"Plo_Tez", 2},  {"Zakm", 2}};
// Indexed by tab, so the order must match the tab captions and the grid names; "C" selects the
// rows of the total.
const char* const kCategories[4] = {"1", "2", "3", "C"};

// The page each tab shows: tabs 0, 1, 2 the categories 1, 2, 3; tab 3 the total, page 0.
int Table2PageOfTab(int tab) {
    return tab == 3 ? 0 : tab + 1;
}

} // namespace

// ---- the grid form -----------------------------------------------------------------------------

TFRuxa2D::TFRuxa2D() : ViewForm("TFRuxa2D", FRuxa2D) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    auto* top = new QHBoxLayout(panel);
    DBNavigator1 = NewDBNavigator(panel, [this](NavigatorButton b) { navigatorClick(b); });
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    top->addWidget(DBNavigator1);
    top->addStretch(1);
    layout->addWidget(panel);
    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
    // The grid's tabs are Czech in both languages; only the drawn form renames its tabs.
    const auto captions = Table2TabCaptions(false);
    static const char* const gridNames[4] = {"DBGrid1", "DBGrid2", "DBGrid3", "DBGridC"};
    QFont titleFont(QStringLiteral("Liberation Mono"));
    for (int i = 0; i < 4; ++i) {
        const std::string category = kCategories[i];
        // The filter holds its own copy of the category, because the model goes on using it after
        // this pass of the loop has ended. Trimming lets a padded field value still match.
        GridModels[i] = new ResultGridModel(
            "TABULKA2.DB", kGridColumns,
            [category](db::Table& t) { return trim(t.field("Kateg").asString()) == category; }, this);
        DBGrids[i] = new QTableView;
        DBGrids[i]->setObjectName(QString::fromUtf8(gridNames[i]));
        DBGrids[i]->horizontalHeader()->setFont(titleFont);
        ShowGridModel(*DBGrids[i], GridModels[i]);
        TabbedNotebook1->addTab(DBGrids[i], QString::fromStdString(captions[i]));
    }
    layout->addWidget(TabbedNotebook1, 1);
    // Connected after the tabs are added, so the change signal for the first tab goes unheard;
    // NavigatorTab already starts at 0, which is that tab.
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this,
            [this](int tab) { TabbedNotebook1Change(tab); });
    resize(900, 520);
}

TFRuxa2D::~TFRuxa2D() {
    // The models are children of the form and are deleted only after this body has run, so their
    // queries can still be reached here.
    for (ResultGridModel* q : GridModels) q->query().close();
}

void TFRuxa2D::TabbedNotebook1Change(int NewTab) {
    // Qt sends -1 when no tab is current. Ignoring values outside 0 to 3 keeps NavigatorTab a
    // valid index for both arrays.
    if (NewTab >= 0 && NewTab < 4) NavigatorTab = NewTab;
}

void TFRuxa2D::navigatorClick(NavigatorButton b) {
    NavigatorClick(*DBGrids[NavigatorTab], *GridModels[NavigatorTab], b);
}

bool TFRuxa2D::OpenTable() {
    for (ResultGridModel* q : GridModels) {
        // Queries already open are left alone, so a repeated call does not reload them. The error
        // is reported inside this call and not passed on, which is why the state is tested again
        // below; stopping at the first failure keeps the user from getting up to four messages.
        if (!q->query().active()) reportViewErrors([q] { q->reopen(); });
        if (!q->query().active()) return false;
    }
    return true;
}

void TFRuxa2D::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    OpenTable();
}

void TFRuxa2D::closeEvent(QCloseEvent* e) {
    // Each query is closed under its own error report, so a failure in one does not keep the
    // others from being closed or the base class from handling the event.
    for (ResultGridModel* q : GridModels) reportViewErrors([q] { q->closeQuery(); });
    ViewForm::closeEvent(e);
}

// ---- the drawn form ----------------------------------------------------------------------------

TFRuxa2::TFRuxa2() : ViewForm("TFRuxa2", FRuxa2) {
    const auto captions = Table2TabCaptions(glo().GermanCaptions);
    static const char* const imageNames[4] = {"Image1", "Image2", "Image3", "ImageC"};
    std::vector<std::pair<QString, QString>> pages;
    for (int i = 0; i < 4; ++i)
        pages.emplace_back(QString::fromStdString(captions[i]), QString::fromUtf8(imageNames[i]));
    const PageNotebook n = AddPageNotebook(*this, PageFormFont(), pages, 3);
    TabbedNotebook1 = n.notebook;
    for (int i = 0; i < 4; ++i) Images[i] = n.images[static_cast<size_t>(i)];
    BitBtn1 = n.print;
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Button4Click(); });
}

// Sets font, measure and margins for the given canvas each time, as screen and printer differ in
// resolution and share the one Measure.
void TFRuxa2::DrawPage(QPainter& canvas, int Page) {
    SetCanvasFont(canvas, "Courier New", 10);
    Measure.InitMeasure(MetricsOf(canvas));
    Measure.SetMargins(1, 0.75);
    const ShellState& g = glo();
    Table2Captions c;
    c.german = g.GermanCaptions;
    c.unitName = g.ComputedLhcName;
    c.validity = g.ComputedValidFrom + "-" + g.ComputedValidTo;
    // The reverse of Table2PageOfTab: page 0 reads tab 3 and page 2 reads tab 1.
    c.category = TabbedNotebook1->tabText(Page == 0 ? 3 : Page - 1).toStdString();
    PaintPageItems(canvas, Measure, BuildTable2Page(ReadTable2Page(Page), c));
}

void TFRuxa2::NameTabs() {
    const auto captions = Table2TabCaptions(glo().GermanCaptions);
    for (int i = 0; i < 4; ++i) TabbedNotebook1->setTabText(i, QString::fromStdString(captions[i]));
}

void TFRuxa2::RedrawImages() {
    // Comes first because DrawPage reads the category caption from the tab text.
    NameTabs();
    for (int i = 0; i < 4; ++i) {
        QImage image = NewPageImage(8.25, 12);
        {
            QPainter canvas(&image);
            canvas.setFont(PageFormFont());
            DrawPage(canvas, Table2PageOfTab(i));
        }
        PageImages[i] = image;
        Images[i]->setPixmap(QPixmap::fromImage(image));
        // The label takes the full size of the page, 8.25 by 12 inches, whatever size it had
        // before.
        Images[i]->resize(image.size());
    }
}

void TFRuxa2::Button4Click() {
    // The page number is fixed before printing starts and copied into both lambdas.
    const int page = Table2PageOfTab(TabbedNotebook1->currentIndex());
    reportViewErrors([this, page] {
        PrintReportPage(
            QPageLayout::Portrait, [this, page](QPainter& canvas) { DrawPage(canvas, page); }, false);
    });
}

std::unique_ptr<db::Table> TFRuxa2::QSoucty() {
    return OpenTable2Sums();
}

// ---- entry points ------------------------------------------------------------------------------

void ShowTable2Grid() {
    ShowGridForm(IsTable2Computed(), FRuxa2D, "TFRuxa2D");
}

void ShowTable2() {
    ShowDrawnForm(IsTable2Computed(), FRuxa2, "TFRuxa2", [](TFRuxa2& form) { form.RedrawImages(); });
}

void PrintTable2() {
    PrintViewForm(IsTable2Computed(), FRuxa2, "TFRuxa2", [](TFRuxa2& form) {
        form.NameTabs();
        // Pages 1, 2, 3 and then the total; a busy printer skips the page it refuses.
        for (int i = 1; i <= 4; ++i) {
            // The remainder turns 1, 2, 3, 4 into 1, 2, 3, 0, which puts the total last. Each page
            // is its own print call with its own error report, so a failed page does not stop the
            // next.
            const int page = i % 4;
            reportViewErrors([&form, page] {
                PrintReportPage(
                    QPageLayout::Portrait, [&form, page](QPainter& canvas) { form.DrawPage(canvas, page); },
                    false);
            });
        }
    });
}

void CloseTable2Forms() {
    CloseViewForm(FRuxa2, "TFRuxa2");
    CloseViewForm(FRuxa2D, "TFRuxa2d");
}

} // namespace ruxa

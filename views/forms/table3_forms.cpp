/*
 * Shows table 3, in a plain or a detailed list, as an editable grid and as a drawn form with three
 * tabs. Each list has its own grid form, but both share one drawn form, where SetList chooses the
 * list and must run before any drawing or printing. The screen shows each page as one image made
 * tall enough for the rows, while printing splits the same page into sheets by the row limit in
 * the shell state. Both go through setMeasure, so fonts, margins and line height follow the same
 * rules.
 */
#include "views/forms/table3_forms.h"

#include <cmath>

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "state/components.h"
#include "state/shell_state.h"
#include "views/forms/canvas_text.h"
#include "views/forms/page_image.h"
#include "views/forms/page_painter.h"
#include "views/forms/print_frame.h"
#include "views/forms/view_entry_points.h"
#include "views/forms/view_errors.h"
#include "views/views_messages.h"

namespace ruxa {

TFRuxa3* FRuxa3 = nullptr;
TFRuxa3D* FRuxa3D = nullptr;
TFRuxa3DDet* FRuxa3DDet = nullptr;

namespace {

// The species text as it stands, its code and the stock without decimals, the areas and shares two.
GridColumns table3Columns() {
    GridColumns c = {{"CDr", 0}, {"Drevina"}, {"Holina", 2}};
    // The field names carry two digits, so 9 gives "VS09" and 10 gives "VS10".
    for (int a = 1; a <= 17; ++a) c.push_back({(a < 10 ? "VS0" : "VS") + std::to_string(a), 2});
    for (const char* f : {"Celk", "PloProc", "Bonita"}) c.push_back({f, 2});
    c.push_back({"Zasoba", 0});
    c.push_back({"ZasProc", 2});
    return c;
}

} // namespace

// ---- the grids -----------------------------------------------------------------------------------

TFRuxa3D::TFRuxa3D(bool detailed)
    : TableGridForm(detailed ? "TFRuxa3DDet" : "TFRuxa3D",
                    detailed ? FormSlot(FRuxa3DDet) : FormSlot(FRuxa3D), Table3File(detailed),
                    table3Columns()) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(12);
    DBGrid1->setFont(f);
}

TFRuxa3DDet::TFRuxa3DDet() : TFRuxa3D(true) {}

// ---- the drawn form ------------------------------------------------------------------------------

TFRuxa3::TFRuxa3() : ViewForm("TFRuxa3", FRuxa3) {
    const char* tabs[3] = {"Porostní plocha - str. 1", "Porostní plocha - str. 2", "Bonita a zásoba"};
    std::vector<std::pair<QString, QString>> pages;
    for (int i = 0; i < 3; ++i)
        pages.emplace_back(QString::fromUtf8(tabs[i]), QStringLiteral("Image%1").arg(i + 1));
    const PageNotebook n = AddPageNotebook(*this, PageFormFont(), pages, 1);
    TabbedNotebook1 = n.notebook;
    for (int i = 0; i < 3; ++i) Images[i] = n.images[static_cast<size_t>(i)];
    Tisk = n.print;
    Tisk->setObjectName(QStringLiteral("Tisk"));
    connect(Tisk, &QPushButton::clicked, this, [this] { reportViewErrors([this] { TiskClick(); }); });
}

void TFRuxa3::SetList(bool detailed) {
    Detailed = detailed;
    PracovniTableName = Table3File(detailed);
    // The row count sets the image height in RedrawImages, so this must be called again when the
    // list changes or the table gains rows.
    N = static_cast<int>(ReadTable3(detailed).rows.size());
}

Table3Captions TFRuxa3::captions() const {
    const ShellState& g = glo();
    Table3Captions c;
    c.german = g.GermanCaptions;
    c.detailed = Detailed;
    c.unitName = g.ComputedLhcName;
    c.validity = g.ComputedValidFrom + "-" + g.ComputedValidTo;
    return c;
}

void TFRuxa3::setMeasure(QPainter& canvas) {
    SetCanvasFont(canvas, "Courier New", 10);
    Measure.InitMeasure(MetricsOf(canvas));
    // The detailed list sets all its lines, the head's too, at 0.8 of the font height.
    if (Detailed) Measure.LineHeight *= 0.8;
    Measure.SetMargins(1, 0.75);
}

void TFRuxa3::DrawPage(QPainter& canvas, int page) {
    // No row limit is given, since the screen image is not split into sheets. Only the first sheet
    // is painted, so there must be at least one.
    const auto sheets = BuildTable3Sheets(ReadTable3(Detailed), captions(), page, std::nullopt);
    setMeasure(canvas);
    PaintPageItems(canvas, Measure, sheets.front());
}

void TFRuxa3::RedrawImages() {
    QFont font = PageFormFont();
    const int lineHeight = std::abs(font.pixelSize());
    const int ppi = ScreenPixelsPerInch();
    const int width = static_cast<int>(std::lround(ppi * 8.25));
    // Allows two lines per row and twelve more, plus a margin converted from inches. With 11-pixel
    // lines, 20 rows, 96 pixels per inch and a margin of 0.75 this gives 11 * 52 + 72 = 644
    // pixels.
    const int height = lineHeight * (2 * N + 12) + static_cast<int>(std::lround(ppi * glo().PageMargins[1]));
    for (int i = 0; i < 3; ++i) {
        QImage image(width, height, QImage::Format_RGB32);
        // Qt wants dots per metre, and an inch is 0.0254 m: 96 per inch becomes 3780. Fonts sized
        // in points depend on this value when drawn into the image.
        image.setDotsPerMeterX(static_cast<int>(std::lround(ppi / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(ppi / 0.0254)));
        // A new QImage has undefined pixels until it is filled.
        image.fill(Qt::white);
        {
            QPainter canvas(&image);
            canvas.setFont(font);
            DrawPage(canvas, i);
        }
        PageImages[i] = image;
        Images[i]->setPixmap(QPixmap::fromImage(image));
        Images[i]->resize(image.size());
    }
}

void TFRuxa3::TiskClick() {
    printPages({TabbedNotebook1->currentIndex()});
}

void TFRuxa3::PrintAllPages() {
    printPages({0, 1, 2});
}

void TFRuxa3::printPages(const std::vector<int>& pages) {
    // Checked once before the table is read, so a busy printer costs one message and no page is
    // started.
    if (reportPrinterBusy()) {
        dialogs().showMessage(views_messages::PrinterBusyText());
        return;
    }
    // Read once for all requested pages, so they agree with each other even if the table is edited
    // meanwhile.
    const Table3Data data = ReadTable3(Detailed);
    const Table3Captions c = captions();
    const int rowsPerPage = glo().Table3RowsPerPage;
    for (int page : pages) {
        const auto sheets = BuildTable3Sheets(data, c, page, rowsPerPage);
        PrintReportPages(
            QPageLayout::Portrait,
            [&](const NextPrinterPage& next) {
                for (const auto& sheet : sheets) {
                    QPainter& canvas = next();
                    // Repeated for every sheet, so each starts with the right font and with a line
                    // height scaled just once.
                    setMeasure(canvas);
                    PaintPageItems(canvas, Measure, sheet);
                }
            },
            false);
    }
}

// ---- entry points --------------------------------------------------------------------------------

void ShowTable3Grid(bool Detailed) {
    if (!ComputedOrSay(IsTable3Computed())) return;
    const QString caption = QString::fromStdString(glo().ComputedLhcName);
    TFRuxa3D* form = nullptr;
    if (Detailed) {
        // An open grid of the same list is closed and replaced, not reused, so the new one starts
        // with a fresh read. The grid of the other list is not touched, and both can be open
        // together.
        if (FormOfClassExists("TFRuxa3DDet") && FRuxa3DDet) FRuxa3DDet->close();
        FRuxa3DDet = new TFRuxa3DDet;
        form = FRuxa3DDet;
    } else {
        if (FormOfClassExists("TFRuxa3D") && FRuxa3D) FRuxa3D->close();
        FRuxa3D = new TFRuxa3D;
        form = FRuxa3D;
    }
    // A form whose table cannot be opened is closed again before it was ever shown.
    if (!form->OpenTable()) {
        form->close();
        return;
    }
    form->setWindowTitle(caption);
    form->show();
    form->raise();
}

void ShowTable3(bool Detailed) {
    ShowDrawnForm(IsTable3Computed(), FRuxa3, "TFRuxa3", [Detailed](TFRuxa3& form) {
        // Sets the row count that RedrawImages needs for the image height.
        form.SetList(Detailed);
        form.RedrawImages();
    });
}

void PrintTable3(bool Detailed) {
    PrintViewForm(IsTable3Computed(), FRuxa3, "TFRuxa3", [Detailed](TFRuxa3& form) {
        // Tested before SetList, so a refused print leaves the form's list and row count as they
        // were. The print button does not pass here, which is why printPages has its own test.
        if (reportPrinterBusy()) {
            dialogs().showMessage(views_messages::PrinterBusyText());
            return;
        }
        reportViewErrors([&form, Detailed] {
            form.SetList(Detailed);
            form.PrintAllPages();
        });
    });
}

void CloseTable3Forms() {
    CloseViewForm(FRuxa3, "TFRuxa3");
    CloseViewForm(FRuxa3D, "TFRuxa3d");
    CloseViewForm(FRuxa3DDet, "TFRuxa3dDet");
}

} // namespace ruxa

// Table 1 on painters, the printer and the screen: a recording painter at 96 and 600 dpi, a PDF
// print against the preview image, the computed check, single forms, the print frame, the grid.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTextItem>

#include <cmath>
#include <optional>

#include "fixtures/header_only_unit.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "state/result_view_registry.h"
#include "state/shell_state.h"
#include "views/computed_check.h"
#include "views/forms/canvas_text.h"
#include "views/forms/print_frame.h"
#include "views/forms/result_views.h"
#include "views/forms/table1_forms.h"
#include "views/pdf_pages.h"
#include "views/recording_device.h"
#include "views/table1_page.h"
#include "views/views_test_support.h"

namespace ruxa {
namespace {

using testing::Drawn;
using testing::DrawnLine;
using testing::findText;
using testing::mismatchShare;
using testing::RecordingDevice;
using testing::run;
using testing::ViewsSandbox;

class Table1Forms : public ::testing::Test {
protected:
    // The application comes first: the recorded tests hold a form as a member.
    Table1Forms() { testing::application(); }
    void SetUp() override {
        box.writeTable1();
        registerResultViews();
    }
    void TearDown() override {
        closeResultView(ResultView::Table1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setReportPrinter(nullptr);
    }
    ScriptedDialogs dialogs;
    ViewsSandbox box;
};

class Table1Recorded : public Table1Forms, public ::testing::WithParamInterface<int> {
protected:
    // Table 1 drawn by the form on a recording device at the test's resolution.
    void record() {
        ASSERT_TRUE(IsTable1Computed());
        FillCategoryLabels();
        QPainter painter(&device);
        form.DrawTable1(painter);
    }
    TFRuxa1 form;
    RecordingDevice device{GetParam()};
};

TEST_P(Table1Recorded, CellsLieWhereThePageMeasurePutsThem) {
    const int dpi = GetParam();
    record();
    const TTableMeasure& m = form.Measure;
    // "Courier New" 10 sets the measure: 13 pixels at 96 dpi, 83 at 600; margins 0.9 and 1 inch.
    EXPECT_EQ(m.PixelsPerInch, dpi);
    EXPECT_EQ(m.LeftMargin, dpi == 96 ? 86 : 540);
    EXPECT_EQ(m.TopMargin, dpi);
    EXPECT_DOUBLE_EQ(m.LineHeight, (dpi == 96 ? 13 : 83) * 0.9);
    // The line unit is a tenth of a character: 1 pixel on the screen, about 5 at 600 dpi.
    EXPECT_EQ(glo().LineScale, dpi == 96 ? 1 : 5);

    const auto& rec = device.engine;
    // Row 2 (21a): the area ends at column 29.5 of line 17, "%9.2f" with a comma, bold Arial 10.
    const Drawn* area = findText(rec.texts, "    12,34");
    ASSERT_NE(area, nullptr);
    EXPECT_NEAR(area->right, m.XCol(29.5), 1.0);
    EXPECT_NEAR(area->topLeft.y(), m.YRow(17), 0.5);
    EXPECT_TRUE(area->bold);
    EXPECT_EQ(area->pixelSize, dpi == 96 ? 13 : 83);
    // The subtotals of rows 5 and 17 at the end of column 1.
    for (auto [text, line] : {std::pair{"    18,00", 23.0}, std::pair{"    27,75", 47.0}}) {
        const Drawn* sum = findText(rec.texts, text);
        ASSERT_NE(sum, nullptr) << text;
        EXPECT_NEAR(sum->right, m.XCol(29.5), 1.0) << text;
        EXPECT_NEAR(sum->topLeft.y(), m.YRow(line), 0.5) << text;
    }
    // The vertical heading reads upwards from its point.
    const Drawn* vertical = findText(rec.texts, "Kategorie");
    ASSERT_NE(vertical, nullptr);
    EXPECT_NEAR(vertical->angle, -90, 0.01);
    EXPECT_NEAR(vertical->topLeft.x(), m.XCol(0.5), 0.5);
    EXPECT_NEAR(vertical->topLeft.y(), m.YRow(12), 0.5);
    // Title in bold 12: 16 pixels on the screen, 100 at 600 dpi.
    const Drawn* title = findText(rec.texts, "Tabulka: 1");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->pixelSize, dpi == 96 ? 16 : 100);
    // Rulings: the first double line of the header, the dotted line under row 2, the heavy frame.
    ASSERT_FALSE(rec.lines.empty());
    bool header = false, dotted = false, heavy = false;
    for (const DrawnLine& l : rec.lines) {
        if (l.points.size() == 2 && l.points[0] == QPointF(m.XCol(0), m.YRow(5.5)) &&
            l.points[1] == QPointF(m.XCol(121), m.YRow(5.5)))
            header = l.width == 2 * glo().LineScale;
        if (l.points.size() == 2 && l.points[0] == QPointF(m.XCol(3), m.YRow(18.5)))
            dotted = l.style == Qt::DotLine && l.points[1].x() == m.XCol(21) && l.width == 1;
        if (l.points.size() == 6) heavy = l.width == 4 * glo().LineScale;
    }
    EXPECT_TRUE(header);
    EXPECT_TRUE(dotted);
    EXPECT_TRUE(heavy);
}

TEST_P(Table1Recorded, GermanHeadingsKeepTheLayout) {
    glo().GermanCaptions = true;
    record();
    const auto& rec = device.engine;
    for (const char* text : {"Tabelle: 1", "Grundangaben nach den Waldkategorien", "Vorrat",
                             "§7 Abs.1 bst.a)", "Gesamt (angef. Nutz.)", "Maxim. Nutzungshöhe"})
        EXPECT_NE(findText(rec.texts, text), nullptr) << text;
    EXPECT_EQ(findText(rec.texts, "Zásoba"), nullptr);
    const Drawn* area = findText(rec.texts, "    12,34");
    ASSERT_NE(area, nullptr);
    EXPECT_NEAR(area->right, form.Measure.XCol(29.5), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, Table1Recorded, ::testing::Values(96, 600));

TEST_F(Table1Forms, PrintsOneLandscapePageEqualToThePreview) {
    const std::string pdf = box.dir.file("table1.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setResolution(96);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer.setPageOrientation(QPageLayout::Portrait);
    setReportPrinter(&printer);

    printResultView(ResultView::Table1);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    // The form made for printing is gone again, and so is the print notice once freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormOfClassExists("TFRuxa1"));
    EXPECT_FALSE(FormOfClassExists("TFHlTisk"));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);

    const std::string info = run("pdfinfo", {QString::fromStdString(pdf)}).value_or("");
    ASSERT_FALSE(info.empty()) << "pdfinfo (poppler-utils) failed";
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("842 x 595 pts"), std::string::npos) << info; // A4 landscape

    const std::string text = run("pdftotext", {"-layout", QString::fromStdString(pdf), "-"}).value_or("");
    for (const char* s : {"Tabulka: 1", "Základní údaje podle kategorií lesa", "LHC Horka", "2012-2021",
                          "1200,55", "310000", "18,00", "27,75", "1245,30"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;

    // The preview at the same resolution, and the page rasterised from the PDF.
    showResultView(ResultView::Table1);
    ASSERT_NE(FRuxa1, nullptr);
    const QImage preview = FRuxa1->PageImage.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(preview.size(), QSize(1152, 792));
    const std::string prefix = box.dir.file("page");
    ASSERT_TRUE(run("pdftoppm", {"-r", "96", "-png", "-aaVector", "no", "-singlefile",
                                 QString::fromStdString(pdf), QString::fromStdString(prefix)}));
    QImage page(QString::fromStdString(prefix + ".png"));
    ASSERT_FALSE(page.isNull());
    page = page.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(page.size(), QSize(1123, 794));
    long dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10000); // the ruled table, not a blank page
    const double there = mismatchShare(preview, page), back = mismatchShare(page, preview);
    EXPECT_LT(there, 0.002);
    EXPECT_LT(back, 0.002);
}

// A close waiting in the message loop when the print notice lets it run closes the form, which
// the loop frees later or at once: the job prints nothing, and nothing of the form is used after
// it (the form open, and one made for the job).
TEST_F(Table1Forms, AFormClosedWhileThePrintNoticeShowsPrintsNothing) {
    const std::string pdf = box.dir.file("closed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    setReportPrinter(&printer);
    for (bool freed : {false, true}) {
        dialogs.onProcessMessages = [freed] {
            if (FRuxa1) FRuxa1->close();
            if (freed) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        for (bool open : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "freed " << freed << ", open " << open);
            QFile::remove(QString::fromStdString(pdf));
            if (open) showResultView(ResultView::Table1);
            printResultView(ResultView::Table1);
            EXPECT_EQ(FRuxa1, nullptr);
            EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
            EXPECT_FALSE(reportPrinterBusy());
            EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
        }
    }
    dialogs.onProcessMessages = nullptr;
}

TEST_F(Table1Forms, ABusyPrinterRefusesTheNextJob) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(box.dir.file("busy.pdf")));
    setReportPrinter(&printer);
    bool inner = true;
    PrintReportPage(QPageLayout::Landscape,
                    [&](QPainter&) { inner = PrintReportPage(QPageLayout::Portrait, [](QPainter&) {}); });
    EXPECT_FALSE(inner);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Tiskárna je zaneprázdněna !"});
}

TEST_F(Table1Forms, ARecordOfAnotherUnitOpensNothing) {
    testing::writeComputedRecord(box.work, "A1_", "210002", "LHC Doubrava", "2012", "2021");
    showResultView(ResultView::Table1);
    showResultView(ResultView::Table1Grid);
    printResultView(ResultView::Table1);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(3, "Dosud nebyl proveden výpočet !!!"));
    EXPECT_EQ(FRuxa1, nullptr);
    EXPECT_EQ(FRuxa1D, nullptr);
    EXPECT_TRUE(applicationComponents().items().empty());
}

TEST_F(Table1Forms, EachViewExistsOnceAndTheRecomputeClosesBoth) {
    showResultView(ResultView::Table1);
    TFRuxa1* first = FRuxa1;
    showResultView(ResultView::Table1);
    EXPECT_EQ(FRuxa1, first);
    EXPECT_EQ(FRuxa1->windowTitle().toStdString(), "LHC Horka");
    showResultView(ResultView::Table1Grid);
    showResultView(ResultView::Table1Grid);
    int count = 0;
    for (const AppComponent& c : applicationComponents().items()) count += c.className == "TFRuxa1D";
    EXPECT_EQ(count, 1);
    // Printing with the form open leaves it open.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(box.dir.file("open.pdf")));
    setReportPrinter(&printer);
    printResultView(ResultView::Table1);
    EXPECT_EQ(FRuxa1, first);
    closeResultView(ResultView::Table1);
    EXPECT_FALSE(FormOfClassExists("TFRuxa1"));
    EXPECT_FALSE(FormOfClassExists("TFRuxa1D"));
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(Table1Forms, TheGridEditsTheTableAndADeletedRowLeavesItsPageRowBlank) {
    showResultView(ResultView::Table1Grid);
    ASSERT_NE(FRuxa1D, nullptr);
    ResultGridModel& grid = *FRuxa1D->GridModel;
    // The records with an area: the blank category, 10, 21a, 21b, 31a, 32a, 32e, Cel.
    ASSERT_EQ(grid.rowCount(), 8);
    int row21b = -1;
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.data(grid.index(r, 0), Qt::DisplayRole).toString() == "21b") row21b = r;
    ASSERT_GE(row21b, 0);
    EXPECT_EQ(grid.data(grid.index(row21b, 1), Qt::DisplayRole).toString().toStdString(), "5,66");
    EXPECT_EQ(grid.data(grid.index(row21b, 2), Qt::DisplayRole).toString().toStdString(), "1500");
    // An edit goes to the table; a value that is no number is refused with a message.
    EXPECT_TRUE(grid.setData(grid.index(1, 1), "1300,5", Qt::EditRole));
    EXPECT_FALSE(grid.setData(grid.index(1, 1), "abc", Qt::EditRole));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"'abc' není platné číslo."});
    EXPECT_TRUE(grid.removeRows(row21b, 1));

    Table1Data data = ReadTable1Values();
    EXPECT_EQ(data.find("21b"), nullptr);
    ASSERT_NE(data.find("10"), nullptr);
    EXPECT_DOUBLE_EQ((*data.find("10"))[0], 1300.5);
    FillCategoryLabels();
    Table1Captions captions;
    captions.categoryLabels = *glo().CategoryLabels;
    for (const PageItem& it : BuildTable1Page(data, captions))
        if (it.line == 19 && it.right) ADD_FAILURE() << "row 3 shows " << it.text;
}

} // namespace
} // namespace ruxa

namespace ruxa {
namespace {

using testing::HeaderOnlyUnit;

TEST_F(Table1Forms, TheMaximumFellingsComeFromTheUnitHeaderMadeWhenNoUnitExists) {
    std::vector<std::string> calls;
    setForestUnitFactory([&calls] { return std::make_unique<HeaderOnlyUnit>(calls, 61000, 45000, 0); });
    ASSERT_TRUE(IsTable1Computed());
    TFRuxa1 form;
    RecordingDevice device(96);
    {
        QPainter painter(&device);
        form.DrawTable1(painter);
        form.DrawTable1(painter); // the unit made the first time serves the second
    }
    setForestUnitFactory(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"detect " + glo().DataDir, "header", "header"}));
    const Drawn* total = findText(device.engine.texts, "    61000");
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->right, form.Measure.XCol(49.5), 1.0);
    EXPECT_NEAR(total->topLeft.y(), form.Measure.YRow(51.5), 0.5);
    EXPECT_NE(findText(device.engine.texts, "    45000"), nullptr);
    glo().ForestUnit.reset();
}

TEST_F(Table1Forms, AFailingPageEndsTheJobAndReportsTheError) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(box.dir.file("failed.pdf")));
    printer.setPageOrientation(QPageLayout::Portrait);
    setReportPrinter(&printer);
    // A table without the fields of the page.
    testing::writeResultFixture(box.work,
                                "table TABULKA1.DB\nfields Kateg:A3 Plocha:N\nKateg | Plocha\n10 | 1\nend\n");
    printResultView(ResultView::Table1);
    ASSERT_EQ(dialogs.events.size(), 1u);
    EXPECT_EQ(dialogs.events[0].messageKind, MessageKind::Error);
    EXPECT_NE(dialogs.events[0].text.find("Zasoba"), std::string::npos) << dialogs.events[0].text;
    EXPECT_FALSE(reportPrinterBusy());
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormOfClassExists("TFHlTisk"));
    EXPECT_FALSE(FormOfClassExists("TFRuxa1"));
}

} // namespace
} // namespace ruxa

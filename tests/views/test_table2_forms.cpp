// Table 2's forms: the four pages on a recording painter with their category captions, the print
// of all four as separate portrait jobs (each sent to its own PDF), a busy printer, the views and
// their German tabs, and the grids editing the table by category.

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>

#include <optional>

#include "state/components.h"
#include "views/forms/table2_forms.h"
#include "views/forms_test_support.h"
#include "views/pdf_pages.h"
#include "views/table2_page.h"

namespace ruxa {
namespace {

using testing::Drawn;
using testing::findText;
using testing::RecordingDevice;

class Table2Forms : public testing::ResultForms {
protected:
    // The base class prepares the sandbox first; the table is then written into it, so each test
    // starts from the unedited fixture.
    void SetUp() override {
        ResultForms::SetUp();
        writeFixture("table2.txt");
    }
};

TEST_F(Table2Forms, FourPagesCarryTheirCategoryCaptions) {
    ASSERT_TRUE(IsTable2Computed());
    TFRuxa2 form;
    // DrawPage counts the total as page 0 and the categories as 1 to 3, while the tabs and the
    // print order put the total last.
    const char* captions[4] = {"Celkem", "Les hospodářský", "Les ochranný", "Les zvláštního určení"};
    // A null means no stock is checked in this cell: category 2's first value belongs to age class
    // 7, which lies in the next block, and category 3 has no records.
    const char* firstStock[4] = {"     9999", "     1111", nullptr, nullptr};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        // A new device for each page keeps the texts of the page before from satisfying the
        // searches below.
        RecordingDevice device(96);
        {
            // The inner scope ends the painter before its recording is read.
            QPainter painter(&device);
            form.DrawPage(painter, page);
        }
        const TTableMeasure& m = form.Measure;
        // At 96 dpi the margins are 1 inch on the left and 0.75 inch at the top.
        EXPECT_EQ(m.LeftMargin, 96);
        EXPECT_EQ(m.TopMargin, 72);
        // The caption ends at column 80 of line 2 (the total's "Celkem" also heads block 2).
        const Drawn* caption = nullptr;
        for (const Drawn& d : device.engine.texts)
            if (d.text == captions[page] && std::abs(d.topLeft.y() - m.YRow(2)) < 0.5) caption = &d;
        ASSERT_NE(caption, nullptr);
        EXPECT_NEAR(caption->right, m.XCol(80), 1.0);
        // Bold 12 point at 96 dpi: 12 * 96 / 72 = 16 pixels.
        EXPECT_EQ(caption->pixelSize, 16);
        if (firstStock[page]) {
            const Drawn* v = findText(device.engine.texts, firstStock[page]);
            ASSERT_NE(v, nullptr);
            EXPECT_NEAR(v->right, m.XCol(34.5), 1.0);
            EXPECT_NEAR(v->topLeft.y(), m.YRow(6), 0.5);
        }
        // The thin pen is the resolution / 125; the medium frame two tenths of a character.
        bool thin = false, medium = false;
        for (const testing::DrawnLine& l : device.engine.lines) {
            // The frame is recognised by its seven points and the thin ruling below by its
            // starting point. At 96 dpi the quotient 96 / 125 is under one, and the pen is still
            // expected to be 1 pixel wide.
            if (l.points.size() == 7) medium = l.width == m.XCol(0.2) - m.XCol(0);
            if (l.points.size() == 2 && l.points[0] == QPointF(m.XCol(23), m.YRow(3.5))) thin = l.width == 1;
        }
        EXPECT_TRUE(thin);
        EXPECT_TRUE(medium);
    }
}

using testing::run;

TEST_F(Table2Forms, PrintsFourPortraitJobsInPageOrderOneFileEach) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(96);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Landscape is set on purpose: the jobs have to turn the page to portrait themselves and give
    // the printer back as it was.
    printer.setPageOrientation(QPageLayout::Landscape);
    setReportPrinter(&printer);
    std::vector<std::string> files;
    // The hook gives each job a file name of its own; with one shared name the four pages could
    // not be examined separately. The name is made before the list grows, so an empty list gives
    // job1.pdf.
    setPrintJobHook([&](QPrinter& p) {
        files.push_back(box.dir.file("job" + std::to_string(files.size() + 1) + ".pdf"));
        p.setOutputFileName(QString::fromStdString(files.back()));
    });
    printResultView(ResultView::Table2);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    EXPECT_EQ(dialogs.processMessagesCalls, 0); // no message loop after the notice
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // No event loop runs here, so the deferred deletion of the form made for printing has to be
    // carried out by hand before looking for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormOfClassExists("TFRuxa2"));
    // This stops the test when a job is missing, because the loop below indexes all four files.
    ASSERT_EQ(files.size(), 4u);

    // Pages 1, 2, 3, then the total: each with its caption and none of the others' values.
    const char* captions[4] = {"Les hospodářský", "Les ochranný", "Les zvláštního určení", "Celkem"};
    const char* values[4] = {"1111", "2222", nullptr, "9999"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::string info = run("pdfinfo", {QString::fromStdString(files[i])}).value_or("");
        ASSERT_FALSE(info.empty()) << "pdfinfo (poppler-utils) failed";
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info; // A4 portrait
        const std::string text =
            run("pdftotext", {"-layout", QString::fromStdString(files[i]), "-"}).value_or("");
        EXPECT_NE(text.find("Tabulka: 2"), std::string::npos) << text;
        EXPECT_NE(text.find(captions[i]), std::string::npos) << text;
        // Only the three category captions are looked for on foreign pages. "Celkem" is left out
        // because it also heads a column on every page.
        for (size_t j = 0; j < 3; ++j) {
            if (j == i) continue;
            EXPECT_EQ(text.find(captions[j]), std::string::npos) << captions[j];
        }
        for (size_t j = 0; j < 4; ++j) {
            if (!values[j]) continue;
            // A value must be found in its own file and in no other: 2222 in the second job only,
            // 9999 in the last only.
            EXPECT_EQ(text.find(values[j]) != std::string::npos, i == j) << values[j];
        }
    }
}

TEST_F(Table2Forms, ABusyPrinterSkipsEveryPageAndAnOpenFormStays) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(box.dir.file("busy.pdf")));
    setReportPrinter(&printer);
    showResultView(ResultView::Table2);
    ASSERT_NE(FRuxa2, nullptr);
    // The inner print runs while the outer job still holds the printer. Each of the four pages is
    // tried and refused on its own, which gives four messages and not one.
    PrintReportPage(QPageLayout::Portrait, [](QPainter&) { printResultView(ResultView::Table2); });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(4, "Tiskárna je zaneprázdněna !"));
    EXPECT_NE(FRuxa2, nullptr);
    EXPECT_TRUE(FormOfClassExists("TFRuxa2"));
}

TEST_F(Table2Forms, TheViewOpensOnTheTotalWithGermanTabs) {
    glo().GermanCaptions = true;
    showResultView(ResultView::Table2);
    ASSERT_NE(FRuxa2, nullptr);
    // Tab 3 is the total, which is page 0 for drawing.
    EXPECT_EQ(FRuxa2->TabbedNotebook1->currentIndex(), 3);
    EXPECT_EQ(FRuxa2->TabbedNotebook1->tabText(2).toStdString(), "Wald mit der Wohlfahrtswirkungen");
    EXPECT_EQ(FRuxa2->TabbedNotebook1->tabText(3).toStdString(), "gesamt");
    for (const QImage& image : FRuxa2->PageImages) EXPECT_EQ(image.size(), QSize(792, 1152));
    TFRuxa2* first = FRuxa2;
    showResultView(ResultView::Table2);
    // Showing the view again brings back the same form instead of making a second one.
    EXPECT_EQ(FRuxa2, first);
    EXPECT_EQ(first->windowTitle().toStdString(), "LHC Horka");
    closeResultView(ResultView::Table2);
    EXPECT_FALSE(FormOfClassExists("TFRuxa2"));
}

TEST_F(Table2Forms, TheGridsEditTheirCategory) {
    glo().GermanCaptions = true;
    showResultView(ResultView::Table2Grid);
    ASSERT_NE(FRuxa2D, nullptr);
    // The grids' total tab keeps its Czech caption with German captions on, unlike the view's
    // "gesamt".
    EXPECT_EQ(FRuxa2D->TabbedNotebook1->tabText(3).toStdString(), "Celkem");
    // Categories 1, 2, 3 and the total: Hol, the age classes and Cel of each.
    int rows[4];
    for (int i = 0; i < 4; ++i) rows[i] = FRuxa2D->GridModels[i]->rowCount();
    // Category 3 has no records, yet its grid exists with no rows.
    EXPECT_EQ(std::vector<int>(rows, rows + 4), (std::vector<int>{4, 3, 0, 4}));
    // Models are counted from 0, so index 1 is category 2. Its row 0 is "Hol", and row 1 is age
    // class 7 with a stock of 2222.
    ResultGridModel& second = *FRuxa2D->GridModels[1];
    EXPECT_EQ(second.data(second.index(1, 0), Qt::DisplayRole).toString().toStdString(), "7");
    EXPECT_EQ(second.data(second.index(1, 1), Qt::DisplayRole).toString().toStdString(), "2222");
    EXPECT_EQ(second.data(second.index(1, 4), Qt::DisplayRole).toString().toStdString(), "10,50");
    EXPECT_TRUE(second.setData(second.index(1, 1), "2300", Qt::EditRole));
    // The page is read anew from the table, which shows that the edit reached it and not just the
    // model. Record 1 of the page is the grid's row 1, and its first value is the stock.
    const auto page = ReadTable2Page(2);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_DOUBLE_EQ(page[1].values[0], 2300);
    // The navigator works on the grid of the tab shown.
    FRuxa2D->TabbedNotebook1->setCurrentIndex(3);
    EXPECT_EQ(FRuxa2D->NavigatorTab, 3);
    FRuxa2D->navigatorClick(NavigatorButton::Last);
    // The total has four rows, so the last one is row 3.
    EXPECT_EQ(FRuxa2D->DBGrids[3]->currentIndex().row(), 3);
    // Closing under the view's key closes the grid form too, although it was opened under
    // Table2Grid.
    closeResultView(ResultView::Table2);
    EXPECT_FALSE(FormOfClassExists("TFRuxa2D"));
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

TEST_F(Table2Forms, ARecordOfAnotherUnitOpensNothing) {
    // This replaces the fixture's record with one of another unit while the table itself stays, so
    // the refusals come from the unit alone.
    testing::writeComputedRecord(box.work, "A2_", "210002", "LHC Doubrava", "2012", "2021");
    showResultView(ResultView::Table2);
    showResultView(ResultView::Table2Grid);
    printResultView(ResultView::Table2);
    // Showing the view, showing the grid and printing each check the record for themselves and
    // each give one message.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(3, "Dosud nebyl proveden výpočet !!!"));
    EXPECT_TRUE(applicationComponents().items().empty());
}

} // namespace
} // namespace ruxa

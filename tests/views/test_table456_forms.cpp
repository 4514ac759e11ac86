// Tables 4, 5 and 6: table 4's category labels and frame, table 5's cells (values <= 0 and rows
// no longer in the table stay empty), the prints and their not-computed message, the grids and an
// edit of table 6 that reaches the file, and table 6's column sums.

#include <gtest/gtest.h>

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTableView>

#include "platform/format.h"
#include "state/components.h"
#include "views/forms/table456_forms.h"
#include "views/forms_test_support.h"
#include "views/pdf_pages.h"
#include "views/result_tables.h"
#include "views/table6_data.h"

namespace ruxa {
namespace {

class Table456Forms : public testing::ResultForms {
protected:
    void SetUp() override {
        ResultForms::SetUp();
        writeFixture("table456.txt");
    }
    void TearDown() override {
        closeResultView(ResultView::Table4);
        closeResultView(ResultView::Table5);
        closeResultView(ResultView::Table6Grid);
        ResultForms::TearDown();
    }
    static CategoryPageCaptions captions() { return {false, "LHC Horka", "2012-2021"}; }
};

std::vector<std::string> textsOnLine(const std::vector<PageItem>& items, double line, double fromCol,
                                     double toCol) {
    std::vector<std::string> out;
    for (const PageItem& it : items)
        if (it.kind == PageItem::Text && it.line == line && it.col >= fromCol && it.col <= toCol)
            out.push_back(it.text);
    return out;
}

// The lowest line that the page's texts (one line high) and rulings reach.
double lastLine(const std::vector<PageItem>& items) {
    double last = 0;
    for (const PageItem& it : items) {
        if (it.kind == PageItem::Text) last = std::max(last, it.line + 1);
        for (const auto& p : it.points) last = std::max(last, p.second);
    }
    return last;
}

// The lowest pixel row of the image that is not white; -1 for a white image.
int lowestInkedRow(const QImage& image) {
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return y;
    return -1;
}

TEST_F(Table456Forms, Table4LabelsOnlyTheFirstRowOfACategory) {
    ASSERT_TRUE(IsTable4Computed());
    const auto page = BuildTable4Page(ReadTable4(), captions());
    using V = std::vector<std::string>;
    EXPECT_EQ(textsOnLine(page, 14, 8, 8), V{"Les hospodářský"});
    EXPECT_EQ(textsOnLine(page, 16, 8, 8), V{});
    EXPECT_EQ(textsOnLine(page, 18, 8, 8), V{"Les ochranný"});
    EXPECT_EQ(textsOnLine(page, 20, 8, 8), V{"  Celkem"});
    // Row numbers over all rows, the rotation but not "Cel", zeros drawn.
    EXPECT_EQ(textsOnLine(page, 20, 5, 5), V{" 4"});
    EXPECT_EQ(textsOnLine(page, 20, 26, 26), V{});
    EXPECT_EQ(textsOnLine(page, 16, 26, 64), (V{"110", "     20,00", "      5000", "         0"}));
    // The total row is closed on top by a thick line, its sides thin; other rows have thick sides.
    int thickTop = 0, thickSidesOfTotal = 0;
    for (const PageItem& it : page) {
        if (it.kind != PageItem::Line) continue;
        const bool thick = it.pen == PenKind::Columns;
        if (thick && it.points == std::vector<std::pair<double, double>>{{4.5, 19.5}, {66.5, 19.5}})
            ++thickTop;
        if (thick && it.points.front().second == 19.5 && it.points.back().second == 21.5) ++thickSidesOfTotal;
    }
    EXPECT_EQ(thickTop, 1);
    EXPECT_EQ(thickSidesOfTotal, 0);

    // A table of the total alone: its empty category equals the start, so no label.
    testing::writeResultFixture(box.work,
                                "table TABULKA4\nKategorie | Obmyti | Por_Plo\n\"\" | Cel | 1\nend\n");
    EXPECT_TRUE(textsOnLine(BuildTable4Page(ReadTable4(), captions()), 14, 8, 8).empty());
}

TEST_F(Table456Forms, Table5LeavesCellsOfValuesUpToZeroEmpty) {
    ASSERT_TRUE(IsTable5Computed());
    const auto page = BuildTable5Page(ReadTable5Cells(), captions());
    using V = std::vector<std::string>;
    EXPECT_EQ(textsOnLine(page, 17, 31, 77), (V{"     40,50", "      9000", "      1000", "     10000"}));
    EXPECT_EQ(textsOnLine(page, 19, 31, 77), V{}); // area 0 and stock -5: empty
    EXPECT_EQ(textsOnLine(page, 39, 31, 77), (V{"      2,25", "       333", "       111", "       444"}));
    EXPECT_EQ(textsOnLine(page, 55, 31, 77),
              (V{"      3,50", "       700", "       700"})); // broadleaf 0 empty
    for (double line : {21.0, 23.0, 53.0}) EXPECT_EQ(textsOnLine(page, line, 31, 77), V{}) << line;
}

TEST_F(Table456Forms, Table5DrawsNoCellOfARowDeletedSinceTheLastDrawing) {
    showResultView(ResultView::Table5);
    ASSERT_TRUE(FRuxa5);
    EXPECT_EQ(FRuxa5->Cells.grid[0][0][0], 40.5);
    const int textHeight = QFontMetrics(FRuxa5->font()).height();
    EXPECT_EQ(FRuxa5->PageImage.width(), std::lround(66 * textHeight * std::sqrt(2.0)));
    EXPECT_EQ(FRuxa5->PageImage.height(), 66 * textHeight);
    {
        auto t = ResultTables::open("TABULKA5.DB", false);
        t->first();
        t->deleteRecord();
        t->close();
    }
    showResultView(ResultView::Table5);
    EXPECT_EQ(FRuxa5->Cells.grid[0][0][0], 0.0);
}

TEST_F(Table456Forms, PrintsOnePortraitPageAndSaysWhenNotComputed) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(96);
    std::vector<std::string> files;
    setReportPrinter(&printer);
    setPrintJobHook([&](QPrinter& p) {
        files.push_back(box.dir.file("job" + std::to_string(files.size() + 1) + ".pdf"));
        p.setOutputFileName(QString::fromStdString(files.back()));
    });
    printResultView(ResultView::Table4);
    printResultView(ResultView::Table5);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    ASSERT_EQ(files.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const std::string text =
            testing::run("pdftotext", {"-layout", QString::fromStdString(files[i]), "-"}).value_or("");
        EXPECT_NE(text.find(i == 0 ? "Tabulka: 4" : "Tabulka: 5"), std::string::npos) << text;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormOfClassExists("TFRuxa4") || FormOfClassExists("TFRuxa5"));

    glo().CurrentLhcCode = "999999";
    printResultView(ResultView::Table4);
    printResultView(ResultView::Table5);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Dosud nebyl proveden výpočet !!!",
                                                         "Dosud nebyl proveden výpočet !!!"}));
    EXPECT_EQ(files.size(), 2u);
}

TEST_F(Table456Forms, TheScreenImagesReachBelowTheirLastLines) {
    // Table 4 with 17 rows, the last ending on line 2 x 17 + 13.5; table 5 as the fixture has it,
    // down to its total row and the block's bottom line.
    std::string table4 = "table TABULKA4\nKategorie | Obmyti | Por_Plo | Zas_Jehl | Zas_List | Zas_Cel\n";
    for (int r = 1; r <= 16; ++r) table4 += "1 | \"" + std::to_string(50 + 5 * r) + "\" | 1 | 10 | 5 | 15\n";
    testing::writeResultFixture(box.work, table4 + "\"\" | Cel | 16 | 160 | 80 | 240\nend\n");
    showResultView(ResultView::Table4);
    showResultView(ResultView::Table5);
    ASSERT_TRUE(FRuxa4 && FRuxa5);
    const double last4 = lastLine(BuildTable4Page(ReadTable4(), captions()));
    const double last5 = lastLine(BuildTable5Page(ReadTable5Cells(), captions()));
    EXPECT_EQ(last4, 47.5);
    const struct {
        CategoryPageForm* form;
        int lines;
        double last;
    } pages[] = {{FRuxa4, 52, last4}, {FRuxa5, 66, last5}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.lines);
        const QImage& image = p.form->PageImage;
        // The lines of the text height of "A" in the form font, not of its pixel size.
        EXPECT_EQ(image.height(), p.lines * QFontMetrics(p.form->font()).height());
        const int bottom = p.form->Measure.YRow(p.last);
        EXPECT_LT(bottom, image.height());
        const int inked = lowestInkedRow(image);
        EXPECT_GE(inked, bottom - 2);         // the bottom line is drawn ...
        EXPECT_LT(inked, image.height() - 1); // ... with white below it
    }
}

TEST_F(Table456Forms, GridsShowTheirTablesAndAnEditOfTable6Persists) {
    showResultView(ResultView::Table4Grid);
    showResultView(ResultView::Table5Grid);
    showResultView(ResultView::Table6Grid);
    ASSERT_TRUE(FRuxa4D && FRuxa5D && FRuxa6D);
    EXPECT_EQ(FRuxa4D->GridModel->rowCount(), 4);
    EXPECT_EQ(FRuxa5D->GridModel->rowCount(), 6);
    EXPECT_EQ(FRuxa6D->GridModel->rowCount(), 2);
    EXPECT_EQ(FRuxa6D->windowTitle(), "LHC Horka");
    // The stored order, two decimals on the areas.
    ResultGridModel& m = *FRuxa6D->GridModel;
    EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString(), "Horka");
    EXPECT_EQ(m.data(m.index(0, 2), Qt::DisplayRole).toString(), "10,50");
    ASSERT_TRUE(m.setData(m.index(1, 2), "25,5", Qt::EditRole));
    FRuxa6D->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TFRuxa6 data;
    db::Table& t = data.OpenPracovni();
    t.first();
    t.next();
    EXPECT_EQ(t.field("Porostni").asFloat(), 25.5);
    EXPECT_EQ(data.DisplayDecimals.size(), 6u);
    t.close();
    auto sums = data.Qcelkem();
    EXPECT_EQ(sums->field("porostni").asFloat(), 36.0); // 10,5 + 25,5
    EXPECT_EQ(sums->field("jine_poz_v").asFloat(), 3.25);
}

} // namespace
} // namespace ruxa

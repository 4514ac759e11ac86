// Tables 4, 5 and 6: table 4's category labels and frame, table 5's cells (values <= 0 and rows
// no longer in the table stay empty), the prints and their not-computed message, the grids and an
// edit of table 6 that reaches the file, and table 6's column sums.

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>
#include <QTableView>

#include "app/components.h"
#include "platform/format.h"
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
        ResultViewServices& v = resultViews();
        v.CloseTable4Forms();
        v.CloseTable5Forms();
        v.CloseTable6Forms();
        ResultForms::TearDown();
    }
    static CategoryPageCaptions captions() { return {false, "LHC Horka", "2012-2021"}; }
};

std::vector<std::string> textsOnLine(const std::vector<PageItem>& items, double line, double fromCol, double toCol) {
    std::vector<std::string> out;
    for (const PageItem& it : items)
        if (it.kind == PageItem::Text && it.line == line && it.col >= fromCol && it.col <= toCol) out.push_back(it.text);
    return out;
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
        if (thick && it.points == std::vector<std::pair<double, double>>{{4.5, 19.5}, {66.5, 19.5}}) ++thickTop;
        if (thick && it.points.front().second == 19.5 && it.points.back().second == 21.5) ++thickSidesOfTotal;
    }
    EXPECT_EQ(thickTop, 1);
    EXPECT_EQ(thickSidesOfTotal, 0);

    // A table of the total alone: its empty category equals the start, so no label.
    testing::writeResultFixture(box.work, "table TABULKA4\nKategorie | Obmyti | Por_Plo\n\"\" | Cel | 1\nend\n");
    EXPECT_TRUE(textsOnLine(BuildTable4Page(ReadTable4(), captions()), 14, 8, 8).empty());
}

TEST_F(Table456Forms, Table5LeavesCellsOfValuesUpToZeroEmpty) {
    ASSERT_TRUE(IsTable5Computed());
    const auto page = BuildTable5Page(ReadTable5Cells(), captions());
    using V = std::vector<std::string>;
    EXPECT_EQ(textsOnLine(page, 17, 31, 77), (V{"     40,50", "      9000", "      1000", "     10000"}));
    EXPECT_EQ(textsOnLine(page, 19, 31, 77), V{}); // area 0 and stock -5: empty
    EXPECT_EQ(textsOnLine(page, 39, 31, 77), (V{"      2,25", "       333", "       111", "       444"}));
    EXPECT_EQ(textsOnLine(page, 55, 31, 77), (V{"      3,50", "       700", "       700"})); // broadleaf 0 empty
    for (double line : {21.0, 23.0, 53.0}) EXPECT_EQ(textsOnLine(page, line, 31, 77), V{}) << line;
}

TEST_F(Table456Forms, Table5DrawsNoCellOfARowDeletedSinceTheLastDrawing) {
    resultViews().ShowTable5();
    ASSERT_TRUE(FRuxa5);
    EXPECT_EQ(FRuxa5->Cells.grid[0][0][0], 40.5);
    EXPECT_EQ(FRuxa5->PageImage.width(), std::lround(66 * 13 * std::sqrt(2.0)));
    EXPECT_EQ(FRuxa5->PageImage.height(), 66 * 13);
    {
        auto t = ResultTables::open("TABULKA5.DB", false);
        t->first();
        t->deleteRecord();
        t->close();
    }
    resultViews().ShowTable5();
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
    resultViews().PrintTable4();
    resultViews().PrintTable5();
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    ASSERT_EQ(files.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const std::string text = testing::run("pdftotext", {"-layout", QString::fromStdString(files[i]), "-"}).value_or("");
        EXPECT_NE(text.find(i == 0 ? "Tabulka: 4" : "Tabulka: 5"), std::string::npos) << text;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormOfClassExists("TFRuxa4") || FormOfClassExists("TFRuxa5"));

    glo().CurrentLhcCode = "999999";
    resultViews().PrintTable4();
    resultViews().PrintTable5();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Dosud nebyl proveden výpočet !!!",
                                                         "Dosud nebyl proveden výpočet !!!"}));
    EXPECT_EQ(files.size(), 2u);
}

TEST_F(Table456Forms, GridsShowTheirTablesAndAnEditOfTable6Persists) {
    resultViews().ShowTable4Grid();
    resultViews().ShowTable5Grid();
    resultViews().ShowTable6Grid();
    ASSERT_TRUE(FRuxa4D && FRuxa5D && FRuxa6D);
    EXPECT_EQ(FRuxa4D->Table1->rowCount(), 4);
    EXPECT_EQ(FRuxa5D->Table1->rowCount(), 6);
    EXPECT_EQ(FRuxa6D->Table1->rowCount(), 2);
    EXPECT_EQ(FRuxa6D->windowTitle(), "LHC Horka");
    // The stored order, two decimals on the areas.
    ResultGridModel& m = *FRuxa6D->Table1;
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

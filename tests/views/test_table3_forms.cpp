// Table 3's forms: the printer's paging of a long species list into sheets of RowsPerPageA3 rows
// (three jobs, one per page, each sent to its own PDF), the print button's one job of the current
// tab, the screen image of the whole list, and the two grids over their tables.

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "state/components.h"
#include "views/forms/table3_forms.h"
#include "views/forms_test_support.h"
#include "views/pdf_pages.h"

namespace ruxa {
namespace {

using testing::run;

// The clearings record, 38 species (a 39th with no stand area in between), the total and the
// normal area: 40 shown rows. The detailed list holds two species only.
std::string table3Fixture() {
    std::string d =
        "[Vypoctene LHC]\nA3_LHC_KOD = 210001\nA3_LHC_NAZ = LHC Horka\nA3_LHC_OD = 2012\nA3_LHC_DO = 2021\n";
    const std::string columns =
        "CDr | Drevina | Holina | VS01 | VS10 | Celk | Bonita | Zasoba | ZasProc | PloProc\n";
    d += "table TABULKA3\n" + columns + "0 | | 12,5 | | | | | | |\n";
    for (int i = 1; i <= 38; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        d += std::to_string(i) + " | Sp" + n + " | | " + std::to_string(i) + ",5 | 1 | " +
             std::to_string(i + 1) + ",5 | 2,5 | 100 | 1 | 1\n";
        if (i == 20) d += "50 | Skryta | | 3 | | 0 | | | |\n";
    }
    d += "60 | Celkem | | 741 | 38 | 817 | 2,5 | 3800 | 100 | 100\n";
    d += "99 | Norm.pl. | | 50 | 50 | 850 | | | |\n";
    d += "end\ntable TABDETA3\n" + columns +
         "0 | | 1 | | | | | | |\n1 | smrk | | 2 | | 2 | 1 | 10 | 100 | 100\n" +
         "99 | Norm.pl. | | 1 | | 2 | | | |\nend\n";
    return d;
}

class Table3Forms : public testing::ResultForms {
protected:
    void SetUp() override {
        ResultForms::SetUp();
        testing::writeResultFixture(box.work, table3Fixture());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(96);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    // Every print job from now on goes to a PDF file of its own, <prefix>N.pdf, listed in `files`.
    void printJobsTo(std::vector<std::string>& files, const std::string& prefix) {
        setReportPrinter(&printer);
        setPrintJobHook([this, &files, prefix](QPrinter& p) {
            files.push_back(box.dir.file(prefix + std::to_string(files.size() + 1) + ".pdf"));
            p.setOutputFileName(QString::fromStdString(files.back()));
        });
    }
    QPrinter printer{QPrinter::HighResolution};
};

std::string pdfPageText(const std::string& file, int page) {
    const QString p = QString::number(page);
    return run("pdftotext", {"-f", p, "-l", p, "-layout", QString::fromStdString(file), "-"}).value_or("");
}

TEST_F(Table3Forms, FortyRowsPrintThreeJobsOfTwoSheetsEach) {
    ASSERT_TRUE(IsTable3Computed());
    EXPECT_EQ(glo().Table3RowsPerPage, 38); // no setting: the default
    std::vector<std::string> files;
    printJobsTo(files, "job");
    printResultView(ResultView::Table3);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    EXPECT_EQ(dialogs.processMessagesCalls, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormOfClassExists("TFRuxa3")); // the form made for the print is gone
    ASSERT_EQ(files.size(), 3u);
    const char* titles[3] = {"Tabulka: 3a", "Tabulka: 3b", "Tabulka: 3c"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string info = run("pdfinfo", {QString::fromStdString(files[i])}).value_or("");
        ASSERT_FALSE(info.empty()) << "pdfinfo (poppler-utils) failed";
        EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
        const std::string first = pdfPageText(files[i], 1), second = pdfPageText(files[i], 2);
        EXPECT_NE(first.find(titles[i]), std::string::npos) << first;
        EXPECT_NE(second.find(titles[i]), std::string::npos) << second; // the head again
        EXPECT_NE(first.find("List 1"), std::string::npos) << first;
        EXPECT_NE(second.find("List 2"), std::string::npos) << second;
        // Sheet 1 holds the 38 species (the last ones run past the foot of an A4 page at this
        // line height), sheet 2 the total and the normal area.
        EXPECT_NE(first.find("Sp01"), std::string::npos);
        EXPECT_NE(first.find("Sp34"), std::string::npos);
        EXPECT_EQ(first.find("Skryta"), std::string::npos); // no stand area, no row
        EXPECT_EQ(second.find("Sp38"), std::string::npos);
        EXPECT_NE(second.find("Celkem"), std::string::npos);
        // Page 3c's last row is the clearings row, not the normal area's name.
        EXPECT_EQ(second.find("Norm.pl.") != std::string::npos, i < 2) << second;
        EXPECT_EQ(second.find("Holina[ha]") != std::string::npos, i == 2) << second;
    }
}

TEST_F(Table3Forms, TiskPrintsThePageOfTheCurrentTabOnly) {
    std::vector<std::string> files;
    printJobsTo(files, "tab");
    showResultView(ResultView::Table3);
    ASSERT_TRUE(FRuxa3);
    const char* letters = "abc";
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        files.clear();
        FRuxa3->TabbedNotebook1->setCurrentIndex(tab);
        FRuxa3->Tisk->click();
        ASSERT_EQ(files.size(), 1u);
        const std::string text = pdfPageText(files[0], 1);
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(text.find(std::string("Tabulka: 3") + letters[page]) != std::string::npos, page == tab)
                << text;
    }
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    closeResultView(ResultView::Table3);
}

TEST_F(Table3Forms, TheScreenShowsTheWholeListOnOneImageAndTheGridsTheirTables) {
    showResultView(ResultView::Table3);
    ASSERT_TRUE(FRuxa3);
    EXPECT_EQ(FRuxa3->N, 40);
    EXPECT_EQ(FRuxa3->TabbedNotebook1->currentIndex(), 1);
    // Width 8.25 in; height L x (2N + 12) plus the top margin, L = 13 pixels of the form font.
    EXPECT_EQ(FRuxa3->PageImages[0].width(), 792);
    EXPECT_EQ(FRuxa3->PageImages[0].height(), 13 * 92 + 72);
    showResultView(ResultView::Table3Detail);
    EXPECT_EQ(FRuxa3->N, 2);
    EXPECT_EQ(FRuxa3->PracovniTableName, "TABDETA3.DB");

    showResultView(ResultView::Table3Grid);
    showResultView(ResultView::Table3DetailGrid);
    ASSERT_TRUE(FRuxa3D && FRuxa3DDet); // side by side
    EXPECT_EQ(FRuxa3D->GridModel->rowCount(), 42);
    EXPECT_EQ(FRuxa3DDet->GridModel->rowCount(), 3);
    EXPECT_EQ(FRuxa3D->GridModel->data(FRuxa3D->GridModel->index(1, 1), Qt::DisplayRole).toString(), "Sp01");
    EXPECT_EQ(FRuxa3D->GridModel->data(FRuxa3D->GridModel->index(1, 3), Qt::DisplayRole).toString(), "1,50");
    closeResultView(ResultView::Table3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormOfClassExists("TFRuxa3") || FormOfClassExists("TFRuxa3D") ||
                 FormOfClassExists("TFRuxa3DDet"));
}

TEST_F(Table3Forms, ABusyPrinterPrintsNothingAndAnotherUnitOpensNothing) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(box.dir.file("busy.pdf")));
    setReportPrinter(&printer);
    PrintReportPage(QPageLayout::Portrait, [](QPainter&) { printResultView(ResultView::Table3); });
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "Tiskárna je zaneprázdněna !");
    glo().CurrentLhcCode = "999999";
    showResultView(ResultView::Table3);
    showResultView(ResultView::Table3DetailGrid);
    EXPECT_EQ(dialogs.lastText(), "Dosud nebyl proveden výpočet !!!");
    EXPECT_FALSE(FRuxa3 || FRuxa3DDet);
}

} // namespace
} // namespace ruxa

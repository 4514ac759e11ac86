// The canvas report engine and its list reports: pagination of table 6, the afforestation groups
// and the tending compartments as tables of cases, the page breaks by office and paragraph, the
// openers' checks, and a five-page report printed to PDF against its preview.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>

#include <functional>
#include <sstream>

#include "platform/dialogs.h"
#include "platform/text.h"
#include "state/components.h"
#include "state/result_view_registry.h"
#include "state/shell_state.h"
#include "views/forms/canvas_reports.h"
#include "views/forms/print_frame.h"
#include "views/forms/result_views.h"
#include "views/forms/sest_canvas.h"
#include "views/pdf_pages.h"
#include "views/recording_device.h"
#include "views/views_test_support.h"

namespace ruxa {
namespace {

using testing::ViewsSandbox;

// The open report form of that id.
TFSestCanvas* reportForm(const std::string& id) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFSestCanvas*>(w); f && f->ReportId == id && f->isVisible()) return f;
    return nullptr;
}

// The trimmed texts of one page, in drawing order.
std::vector<std::string> pageTexts(TFSestCanvas& form, int index) {
    return testing::recordedTexts([&](QPainter& canvas) { form.DrawPageOn(canvas, index); });
}

const auto has = testing::hasText;

class CanvasReports : public ::testing::Test {
protected:
    CanvasReports() { testing::application(); }
    void SetUp() override { registerResultViews(); }
    void TearDown() override {
        CloseCanvasReports();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setReportPrinter(nullptr);
    }
    void write(const std::string& description) { testing::writeResultFixture(box.work, description); }
    // Table 6 with n territories "KÚ 1" ... of area 1,25 and acreage 2,5 each.
    void writeTable6(int n) {
        std::ostringstream d;
        d << "[Vypoctene LHC]\nA6_LHC_NAZ = LHC Horka\nA6_LHC_OD = 2012\nA6_LHC_DO = 2021\n";
        d << "table TABULKA6\nNazev | Kod | Porostni | Porostni_v\n";
        for (int i = 1; i <= n; ++i) d << "KÚ " << i << " | " << 600000 + i << " | 1,25 | 2,5\n";
        d << "end\n";
        write(d.str());
    }
    ScriptedDialogs dialogs;
    ViewsSandbox box;
};

// Table 6: 38 rows a page; the totals need a line and a half under the last row.
struct Table6Case {
    int rows;
    size_t pages;
    bool totalsAlone; // the last page holds the totals row and no territory
};

TEST_F(CanvasReports, Table6PagesAndTotals) {
    for (const Table6Case& t : {Table6Case{36, 1, false}, {37, 2, true}, {38, 2, true}, {39, 2, false}}) {
        SCOPED_TRACE(t.rows);
        CloseCanvasReports();
        writeTable6(t.rows);
        showResultView(ResultView::Table6);
        TFSestCanvas* form = reportForm("SCRuxa6");
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->PageIndex.size(), t.pages);
        EXPECT_EQ(form->CBTiskDo->currentText().toStdString(), std::to_string(t.pages));
        const TPageEntry& last = form->PageIndex.back();
        if (t.totalsAlone) {
            EXPECT_EQ(last.FirstRecNo, t.rows + 1);
        }
        const auto texts = pageTexts(*form, static_cast<int>(t.pages) - 1);
        EXPECT_TRUE(has(texts, "Celkem"));
        // 1,25 and 2,5 per territory, added once although the page is drawn again.
        EXPECT_TRUE(has(texts, Format("%.2f", {t.rows * 1.25}))) << t.rows;
        EXPECT_TRUE(has(texts, Format("%.2f", {t.rows * 2.5})));
        EXPECT_EQ(has(texts, "KÚ " + std::to_string(t.rows)), !t.totalsAlone);
        if (t.pages > 1) {
            EXPECT_FALSE(has(pageTexts(*form, 0), "Celkem"));
        }
        EXPECT_TRUE(has(texts, "LHC Horka"));
        EXPECT_TRUE(has(texts, "2012-2021"));
    }
}

TEST_F(CanvasReports, AnEmptyTable6ShowsZeroTotalsAndHasNoPages) {
    writeTable6(0);
    showResultView(ResultView::Table6);
    TFSestCanvas* form = reportForm("SCRuxa6");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->PageIndex.empty());
    EXPECT_EQ(form->CBTiskOd->count(), 0);
    const auto texts = pageTexts(*form, 0);
    EXPECT_TRUE(has(texts, "Celkem"));
    EXPECT_TRUE(has(texts, "0,00"));
    form->SBOnClick("SBNext"); // nothing to go to
    EXPECT_EQ(form->CurrentPageIndex, 0);
}

// Empty list tables: the preview shows the header only, and nothing is printed.
TEST_F(CanvasReports, EmptyListTablesShowTheirHeaderOnly) {
    struct Case {
        const char* description;
        void (*open)();
        const char* id;
        const char* title;
    };
    const Case cases[] = {
        {"table TBHolina.DB\nfields LHC_KOD:A6 Odd:I Dil:A1 Por:A1 Skup:A12 Zp_zal:I PlochZal:N Drev:A4 "
         "Procento:I "
         "PlochDrev:N LHC_NAZ:A80 Platnost:A12 StareOzn:A30\nOdd\nend\n",
         [] { ShowAfforestationReport(7); }, "SCZales", "Plánované zalesnění"},
        {"table TABVYCHO.DB\nfields LHC:A6 LHC_NAZ:A80 Platnost:A12 POddel:A3 Oddel:A3 PloPor:N Naleh:S "
         "PocZas:S\n"
         "POddel\nend\n",
         [] { ShowTendingReport(); }, "SCVych", "Minimální plošný rozsah výchovy do 40 let"},
        {"table TBMelDr1.DB\nfields OKRES:A4 Odd:I Dil:A1 Por:A1 Skup:A15 Etaz:A3 MZD:N MZDDleHS:N "
         "Okr_nazev:A80 "
         "LHC_NAZ:A80 Platnost:A12\nOdd\nend\n",
         [] { ShowSoilImprovingReport(true); }, "SCMelDrP",
         "Seznam jednotek rozdělení lesa ve kterých byl překročen podíl"},
    };
    const std::string pdf = box.dir.file("empty.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    setReportPrinter(&printer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        write(c.description);
        c.open();
        TFSestCanvas* form = reportForm(c.id);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->PageIndex.empty());
        const auto texts = pageTexts(*form, 0);
        EXPECT_TRUE(has(texts, c.title));
        EXPECT_FALSE(has(texts, "Celkem"));
        form->BBTiskClick();
    }
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf))); // no job was started
}

TEST_F(CanvasReports, OpenersTestTheirTableAndOpenEachReportOnce) {
    showResultView(ResultView::Table6);
    showResultView(ResultView::Tending);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(2, "Dosud nebyl proveden výpočet !!!"));
    writeTable6(3);
    showResultView(ResultView::Table6);
    showResultView(ResultView::Table6);
    int count = 0;
    for (const AppComponent& c : applicationComponents().items()) count += c.className == "TFSestCanvas";
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(CanvasReportOpen("SCRuxa6"));
    // The recompute closes every report form.
    CloseCanvasReports();
    EXPECT_FALSE(CanvasReportOpen("SCRuxa6"));
}

// A felling-deviations table of compartments 1 ... rows; with `alternate` every other one is
// under the other paragraph.
std::string fellingDeviationsTable(const char* name, int rows, bool alternate) {
    std::ostringstream d;
    d << "table " << name << "\n"
      << "fields Paragraf:A20 Okres:A4 LHC_KOD:A6 Odd:I Dil:A1 Por:A1 Skup:A12 Etaz:A4 HS:I VEK:I "
         "DuvTO:I PlochTO:N Poznamka:A100 LHC_NAZ:A80 Okr_nazev:A80 Platnost:A12\n"
      << "Paragraf | Okres | Odd | Dil | Etaz | PlochTO | Okr_nazev | LHC_NAZ\n";
    for (int i = 1; i <= rows; ++i)
        d << (alternate && i % 2 == 0 ? "§33 odstavec 4" : "§31 odstavec 2") << " | OK1 | " << i
          << " | a | x | 1,5 | Úřad Horka | LHC Horka\n";
    d << "end\n";
    return d.str();
}

TEST_F(CanvasReports, TheFellingDeviationsWithUnplacedTestTheTableTheyRead) {
    const auto table = fellingDeviationsTable;
    write(table("TBDuvTO.DB", 2, false));
    showResultView(ResultView::FellingDeviationsWithUnplaced);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Dosud nebyl proveden výpočet !!!"});
    EXPECT_FALSE(CanvasReportOpen("SCDuvTON"));
    // Paragraphs alternating in stand order start a page at every change, each with its title.
    write(table("TBDuvTO_N.DB", 4, true));
    showResultView(ResultView::FellingDeviationsWithUnplaced);
    TFSestCanvas* form = reportForm("SCDuvTON");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->PageIndex.size(), 4u);
    const auto second = pageTexts(*form, 1);
    EXPECT_TRUE(has(second, "podle §33 odstavec 4 lesního zákona"));
    EXPECT_TRUE(has(second, "(včetně neumístěných těžeb)"));
    EXPECT_TRUE(has(second, "2"));
    EXPECT_FALSE(has(second, "1"));
}

TEST_F(CanvasReports, SoilImprovingPagesFollowTheOfficeAndRoundTheShares) {
    write("table TBMelDr1.DB\n"
          "fields OKRES:A4 LHC_KOD:A6 Odd:I Dil:A1 Por:A1 Skup:A15 Etaz:A3 ETAZ_PS:N LHC_NAZ:A80 "
          "Okr_nazev:A80 HS:I "
          "LT:A3 MZD:N MZDDleHS:N Poznamka:A100 Platnost:A12\n"
          "OKRES | Odd | Etaz | MZD  | MZDDleHS | Okr_nazev | Poznamka\n"
          "A1    | 1   | 1    | 30,6 | 40       | Úřad A    | sucho\n"
          "A1    | 2   | 1    | 50   | 40       | Úřad A    | kept out\n"
          "B2    | 3   | 1    | 10   | 20       | Úřad B    | vítr\n"
          "end\n");
    showResultView(ResultView::SoilImprovingShort);
    TFSestCanvas* form = reportForm("SCMelDrN");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->PageIndex.size(), 2u);
    const auto first = pageTexts(*form, 0), second = pageTexts(*form, 1);
    EXPECT_TRUE(has(first, "31"));
    EXPECT_TRUE(has(first, "40"));
    EXPECT_TRUE(has(first, "Úřad A"));
    EXPECT_FALSE(has(first, "kept out")); // MZD above the decree's share is not "not kept"
    EXPECT_TRUE(has(second, "Úřad B"));
    EXPECT_TRUE(has(second, "Důvod nedodržení:"));
}

TEST_F(CanvasReports, APhenotypeTableOfAnOlderRunSaysSoAndClosesTheForm) {
    write("table TBGenKL.DB\n"
          "fields Okres:A4 Majetek:I LesObl:A4 Drev:A3 Odd:I Dil:A1 Por:A1 Skup:A12 Vek:I GenKl:A1 Plocha:N "
          "PlDrev:N HospSoub:I ZasobaDrev:N ObnTez:N LHC_NAZ:A80 Platnost:A12 StareOzn:A30\n"
          "Okres | Odd | Drev\nA1 | 1 | SM\nend\n");
    showResultView(ResultView::PhenotypeClass);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Sestava vyžaduje nové položky. \nJe nutno znovu provést výpočet."});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormOfClassExists("TFSestCanvas"));
}

TEST_F(CanvasReports, PhenotypeClassesArePreviewedAndPrintedInLandscape) {
    std::ostringstream d;
    d << "table TBGenKL.DB\nfields Okres:A4 Majetek:I LesObl:A4 Drev:A3 Odd:I Dil:A1 Por:A1 Skup:A12 Vek:I "
         "GenKl:A1 "
         "VybStr:A1 Plocha:N PlDrev:N HospSoub:I ZasobaDrev:N ObnTez:N LHC_KOD:I LHC_NAZ:A80 Platnost:A12 "
         "StareOzn:A30 "
         "LT:A3 LVS:I\nOkres | Odd | Drev | GenKl | Vek | Plocha | LVS | LT\n";
    for (int i = 1; i <= 25; ++i) d << "A1 | " << i << " | SM | A | 80 | 2,5 | 5 | 5K\n";
    d << "end\n";
    write(d.str());
    showResultView(ResultView::PhenotypeClass);
    TFSestCanvas* form = reportForm("SCGenKl");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PageImage.size(), QSize(1152, 816));
    ASSERT_EQ(form->PageIndex.size(), 2u); // 24 rows a page
    EXPECT_EQ(form->PageIndex[1].FirstRecNo, 25);
    const auto second = pageTexts(*form, 1);
    EXPECT_TRUE(has(second, "25"));
    EXPECT_TRUE(has(second, "2,50"));
    EXPECT_TRUE(has(second, "Fenotypově hodnotné porosty"));

    const std::string pdf = box.dir.file("genkl.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageOrientation(QPageLayout::Portrait);
    setReportPrinter(&printer);
    form->BBTiskClick();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    const std::string info = testing::run("pdfinfo", {QString::fromStdString(pdf)}).value_or("");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("842 x 595 pts"), std::string::npos) << info; // A4 landscape
}

TEST_F(CanvasReports, ATableLackingAFieldShowsTheErrorAndLeavesNoForm) {
    write("table TBZalDre.DB\nfields DREV:A4 Kod:I LHC_NAZ:A80 Platnost:A12\nDREV | Kod\nSM | 1\nend\n");
    showResultView(ResultView::AfforestationBySpecies);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.lastText().find("PlochHol"), std::string::npos) << dialogs.lastText();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormOfClassExists("TFSestCanvas"));
}

TEST_F(CanvasReports, AfforestationBySpeciesTotalsAllConifersAndBroadleaves) {
    write(
        "table TBZalDre.DB key 1\n"
        "fields DREV:A4 LHC_KOD:I LHC_NAZ:A80 PlochHol:N PlochVyl:N PlochTez:N PlochCel:N Platnost:A12 "
        "Jehl:L Kod:I "
        "ProcPloHol:N ProcPloVyl:N ProcPloTez:N ProcPloCel:N\n"
        "DREV | Kod | Jehl  | PlochHol | PlochVyl | PlochTez | PlochCel | ProcPloCel | LHC_NAZ   | Platnost\n"
        "BK   | 20  | False | 1        | 0,5      | 0,5      | 2        | 25         | LHC Horka | "
        "2012-2021\n"
        "SM   | 1   | True  | 4        | 1        | 1        | 6        | 75         | LHC Horka | "
        "2012-2021\n"
        "end\n");
    showResultView(ResultView::AfforestationBySpecies);
    TFSestCanvas* form = reportForm("SCZalDre");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->PageIndex.size(), 1u);
    // Ordered by Kod: SM before BK. The totals: all 8,00 and 100,0; conifers 6,00 75,0; broadleaves 2,00
    // 25,0.
    const auto texts = pageTexts(*form, 0);
    auto at = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) - texts.begin(); };
    EXPECT_LT(at("SM"), at("BK"));
    for (const char* s :
         {"Celkem", "8,00", "100,0", "Jehličnaté", "Listnaté", "LHC Horka", "Zalesnění po dřevinách"})
        EXPECT_TRUE(has(texts, s)) << s;
    EXPECT_GT(std::count(texts.begin(), texts.end(), "75,0"), 1); // the row and the conifers' line
    // Drawn again, the totals are the same.
    EXPECT_EQ(pageTexts(*form, 0), texts);
}

TEST_F(CanvasReports, NavigationRedrawsThePageFromItsFirstRecord) {
    writeTable6(38 * 2 + 5);
    showResultView(ResultView::Table6);
    TFSestCanvas* form = reportForm("SCRuxa6");
    ASSERT_NE(form, nullptr);
    form->SBOnClick("SBLast");
    EXPECT_EQ(form->CurrentPageIndex, 2);
    const QImage last = form->PageImage;
    form->SBOnClick("SBNext"); // already on the last page
    EXPECT_EQ(form->CurrentPageIndex, 2);
    form->SBOnClick("SBFirst");
    EXPECT_EQ(form->CurrentPageIndex, 0);
    EXPECT_TRUE(has(pageTexts(*form, 0), "KÚ 1"));
    form->SBOnClick("SBNext");
    EXPECT_EQ(form->CurrentPageIndex, 1);
    EXPECT_TRUE(has(pageTexts(*form, 1), "KÚ 39"));
    form->SBOnClick("SBLast");
    EXPECT_EQ(form->PageImage, last); // the totals do not grow with each drawing
}

// Afforestation: stand records each followed by their species records; a group that would run
// past line 74 starts the next page.
TEST_F(CanvasReports, AnAfforestationGroupMovesWholeToTheNextPage) {
    std::ostringstream d;
    d << "table TBHolina.DB\nfields LHC_KOD:A6 Odd:I Dil:A1 Por:A1 Skup:A12 Zp_zal:I PlochZal:N Drev:A4 "
         "Procento:I PlochDrev:N LHC_NAZ:A80 Platnost:A12 StareOzn:A30\n"
         "Odd | Dil | Zp_zal | PlochZal | Drev | Procento | PlochDrev\n";
    // Nine groups of a stand and three species: 36 lines, the page is at line 69.
    for (int g = 1; g <= 9; ++g) {
        d << g << " | a | 1 | 2 | | |\n";
        for (int s = 0; s < 3; ++s) d << " | | 1 | | SM | 30 | 0,6\n";
    }
    // A stand with four species needs 7,5 lines: 76,5 > 74.
    d << "10 | b | 4 | 3 | | |\n";
    for (int s = 0; s < 4; ++s) d << " | | 4 | | BK | 25 | 0,75\n";
    // Only beating-up: not in the clearings' report.
    d << "11 | c | 2 | 5 | | |\n | | 2 | | DB | 100 | 5\nend\n";
    write(d.str());
    showResultView(ResultView::AfforestationClearings);
    TFSestCanvas* form = reportForm("SCZalesHol");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->PageIndex.size(), 2u);
    EXPECT_EQ(form->PageIndex[0].NextRecNo, 37);
    EXPECT_EQ(form->PageIndex[1].FirstRecNo, 37);
    const auto first = pageTexts(*form, 0), second = pageTexts(*form, 1);
    EXPECT_TRUE(has(first, "9"));
    EXPECT_FALSE(has(first, "BK"));
    EXPECT_TRUE(has(second, "10"));
    EXPECT_TRUE(has(second, "BK"));
    EXPECT_FALSE(has(second, "DB"));
    EXPECT_TRUE(has(second, "Celkem"));
    EXPECT_TRUE(has(second, "21,00")); // 9 x 2 + 3
    EXPECT_TRUE(has(second, "Zalesnění holin"));
}

// Tending: compartments of the given sizes; rows from line 16,5, 1,5 a row, a subtotal takes 3.
struct TendingCase {
    const char* name;
    std::vector<int> compartments;
    std::vector<std::vector<std::string>> pageHas, pageLacks;
};

std::string tendingDescription(const std::vector<int>& compartments) {
    std::ostringstream d;
    d << "table TABVYCHO.DB\nfields LHC:A6 LHC_NAZ:A80 Platnost:A12 POddel:A3 Oddel:A3 Dilec:A1 Porost:A1 "
         "PorSk:A15 Etaz:A3 PloPor:N Prorez:N Probir:N Naleh:S PocZas:S StareOzn:A30\n"
         "LHC_NAZ | Platnost | POddel | Oddel | Dilec | Porost | PorSk | Etaz | PloPor | Probir | Prorez | "
         "Naleh | PocZas\n";
    for (size_t c = 0; c < compartments.size(); ++c)
        for (int r = 0; r < compartments[c]; ++r) {
            const std::string odd = std::to_string(c + 1);
            // The first row carries the full key, the others only the storey.
            d << "LHC Horka | 2012-2021 | " << odd << " | " << (r == 0 ? odd : "") << " | "
              << (r == 0 ? "a" : "") << " | " << (r == 0 ? "p" : "") << " | " << (r == 0 ? "1a1" : "")
              << " | " << r + 1 << " | 1 | 0,5 | 0,25 | 7 | 8\n";
        }
    d << "end\n";
    return d.str();
}

TEST_F(CanvasReports, TendingCompartmentsAreSplitByTheirRule) {
    const std::vector<TendingCase> cases = {
        // Four compartments of 6 rows bring the line to 64,5: the fifth (5 rows, 75 > 74) gives
        // four rows to page 1; its last row opens page 2 with the carried key, then its subtotal
        // ("5,00" of 5 rows) and the grand total.
        {"split 4 + 1",
         {6, 6, 6, 6, 5},
         {{"Celkem za oddělení:", "4"}, {"5", "a", "p", "1a1", "5,00", "Celkem", "29,00"}},
         {{"Celkem"}, {"2", "3", "4"}}},
        // Line 63: 5 rows and the subtotal fit (73,5); the grand total moves alone to page 2.
        {"fits, total alone",
         {6, 6, 6, 5, 5},
         {{"5,00"}, {"Celkem", "28,00"}},
         {{"Celkem"}, {"1a1", "Celkem za oddělení:"}}},
        // A compartment longer than a page goes on over the pages, the subtotal after its last row.
        {"longer than a page",
         {80},
         {{"39", "Platnost:"}, {"40", "78", "1a1"}, {"79", "80", "80,00", "Celkem"}},
         {{"Celkem za oddělení:", "40"}, {"Celkem za oddělení:", "39", "79"}, {"78"}}},
    };
    for (const TendingCase& t : cases) {
        SCOPED_TRACE(t.name);
        CloseCanvasReports();
        write(tendingDescription(t.compartments));
        showResultView(ResultView::Tending);
        TFSestCanvas* form = reportForm("SCVych");
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->PageIndex.size(), t.pageHas.size());
        for (size_t p = 0; p < t.pageHas.size(); ++p) {
            SCOPED_TRACE(p);
            const auto texts = pageTexts(*form, static_cast<int>(p));
            for (const std::string& s : t.pageHas[p]) EXPECT_TRUE(has(texts, s)) << s;
            for (const std::string& s : t.pageLacks[p]) EXPECT_FALSE(has(texts, s)) << s;
        }
    }
    // The split compartment's page starts at its first record and continues after the fourth row.
    CloseCanvasReports();
    write(tendingDescription({6, 6, 6, 6, 5}));
    showResultView(ResultView::Tending);
    TFSestCanvas* form = reportForm("SCVych");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PageIndex[1].FirstRecNo, 25);
    EXPECT_EQ(form->PageIndex[1].ContinueRecNo, 29);
    // Storeys 1 to 4 were on page 1; page 2 shows storey 5 only.
    const auto second = pageTexts(*form, 1);
    EXPECT_TRUE(has(second, "5"));
    EXPECT_FALSE(has(second, "4"));
}

TEST_F(CanvasReports, AFivePageReportPrintsFivePagesEqualToThePreview) {
    writeTable6(38 * 4 + 10);
    showResultView(ResultView::Table6);
    TFSestCanvas* form = reportForm("SCRuxa6");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->PageIndex.size(), 5u);
    form->CBStranka->setCurrentIndex(2);
    form->CBStrankaChange();

    const std::string pdf = box.dir.file("table6.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setResolution(96);
    printer.setPageSize(QPageSize(QSizeF(8.5, 12.0), QPageSize::Inch));
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer.setPageOrientation(QPageLayout::Landscape);
    setReportPrinter(&printer);
    form->BBTiskClick();
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape); // restored
    EXPECT_EQ(form->CurrentPageIndex, 2);

    const std::string info = testing::run("pdfinfo", {QString::fromStdString(pdf)}).value_or("");
    ASSERT_FALSE(info.empty()) << "pdfinfo (poppler-utils) failed";
    EXPECT_NE(info.find("Pages:           5"), std::string::npos) << info;
    const std::string prefix = box.dir.file("page");
    ASSERT_TRUE(testing::run("pdftoppm", {"-r", "96", "-png", "-aaVector", "no", QString::fromStdString(pdf),
                                          QString::fromStdString(prefix)}));
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        const QImage preview = form->DrawPage(p).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(preview.size(), QSize(816, 1152));
        QImage page(QString::fromStdString(prefix + "-" + std::to_string(p + 1) + ".png"));
        ASSERT_FALSE(page.isNull());
        page = page.convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(page.size(), preview.size());
        EXPECT_LT(testing::mismatchShare(preview, page), 0.002);
        EXPECT_LT(testing::mismatchShare(page, preview), 0.002);
    }
}

// The message loop as the program's port runs it, with the deferred deletes it makes.
void runTheLoop() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A click on "Zavřít" or a recomputation waiting in the message loop closes the report only once
// the page being drawn is done; while the report opens or goes to the printer, the turn of the
// loop there frees the form, and nothing of it is used after that.
TEST_F(CanvasReports, AReportClosedFromTheMessageLoopIsNotUsedAfterIt) {
    dialogs.onProcessMessages = runTheLoop;
    const auto clickClose = [](TFSestCanvas* form) {
        QMetaObject::invokeMethod(
            form->BBClose, [b = form->BBClose] { b->click(); }, Qt::QueuedConnection);
    };
    const auto recompute = [](TFSestCanvas*) {
        QMetaObject::invokeMethod(
            qApp, [] { CloseCanvasReports(); }, Qt::QueuedConnection);
    };
    struct Case {
        const char* name;
        std::string table;
        ResultView view;
        const char* id;
        std::function<void(TFSestCanvas*)> close;
        const char* page; // drawn with the close waiting: the rows callback of this page yields
    };
    const Case cases[] = {
        {"felling deviations, Zavřít", fellingDeviationsTable("TBDuvTO.DB", 2, true),
         ResultView::FellingDeviations, "SCDuvTO", clickClose, "SBNext"},
        {"tending, recomputation", tendingDescription({6, 6, 6, 6, 5}), ResultView::Tending, "SCVych",
         recompute, "SBLast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.table);
        showResultView(c.view);
        QPointer<TFSestCanvas> form = reportForm(c.id);
        ASSERT_TRUE(form);
        ASSERT_EQ(form->PageIndex.size(), 2u);
        c.close(form);
        form->SBOnClick(c.page);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->CurrentPageIndex, 1);
        runTheLoop();
        EXPECT_FALSE(form);
        EXPECT_FALSE(CanvasReportOpen(c.id));
    }

    // A recomputation while the report opens: no form is left.
    writeTable6(3);
    recompute(nullptr);
    showResultView(ResultView::Table6);
    runTheLoop();
    EXPECT_FALSE(CanvasReportOpen("SCRuxa6"));
    EXPECT_EQ(reportForm("SCRuxa6"), nullptr);

    // "Zavřít" while the print notice shows: no page is printed.
    showResultView(ResultView::Table6);
    QPointer<TFSestCanvas> form = reportForm("SCRuxa6");
    ASSERT_TRUE(form);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(box.dir.file("closed.pdf")));
    setReportPrinter(&printer);
    clickClose(form);
    form->BBTiskClick();
    EXPECT_FALSE(form);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(box.dir.file("closed.pdf"))));
    EXPECT_FALSE(reportPrinterBusy());
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    dialogs.onProcessMessages = nullptr;
}

// A page or print click waiting in the message loop when the report closes is handled in the
// turn of the loop that the close runs; it finds the report's controls dead and reads nothing of
// the closed query, so no box is shown.
TEST_F(CanvasReports, AClickHandledWhileTheReportClosesDoesNothing) {
    dialogs.onProcessMessages = runTheLoop;
    writeTable6(48);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(box.dir.file("closing.pdf")));
    setReportPrinter(&printer);
    for (const char* button : {"SBNext", "BBTisk"}) {
        SCOPED_TRACE(button);
        showResultView(ResultView::Table6);
        QPointer<TFSestCanvas> form = reportForm("SCRuxa6");
        ASSERT_TRUE(form);
        ASSERT_EQ(form->PageIndex.size(), 2u);
        auto* b = form->findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        QMetaObject::invokeMethod(
            b, [b] { b->click(); }, Qt::QueuedConnection);
        form->close();
        runTheLoop();
        EXPECT_FALSE(form);
        EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(box.dir.file("closing.pdf"))));
    dialogs.onProcessMessages = nullptr;
}

} // namespace
} // namespace ruxa

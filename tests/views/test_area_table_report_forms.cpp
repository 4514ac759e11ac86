// The area table's three reports: the mode's fields and captions, values shown only above zero,
// the compartment's categories, the rule where Podtrz changes, page numbers, the summary on its
// own query, texts kept apart and within the rules, and the computed check.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <sstream>

#include "platform/dialogs.h"
#include "platform/text.h"
#include "state/components.h"
#include "state/result_view_registry.h"
#include "state/shell_state.h"
#include "views/forms/area_table_report.h"
#include "views/forms/print_frame.h"
#include "views/forms/result_views.h"
#include "views/pdf_pages.h"
#include "views/recording_device.h"
#include "views/views_test_support.h"

namespace ruxa {
namespace {

// What the modal preview showed: the trimmed texts of each page and the rules' bands.
struct Seen {
    std::string pdfInfo; // of the pages printed from the preview, when a PDF was asked for
    std::vector<std::vector<std::string>> pages;
    std::vector<int> rules; // per page, bands of the Podtrz rule
    bool query1 = false, query2 = false;
};

Seen preview(ResultView view, const std::string& pdf = {}) {
    Seen seen;
    QTimer::singleShot(0, [&seen, pdf] {
        auto* p = qobject_cast<BandedPreview*>(QApplication::activeModalWidget());
        if (!p) return;
        for (size_t i = 0; i < p->Pages.size(); ++i) {
            seen.pages.push_back(testing::recordedTexts(
                [&](QPainter& canvas) { p->DrawPageOn(canvas, static_cast<int>(i)); }));
            int rules = 0;
            for (const PlacedBand& b : p->Pages[i].bands) rules += b.band->heightMm == 1;
            seen.rules.push_back(rules);
        }
        seen.query1 = FPloRep1 && FPloRep1->Query1 && FPloRep1->Query1->active();
        seen.query2 = FPloRep1 && FPloRep1->Query2 && FPloRep1->Query2->active();
        if (!pdf.empty()) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            setReportPrinter(&printer);
            p->Print->click();
            setReportPrinter(nullptr);
            seen.pdfInfo = testing::run("pdfinfo", {QString::fromStdString(pdf)}).value_or("");
        }
        p->accept();
    });
    showResultView(view);
    return seen;
}

const auto has = testing::hasText;

// What the first page of a report's preview draws, texts with their places and the rules.
struct DrawnPage {
    std::vector<testing::Drawn> texts;
    std::vector<testing::DrawnLine> lines;
};
DrawnPage firstPage(ResultView view) {
    DrawnPage drawn;
    QTimer::singleShot(0, [&drawn] {
        auto* p = qobject_cast<BandedPreview*>(QApplication::activeModalWidget());
        if (!p) return;
        testing::RecordingDevice device(96);
        {
            QPainter canvas(&device);
            p->DrawPageOn(canvas, 0);
        }
        drawn.texts = device.engine.texts;
        drawn.lines = device.engine.lines;
        p->accept();
    });
    showResultView(view);
    return drawn;
}

class AreaTableReport : public ::testing::Test {
protected:
    AreaTableReport() { testing::application(); }
    void SetUp() override {
        registerResultViews();
        testing::writeComputedRecord(box.work, "PlT_", "210001", "LHC Horka", "2012", "2021");
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Compartment rows: TOdd, Podtrz, Odd, Plo1 (its acreage is twice the area), Kat1.
    void writeAreaTable(int rows, int rowsPerCompartment = 2) {
        std::ostringstream d;
        d << "table TABPLOCH.DB\nfields Podtrz:A1 TOdd:A10 Vlastnik:I Katastr:I Odd:I Dil:A1 Por:A1";
        for (int i = 1; i <= 7; ++i) d << " Kat" << i << ":A4";
        d << " KodBe:A4 PozBe:A20 KodJOP:I KultJOP:I PozJOP:A20 KodOP:A4";
        for (const char* f :
             {"PorPlo", "PorVymera", "PloBe", "VymeraBe", "PloJOP", "VymeraJOP", "CelPlo", "CelVymera"})
            d << " " << f << ":N";
        for (int i = 1; i <= 7; ++i) d << " Plo" << i << ":N Vymera" << i << ":N";
        for (const char* f :
             {"RP", "NC", "SK", "LS", "SP", "PR", "OP", "DB", "ZC", "VP", "HP", "ZP", "NP", "DJP"})
            d << " " << f << ":N Vymera" << f << ":N";
        d << "\nTOdd | Podtrz | Katastr | Vlastnik | Odd | Dil | Por | Kat1 | Kat2 | Plo1 | Vymera1 | Plo2 | "
             "Vymera2 | "
             "PloBe | VymeraBe | KodBe | CelPlo | CelVymera\n";
        for (int r = 0; r < rows; ++r) {
            const int odd = r / rowsPerCompartment + 1;
            d << odd << " | " << (odd % 2 ? "A" : "B") << " | 600001 | 1 | " << odd << " | a | "
              << r % rowsPerCompartment + 1
              << " | 10 | 21a | 1,75 | 3,5 | 0 | 0 | 0,5 | 0,25 | BZ | 2,25 | 3,75\n";
        }
        d << "end\n";
        d << "table TABPLOSU.DB\nfields Katastr:I Vlastnik:I Kateg:A4 Katastr_Jmeno:A40 Vlastnik_Jmeno:A40 "
             "PorPlo:N "
             "Bezlesi:N Jine:N Ostatni:N Celkem:N PorVymera:N BezlesiVymera:N JineVymera:N OstatniVymera:N "
             "CelkemVymera:N\n"
             "Katastr | Vlastnik | Kateg | Katastr_Jmeno | PorPlo | PorVymera | Bezlesi | Celkem | "
             "CelkemVymera\n"
             "600001  | 1        | 10    | Horka         | 12,5   | 13,25     | 0       | 12,5   | 13,25\n"
             "end\n";
        testing::writeResultFixture(box.work, d.str());
    }
    ScriptedDialogs dialogs;
    testing::ViewsSandbox box;
};

TEST_F(AreaTableReport, TheLeftPageShowsAcreagesUntilAreasAreChosen) {
    writeAreaTable(4);
    Seen seen = preview(ResultView::AreaTableLeftPage);
    ASSERT_EQ(seen.pages.size(), 1u);
    const auto& p = seen.pages[0];
    for (const char* s :
         {"Tabulka: 8", "Plochová tabulka", "-  levá strana", "210001", "LHC Horka", "2012-2021",
          "Porostní půda - výměra", "Kategorie a subkategorie", "10", "21a", "3,50", "Stránka číslo:", "1"})
        EXPECT_TRUE(has(p, s)) << s;
    EXPECT_FALSE(has(p, "1,75"));
    EXPECT_FALSE(has(p, "0,00")); // the second category holds 0: an empty cell
    // Podtrz changes between the compartments A and B: one rule, and one after the last row.
    EXPECT_EQ(seen.rules[0], 2);
    EXPECT_TRUE(seen.query1);
    EXPECT_FALSE(seen.query2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormOfClassExists("TFPloRep1")); // closed with its preview

    glo().AreaTableMode = 0;
    seen = preview(ResultView::AreaTableRightPage);
    ASSERT_EQ(seen.pages.size(), 1u);
    for (const char* s : {"-  pravá strana", "plocha", "Plocha", "0,50", "BZ", "2,25", "13", "21"})
        EXPECT_TRUE(has(seen.pages[0], s)) << s;
    EXPECT_FALSE(has(seen.pages[0], "3,75"));
}

TEST_F(AreaTableReport, TheSummaryRunsOnItsOwnQuery) {
    writeAreaTable(2);
    const Seen seen = preview(ResultView::AreaTableSummary);
    ASSERT_EQ(seen.pages.size(), 1u);
    for (const char* s : {"Tabulka: 9", "Sumář plochové tabulky", "Porostní výměra", "Horka", "13,25"})
        EXPECT_TRUE(has(seen.pages[0], s)) << s;
    EXPECT_FALSE(has(seen.pages[0], "0,00"));
    EXPECT_FALSE(seen.query1);
    EXPECT_TRUE(seen.query2);
}

// Texts on one line stand at least a millimetre apart, and none runs past the right end of the rules.
TEST_F(AreaTableReport, TextsStandApartAndWithinTheRules) {
    writeAreaTable(2);
    const double mm = 96 / 25.4;
    for (ResultView view :
         {ResultView::AreaTableLeftPage, ResultView::AreaTableRightPage, ResultView::AreaTableSummary}) {
        SCOPED_TRACE(static_cast<int>(view));
        const DrawnPage page = firstPage(view);
        ASSERT_FALSE(page.texts.empty());
        double ruleEnd = 0;
        for (const testing::DrawnLine& l : page.lines)
            for (const QPointF& pt : l.points) ruleEnd = std::max(ruleEnd, pt.x());
        for (size_t i = 0; i < page.texts.size(); ++i) {
            const testing::Drawn& a = page.texts[i];
            if (trim(a.text).empty()) continue;
            EXPECT_LE(a.right, ruleEnd + 1) << a.text;
            for (size_t j = i + 1; j < page.texts.size(); ++j) {
                const testing::Drawn& b = page.texts[j];
                if (trim(b.text).empty()) continue;
                const bool sameLine = a.topLeft.y() < b.end.y() && b.topLeft.y() < a.end.y();
                const bool apart = a.right + mm <= b.topLeft.x() || b.right + mm <= a.topLeft.x();
                EXPECT_TRUE(!sameLine || apart) << "\"" << a.text << "\" and \"" << b.text << "\"";
            }
        }
    }
}

TEST_F(AreaTableReport, PagesAreNumberedAndCarryTheirHeader) {
    writeAreaTable(60, 3);
    const Seen seen = preview(ResultView::AreaTableLeftPage, box.dir.file("area.pdf"));
    ASSERT_GE(seen.pages.size(), 2u);
    // Printed from the preview: every page of it.
    EXPECT_NE(seen.pdfInfo.find("Pages:           " + std::to_string(seen.pages.size())), std::string::npos)
        << seen.pdfInfo;
    EXPECT_TRUE(has(seen.pages[1], "2"));
    EXPECT_TRUE(has(seen.pages[1], "Stránka číslo:"));
    EXPECT_TRUE(has(seen.pages[1], "Porostní půda - výměra"));
}

// A close of the preview waiting in the print notice's turn of the message loop hides the
// preview, which its opener frees later: the job prints nothing.
TEST_F(AreaTableReport, APreviewClosedWhileThePrintNoticeShowsPrintsNothing) {
    writeAreaTable(2);
    const QString pdf = QString::fromStdString(box.dir.file("closed.pdf"));
    bool printed = false;
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<BandedPreview*>(QApplication::activeModalWidget());
        if (!p) return;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        setReportPrinter(&printer);
        dialogs.onProcessMessages = [p] { p->Close->click(); };
        p->Print->click();
        dialogs.onProcessMessages = nullptr;
        setReportPrinter(nullptr);
        printed = QFile::exists(pdf);
        p->accept();
    });
    showResultView(ResultView::AreaTableLeftPage);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

TEST_F(AreaTableReport, AnotherUnitsTableOpensNothing) {
    writeAreaTable(2);
    testing::writeComputedRecord(box.work, "PlT_", "210002", "LHC Doubrava", "2012", "2021");
    showResultView(ResultView::AreaTableLeftPage);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Dosud nebyl proveden výpočet !!!"});
    EXPECT_FALSE(FormOfClassExists("TFPloRep1"));
}

} // namespace
} // namespace ruxa

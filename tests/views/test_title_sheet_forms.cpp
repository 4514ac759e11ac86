// The title sheet on a recording painter: the page origin 0.2 inch above and left of the canvas,
// the offices and regions block growing with its lines while the fixed parts stay, the maximum
// fellings of the unit header centred in the summary row, and the pens of the boxes.

#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include "platform/format.h"
#include "platform/ini_file.h"
#include "views/computed_check.h"
#include "views/forms/canvas_text.h"
#include "views/forms/title_sheet_forms.h"
#include "views/forms_test_support.h"

namespace ruxa {
namespace {

using testing::Drawn;
using testing::DrawnLine;
using testing::findText;
using testing::RecordingDevice;

class FellingHeaderUnit : public testing::StubForestUnit {
public:
    LhcHeaderFields GetLHC() override {
        LhcHeaderFields h;
        h.ETAT = 61000;
        h.ETAT_TO = 45000;
        return h;
    }
};

class TitleSheet : public testing::ResultForms {
protected:
    void SetUp() override {
        ResultForms::SetUp();
        box.writeTable1();
        setForestUnitFactory([] { return std::make_unique<FellingHeaderUnit>(); });
    }
    // The sheet drawn at 96 dpi with the given further office lines.
    void draw(const char* office1, const char* office2) {
        IniFile ini(box.work + "Ruxa.ini");
        ini.writeString("Vypoctene LHC", "A1_LES_URAD1", office1);
        ini.writeString("Vypoctene LHC", "A1_LES_URAD2", office2);
        ini.writeString("Vypoctene LHC", "A1_LES_OBL", "Podkrkonoší");
        ASSERT_TRUE(IsTable1Computed());
        QPainter painter(&device);
        form.DrawTitleSheet(painter);
    }
    TFRuxa0 form;
    RecordingDevice device{96};
};

TEST_F(TitleSheet, NegativeMarginsMoveThePageOriginUpAndLeft) {
    draw("", "");
    const TOMira& m = form.Measure;
    EXPECT_EQ(m.LeftMargin, -19);
    EXPECT_EQ(m.TopMargin, -19);
    const auto& texts = device.engine.texts;
    // One inch from the origin is 96 - 19 = 77 pixels on the canvas.
    const Drawn* title = findText(texts, "Tabulka: 0");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->topLeft.x(), 77, 0.5);
    EXPECT_NEAR(title->topLeft.y(), 77, 0.5);
    EXPECT_TRUE(title->bold);
    const Drawn* plan = findText(texts, "LESNÍ HOSPODÁŘSKÝ PLÁN");
    ASSERT_NE(plan, nullptr);
    EXPECT_NEAR(plan->topLeft.x(), 3 * 96 - 19, 0.5);
    EXPECT_NEAR(plan->topLeft.y(), std::round(1.8 * 96 - 19), 0.5);
    // The maximum fellings centred in the summary row, a zero drawn as 0.
    for (auto [text, col] : {std::pair{"61000", 44.25}, std::pair{"45000", 53.75}, std::pair{"0", 63.25}}) {
        const Drawn* d = nullptr;
        for (const Drawn& t : texts)
            if (t.text == text && std::abs(t.topLeft.y() - m.YRow(51)) < 0.5 &&
                std::abs(t.topLeft.x() - m.XCol(col)) < 30)
                d = &t;
        ASSERT_NE(d, nullptr) << text;
        EXPECT_NEAR((d->topLeft.x() + d->right) / 2, m.XCol(col), 1.0) << text;
    }
    // The ownership frame in three line units, its rulings in one.
    const int u = m.XCol(0.1) - m.XCol(0);
    bool frame = false, ruling = false;
    for (const DrawnLine& l : device.engine.lines) {
        if (l.points.size() == 5 && l.points[0] == QPointF(m.XCol(54), m.YRow(26.5)))
            frame = l.width == 3 * u;
        if (l.points.size() == 2 && l.points[0] == QPointF(m.XCol(54), m.YRow(28.5))) ruling = l.width == u;
    }
    EXPECT_TRUE(frame);
    EXPECT_TRUE(ruling);
}

TEST_F(TitleSheet, TheOfficeBlockGrowsAndTheFixedPartsStay) {
    struct Case {
        const char* office1;
        const char* office2;
        int steps;
    };
    for (const Case& c :
         {Case{"", "", 1}, Case{"Městský úřad Jičín", "Obecní úřad Lázně", 3}, Case{"  ", "Úřad", 2}}) {
        SCOPED_TRACE(c.steps);
        device.engine.texts.clear();
        draw(c.office1, c.office2);
        const auto& texts = device.engine.texts;
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(11); // Arial 8 at 96 dpi
        const int step = static_cast<int>(roundHalfEvenInt(1.2 * QFontMetrics(f).height()));
        const int first = static_cast<int>(std::round(2.5 * 96 - 19));
        const Drawn* office = findText(texts, "Krajský úřad");
        ASSERT_NE(office, nullptr);
        EXPECT_NEAR(office->topLeft.x(), 2 * 96 - 19, 0.5);
        EXPECT_NEAR(office->topLeft.y(), first, 0.5);
        const Drawn* region = findText(texts, "Lesní oblast:");
        ASSERT_NE(region, nullptr);
        EXPECT_NEAR(region->topLeft.x(), 77, 0.5);
        EXPECT_NEAR(region->topLeft.y(), first + c.steps * step, 0.5);
        const Drawn* name = findText(texts, "Podkrkonoší");
        ASSERT_NE(name, nullptr);
        EXPECT_NEAR(name->topLeft.y(), region->topLeft.y(), 0.5);
        const Drawn* fixed = findText(texts, "Druh vlastnictví");
        ASSERT_NE(fixed, nullptr);
        EXPECT_NEAR(fixed->topLeft.y(), form.Measure.YRow(29), 0.5);
    }
}

TEST_F(TitleSheet, GermanChangesOnlyThePlanTitleAndValidity) {
    glo().GermanCaptions = true;
    draw("", "");
    const auto& texts = device.engine.texts;
    EXPECT_NE(findText(texts, "FORSTEINRICHTUNGSPLAN"), nullptr);
    EXPECT_NE(findText(texts, "FEP-Gültigkeit:"), nullptr);
    EXPECT_NE(findText(texts, "Tabulka: 0"), nullptr);
    EXPECT_NE(findText(texts, "Maximální celková výše těžeb"), nullptr);
    EXPECT_EQ(findText(texts, "Platnost LHP:"), nullptr);
}

TEST_F(TitleSheet, TheViewShowsTheSheetOnce) {
    showResultView(ResultView::TitleSheet);
    ASSERT_NE(FRuxa0, nullptr);
    TFRuxa0* first = FRuxa0;
    showResultView(ResultView::TitleSheet);
    EXPECT_EQ(FRuxa0, first);
    EXPECT_EQ(FRuxa0->PageImage.size(), QSize(816, 1152));
    EXPECT_EQ(FRuxa0->windowTitle().toStdString(), "LHC Horka");
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

// A close of the open sheet waiting in the print notice's turn of the message loop closes it, and
// its delete comes later: the job prints nothing.
TEST_F(TitleSheet, ASheetClosedWhileThePrintNoticeShowsPrintsNothing) {
    const QString pdf = QString::fromStdString(box.dir.file("closed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    setReportPrinter(&printer);
    showResultView(ResultView::TitleSheet);
    ASSERT_NE(FRuxa0, nullptr);
    dialogs.onProcessMessages = [] {
        if (FRuxa0) FRuxa0->close();
    };
    FRuxa0->BBTisk->click();
    dialogs.onProcessMessages = nullptr;
    EXPECT_EQ(FRuxa0, nullptr);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

} // namespace
} // namespace ruxa

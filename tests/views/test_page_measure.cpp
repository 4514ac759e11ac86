// The page measure: inches, columns and lines to pixels, margins, rounding halves to even.

#include <gtest/gtest.h>

#include "state/shell_state.h"
#include "views/page_measure.h"

namespace ruxa {
namespace {

TEST(PageMeasure, ConvertsInchesColumnsAndLinesAtTheCanvasResolution) {
    struct Case {
        const char* name;
        CanvasMetrics metrics;
        double left, top;
        double value;
        int32_t x, y, xcol, yrow, inches;
    };
    const Case cases[] = {
        // Position 0 is the margin itself.
        {"zero gives the margins", {8, 13, 96}, 0.9, 1.0, 0, 86, 96, 86, 96, 0},
        {"one inch at 96 dpi", {8, 13, 96}, 0.9, 1.0, 1, 182, 192, 94, 109, 96},
        {"one inch at 600 dpi", {50, 83, 600}, 0.9, 1.0, 1, 1140, 1200, 590, 683, 600},
        // -0.2 inch at 96 dpi is -19.2: margins of -19 pixels, X(1) = 77.
        {"negative margins", {8, 13, 96}, -0.2, -0.2, 1, 77, 77, -11, -6, 96},
        // 2.5 and 7.5 pixels round to the even neighbours 2 and 8.
        {"halves to even", {5, 5, 2}, 0, 0, 0.5, 1, 1, 2, 2, 1},
        {"halves to even above", {5, 5, 6}, 0, 0, 1.5, 9, 9, 8, 8, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOMira m;
        m.InitFromCanvas(c.metrics);
        m.SetMargins(c.left, c.top);
        EXPECT_EQ(m.X(c.value), c.x);
        EXPECT_EQ(m.Y(c.value), c.y);
        EXPECT_EQ(m.XCol(c.value), c.xcol);
        EXPECT_EQ(m.YRow(c.value), c.yrow);
        EXPECT_EQ(m.Inches(c.value), c.inches);
    }
}

TEST(PageMeasure, MarginsSetBeforeAnyCanvasAreZeroAndStayInTheOldCanvasPixels) {
    TOMira m;
    m.SetMargins(0.75, 0.75);
    EXPECT_EQ(m.LeftMargin, 0);
    m.InitFromCanvas({8, -13, 96}); // a negative font height counts by its size
    EXPECT_EQ(m.LineHeight, 13);
    m.SetMargins(0.75, 0.75);
    EXPECT_EQ(m.X(0), 72);
    // A printer canvas: the margins keep the screen's pixels until they are set again.
    m.InitFromCanvas({50, 83, 600});
    EXPECT_EQ(m.X(1), 672);
    m.SetMargins(0.75, 0.75);
    EXPECT_EQ(m.X(1), 1050);
}

TEST(PageMeasure, TableFormMeasureStartsAtThePrintMarginsAndAddsItsOffsets) {
    TTableMeasure m;
    m.YOffset = 7;
    m.InitMeasure({8, 13, 96});
    EXPECT_EQ(m.XCol(0), 72);
    EXPECT_EQ(m.YRow(0), 72);
    m.XOffset = 0.5;
    m.YOffset = 2.5;
    EXPECT_EQ(m.XCol(1), 80); // 8 + 72 + 0.5 = 80.5 -> 80
    EXPECT_EQ(m.YRow(1), 88); // 13 + 72 + 2.5 = 87.5 -> 88
}

} // namespace
} // namespace ruxa

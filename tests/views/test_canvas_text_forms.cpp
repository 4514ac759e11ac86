// The canvas text kit on a recording painter: right-aligned and centred texts and numbers with the
// decimal comma, turned text that leaves the font as it was, and the pens of the line scale.

#include <gtest/gtest.h>

#include <QPen>

#include "state/shell_state.h"
#include "views/forms/canvas_text.h"
#include "views/recording_device.h"

namespace ruxa {
namespace {

using testing::Drawn;
using testing::RecordingDevice;

// Each drawing test paints on a RecordingDevice, which keeps every text with its position, and the
// checks read those records. The alignment tests hand a lambda to paint, which sets the font, runs
// it and returns the last text with its width, so expected positions follow from the measured
// width and not from fixed pixels. The other tests need the painter's state or several resolutions
// and set up their own. The pen test works on a bare QPen and the shared LineScale of glo().
struct Painted {
    Drawn text;
    int width = 0; // TextWidth of the drawn text
};

// Draws in Arial 10 at 96 dpi. When nothing was drawn the result keeps an empty text and width 0,
// so the callers' text checks fail without reading an empty list.
template <typename F> Painted paint(F draw) {
    testing::application();
    RecordingDevice device(96);
    Painted out;
    {
        QPainter canvas(&device);
        SetCanvasFont(canvas, "Arial", 10);
        draw(canvas);
        // Measured while the painter is still active and carries its font, since the width depends
        // on both.
        if (!device.engine.texts.empty()) out.width = TextWidth(canvas, device.engine.texts.back().text);
    }
    if (!device.engine.texts.empty()) out.text = device.engine.texts.back();
    return out;
}

TEST(CanvasText, RightAlignedTextsEndAtXWithTheirFormatsBlanks) {
    struct Case {
        const char* name;
        std::function<void(QPainter&)> draw;
        const char* text;
    };
    const Case cases[] = {
        {"a text", [](QPainter& c) { TextOutRight(c, 300, 40, "abc"); }, "abc"},
        {"a number wider than its width", [](QPainter& c) { TextOutRightInt(c, 300, 40, 123456, "4"); },
         "123456"},
        {"a padded number", [](QPainter& c) { TextOutRightInt(c, 300, 40, 12, "5"); }, "   12"},
        {"a float with the decimal comma", [](QPainter& c) { TextOutRightFloat(c, 300, 40, 1234.5, "10.2"); },
         "   1234,50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painted p = paint(c.draw);
        EXPECT_EQ(p.text.text, c.text);
        // The left edge plus the full width must give x, so padding blanks count: "1234,50" has 7
        // characters and the width 10 puts three blanks before it.
        EXPECT_EQ(p.text.topLeft.x() + p.width, 300);
        EXPECT_EQ(p.text.topLeft.y(), 40);
    }
}

TEST(CanvasText, CentredTextsAreTrimmedAndLeaveTheOddPixelRightOfX) {
    struct Case {
        const char* name;
        std::function<void(QPainter&)> draw;
        const char* text;
    };
    const Case cases[] = {
        {"a text with blanks", [](QPainter& c) { TextOutCentred(c, 200, 10, "  12  "); }, "12"},
        {"an integer", [](QPainter& c) { TextOutCentredInt(c, 200, 10, 7, "6"); }, "7"},
        {"a float", [](QPainter& c) { TextOutCentredFloat(c, 200, 10, 0.5, "8.1"); }, "0,5"},
        {"an odd width", [](QPainter& c) { TextOutCentred(c, 200, 10, "iii"); }, "iii"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painted p = paint(c.draw);
        EXPECT_EQ(p.text.text, c.text);
        // The integer division drops the half pixel: a width of 9 starts at 196 and ends at 205, 4
        // pixels left of x and 5 right of it.
        EXPECT_EQ(p.text.topLeft.x(), 200 - p.width / 2);
    }
}

TEST(CanvasText, TurnedTextReadsUpwardsAndLeavesTheFont) {
    testing::application();
    RecordingDevice device(96);
    QPainter canvas(&device);
    SetCanvasFont(canvas, "Arial", 12, true);
    const QFont before = canvas.font();
    const QTransform transform = canvas.transform();
    // The angle is in tenths of a degree, counted against Qt's clockwise turn: 900 is recorded as
    // -90.
    TextOutAngle(canvas, 50, 400, 900, "Kategorie");
    EXPECT_EQ(canvas.font(), before);
    EXPECT_EQ(canvas.transform(), transform);
    canvas.end();
    ASSERT_EQ(device.engine.texts.size(), 1u);
    const Drawn& d = device.engine.texts[0];
    EXPECT_NEAR(d.angle, -90, 0.01);
    EXPECT_NEAR(d.topLeft.x(), 50, 0.01);
    EXPECT_NEAR(d.topLeft.y(), 400, 0.01);
    EXPECT_LT(d.end.y(), 400 - 50); // the text runs up the page
}

TEST(CanvasText, FontsAreSizedInPointsAtTheDeviceResolution) {
    testing::application();
    // Pixels are size * dpi / 72, rounded: 10 at 96 dpi is 13.33, so 13, and 8 is 10.67, so 11.
    for (auto [dpi, size, pixels] :
         {std::tuple{96, 10, 13}, std::tuple{96, 8, 11}, std::tuple{600, 10, 83}, std::tuple{600, 12, 100}}) {
        RecordingDevice device(dpi);
        QPainter canvas(&device);
        SetCanvasFont(canvas, "Courier New", size);
        EXPECT_EQ(canvas.font().pixelSize(), pixels) << dpi << " dpi, size " << size;
        EXPECT_EQ(canvas.font().family().toStdString(), "Liberation Mono");
        CanvasMetrics m = MetricsOf(canvas);
        EXPECT_EQ(m.pixelsPerInch, dpi);
        EXPECT_EQ(m.fontHeight, pixels);
        EXPECT_EQ(m.charWidth, TextWidth(canvas, "0"));
    }
}

TEST(CanvasText, PensFollowTheLineScale) {
    QPen pen;
    SetPenScaled(pen);
    // Reads the LineScale the process starts with, so it has to come before the assignments below.
    EXPECT_EQ(pen.width(), 0); // before table 1 is painted: the device's thinnest line
    glo().LineScale = 1;
    SetPenScaled2(pen);
    EXPECT_EQ(pen.width(), 2);
    glo().LineScale = 5;
    SetPenScaled4(pen);
    EXPECT_EQ(pen.width(), 20);
    SetPenScaled(pen);
    EXPECT_EQ(pen.width(), 5);
    // The scale is still 5 here, so a width of 1 shows that this pen ignores it.
    SetPenOnePixel(pen);
    EXPECT_EQ(pen.width(), 1);
}

} // namespace
} // namespace ruxa

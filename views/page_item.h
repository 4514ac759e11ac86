#pragma once
// The drawing vocabulary of every result page: a text or a polyline placed in character columns
// and text lines of the page measure, which the painter turns into pixels of whatever canvas it
// paints. Plain values; nothing here fails.

#include <string>
#include <utility>
#include <vector>

namespace ruxa {

// OnePixel, Scaled2 and Scaled4 follow the shared line scale; DeviceThin is the device's
// resolution / 125 pixels; Columns is `penColumns` character columns of the measure; TwoPixels is
// 2 pixels on every device.
enum class PenKind { OnePixel, Scaled2, Scaled4, DeviceThin, Columns, TwoPixels };

// One drawing step of a page, in columns and lines of the page measure.
struct PageItem {
    enum Kind { Text, Line } kind = Text;
    // Text: its top-left corner (right-aligned texts: its top-right corner), the font and size.
    double col = 0, line = 0;
    std::string text;
    int size = 10;
    bool bold = false;
    bool right = false;
    bool vertical = false;
    bool italic = false;
    // Line: a polyline through the points (column, line), with a pen width and style.
    std::vector<std::pair<double, double>> points;
    PenKind pen = PenKind::OnePixel;
    bool dotted = false;
    double penColumns = 0;
};

} // namespace ruxa

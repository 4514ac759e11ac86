#pragma once
// The page measure of drawn result pages: inches, character columns and text lines of the canvas
// font turned into device pixels, so that one drawing routine lays out the screen image and a
// printer page alike. The measure holds only numbers taken from the last canvas it was given;
// rounding is halves to even throughout.

#include <cstdint>

namespace ruxa {

// What a measure takes from a canvas: the pixel width of "0" in the canvas font, the font's
// height in pixels (absolute) and the resolution the font is sized for.
struct CanvasMetrics {
    double charWidth = 0;
    double fontHeight = 0;
    int32_t pixelsPerInch = 0;
};

class TOMira {
public:
    TOMira() = default; // every field zero

    // Takes the canvas's font metrics; the margins stay as they were (in the old canvas's pixels).
    void InitFromCanvas(const CanvasMetrics& m);
    // Margins in inches, turned into pixels at the present resolution.
    void SetMargins(double Left, double Top);

    int32_t Inches(double Value) const; // a length, no margin
    int32_t X(double Value) const;      // inches right of the left margin
    int32_t Y(double Value) const;      // inches below the top margin
    int32_t XCol(double Column) const;  // x of a character column
    int32_t YRow(double Line) const;    // y of the top of a text line

    double CharWidth = 0;
    double LineHeight = 0;
    int32_t PixelsPerInch = 0;
    int32_t LeftMargin = 0;
    int32_t TopMargin = 0;
};

// The measure of a drawn table form: a TOMira with an x and a y offset (pixels) that columns and
// lines add before rounding. InitMeasure sets the shell's print margins and clears the offsets.
class TTableMeasure : public TOMira {
public:
    void InitMeasure(const CanvasMetrics& m);
    int32_t XCol(double Column) const;
    int32_t YRow(double Line) const;

    double XOffset = 0;
    double YOffset = 0;
};

// Round as the drawn pages use it: halves to the even neighbour, into the 32-bit range.
int32_t roundPixel(double v);

} // namespace ruxa

#pragma once
// The canvas text kit: fonts sized as Windows sizes them (points at the device's resolution,
// rounded to whole pixels), the metrics a page measure takes from a painter, texts placed by their
// top edge, right-aligned and centred on an x, formatted numbers with the decimal comma, text
// turned by an angle, and the pen widths that follow the device through the shared line scale.

#include <cstdint>
#include <string>

#include "views/page_measure.h"

class QPainter;
class QPen;

namespace ruxa {

// The font in the family DrawnFontFamily gives for `name`, `size` points at the canvas's resolution.
void SetCanvasFont(QPainter& canvas, const std::string& name, int size, bool bold = false);
// The resolution the painter's fonts are sized for.
int32_t CanvasPixelsPerInch(QPainter& canvas);
// Width of "0", the font's pixel height and the resolution, for TOMira::InitFromCanvas.
CanvasMetrics MetricsOf(QPainter& canvas);
int32_t TextWidth(QPainter& canvas, const std::string& text);

// The text's top-left corner at (X, Y).
void TextOut(QPainter& canvas, int32_t X, int32_t Y, const std::string& text);
// Width is the width-and-precision of a format ("10.2", "4"); blanks the format puts in front stay.
void TextOutRight(QPainter& canvas, int32_t X, int32_t Y, const std::string& text);
void TextOutRightInt(QPainter& canvas, int32_t X, int32_t Y, int32_t value, const std::string& width);
void TextOutRightFloat(QPainter& canvas, int32_t X, int32_t Y, double value, const std::string& width);
// Trimmed first; an odd width leaves its extra pixel right of X.
void TextOutCentred(QPainter& canvas, int32_t X, int32_t Y, const std::string& text);
void TextOutCentredInt(QPainter& canvas, int32_t X, int32_t Y, int32_t value, const std::string& width);
void TextOutCentredFloat(QPainter& canvas, int32_t X, int32_t Y, double value, const std::string& width);
// Turned by Angle tenths of a degree counter-clockwise about (X, Y); the font is left as it was.
void TextOutAngle(QPainter& canvas, int32_t X, int32_t Y, int32_t Angle, const std::string& text);

// Pen widths: 1 pixel, and one, two and four line units of the shared line scale.
void SetPenOnePixel(QPen& pen);
void SetPenScaled(QPen& pen);
void SetPenScaled2(QPen& pen);
void SetPenScaled4(QPen& pen);

} // namespace ruxa

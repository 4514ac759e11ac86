/*
 * Sets fonts and pens and draws text on a QPainter by its top edge, which Qt places by the
 * baseline. The right-aligned and centred variants measure the text, shift X and end in TextOut;
 * the number variants format first and then take the same path. Widths come from the painter's
 * current font, so the font must be set before anything is measured or placed.
 */
#include "views/forms/canvas_text.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include "platform/format.h"
#include "platform/text.h"
#include "state/shell_state.h"

namespace ruxa {

namespace {
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

int32_t CanvasPixelsPerInch(QPainter& canvas) {
    QPaintDevice* d = canvas.device();
    // A painter with no device counts as 96 dots per inch.
    return d ? d->logicalDpiY() : 96;
}

void SetCanvasFont(QPainter& canvas, const std::string& name, int size, bool bold) {
    QFont f(qs(DrawnFontFamily(name)));
    // At 96 per inch, 12 points give 16 pixels and 10 points give 13.33, rounded to 13. The lower
    // bound of 1 is there because Qt rejects a pixel size of zero or less.
    f.setPixelSize(std::max<int>(
        1, static_cast<int>(roundHalfAwayFromZeroInt(size * CanvasPixelsPerInch(canvas) / 72.0))));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferMatch);
    canvas.setFont(f);
}

CanvasMetrics MetricsOf(QPainter& canvas) {
    CanvasMetrics m;
    m.charWidth = TextWidth(canvas, "0");
    // Needs a font sized in pixels, as SetCanvasFont leaves it; Qt returns -1 for one sized in
    // points.
    m.fontHeight = canvas.font().pixelSize();
    m.pixelsPerInch = CanvasPixelsPerInch(canvas);
    return m;
}

int32_t TextWidth(QPainter& canvas, const std::string& text) {
    return canvas.fontMetrics().horizontalAdvance(qs(text));
}

void TextOut(QPainter& canvas, int32_t X, int32_t Y, const std::string& text) {
    canvas.drawText(QPoint(X, Y + canvas.fontMetrics().ascent()), qs(text));
}

void TextOutRight(QPainter& canvas, int32_t X, int32_t Y, const std::string& text) {
    TextOut(canvas, X - TextWidth(canvas, text), Y, text);
}
void TextOutRightInt(QPainter& canvas, int32_t X, int32_t Y, int32_t value, const std::string& width) {
    TextOutRight(canvas, X, Y, Format("%" + width + "d", {int64_t(value)}));
}
void TextOutRightFloat(QPainter& canvas, int32_t X, int32_t Y, double value, const std::string& width) {
    TextOutRight(canvas, X, Y, Format("%" + width + "f", {value}));
}

void TextOutCentred(QPainter& canvas, int32_t X, int32_t Y, const std::string& text) {
    // Trimming also drops the blanks that a format width puts in front, which would push a number
    // off centre.
    std::string t = trim(text);
    TextOut(canvas, X - TextWidth(canvas, t) / 2, Y, t);
}
void TextOutCentredInt(QPainter& canvas, int32_t X, int32_t Y, int32_t value, const std::string& width) {
    TextOutCentred(canvas, X, Y, Format("%" + width + "d", {int64_t(value)}));
}
void TextOutCentredFloat(QPainter& canvas, int32_t X, int32_t Y, double value, const std::string& width) {
    TextOutCentred(canvas, X, Y, Format("%" + width + "f", {value}));
}

void TextOutAngle(QPainter& canvas, int32_t X, int32_t Y, int32_t Angle, const std::string& text) {
    canvas.save();
    canvas.translate(X, Y);
    // Qt turns clockwise for positive angles, hence the minus: 900 becomes -90 degrees.
    canvas.rotate(-Angle / 10.0);
    canvas.drawText(QPoint(0, canvas.fontMetrics().ascent()), qs(text));
    canvas.restore();
}

void SetPenOnePixel(QPen& pen) {
    pen.setWidth(1);
}
void SetPenScaled(QPen& pen) {
    pen.setWidth(static_cast<int>(roundHalfEvenInt(glo().LineScale)));
}
void SetPenScaled2(QPen& pen) {
    // Scaled before rounding, so a LineScale of 1.25 gives 2 here but 1 in SetPenScaled.
    pen.setWidth(static_cast<int>(roundHalfEvenInt(2 * glo().LineScale)));
}
void SetPenScaled4(QPen& pen) {
    pen.setWidth(static_cast<int>(roundHalfEvenInt(4 * glo().LineScale)));
}

} // namespace ruxa

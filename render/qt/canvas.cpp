/*
 * Draws on a QPainter in device pixels, with the pen, brush and font kept as members of the
 * canvas. Drawing calls reach the painter through Handle, which returns the lent one or opens one
 * on the image; paint then loads the pen and brush for outlined shapes, while fills pass the brush
 * directly. Sizes, text metrics and pixel reads go to the paint device instead and open no
 * painter. After Release the next drawing call opens a new painter, and the pen, brush, font and
 * pen position carry over.
 */
#include "render/qt/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace ruxa {

namespace {
QPolygon polygonOf(std::span<const DevicePoint> points) {
    QPolygon polygon(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        polygon.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    return polygon;
}

// The pixels of a rectangle whose right and bottom edges lie outside it; empty when inverted.
QRect pixelsOf(const PixelRect& r) {
    // Left 2 and Right 5 give a width of 3, the columns 2, 3 and 4; QRect::right() then answers 4,
    // not 5.
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}
} // namespace

// Red sits in the low byte, so 0x00FF8000 is blue 255, green 128, red 0. The top byte is ignored.
QColor qColorOf(int32_t color) {
    const auto c = static_cast<uint32_t>(color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

int32_t colorOf(const QColor& color) {
    return int32_t(color.red()) | int32_t(color.green()) << 8 | int32_t(color.blue()) << 16;
}

TCanvas::TCanvas(QPainter& painter) : lent_(&painter) {}
TCanvas::TCanvas(QImage& image) : image_(&image) {}

TCanvas::~TCanvas() {
    Release();
}

// On a null image the painter is still created but never begun, and it stays that way until
// Release.
QPainter* TCanvas::Handle() {
    if (lent_) return lent_;
    if (!own_) {
        own_ = std::make_unique<QPainter>();
        if (!image_->isNull()) own_->begin(image_);
    }
    return own_.get();
}

void TCanvas::Release() {
    own_.reset();
}

QPaintDevice* TCanvas::device() {
    return lent_ ? lent_->device() : image_;
}

// QRect::right() and bottom() name the last pixel inside, so the exclusive edges are built from
// left plus width and top plus height. A fractional clip is widened to whole pixels.
PixelRect TCanvas::ClipRect() {
    if (lent_ && lent_->hasClipping()) {
        const QRect r = lent_->clipBoundingRect().toAlignedRect();
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    QPaintDevice* d = device();
    return d ? PixelRect{0, 0, d->width(), d->height()} : PixelRect{};
}

int TCanvas::LogPixelsX() {
    QPaintDevice* d = device();
    return d ? d->logicalDpiX() : 0;
}

int TCanvas::LogPixelsY() {
    QPaintDevice* d = device();
    return d ? d->logicalDpiY() : 0;
}

// Sets both pen and brush on every call, so nothing left by an earlier call or by the lender of
// the painter shows up in the shape.
QPainter& TCanvas::paint(bool withPen, bool withBrush) {
    QPainter& p = *Handle();
    p.setPen(withPen ? Pen : QPen(Qt::NoPen));
    p.setBrush(withBrush ? Brush : QBrush(Qt::NoBrush));
    return p;
}

void TCanvas::LineTo(int32_t x, int32_t y) {
    const QPoint to(x, y);
    paint(true, false).drawLine(PenPos, to);
    PenPos = to;
}

void TCanvas::Polyline(std::span<const DevicePoint> points) {
    if (points.size() < 2) return;
    paint(true, false).drawPolyline(polygonOf(points));
}

void TCanvas::Polygon(std::span<const DevicePoint> points) {
    if (points.size() < 2) return;
    paint(true, true).drawPolygon(polygonOf(points), Qt::OddEvenFill);
}

// Ring sizes are checked while the path is built and drawing comes last, so a false result leaves
// the surface untouched. Sizes 4 and 3 need seven points, the second ring starting at index 4;
// points beyond the last ring are ignored.
bool TCanvas::PolyPolygon(std::span<const DevicePoint> points, std::span<const int32_t> ringSizes) {
    if (ringSizes.empty()) return false;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    size_t at = 0;
    for (int32_t n : ringSizes) {
        // The test for n below 2 must come first: a negative n cast to size_t would become huge.
        if (n < 2 || at + static_cast<size_t>(n) > points.size()) return false;
        path.addPolygon(polygonOf(points.subspan(at, static_cast<size_t>(n))));
        path.closeSubpath();
        at += static_cast<size_t>(n);
    }
    paint(true, true).drawPath(path);
    return true;
}

// Corners may come in either order. From 10 to 14 the QRect is 3 wide, and a one-pixel pen covers
// columns 10 to 13.
void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    // A stroked rectangle covers its size plus the pen: one less keeps the right and bottom out.
    paint(true, true).drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void TCanvas::FillRect(const PixelRect& r) {
    const QRect pixels = pixelsOf(r);
    if (pixels.isEmpty()) return;
    Handle()->fillRect(pixels, Brush);
}

void TCanvas::FrameRect(const PixelRect& r) {
    const QRect pixels = pixelsOf(r);
    if (pixels.isEmpty()) return;
    QPainter& p = *Handle();
    p.fillRect(QRect(pixels.left(), pixels.top(), pixels.width(), 1), Brush);
    p.fillRect(QRect(pixels.left(), pixels.bottom(), pixels.width(), 1), Brush);
    p.fillRect(QRect(pixels.left(), pixels.top(), 1, pixels.height()), Brush);
    p.fillRect(QRect(pixels.right(), pixels.top(), 1, pixels.height()), Brush);
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QPainter& p = *Handle();
    p.save();
    p.setFont(Font.Face);
    p.setPen(Font.Color);
    // Moving the origin to (x, y) first makes the text turn about its top-left corner. QPainter
    // turns clockwise for positive angles, hence the minus: an escapement of 900 becomes -90
    // degrees.
    p.translate(x, y);
    if (Font.Escapement != 0) p.rotate(-Font.Escapement / 10.0);
    const QFontMetrics metrics(Font.Face, device());
    if (Brush.style() != Qt::NoBrush)
        p.fillRect(QRect(0, 0, metrics.horizontalAdvance(s), metrics.height()), Brush.color());
    // drawText places the baseline, so the ascent moves the text down until its top is at 0.
    p.drawText(QPoint(0, metrics.ascent()), s);
    p.restore();
}

int32_t TCanvas::TextWidth(const std::string& text) {
    return QFontMetrics(Font.Face, device())
        .horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int32_t TCanvas::TextHeight(const std::string&) {
    return QFontMetrics(Font.Face, device()).height();
}

void TCanvas::Draw(int32_t x, int32_t y, const QImage& image) {
    Handle()->drawImage(QPoint(x, y), image);
}

void TCanvas::StretchDraw(const QRect& target, const QImage& image) {
    Handle()->drawImage(target, image);
}

int32_t TCanvas::GetPixel(int32_t x, int32_t y) {
    QPaintDevice* d = device();
    // The device type check is what makes the cast to QImage valid.
    if (!d || d->devType() != QInternal::Image) return -1;
    const auto* image = static_cast<const QImage*>(d);
    if (!image->valid(x, y)) return -1;
    return colorOf(QColor(image->pixel(x, y)));
}

// A one-pixel fill does not depend on the pen's width, as drawing a point would.
void TCanvas::SetPixel(int32_t x, int32_t y, int32_t color) {
    Handle()->fillRect(QRect(x, y, 1, 1), qColorOf(color));
}

} // namespace ruxa

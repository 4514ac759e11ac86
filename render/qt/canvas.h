#pragma once
// The surface a canvas device draws on (TCanvas): a QPainter, either lent by the caller (screen,
// printer, PDF) or opened by the canvas on a QImage, with the pen, brush, font and pen position
// that stay set between drawing calls and are applied to the painter by each call. Neither the
// lent painter nor the image is owned. A canvas on an image opens its painter on first drawing and
// ends it in Release, before the image's bytes are read or written directly.
// Colours travel as 0x00BBGGRR numbers, the form the model files and scripts hold.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPoint>

#include "render/plane_geometry.h"

class QImage;
class QPainter;
class QPaintDevice;
class QRect;

namespace ruxa {

QColor qColorOf(int32_t color);
int32_t colorOf(const QColor& color);

struct TCanvasFont {
    QFont Face;
    QColor Color = Qt::black;
    int32_t Escapement = 0; // tenths of a degree, counter-clockwise from the x axis
};

class TCanvas {
public:
    explicit TCanvas(QPainter& painter);
    explicit TCanvas(QImage& image);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The painter, opened on the image when needed.
    QPainter* Handle();
    void Release();
    QImage* Image() const { return image_; }
    // The surface's bounds (or the painter's clip bounds), right and bottom exclusive.
    PixelRect ClipRect();
    int LogPixelsX();
    int LogPixelsY();

    void MoveTo(int32_t x, int32_t y) { PenPos = QPoint(x, y); }
    // A line from the pen position, which moves to (x, y).
    void LineTo(int32_t x, int32_t y);
    void Polyline(std::span<const DevicePoint> points);
    void Polygon(std::span<const DevicePoint> points);
    // The rings one after the other, filled alternately (holes stay open); false when a ring size
    // does not fit the points or a ring has fewer than two of them.
    bool PolyPolygon(std::span<const DevicePoint> points, std::span<const int32_t> ringSizes);
    // Outlined with the pen and filled with the brush; the right and bottom edges are outside.
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // With the brush; the right and bottom edges are outside.
    void FillRect(const PixelRect& r);
    // A border one pixel wide, painted with the brush.
    void FrameRect(const PixelRect& r);
    // The text's top-left corner at (x, y), turned by the font's escapement; an opaque background
    // of the brush colour unless the brush style is clear.
    void TextOut(int32_t x, int32_t y, const std::string& text);
    int32_t TextWidth(const std::string& text);
    int32_t TextHeight(const std::string& text);
    void Draw(int32_t x, int32_t y, const QImage& image);
    void StretchDraw(const QRect& target, const QImage& image);
    // -1 where the canvas has no pixels to read (a lent painter not on an image).
    int32_t GetPixel(int32_t x, int32_t y);
    void SetPixel(int32_t x, int32_t y, int32_t color);

    QPen Pen{Qt::black, 1};
    QBrush Brush{Qt::white, Qt::SolidPattern};
    TCanvasFont Font;
    QPoint PenPos;

private:
    QPaintDevice* device();
    QPainter& paint(bool withPen, bool withBrush);

    QPainter* lent_ = nullptr;
    QImage* image_ = nullptr;
    std::unique_ptr<QPainter> own_;
};

} // namespace ruxa

#pragma once
// Output devices: the surface an interpret draws on. TDevice declares the drawing, text and
// life-cycle operations in model coordinates and in pixels and owns the page and projection
// that turn one into the other (its two children). TCanvasDevice draws on a TCanvas (not
// owned): lines clipped segment by segment, polylines and polygons through a TBorderBuffer.
// TBitmapDevice draws on a QImage that it owns when OwnsBitmap is set. TDeviceTool shows the
// scale of a device's projection as a property. Drawing never reports a failure: what cannot be
// drawn is left out (a poly-polygon that the painter refuses beeps).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/tools.h"
#include "render/page_projection.h"
#include "render/qt/canvas.h"

class QImage;

namespace ruxa {

class TBorderBuffer;
class TRectEntity;

// An operation that this kind of device does not have.
struct EAbstractError : std::logic_error {
    EAbstractError() : std::logic_error("Abstract Error") {}
};

// The rings of a polygon with holes, outline first, their points one after the other.
struct PolyPolygonPoints {
    std::vector<DevicePoint> points;
    std::vector<int32_t> ringSizes;
    int32_t RingCount() const { return static_cast<int32_t>(ringSizes.size()); }
    int32_t ByteSize() const { return static_cast<int32_t>(points.size() * sizeof(DevicePoint)); }
};

class TDevice : public TOwnerEntity {
    RUXA_CLASS(TDevice)
    // Creates the page and the projection as children.
    TDevice();

    virtual QBrush* GetBrush() { return nullptr; }
    virtual TCanvasFont* GetFont() { return nullptr; }
    virtual QPen* GetPen() { return nullptr; }
    virtual int32_t GetPixel(double, double) { return 0; }
    virtual QPainter* GetHandle() { throw EAbstractError(); }
    virtual void SetBrush(const QBrush*) {}
    virtual void SetFont(const TCanvasFont*) {}
    virtual void SetPen(const QPen*) {}
    // The pen's width := the length in pixels, at least 1.
    virtual void SetPenWidth(double length);
    virtual void SetPixel(int32_t, double, double) {}
    virtual void SetVisible(bool) { throw EAbstractError(); }
    virtual void SetCaption(const std::string&) {}
    virtual int32_t GetTextColor() { return 0; }
    virtual void SetTextColor(int32_t) {}
    virtual void Clear() { throw EAbstractError(); }
    virtual void BeginTransparency(int32_t) {}
    virtual void EndTransparency() {}
    virtual void FillRect(const ModelRect&) {}
    virtual void FrameRect(const ModelRect&) {}
    virtual void Write(const std::string&) { throw EAbstractError(); }
    virtual void WriteLn(const std::string&) { throw EAbstractError(); }
    virtual void SetFontAngle(double) {}
    virtual void LineTo(double, double) {}
    virtual void MoveTo(double, double) {}
    virtual void LineToPixel(int32_t, int32_t) {}
    virtual void MoveToPixel(int32_t, int32_t) {}
    virtual PolyPolygonPoints GetPolyPolygonPoints(TElement*) { return {}; }
    virtual void Polyline(TElement*) {}
    virtual void Polygon(TElement*) {}
    virtual void PolygonWithHoles(TElement*) {}
    virtual void Rectangle(double, double, double, double) {}
    virtual void TextOut(const std::string&, double, double) {}
    virtual void TextOutPixel(int32_t, int32_t, const std::string&) {}
    virtual int32_t TextHeightPixels(const std::string&) { return 0; }
    virtual int32_t TextWidthPixels(const std::string&) { return 0; }
    virtual double TextHeight(const std::string&) { return 0; }
    virtual double TextWidth(const std::string&) { return 0; }
    virtual void Draw(const QImage*, double, double) {}
    virtual void StretchDraw(const QImage*, double, double, double, double) {}
    virtual void DrawPixel(int32_t, int32_t, const QImage*) {}
    virtual void StretchDrawPixel(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                  const QImage*) {}
    virtual void BeginDraw() { throw EAbstractError(); }
    virtual void EndDraw() {}
    virtual void UpdatePage() { throw EAbstractError(); }

    // Turns the model point clockwise by the projection's angle about its rotation centre.
    void RotatePoint(double& x, double& y) const;

    T_Page* Page = nullptr;                // a child
    TPageProjection* Projection = nullptr; // a child
};

// A rectangle entity with a turned copy of every T2DCoordinate of the entity (other elements
// are left out); empty for nil. The caller owns the copy.
std::unique_ptr<TRectEntity> RotatedCopy(TEntity* entity, const TDevice& device);

class TCanvasDevice : public TDevice {
    RUXA_CLASS(TCanvasDevice)
    // Stores the canvas; a canvas, unless PageFixed, sizes the page and sets the projection up.
    virtual void SetCanvas(TCanvas* canvas);
    void SetPageFixed(bool fixed) { PageFixed = fixed; }

    QBrush* GetBrush() override;
    TCanvasFont* GetFont() override;
    QPen* GetPen() override;
    int32_t GetPixel(double x, double y) override;
    QPainter* GetHandle() override;
    void SetBrush(const QBrush* brush) override;
    void SetFont(const TCanvasFont* font) override;
    void SetPen(const QPen* pen) override;
    void SetPixel(int32_t color, double x, double y) override;
    void SetVisible(bool) override {}
    int32_t GetTextColor() override;
    void SetTextColor(int32_t color) override;
    // Fills the page's clip rectangle while Clipping is on, else the canvas's, with the page colour.
    void Clear() override;
    void FillRect(const ModelRect& r) override;
    void FrameRect(const ModelRect& r) override;
    // A new font like the canvas's, turned by the angle (in degrees, counter-clockwise).
    void SetFontAngle(double degrees) override;
    // Clipped to the page's clip rectangle while Clipping is on; LastX and LastY follow the
    // unclipped end.
    void LineTo(double x, double y) override;
    void MoveTo(double x, double y) override;
    void LineToPixel(int32_t x, int32_t y) override;
    void MoveToPixel(int32_t x, int32_t y) override;
    PolyPolygonPoints GetPolyPolygonPoints(TElement* entity) override;
    // The open line cut into its visible pieces.
    void Polyline(TElement* entity) override;
    void Polygon(TElement* entity) override;
    // With the rings of the entity's HOLES property; a plain polygon when it has none.
    void PolygonWithHoles(TElement* entity) override;
    void Rectangle(double x1, double y1, double x2, double y2) override;
    void TextOut(const std::string& text, double x, double y) override;
    void TextOutPixel(int32_t x, int32_t y, const std::string& text) override;
    int32_t TextHeightPixels(const std::string& text) override;
    int32_t TextWidthPixels(const std::string& text) override;
    double TextHeight(const std::string& text) override;
    double TextWidth(const std::string& text) override;
    void Draw(const QImage* graphic, double x, double y) override;
    void StretchDraw(const QImage* graphic, double x, double y, double width, double height) override;
    void DrawPixel(int32_t x, int32_t y, const QImage* graphic) override;
    void StretchDrawPixel(int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceLeft,
                          int32_t sourceTop, int32_t sourceWidth, int32_t sourceHeight,
                          const QImage* graphic) override;
    void BeginDraw() override { Clear(); }
    // The page := the canvas's clip rectangle and resolution; the projection follows.
    void UpdatePage() override;

    bool PageFixed = false;
    TCanvas* Canvas = nullptr; // not owned
    int32_t LastX = 0, LastY = 0;

private:
    // The entity's points in a border buffer, turned when asked and the angle is set, clipped to
    // the page's clip rectangle as a ring or as an open line.
    void fillBuffer(TBorderBuffer& buffer, TRectEntity* entity, int32_t minPoints, bool rotate,
                    bool openLine);
};

class TBitmapDevice : public TCanvasDevice {
    RUXA_CLASS(TBitmapDevice)
    ~TBitmapDevice() override;
    // Frees the present bitmap when the device owns it, then draws on the new one (nil: none).
    // The new bitmap belongs to the device while OwnsBitmap is set.
    void SetBitmap(QImage* bitmap);
    // The same for a bitmap handed over: OwnsBitmap is set.
    void SetBitmap(std::unique_ptr<QImage> bitmap);
    QImage* GetBitmap() const { return Bitmap; }
    TCanvas* BitmapCanvas() const { return bitmapCanvas_.get(); }

    QImage* Bitmap = nullptr; // owned while OwnsBitmap
    bool OwnsBitmap = false;

private:
    std::unique_ptr<TCanvas> bitmapCanvas_;
};

// A technology that shows the scale of a device's projection; 0 and no effect without a device.
class TDeviceTool : public TTechnology {
    RUXA_CLASS(TDeviceTool)
    double GetScale() const;
    // Errors of the projection (a page without resolution) are swallowed.
    void SetScale(double scale);
    void SetDevice(TDevice* device) { Device = device; }

    TDevice* Device = nullptr; // not owned
};

} // namespace ruxa

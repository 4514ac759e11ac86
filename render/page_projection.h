#pragma once
// The drawing surface of a device (T_Page: pixels, clip rectangle, colour, resolution in pixels
// per metre of paper) and the projection of model coordinates (X east, Y up) onto its pixels
// (y down) for a scale number and a centre (TPageProjection). The projection does not own its page;
// both belong to the device. Conversions to pixels never fail: arithmetic faults give 0. Page and
// projection write fixed raw blocks into component streams.

#include <cstdint>

#include "framework/element.h"
#include "render/plane_geometry.h"

namespace ruxa {

struct ModelRect {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    bool operator==(const ModelRect&) const = default;
};

class T_Page : public TOwnerElement {
    RUXA_CLASS(T_Page)
    void SetColor(int32_t color) { Color = color; }
    void SetClipRect(const PixelRect& r) { ClipRect = r; }
    void SetResolution(double hres, double vres) {
        HRes = hres;
        VRes = vres;
    }
    // Copies everything from another page; any other source is ignored.
    virtual void Assign(TElement* source);
    int32_t GetWidth() const { return PageRect.Right - PageRect.Left; }
    int32_t GetHeight() const { return PageRect.Bottom - PageRect.Top; }
    double GetHRes() const { return HRes; }
    double GetVRes() const { return VRes; }
    // 56 bytes after the name: reserved, Color, HRes, VRes, PageRect, ClipRect. Clipping is not
    // stored; a page read back has it off.
    void WriteData(TWriter& writer) override;
    void ReadData(TReader& reader, TEntity& loaded) override;

    uint32_t Reserved = 0;
    int32_t Color = 0;
    double HRes = 0;
    double VRes = 0;
    PixelRect PageRect;
    PixelRect ClipRect;
    bool Clipping = false;
};

// The projection's values and their storage; the conversions need a page (TPageProjection). Here
// the centre and scale setters only store and the model rectangles are empty.
class TProjection : public TOwnerElement {
    RUXA_CLASS(TProjection)
    virtual ModelRect GetModelRect();
    virtual ModelRect GetVisibleModelRect();
    virtual void SetCenter(ModelPoint center);
    virtual void SetCenter_X(double x);
    virtual void SetCenter_Y(double y);
    virtual void SetScale(double scale);
    virtual void ZoomToModelRect(const ModelRect& r);
    virtual void SetClipModelRect(const ModelRect& r);
    // From another projection: centre, scale, virtual scale and the derived values (not the
    // angle, the rotation centre or the page); any other source is ignored.
    virtual void Assign(TElement* source);

    // The rotation centre follows the centre when it is still (0, 0).
    void SetAngle(double angle);
    // 0 reads (and becomes) 5000.
    double GetVirtualScale();
    void SetVirtualScaleValue(double v) { VirtualScale = v; }
    // A centre other than (0, 0) and 0 < Scale < 1e30.
    bool GetIsOK() const;
    double GetModelMinX() { return GetModelRect().MinX; }
    double GetModelMinY() { return GetModelRect().MinY; }
    double GetModelMaxX() { return GetModelRect().MaxX; }
    double GetModelMaxY() { return GetModelRect().MaxY; }
    double GetScale() const { return Scale; }
    double GetAngle() const { return Angle; }
    double GetCenter_X() const { return Center_X; }
    double GetCenter_Y() const { return Center_Y; }
    // 64 bytes after the name: Center_X, Center_Y, Scale, VirtualScale, UnitsPerPixelX,
    // UnitsPerPixelY, TextUnitsPerPixel, OriginX. The angle, the rotation centre and OriginY are
    // not stored.
    void WriteData(TWriter& writer) override;
    void ReadData(TReader& reader, TEntity& loaded) override;

    double Angle = 0;
    double RotateCenter_X = 0, RotateCenter_Y = 0;
    double Center_X = 0, Center_Y = 0;
    double Scale = 0;
    double VirtualScale = 0;
    double UnitsPerPixelX = 0, UnitsPerPixelY = 0;
    double TextUnitsPerPixel = 0;
    double OriginX = 0, OriginY = 0;
};

class TPageProjection : public TProjection {
    RUXA_CLASS(TPageProjection)
    // Stores centre, scale and page, then derives the units per pixel and the origins so that the
    // centre falls on the page's middle pixel. Without a page only the three are stored; a page
    // of zero resolution raises EZeroDivide after storing them, the derived values unchanged.
    void Setup(ModelPoint center, T_Page* page, double scale);
    void SetPage(T_Page* page);
    T_Page* GetPage() const { return Page; }

    ModelRect GetModelRect() override;
    ModelRect GetVisibleModelRect() override;
    void SetCenter(ModelPoint center) override;
    void SetCenter_X(double x) override;
    void SetCenter_Y(double y) override;
    void SetScale(double scale) override;
    // Fits the rectangle into the page (the larger of the two scale numbers); a page of zero size
    // or resolution leaves the projection as it was.
    void ZoomToModelRect(const ModelRect& r) override;
    // The page's clip rectangle; Clipping is left as it is.
    void SetClipModelRect(const ModelRect& r) override;

    double PixelToModelX(double column) const { return column * UnitsPerPixelX + OriginX; }
    double PixelToModelY(double row) const { return OriginY - row * UnitsPerPixelY; }
    ModelPoint PixelToModel(double column, double row) const {
        return {PixelToModelX(column), PixelToModelY(row)};
    }
    // Rounded (halves to even) and clamped to 32 bits; 0 without units or on a fault.
    int32_t ModelToPixelX(double x) const;
    int32_t ModelToPixelY(double y) const;
    // Both rounded without clamping: a value outside 32 bits is a fault, and the coordinates not
    // computed before it stay 0; (0, 0) unless both units are set.
    DevicePoint ModelToPixel(double x, double y) const;
    int32_t ModelLengthToPixelsX(double length) const;
    int32_t ModelLengthToPixelsY(double length) const;
    double PixelsToModelLength(double pixels) const { return pixels * TextUnitsPerPixel; }
    PixelRect ModelRectToPixels(const ModelRect& r) const;
    ModelRect PixelRectToModel(const PixelRect& r) const;

    // The TProjection record, then the page's ID as four raw bytes (-1 without a page, or for a
    // page not written before it). On reading, an ID of 0 or more names the page read at that
    // position of the stream.
    void WriteData(TWriter& writer) override;
    void ReadData(TReader& reader, TEntity& loaded) override;

    T_Page* Page = nullptr; // not owned
};

} // namespace ruxa

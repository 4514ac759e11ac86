#pragma once
// Plane geometry elements: coordinates, axis-parallel rectangles and the rectangle entity, an
// entity with a bounding rectangle and a reference point that grows to enclose what it holds, can
// be moved and aligned by its reference point and answers containment and overlap questions.
// Y grows upwards ("TOP" is the maximum Y). An empty rectangle runs from (1e30, 1e30) to
// (-1e30, -1e30).

#include <cstdint>
#include <memory>
#include <string>

#include "framework/element.h"

namespace ruxa {

class TRectangle;

class TCoordinate : public TElement {
    RUXA_CLASS(TCoordinate)
    virtual double GetX() const { return -1; }
    virtual double GetY() const { return -1; }
    virtual double GetZ() const { return -1; }
    virtual void SetX(double) {}
    virtual void SetY(double) {}
    virtual void SetZ(double) {}
    // A new coordinate of the same class with X, Y, Z and CS.
    virtual TCoordinate* Clone() const;
    // Minimum = maximum = (X, Y).
    virtual void GetBounds(TRectangle& bounds) const;
    void WriteData(TWriter& writer) override;
    void ReadData(TReader& reader, TEntity& loaded) override;
    TElement* CreateEnvelope() override;

    uint8_t CS = 0; // carried along, not interpreted here
};

class T2DCoordinate : public TCoordinate {
    RUXA_CLASS(T2DCoordinate)
    T2DCoordinate() = default;
    T2DCoordinate(double x, double y) : x_(x), y_(y) {}
    void WriteData(TWriter& writer) override;
    void ReadData(TReader& reader, TEntity& loaded) override;
    double GetX() const override { return x_; }
    double GetY() const override { return y_; }
    void SetX(double v) override { x_ = v; }
    void SetY(double v) override { y_ = v; }

private:
    double x_ = 0, y_ = 0;
};

class T3DCoordinate : public T2DCoordinate {
    RUXA_CLASS(T3DCoordinate)
    double GetZ() const override { return z_; }
    void SetZ(double v) override { z_ = v; }
    void WriteData(TWriter& writer) override;
    void ReadData(TReader& reader, TEntity& loaded) override;

private:
    double z_ = 0;
};

class TRectangle : public TElement {
    RUXA_CLASS(TRectangle)
    virtual TRectangle* Clone() const;

    void Reset();
    // MinX <= MaxX, MinY <= MaxY and every value below 1e30 in magnitude (a point is valid).
    bool IsValid() const;
    void GetCenter(double& x, double& y) const;
    // The rectangle grown by 10 units on every side.
    void GetGrownBounds(TRectangle& grown) const;
    void ExtendByPoint(double x, double y);
    void ExtendByCoordinate(const TCoordinate* point);
    // Only a valid rectangle extends this one.
    void ExtendByRectangle(const TRectangle* other);
    void Move(double dx, double dy);
    void Assign(const TRectangle& other);
    void WriteData(TWriter& writer) override;
    void ReadData(TReader& reader, TEntity& loaded) override;
    int32_t GetSize() const override;
    TElement* CreateEnvelope() override { return Clone(); }

    double GetMinX() const { return minX_; }
    double GetMinY() const { return minY_; }
    double GetMaxX() const { return maxX_; }
    double GetMaxY() const { return maxY_; }
    void SetMinX(double v) { minX_ = v; }
    void SetMinY(double v) { minY_ = v; }
    void SetMaxX(double v) { maxX_ = v; }
    void SetMaxY(double v) { maxY_ = v; }
    double GetWidth() const { return maxX_ - minX_; }
    double GetHeight() const { return maxY_ - minY_; }
    // A width or height equal to the present one changes nothing (a model file read back keeps
    // its bounds to the last bit).
    void SetWidth(double w) {
        if (w != GetWidth()) maxX_ = minX_ + w;
    }
    void SetHeight(double h) {
        if (h != GetHeight()) maxY_ = minY_ + h;
    }

private:
    double minX_ = 1e30, minY_ = 1e30, maxX_ = -1e30, maxY_ = -1e30;
};

class TRectEntity : public TOwnerEntity {
    RUXA_CLASS(TRectEntity)
    TRectEntity();
    ~TRectEntity() override;

    virtual void SetMinX(double v) { GetRectangle()->SetMinX(v); }
    virtual void SetMinY(double v) { GetRectangle()->SetMinY(v); }
    // Positions 1 to 9 (see the table in rectangles.cpp); others do nothing.
    virtual void SetRefPosition(int32_t position);
    // The rectangle, created empty on first use; setting it frees the previous one.
    virtual TRectangle* GetRectangle();
    virtual void SetRectangle(TRectangle* rectangle);
    // The relative reference point (0..1 on each axis), created (0, 0) on first use; setting it
    // frees the previous one and moves the rectangle so that the absolute position stays.
    virtual T2DCoordinate* GetRefCoordinate();
    virtual void SetRefCoordinate(T2DCoordinate* point);
    virtual bool Overlaps(double minX, double minY, double maxX, double maxY) {
        return OverlapsBounds(minX, minY, maxX, maxY);
    }
    virtual bool ContainsCoordinate(const TCoordinate* point);
    virtual bool ContainsPoint(double x, double y) { return ContainsXY(x, y); }
    // Grows the rectangle by every element held, in order.
    virtual void UpdateByElements();
    virtual void ResetAndUpdate();

    // Moves the rectangle so that the absolute reference position stays at the new relative point.
    void SetRefPoint(double relX, double relY);
    void Move(double dx, double dy) { GetRectangle()->Move(dx, dy); }
    void AddAndUpdate(TElement* element);
    // All tests include the borders.
    bool IsInsideBounds(double minX, double minY, double maxX, double maxY);
    bool ContainsBounds(double minX, double minY, double maxX, double maxY);
    bool OverlapsBounds(double minX, double minY, double maxX, double maxY);
    bool ContainsXY(double x, double y);
    void Assign(TRectEntity& other);
    void WriteData(TWriter& writer) override;
    void ReadData(TReader& reader, TEntity& loaded) override;
    int32_t GetSize() const override;
    TElement* CreateEnvelope() override;

    // Property accessors.
    double GetMinX() { return GetRectangle()->GetMinX(); }
    double GetMinY() { return GetRectangle()->GetMinY(); }
    double GetMaxX() { return GetRectangle()->GetMaxX(); }
    double GetMaxY() { return GetRectangle()->GetMaxY(); }
    void SetMaxX(double v) { GetRectangle()->SetMaxX(v); }
    void SetMaxY(double v) { GetRectangle()->SetMaxY(v); }
    bool GetIsValid() { return GetRectangle()->IsValid(); }
    // The rectangle's width and height; exactly 0 reads 0.00001.
    double GetWidth();
    double GetHeight();
    void SetWidth(double w);
    void SetHeight(double h);
    double GetCenterX();
    double GetCenterY();
    double GetX();
    double GetY();
    void SetX(double x);
    void SetY(double y);
    void SetAbsRefX(double x);
    void SetAbsRefY(double y);
    double GetRelRefX() { return GetRefCoordinate()->GetX(); }
    double GetRelRefY() { return GetRefCoordinate()->GetY(); }
    void SetRelRefX(double v);
    void SetRelRefY(double v);
    double GetDeltaRefX() { return GetWidth() * GetRelRefX(); }
    double GetDeltaRefY() { return GetHeight() * GetRelRefY(); }
    void SetDeltaRefX(double d);
    void SetDeltaRefY(double d);
    std::string GetHorizAllign();
    std::string GetVertAllign();
    void SetHorizAllign(const std::string& text);
    void SetVertAllign(const std::string& text);
    int32_t GetRefPosition();
    void SetDeltaX(double d) { Move(d, 0); }
    void SetDeltaY(double d) { Move(0, d); }
    // True grows the present rectangle by the elements; False makes it empty.
    void SetUpdateNoReset(bool value);
    // A coordinate extends the rectangle by its point, a rectangle entity by its valid rectangle.
    void SetUpdateByElement(TElement* element);

    // While a model file's values are applied, the bounds and the relative reference point are
    // taken as stored (RelRefX and RelRefY do not move the rectangle) and the values derived from
    // them (Width, Height, X, Y, AbsRef, DeltaRef, the alignments, RefPosition) change nothing:
    // the entity reads back exactly as it was written.
    void BeginStoredValues() override { storedValues_ = true; }
    void EndStoredValues() override { storedValues_ = false; }

    int32_t Index = 0;

protected:
    std::unique_ptr<TRectangle> rectangle_;
    std::unique_ptr<T2DCoordinate> refPoint_;
    bool storedValues_ = false;
};

// Names a selected element (set by the rendering layer).
class TSelectedElement : public TRectEntity {
    RUXA_CLASS(TSelectedElement)
    std::string GetSelectName() const;
    TElement* Selected = nullptr;
};

enum class TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TDrawRectangle : public TRectEntity {
    RUXA_CLASS(TDrawRectangle)
    TElement* CreateEnvelope() override;
    double PenWidth = 0;
    int32_t PenColor = 0;
    TPenStyle PenStyle = TPenStyle::psSolid;
    int32_t BrushColor = 0;
    TBrushStyle BrushStyle = TBrushStyle::bsSolid;
};

class TText : public TRectEntity {
    RUXA_CLASS(TText)
    // A text does not grow by its elements: its height is set anew through the Height setter.
    void UpdateByElements() override;
    TElement* CreateEnvelope() override;
    void WriteData(TWriter& writer) override;
    void ReadData(TReader& reader, TEntity& loaded) override;
    std::string Text;
    double Orientation = 0;
    int32_t Color = 0;
    std::string FontName;
    uint32_t FontStyle = 0; // a set of fsBold, fsItalic, fsUnderline, fsStrikeOut
    uint8_t Charset = 0;
};

// Registers the rectangle classes, in their order.
void registerRectangleClasses();

} // namespace ruxa

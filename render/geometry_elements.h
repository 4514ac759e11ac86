#pragma once
// The two-dimensional map objects: points, texts, poly-lines, areas with holes and composites of
// them. Each is a rectangle entity holding its vertices as T2DCoordinate elements (a composite holds
// its parts), and answers length, area, label position and hit tests with a tolerance. An area
// owns its holes entity and frees it; the holes entity names its area without owning it.
// Composites of poly-line parts keep one direction bit per part (set: stored order, clear: reversed).

#include <cstdint>
#include <memory>
#include <string>

#include "framework/rectangles.h"
#include "render/plane_geometry.h"

namespace ruxa {

class TKadexMessage;
class TAreaElement;

class TGeometry : public TRectEntity {
    RUXA_CLASS(TGeometry)
    using TRectEntity::ContainsCoordinate;
    using TRectEntity::ContainsPoint;
    // A message of code 64 that the entity handling leaves unhandled.
    virtual void HandleCode64(TKadexMessage* msg, bool& handled);
    // This element (or the part of a composite) that the point hits, else nil.
    virtual TElement* ElementAt(double x, double y, double tolerance);
    // Here: the reference point lies nearer than |tolerance|.
    virtual bool ContainsPoint(double x, double y, double tolerance);
    virtual bool ContainsCoordinate(const TCoordinate* point, double tolerance);
    void HandleMessage(TKadexMessage*& msg, bool& handled) override;

    bool GetIsDone() const { return ID != -1; }
    void SetIsDone(bool done) { ID = done ? 0 : -1; }

    double Angle = 0; // radians; the label angle of a poly-line
};

// Its rectangle collapses to the point: a minimum set is the maximum too.
class TPointElement : public TGeometry {
    RUXA_CLASS(TPointElement)
    void SetMinX(double v) override;
    void SetMinY(double v) override;
};

class TTextElement : public TGeometry {
    RUXA_CLASS(TTextElement)
    // The point lies in the rectangle, borders included; the tolerance is not used.
    bool ContainsPoint(double x, double y, double tolerance) override;
    std::string Text;
};

// The position and direction of a label along a line.
struct LinePosition {
    double X = 0, Y = 0, Angle = 0;
};

class TPolyElement : public TGeometry {
    RUXA_CLASS(TPolyElement)
    virtual int32_t GetCoordsCount();
    // The vertex at the index, nil outside the vertices or for an element that is no coordinate.
    virtual T2DCoordinate* GetCoord(int32_t index);
    // The open line's length (no closing segment).
    virtual double GetLength();
    // Signed area of the closed ring: positive clockwise (Y up), negative counter-clockwise.
    virtual double GetArea();

    // The vertex as a point; (0, 0) outside the vertices.
    ModelPoint Vertex(int32_t index);
    double GetLastLength();
    // The point at a distance along the line and the direction there plus a quarter turn.
    LinePosition PointAtDistance(double distance);
    // The label goes to the middle of the line: reference position and Angle.
    void RecalculateLabelProps();
    void SetRecalculateLabelProps(int32_t) { RecalculateLabelProps(); }

protected:
    // The ring sum of the vertices; 0 without a first vertex. A missing vertex on the way is
    // reported in a message box and the sum so far is the result.
    double ringArea();
};

class TPolyLineElement : public TPolyElement {
    RUXA_CLASS(TPolyLineElement)
    // Near a vertex, or nearer than the tolerance to a segment whose box holds the foot.
    bool ContainsPoint(double x, double y, double tolerance) override;
    // The box of some segment overlaps the box (touching counts).
    bool Overlaps(double minX, double minY, double maxX, double maxY) override;
};

// One bit per part, eight to a byte; bits beyond the string read 0.
class DirectionBits {
public:
    bool Get(int k) const;
    void Set(int k, bool value);
    // Bits from `from` on move up by one (bit `from` keeps its value until set anew).
    void ShiftUp(int from, int count);
    // Bit k := bit k + 1 for k from `from` to count - 2.
    void ShiftDown(int from, int count);
    // Each byte as two upper-case hexadecimal digits.
    std::string Hex() const;
    // Pairs of hexadecimal digits, an odd last one ignored; anything else is refused.
    void SetHex(const std::string& text);

private:
    std::string bytes_;
};

class TMultiPolyLineElement : public TPolyLineElement {
    RUXA_CLASS(TMultiPolyLineElement)
    int32_t GetCoordsCount() override;
    T2DCoordinate* GetCoord(int32_t index) override;
    double GetLength() override;
    bool ContainsPoint(double x, double y, double tolerance) override;
    TElement* ElementAt(double x, double y, double tolerance) override;
    // Inserts the message's data part next to the sending part.
    void HandleCode64(TKadexMessage* msg, bool& handled) override;
    void SetElementToRemove(TElement* element) override;
    std::string GetLinesOriginesHex() const { return Bits.Hex(); }
    void SetLinesOriginesHex(const std::string& text) { Bits.SetHex(text); }

    DirectionBits Bits;
};

class THolesEntity : public TRectEntity {
    RUXA_CLASS(THolesEntity)
    TAreaElement* GetOwnerArea() const { return OwnerArea; }
    TAreaElement* OwnerArea = nullptr; // not owned
};

class TAreaElement : public TPolyElement {
    RUXA_CLASS(TAreaElement)
    ~TAreaElement() override;
    void ReleaseOwnedParts() override { Holes = nullptr; }
    virtual double GetFixedArea() { return FixedArea; }
    virtual uint8_t GetFixedAreaIndex() { return FixedAreaIndex; }
    virtual bool GetSameFAI() { return true; }
    // Strictly inside the ring (holes not considered).
    virtual bool PointInside(double x, double y);

    // The ring's area less the absolute area of every hole.
    double GetArea() override;
    // The ring's area alone, kept in SavedArea.
    double WholeArea();
    bool ContainsPoint(double x, double y, double tolerance) override;
    void Mark() override;

    THolesEntity* GetHoles() const { return Holes; }
    // Takes over the holes entity (freeing the previous one) and becomes its area.
    void SetHoles(THolesEntity* holes);
    void AddHole(TAreaElement* hole);
    // The first hole whose rectangle holds the point and which has it inside, else nil.
    TAreaElement* HoleAt(double x, double y);
    // For a hole, the area whose holes entity holds it; else nil.
    TAreaElement* GetHoleOwnerArea() const;
    void SetFixedAreaIndex(uint8_t v) { FixedAreaIndex = v; }
    void SetFixedArea(double v) { FixedArea = v; }
    double GetSavedArea() const { return SavedArea; }

    double SavedArea = 0;
    THolesEntity* Holes = nullptr; // owned
    bool IsHole = false;
    uint8_t FixedAreaIndex = 0;
    double FixedArea = 0;
};

class TMultiAreaElement : public TAreaElement {
    RUXA_CLASS(TMultiAreaElement)
    double GetArea() override;
    double GetFixedArea() override;
    uint8_t GetFixedAreaIndex() override;
    bool GetSameFAI() override;
    bool ContainsPoint(double x, double y, double tolerance) override;
    TElement* ElementAt(double x, double y, double tolerance) override;
};

// A ring made of poly-line parts.
class TPolyLineAreaElement : public TAreaElement {
    RUXA_CLASS(TPolyLineAreaElement)
    int32_t GetCoordsCount() override;
    T2DCoordinate* GetCoord(int32_t index) override;
    void HandleCode64(TKadexMessage* msg, bool& handled) override;
    void SetElementToRemove(TElement* element) override;
    bool PointInside(double x, double y) override;
    // A plain area with copies of the ring's vertices, this rectangle and reference point.
    std::unique_ptr<TAreaElement> BuildArea();
    // The same with the fixed area and the holes that are poly-line areas, built likewise.
    std::unique_ptr<TAreaElement> BuildAreaWithHoles();
    std::string GetLinesOriginesHex() const { return Bits.Hex(); }
    void SetLinesOriginesHex(const std::string& text) { Bits.SetHex(text); }

    DirectionBits Bits;
};

// Collects the elements sent to it in messages of code 64.
class TGeometryString : public TGeometry {
    RUXA_CLASS(TGeometryString)
    void HandleCode64(TKadexMessage* msg, bool& handled) override;
};

class TPointString : public TGeometryString {
    RUXA_CLASS(TPointString)
};
class TTextString : public TGeometryString {
    RUXA_CLASS(TTextString)
};
class TPolyLineString : public TGeometryString {
    RUXA_CLASS(TPolyLineString)
};
class TAreaString : public TGeometryString {
    RUXA_CLASS(TAreaString)
};

} // namespace ruxa

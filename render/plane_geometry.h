#pragma once
// Plane geometry of the drawing layer: directions, distances, intersections and containment on
// model points (doubles, X east, Y up), and clipping on device points (32-bit integers, y down):
// one segment (out codes) and a closed ring edge by edge (TOrezavacPloch). Plain functions; the
// ring clipper owns every buffer it holds and reports an overflow by failing, never by writing
// past its output.

#include <cstdint>
#include <memory>
#include <span>

namespace ruxa {

class TEntity;

struct ModelPoint {
    double X = 0, Y = 0;
    bool operator==(const ModelPoint&) const = default;
};

// Eight bytes, x first: the layout polyline and polygon calls take.
struct DevicePoint {
    int32_t x = 0, y = 0;
    bool operator==(const DevicePoint&) const = default;
};
static_assert(sizeof(DevicePoint) == 8);

struct PixelRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

// The nearest 32-bit integer, halves to even; values beyond the range take its ends, NaN gives 0.
int32_t RoundToIntClamped(double value);

// Direction in (0, 2*pi] of the vector (p along a first axis, q along a second), from the first
// axis toward the second: (dy, dx) is the bearing from north, (dx, dy) the angle from +X.
double Azimuth(double p, double q);
double Distance(double x1, double y1, double x2, double y2);
inline double Distance(ModelPoint a, ModelPoint b) {
    return Distance(a.X, a.Y, b.X, b.Y);
}
bool PointsNear(double x1, double y1, double x2, double y2, double tolerance);
// The point at `distance` from A toward B (B itself at or beyond B), snapped to a grid of `step`
// (no snapping for 0), halves to even.
ModelPoint PointAlongSegment(ModelPoint a, ModelPoint b, double distance, double step);

struct Crossing {
    ModelPoint point;
    bool crosses = false;
    bool withinAB = false; // for SegmentIntersection: the point lies on AB, ends included
    bool withinCD = false;
};
// The lines X = m1*Y + q1 and X = m2*Y + q2; no crossing for (nearly) parallel lines and for
// crossings at 1e20 or farther.
Crossing LineIntersection(double m1, double q1, double m2, double q2);
// The lines AB and CD; no crossing when both are horizontal.
Crossing SegmentIntersection(ModelPoint a, ModelPoint b, ModelPoint c, ModelPoint d);

// In the box of the two corners, with 1e-4 to spare on every side.
bool PointInBox(ModelPoint p, ModelPoint corner1, ModelPoint corner2);
bool PointOnSegment(ModelPoint p, ModelPoint a, ModelPoint b);
// The foot of the perpendicular from P onto the line AB.
ModelPoint PerpendicularFoot(ModelPoint a, ModelPoint b, ModelPoint p);
struct Projection {
    ModelPoint foot;
    bool inBox = false; // the foot lies in the box of AB (1e-4 to spare)
    double distance = 0;
};
Projection ProjectPointOnSegment(ModelPoint p, ModelPoint a, ModelPoint b);

// Strictly inside the closed polygon (a point on the boundary is outside); fewer than three
// vertices contain nothing.
bool PointInPolygon(std::span<const ModelPoint> polygon, ModelPoint p);
// The same over the T2DCoordinate elements of an entity, in order (other elements are skipped).
bool PointInPolygon(const TEntity& polygon, ModelPoint p);

// Out codes: 1 left, 2 right, 4 below the bottom, 8 above the top; 0 inside (borders included).
int SegmentOutCode(const PixelRect& r, int32_t x, int32_t y);
struct SegmentClass {
    bool accepted = false;      // both ends inside
    bool partlyVisible = false; // not accepted and the out codes share no bit
};
SegmentClass ClassifySegment(const PixelRect& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Clips the segment to the rectangle in place (the ends may come back swapped: an end outside is
// always moved as the first one); false when nothing of it is visible.
bool ClipSegment(const PixelRect& r, double& x1, double& y1, double& x2, double& y2);

// A point buffer with its byte size; count points are in use.
struct PointBuffer {
    std::unique_ptr<DevicePoint[]> points;
    int32_t byteSize = 0;
    int32_t count = 0;
};

// Cuts a closed ring of device points to a pixel rectangle, one edge at a time, before it goes to
// polygon drawing. Each pass writes into a buffer of twice the input's points; running out of it
// (or of memory) marks the clipper failed and the caller draws nothing.
class TOrezavacPloch {
public:
    // Takes over the buffer; a missing buffer (or a count the buffer cannot hold) fails.
    TOrezavacPloch(const PixelRect& rect, PointBuffer buffer);
    void Run();
    // A copy of the result that the caller owns; (nil, 0, 0) when failed or empty.
    PointBuffer TakeResult();
    bool Failed() const { return failed_; }

private:
    enum Edge { Left, Top, Right, Bottom };
    void beginPass();
    void clipEdge(Edge edge);
    bool inside(Edge edge, DevicePoint p) const;
    DevicePoint crossing(Edge edge, DevicePoint prev, DevicePoint cur) const;
    void append(DevicePoint p);
    void closeRing();

    PixelRect rect_;
    bool beyond_[4] = {false, false, false, false};
    PointBuffer current_; // the buffer the next pass reads
    PointBuffer input_;
    PointBuffer output_;
    int32_t capacity_ = 0;
    bool failed_ = false;
};

} // namespace ruxa

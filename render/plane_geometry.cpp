/*
 * Plane geometry for drawing: rounding to pixels, directions and distances, line and segment
 * crossings, point tests, and clipping of segments and polygons to a pixel rectangle. The
 * floating-point functions build on each other, with PointInPolygon using SegmentIntersection and
 * PointOnSegment for every edge it cannot rule out. Pixel clipping treats the rectangle's edges as
 * inside. TOrezavacPloch clips a polygon one edge at a time, the output of each pass becoming the
 * input of the next; it is constructed, run once, and then asked for its result.
 */
#include "render/plane_geometry.h"

#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

#include "framework/element.h"
#include "framework/rectangles.h"
#include "platform/format.h"

namespace ruxa {

namespace {
constexpr double kPi = std::numbers::pi;
// Slack of the box test in model units; it is much wider than kOnLine, which decides whether a
// point is on the line itself.
constexpr double kBoxTolerance = 1e-4;
constexpr double kOnLine = 1e-9;
// X of the far end of the ray in PointInPolygon; polygon coordinates have to stay well below it.
constexpr double kRayEnd = 1e20;

// a lies between b and c, ends included.
bool between(double a, double b, double c) {
    return (b <= a && a <= c) || (c <= a && a <= b);
}
} // namespace

int32_t RoundToIntClamped(double value) {
    // NaN would slip through both range tests below and reach the cast, whose result is then
    // undefined. Infinities are caught by those tests and clamped.
    if (std::isnan(value)) return 0;
    if (value > 2147483647.0) return 2147483647;
    if (value < -2147483648.0) return INT32_MIN;
    double r = roundHalfEven(value);
    // A value just below the upper end can round up past it.
    return r > 2147483647.0 ? 2147483647 : static_cast<int32_t>(r);
}

// Angle of the direction (p, q) in radians, above 0 and up to 2 pi. atan covers only half a turn,
// so pi is added for negative p and a full turn otherwise, with the excess taken off: (1, 1) gives
// pi / 4, (-1, 0) gives pi, (1, -1) gives 7 pi / 4. Direction (1, 0) and the null vector give 2
// pi, not 0.
double Azimuth(double p, double q) {
    double a;
    if (p != 0)
        a = std::atan(q / p);
    else
        a = q == 0 ? 0 : (q > 0 ? kPi / 2 : -kPi / 2);
    a += p < 0 ? kPi : 2 * kPi;
    if (a > 2 * kPi) a -= 2 * kPi;
    return a;
}

double Distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

bool PointsNear(double x1, double y1, double x2, double y2, double tolerance) {
    // The axis tests cheaply reject distant points; the distance then cuts the corners of the
    // square. With tolerance 1, an offset of (0.9, 0.9) passes the axes but fails at about 1.27.
    return std::fabs(x1 - x2) <= tolerance && std::fabs(y1 - y2) <= tolerance &&
           Distance(x1, y1, x2, y2) <= tolerance;
}

ModelPoint PointAlongSegment(ModelPoint a, ModelPoint b, double distance, double step) {
    double length = Distance(a, b);
    // b is the answer for a segment without length and for a distance at or past its end. A
    // negative distance is not caught and lands before a.
    ModelPoint p = b;
    if (length > 0 && distance < length) {
        p.X = a.X + (b.X - a.X) * distance / length;
        p.Y = a.Y + (b.Y - a.Y) * distance / length;
    }
    // Snapping to the grid comes last and applies to b too, so the result can lie slightly off the
    // segment.
    if (step != 0) {
        p.X = roundHalfEven(p.X / step) * step;
        p.Y = roundHalfEven(p.Y / step) * step;
    }
    return p;
}

namespace {

void OrderPair(double& a, double& b) {
    if (a > b) std::swap(a, b);
}
} // namespace

// Lines are given as X = m * Y + q, with X as a function of Y. For X = Y and X = -Y + 4, k is 2, Y
// = 4 / 2 = 2 and X = (1 * 4 - (-1) * 0) / 2 = 2.
Crossing LineIntersection(double m1, double q1, double m2, double q2) {
    Crossing c;
    double k = m1 - m2;
    if (std::fabs(k) > 1e17) return c;
    double e = std::fabs(k * 1e20);
    // Accepts only crossings whose coordinates stay below 1e20 in size. Parallel lines have e = 0
    // and fail, and the negated form also turns NaN away.
    if (!(e > std::fabs(q2 - q1) && e > std::fabs(m1 * q2 - m2 * q1))) return c;
    c.point.Y = (q2 - q1) / k;
    c.point.X = (m1 * q2 - m2 * q1) / k;
    c.crosses = true;
    return c;
}

Crossing SegmentIntersection(ModelPoint a, ModelPoint b, ModelPoint c, ModelPoint d) {
    // Working relative to a keeps digits that would cancel out in the products below when
    // coordinates are large.
    const ModelPoint origin = a;
    auto shift = [&](ModelPoint& p) {
        p.X -= origin.X;
        p.Y -= origin.Y;
    };
    shift(a);
    shift(b);
    shift(c);
    shift(d);
    // A horizontal segment has no X = m * Y + q form, so it is marked here and handled by its
    // constant Y.
    const bool abFlat = std::fabs(a.Y - b.Y) <= 1e-20;
    const bool cdFlat = std::fabs(c.Y - d.Y) <= 1e-20;
    double m1 = 0, q1 = 0, m2 = 0, q2 = 0;
    if (!abFlat) {
        m1 = (a.X - b.X) / (a.Y - b.Y);
        q1 = (a.Y * b.X - b.Y * a.X) / (a.Y - b.Y);
    }
    if (!cdFlat) {
        m2 = (c.X - d.X) / (c.Y - d.Y);
        q2 = (c.Y * d.X - d.Y * c.X) / (c.Y - d.Y);
    }
    Crossing r;
    // Two horizontal segments report no crossing, even when they overlap.
    if (abFlat && cdFlat) return r;
    if (abFlat) {
        r.point.Y = a.Y;
        r.point.X = m2 * r.point.Y + q2;
        r.crosses = true;
    } else if (cdFlat) {
        r.point.Y = c.Y;
        r.point.X = m1 * r.point.Y + q1;
        r.crosses = true;
    } else {
        r = LineIntersection(m1, q1, m2, q2);
    }
    if (!r.crosses) return r;
    // Crossing lines need not mean crossing segments; these flags tell. The test uses the axis
    // along which the segment extends, and it must run before the origin is added back, as the
    // ends are still shifted.
    r.withinAB = abFlat ? between(r.point.X, a.X, b.X) : between(r.point.Y, a.Y, b.Y);
    r.withinCD = cdFlat ? between(r.point.X, c.X, d.X) : between(r.point.Y, c.Y, d.Y);
    r.point.X += origin.X;
    r.point.Y += origin.Y;
    return r;
}

bool PointInBox(ModelPoint p, ModelPoint corner1, ModelPoint corner2) {
    double minX = corner1.X, maxX = corner2.X, minY = corner1.Y, maxY = corner2.Y;
    OrderPair(minX, maxX);
    OrderPair(minY, maxY);
    // The slack applies outwards on all four sides, so a horizontal or vertical segment still has
    // a box with some thickness.
    auto near = [](double a, double b) { return std::fabs(a - b) < kBoxTolerance; };
    return (p.X > minX || near(p.X, minX)) && (p.X < maxX || near(p.X, maxX)) &&
           (p.Y > minY || near(p.Y, minY)) && (p.Y < maxY || near(p.Y, maxY));
}

bool PointOnSegment(ModelPoint p, ModelPoint a, ModelPoint b) {
    // The tests below see an endless line; the box limits it to the segment.
    if (!PointInBox(p, a, b)) return false;
    if (std::fabs(b.X - a.X) < kOnLine) return std::fabs(p.X - a.X) < kOnLine;
    // This is the gap in Y at the point's X, not the perpendicular distance, so it is stricter on
    // steep segments.
    return std::fabs((p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X) / (b.X - a.X)) < kOnLine;
}

ModelPoint PerpendicularFoot(ModelPoint a, ModelPoint b, ModelPoint p) {
    // Vertical and horizontal lines are split off because k or n would need a division by zero.
    // Coinciding a and b take this branch as well and count as vertical.
    if (std::fabs(b.X - a.X) < kOnLine) return {a.X, p.Y};
    if (std::fabs(b.Y - a.Y) < kOnLine) return {p.X, a.Y};
    double k = (b.Y - a.Y) / (b.X - a.X);
    double n = -1 / k;
    // Intersects the line of slope k through a with the one of slope n through p. For a (0, 0), b
    // (2, 2) and p (2, 0), k is 1 and n is -1, giving (1, 1).
    return {((a.Y - p.Y) + n * p.X - k * a.X) / (n - k), ((a.X - p.X) - k * p.Y + n * a.Y) / (n - k)};
}

Projection ProjectPointOnSegment(ModelPoint p, ModelPoint a, ModelPoint b) {
    Projection r;
    r.foot = PerpendicularFoot(a, b, p);
    r.inBox = PointInBox(r.foot, a, b);
    // Measured to the foot on the endless line, so callers must look at inBox before taking it as
    // the distance to the segment.
    r.distance = Distance(p, r.foot);
    return r;
}

// Counts the crossings of the ray from P to the right. A vertex on the ray's line counts only
// where the boundary passes from one side of the line to the other; the line through the first
// vertex is settled after the walk, when both the edge leaving it and the one entering it are known.
bool PointInPolygon(std::span<const ModelPoint> v, ModelPoint p) {
    const size_t n = v.size();
    if (n < 3) return false;
    const ModelPoint rayEnd{kRayEnd, p.Y};
    const bool startOnRay = v[0].Y == p.Y && v[0].X >= p.X;
    bool onLine = startOnRay, cameFromAbove = true, firstLeaveKnown = false;
    double firstLeaveY = 0, lastOffY = 0;
    int crossings = 0;
    for (size_t i = 0; i < n; ++i) {
        const ModelPoint a = v[i], b = v[(i + 1) % n];
        // A point on the boundary counts as outside.
        if (PointOnSegment(p, a, b)) return false;
        bool counted = false;
        // Edges wholly to the left, above or below cannot meet the ray.
        if ((a.X < p.X && b.X < p.X) || (a.Y > p.Y && b.Y > p.Y) || (a.Y < p.Y && b.Y < p.Y)) {
            onLine = false;
        } else {
            Crossing c = SegmentIntersection(p, rayEnd, a, b);
            bool excluded = false;
            if (b.Y == p.Y) {
                // An edge ending on the ray's line is not counted itself. It records the side it
                // came from, and edges running along the line keep that record until one leaves.
                excluded = true;
                if (!onLine) {
                    cameFromAbove = a.Y > p.Y;
                    onLine = true;
                }
            } else if (onLine) {
                onLine = false;
                // With the first vertex on the ray, the side from which the boundary arrived is
                // still unknown, so this leaving edge is put aside for the check after the loop.
                if (startOnRay && !firstLeaveKnown) {
                    firstLeaveY = b.Y;
                    firstLeaveKnown = true;
                    excluded = true;
                }
                // Leaving to the side it came from means the boundary only touched the line.
                if ((cameFromAbove && b.Y > p.Y) || (!cameFromAbove && b.Y < p.Y)) excluded = true;
            }
            counted = c.withinAB && c.withinCD && !excluded;
        }
        if (counted) ++crossings;
        if (startOnRay && b.Y != p.Y) lastOffY = b.Y;
    }
    // Diamond (4, 0), (0, 4), (-4, 0), (0, -4) with p (1, 0): the first edge leaves to Y 4 and the
    // last vertex off the line has Y -4. The sides differ, so one crossing is added and the point
    // is inside.
    if (startOnRay && ((p.Y < firstLeaveY && lastOffY < p.Y) || (firstLeaveY < p.Y && p.Y < lastOffY)))
        ++crossings;
    return crossings % 2 == 1;
}

// Takes the T2DCoordinate elements in their order as the vertices and skips all other elements.
bool PointInPolygon(const TEntity& polygon, ModelPoint p) {
    std::vector<ModelPoint> points;
    points.reserve(polygon.Elements().size());
    for (TElement* e : polygon.Elements())
        if (auto* c = dynamic_cast<T2DCoordinate*>(e)) points.push_back({c->GetX(), c->GetY()});
    return PointInPolygon(points, p);
}

int SegmentOutCode(const PixelRect& r, int32_t x, int32_t y) {
    // Bits: 1 left, 2 right, 4 below, 8 above, with 0 for inside or on an edge. At most one
    // horizontal and one vertical bit are set, so a shared bit means two points lie beyond the
    // same edge.
    int code = 0;
    if (x < r.Left)
        code |= 1;
    else if (x > r.Right)
        code |= 2;
    if (y > r.Bottom)
        code |= 4;
    else if (y < r.Top)
        code |= 8;
    return code;
}

SegmentClass ClassifySegment(const PixelRect& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int c1 = SegmentOutCode(r, x1, y1), c2 = SegmentOutCode(r, x2, y2);
    SegmentClass s;
    s.accepted = c1 == 0 && c2 == 0;
    // Says only that no single edge excludes the segment; it can still pass a corner outside. With
    // a rectangle from 0 to 10, (-2, 5) to (5, -20) is reported although it misses.
    s.partlyVisible = !s.accepted && (c1 & c2) == 0;
    return s;
}

// Clips in place. With a rectangle from 0 to 10, (-5, 2) to (15, 12) moves its first end to (0,
// 4.5), swaps, moves the other to (10, 9.5), and returns (10, 10) to (0, 4): the ends can come
// back exchanged. On false the coordinates may have been changed too.
bool ClipSegment(const PixelRect& r, double& x1, double& y1, double& x2, double& y2) {
    auto code = [&r](double x, double y) {
        return SegmentOutCode(r, RoundToIntClamped(x), RoundToIntClamped(y));
    };
    bool visible = false;
    // Each step puts one end on an edge; four steps per end settle any segment.
    for (int step = 0; step < 16; ++step) {
        int c1 = code(x1, y1), c2 = code(x2, y2);
        if (c1 == 0 && c2 == 0) {
            visible = true;
            break;
        }
        if (c1 & c2) break;
        // The steps below move only the first end, so the outside one is put there.
        if (c1 == 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(c1, c2);
        }
        if (x2 != x1) {
            double s = (y2 - y1) / (x2 - x1);
            if (c1 & 3) {
                double e = (c1 & 1) ? r.Left : r.Right;
                y1 += s * (e - x1);
                x1 = e;
            } else {
                double e = (c1 & 4) ? r.Bottom : r.Top;
                // s is not 0 here: with equal Y both ends would share the top or bottom bit and
                // the loop would have stopped.
                x1 += (e - y1) / s;
                y1 = e;
            }
        } else {
            // A vertical segment outside to the left or right was already rejected, so only the
            // top or bottom edge is left.
            y1 = (c1 & 4) ? r.Bottom : r.Top;
        }
    }
    x1 = RoundToIntClamped(x1);
    y1 = RoundToIntClamped(y1);
    x2 = RoundToIntClamped(x2);
    y2 = RoundToIntClamped(y2);
    return visible;
}

// ---------------------------------------------------------------------------------------------
// TOrezavacPloch

TOrezavacPloch::TOrezavacPloch(const PixelRect& rect, PointBuffer buffer)
    : rect_(rect), current_(std::move(buffer)) {
    // The count must fit in the stated bytes, because later passes index by count without
    // checking. A buffer that does not fit is dropped and failed_ turns Run and TakeResult into
    // no-ops.
    if (!current_.points || current_.count < 0 || current_.byteSize < 0 ||
        current_.count > current_.byteSize / int32_t(sizeof(DevicePoint))) {
        current_ = PointBuffer{};
        failed_ = true;
        return;
    }
    for (int32_t i = 0; i < current_.count; ++i) {
        const DevicePoint p = current_.points[static_cast<size_t>(i)];
        // Run makes a pass only for edges that some point lies beyond, so a polygon wholly inside
        // is not clipped at all.
        if (p.x < rect_.Left) beyond_[Left] = true;
        if (p.y < rect_.Top) beyond_[Top] = true;
        if (p.x > rect_.Right) beyond_[Right] = true;
        if (p.y > rect_.Bottom) beyond_[Bottom] = true;
    }
}

void TOrezavacPloch::beginPass() {
    input_ = std::move(current_);
    current_ = PointBuffer{};
    output_ = PointBuffer{};
    capacity_ = 0;
    if (input_.count == 0) {
        input_ = PointBuffer{};
        return;
    }
    // Room for the worst case: when points alternate between inside and outside, n points yield 3n
    // / 2, and closeRing may add one more.
    capacity_ = 2 * input_.count;
    output_.points.reset(new (std::nothrow) DevicePoint[static_cast<size_t>(capacity_)]());
    if (!output_.points) {
        failed_ = true;
        capacity_ = 0;
        return;
    }
    output_.byteSize = capacity_ * int32_t(sizeof(DevicePoint));
}

void TOrezavacPloch::Run() {
    if (failed_) return;
    // Moves the polygon into input_, where TakeResult finds it even if no edge needs clipping. A
    // second Run would move an empty current_ over the result.
    beginPass();
    for (Edge edge : {Left, Top, Right, Bottom}) {
        if (!beyond_[edge]) continue;
        // Clipping may have removed every point, or an allocation or append failed.
        if (failed_ || !input_.points) break;
        clipEdge(edge);
        closeRing();
        current_ = std::move(output_);
        beginPass();
    }
    output_ = PointBuffer{};
}

bool TOrezavacPloch::inside(Edge edge, DevicePoint p) const {
    switch (edge) {
    case Left:
        return p.x >= rect_.Left;
    case Top:
        return p.y >= rect_.Top;
    case Right:
        return p.x <= rect_.Right;
    case Bottom:
        return p.y <= rect_.Bottom;
    }
    return true;
}

// A crossing of the bottom edge lies one row below it; those of the other edges lie on them.
DevicePoint TOrezavacPloch::crossing(Edge edge, DevicePoint prev, DevicePoint cur) const {
    // Callers pass one point inside and one outside this edge, so the divisor is not 0. For Left
    // 0, (-4, 0) to (4, 8) gives 4 * 8 / 8 + 0 = 4, the point (0, 4).
    const double px = prev.x, py = prev.y, cx = cur.x, cy = cur.y;
    if (edge == Left || edge == Right) {
        double e = edge == Left ? rect_.Left : rect_.Right;
        return {static_cast<int32_t>(e), RoundToIntClamped((e - px) * (cy - py) / (cx - px) + py)};
    }
    double e = edge == Top ? rect_.Top : rect_.Bottom;
    int32_t x = RoundToIntClamped((e - py) * (cx - px) / (cy - py) + px);
    return {x, edge == Top ? rect_.Top : rect_.Bottom + 1};
}

void TOrezavacPloch::append(DevicePoint p) {
    if (failed_ || output_.count >= capacity_) {
        failed_ = true;
        return;
    }
    output_.points[static_cast<size_t>(output_.count++)] = p;
}

void TOrezavacPloch::clipEdge(Edge edge) {
    const int32_t n = input_.count;
    // Starting from the last point covers the edge that closes the polygon. For Left 0, the
    // triangle (-4, 0), (4, 0), (4, 8) becomes (0, 4), (0, 0), (4, 0), (4, 8).
    DevicePoint prev = input_.points[static_cast<size_t>(n - 1)];
    for (int32_t i = 0; i < n; ++i) {
        const DevicePoint cur = input_.points[static_cast<size_t>(i)];
        const bool prevIn = inside(edge, prev);
        if (!inside(edge, cur)) {
            if (prevIn) append(crossing(edge, prev, cur));
        } else {
            if (!prevIn) append(crossing(edge, prev, cur));
            append(cur);
        }
        prev = cur;
    }
}

void TOrezavacPloch::closeRing() {
    // Repeats the first point at the end if needed, but only after a pass; an unclipped polygon
    // keeps the form it was given in.
    if (output_.count > 2 && output_.points[static_cast<size_t>(output_.count - 1)] != output_.points[0])
        append(output_.points[0]);
}

PointBuffer TOrezavacPloch::TakeResult() {
    if (failed_) return {};
    // Nothing left, or Run not called yet, counts as failure.
    if (!input_.points || input_.count == 0) {
        failed_ = true;
        return {};
    }
    PointBuffer copy;
    const size_t slots = static_cast<size_t>(input_.byteSize) / sizeof(DevicePoint);
    copy.points.reset(new (std::nothrow) DevicePoint[slots]());
    if (!copy.points) {
        failed_ = true;
        return {};
    }
    // Copies all slots, including unused ones beyond count, so byteSize stays true for the copy.
    // input_ is kept, so the result can be taken again.
    std::memcpy(copy.points.get(), input_.points.get(), slots * sizeof(DevicePoint));
    copy.byteSize = input_.byteSize;
    copy.count = input_.count;
    return copy;
}

} // namespace ruxa

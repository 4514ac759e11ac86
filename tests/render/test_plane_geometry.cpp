// Plane geometry: directions, the point along a segment, intersections, box and segment tests,
// the ray rules of the polygon test, segment clipping and the ring clipper.

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "framework/rectangles.h"
#include "render/plane_geometry.h"

namespace ruxa {
namespace {

// Exercises the geometry functions as plain calls, mostly through tables of inputs and expected
// results whose failure text identifies the row. Points, lines and polygons are worked out in
// doubles, while the clipping tests work on a pixel rectangle whose borders count as inside. The
// ring clipper is reached through three helpers that build an owned buffer, run the clipper and
// turn its result into one comparable string. A clipper takes its buffer by move and must run
// before its result is taken.
constexpr double kPi = std::numbers::pi;

// The first argument is the northward difference and the second the eastward one, and angles grow
// clockwise from north. North itself gives 2π and not 0, as does the zero vector, so a caller
// cannot tell the two apart by the angle.
TEST(Azimuth, GivesTheBearingInTheRangeUpToTwoPi) {
    struct Case {
        double p, q, expected;
        const char* what;
    } cases[] = {
        {0, 0, 2 * kPi, "zero vector"},
        {1, 0, 2 * kPi, "north (dy 1, dx 0)"},
        {0, 1, kPi / 2, "east"},
        {-1, 0, kPi, "south"},
        {0, -1, 3 * kPi / 2, "west"},
        {1, 1, kPi / 4, "north-east"},
        {-1, -1, 5 * kPi / 4, "south-west"},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Azimuth(c.p, c.q), c.expected) << c.what;
}

// A step of 0 means no snapping. Otherwise each coordinate is rounded to a whole number of steps:
// 2.26 / 0.5 = 4.52 gives 5 steps, so 2.5. Snapping also applies where the segment has length 0
// and the distance is 0.
TEST(PointAlongSegment, StopsAtTheEndAndSnapsToTheGridHalvesToEven) {
    struct Case {
        ModelPoint a, b;
        double distance, step;
        ModelPoint expected;
    } cases[] = {
        {{0, 0}, {10, 0}, 4, 0, {4, 0}},
        {{0, 0}, {10, 0}, 10, 0, {10, 0}}, // at the length
        {{0, 0}, {10, 0}, 25, 0, {10, 0}}, // beyond it
        {{3, 3}, {3, 3}, 1, 0, {3, 3}},    // a segment of length 0
        {{1.3, 2.26}, {1.3, 2.26}, 0, 0.5, {1.5, 2.5}},
        {{1.25, 0}, {1.25, 0}, 0, 0.5, {1.0, 0}}, // 2.5 steps round to 2
        {{0, 0}, {0, 10}, 3.3, 1, {0, 3}},
    };
    for (const Case& c : cases) {
        ModelPoint p = PointAlongSegment(c.a, c.b, c.distance, c.step);
        EXPECT_DOUBLE_EQ(p.X, c.expected.X) << c.distance << " step " << c.step;
        EXPECT_DOUBLE_EQ(p.Y, c.expected.Y) << c.distance << " step " << c.step;
    }
}

TEST(Intersections, CrossingPointsAndWhereTheyLie) {
    // The field crosses speaks of the unbounded lines; withinAB and withinCD tell whether the
    // common point also lies on each segment.
    Crossing x = SegmentIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0});
    EXPECT_TRUE(x.crosses && x.withinAB && x.withinCD);
    EXPECT_DOUBLE_EQ(x.point.X, 5);
    EXPECT_DOUBLE_EQ(x.point.Y, 5);

    // The lines cross beyond the end of CD; shifting by A must not change that.
    x = SegmentIntersection({100, 100}, {110, 110}, {100, 110}, {103, 107});
    // AB runs along X = Y and CD along X + Y = 210, so they meet at (105, 105), while CD ends at X
    // = 103.
    EXPECT_TRUE(x.crosses && x.withinAB);
    EXPECT_FALSE(x.withinCD);
    EXPECT_DOUBLE_EQ(x.point.X, 105);

    // A horizontal segment against a sloped one, and two horizontal ones.
    x = SegmentIntersection({0, 5}, {20, 5}, {10, 0}, {12, 10});
    EXPECT_TRUE(x.crosses && x.withinAB && x.withinCD);
    EXPECT_DOUBLE_EQ(x.point.X, 11);
    EXPECT_FALSE(SegmentIntersection({0, 5}, {20, 5}, {0, 6}, {20, 6}).crosses);
    EXPECT_FALSE(SegmentIntersection({0, 0}, {10, 10}, {0, 1}, {10, 11}).crosses); // parallel

    // Lines X = m*Y + q: a crossing at Y = 1e19 is found, one at 1e21 is too far.
    EXPECT_TRUE(LineIntersection(1, 0, 1 - 1e-15, 1e4).crosses);
    // The slopes differ by about 1e-15, so Y is the difference of the q values divided by that:
    // 1e6 / 1e-15 = 1e21, against 1e19 in the row before.
    EXPECT_FALSE(LineIntersection(1, 0, 1 - 1e-15, 1e6).crosses);
    Crossing steep = LineIntersection(1e18, 0, 0, 1);
    // X = 1e18 * Y would meet X = 1 at Y = 1e-18, yet no crossing is reported. The point is then
    // (0, 0), which could also be a real crossing, so crosses has to be read first.
    EXPECT_FALSE(steep.crosses);
    EXPECT_EQ(steep.point, (ModelPoint{0, 0}));
}

TEST(BoxAndSegmentTests, AllowATenThousandthOnEverySide) {
    // The corners come larger first here and smaller first below: their order must not matter.
    EXPECT_TRUE(PointInBox({10.00005, 5}, {10, 10}, {0, 0}));
    EXPECT_FALSE(PointInBox({10.0002, 5}, {0, 0}, {10, 10}));
    EXPECT_TRUE(PointInBox({5, -0.00005}, {0, 0}, {10, 10}));

    EXPECT_TRUE(PointOnSegment({5, 5}, {0, 0}, {10, 10}));
    // The tolerance does not stretch to a point 0.001 above the line.
    EXPECT_FALSE(PointOnSegment({5, 5.001}, {0, 0}, {10, 10}));
    EXPECT_TRUE(PointOnSegment({3, 7}, {3, 0}, {3, 10})); // vertical
    // This point lies exactly on the extended line, so only the limit to the segment's extent
    // excludes it.
    EXPECT_FALSE(PointOnSegment({15, 15}, {0, 0}, {10, 10}));

    // The three calls cover a sloped, a vertical and a horizontal line; the last two matter
    // because a slope taken one way or the other would divide by zero.
    EXPECT_EQ(PerpendicularFoot({0, 0}, {10, 10}, {0, 10}), (ModelPoint{5, 5}));
    EXPECT_EQ(PerpendicularFoot({2, 0}, {2, 10}, {7, 4}), (ModelPoint{2, 4}));
    EXPECT_EQ(PerpendicularFoot({0, 3}, {10, 3}, {7, 9}), (ModelPoint{7, 3}));

    Projection f = ProjectPointOnSegment({5, 2}, {0, 0}, {10, 0});
    EXPECT_TRUE(f.inBox);
    EXPECT_DOUBLE_EQ(f.distance, 2);
    // The foot of (12, 2) is (12, 0), beyond the end at X = 10, so inBox is what separates it from
    // the point above, which is just as far from the line.
    EXPECT_FALSE(ProjectPointOnSegment({12, 2}, {0, 0}, {10, 0}).inBox);
}

// The ray runs from the point towards larger X, and an odd number of crossings means inside. A
// vertex on the ray counts once where the boundary passes through the line and evenly where it
// only touches it. From (2, 5) in the notch the tip at (5, 5) therefore changes nothing, and the
// right edge at X = 10 makes the count odd. The edge and corner points tested here count as
// outside.
TEST(PointInPolygon, FollowsTheRayRulesAtVertices) {
    const std::vector<ModelPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<ModelPoint> diamond{{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    // The same diamond starting at the vertex that lies on the ray of (2, 5).
    const std::vector<ModelPoint> diamondFromRight{{10, 5}, {5, 10}, {0, 5}, {5, 0}};
    // A notch whose lowest vertex (5, 5) touches the ray's line from above.
    const std::vector<ModelPoint> notch{{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}};
    struct Case {
        const std::vector<ModelPoint>* polygon;
        ModelPoint p;
        bool inside;
        const char* what;
    } cases[] = {
        {&square, {5, 5}, true, "square centre"},
        {&square, {10, 5}, false, "on the right edge"},
        {&square, {5, 0}, false, "on the bottom edge"},
        {&square, {15, 5}, false, "right of the square"},
        {&square, {0, 0}, false, "a corner"},
        {&diamond, {2, 5}, true, "ray through a vertex where the boundary passes the line"},
        {&diamond, {2, 10}, false, "ray touching the top vertex"},
        {&diamond, {5, 0.5}, true, "just above the bottom vertex"},
        {&diamondFromRight, {2, 5}, true, "the passing vertex is the first vertex"},
        {&diamondFromRight, {-1, 5}, false, "left of the first vertex's line, outside"},
        {&notch, {2, 5}, true, "ray touching the notch from above"},
        {&notch, {7, 5}, true, "right of the notch's tip, on its line"},
        {&notch, {5, 7}, false, "inside the notch"},
    };
    for (const Case& c : cases) EXPECT_EQ(PointInPolygon(*c.polygon, c.p), c.inside) << c.what;
    // Two points enclose no area, so even a point on the line between them is outside.
    EXPECT_FALSE(PointInPolygon(std::vector<ModelPoint>{{0, 0}, {10, 10}}, {5, 5}));
}

// The entity's coordinate elements serve as vertices in the order they were added, and the last
// joins the first. An element of another class must be passed over without breaking the ring.
TEST(PointInPolygon, ReadsTheCoordinatesOfAnEntity) {
    TEntity polygon;
    for (ModelPoint p : {ModelPoint{0, 0}, {10, 0}, {10, 10}, {0, 10}})
        polygon.SetNextElement(new T2DCoordinate(p.X, p.Y));
    polygon.SetNextElement(new TRectangle); // not a vertex
    EXPECT_TRUE(PointInPolygon(polygon, {5, 5}));
    EXPECT_FALSE(PointInPolygon(polygon, {11, 5}));
}

TEST(SegmentClipping, OutCodesClassesAndClippedEnds) {
    const PixelRect r{0, 0, 20, 20};
    EXPECT_EQ(SegmentOutCode(r, 10, 10), 0);
    // The code is a sum of bits: 1 left of the rectangle, 2 right of it, 4 beyond its larger Y and
    // 8 below its smaller Y. A point past a corner carries two of them.
    EXPECT_EQ(SegmentOutCode(r, -1, 25), 1 | 4);
    EXPECT_EQ(SegmentOutCode(r, 21, -1), 2 | 8);
    EXPECT_EQ(SegmentOutCode(r, 20, 20), 0); // borders are inside

    SegmentClass s = ClassifySegment(r, 1, 1, 19, 19);
    EXPECT_TRUE(s.accepted);
    s = ClassifySegment(r, -5, 1, -3, 19);
    // Both ends carry the bit for left, so the segment cannot touch the rectangle and no crossing
    // need be computed.
    EXPECT_FALSE(s.accepted || s.partlyVisible);
    s = ClassifySegment(r, -5, 10, 25, 10);
    // The ends carry 1 and 2 with no bit in common: neither accepted nor ruled out, so the segment
    // has to be clipped.
    EXPECT_TRUE(s.partlyVisible);

    // For the diagonal from (-10, -10) to (30, 30) the first end moves to (0, 0). The other end,
    // still outside, is then swapped into first place and moved to (20, 20), which gives the
    // reversed order expected. Callers must not rely on the direction of a clipped segment.
    struct Case {
        double x1, y1, x2, y2;
        bool visible;
        double ex1, ey1, ex2, ey2;
    } cases[] = {
        {-10, 5, 10, 5, true, 0, 5, 10, 5},
        // The end outside is always moved as the first: the ends come back swapped.
        {10, 5, -10, 5, true, 0, 5, 10, 5},
        {-10, -10, 30, 30, true, 20, 20, 0, 0},
        {5, -10, 5, 30, true, 5, 20, 5, 0}, // vertical: only the top and bottom edges apply
        {-10, 25, 5, 40, false, 0, 0, 0, 0},
        {2.5, 3.5, 7.5, 8.5, true, 2, 4, 8, 8}, // inside: ends rounded halves to even
    };
    for (const Case& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        // The ends are changed in place, so the row's values are copied first and stay available
        // for the failure text.
        const bool visible = ClipSegment(r, x1, y1, x2, y2);
        EXPECT_EQ(visible, c.visible) << c.x1 << "," << c.y1;
        // For an invisible segment only the return value is checked; its ends carry no promise.
        if (!c.visible) continue;
        EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{c.ex1, c.ey1, c.ex2, c.ey2}))
            << c.x1 << "," << c.y1;
    }
}

// Builds a buffer whose count and byte size agree, at 8 bytes a point. The ring is left open: the
// first point is not repeated at the end.
PointBuffer ring(std::initializer_list<DevicePoint> points) {
    PointBuffer b;
    b.count = static_cast<int32_t>(points.size());
    b.byteSize = b.count * 8;
    b.points.reset(new DevicePoint[points.size()]);
    std::copy(points.begin(), points.end(), b.points.get());
    return b;
}

// "n=<count> bytes=<byte size>: (x,y) ..."; "none" for no buffer.
std::string describe(const PointBuffer& b) {
    // The numbers are printed even without a buffer, so a count or size left over from a failed
    // run shows up in the comparison.
    if (!b.points) return "none n=" + std::to_string(b.count) + " bytes=" + std::to_string(b.byteSize);
    std::string s = "n=" + std::to_string(b.count) + " bytes=" + std::to_string(b.byteSize) + ":";
    for (int32_t i = 0; i < b.count; ++i)
        s += " (" + std::to_string(b.points[i].x) + "," + std::to_string(b.points[i].y) + ")";
    return s;
}

// The buffer is taken by value and moved on because it has a single owner.
std::string clip(const PixelRect& r, PointBuffer input) {
    TOrezavacPloch clipper(r, std::move(input));
    clipper.Run();
    return describe(clipper.TakeResult());
}

// A ring that was cut comes back closed, with its first point repeated, which is why four corners
// become five points. Each pass allocates twice the points it receives: in the case over two edges
// the first pass turns 4 points into 5, so the second allocates 5 * 2 * 8 = 80 bytes. An untouched
// ring is neither closed nor reallocated.
TEST(RingClipper, CutsTheRingEdgeByEdge) {
    const PixelRect r{0, 0, 100, 100};
    struct Case {
        const char* what;
        PointBuffer input;
        std::string expected;
    };
    Case cases[] = {
        // Output buffers hold twice the input's points: 4 points in, 64 bytes out.
        {"overhanging the bottom: crossings one row below it",
         ring({{10, 50}, {50, 50}, {50, 150}, {10, 150}}),
         "n=5 bytes=64: (10,101) (10,50) (50,50) (50,101) (10,101)"},
        {"overhanging the right: crossings on it", ring({{50, 10}, {150, 10}, {150, 50}, {50, 50}}),
         "n=5 bytes=64: (50,10) (100,10) (100,50) (50,50) (50,10)"},
        {"a sloped edge across the left", ring({{-20, 0}, {20, 40}, {20, 0}}),
         "n=5 bytes=48: (0,0) (0,20) (20,40) (20,0) (0,0)"},
        {"over two edges, each pass sized by its input", ring({{90, 90}, {110, 90}, {110, 110}, {90, 110}}),
         "n=5 bytes=80: (90,90) (100,90) (100,101) (90,101) (90,90)"},
        {"wholly inside: unchanged, with the byte size it came with", ring({{10, 10}, {20, 10}, {20, 20}}),
         "n=3 bytes=24: (10,10) (20,10) (20,20)"},
        {"wholly beyond one edge", ring({{-30, 10}, {-10, 10}, {-10, 20}}), "none n=0 bytes=0"},
    };
    // Moving the input empties the row, so the table cannot be const and each row can run only
    // once.
    for (Case& c : cases) EXPECT_EQ(clip(r, std::move(c.input)), c.expected) << c.what;
}

TEST(RingClipper, FailsWithoutABufferAndRefusesACountItsBufferCannotHold) {
    TOrezavacPloch none({0, 0, 10, 10}, PointBuffer{});
    none.Run();
    EXPECT_TRUE(none.Failed());
    EXPECT_EQ(describe(none.TakeResult()), "none n=0 bytes=0");

    PointBuffer lying = ring({{1, 1}, {2, 2}});
    // Three points need 24 bytes; the clipper compares the count with the byte size before it
    // reads any point.
    lying.count = 3; // more points than its 16 bytes hold
    TOrezavacPloch bad({0, 0, 10, 10}, std::move(lying));
    bad.Run();
    EXPECT_EQ(describe(bad.TakeResult()), "none n=0 bytes=0");
}

// The last two rows surround the limit: 2147483647.4 rounds to the largest value, while
// 2147483647.6 would round one past it and is clamped. Converting a double outside the range to
// int32_t is undefined in C++, so the clamp has to come before the conversion.
TEST(RoundToIntClamped, RoundsHalvesToEvenAndClampsToThirtyTwoBits) {
    struct Case {
        double value;
        int32_t expected;
    } cases[] = {{2.5, 2},
                 {3.5, 4},
                 {-2.5, -2},
                 {-0.4, 0},
                 {3e9, 2147483647},
                 {-3e9, INT32_MIN},
                 {2147483647.4, 2147483647},
                 {2147483647.6, 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(RoundToIntClamped(c.value), c.expected) << c.value;
}

} // namespace
} // namespace ruxa

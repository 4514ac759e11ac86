// The border buffer: projection without consecutive repeats, the size cap, the fewest points,
// rings cut by the ring clipper and open lines cut into their visible pieces.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/rectangles.h"
#include "render/border_buffer.h"
#include "render/page_projection.h"

namespace ruxa {
namespace {

// One model unit per pixel on a 100 x 100 page: pixel (x, y) is the model point (x, 100 - y).
class BorderBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.PageRect = {0, 0, 100, 100};
        page.ClipRect = page.PageRect;
        page.SetResolution(1000, 1000);
        projection.Setup({50, 50}, &page, 1000);
    }
    // An entity whose coordinates project onto the pixels.
    std::unique_ptr<TRectEntity> line(std::initializer_list<DevicePoint> pixels) {
        // Flipping y undoes the projection: pixel (10, 10) is stored as model point (10, 90) and
        // projects back to (10, 10).
        auto e = std::make_unique<TRectEntity>();
        for (DevicePoint p : pixels) e->AddAndUpdate(new T2DCoordinate(p.x, 100 - p.y));
        return e;
    }
    // Leaves the buffer filled but not yet clipped. Tests that clip then call Clip for a ring or
    // ClipLine for an open line. The minimum is 3 for rings and 2 for lines.
    void fill(TBorderBuffer& b, TRectEntity* entity, int32_t minPoints) {
        b.SetProjection(&projection);
        b.SetMinPointNo(minPoints);
        b.SetRectEntity(entity);
        // The clip area is handed over in model units and in pixels; both come from page.ClipRect,
        // so they describe the same area.
        const ModelRect r = projection.PixelRectToModel(page.ClipRect);
        b.SetModelRect(r.MinX, r.MinY, r.MaxX, r.MaxY);
        b.SetClipPixels(page.ClipRect);
    }
    // "(x,y) (x,y) | (x,y) ..." piece by piece.
    static std::string describe(const TBorderBuffer& b) {
        std::string s;
        // Pieces holds point counts while Points holds the points of every piece in one run, so
        // this index must carry on from piece to piece.
        size_t at = 0;
        for (int32_t n : b.Pieces()) {
            if (!s.empty()) s += " |";
            for (int32_t i = 0; i < n; ++i, ++at) {
                const DevicePoint p = b.Points()[at];
                s += (s.empty() ? "(" : " (") + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
            }
        }
        return s;
    }
    T_Page page;
    TPageProjection projection;
};

TEST_F(BorderBufferTest, LeavesOutConsecutiveRepeatsOnly) {
    auto e = line({{10, 10}, {10, 10}, {20, 10}, {20, 20}, {10, 10}});
    e->AddAndUpdate(new TRectEntity); // not a coordinate: skipped
    TBorderBuffer b;
    fill(b, e.get(), 0);
    // The minimum of 0 asked for above reads back as 3.
    EXPECT_EQ(b.GetMinPointNo(), 3);
    // The size counts all six elements at 8 bytes each, the repeat and the nested entity included,
    // although four points remain. The last (10,10) stays because (20,20) comes before it.
    EXPECT_EQ(b.GetBufferSize(), 6 * 8);
    EXPECT_EQ(describe(b), "(10,10) (20,10) (20,20) (10,10)");
    EXPECT_EQ(b.GetPropertyAsInteger("PointNo"), 4);
}

TEST_F(BorderBufferTest, TooFewDistinctPixelsOrTooManyCoordinatesLeaveItEmpty) {
    // Three coordinates on one pixel collapse to a single point, below the minimum of 3.
    auto dot = line({{10, 10}, {10, 10}, {10, 10}});
    TBorderBuffer polygon;
    fill(polygon, dot.get(), 3);
    EXPECT_EQ(polygon.GetPointNo(), 0);
    EXPECT_EQ(polygon.GetBufferSize(), 0);
    EXPECT_TRUE(polygon.Points().empty());

    auto two = line({{10, 10}, {20, 10}});
    TBorderBuffer polyline;
    fill(polyline, two.get(), 2);
    EXPECT_EQ(polyline.GetPointNo(), 2);

    // 312,500 coordinates still fit; one more is not drawn, and the size says why.
    for (int32_t count : {312500, 312501}) {
        TRectEntity big;
        // Neighbouring coordinates differ in x, so no repeats are dropped and the count alone
        // decides: 312,500 * 8 = 2,500,000 bytes is accepted, 2,500,008 is not. The refused size
        // stays readable, unlike the size 0 of a border with too few points.
        for (int32_t i = 0; i < count; ++i) big.SetNextElement(new T2DCoordinate(i % 100, i % 7));
        TBorderBuffer b;
        fill(b, &big, 2);
        EXPECT_EQ(b.GetBufferSize(), count == 312500 ? 2500000 : 2500008) << count;
        EXPECT_EQ(b.GetPointNo() > 0, count == 312500) << count;
    }
}

TEST_F(BorderBufferTest, RingsInsideStayAndRingsAcrossAreCut) {
    auto inside = line({{10, 10}, {90, 10}, {90, 90}});
    TBorderBuffer kept;
    fill(kept, inside.get(), 3);
    kept.Clip();
    EXPECT_EQ(describe(kept), "(10,10) (90,10) (90,90)");

    auto across = line({{50, 50}, {150, 50}, {150, 60}, {50, 60}});
    TBorderBuffer cut;
    fill(cut, across.get(), 3);
    cut.Clip();
    // The two corners at x = 150 move to the edge at x = 100. The cut ring repeats its first point
    // at the end, whereas the untouched ring above keeps its three points unclosed.
    EXPECT_EQ(describe(cut), "(50,50) (100,50) (100,60) (50,60) (50,50)");

    auto outside = line({{150, 10}, {160, 20}, {150, 30}});
    TBorderBuffer gone;
    fill(gone, outside.get(), 3);
    gone.Clip();
    EXPECT_EQ(gone.GetPointNo(), 0);
    EXPECT_TRUE(gone.Pieces().empty());
}

TEST_F(BorderBufferTest, OpenLinesAreCutIntoTheirVisiblePieces) {
    struct Case {
        const char* name;
        std::vector<DevicePoint> pixels;
        std::string expected;
    };
    // A piece ends where the line leaves the page and a new one starts where it returns. In
    // "across twice" the stretch from (110,20) to (110,40) lies outside and separates the two. In
    // "touching a corner" the line meets the page only at (0,0), and a single point yields no
    // piece.
    const Case cases[] = {
        {"inside", {{10, 10}, {50, 50}, {90, 10}}, "(10,10) (50,50) (90,10)"},
        {"through", {{-50, 50}, {50, 50}, {150, 50}}, "(0,50) (50,50) (100,50)"},
        // Out and back in: two pieces, nothing along the edge and no closing edge.
        {"out and back", {{50, 50}, {150, 50}, {150, 60}, {50, 60}}, "(50,50) (100,50) | (100,60) (50,60)"},
        {"round a corner", {{-10, 10}, {50, 10}, {50, -10}}, "(0,10) (50,10) (50,0)"},
        {"across twice", {{-10, 20}, {110, 20}, {110, 40}, {-10, 40}}, "(0,20) (100,20) | (100,40) (0,40)"},
        {"outside", {{150, 10}, {160, 20}, {150, 30}}, ""},
        {"touching a corner", {{-10, 10}, {10, -10}}, ""},
    };
    for (const Case& c : cases) {
        auto e = std::make_unique<TRectEntity>();
        // The same flip as in line(), repeated here because a vector cannot be passed as its
        // initializer_list.
        for (DevicePoint p : c.pixels) e->AddAndUpdate(new T2DCoordinate(p.x, 100 - p.y));
        TBorderBuffer b;
        fill(b, e.get(), 2);
        b.ClipLine();
        EXPECT_EQ(describe(b), c.expected) << c.name;
        // The point number is the total over all pieces, without the cuts between them.
        EXPECT_EQ(b.GetPointNo(), static_cast<int32_t>(b.Points().size())) << c.name;
    }
}

} // namespace
} // namespace ruxa

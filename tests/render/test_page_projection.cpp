// Page and projection: set-up, conversions with their clamping and faults, zoom, clip rectangle,
// rotation centre, copies, and the raw records in component streams.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/temp_dir.h"
#include "framework/expr_operators.h"
#include "framework/framework_classes.h"
#include "framework/model_file_reader.h"
#include "framework/model_file_test_support.h"
#include "framework/model_file_writer.h"
#include "render/page_projection.h"
#include "render/render_classes.h"

namespace ruxa {
namespace {

// A page of 1000 x 800 pixels at 1000 pixels per metre both ways.
std::unique_ptr<T_Page> makePage(double hres = 1000, double vres = 1000) {
    auto page = std::make_unique<T_Page>();
    page->PageRect = {0, 0, 1000, 800};
    page->SetResolution(hres, vres);
    return page;
}

std::string describe(const ModelRect& r) {
    return std::to_string(r.MinX) + " " + std::to_string(r.MinY) + " " + std::to_string(r.MaxX) + " " +
           std::to_string(r.MaxY);
}

TEST(PageProjection, PutsTheCentreOnTheMiddlePixelOneUnitPerPixel) {
    auto page = makePage();
    TPageProjection p;
    p.Setup({5000, 2000}, page.get(), 1000);
    EXPECT_EQ(p.UnitsPerPixelX, 1);
    EXPECT_EQ(p.UnitsPerPixelY, 1);
    EXPECT_EQ(p.TextUnitsPerPixel, 1);
    EXPECT_EQ(p.OriginX, 4500);
    EXPECT_EQ(p.OriginY, 2400);
    EXPECT_EQ(p.ModelToPixelX(4500), 0);
    EXPECT_EQ(p.ModelToPixelY(2400), 0);
    EXPECT_EQ(p.ModelToPixelY(2000), 400);
    EXPECT_EQ(p.ModelToPixel(5000, 2000), (DevicePoint{500, 400}));
    EXPECT_EQ(describe(p.GetModelRect()), describe({4500, 1600, 5500, 2400}));
    EXPECT_EQ(p.PixelToModel(10, 20), (ModelPoint{4510, 2380}));
    EXPECT_EQ(p.ModelLengthToPixelsX(12.5), 12);
    EXPECT_EQ(p.PixelsToModelLength(7), 7);
    // Published properties read the same.
    EXPECT_EQ(p.GetPropertyAsString("ModelMinY"), "1600");
    EXPECT_TRUE(p.GetPropertyAsBoolean("IsOK"));
    EXPECT_EQ(page->GetPropertyAsInteger("Width"), 1000);
    EXPECT_EQ(page->GetPropertyAsInteger("Height"), 800);

    // A page whose rectangle does not start at 0: the middle still counts from pixel 0.
    page->PageRect = {100, 50, 1100, 850};
    p.SetPage(page.get());
    EXPECT_EQ(p.OriginX, 4500);
    EXPECT_EQ(p.OriginY, 2400);

    // The scale by name recomputes; different resolutions give different units.
    auto tall = makePage(1000, 2000);
    p.SetPage(tall.get());
    ASSERT_TRUE(p.SetPropertyAsString("Scale", "4000"));
    EXPECT_EQ(p.UnitsPerPixelX, 4);
    EXPECT_EQ(p.UnitsPerPixelY, 2);
    EXPECT_EQ(p.TextUnitsPerPixel, 4);
    EXPECT_EQ(p.OriginY, 400 * 2 + 2000);
}

TEST(PageProjection, PixelsRoundHalvesToEvenAndClampOrFailToZero) {
    auto page = makePage();
    TPageProjection p;
    p.Setup({5000, 2000}, page.get(), 1000);
    struct Case {
        double x;
        int32_t column;
    } cases[] = {{4502.5, 2}, {4503.5, 4}, {4499.5, 0}, {1e12, 2147483647}, {-1e12, INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(p.ModelToPixelX(c.x), c.column) << c.x;
    EXPECT_EQ(p.ModelToPixelY(-1e12), 2147483647);
    // Without clamping a value outside 32 bits is a fault: what is not computed yet stays 0.
    EXPECT_EQ(p.ModelToPixel(1e12, 2000), (DevicePoint{0, 0}));
    EXPECT_EQ(p.ModelToPixel(5000, 1e12), (DevicePoint{500, 0}));
    EXPECT_EQ(p.ModelLengthToPixelsX(1e12), 0);

    PixelRect r = p.ModelRectToPixels({4600, 1700, 4700, 1900});
    EXPECT_LT(r.Top, r.Bottom);
    EXPECT_EQ(r, (PixelRect{100, 500, 200, 700}));
    EXPECT_EQ(describe(p.PixelRectToModel(r)), describe({4600, 1700, 4700, 1900}));

    TPageProjection never; // no units: everything maps to 0
    EXPECT_EQ(never.ModelToPixelX(123), 0);
    EXPECT_EQ(never.ModelToPixelY(123), 0);
    EXPECT_EQ(never.ModelToPixel(1, 2), (DevicePoint{0, 0}));
    EXPECT_EQ(never.ModelLengthToPixelsY(50), 0);
}

TEST(PageProjection, ZoomFitsTheRectangleAndLeavesAZeroPageAlone) {
    auto page = makePage(); // 1 m x 0.8 m of paper
    TPageProjection p;
    p.Setup({5000, 2000}, page.get(), 1000);
    // Twice as wide, relative to the page, as high: the width's scale number.
    p.ZoomToModelRect({0, 0, 2000, 800});
    EXPECT_EQ(p.Scale, 2000);
    EXPECT_EQ(p.Center_X, 1000);
    EXPECT_EQ(p.Center_Y, 400);
    p.ZoomToModelRect({0, 0, 100, 800});
    EXPECT_EQ(p.Scale, 1000); // the height's

    // A page of zero size, or of zero resolution, leaves the projection as it was.
    page->PageRect = {0, 0, 0, 0};
    p.ZoomToModelRect({0, 0, 10, 10});
    EXPECT_EQ(p.Scale, 1000);
    EXPECT_EQ(p.Center_X, 50);
    page->PageRect = {0, 0, 1000, 800};
    page->HRes = 0;
    p.ZoomToModelRect({0, 0, 10, 10});
    EXPECT_EQ(p.Scale, 1000);
    EXPECT_EQ(p.Center_X, 50);
}

TEST(PageProjection, AZeroResolutionRaisesAfterStoringAndKeepsTheDerivedValues) {
    auto page = makePage();
    TPageProjection p;
    p.Setup({5000, 2000}, page.get(), 1000);
    T_Page flat;
    flat.PageRect = {0, 0, 10, 10};
    EXPECT_THROW(p.Setup({7000, 3000}, &flat, 500), EZeroDivide);
    EXPECT_EQ(p.Center_X, 7000);
    EXPECT_EQ(p.Scale, 500);
    EXPECT_EQ(p.GetPage(), &flat);
    EXPECT_EQ(p.OriginX, 4500);
    EXPECT_EQ(p.UnitsPerPixelX, 1);

    // Without a page only the centre and scale are stored.
    TPageProjection lone;
    lone.SetCenter({10, 20});
    lone.SetScale(300);
    EXPECT_EQ(lone.Center_Y, 20);
    EXPECT_EQ(lone.UnitsPerPixelX, 0);
    EXPECT_EQ(describe(lone.GetModelRect()), describe({}));
}

TEST(PageProjection, ClipRectangleAndVisibleRectangle) {
    auto page = makePage();
    TPageProjection p;
    p.Setup({5000, 2000}, page.get(), 1000);
    p.SetClipModelRect({4600, 1700, 4700, 1900});
    EXPECT_EQ(page->ClipRect, (PixelRect{100, 500, 200, 700}));
    EXPECT_FALSE(page->Clipping);
    EXPECT_EQ(describe(p.GetVisibleModelRect()), describe(p.GetModelRect()));
    page->Clipping = true;
    EXPECT_EQ(describe(p.GetVisibleModelRect()), describe({4600, 1700, 4700, 1900}));
}

TEST(Projection, RotationCentreVirtualScaleAndIsOK) {
    TPageProjection p;
    p.SetCenter({100, 200});
    p.SetAngle(0.5);
    EXPECT_EQ(p.RotateCenter_X, 100);
    EXPECT_EQ(p.RotateCenter_Y, 200);
    p.SetCenter({300, 400}); // the rotation centre stays
    p.SetAngle(0.7);
    EXPECT_EQ(p.RotateCenter_X, 100);

    EXPECT_EQ(p.VirtualScale, 0);
    EXPECT_EQ(p.GetPropertyAsString("VirtualScale"), "5000");
    EXPECT_EQ(p.VirtualScale, 5000);

    struct Case {
        double cx, cy, scale;
        bool ok;
    } cases[] = {{0, 0, 1000, false}, {5, 0, 0, false}, {5, 0, -1, false},
                 {5, 0, 1e30, false}, {0, 1, 1, true},  {5, 0, 9.9e29, true}};
    for (const Case& c : cases) {
        TProjection q;
        q.SetCenter({c.cx, c.cy});
        q.SetScale(c.scale);
        EXPECT_EQ(q.GetIsOK(), c.ok) << c.cx << "," << c.cy << " scale " << c.scale;
    }
}

TEST(Projection, AssignCopiesValuesButNotAngleRotationCentreOrPage) {
    auto page = makePage();
    TPageProjection source;
    source.Setup({5000, 2000}, page.get(), 1000);
    source.SetAngle(1);
    TPageProjection copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.Center_X, 5000);
    EXPECT_EQ(copy.Scale, 1000);
    EXPECT_EQ(copy.VirtualScale, 5000);
    EXPECT_EQ(copy.OriginY, 2400);
    EXPECT_EQ(copy.Angle, 0);
    EXPECT_EQ(copy.RotateCenter_X, 0);
    EXPECT_EQ(copy.GetPage(), nullptr);
    copy.Assign(page.get()); // another class: nothing happens
    EXPECT_EQ(copy.Scale, 1000);

    T_Page pageCopy;
    page->Color = 0x123456;
    page->Clipping = true;
    page->ClipRect = {1, 2, 3, 4};
    pageCopy.Assign(page.get());
    EXPECT_EQ(pageCopy.Color, 0x123456);
    EXPECT_TRUE(pageCopy.Clipping);
    EXPECT_EQ(pageCopy.ClipRect, (PixelRect{1, 2, 3, 4}));
    EXPECT_EQ(pageCopy.PageRect, page->PageRect);
    EXPECT_EQ(pageCopy.VRes, 1000);
    pageCopy.Assign(&source);
    EXPECT_EQ(pageCopy.Color, 0x123456);
}

// Bytes from a readable hex text ("0a ff ..."; blanks ignored).
std::string hex(const char* text) {
    std::string out;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        out += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
        p += 2;
    }
    return out;
}
// A tagged short string and a one-byte integer of the stream.
std::string str(const std::string& s) {
    return std::string("\x06", 1) + static_cast<char>(s.size()) + s;
}
std::string int8(int v) {
    return std::string("\x02", 1) + static_cast<char>(v);
}

class StreamRecords : public ::testing::Test {
protected:
    void SetUp() override {
        registerFrameworkClasses();
        registerRenderClasses();
    }
    // Writes the root as a component stream; the file's path.
    std::string saveStream(TElement& root, const std::string& name) {
        TSaver saver;
        saver.SetName(dir.file(name));
        saver.SetInput(&root);
        saver.Execute();
        return dir.file(name);
    }
    testing::TempDir dir;
};

TEST_F(StreamRecords, PageAndProjectionsWriteTheirRawBlocksAndReadBack) {
    TOwnerEntity device;
    device.SetName("zarizeni");
    auto* page = new T_Page;
    page->SetName("strana");
    page->SetColor(0x00FFEEDD);
    page->SetResolution(1000, 2000);
    page->PageRect = {0, 0, 1000, 800};
    page->SetClipRect({10, 20, 990, 780});
    page->Clipping = true;
    auto* projection = new TPageProjection;
    projection->SetName("pohled");
    projection->Setup({5000, 2000}, page, 1000); // units 1 and 0.5, OriginX 4500, OriginY 2200
    projection->SetAngle(0.25);
    auto* plain = new TProjection;
    plain->SetName("bez");
    plain->SetCenter({1, 2});
    plain->OriginY = 77; // not stored
    device.SetNextElement(page);
    device.SetNextElement(projection);
    device.SetNextElement(plain);

    const std::string path = saveStream(device, "zarizeni.kdx");

    const std::string expected =
        "TPF0" + hex("01") +
        // T_Page, ID 0: reserved, colour, HRes 1000, VRes 2000, page and clip rectangles.
        str("T_Page") + int8(0) + str("strana") +
        hex("00000000 ddeeff00 0000000000408f40 0000000000409f40"
            "00000000 00000000 e8030000 20030000  0a000000 14000000 de030000 0c030000") +
        // TPageProjection, ID 1: centre 5000, 2000, scale 1000, virtual scale 0, units 1 and
        // 0.5, text units 1, OriginX 4500; then its page's ID 0.
        str("TPageProjection") + int8(1) + str("pohled") +
        hex("000000000088b340 0000000000409f40 0000000000408f40 0000000000000000"
            "000000000000f03f 000000000000e03f 000000000000f03f 000000000094b140  00000000") +
        // TProjection, ID 2: centre 1, 2, everything else 0.
        str("TProjection") + int8(2) + str("bez") +
        hex("000000000000f03f 0000000000000040 0000000000000000 0000000000000000"
            "0000000000000000 0000000000000000 0000000000000000 0000000000000000") +
        // The device: its elements by ID, then its name.
        str("TOwnerEntity") + int8(3) + hex("01") + int8(0) + int8(1) + int8(2) + hex("00") +
        str("zarizeni") + hex("00");
    ASSERT_EQ(testing::slurp(path), expected);

    TLoader loader;
    loader.SetName(path);
    loader.Execute();
    std::unique_ptr<TElement> back(loader.GetOutput());
    auto* entity = dynamic_cast<TEntity*>(back.get());
    ASSERT_TRUE(entity);
    ASSERT_EQ(entity->GetCount(), 3);
    auto* page2 = dynamic_cast<T_Page*>(entity->GetElement(0));
    auto* projection2 = dynamic_cast<TPageProjection*>(entity->GetElement(1));
    auto* plain2 = dynamic_cast<TProjection*>(entity->GetElement(2));
    ASSERT_TRUE(page2 && projection2 && plain2);
    EXPECT_EQ(page2->GetName(), "strana");
    EXPECT_EQ(page2->Color, 0x00FFEEDD);
    EXPECT_EQ(page2->VRes, 2000);
    EXPECT_EQ(page2->ClipRect, (PixelRect{10, 20, 990, 780}));
    EXPECT_FALSE(page2->Clipping); // not stored
    EXPECT_EQ(projection2->GetPage(), page2);
    EXPECT_EQ(projection2->OriginY, 2200); // from the recomputation with its page
    EXPECT_EQ(projection2->Angle, 0);      // not stored
    EXPECT_EQ(projection2->UnitsPerPixelY, 0.5);
    EXPECT_EQ(plain2->Center_Y, 2);
    EXPECT_EQ(plain2->OriginY, 0);

    // Written again, the stream is the same byte for byte.
    EXPECT_EQ(testing::slurp(saveStream(*back, "znovu.kdx")), expected);
}

TEST_F(StreamRecords, APageIndexThatNamesNoPageClearsIt) {
    // The projection first: its page has no record yet when it is written, so it stores -1.
    TOwnerEntity device;
    auto* page = new T_Page;
    page->SetResolution(1000, 1000);
    page->PageRect = {0, 0, 100, 100};
    auto* projection = new TPageProjection;
    projection->Setup({50, 50}, page, 1000);
    device.SetNextElement(projection);
    device.SetNextElement(page);
    const std::string path = saveStream(device, "obracene.kdx");
    const std::string bytes = testing::slurp(path);
    const std::string head = "TPF0" + hex("01") + str("TPageProjection") + int8(0) + str("");
    ASSERT_EQ(bytes.substr(0, head.size()), head);
    EXPECT_EQ(bytes.substr(head.size() + 64, 4), hex("ffffffff"));

    TLoader loader;
    loader.SetName(path);
    loader.Execute();
    std::unique_ptr<TElement> back(loader.GetOutput());
    auto* projection2 = dynamic_cast<TPageProjection*>(dynamic_cast<TEntity&>(*back).GetElement(0));
    ASSERT_TRUE(projection2);
    EXPECT_EQ(projection2->GetPage(), nullptr);
    EXPECT_EQ(projection2->Scale, 1000);
}

TEST_F(StreamRecords, PublishedValuesRoundTripThroughAModelFile) {
    TOwnerEntity device;
    auto* page = new T_Page;
    page->SetName("strana");
    auto* projection = new TPageProjection;
    projection->SetName("pohled");
    projection->SetCenter({5000, 2000});
    projection->SetScale(2500);
    projection->SetAngle(0.25); // the rotation centre takes the centre
    projection->VirtualScale = 10000;
    device.SetNextElement(page);
    device.SetNextElement(projection);
    std::vector<std::string> posted;
    std::unique_ptr<TElement> back(
        testing::loadFile(testing::saveToFile(dir, "pohled.kdx", &device, &posted)));
    EXPECT_TRUE(posted.empty());
    ASSERT_TRUE(back);
    EXPECT_EQ(testing::TreePicture()(back.get()), testing::TreePicture()(&device));
    auto* projection2 = dynamic_cast<TPageProjection*>(dynamic_cast<TEntity&>(*back).GetElement(1));
    ASSERT_TRUE(projection2);
    EXPECT_EQ(projection2->Center_X, 5000);
    EXPECT_EQ(projection2->Scale, 2500);
    EXPECT_EQ(projection2->Angle, 0.25);
    EXPECT_EQ(projection2->RotateCenter_Y, 2000);
    EXPECT_EQ(projection2->VirtualScale, 10000);
}

} // namespace
} // namespace ruxa

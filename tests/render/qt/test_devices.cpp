// Canvas and bitmap devices drawing into images, checked pixel by pixel: polygons with holes,
// polylines and lines cut at the clip rectangle, the page taken from the canvas, pens, turned
// fonts and points, images; and the device tool.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <QImage>
#include <QPainter>

#include "framework/kadex_classes.h"
#include "platform/dialogs.h"
#include "render/geometry_elements.h"
#include "render/qt/devices.h"
#include "render/qt/render_qt_classes.h"
#include "render_qt_test_support.h"

namespace ruxa {
namespace {

constexpr int32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kBlack = 0;

// A bitmap device on a 100 x 100 image with one model unit per pixel: pixel (x, y) is the model
// point (x, 100 - y). The page is white.
class BitmapDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ensureGuiApp();
        device.SetBitmap(&image);
        device.Page->Color = kWhite;
        device.Projection->Setup({50, 50}, device.Page, device.Page->HRes);
        device.BeginDraw();
    }
    // Adds coordinates at the pixels to the entity and grows its rectangle.
    template <class T> static T* at(T* e, std::initializer_list<DevicePoint> pixels) {
        for (DevicePoint p : pixels) e->AddAndUpdate(new T2DCoordinate(p.x, 100 - p.y));
        return e;
    }
    int32_t pixel(int x, int y) {
        device.BitmapCanvas()->Release();
        return colorOf(QColor(image.pixel(x, y)));
    }
    void usePen(int32_t color) { device.GetPen()->setColor(qColorOf(color)); }
    // The non-white pixels in [x0, x1) x [y0, y1).
    int inked(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pixel(x, y) != kWhite;
        return n;
    }
    QImage image{100, 100, QImage::Format_RGB32};
    TBitmapDevice device;
};

TEST_F(BitmapDeviceTest, MeasuresThePageFromTheBitmap) {
    EXPECT_EQ(device.Page->PageRect, (PixelRect{0, 0, 100, 100}));
    EXPECT_EQ(device.Page->ClipRect, device.Page->PageRect);
    EXPECT_DOUBLE_EQ(device.Page->HRes, image.logicalDpiX() * 1000 / 25.4);
    EXPECT_EQ(device.Projection->GetPage(), device.Page);
    EXPECT_EQ(device.Projection->ModelToPixel(10, 90), (DevicePoint{10, 10}));
    EXPECT_EQ(pixel(0, 0), kWhite);
    EXPECT_EQ(device.GetPixel(50, 50), kWhite);
}

TEST_F(BitmapDeviceTest, APolygonWithAHoleLeavesTheHoleOpenAndAClippedPolylineIsNotClosed) {
    TAreaElement area;
    at(&area, {{10, 10}, {60, 10}, {60, 60}, {10, 60}});
    area.AddHole(at(new TAreaElement, {{25, 25}, {45, 25}, {45, 45}, {25, 45}}));
    device.GetBrush()->setColor(qColorOf(kRed));
    usePen(kBlack);
    device.PolygonWithHoles(&area);
    EXPECT_EQ(pixel(15, 15), kRed);
    EXPECT_EQ(pixel(55, 50), kRed);
    EXPECT_EQ(pixel(35, 35), kWhite); // the hole shows the background
    EXPECT_EQ(pixel(5, 5), kWhite);
    EXPECT_EQ(pixel(10, 30), kBlack); // outline
    EXPECT_EQ(pixel(25, 35), kBlack); // the hole's outline

    // A line that leaves the clip rectangle on the right and comes back in: two pieces, nothing
    // along the clip edge, no closing edge.
    device.Page->ClipRect = {0, 0, 90, 95};
    usePen(kBlue);
    TPolyLineElement line;
    at(&line, {{70, 70}, {150, 70}, {150, 80}, {70, 80}});
    device.Polyline(&line);
    EXPECT_EQ(pixel(80, 70), kBlue);
    EXPECT_EQ(pixel(80, 80), kBlue);
    EXPECT_EQ(inked(70, 71, 100, 80), 0) << "edge or closing edge drawn";
    EXPECT_EQ(inked(91, 60, 100, 90), 0) << "drawn beyond the clip rectangle";
}

TEST_F(BitmapDeviceTest, PolygonsNeedThreeDistinctPixelsAndHolesOutsideAreDropped) {
    device.GetBrush()->setColor(qColorOf(kRed));
    TAreaElement dot;
    at(&dot, {{20, 20}, {20, 20}, {20, 20}});
    device.Polygon(&dot);
    EXPECT_EQ(inked(0, 0, 100, 100), 0);
    TPolyLineElement two;
    at(&two, {{20, 20}, {30, 20}});
    device.Polyline(&two);
    EXPECT_EQ(pixel(25, 20), kBlack);

    TAreaElement area;
    at(&area, {{10, 10}, {60, 10}, {60, 60}, {10, 60}});
    area.AddHole(at(new TAreaElement, {{20, 30}, {30, 30}, {30, 40}}));
    area.AddHole(at(new TAreaElement, {{200, 200}, {210, 200}, {210, 210}}));
    PolyPolygonPoints rings = device.GetPolyPolygonPoints(&area);
    EXPECT_EQ(rings.RingCount(), 2);
    EXPECT_EQ(rings.ringSizes, (std::vector<int32_t>{4, 3}));
    EXPECT_EQ(rings.ByteSize(), 7 * 8);
    EXPECT_EQ(rings.points[4], (DevicePoint{20, 30}));

    // An area whose holes entity holds nothing is drawn as a plain polygon.
    TAreaElement plain;
    at(&plain, {{70, 70}, {90, 70}, {90, 90}, {70, 90}});
    plain.SetHoles(new THolesEntity);
    ScriptedDialogs dialogs;
    device.PolygonWithHoles(&plain);
    EXPECT_EQ(pixel(80, 80), kRed);
    EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(BitmapDeviceTest, LinesAreClippedWhileClippingIsOn) {
    device.Page->ClipRect = {20, 20, 80, 80};
    device.Page->Clipping = true;
    device.MoveTo(0, 50); // pixel (0, 50)
    device.LineTo(100, 50);
    EXPECT_EQ(pixel(10, 50), kWhite);
    EXPECT_EQ(pixel(50, 50), kBlack);
    EXPECT_EQ(pixel(90, 50), kWhite);
    EXPECT_EQ(device.LastX, 100); // the unclipped end
    device.LineTo(100, 40);       // wholly outside
    EXPECT_EQ((DevicePoint{device.LastX, device.LastY}), (DevicePoint{100, 60}));
    device.LineTo(50, 40); // back in: drawn from the clip edge
    EXPECT_EQ(pixel(60, 60), kBlack);
    EXPECT_EQ(pixel(90, 60), kWhite);
    EXPECT_EQ(inked(81, 51, 100, 70), 0);
    // To the pixel where the pen already is: nothing changes.
    device.LineTo(50, 40);
    EXPECT_EQ((DevicePoint{device.LastX, device.LastY}), (DevicePoint{50, 60}));

    device.Page->Clipping = false;
    device.MoveTo(0, 10);
    device.LineTo(99, 10);
    EXPECT_EQ(pixel(5, 90), kBlack);
}

TEST_F(BitmapDeviceTest, PensFontsTextsAndImages) {
    device.SetPenWidth(0.3); // less than half a pixel
    EXPECT_EQ(device.GetPen()->width(), 1);
    device.SetPenWidth(5);
    EXPECT_EQ(device.GetPen()->width(), 5);
    device.SetTextColor(kBlue);
    EXPECT_EQ(device.GetTextColor(), kBlue);

    device.GetFont()->Face.setBold(true);
    device.GetFont()->Face.setPixelSize(12);
    device.SetFontAngle(90);
    EXPECT_EQ(device.GetFont()->Escapement, 900);
    EXPECT_TRUE(device.GetFont()->Face.bold());
    const int width = device.TextWidthPixels("ABC"), height = device.TextHeightPixels("ABC");
    ASSERT_GT(width, 10);
    EXPECT_DOUBLE_EQ(device.TextHeight("ABC"), height); // one unit per pixel
    device.TextOut("ABC", 50, 10);                      // pixel (50, 90): the text runs upwards from there
    EXPECT_GT(inked(50, 90 - width, 50 + height, 90), 0);
    EXPECT_EQ(inked(0, 0, 100, 100), inked(48, 88 - width, 52 + height, 92)); // nothing elsewhere
    EXPECT_EQ(device.GetBrush()->style(), Qt::NoBrush);                       // texts leave the brush clear

    QImage stamp(4, 4, QImage::Format_RGB32);
    stamp.fill(QColor(255, 0, 0));
    device.Draw(&stamp, 10, 90); // top-left at pixel (10, 10)
    EXPECT_EQ(pixel(10, 10), kRed);
    EXPECT_EQ(pixel(13, 13), kRed);
    EXPECT_EQ(pixel(14, 14), kWhite);
    device.StretchDraw(&stamp, 20, 90, 10, 5); // 10 x 5 pixels, growing downwards
    EXPECT_EQ(pixel(29, 14), kRed);
    EXPECT_EQ(pixel(29, 15), kWhite);
    device.SetPixel(kBlue, 70, 30);
    EXPECT_EQ(device.GetPixel(70, 30), kBlue);
}

TEST_F(BitmapDeviceTest, TurnsPointsClockwiseAboutTheRotationCentre) {
    device.Projection->SetAngle(std::numbers::pi / 2); // about the centre (50, 50)
    double x = 60, y = 50;
    device.RotatePoint(x, y);
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_NEAR(y, 40, 1e-9);

    TRectEntity entity;
    entity.AddAndUpdate(new T2DCoordinate(60, 50));
    entity.AddAndUpdate(new TRectEntity);
    entity.AddAndUpdate(new T2DCoordinate(50, 60));
    std::unique_ptr<TRectEntity> copy = RotatedCopy(&entity, device);
    ASSERT_EQ(copy->GetCount(), 2);
    EXPECT_NEAR(copy->GetMinX(), 50, 1e-9);
    EXPECT_NEAR(copy->GetMaxX(), 60, 1e-9);
    EXPECT_NEAR(copy->GetMinY(), 40, 1e-9);
    EXPECT_EQ(RotatedCopy(nullptr, device)->GetCount(), 0);

    // Polygons turn, polylines do not.
    device.GetBrush()->setColor(qColorOf(kRed));
    TAreaElement bar;
    at(&bar, {{55, 45}, {95, 45}, {95, 55}, {55, 55}}); // east of the centre ...
    device.Polygon(&bar);
    EXPECT_EQ(pixel(50, 80), kRed); // ... drawn south of it
    EXPECT_EQ(pixel(80, 50), kWhite);
}

TEST_F(BitmapDeviceTest, ABitmapNotOwnedOutlivesTheDevice) {
    auto other = std::make_unique<QImage>(10, 10, QImage::Format_RGB32);
    QImage* kept = other.get();
    {
        TBitmapDevice d;
        d.SetBitmap(kept);
        d.SetBitmap(&image); // the first one is not freed
        d.SetBitmap(std::make_unique<QImage>(5, 5, QImage::Format_RGB32));
        EXPECT_TRUE(d.OwnsBitmap);
        EXPECT_EQ(d.Page->GetWidth(), 5);
    }
    kept->fill(Qt::black);
    EXPECT_EQ(kept->pixel(0, 0), qRgb(0, 0, 0));
}

TEST(CanvasDevice, DrawsThroughALentPainterAndMeasuresItsClip) {
    testing::ensureGuiApp();
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    TCanvas canvas(painter);
    TCanvasDevice device;
    device.SetCanvas(&canvas);
    EXPECT_EQ(device.Page->PageRect, (PixelRect{0, 0, 200, 100}));
    EXPECT_EQ(device.GetHandle(), &painter);
    device.Page->Color = kWhite;
    device.Clear();
    device.Projection->Setup({100, 50}, device.Page, device.Page->HRes);
    device.GetBrush()->setColor(qColorOf(kRed));
    device.FillRect({10, 80, 20, 90}); // pixels (10, 10) to (19, 19)
    EXPECT_EQ(device.GetPixel(10, 90), kRed);
    EXPECT_EQ(canvas.GetPixel(19, 19), kRed);
    EXPECT_EQ(canvas.GetPixel(20, 20), kWhite);
    device.Rectangle(30, 80, 40, 70); // outline black, inside red, right and bottom outside
    EXPECT_EQ(canvas.GetPixel(30, 25), kBlack);
    EXPECT_EQ(canvas.GetPixel(35, 25), kRed);
    EXPECT_EQ(canvas.GetPixel(40, 25), kWhite);
    EXPECT_THROW(device.Write("x"), EAbstractError);

    // With a clip on the painter the page is the clip's bounds; PageFixed keeps the page.
    painter.setClipRect(QRect(10, 20, 50, 30));
    device.SetPageFixed(true);
    device.SetCanvas(&canvas);
    EXPECT_EQ(device.Page->PageRect, (PixelRect{0, 0, 200, 100}));
    device.SetPageFixed(false);
    device.SetCanvas(&canvas);
    EXPECT_EQ(device.Page->PageRect, (PixelRect{10, 20, 60, 50}));
}

TEST(DeviceTool, ShowsTheScaleOfItsDevice) {
    registerRenderQtClasses();
    EXPECT_TRUE(FindKadexClass("TDeviceTool"));
    TDeviceTool tool;
    EXPECT_EQ(tool.GetPropertyAsString("Scale"), "0");
    tool.SetPropertyAsString("Scale", "500"); // no device: ignored
    TCanvasDevice device;
    device.Projection->SetScale(2000); // no page yet
    tool.SetDevice(&device);
    EXPECT_EQ(tool.GetScale(), 2000);
    device.Projection->Page = device.Page; // a page without resolution: the error is swallowed
    tool.SetScale(5000);
    EXPECT_EQ(device.Projection->Scale, 5000);
}

} // namespace
} // namespace ruxa

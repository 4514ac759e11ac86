/*
 * Turns drawing calls in model units into pixel calls on a TCanvas. Coordinates go through the
 * projection, which combines the page's pixel rectangle and resolution with a centre and scale;
 * SetCanvas refreshes that page unless it is fixed. Single lines are cut to the page's clip
 * rectangle here, while polylines and polygons are cut in a TBorderBuffer first. Without a canvas
 * the drawing calls put nothing on a surface. The bitmap device supplies its own canvas on a
 * QImage, and the tool at the end publishes the projection's scale as a property.
 */
#include "render/qt/devices.h"

#include <cmath>

#include <QImage>
#include <QPainter>

#include "framework/property_access.h"
#include "framework/rectangles.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "render/border_buffer.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Devices";

QRect pixelRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    return QRect(x, y, width, height);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TDevice

RUXA_DEFINE_CLASS(TDevice, TOwnerEntity, kUnit)
void TDevice::DeclareProperties(ClassBuilder&) {}

TDevice::TDevice() {
    Page = new T_Page;
    Projection = new TPageProjection;
    SetNextElement(Page);
    SetNextElement(Projection);
}

// A length that projects to 0 pixels is raised to 1, so thin lines keep a real width at small
// scales.
void TDevice::SetPenWidth(double length) {
    QPen* pen = GetPen();
    if (!pen) return;
    pen->setWidth(std::max(1, Projection->ModelLengthToPixelsX(length)));
}

// Turns the point clockwise about the rotation centre, with the angle in radians. For centre (0,
// 0), point (0, 1) and angle pi/2 the bearing is 2*pi, and the sine and cosine of the sum give (1,
// 0). At the centre itself r is 0, so the point stays.
void TDevice::RotatePoint(double& x, double& y) const {
    const double angle = Projection->Angle;
    if (angle == 0) return;
    const double cx = Projection->RotateCenter_X, cy = Projection->RotateCenter_Y;
    const double dx = x - cx, dy = y - cy;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double a = Azimuth(dy, dx);
    const double nx = cx + r * std::sin(a + angle), ny = cy + r * std::cos(a + angle);
    // A result that is infinite or not a number leaves the point unturned.
    if (!std::isfinite(nx) || !std::isfinite(ny)) return;
    x = nx;
    y = ny;
}

// Copies the 2D coordinates in order and skips other elements; the source entity is not changed. A
// null entity gives an empty copy. Only the points are taken over, so holes have to be turned ring
// by ring, as GetPolyPolygonPoints does.
std::unique_ptr<TRectEntity> RotatedCopy(TEntity* entity, const TDevice& device) {
    auto copy = std::make_unique<TRectEntity>();
    if (!entity) return copy;
    for (TElement* e : entity->Elements()) {
        auto* c = dynamic_cast<T2DCoordinate*>(e);
        if (!c) continue;
        TCoordinate* turned = c->Clone();
        double x = c->GetX(), y = c->GetY();
        device.RotatePoint(x, y);
        turned->SetX(x);
        turned->SetY(y);
        copy->AddAndUpdate(turned);
    }
    return copy;
}

// ---------------------------------------------------------------------------------------------
// TCanvasDevice

RUXA_DEFINE_CLASS(TCanvasDevice, TDevice, kUnit)
void TCanvasDevice::DeclareProperties(ClassBuilder&) {}

// Detaching with null leaves the page and projection as they were.
void TCanvasDevice::SetCanvas(TCanvas* canvas) {
    Canvas = canvas;
    if (canvas && !PageFixed) UpdatePage();
}

void TCanvasDevice::UpdatePage() {
    if (!Canvas) return;
    if (!Page) {
        Page = new T_Page;
        SetNextElement(Page);
    }
    Page->PageRect = Canvas->ClipRect();
    // Each update widens the clip to the whole page, so a narrower clip has to be set after
    // SetCanvas.
    Page->ClipRect = Page->PageRect;
    // Dots per inch become pixels per metre: 96 dpi gives about 3779.5.
    Page->HRes = Canvas->LogPixelsX() * 1000 / 25.4;
    Page->VRes = Canvas->LogPixelsY() * 1000 / 25.4;
    // Passing the current centre and scale back in keeps the view while the page beneath it
    // changes.
    Projection->Setup({Projection->Center_X, Projection->Center_Y}, Page, Projection->Scale);
}

// Points into the canvas itself: a change through it applies to the next drawing call, and the
// pointer is good only as long as that canvas lives. GetFont and GetPen work the same way.
QBrush* TCanvasDevice::GetBrush() {
    return Canvas ? &Canvas->Brush : nullptr;
}
TCanvasFont* TCanvasDevice::GetFont() {
    return Canvas ? &Canvas->Font : nullptr;
}
QPen* TCanvasDevice::GetPen() {
    return Canvas ? &Canvas->Pen : nullptr;
}

// Without a canvas the answer is 0, the same number as black; a canvas that has no such pixel
// answers -1.
int32_t TCanvasDevice::GetPixel(double x, double y) {
    return Canvas ? Canvas->GetPixel(Projection->ModelToPixelX(x), Projection->ModelToPixelY(y)) : 0;
}

QPainter* TCanvasDevice::GetHandle() {
    return Canvas ? Canvas->Handle() : nullptr;
}

void TCanvasDevice::SetBrush(const QBrush* brush) {
    if (Canvas && brush) Canvas->Brush = *brush;
}
void TCanvasDevice::SetFont(const TCanvasFont* font) {
    if (Canvas && font) Canvas->Font = *font;
}
void TCanvasDevice::SetPen(const QPen* pen) {
    if (Canvas && pen) Canvas->Pen = *pen;
}

void TCanvasDevice::SetPixel(int32_t color, double x, double y) {
    if (Canvas) Canvas->SetPixel(Projection->ModelToPixelX(x), Projection->ModelToPixelY(y), color);
}

int32_t TCanvasDevice::GetTextColor() {
    return Canvas ? colorOf(Canvas->Font.Color) : 0;
}
void TCanvasDevice::SetTextColor(int32_t color) {
    if (Canvas) Canvas->Font.Color = qColorOf(color);
}

// The canvas keeps the solid page-colour brush afterwards, so set the brush again before filling
// anything else.
void TCanvasDevice::Clear() {
    if (!Canvas) return;
    Canvas->Brush = QBrush(qColorOf(Page->Color), Qt::SolidPattern);
    Canvas->FillRect(Page->Clipping ? Page->ClipRect : Canvas->ClipRect());
}

void TCanvasDevice::FillRect(const ModelRect& r) {
    if (Canvas) Canvas->FillRect(Projection->ModelRectToPixels(r));
}

void TCanvasDevice::FrameRect(const ModelRect& r) {
    if (Canvas) Canvas->FrameRect(Projection->ModelRectToPixels(r));
}

// The escapement counts tenths of a degree: 45 becomes 450 and 12.34 becomes 123. The weight is
// reduced to plain bold or normal on the way.
void TCanvasDevice::SetFontAngle(double degrees) {
    if (!Canvas) return;
    TCanvasFont& font = Canvas->Font;
    QFont face = font.Face;
    face.setWeight(font.Face.bold() ? QFont::Bold : QFont::Normal);
    font.Face = face;
    font.Escapement = static_cast<int32_t>(roundHalfEven(degrees * 10));
}

// LastX and LastY hold the unclipped position in pixels, even without a canvas; LineTo measures
// and cuts its segment from them.
void TCanvasDevice::MoveTo(double x, double y) {
    RotatePoint(x, y);
    LastX = Projection->ModelToPixelX(x);
    LastY = Projection->ModelToPixelY(y);
    if (Canvas) Canvas->MoveTo(LastX, LastY);
}

void TCanvasDevice::LineTo(double mx, double my) {
    RotatePoint(mx, my);
    const int32_t x = Projection->ModelToPixelX(mx), y = Projection->ModelToPixelY(my);
    // A step that stays within the same pixel draws nothing, and the next one is still measured
    // from the old position.
    if (x == LastX && y == LastY) return;
    if (Page->Clipping) {
        const SegmentClass c = ClassifySegment(Page->ClipRect, LastX, LastY, x, y);
        // With a clip from 0 to 100, a line from 50 to 150 can come back from ClipSegment as 100
        // to 50, and the swap restores 50 to 100. The order matters beyond this segment: when the
        // line ends inside, the canvas pen must stop at that end, because the next accepted
        // segment is drawn from there by a bare LineTo.
        if (!c.accepted) {
            double x1 = LastX, y1 = LastY, x2 = x, y2 = y;
            const bool visible = c.partlyVisible && ClipSegment(Page->ClipRect, x1, y1, x2, y2);
            // The visible part runs in the direction of the segment.
            if (visible && std::hypot(x2 - LastX, y2 - LastY) < std::hypot(x1 - LastX, y1 - LastY)) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            // The uncut end is remembered, not the point on the border, so the next segment keeps
            // its true slope.
            LastX = x;
            LastY = y;
            if (visible && Canvas) {
                Canvas->MoveTo(static_cast<int32_t>(x1), static_cast<int32_t>(y1));
                Canvas->LineTo(static_cast<int32_t>(x2), static_cast<int32_t>(y2));
            }
            return;
        }
    }
    LastX = x;
    LastY = y;
    if (Canvas) Canvas->LineTo(x, y);
}

// Works on the canvas pen alone, with no clipping and without touching LastX and LastY. The same
// holds for MoveToPixel, so call MoveTo before going back to LineTo in model units.
void TCanvasDevice::LineToPixel(int32_t x, int32_t y) {
    if (Canvas) Canvas->LineTo(x, y);
}

void TCanvasDevice::MoveToPixel(int32_t x, int32_t y) {
    if (Canvas) Canvas->MoveTo(x, y);
}

// Hands the buffer everything it needs before cutting: projection, smallest point count, entity,
// and the clip rectangle in both model units and pixels. A turned copy is made only for a non-zero
// angle. It dies when this method returns, while the buffer lives on in the caller.
void TCanvasDevice::fillBuffer(TBorderBuffer& buffer, TRectEntity* entity, int32_t minPoints, bool rotate,
                               bool openLine) {
    const ModelRect clip = Projection->PixelRectToModel(Page->ClipRect);
    std::unique_ptr<TRectEntity> turned;
    if (rotate && Projection->Angle != 0) {
        turned = RotatedCopy(entity, *this);
        entity = turned.get();
    }
    buffer.SetProjection(Projection);
    buffer.SetMinPointNo(minPoints);
    buffer.SetRectEntity(entity);
    buffer.SetModelRect(clip.MinX, clip.MinY, clip.MaxX, clip.MaxY);
    buffer.SetClipPixels(Page->ClipRect);
    if (openLine)
        buffer.ClipLine();
    else
        buffer.Clip();
    // The buffer named the turned copy only while it projected and cut it.
    buffer.RectEntity = nullptr;
}

// Cutting can split an open line into several pieces, whose points lie one after the other. Counts
// of 3 and 2 mean points 0 to 2 and then 3 to 4, each drawn as its own polyline so that no stroke
// joins them.
void TCanvasDevice::Polyline(TElement* element) {
    auto* entity = dynamic_cast<TRectEntity*>(element);
    if (!entity || !Canvas) return;
    TBorderBuffer buffer;
    fillBuffer(buffer, entity, 2, false, true);
    size_t at = 0;
    for (int32_t n : buffer.Pieces()) {
        Canvas->Polyline(buffer.Points().subspan(at, static_cast<size_t>(n)));
        at += static_cast<size_t>(n);
    }
}

void TCanvasDevice::Polygon(TElement* element) {
    auto* entity = dynamic_cast<TRectEntity*>(element);
    if (!entity || !Canvas) return;
    TBorderBuffer buffer;
    fillBuffer(buffer, entity, 3, true, false);
    if (buffer.GetPointNo() > 0) Canvas->Polygon(buffer.Points());
}

// Collects the outer ring first and then the holes, each cut in its own buffer and copied out
// before that buffer goes. An outer ring of 4 points with a hole of 3 gives 7 points and the sizes
// 4 and 3. No canvas is needed, only the page and projection.
PolyPolygonPoints TCanvasDevice::GetPolyPolygonPoints(TElement* element) {
    PolyPolygonPoints result;
    auto* entity = dynamic_cast<TRectEntity*>(element);
    if (!entity) return result;
    auto addRing = [&](TRectEntity* ring) {
        TBorderBuffer buffer;
        fillBuffer(buffer, ring, 3, true, false);
        if (buffer.GetPointNo() == 0) return false;
        result.points.insert(result.points.end(), buffer.Points().begin(), buffer.Points().end());
        result.ringSizes.push_back(buffer.GetPointNo());
        return true;
    };
    // When nothing of the outer ring is left the holes are not looked at; a hole that is cut away
    // is merely left out.
    if (!addRing(entity)) return result;
    if (auto* holes = dynamic_cast<TEntity*>(GetObjectProperty(*entity, "HOLES")))
        for (TElement* hole : holes->Elements())
            if (auto* ring = dynamic_cast<TRectEntity*>(hole)) addRing(ring);
    return result;
}

// Without holes this is an ordinary Polygon call. The beep sounds when the canvas rejects the ring
// sizes, in which case nothing was drawn.
void TCanvasDevice::PolygonWithHoles(TElement* element) {
    if (!element) return;
    auto* holes = dynamic_cast<TEntity*>(GetObjectProperty(*element, "HOLES"));
    if (!holes || holes->GetCount() == 0) {
        Polygon(element);
        return;
    }
    if (!Canvas) return;
    PolyPolygonPoints rings = GetPolyPolygonPoints(element);
    if (rings.points.empty()) return;
    if (!Canvas->PolyPolygon(rings.points, rings.ringSizes)) dialogs().beep(0);
}

// The corners may be given in any order, since the canvas sorts them after projection.
void TCanvasDevice::Rectangle(double x1, double y1, double x2, double y2) {
    if (Canvas)
        Canvas->Rectangle(Projection->ModelToPixelX(x1), Projection->ModelToPixelY(y1),
                          Projection->ModelToPixelX(x2), Projection->ModelToPixelY(y2));
}

void TCanvasDevice::TextOut(const std::string& text, double x, double y) {
    TextOutPixel(Projection->ModelToPixelX(x), Projection->ModelToPixelY(y), text);
}

void TCanvasDevice::TextOutPixel(int32_t x, int32_t y, const std::string& text) {
    if (!Canvas) return;
    // No background is painted behind the text. The style stays on the canvas, so later shapes are
    // unfilled until a brush is set again.
    Canvas->Brush.setStyle(Qt::NoBrush);
    Canvas->TextOut(x, y, text);
}

int32_t TCanvasDevice::TextHeightPixels(const std::string& text) {
    return Canvas ? Canvas->TextHeight(text) : 0;
}
int32_t TCanvasDevice::TextWidthPixels(const std::string& text) {
    return Canvas ? Canvas->TextWidth(text) : 0;
}
double TCanvasDevice::TextHeight(const std::string& text) {
    return Projection->PixelsToModelLength(TextHeightPixels(text));
}
double TCanvasDevice::TextWidth(const std::string& text) {
    return Projection->PixelsToModelLength(TextWidthPixels(text));
}

void TCanvasDevice::Draw(const QImage* graphic, double x, double y) {
    DrawPixel(Projection->ModelToPixelX(x), Projection->ModelToPixelY(y), graphic);
}

// Width and height are converted separately because the page has its own resolution for each axis.
// The model point becomes the image's top-left corner, and the image extends right and down from
// it.
void TCanvasDevice::StretchDraw(const QImage* graphic, double x, double y, double width, double height) {
    if (!Canvas || !graphic) return;
    Canvas->StretchDraw(pixelRect(Projection->ModelToPixelX(x), Projection->ModelToPixelY(y),
                                  Projection->ModelLengthToPixelsX(width),
                                  Projection->ModelLengthToPixelsY(height)),
                        *graphic);
}

void TCanvasDevice::DrawPixel(int32_t x, int32_t y, const QImage* graphic) {
    if (Canvas && graphic) Canvas->Draw(x, y, *graphic);
}

// The four unnamed numbers are ignored: the whole image is stretched into the target.
void TCanvasDevice::StretchDrawPixel(int32_t x, int32_t y, int32_t width, int32_t height, int32_t, int32_t,
                                     int32_t, int32_t, const QImage* graphic) {
    if (Canvas && graphic) Canvas->StretchDraw(pixelRect(x, y, width, height), *graphic);
}

// ---------------------------------------------------------------------------------------------
// TBitmapDevice

RUXA_DEFINE_CLASS(TBitmapDevice, TCanvasDevice, kUnit)
void TBitmapDevice::DeclareProperties(ClassBuilder&) {}

// The canvas goes before the image, because its painter may still be open on it and has to end
// first.
TBitmapDevice::~TBitmapDevice() {
    Canvas = nullptr;
    bitmapCanvas_.reset();
    if (OwnsBitmap) delete Bitmap;
}

// Closes the old canvas before deleting the old image, and spares the image when the same pointer
// is passed again. OwnsBitmap is left as it is, so while it is true the device also takes
// ownership of the image given here.
void TBitmapDevice::SetBitmap(QImage* bitmap) {
    SetCanvas(nullptr);
    bitmapCanvas_.reset();
    if (OwnsBitmap && bitmap != Bitmap) delete Bitmap;
    Bitmap = bitmap;
    if (bitmap) bitmapCanvas_ = std::make_unique<TCanvas>(*bitmap);
    SetCanvas(bitmapCanvas_.get());
}

void TBitmapDevice::SetBitmap(std::unique_ptr<QImage> bitmap) {
    // The old image is let go under the old flag. Setting OwnsBitmap first would delete an image
    // that was only borrowed.
    SetBitmap(static_cast<QImage*>(nullptr));
    OwnsBitmap = true;
    SetBitmap(bitmap.release());
}

// ---------------------------------------------------------------------------------------------
// TDeviceTool

RUXA_DEFINE_CLASS(TDeviceTool, TTechnology, kUnit)

void TDeviceTool::DeclareProperties(ClassBuilder& b) {
    b.Float("Scale", &TDeviceTool::GetScale, &TDeviceTool::SetScale);
}

double TDeviceTool::GetScale() const {
    return Device && Device->Projection ? Device->Projection->Scale : 0;
}

// A scale the projection refuses with an exception is dropped without notice; reading Scale back
// shows the value in force.
void TDeviceTool::SetScale(double scale) {
    if (!Device || !Device->Projection) return;
    try {
        Device->Projection->SetScale(scale);
    } catch (const std::exception&) {
    }
}

} // namespace ruxa

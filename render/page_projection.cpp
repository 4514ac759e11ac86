/*
 * Maps model coordinates to page pixels and back, and stores pages and projections as fixed blocks
 * of bytes in component streams. Centre, scale and page changes on a TPageProjection meet in
 * Setup, which derives the units per pixel and the origins that both directions of conversion
 * share; the base class merely keeps the values. Writers and readers pass through RawBlock one
 * field after another, so each pair must agree on order and size. A page has to be written before
 * its projection, which refers to it by its position among the loaded elements.
 */
#include "render/page_projection.h"

#include <bit>
#include <cmath>
#include <optional>
#include <vector>

#include "framework/component_stream.h"
#include "framework/expr_operators.h"
#include "platform/format.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Render";
// Sum of the fields in T_Page::WriteData: 4 + 4 + 8 + 8 + 16 + 16. A new field changes this size,
// the writer and the reader together, and blocks already stored no longer fit.
constexpr size_t kPageBlock = 56;
// Eight doubles of 8 bytes each.
constexpr size_t kProjectionBlock = 64;

// A fixed block of little-endian values, written or read in order.
class RawBlock {
public:
    // The size must cover everything put or got later: the cursor moves on without a bounds check.
    explicit RawBlock(size_t size) : bytes_(size, 0) {}
    void putU32(uint32_t v) {
        // Shifting instead of copying memory keeps the stored order independent of the machine:
        // 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes_[pos_++] = static_cast<unsigned char>(v >> (8 * i));
    }
    void putI32(int32_t v) { putU32(static_cast<uint32_t>(v)); }
    void putDouble(double v) {
        uint64_t bits = std::bit_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i) bytes_[pos_++] = static_cast<unsigned char>(bits >> (8 * i));
    }
    void putRect(const PixelRect& r) {
        for (int32_t v : {r.Left, r.Top, r.Right, r.Bottom}) putI32(v);
    }
    uint32_t getU32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(bytes_[pos_++]) << (8 * i);
        return v;
    }
    int32_t getI32() { return static_cast<int32_t>(getU32()); }
    double getDouble() {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= uint64_t(bytes_[pos_++]) << (8 * i);
        return std::bit_cast<double>(bits);
    }
    PixelRect getRect() {
        PixelRect r;
        r.Left = getI32();
        r.Top = getI32();
        r.Right = getI32();
        r.Bottom = getI32();
        return r;
    }
    void write(TWriter& w) const { w.WriteRaw(bytes_.data(), bytes_.size()); }
    void read(TReader& r) {
        r.ReadRaw(bytes_.data(), bytes_.size());
        // Puts and gets share one cursor, so it goes back to the start before the first get.
        pos_ = 0;
    }

private:
    std::vector<unsigned char> bytes_;
    size_t pos_ = 0;
};

// Rounded halves to even; nothing for a value that is not finite or leaves the 32-bit range.
std::optional<int32_t> roundExact(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    double r = roundHalfEven(v);
    // The range is tested after rounding, since rounding can cross the limit: 2147483647.4 becomes
    // 2147483647 and passes, 2147483647.5 becomes 2147483648 and gives nothing.
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(r);
}

int32_t clampedPixel(double numerator, double units) {
    if (units == 0) return 0;
    double v = numerator / units;
    // Only a finite quotient is clamped to the 32-bit limits; one that overflowed to infinity or
    // is NaN gives 0.
    return std::isfinite(v) ? RoundToIntClamped(v) : 0;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// T_Page

RUXA_DEFINE_CLASS(T_Page, TOwnerElement, kUnit)

void T_Page::DeclareProperties(ClassBuilder& b) {
    // Width and height are differences of PageRect, and the resolutions travel in the raw block of
    // WriteData.
    b.Integer("Width", &T_Page::GetWidth).NotStored();
    b.Integer("Height", &T_Page::GetHeight).NotStored();
    b.Float("HRes", &T_Page::GetHRes).NotStored();
    b.Float("VRes", &T_Page::GetVRes).NotStored();
}

void T_Page::Assign(TElement* source) {
    // A null source fails the cast as well and leaves the page untouched.
    auto* page = dynamic_cast<T_Page*>(source);
    if (!page) return;
    Color = page->Color;
    ClipRect = page->ClipRect;
    Clipping = page->Clipping;
    PageRect = page->PageRect;
    HRes = page->HRes;
    VRes = page->VRes;
}

void T_Page::WriteData(TWriter& writer) {
    TOwnerElement::WriteData(writer);
    RawBlock block(kPageBlock);
    block.putU32(Reserved);
    block.putI32(Color);
    block.putDouble(HRes);
    block.putDouble(VRes);
    block.putRect(PageRect);
    block.putRect(ClipRect);
    block.write(writer);
}

void T_Page::ReadData(TReader& reader, TEntity& loaded) {
    TOwnerElement::ReadData(reader, loaded);
    RawBlock block(kPageBlock);
    block.read(reader);
    Reserved = block.getU32();
    Color = block.getI32();
    HRes = block.getDouble();
    VRes = block.getDouble();
    PageRect = block.getRect();
    ClipRect = block.getRect();
    Clipping = false;
}

// ---------------------------------------------------------------------------------------------
// TProjection

RUXA_DEFINE_CLASS(TProjection, TOwnerElement, kUnit)

void TProjection::DeclareProperties(ClassBuilder& b) {
    // The setters for scale and centre are virtual, so setting these properties on a
    // TPageProjection runs its overrides and renews the derived values. The rotation centre is
    // bound straight to its fields.
    b.Float("Scale", &TProjection::GetScale, &TProjection::SetScale);
    b.Float("Angle", &TProjection::GetAngle, &TProjection::SetAngle);
    b.Float("RotateCenter_X", &TProjection::RotateCenter_X);
    b.Float("RotateCenter_Y", &TProjection::RotateCenter_Y);
    b.Float("VirtualScale", &TProjection::GetVirtualScale, &TProjection::SetVirtualScaleValue);
    b.Float("Center_X", &TProjection::GetCenter_X, &TProjection::SetCenter_X);
    b.Float("Center_Y", &TProjection::GetCenter_Y, &TProjection::SetCenter_Y);
    b.Bool("IsOK", &TProjection::GetIsOK).NotStored();
    b.Float("ModelMinX", &TProjection::GetModelMinX).NotStored();
    b.Float("ModelMinY", &TProjection::GetModelMinY).NotStored();
    b.Float("ModelMaxX", &TProjection::GetModelMaxX).NotStored();
    b.Float("ModelMaxY", &TProjection::GetModelMaxY).NotStored();
}

ModelRect TProjection::GetModelRect() {
    return {};
}
ModelRect TProjection::GetVisibleModelRect() {
    // Dispatches to the derived class, so overriding GetModelRect alone is enough to change both
    // rectangles.
    return GetModelRect();
}
void TProjection::SetCenter(ModelPoint center) {
    Center_X = center.X;
    Center_Y = center.Y;
}
void TProjection::SetCenter_X(double x) {
    Center_X = x;
}
void TProjection::SetCenter_Y(double y) {
    Center_Y = y;
}
void TProjection::SetScale(double scale) {
    Scale = scale;
}
void TProjection::ZoomToModelRect(const ModelRect&) {}
void TProjection::SetClipModelRect(const ModelRect&) {}

void TProjection::SetAngle(double angle) {
    Angle = angle;
    // The copy happens while the rotation centre is unset and is not repeated when the centre
    // moves: with centre (5, 7) the first call stores (5, 7), and a later centre of (9, 9) leaves
    // it there.
    if (RotateCenter_X == 0 && RotateCenter_Y == 0) {
        RotateCenter_X = Center_X;
        RotateCenter_Y = Center_Y;
    }
}

double TProjection::GetVirtualScale() {
    // The default is written back into the field, which is why this getter is not const. WriteData
    // stores the field itself, so a 0 that nobody has read goes into the stream as 0.
    if (VirtualScale == 0) VirtualScale = 5000;
    return VirtualScale;
}

bool TProjection::GetIsOK() const {
    // A NaN scale fails both comparisons and so counts as not OK.
    return (Center_X != 0 || Center_Y != 0) && Scale > 0 && Scale < 1e30;
}

void TProjection::Assign(TElement* source) {
    auto* p = dynamic_cast<TProjection*>(source);
    if (!p) return;
    // On a TPageProjection these two virtual setters run Setup with its own page. The source's
    // units and origins are copied afterwards so that they replace what Setup derived; in the
    // opposite order they would be lost.
    SetCenter({p->Center_X, p->Center_Y});
    SetScale(p->Scale);
    // Reading through the getter turns a 0 in the source into 5000 there too.
    VirtualScale = p->GetVirtualScale();
    TextUnitsPerPixel = p->TextUnitsPerPixel;
    UnitsPerPixelX = p->UnitsPerPixelX;
    UnitsPerPixelY = p->UnitsPerPixelY;
    OriginX = p->OriginX;
    OriginY = p->OriginY;
}

void TProjection::WriteData(TWriter& writer) {
    TOwnerElement::WriteData(writer);
    RawBlock block(kProjectionBlock);
    for (double v : {Center_X, Center_Y, Scale, VirtualScale, UnitsPerPixelX, UnitsPerPixelY,
                     TextUnitsPerPixel, OriginX})
        block.putDouble(v);
    block.write(writer);
}

void TProjection::ReadData(TReader& reader, TEntity& loaded) {
    TOwnerElement::ReadData(reader, loaded);
    RawBlock block(kProjectionBlock);
    block.read(reader);
    // Same order as the list in WriteData; the block has no names or tags that would reveal a
    // mismatch.
    for (double* v : {&Center_X, &Center_Y, &Scale, &VirtualScale, &UnitsPerPixelX, &UnitsPerPixelY,
                      &TextUnitsPerPixel, &OriginX})
        *v = block.getDouble();
}

// ---------------------------------------------------------------------------------------------
// TPageProjection

RUXA_DEFINE_CLASS(TPageProjection, TProjection, kUnit)
void TPageProjection::DeclareProperties(ClassBuilder&) {}

void TPageProjection::Setup(ModelPoint center, T_Page* page, double scale) {
    Center_X = center.X;
    Center_Y = center.Y;
    Scale = scale;
    Page = page;
    if (!page) return;
    // The middle pixel counts from pixel 0, not from the page's left and top.
    const int64_t cx = (int64_t(page->PageRect.Right) - page->PageRect.Left) / 2;
    // Widened to 64 bits because the difference of two 32-bit edges may not fit in 32; an odd size
    // drops the half, so 601 rows give 300.
    const int64_t cy = (int64_t(page->PageRect.Bottom) - page->PageRect.Top) / 2;
    if (page->HRes == 0 || page->VRes == 0) throw EZeroDivide();
    UnitsPerPixelX = Scale / page->HRes;
    UnitsPerPixelY = Scale / page->VRes;
    // The coarser axis decides, so text lengths use a single factor even when the two resolutions
    // differ.
    TextUnitsPerPixel = UnitsPerPixelX < UnitsPerPixelY ? UnitsPerPixelY : UnitsPerPixelX;
    // With PageRect.Left 0, Right 800, HRes 4000 and Scale 1000, a pixel is 0.25 units and cx is
    // 400. A centre of 5000 gives OriginX = 5000 - 400 * 0.25 = 4900, and column 400 maps back to
    // 5000.
    OriginX = Center_X - double(cx) * UnitsPerPixelX;
    // Added, not subtracted, because rows grow downwards while Y grows upwards: OriginY is the
    // model Y of row 0.
    OriginY = double(cy) * UnitsPerPixelY + Center_Y;
}

// This and the setters below change one value and hand the others back to Setup. Assigning the
// fields directly would leave the units and origins stale.
void TPageProjection::SetPage(T_Page* page) {
    Setup({Center_X, Center_Y}, page, Scale);
}
void TPageProjection::SetCenter(ModelPoint center) {
    Setup(center, Page, Scale);
}
void TPageProjection::SetCenter_X(double x) {
    Setup({x, Center_Y}, Page, Scale);
}
void TPageProjection::SetCenter_Y(double y) {
    Setup({Center_X, y}, Page, Scale);
}
void TPageProjection::SetScale(double scale) {
    Setup({Center_X, Center_Y}, Page, scale);
}

ModelRect TPageProjection::GetModelRect() {
    if (!Page) return {};
    return PixelRectToModel(Page->PageRect);
}

ModelRect TPageProjection::GetVisibleModelRect() {
    if (Page && Page->Clipping) return PixelRectToModel(Page->ClipRect);
    return GetModelRect();
}

void TPageProjection::ZoomToModelRect(const ModelRect& r) {
    if (!Page) return;
    const T_Page& p = *Page;
    if (p.HRes == 0 || p.VRes == 0 || p.PageRect.Right == 0 || p.PageRect.Bottom == 0) return;
    const double w = r.MaxX - r.MinX, h = r.MaxY - r.MinY;
    // Right / HRes is the paper width in metres for a page starting at column 0. With 800 / 4000 =
    // 0.2 m, a width of 200 needs scale 1000; if the height needs 2000, then 2000 is used, and the
    // smaller number would cut the height off.
    const double sx = w / (p.PageRect.Right / p.HRes);
    const double sy = h / (p.PageRect.Bottom / p.VRes);
    // NaN or infinite extents stop here, before they can reach the centre and the origins. A
    // rectangle without any extent passes and sets scale 0, after which conversions to pixels give
    // 0.
    if (!std::isfinite(sx) || !std::isfinite(sy)) return;
    Setup({r.MinX + w / 2, r.MinY + h / 2}, Page, sx > sy ? sx : sy);
}

void TPageProjection::SetClipModelRect(const ModelRect& r) {
    if (Page) Page->ClipRect = ModelRectToPixels(r);
}

int32_t TPageProjection::ModelToPixelX(double x) const {
    return clampedPixel(x - OriginX, UnitsPerPixelX);
}

int32_t TPageProjection::ModelToPixelY(double y) const {
    return clampedPixel(OriginY - y, UnitsPerPixelY);
}

DevicePoint TPageProjection::ModelToPixel(double x, double y) const {
    DevicePoint p;
    if (UnitsPerPixelX == 0 || UnitsPerPixelY == 0) return p;
    std::optional<int32_t> column = roundExact((x - OriginX) / UnitsPerPixelX);
    // A column that fails ends the call before the row is computed; a row that fails leaves the
    // column valid.
    if (!column) return p;
    p.x = *column;
    p.y = roundExact((OriginY - y) / UnitsPerPixelY).value_or(0);
    return p;
}

int32_t TPageProjection::ModelLengthToPixelsX(double length) const {
    return UnitsPerPixelX == 0 ? 0 : roundExact(length / UnitsPerPixelX).value_or(0);
}

int32_t TPageProjection::ModelLengthToPixelsY(double length) const {
    return UnitsPerPixelY == 0 ? 0 : roundExact(length / UnitsPerPixelY).value_or(0);
}

PixelRect TPageProjection::ModelRectToPixels(const ModelRect& r) const {
    // Model Y points up, so the top left pixel comes from MinX and MaxY.
    DevicePoint lt = ModelToPixel(r.MinX, r.MaxY), rb = ModelToPixel(r.MaxX, r.MinY);
    return {lt.x, lt.y, rb.x, rb.y};
}

ModelRect TPageProjection::PixelRectToModel(const PixelRect& r) const {
    // The bottom row has the smallest Y, so Left and Bottom give the minimum corner.
    ModelPoint min = PixelToModel(r.Left, r.Bottom), max = PixelToModel(r.Right, r.Top);
    return {min.X, min.Y, max.X, max.Y};
}

void TPageProjection::WriteData(TWriter& writer) {
    TProjection::WriteData(writer);
    RawBlock block(4);
    block.putI32(Page && Page->ID >= 0 ? Page->ID : -1);
    block.write(writer);
}

void TPageProjection::ReadData(TReader& reader, TEntity& loaded) {
    TProjection::ReadData(reader, loaded);
    RawBlock block(4);
    block.read(reader);
    const int32_t index = block.getI32();
    T_Page* page = nullptr;
    // An index out of range, or one that names an element of another class, leaves the projection
    // without a page.
    if (index >= 0 && index < loaded.GetCount()) page = dynamic_cast<T_Page*>(loaded.GetElement(index));
    // A page that was never sized has no resolution yet: it is kept, the derived values wait.
    try {
        // With a page, Setup derives units and origins again from the centre and scale just read,
        // which also restores OriginY. Without one, the values from the block stay as read.
        SetPage(page);
    } catch (const EZeroDivide&) {
    }
}

} // namespace ruxa

/*
 * Cuts a target's page into tiles so that a drawing can be repeated once per tile, with the
 * projection centred on that tile. Prepare halves the tile until it fits the memory budget and can
 * be allocated, then sets up the first one; EndDraw copies the image onto the target at OffsetX
 * and OffsetY; NextTile moves on or sets Done. The strip device works out its positions as it
 * goes, while the transparent one reads them from a table filled in Prepare. The target is looked
 * up again by its handle after the message loop has run in Prepare.
 */
#include "render/qt/tile_devices.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include <QImage>

#include "framework/models.h"
#include "framework/object_handles.h"
#include "framework/string_lists.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "render/render_messages.h"
#include "render/system_elements.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Devices";
constexpr int64_t kDefaultBudget = 20000000;
constexpr int64_t kLeastBudget = 2000000;
constexpr int64_t kMaxStride = 32767;
constexpr int64_t kMaxImageBytes = 2147483647;
// Three bytes per pixel: the strides in both Prepare methods and the row length in EndTransparency
// multiply by 3 and must change with this format.
constexpr QImage::Format kTileFormat = QImage::Format_RGB888;

// The upper half, (n + 1) div 2 for a positive n, without overflowing at the largest n.
int32_t half(int32_t n) {
    // For 7 this gives 7 - 3 = 4, so two halves cover the whole even when it is odd.
    return n - n / 2;
}

// The least number of parts of the size that cover the length, when fewer than the count.
int64_t covering(int64_t count, int64_t size, int64_t length) {
    // Rounding up while halving can leave parts over: a length of 9 halved twice goes 9, 5, 3 with
    // a count of 4, but (9 + 2) / 3 = 3 parts cover it.
    return std::min(count, (length + size - 1) / size);
}

// A target without a page (a text-file device) or with a page without pixels has no tiles.
bool hasPixels(const TDevice* target) {
    return target && target->Page && target->Projection && target->Page->GetWidth() > 0 &&
           target->Page->GetHeight() > 0;
}

std::unique_ptr<QImage> newTileImage(int32_t width, int32_t height) {
    auto image = std::make_unique<QImage>(width, height, kTileFormat);
    // QImage reports a failed allocation as a null image, not by an exception; it becomes a null
    // pointer here, which the allocation loops test.
    if (image->isNull()) image.reset();
    return image;
}
} // namespace

int64_t TileMemoryBudget(TElement& poster) {
    int64_t budget = 0;
    if (TWorld* world = GlobalWorld())
        if (auto* raster =
                dynamic_cast<TStringListElement*>(world->GetSystemRegister()->ElementByName("RASTER")))
            budget = raster->GetIntegerByName("MEMORY_TILE");
    // A missing RASTER element and an item of 0 both end up with the default.
    if (budget == 0) budget = kDefaultBudget;
    TMemoryElement memory;
    if (int64_t(memory.GetAvailMemory()) < budget) budget = memory.GetAvailMemory();
    // The floor applies to a small configured value as well as to scarce memory: 1,000,000 is
    // raised to 2,000,000 when the page file has more than that available, else the result is 0.
    if (budget < kLeastBudget) {
        if (memory.GetAvailPageFile() <= kLeastBudget) {
            poster.PostTextMessage(8, render_messages::TileMemoryCriticalText(), nullptr);
            return 0;
        }
        budget = kLeastBudget;
    }
    return budget;
}

// ---------------------------------------------------------------------------------------------
// TTileDevice

RUXA_DEFINE_CLASS(TTileDevice, TBitmapDevice, kUnit)
void TTileDevice::DeclareProperties(ClassBuilder&) {}

TDevice* TTileDevice::GetTarget() const {
    return ElementAs<TDevice>(ObjectFromHandle(targetHandle_));
}

void TTileDevice::stopTiling() {
    Done = true;
    SetBitmap(static_cast<QImage*>(nullptr));
}

void TTileDevice::takeTileImage(std::unique_ptr<QImage> image, const TDevice& target) {
    SetBitmap(std::move(image));
    Page->HRes = target.Page->HRes;
    Page->VRes = target.Page->VRes;
    Page->Color = target.Page->Color;
}

// The tile's projection puts its centre on the tile's pixel size div 2 (as Setup does), so the
// centre is the target's model point of the pixel offset + size div 2: every tile pixel then lies
// on the target pixel it is copied onto, for odd sizes too.
double TTileDevice::targetMiddleX(const TDevice& target, int64_t offset, int32_t size) {
    return target.Projection->PixelToModelX(double(offset + size / 2));
}

double TTileDevice::targetMiddleY(const TDevice& target, int64_t offset, int32_t size) {
    return target.Projection->PixelToModelY(double(offset + size / 2));
}

void TTileDevice::Prepare(TDevice* target) {
    targetHandle_ = ObjectHandle(target);
    // Done stays true until the last line, so every early return below leaves the device without a
    // tile to draw.
    Done = true;
    TileCount = 0;
    TileIndex = 0;
    OffsetX = OffsetY = 0;
    SetBitmap(static_cast<QImage*>(nullptr));
    if (!hasPixels(target)) return;
    const int32_t width = target->Page->GetWidth(), height = target->Page->GetHeight();
    const int64_t stride = int64_t(width) * 3;
    int64_t count = 1;
    int32_t strip = height;
    // stride × strip > budget, without the product overflowing for the largest pages
    if (const int64_t budget = TileMemoryBudget(*this); budget != 0)
        while (strip > budget / stride && strip > 1) {
            // With a width of 10,000 the stride is 30,000, and a budget of 20,000,000 allows 666
            // rows: a height of 5,000 goes to 2,500, 1,250 and 625, with a count of 8.
            count *= 2;
            strip = half(strip);
        }
    std::unique_ptr<QImage> image;
    // The budget is only an estimate, so a failed allocation halves the strip further; when even
    // one row cannot be had, the page stays untiled.
    while (!(image = newTileImage(width, strip))) {
        if (strip == 1) return;
        count *= 2;
        strip = half(strip);
    }
    count = covering(count, strip, height); // at most the height
    TileCount = static_cast<int32_t>(count);
    PostTextMessage(47, render_messages::TileCountText(TileCount), nullptr);
    dialogs().processMessages();
    // The message loop may have destroyed the target, so the old pointer must not be used past
    // this point.
    if (!(target = GetTarget())) return;
    takeTileImage(std::move(image), *target);
    stripHeight_ = strip;
    Projection->Setup({target->Projection->Center_X, targetMiddleY(*target, 0, strip)}, Page,
                      target->Projection->Scale);
    Done = false;
}

// Changes neither the offsets nor the tile index, because TUniversalInterpret also calls it in the
// middle of a tile, when its timer fires, to show what has been drawn so far.
void TTileDevice::FlushTilePart() {
    TDevice* target = GetTarget();
    if (!target || !Bitmap) return;
    BitmapCanvas()->Release();
    target->DrawPixel(OffsetX, OffsetY, Bitmap);
}

void TTileDevice::NextTile() {
    ++TileIndex;
    // Uses the height of the strip just finished, so it has to come before the image is replaced
    // below.
    if (Bitmap) OffsetY += Bitmap->height();
    Done = TileIndex >= TileCount;
    TDevice* target = GetTarget();
    if (Done || !target || !Bitmap) {
        stopTiling();
        return;
    }
    // The last strip is cut to the rest of the page, and its page with it, so that the strip's
    // middle row is where the projection puts the centre.
    const int32_t rest = target->Page->GetHeight() - OffsetY;
    if (Bitmap->height() > rest) {
        std::unique_ptr<QImage> shorter = newTileImage(Bitmap->width(), rest);
        if (!shorter) {
            stopTiling();
            return;
        }
        takeTileImage(std::move(shorter), *target);
    }
    // The offset counts full strips, while the size is that of the present, possibly shorter
    // image: in the example of 10 rows the last strip is centred on pixel 9 + 1 / 2 = 9.
    Projection->Setup({target->Projection->Center_X,
                       targetMiddleY(*target, int64_t(TileIndex) * stripHeight_, Bitmap->height())},
                      Page, target->Projection->Scale);
}

// ---------------------------------------------------------------------------------------------
// TTransparentTileDevice

RUXA_DEFINE_CLASS(TTransparentTileDevice, TTileDevice, kUnit)
void TTransparentTileDevice::DeclareProperties(ClassBuilder&) {}

TTransparentTileDevice::~TTransparentTileDevice() {
    // Done here so that the inherited Canvas does not point at the copy's canvas when the base
    // destructors run.
    SetCopyBitmap(nullptr);
}

void TTransparentTileDevice::stopTiling() {
    TTileDevice::stopTiling();
    SetCopyBitmap(nullptr);
    // Makes a later EndTransparency return at once instead of working with images that are gone.
    TransparencyActive = false;
}

void TTransparentTileDevice::SetCopyBitmap(std::unique_ptr<QImage> bitmap) {
    // The device may be drawing on the copy when it is replaced, so Canvas is cleared before its
    // object is destroyed. The canvas in turn goes before the image that it was made for.
    if (copyCanvas_ && Canvas == copyCanvas_.get()) Canvas = nullptr;
    copyCanvas_.reset();
    copyBitmap_ = std::move(bitmap);
    if (copyBitmap_) copyCanvas_ = std::make_unique<TCanvas>(*copyBitmap_);
}

void TTransparentTileDevice::Prepare(TDevice* target) {
    targetHandle_ = ObjectHandle(target);
    Done = true;
    TileCount = 0;
    // The NextTile call at the end raises this to 0, the first entry of the table.
    TileIndex = -1;
    OffsetX = OffsetY = 0;
    Tiles.clear();
    TransparencyActive = false;
    Transparency = 0;
    SetBitmap(static_cast<QImage*>(nullptr));
    SetCopyBitmap(nullptr);
    if (!hasPixels(target)) return;
    const int32_t width = target->Page->GetWidth(), height = target->Page->GetHeight();
    int64_t columns = 1, rows = 1;
    TileWidth = width;
    TileHeight = height;
    auto stride = [&] { return int64_t(TileWidth) * 3; };
    // The larger side is halved; false once the tile is a single pixel.
    auto halveLarger = [&] {
        if (TileWidth == 1 && TileHeight == 1) return false;
        if (TileWidth > TileHeight) {
            TileWidth = half(TileWidth);
            columns *= 2;
        } else {
            TileHeight = half(TileHeight);
            rows *= 2;
        }
        return true;
    };
    // Only the width affects the stride, so this limit is met first and by columns alone: a width
    // of 40,000 goes to 20,000 and 10,000, whose stride of 30,000 fits, with 4 columns.
    while (stride() > kMaxStride) {
        TileWidth = half(TileWidth);
        columns *= 2;
    }
    // Dividing avoids a large product. At the greatest stride of 32,767 this still allows 65,538
    // rows, so only very tall tiles are halved here.
    while (kMaxImageBytes / stride() < TileHeight && halveLarger()) {
    }
    // The tile and its copy share the budget.
    if (const int64_t budget = TileMemoryBudget(*this); budget != 0)
        while (2 * stride() * TileHeight > budget && halveLarger()) {
        }
    std::unique_ptr<QImage> tile, copy;
    for (;;) {
        tile = newTileImage(TileWidth, TileHeight);
        copy = tile ? newTileImage(TileWidth, TileHeight) : nullptr;
        if (tile && copy) break;
        // When just the copy failed, the tile's memory is released before a smaller pair is tried.
        tile.reset();
        if (!halveLarger()) return;
    }
    columns = covering(columns, TileWidth, width);
    rows = covering(rows, TileHeight, height);
    // A page with more tiles than the count holds, or whose table cannot be allocated, is drawn
    // untiled.
    const int64_t count = columns * rows;
    if (count > std::numeric_limits<int32_t>::max()) return;
    std::vector<TileRecord> table;
    try {
        // Reserving the full count makes the table's allocation fail here, before TileCount is set
        // or the message posted; the push_back calls below then need no further memory.
        table.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return;
    } catch (const std::length_error&) {
        return;
    }
    TileCount = static_cast<int32_t>(count);
    PostTextMessage(47, render_messages::TileCountText(TileCount), nullptr);
    dialogs().processMessages();
    if (!(target = GetTarget())) return;
    takeTileImage(std::move(tile), *target);
    dialogs().processMessages();
    // From here on the device holds an image, so a lost target needs stopTiling to release it and
    // not just a return.
    if (!GetTarget()) {
        stopTiling();
        return;
    }
    SetCopyBitmap(std::move(copy));
    dialogs().processMessages();
    if (!(target = GetTarget())) {
        stopTiling();
        return;
    }

    // The rows run innermost, so the tiles go down one column before the next begins, and tile (c,
    // r) has the index c * rows + r.
    for (int64_t c = 0; c < columns; ++c)
        for (int64_t r = 0; r < rows; ++r) {
            // Within the page: the counts cover it with less than one tile to spare.
            const int64_t x = c * TileWidth, y = r * TileHeight;
            TileRecord t;
            t.X = static_cast<int32_t>(x);
            t.Y = static_cast<int32_t>(y);
            // A width of 10 in tiles of 3 has its last column at x = 9, where min(3, 10 - 9)
            // leaves 1.
            t.Width = static_cast<int32_t>(std::min<int64_t>(TileWidth, width - x));
            t.Height = static_cast<int32_t>(std::min<int64_t>(TileHeight, height - y));
            // The centre of a full tile, also for one cut at the page's edge.
            t.CenterX = targetMiddleX(*target, x, TileWidth);
            t.CenterY = targetMiddleY(*target, y, TileHeight);
            table.push_back(t);
        }
    Tiles = std::move(table);
    Done = false;
    NextTile();
}

void TTransparentTileDevice::NextTile() {
    ++TileIndex;
    Done = TileIndex >= TileCount;
    if (Done) {
        SetBitmap(static_cast<QImage*>(nullptr));
        return;
    }
    TDevice* target = GetTarget();
    if (!target) {
        stopTiling();
        return;
    }
    const TileRecord& t = Tiles[static_cast<size_t>(TileIndex)];
    OffsetX = t.X;
    OffsetY = t.Y;
    // These take the cut size at the page's edge, but the image keeps the full size, which is why
    // the stored centre is that of a full tile.
    TileWidth = t.Width;
    TileHeight = t.Height;
    Projection->Setup({t.CenterX, t.CenterY}, Page, target->Projection->Scale);
}

void TTransparentTileDevice::BeginTransparency(int32_t percent) {
    // At 0 per cent the layer is drawn straight into the tile, as no blending is needed.
    if (percent == 0 || percent == 100 || !Bitmap || !copyBitmap_) return;
    const bool fixed = PageFixed;
    // Raised just for the change of canvas and then put back, so that a value set by the caller
    // survives.
    PageFixed = true;
    SetCanvas(copyCanvas_.get());
    PageFixed = fixed;
    BitmapCanvas()->Release();
    copyCanvas_->Release();
    // The copy starts with the tile's present pixels, which is how EndTransparency can tell the
    // bytes that the layer changed from those it left alone.
    if (copyBitmap_->size() == Bitmap->size() && copyBitmap_->format() == Bitmap->format())
        for (int row = 0; row < Bitmap->height(); ++row)
            std::memcpy(copyBitmap_->scanLine(row), Bitmap->constScanLine(row),
                        static_cast<size_t>(Bitmap->bytesPerLine()));
    else
        *copyBitmap_ = Bitmap->copy();
    Transparency = percent;
    TransparencyActive = true;
}

void TTransparentTileDevice::EndTransparency() {
    if (!TransparencyActive) return;
    // Cleared first, so a second call without a new BeginTransparency does nothing.
    TransparencyActive = false;
    const bool fixed = PageFixed;
    PageFixed = true;
    SetCanvas(BitmapCanvas());
    PageFixed = fixed;
    if (Bitmap && copyBitmap_ && copyBitmap_->size() == Bitmap->size()) {
        BitmapCanvas()->Release();
        copyCanvas_->Release();
        const int t = Transparency;
        // Counts pixel bytes only, leaving out the padding that QImage adds to align a row: a
        // width of 5 uses 15 of 16 bytes.
        const int rowBytes = Bitmap->width() * 3;
        for (int row = 0; row < Bitmap->height(); ++row) {
            uchar* tile = Bitmap->scanLine(row);
            const uchar* layer = copyBitmap_->constScanLine(row);
            // With t = 30, a layer byte of 200 over a tile byte of 100 gives 140 + 30 = 170. Equal
            // bytes are skipped because both divisions truncate: 255 over 255 at t = 33 would give
            // 170 + 84 = 254 and darken untouched areas.
            for (int i = 0; i < rowBytes; ++i)
                if (layer[i] != tile[i])
                    tile[i] = static_cast<uchar>((100 - t) * layer[i] / 100 + tile[i] * t / 100);
        }
    }
    Transparency = 0;
    // Kept as the last step, after the final use of any member, since the loop may free objects;
    // leaveLayer in TUniversalInterpret checks that it still exists after this call.
    dialogs().processMessages();
}

} // namespace ruxa

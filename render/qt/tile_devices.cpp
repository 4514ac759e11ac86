#include "render/qt/tile_devices.h"

#include <cstring>

#include <QImage>

#include "framework/models.h"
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
constexpr QImage::Format kTileFormat = QImage::Format_RGB888;

// The upper half.
int32_t half(int32_t n) {
    return (n + 1) / 2;
}

// A target without a page (a text-file device) or with a page without pixels has no tiles.
bool hasPixels(const TDevice* target) {
    return target && target->Page && target->Projection && target->Page->GetWidth() > 0 &&
           target->Page->GetHeight() > 0;
}

std::unique_ptr<QImage> newTileImage(int32_t width, int32_t height) {
    auto image = std::make_unique<QImage>(width, height, kTileFormat);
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
    if (budget == 0) budget = kDefaultBudget;
    TMemoryElement memory;
    if (int64_t(memory.GetAvailMemory()) < budget) budget = memory.GetAvailMemory();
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

void TTileDevice::takeTileImage(std::unique_ptr<QImage> image) {
    SetBitmap(std::move(image));
    Page->HRes = Target->Page->HRes;
    Page->VRes = Target->Page->VRes;
    Page->Color = Target->Page->Color;
}

// The tile's projection puts its centre on the tile's pixel size div 2 (as Setup does), so the
// centre is the target's model point of the pixel offset + size div 2: every tile pixel then lies
// on the target pixel it is copied onto, for odd sizes too.
double TTileDevice::targetMiddleX(int32_t offset, int32_t size) const {
    return Target->Projection->PixelToModelX(offset + size / 2);
}

double TTileDevice::targetMiddleY(int32_t offset, int32_t size) const {
    return Target->Projection->PixelToModelY(offset + size / 2);
}

void TTileDevice::Prepare(TDevice* target) {
    Target = target;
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
    if (const int64_t budget = TileMemoryBudget(*this); budget != 0)
        while (stride * strip > budget && strip > 1) {
            count *= 2;
            strip = half(strip);
        }
    std::unique_ptr<QImage> image;
    while (!(image = newTileImage(width, strip))) {
        if (strip == 1) return;
        count *= 2;
        strip = half(strip);
    }
    while (int64_t(strip) * (count - 1) >= height) --count;
    TileCount = static_cast<int32_t>(count);
    PostTextMessage(47, render_messages::TileCountText(TileCount), nullptr);
    dialogs().processMessages();
    takeTileImage(std::move(image));
    stripHeight_ = strip;
    Projection->Setup({target->Projection->Center_X, targetMiddleY(0, strip)}, Page,
                      target->Projection->Scale);
    Done = false;
}

void TTileDevice::FlushTilePart() {
    if (!Target || !Bitmap) return;
    BitmapCanvas()->Release();
    Target->DrawPixel(OffsetX, OffsetY, Bitmap);
}

void TTileDevice::NextTile() {
    ++TileIndex;
    if (Bitmap) OffsetY += Bitmap->height();
    Done = TileIndex >= TileCount;
    if (Done) {
        SetBitmap(static_cast<QImage*>(nullptr));
        return;
    }
    // The last strip is cut to the rest of the page, and its page with it, so that the strip's
    // middle row is where the projection puts the centre.
    const int32_t rest = Target->Page->GetHeight() - OffsetY;
    if (Bitmap->height() > rest) {
        std::unique_ptr<QImage> shorter = newTileImage(Bitmap->width(), rest);
        if (!shorter) {
            Done = true;
            SetBitmap(static_cast<QImage*>(nullptr));
            return;
        }
        takeTileImage(std::move(shorter));
    }
    Projection->Setup(
        {Target->Projection->Center_X, targetMiddleY(TileIndex * stripHeight_, Bitmap->height())}, Page,
        Target->Projection->Scale);
}

// ---------------------------------------------------------------------------------------------
// TTransparentTileDevice

RUXA_DEFINE_CLASS(TTransparentTileDevice, TTileDevice, kUnit)
void TTransparentTileDevice::DeclareProperties(ClassBuilder&) {}

TTransparentTileDevice::~TTransparentTileDevice() {
    SetCopyBitmap(nullptr);
}

void TTransparentTileDevice::SetCopyBitmap(std::unique_ptr<QImage> bitmap) {
    if (copyCanvas_ && Canvas == copyCanvas_.get()) Canvas = nullptr;
    copyCanvas_.reset();
    copyBitmap_ = std::move(bitmap);
    if (copyBitmap_) copyCanvas_ = std::make_unique<TCanvas>(*copyBitmap_);
}

void TTransparentTileDevice::Prepare(TDevice* target) {
    Target = target;
    Done = true;
    TileCount = 0;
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
    while (stride() > kMaxStride) {
        TileWidth = half(TileWidth);
        columns *= 2;
    }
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
        tile.reset();
        if (!halveLarger()) return;
    }
    while (int64_t(TileWidth) * (columns - 1) >= width) --columns;
    while (int64_t(TileHeight) * (rows - 1) >= height) --rows;
    TileCount = static_cast<int32_t>(columns * rows);
    PostTextMessage(47, render_messages::TileCountText(TileCount), nullptr);
    dialogs().processMessages();
    takeTileImage(std::move(tile));
    dialogs().processMessages();
    SetCopyBitmap(std::move(copy));
    dialogs().processMessages();

    Tiles.reserve(static_cast<size_t>(TileCount));
    for (int32_t c = 0; c < columns; ++c)
        for (int32_t r = 0; r < rows; ++r) {
            TileRecord t;
            t.X = c * TileWidth;
            t.Y = r * TileHeight;
            t.Width = t.X + TileWidth > width ? width - t.X : TileWidth;
            t.Height = t.Y + TileHeight > height ? height - t.Y : TileHeight;
            // The centre of a full tile, also for one cut at the page's edge.
            t.CenterX = targetMiddleX(t.X, TileWidth);
            t.CenterY = targetMiddleY(t.Y, TileHeight);
            Tiles.push_back(t);
        }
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
    const TileRecord& t = Tiles[static_cast<size_t>(TileIndex)];
    OffsetX = t.X;
    OffsetY = t.Y;
    TileWidth = t.Width;
    TileHeight = t.Height;
    Projection->Setup({t.CenterX, t.CenterY}, Page, Target->Projection->Scale);
}

void TTransparentTileDevice::BeginTransparency(int32_t percent) {
    if (percent == 0 || percent == 100 || !Bitmap || !copyBitmap_) return;
    const bool fixed = PageFixed;
    PageFixed = true;
    SetCanvas(copyCanvas_.get());
    PageFixed = fixed;
    BitmapCanvas()->Release();
    copyCanvas_->Release();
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
    TransparencyActive = false;
    const bool fixed = PageFixed;
    PageFixed = true;
    SetCanvas(BitmapCanvas());
    PageFixed = fixed;
    if (Bitmap && copyBitmap_ && copyBitmap_->size() == Bitmap->size()) {
        BitmapCanvas()->Release();
        copyCanvas_->Release();
        const int t = Transparency;
        const int rowBytes = Bitmap->width() * 3;
        for (int row = 0; row < Bitmap->height(); ++row) {
            uchar* tile = Bitmap->scanLine(row);
            const uchar* layer = copyBitmap_->constScanLine(row);
            for (int i = 0; i < rowBytes; ++i)
                if (layer[i] != tile[i])
                    tile[i] = static_cast<uchar>((100 - t) * layer[i] / 100 + tile[i] * t / 100);
        }
    }
    Transparency = 0;
    dialogs().processMessages();
}

} // namespace ruxa

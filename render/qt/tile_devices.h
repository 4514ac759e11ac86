#pragma once
// Tile devices: a bitmap device standing in for a target device whose page is too large for one
// off-screen image. It draws one tile of the target's page at a time into its own 24-bit image
// with its own projection and copies each finished tile onto the target at the tile's offset.
// The tiles follow a memory budget (the system register's RASTER item MEMORY_TILE, else
// 20,000,000 bytes, less when the system has less). TTileDevice cuts the page into strips of the
// full width; TTransparentTileDevice into columns and rows, with a second image into which a
// layer is drawn and then blended into the tile with a transparency percentage.
// A caller drives a run as: Prepare(target); while not Done: BeginDraw, draw, EndDraw, NextTile.
// A target without a page or without pixels has no tiles, nor has a page with more tiles than a
// signed 32-bit count holds or whose tile table cannot be allocated: Prepare leaves the device
// Done, and the caller draws on the target itself.
// The target is not owned but named by its handle: the message loop runs in Prepare and between
// tiles, and a target destroyed meanwhile ends the tiling without being reached. The tile images
// are owned.

#include <cstdint>
#include <memory>
#include <vector>

#include "render/qt/devices.h"

namespace ruxa {

// The bytes one tile image may take (both images of a transparent tile device together), or 0
// for no limit when even the smallest budget cannot be met (then a code-8 message is posted by
// `poster`).
int64_t TileMemoryBudget(TElement& poster);

class TTileDevice : public TBitmapDevice {
    RUXA_CLASS(TTileDevice)
    // Strips of the full width, as high as the budget allows; moves to the first.
    virtual void Prepare(TDevice* target);
    // Copies the tile drawn so far onto the target at its offset.
    virtual void FlushTilePart();
    // The next strip, or Done (the tile image is then given up), also once the target is gone.
    virtual void NextTile();
    void EndDraw() override { FlushTilePart(); }
    // The target while it lives.
    TDevice* GetTarget() const;

    bool Done = false;
    int32_t TileCount = 0;
    int32_t TileIndex = 0;
    int32_t OffsetY = 0;
    int32_t OffsetX = 0;

protected:
    // Draws on the new image; the page keeps the target's resolution and colour.
    void takeTileImage(std::unique_ptr<QImage> image, const TDevice& target);
    // The target's model X (Y) of the pixel offset + size div 2, the pixel on which the tile's
    // projection puts its centre.
    static double targetMiddleX(const TDevice& target, int64_t offset, int32_t size);
    static double targetMiddleY(const TDevice& target, int64_t offset, int32_t size);
    // Ends the tiling (the target is gone): Done, the tile images given up.
    virtual void stopTiling();

    int32_t targetHandle_ = 0; // the target's, not owned

private:
    int32_t stripHeight_ = 0; // the full strip
};

struct TileRecord {
    int32_t Width = 0, Height = 0, X = 0, Y = 0;
    double CenterX = 0, CenterY = 0;
};

class TTransparentTileDevice : public TTileDevice {
    RUXA_CLASS(TTransparentTileDevice)
    ~TTransparentTileDevice() override;
    // Columns and rows within the row stride, the 2 GB size and half the budget each; the tile
    // table; moves to the first tile.
    void Prepare(TDevice* target) override;
    void NextTile() override;
    // What follows is drawn into a copy of the tile (nothing for 0 and 100 per cent) ...
    void BeginTransparency(int32_t percent) override;
    // ... and blended back: each changed byte becomes (100 - t) % of the layer and t % of the tile.
    void EndTransparency() override;
    // Frees the present copy image and takes the new one.
    void SetCopyBitmap(std::unique_ptr<QImage> bitmap);
    QImage* GetCopyBitmap() const { return copyBitmap_.get(); }

    bool TransparencyActive = false;
    int32_t Transparency = 0;
    std::vector<TileRecord> Tiles;
    int32_t TileHeight = 0, TileWidth = 0;

protected:
    void stopTiling() override;

private:
    std::unique_ptr<QImage> copyBitmap_;
    std::unique_ptr<TCanvas> copyCanvas_;
};

} // namespace ruxa

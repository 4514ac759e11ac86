// Tile devices: the memory budget, strips, columns and rows with their table and centres, a run
// that draws across tile seams onto the target, a target freed during a run, pages too large to
// tile, and the blend of a transparent layer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "framework/models.h"
#include "framework/string_lists.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "render/geometry_elements.h"
#include "render/qt/tile_devices.h"
#include "render_qt_test_support.h"

namespace ruxa {
namespace {

// A target of the size, one model unit per pixel, its centre at (1000, 2000); no canvas.
std::unique_ptr<TCanvasDevice> targetOf(int32_t width, int32_t height) {
    auto target = std::make_unique<TCanvasDevice>();
    target->Page->PageRect = {0, 0, width, height};
    target->Page->SetResolution(1000, 1000);
    target->Projection->Setup({1000, 2000}, target->Page, 1000);
    return target;
}

std::string describe(const TileRecord& t) {
    return std::to_string(t.Width) + "x" + std::to_string(t.Height) + "+" + std::to_string(t.X) + "+" +
           std::to_string(t.Y);
}

class TileDevices : public ::testing::Test {
protected:
    void SetUp() override { testing::ensureGuiApp(); }
    testing::MemInfoFixture memory{testing::kPlentyOfMemory};
};

TEST_F(TileDevices, TheBudgetComesFromTheRegisterAndTheMemoryLeft) {
    struct Case {
        const char* name;
        const char* memoryTile; // nullptr: no RASTER element
        const char* meminfo;
        int64_t budget;
        bool critical;
    };
    const Case cases[] = {
        {"default", nullptr, testing::kPlentyOfMemory, 20000000, false},
        {"value 0", "0", testing::kPlentyOfMemory, 20000000, false},
        {"from the register", "5000000", testing::kPlentyOfMemory, 5000000, false},
        {"less address space left", nullptr, "CommitLimit: 4000 kB\nSwapFree: 4000000 kB\n", 4096000, false},
        {"at least 2,000,000", "1000", "CommitLimit: 4000000 kB\nSwapFree: 4000000 kB\n", 2000000, false},
        {"no swap left", nullptr, "CommitLimit: 1000 kB\nSwapFree: 1953 kB\n", 0, true},
    };
    for (const Case& c : cases) {
        testing::MemInfoFixture meminfo(c.meminfo);
        TTileDevice device;
        {
            TWorld world;
            if (c.memoryTile) {
                auto* raster = new TStringListElement;
                raster->SetName("RASTER");
                raster->AddNameValue("MEMORY_TILE", c.memoryTile);
                world.GetSystemRegister()->SetNextElement(raster);
                SetGlobalWorld(&world);
            }
            EXPECT_EQ(TileMemoryBudget(device), c.budget) << c.name;
        }
        EXPECT_EQ(GlobalWorld(), nullptr);
        std::vector<std::string> expected;
        if (c.critical)
            expected.push_back(
                "8: TILE... Zoufale kritický stav paměti ... uvolněte místo na swapovacím disku!");
        EXPECT_EQ(testing::postedTexts(), expected) << c.name;
    }
}

// Where the kernel does not enforce its commit limit, the memory available stands for the address
// space: a committed total above the limit is no shortage there.
TEST_F(TileDevices, TheBudgetCountsTheCommitLimitOnlyWhereItIsEnforced) {
    // More committed than the limit, plenty available, no swap.
    const std::string overcommitted = "MemTotal: 16000000 kB\nMemAvailable: 8000000 kB\nSwapTotal: 0 kB\n"
                                      "SwapFree: 0 kB\nCommitLimit: 8000000 kB\nCommitted_AS: 9000000 kB\n";
    const std::string tight = "MemTotal: 16000000 kB\nMemAvailable: 1000 kB\nSwapFree: 0 kB\n"
                              "CommitLimit: 8000000 kB\nCommitted_AS: 1000000 kB\n";
    struct Case {
        const char* name;
        const std::string& meminfo;
        const char* mode; // nullptr: no overcommit file
        int64_t budget;
        bool critical;
    };
    const Case cases[] = {
        {"heuristic", overcommitted, "0\n", 20000000, false},
        {"always", overcommitted, "1\n", 20000000, false},
        {"no overcommit file", overcommitted, nullptr, 20000000, false},
        {"strict", overcommitted, "2\n", 0, true},
        {"heuristic, little available", tight, "0\n", 0, true},
        {"strict, commit room left", tight, "2\n", 20000000, false},
    };
    for (const Case& c : cases) {
        testing::MemInfoFixture meminfo(c.meminfo, c.mode);
        TTileDevice device;
        EXPECT_EQ(TileMemoryBudget(device), c.budget) << c.name;
        std::vector<std::string> expected;
        if (c.critical)
            expected.push_back(
                "8: TILE... Zoufale kritický stav paměti ... uvolněte místo na swapovacím disku!");
        EXPECT_EQ(testing::postedTexts(), expected) << c.name;
    }
}

TEST_F(TileDevices, AWidePageIsCutIntoColumnsWithinTheStrideAndHalfTheBudget) {
    auto target = targetOf(20000, 1000);
    TTransparentTileDevice device;
    device.Prepare(target.get());
    // Stride 60,000 > 32,767: 2 columns; 30,000,000 bytes > 10,000,000: 4, then 8 columns.
    EXPECT_EQ(device.TileCount, 8);
    ASSERT_EQ(device.Tiles.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(describe(device.Tiles[i]), "2500x1000+" + std::to_string(2500 * i) + "+0") << i;
    EXPECT_EQ(device.Bitmap->size(), QSize(2500, 1000));
    EXPECT_EQ(device.GetCopyBitmap()->size(), QSize(2500, 1000));
    EXPECT_TRUE(device.OwnsBitmap);
    EXPECT_EQ(device.Page->HRes, 1000);
    EXPECT_EQ(testing::postedTexts(), std::vector<std::string>{"47: TILE... Počet dlaždic 8"});
    // The first tile is current; its centre is the target's model point of pixel (1250, 500).
    EXPECT_EQ(device.TileIndex, 0);
    EXPECT_FALSE(device.Done);
    EXPECT_EQ(device.Projection->Center_X, target->Projection->PixelToModelX(1250));
    EXPECT_EQ(device.Projection->Center_Y, target->Projection->PixelToModelY(500));
    EXPECT_EQ(device.Projection->ModelToPixelX(target->Projection->PixelToModelX(100)), 100);
    device.NextTile();
    EXPECT_EQ(device.OffsetX, 2500);
    EXPECT_EQ(device.Projection->ModelToPixelX(target->Projection->PixelToModelX(2600)), 100);

    // The same page in strips of the full width: 60,000 bytes a row, 250 rows within the budget.
    TTileDevice strips;
    strips.Prepare(target.get());
    EXPECT_EQ(strips.TileCount, 4);
    EXPECT_EQ(strips.Bitmap->size(), QSize(20000, 250));
    EXPECT_EQ(strips.Projection->Center_Y, target->Projection->PixelToModelY(125));
    strips.NextTile();
    EXPECT_EQ(strips.OffsetY, 250);
    EXPECT_EQ(strips.Projection->Center_Y, target->Projection->PixelToModelY(375));

    // Strips of 251 rows over 1,001: the last one is cut to 248 rows and its page with it, so that
    // its rows meet the target's.
    auto uneven = targetOf(20000, 1001);
    strips.Prepare(uneven.get());
    EXPECT_EQ(strips.TileCount, 4);
    for (int i = 0; i < 3; ++i) strips.NextTile();
    EXPECT_EQ(strips.OffsetY, 753);
    EXPECT_EQ(strips.Bitmap->height(), 248);
    EXPECT_EQ(strips.Page->GetHeight(), 248);
    EXPECT_EQ(strips.Projection->ModelToPixelY(uneven->Projection->PixelToModelY(753)), 0);
    EXPECT_EQ(strips.Projection->ModelToPixelY(uneven->Projection->PixelToModelY(1000)), 247);
    strips.NextTile();
    EXPECT_TRUE(strips.Done);
    EXPECT_EQ(strips.Bitmap, nullptr);
}

TEST_F(TileDevices, TilesCutAtThePageEdgeKeepTheCentreOfAFullTile) {
    // A page that fits one tile: the tile's centre is the target's, for odd sizes too, so that
    // every tile pixel lies on its target pixel.
    for (auto [w, h] : {std::pair{301, 201}, {300, 200}}) {
        auto page = targetOf(w, h);
        TTransparentTileDevice one;
        one.Prepare(page.get());
        ASSERT_EQ(one.TileCount, 1);
        EXPECT_EQ(describe(one.Tiles[0]), std::to_string(w) + "x" + std::to_string(h) + "+0+0");
        EXPECT_DOUBLE_EQ(one.Tiles[0].CenterX, 1000) << w;
        EXPECT_DOUBLE_EQ(one.Tiles[0].CenterY, 2000) << h;
        for (int pixel : {0, w / 2, w - 1})
            EXPECT_EQ(one.Projection->ModelToPixelX(page->Projection->PixelToModelX(pixel)), pixel) << w;
        for (int pixel : {0, h / 2, h - 1})
            EXPECT_EQ(one.Projection->ModelToPixelY(page->Projection->PixelToModelY(pixel)), pixel) << h;
        TTileDevice strip;
        strip.Prepare(page.get());
        EXPECT_DOUBLE_EQ(strip.Projection->Center_Y, 2000) << h;
    }

    // 10,001 x 500: 30,003 bytes a row, 30,006,000 bytes for both images: the width halves once.
    auto wide = targetOf(10001, 500);
    TTransparentTileDevice two;
    two.Prepare(wide.get());
    ASSERT_EQ(two.TileCount, 2);
    EXPECT_EQ(describe(two.Tiles[0]), "5001x500+0+0");
    EXPECT_EQ(describe(two.Tiles[1]), "5000x500+5001+0");
    EXPECT_DOUBLE_EQ(two.Tiles[1].CenterX, wide->Projection->PixelToModelX(7501));
    two.NextTile();
    EXPECT_EQ(two.TileWidth, 5000);
    EXPECT_EQ(two.Projection->ModelToPixelX(wide->Projection->PixelToModelX(10000)), 4999);
    EXPECT_EQ(two.Bitmap->width(), 5001); // the images keep the full size
    two.NextTile();
    EXPECT_TRUE(two.Done);
    EXPECT_EQ(two.Bitmap, nullptr);
    two.EndDraw(); // nothing to copy

    // Without any memory to spare, the tiles are limited only by the stride.
    testing::postedTexts();
    testing::MemInfoFixture none("CommitLimit: 0 kB\nSwapFree: 0 kB\n");
    auto huge = targetOf(20000, 1000);
    TTransparentTileDevice unlimited;
    unlimited.Prepare(huge.get());
    EXPECT_EQ(describe(unlimited.Tiles[1]), "10000x1000+10000+0");
    EXPECT_EQ(testing::postedTexts(),
              (std::vector<std::string>{
                  "8: TILE... Zoufale kritický stav paměti ... uvolněte místo na swapovacím disku!",
                  "47: TILE... Počet dlaždic 2"}));
}

TEST_F(TileDevices, ARunDrawsEveryTileOntoTheTarget) {
    QImage image(11000, 4, QImage::Format_RGB32);
    TBitmapDevice target;
    target.SetBitmap(&image);
    target.Page->Color = 0x00FFFFFF;
    target.Projection->Setup({5500, 2}, target.Page, target.Page->HRes);
    target.BeginDraw();
    TPolyLineElement line; // across the page on row 2
    line.AddAndUpdate(new T2DCoordinate(0, 2));
    line.AddAndUpdate(new T2DCoordinate(10999, 2));

    for (bool transparent : {false, true}) {
        std::unique_ptr<TTileDevice> tiles =
            transparent ? std::make_unique<TTransparentTileDevice>() : std::make_unique<TTileDevice>();
        target.Clear();
        tiles->Prepare(&target);
        EXPECT_EQ(tiles->TileCount, transparent ? 2 : 1);
        int runs = 0;
        while (!tiles->Done) {
            tiles->BeginDraw();
            tiles->Polyline(&line);
            tiles->EndDraw();
            tiles->NextTile();
            ++runs;
        }
        EXPECT_EQ(runs, tiles->TileCount);
        target.BitmapCanvas()->Release();
        for (int x : {0, 5499, 5500, 10999}) {
            EXPECT_EQ(image.pixel(x, 2), qRgb(0, 0, 0)) << transparent << " " << x;
            EXPECT_EQ(image.pixel(x, 1), qRgb(255, 255, 255)) << transparent << " " << x;
        }
    }
}

// The target is freed from the message loop: while the tiles are prepared (at each turn of the
// loop there) or between tiles. Tiling stops and nothing reaches the freed target.
TEST_F(TileDevices, ATargetFreedFromTheMessageLoopEndsTheTiling) {
    ScriptedDialogs ui;
    for (bool transparent : {false, true})
        for (int freeAt = 1; freeAt <= (transparent ? 3 : 1); ++freeAt) {
            std::unique_ptr<TTileDevice> tiles =
                transparent ? std::make_unique<TTransparentTileDevice>() : std::make_unique<TTileDevice>();
            auto target = targetOf(20000, 1000);
            int turns = 0;
            ui.onProcessMessages = [&] {
                if (++turns == freeAt) target.reset();
            };
            tiles->Prepare(target.get());
            EXPECT_EQ(target, nullptr) << transparent << " " << freeAt;
            EXPECT_TRUE(tiles->Done) << transparent << " " << freeAt;
            EXPECT_EQ(tiles->Bitmap, nullptr) << transparent << " " << freeAt;
            EXPECT_EQ(tiles->GetTarget(), nullptr);
            tiles->EndDraw();
            tiles->NextTile();
            EXPECT_TRUE(tiles->Done);
        }
    ui.onProcessMessages = nullptr;

    // Freed while a transparent layer of the first tile is blended: the tile is not copied and
    // the next one is not set up.
    auto target = targetOf(20000, 1000);
    TTransparentTileDevice tiles;
    tiles.Prepare(target.get());
    ASSERT_FALSE(tiles.Done);
    tiles.BeginDraw();
    tiles.BeginTransparency(50);
    ui.onProcessMessages = [&] { target.reset(); };
    tiles.EndTransparency();
    ui.onProcessMessages = nullptr;
    ASSERT_EQ(target, nullptr);
    tiles.FlushTilePart();
    tiles.EndDraw();
    tiles.NextTile();
    EXPECT_TRUE(tiles.Done);
    EXPECT_EQ(tiles.Bitmap, nullptr);
    testing::postedTexts();
}

// Pages whose sides reach the 32-bit limit tile within it; those with more tiles than a signed
// 32-bit count holds draw untiled (no tiles, no tile count posted).
TEST_F(TileDevices, PagesTooLargeToTileDrawUntiled) {
    constexpr int32_t kMax = 2147483647;
    struct Case {
        const char* name;
        int32_t width, height;
        int32_t strips; // TTileDevice's count; -1: not tried (its strip of one row is too large)
        int32_t tiles;  // TTransparentTileDevice's count
    };
    const Case cases[] = {
        {"one column of the largest height", 1, kMax, 512, 1024},
        {"one row of the largest width", kMax, 1, 0, 262144},
        {"the largest page", kMax, kMax, 0, 0},
        {"100,000,000 square", 100000000, 100000000, -1, 0},
        {"100,000 square", 100000, 100000, 2041, 4096},
    };
    for (const Case& c : cases) {
        auto target = targetOf(c.width, c.height);
        if (c.strips >= 0) {
            TTileDevice strips;
            strips.Prepare(target.get());
            EXPECT_EQ(strips.TileCount, c.strips) << c.name;
            EXPECT_EQ(strips.Done, c.strips == 0) << c.name;
        }
        testing::postedTexts();
        TTransparentTileDevice tiles;
        tiles.Prepare(target.get());
        EXPECT_EQ(tiles.TileCount, c.tiles) << c.name;
        EXPECT_EQ(tiles.Tiles.size(), size_t(c.tiles)) << c.name;
        EXPECT_EQ(tiles.Done, c.tiles == 0) << c.name;
        EXPECT_EQ(tiles.Bitmap == nullptr, c.tiles == 0) << c.name;
        std::vector<std::string> posted;
        if (c.tiles) posted.push_back("47: TILE... Počet dlaždic " + std::to_string(c.tiles));
        EXPECT_EQ(testing::postedTexts(), posted) << c.name;
        if (c.tiles == 0) continue;
        // The last tile ends on the page's last pixel.
        const TileRecord& last = tiles.Tiles.back();
        EXPECT_EQ(int64_t(last.X) + last.Width, c.width) << c.name;
        EXPECT_EQ(int64_t(last.Y) + last.Height, c.height) << c.name;
    }
}

TEST_F(TileDevices, ATransparentLayerIsBlendedIntoTheChangedBytesOnly) {
    auto target = targetOf(4, 2);
    target->Page->Color = 0x00C8C8C8; // 200 in every channel
    TTransparentTileDevice device;
    device.Prepare(target.get());
    device.BeginDraw();
    TCanvas* tileCanvas = device.Canvas;

    for (int32_t percent : {0, 100}) {
        device.BeginTransparency(percent);
        EXPECT_FALSE(device.TransparencyActive);
        EXPECT_EQ(device.Canvas, tileCanvas);
        device.EndTransparency();
    }

    device.BeginTransparency(30);
    EXPECT_TRUE(device.TransparencyActive);
    EXPECT_NE(device.Canvas, tileCanvas);
    device.GetBrush()->setColor(QColor(100, 100, 100));
    device.FillRect({998, 1999, 1000, 2001}); // the left half: pixels (0, 0) to (1, 1)
    device.GetBrush()->setColor(QColor(200, 200, 200));
    device.FillRect({1000, 1999, 1001, 2001}); // the same colour as beneath: pixel column 2
    device.EndTransparency();
    EXPECT_FALSE(device.TransparencyActive);
    EXPECT_EQ(device.Transparency, 0);
    EXPECT_EQ(device.Canvas, tileCanvas);
    device.BitmapCanvas()->Release();
    const uchar* row = device.Bitmap->constScanLine(1);
    // 70 % of 100 and 30 % of 200: 70 + 60.
    EXPECT_EQ(std::vector<int>(row, row + 12),
              (std::vector<int>{130, 130, 130, 130, 130, 130, 200, 200, 200, 200, 200, 200}));
}

} // namespace
} // namespace ruxa

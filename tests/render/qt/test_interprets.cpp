// Interpret scripts, layers and the universal interpret: the script tree, editing errors, passes,
// layers in a model file rendered through a test interpret, the break, a tiled run on a device
// without a page, odd page sizes drawn in tiles, a device destroyed while held, and a script
// replaced or the interpret freed while a run lets the message loop run.

#include <gtest/gtest.h>

#include <QBrush>
#include <QImage>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/framework_classes.h"
#include "framework/kadex_classes.h"
#include "framework/model_file_test_support.h"
#include "framework/object_handles.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "render/geometry_elements.h"
#include "render/qt/devices.h"
#include "render/qt/interprets.h"
#include "render/qt/render_qt_classes.h"
#include "render/qt/text_file_device.h"
#include "render/qt/tile_devices.h"
#include "render/qt/universal_interpret.h"
#include "render/render_classes.h"
#include "render_qt_test_support.h"

namespace ruxa {

// Draws its input on its device (areas filled, lines stroked, in COLOR), or writes the
// element's name as a line on a device without a projection, and logs "name:element" for every
// element it is given. Drawing the element named BreakAt requests a break of the run, as the
// listing window's abort button would.
class TLogInterpret : public TInterpret {
    RUXA_CLASS(TLogInterpret)
    void Execute() override {
        TElement* e = GetInput();
        log().push_back(GetName() + ":" + (e ? e->GetName() : "nil"));
        if (TDevice* d = GetDevice(); d && !d->Projection) {
            d->WriteLn(e ? e->GetName() : "nil");
        } else if (d) {
            QPen pen(qColorOf(COLOR));
            d->SetPen(&pen);
            QBrush brush(qColorOf(COLOR));
            d->SetBrush(&brush);
            if (dynamic_cast<TAreaElement*>(e))
                d->Polygon(e);
            else if (dynamic_cast<TPolyLineElement*>(e))
                d->Polyline(e);
        }
        if (LogScale && GetDevice() && GetDevice()->Projection)
            log().back() += "@" + std::to_string(static_cast<int>(GetDevice()->Projection->VirtualScale));
        if (breakTarget() && e && e->GetName() == BreakAt) breakTarget()->SetBreakWork(true);
    }
    // With FailAttach the device cannot be attached, as for a device the interpret cannot use.
    void AttachDevice(TDevice* device) override {
        if (FailAttach) throw std::runtime_error("no device");
        TInterpret::AttachDevice(device);
    }
    static std::vector<std::string>& log() {
        static std::vector<std::string> l;
        return l;
    }
    static TTool*& breakTarget() {
        static TTool* t = nullptr;
        return t;
    }
    int32_t COLOR = 0;
    int32_t SYMBOL = 0;
    bool USECOLOR = false;
    bool USESYMBOL = false;
    std::string BreakAt;
    bool LogScale = false;
    bool FailAttach = false;
};

RUXA_DEFINE_CLASS(TLogInterpret, TInterpret, "tests")

void TLogInterpret::DeclareProperties(ClassBuilder& b) {
    b.Integer("COLOR", &TLogInterpret::COLOR);
    b.Integer("SYMBOL", &TLogInterpret::SYMBOL);
    b.Bool("USECOLOR", &TLogInterpret::USECOLOR);
    b.Bool("USESYMBOL", &TLogInterpret::USESYMBOL);
    b.String("BreakAt", &TLogInterpret::BreakAt);
}

namespace {

constexpr int32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

void registerAll() {
    registerFrameworkClasses();
    registerRenderClasses();
    registerRenderQtClasses();
    if (!FindKadexClass("TLogInterpret")) RegisterKadexClass(TLogInterpret::StaticClass());
}

TLogInterpret* logInterpret(const std::string& name) {
    auto* i = new TLogInterpret;
    i->SetName(name);
    return i;
}

template <class T> T* named(const std::string& name) {
    T* e = new T;
    e->SetName(name);
    return e;
}

// The nodes of a script's current pass as an indented list of names.
void picture(TISClass* node, int depth, std::string& out) {
    TISInstances* list = node->GetChildren();
    for (TElement* e : list->Elements()) {
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + e->GetName() + "\n";
        if (auto* c = dynamic_cast<TISClass*>(e)) picture(c, depth + 1, out);
    }
}
std::string picture(TInterpretScript& s) {
    std::string out;
    picture(&s, 0, out);
    return out;
}

std::string interpretName(TInterpret* i) {
    return i ? i->GetName() : "nil";
}

// How many framework messages with the code wait in the queue (the queue is emptied).
int postedCount(int32_t code) {
    int count = 0;
    int id = messageQueue().addHandler([&](PostedMessage& m) {
        KadexMessageCarrier* carrier = KadexCarrierOf(m);
        if (!carrier) return false;
        bool gone = false;
        std::unique_ptr<TKadexMessage> msg(carrier->Take(gone));
        if (msg && msg->Message == code) ++count;
        return true;
    });
    messageQueue().drain();
    messageQueue().removeHandler(id);
    return count;
}

class ScriptTree : public ::testing::Test {
protected:
    void SetUp() override { registerAll(); }
    TInterpretScript script;
};

TEST_F(ScriptTree, TheMostSpecificNodeDecides) {
    script.SetNewClassName("TPolyElement");
    script.SetActualInterpret(logInterpret("P"));
    std::unique_ptr<TPolyLineElement> line(named<TPolyLineElement>("line"));
    std::unique_ptr<TPolyLineElement> other(named<TPolyLineElement>("other"));
    std::unique_ptr<TPolyElement> poly(named<TPolyElement>("poly"));
    std::unique_ptr<TTextElement> text(named<TTextElement>("text"));
    EXPECT_EQ(interpretName(script.InterpretFor(line.get())), "P");
    EXPECT_EQ(interpretName(script.InterpretFor(text.get())), "nil");

    // An entry for one poly-line wins for it; an entry for an element of exactly the node's class
    // sits below the node but is not consulted.
    script.SetNewElement(line.get());
    script.SetActualInterpret(logInterpret("Q"));
    script.SetNewElement(poly.get());
    script.SetActualInterpret(logInterpret("R"));
    EXPECT_EQ(picture(script), "(TPolyElement):P\n"
                               "  line(TPolyLineElement):Q\n"
                               "  poly(TPolyElement):R\n");
    EXPECT_EQ(interpretName(script.InterpretFor(line.get())), "Q");
    EXPECT_EQ(interpretName(script.InterpretFor(other.get())), "P");
    EXPECT_EQ(interpretName(script.InterpretFor(poly.get())), "P");

    // FindElement, FindInterpretName and the Error codes of editing.
    script.SetFindElement(line.get());
    EXPECT_EQ(script.ActualItem->GetName(), "line(TPolyLineElement):Q");
    script.SetFindElement(text.get());
    EXPECT_EQ(script.Error, 1);
    EXPECT_EQ(script.ActualItem, &script);
    script.Error = 0;
    script.SetFindInterpretName("r");
    EXPECT_EQ(script.ActualItem->GetName(), "poly(TPolyElement):R");
    EXPECT_EQ(script.Error, 0);
    script.SetActualElement(nullptr);
    EXPECT_EQ(script.Error, 4);
    script.SetActualInterpretName("TNoSuchInterpret");
    EXPECT_EQ(script.Error, 2);
    EXPECT_EQ(script.GetActualInterpretName(), "");
    EXPECT_EQ(script.Error, 5);
    script.SetActualInterpretName("TLogInterpret");
    EXPECT_EQ(script.Error, 0);
    EXPECT_EQ(script.GetActualInterpretName(), "TLogInterpret");
    script.SetFindClassName("TPolyElement");
    EXPECT_EQ(script.GetActualClassName(), "TPolyElement");
    script.SetActualElement(line.get()); // a class node takes no element
    EXPECT_EQ(script.Error, 3);
}

TEST_F(ScriptTree, ClassNodesSortIntoTheSameTreeInEitherOrder) {
    const char* orders[][3] = {{"TPolyElement", "TPolyLineElement", "TMultiPolyLineElement"},
                               {"TMultiPolyLineElement", "TPolyLineElement", "TPolyElement"},
                               {"TPolyLineElement", "TMultiPolyLineElement", "TPolyElement"}};
    for (auto& order : orders) {
        TInterpretScript s;
        for (const char* name : order) s.SetNewClassName(name);
        EXPECT_EQ(picture(s), "(TPolyElement):\n"
                              "  (TPolyLineElement):\n"
                              "    (TMultiPolyLineElement):\n")
            << order[0];
    }

    script.SetNewClassName("TPolyElement");
    script.SetNewClassName("TPolyLineElement");
    script.SetNewClassName("TTextElement");
    // No node of its own: the node of the nearest ancestor class that has one.
    script.SetFindClassName("TMultiPolyLineElement");
    EXPECT_EQ(script.Error, 0);
    EXPECT_EQ(script.GetActualClassName(), "TPolyLineElement");
    script.SetFindClassName("TPointElement");
    EXPECT_EQ(script.Error, 1);
    EXPECT_EQ(script.ActualItem, &script);
    script.SetFindClassName("TNoSuchClass");
    EXPECT_EQ(script.Error, 2);
    script.SetNewClassName("TNoSuchClass");
    EXPECT_EQ(script.Error, 2);

    // Deleting: nothing with the script current, else the node and what lies below it.
    script.SetDeleteActualItem(true);
    EXPECT_EQ(script.Error, 3);
    EXPECT_EQ(picture(script), "(TPolyElement):\n  (TPolyLineElement):\n(TTextElement):\n");
    script.SetFindClassName("TPolyElement");
    script.SetDeleteActualItem(true);
    EXPECT_EQ(script.Error, 3);
    EXPECT_EQ(script.ActualItem, &script);
    EXPECT_EQ(picture(script), "(TTextElement):\n");
}

TEST_F(ScriptTree, PassesAreNamedListsAndAFreedCurrentPassIsNotUsedAgain) {
    script.SetPassesCount(3);
    ASSERT_EQ(script.GetPassesCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(script.PassList(i)->GetName(), "Pass " + std::to_string(i));
    script.SetPass(5);
    EXPECT_EQ(script.Error, 8);
    EXPECT_EQ(script.Pass, 0);

    script.SetPass(2);
    EXPECT_EQ(script.Error, 0);
    script.SetNewClassName("TPolyElement");
    EXPECT_EQ(script.GetChildren(), script.PassList(2));
    // Freeing the current pass makes the last remaining one current, and the cursor leaves it.
    script.SetPassesCount(2);
    EXPECT_EQ(script.Pass, 1);
    EXPECT_EQ(script.ActualItem, &script);
    EXPECT_EQ(script.GetChildren(), script.PassList(1));
    EXPECT_EQ(picture(script), "");
    // With no passes none is current; the next access makes pass 0.
    script.SetPassesCount(0);
    EXPECT_EQ(script.GetPassesCount(), 0);
    script.SetNewClassName("TTextElement");
    EXPECT_EQ(script.GetPassesCount(), 1);
    EXPECT_EQ(script.Pass, 0);
    EXPECT_EQ(picture(script), "(TTextElement):\n");
}

// A 100 x 100 white bitmap, one model unit per pixel: pixel (x, y) is the model point
// (x, 100 - y).
class Rendering : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ensureGuiApp();
        registerAll();
        TLogInterpret::log().clear();
        device->SetBitmap(std::make_unique<QImage>(width, height, QImage::Format_RGB32));
        device->Page->Color = kWhite;
        device->Projection->Setup({width / 2.0, height / 2.0}, device->Page, device->Page->HRes);
        device->BeginDraw();
    }
    void TearDown() override { TLogInterpret::breakTarget() = nullptr; }
    int32_t pixel(int x, int y) {
        device->BitmapCanvas()->Release();
        return colorOf(QColor(device->Bitmap->pixel(x, y)));
    }
    static TAreaElement* square(const std::string& name, double x0, double y0, double x1, double y1) {
        auto* a = named<TAreaElement>(name);
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}})
            a->AddAndUpdate(new T2DCoordinate(x, y));
        return a;
    }
    // A script that hands the areas to `interpret`.
    static TInterpretScript* areaScript(TLogInterpret* interpret) {
        auto* script = new TInterpretScript;
        script->SetNewClassName("TAreaElement");
        script->SetActualInterpret(interpret);
        return script;
    }
    // A log interpret that logs the reference scale with each element.
    static TLogInterpret* scaleProbe() {
        auto* probe = logInterpret("probe");
        probe->LogScale = true;
        return probe;
    }
    // A universal interpret under `root` that draws, through the log interpret "area", its input
    // `map` of the squares a and b.
    TUniversalInterpret* twoSquareRun(TOwnerEntity& root, TInterpretContainer*& map, TAreaElement*& b) {
        auto* run = new TUniversalInterpret;
        root.SetNextElement(run);
        run->SetScript(areaScript(logInterpret("area")));
        run->SetDevice(device.get());
        map = new TInterpretContainer;
        b = square("b", 60, 60, 70, 70);
        map->SetNextElement(square("a", 10, 10, 20, 20));
        map->SetNextElement(b);
        root.SetNextElement(map);
        run->SetInput(map);
        return run;
    }
    // A fresh log and the run of twoSquareRun under `root`.
    TUniversalInterpret* freshSquareRun(TOwnerEntity& root) {
        TLogInterpret::log().clear();
        TInterpretContainer* map;
        TAreaElement* b;
        return twoSquareRun(root, map, b);
    }
    static TPolyLineElement* line(const std::string& name, double x0, double y0, double x1, double y1) {
        auto* l = named<TPolyLineElement>(name);
        l->AddAndUpdate(new T2DCoordinate(x0, y0));
        l->AddAndUpdate(new T2DCoordinate(x1, y1));
        return l;
    }
    // Two passes: areas in red first, then lines.
    static TInterpretScript* twoPassScript() {
        auto* s = new TInterpretScript;
        s->SetPassesCount(2);
        s->SetPass(0);
        s->SetNewClassName("TAreaElement");
        s->SetActualInterpretName("TLogInterpret");
        s->GetActualInterpret()->SetName("area");
        s->GetActualInterpret()->SetPropertyAsInteger("COLOR", kRed);
        s->GetActualInterpret()->SetPropertyAsString("BreakAt", "first");
        s->SetPass(1);
        s->SetNewClassName("TPolyLineElement");
        s->SetActualInterpretName("TLogInterpret");
        s->GetActualInterpret()->SetName("line");
        return s;
    }
    int width = 100, height = 100;
    std::unique_ptr<TBitmapDevice> device = std::make_unique<TBitmapDevice>();
    testing::MemInfoFixture memory{testing::kPlentyOfMemory};
};

TEST_F(Rendering, AModelFileOfLayersAndATwoPassScriptDrawsThroughTheTestInterpret) {
    testing::TempDir dir;
    std::string picture;
    {
        TOwnerEntity root;
        auto* map = new TInterpretContainer;
        map->SetName("map");
        // Drawn at 30 % transparency, within its scale range.
        auto* forest = named<TInterpretLayer>("forest");
        forest->Transparency = 30;
        forest->MinScaleNumber = 1;
        forest->MaxScaleNumber = 1e9;
        forest->AddAndUpdate(square("stand", 10, 10, 40, 40));
        forest->AddAndUpdate(line("road", 5, 70, 95, 70));
        // Its own interpret draws its lines in blue; its area is drawn by nobody.
        auto* water = named<TInterpretLayer>("water");
        water->SetLayerClassName("TPolyLineElement");
        water->SetInterpretName("TLogInterpret");
        water->SetColor(kBlue);
        water->AddAndUpdate(line("brook", 5, 20, 95, 20));
        water->AddAndUpdate(square("pond", 60, 50, 90, 60));
        // Out of its scale range, and switched off.
        auto* detail = named<TInterpretLayer>("detail");
        detail->MinScaleNumber = 1e9;
        detail->AddAndUpdate(square("tree", 60, 80, 70, 90));
        auto* off = named<TInterpretLayer>("off");
        off->SwitchedOff = true;
        off->AddAndUpdate(line("path", 5, 90, 95, 90));
        for (TInterpretLayer* layer : {forest, water, detail, off}) map->SetNextElement(layer);
        root.SetNextElement(map);
        auto* run = named<TUniversalInterpret>("run");
        run->Tile = true;
        run->SetScript(twoPassScript());
        root.SetNextElement(run);
        picture = testing::TreePicture()(&root);
        std::vector<std::string> posted;
        testing::saveToFile(dir, "mapa.kdx", &root, &posted);
        EXPECT_TRUE(posted.empty()) << posted.front();
    }
    std::vector<std::string> posted;
    std::unique_ptr<TElement> back(testing::loadFile(dir.file("mapa.kdx"), &posted));
    ASSERT_TRUE(back);
    EXPECT_TRUE(posted.empty()) << posted.front();
    auto* root = dynamic_cast<TEntity*>(back.get());
    ASSERT_TRUE(root);
    // Geometry elements read from a file are done; nothing else changes.
    EXPECT_EQ(replaceAll(testing::TreePicture()(root), " IsDone=True", ""),
              replaceAll(picture, " IsDone=False", ""));
    auto* map = dynamic_cast<TInterpretContainer*>(root->ElementByName("map"));
    auto* run = dynamic_cast<TUniversalInterpret*>(root->ElementByName("run"));
    ASSERT_TRUE(map && run && run->GetScript());
    EXPECT_EQ(run->GetScript()->GetPassesCount(), 2);
    auto* water = dynamic_cast<TInterpretLayer*>(map->ElementByName("water"));
    ASSERT_TRUE(water && water->GetInterpret());
    EXPECT_EQ(water->GetInterpret()->GetPropertyAsInteger("COLOR"), kBlue);
    EXPECT_EQ(map->GetMinX(), 5);
    EXPECT_EQ(map->GetMaxY(), 90);

    run->SetDevice(device.get());
    run->SetInput(map);
    run->Execute();
    run->SetDevice(nullptr);

    // Pass 0 draws the areas, pass 1 the lines; the water layer's own interpret draws its lines
    // in both passes and nothing else there is asked.
    EXPECT_EQ(TLogInterpret::log(), (std::vector<std::string>{"area:stand", "TLogInterpret:brook",
                                                              "line:road", "TLogInterpret:brook"}));
    // The stand in red at 30 %: the white page shows through by 30 % in the green and blue bytes.
    EXPECT_EQ(pixel(25, 75), 0x4C4CFF);
    EXPECT_EQ(pixel(50, 30), 0x4C4C4C); // the road, black, also at 30 %: 255 * 30 / 100 = 76
    EXPECT_EQ(pixel(50, 80), kBlue);    // the brook
    EXPECT_EQ(pixel(75, 45), kWhite);   // the pond is nobody's
    EXPECT_EQ(pixel(65, 15), kWhite);   // out of scale range
    EXPECT_EQ(pixel(50, 10), kWhite);   // switched off
    EXPECT_EQ(device->Projection->VirtualScale, 0);
    // Code 3 after each pass.
    EXPECT_EQ(postedCount(3), 2);
}

TEST_F(Rendering, ABreakInTheFirstPassEndsTheWholeRunWithNoFurtherPassOrTile) {
    // 1000 x 700 pixels within a 2,000,000-byte budget: four tiles.
    width = 1000;
    height = 700;
    SetUp();
    testing::MemInfoFixture small("CommitLimit: 1000 kB\nSwapFree: 4000000 kB\n");
    TOwnerEntity root;
    auto* map = new TInterpretContainer;
    auto* layer = named<TInterpretLayer>("layer");
    layer->Transparency = 30;
    layer->VirtualScale = 2000;
    layer->AddAndUpdate(square("first", 10, 10, 40, 40));
    layer->AddAndUpdate(square("second", 50, 10, 80, 40));
    layer->AddAndUpdate(line("road", 5, 70, 95, 70));
    map->SetNextElement(layer);
    root.SetNextElement(map);
    auto* run = new TUniversalInterpret;
    root.SetNextElement(run);
    run->Tile = true;
    run->SetScript(twoPassScript());
    TLogInterpret::breakTarget() = run;
    TLogInterpret::log().clear();
    device->Projection->VirtualScale = 7000;
    run->SetDevice(device.get());
    run->SetInput(map);
    run->Execute();

    EXPECT_GT(run->GetTileDevice()->TileCount, 1);
    EXPECT_TRUE(run->RunBroken());
    EXPECT_EQ(TLogInterpret::log(), (std::vector<std::string>{"area:first"}));
    // The layer was left: its reference scale is undone and its transparency ended.
    EXPECT_EQ(device->Projection->VirtualScale, 7000);
    auto* tiles = dynamic_cast<TTransparentTileDevice*>(run->GetTileDevice());
    ASSERT_TRUE(tiles);
    EXPECT_FALSE(tiles->TransparencyActive);
    EXPECT_EQ(run->GetDevice(), device.get());
    // No code 3: the run did not end normally; a later run starts without the break.
    EXPECT_EQ(postedCount(3), 0);
    TLogInterpret::breakTarget() = nullptr;
    TLogInterpret::log().clear();
    run->Tile = false;
    run->Execute();
    EXPECT_FALSE(run->RunBroken());
    EXPECT_EQ(TLogInterpret::log(), (std::vector<std::string>{"area:first", "area:second", "line:road"}));
    run->SetDevice(nullptr);
}

TEST_F(Rendering, ATiledRunOnADeviceWithoutAPageDrawsUntiled) {
    testing::TempDir dir;
    TOwnerEntity root;
    auto* map = new TInterpretContainer;
    map->SetNextElement(square("stand", 10, 10, 40, 40));
    map->SetNextElement(line("road", 5, 70, 95, 70));
    root.SetNextElement(map);
    for (bool strips : {false, true}) {
        auto* run = new TUniversalInterpret;
        root.SetNextElement(run);
        run->Tile = true;
        if (strips) run->SetTileDevice(new TTileDevice);
        run->SetScript(twoPassScript());
        auto* text = new TTextFileDevice;
        const std::string path = dir.file(strips ? "strips.txt" : "tiles.txt");
        text->SetFileName(path);
        run->SetDevice(text);
        run->SetInput(map);
        run->Execute();
        text->EndDraw();
        EXPECT_FALSE(run->RunBroken());
        EXPECT_EQ(run->GetTileDevice()->TileCount, 0);
        EXPECT_EQ(testing::slurp(path), "stand\r\nroad\r\n") << strips;
        root.FreeElement(run);
        delete text;
    }
    messageQueue().clear();
}

TEST_F(Rendering, OddPageSizesDrawTheSamePixelsInTilesAsWhole) {
    // Lines and filled areas drawn on odd and even pages once whole and once through each tile
    // device; 1001 x 701 in a 2,000,000-byte budget makes two strips of 351 and 350 rows, or four
    // transparent tiles of 501 x 351. The points lie off the half pixels: a point on a half pixel
    // rounds to the even pixel of each device's own, which at an odd tile offset is one pixel
    // away from the target's.
    testing::MemInfoFixture small("CommitLimit: 1000 kB\nSwapFree: 4000000 kB\n");
    struct Size {
        int width, height, strips, tiles;
    };
    for (const Size& size : {Size{301, 201, 1, 1}, Size{300, 200, 1, 1}, Size{1001, 701, 2, 4}}) {
        width = size.width;
        height = size.height;
        SetUp();
        TOwnerEntity root;
        auto* map = new TInterpretContainer;
        const double w = width, h = height;
        for (double f : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            const double x = std::floor(f * w), y = std::floor(f * h);
            for (double d : {0.2, 0.7}) {
                map->SetNextElement(line("h", 2.2, y + d, w - 3.2, y + d));
                map->SetNextElement(line("v", x + d, 2.2, x + d, h - 3.2));
            }
            map->SetNextElement(square("a", x - 7.2, y - 5.3, x + 3.6, y + 6.8));
        }
        root.SetNextElement(map);
        auto* run = new TUniversalInterpret;
        root.SetNextElement(run);
        run->SetScript(twoPassScript());
        run->SetDevice(device.get());
        run->SetInput(map);
        run->Execute();
        device->BitmapCanvas()->Release();
        const QImage whole = device->Bitmap->copy();
        for (bool strips : {true, false}) {
            run->SetTileDevice(strips ? new TTileDevice : new TTransparentTileDevice);
            run->Tile = true;
            device->BeginDraw();
            run->Execute();
            EXPECT_EQ(run->GetTileDevice()->TileCount, strips ? size.strips : size.tiles) << width;
            device->BitmapCanvas()->Release();
            int differing = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (device->Bitmap->pixel(x, y) != whole.pixel(x, y)) ++differing;
            EXPECT_EQ(differing, 0) << width << "x" << height << (strips ? " strips" : " tiles");
        }
        run->SetDevice(nullptr);
        messageQueue().clear();
    }
}

TEST_F(Rendering, AnInterpretHoldsNoDeviceOnceTheDeviceIsDestroyed) {
    TUniversalInterpret run;
    auto* sub = logInterpret("sub");
    run.SetNextSubInterpret(sub);
    const int32_t children = run.GetCount();
    auto* held = new TBitmapDevice;
    run.AttachDevice(held);
    EXPECT_EQ(run.GetDevice(), held);
    EXPECT_EQ(sub->GetDevice(), held);
    EXPECT_GE(run.IndexOf(held), 0);
    delete held; // destroyed elsewhere, as a closed listing window frees its device
    EXPECT_EQ(run.GetDevice(), nullptr);
    EXPECT_EQ(sub->GetDevice(), nullptr);
    EXPECT_EQ(run.GetCount(), children);
    // A new device is held as before; the previous one is released, not freed.
    run.SetDevice(device.get());
    EXPECT_EQ(run.GetDevice(), device.get());
    run.SetDevice(nullptr);
    EXPECT_EQ(run.GetDevice(), nullptr);
    EXPECT_TRUE(device->HasNoOwners());
}

TEST_F(Rendering, LayersFollowTheirSwitchTransparencyScaleRangeAndReferenceScale) {
    device->Projection->Scale = 10000;
    TUniversalInterpret run;
    run.SetDevice(device.get());
    struct Case {
        double minScale, maxScale;
        int32_t transparency;
        bool off, visible;
    };
    const Case cases[] = {{5000, 20000, 0, false, true}, {10000, 0, 0, false, false},
                          {0, 10000, 0, false, false},   {0, 0, 100, false, false},
                          {0, 0, 99, false, true},       {0, 0, 0, true, false}};
    for (const Case& c : cases) {
        TInterpretLayer layer;
        layer.MinScaleNumber = c.minScale;
        layer.MaxScaleNumber = c.maxScale;
        layer.Transparency = c.transparency;
        layer.SwitchedOff = c.off;
        EXPECT_EQ(run.LayerIsVisible(&layer), c.visible)
            << c.minScale << " " << c.maxScale << " " << c.transparency;
    }

    // The reference scale while the layer's elements are drawn, and back afterwards.
    TOwnerEntity root;
    auto* layer = named<TInterpretLayer>("layer");
    layer->VirtualScale = 2000;
    layer->AddAndUpdate(square("stand", 10, 10, 40, 40));
    root.SetNextElement(layer);
    root.SetNextElement(square("outside", 60, 60, 70, 70));
    run.SetScript(areaScript(scaleProbe()));
    device->Projection->VirtualScale = 7000;
    run.SetInput(&root);
    run.Execute();
    EXPECT_EQ(TLogInterpret::log(), (std::vector<std::string>{"probe:stand@2000", "probe:outside@7000"}));
    EXPECT_EQ(device->Projection->VirtualScale, 7000);
    EXPECT_EQ(layer->BackVirtualScale, 7000);

    // A layer that is not visible is not entered and leaves the device's state alone.
    TLogInterpret::log().clear();
    layer->Transparency = 100;
    run.Execute();
    EXPECT_EQ(TLogInterpret::log(), (std::vector<std::string>{"probe:outside@7000"}));
    run.SetDevice(nullptr);
}

TEST_F(Rendering, RedrawMessagesDrawAgainUnlessBusy) {
    TOwnerEntity root;
    TInterpretContainer* map;
    TAreaElement* b;
    TUniversalInterpret* run = twoSquareRun(root, map, b);

    auto send = [&](int32_t code, TElement* data) {
        auto* msg = new TKadexMessage(code, nullptr, run, data);
        bool handled = false;
        run->HandleMessage(msg, handled);
        delete msg;
        return handled;
    };
    run->SetBusy(true);
    EXPECT_TRUE(send(34, nullptr));
    run->SetBusy(false);
    EXPECT_TRUE(TLogInterpret::log().empty());
    EXPECT_TRUE(send(34, nullptr));
    EXPECT_EQ(TLogInterpret::log(), (std::vector<std::string>{"area:a", "area:b"}));

    // One element: the whole input again, clipped to the element's area grown by 10 units.
    TLogInterpret::log().clear();
    EXPECT_TRUE(send(35, b));
    EXPECT_EQ(TLogInterpret::log(), (std::vector<std::string>{"area:a", "area:b"}));
    EXPECT_FALSE(device->Page->Clipping);
    EXPECT_EQ(device->Page->ClipRect, device->Page->PageRect);
    T2DCoordinate point(5, 5);
    TLogInterpret::log().clear();
    EXPECT_FALSE(send(35, &point));
    EXPECT_TRUE(TLogInterpret::log().empty());
    run->SetDevice(nullptr);
    messageQueue().clear();
}

// The walk's timer alarms at every element, so that the message loop runs after each one: the
// clock moves a second at each reading.
class LoopAtEveryElement {
public:
    LoopAtEveryElement() : saved_(timerClock()) {
        timerClock().tickMs = [this] { return tick_ += 1000; };
    }
    ~LoopAtEveryElement() { timerClock() = saved_; }

private:
    TimerClock saved_;
    int64_t tick_ = 0;
};

// A redraw's element freed in the first turn of the loop is no element: nothing is drawn for it
// (code 34 naming an element, code 35 of an element's area).
TEST_F(Rendering, ARedrawWhoseElementIsFreedBeforeItDrawsDrawsNothing) {
    ScriptedDialogs ui;
    for (int32_t code : {34, 35}) {
        SCOPED_TRACE(code);
        TLogInterpret::log().clear();
        TOwnerEntity root;
        TInterpretContainer* map;
        TAreaElement* b;
        TUniversalInterpret* run = twoSquareRun(root, map, b);
        ui.onProcessMessages = [&] {
            if (b) map->FreeElement(std::exchange(b, nullptr));
        };
        auto* msg = new TKadexMessage(code, nullptr, run, b);
        bool handled = false;
        run->HandleMessage(msg, handled);
        EXPECT_EQ(msg->Data, nullptr);
        delete msg;
        ui.onProcessMessages = nullptr;
        EXPECT_EQ(handled, code == 34);
        EXPECT_TRUE(TLogInterpret::log().empty());
        EXPECT_FALSE(device->Page->Clipping);
        run->SetDevice(nullptr);
    }
    messageQueue().clear();
}

// A tile device set while a tiled run draws on the previous one: the run ends on the previous
// one, which goes after it, and the next run draws through the new one.
TEST_F(Rendering, ATileDeviceReplacedDuringATiledRunServesTheNextRun) {
    ScriptedDialogs ui;
    LoopAtEveryElement loop;
    TOwnerEntity root;
    auto* map = new TInterpretContainer;
    map->SetNextElement(square("a", 10, 10, 40, 40));
    map->SetNextElement(square("b", 60, 60, 90, 90));
    root.SetNextElement(map);
    auto* run = new TUniversalInterpret;
    root.SetNextElement(run);
    run->Tile = true;
    auto* script = areaScript(logInterpret("area"));
    script->GetActualInterpret()->SetPropertyAsInteger("COLOR", kRed);
    run->SetScript(script);
    run->SetDevice(device.get());
    run->SetInput(map);
    TTileDevice* replacement = nullptr;
    ui.onProcessMessages = [&] {
        if (!replacement) run->SetTileDevice(replacement = new TTransparentTileDevice);
    };
    run->Execute();
    ui.onProcessMessages = nullptr;
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(run->GetTileDevice(), replacement);
    EXPECT_EQ(TLogInterpret::log(), (std::vector<std::string>{"area:a", "area:b"}));
    // The page's rows run downwards: "a" lies low on it, "b" high.
    EXPECT_EQ(pixel(25, 75), kRed);
    EXPECT_EQ(pixel(75, 25), kRed);

    device->Clear();
    device->BeginDraw();
    run->Execute();
    EXPECT_EQ(replacement->TileCount, 1);
    EXPECT_EQ(pixel(75, 25), kRed);
    run->SetDevice(nullptr);
    messageQueue().clear();
}

// What the message loop frees while the walk stands on it is left at once: an element (the walk
// goes on with the next one), and a layer with its own interpret (its reference scale ends
// before the next element is drawn).
TEST_F(Rendering, AnElementOrLayerFreedWhileTheWalkStandsOnItIsLeft) {
    ScriptedDialogs ui;
    LoopAtEveryElement loop;
    device->Projection->VirtualScale = 7000;
    TUniversalInterpret run;
    run.SetDevice(device.get());
    run.SetScript(areaScript(scaleProbe()));
    TOwnerEntity root;
    run.SetInput(&root);

    root.SetNextElement(square("a", 10, 10, 20, 20));
    root.SetNextElement(square("b", 30, 30, 40, 40));
    root.SetNextElement(square("c", 50, 50, 60, 60));
    // Once `drawn` is logged, `freed` goes.
    std::string drawn = "probe:a@7000", freed = "a";
    ui.onProcessMessages = [&] {
        if (TLogInterpret::log().empty() || TLogInterpret::log().back() != drawn) return;
        if (TElement* e = root.ElementByName(freed)) root.FreeElement(e);
        drawn.clear();
    };
    run.Execute();
    EXPECT_EQ(TLogInterpret::log(),
              (std::vector<std::string>{"probe:a@7000", "probe:b@7000", "probe:c@7000"}));
    EXPECT_EQ(root.GetCount(), 2);

    root.FreeAll();
    TLogInterpret::log().clear();
    auto* layer = named<TInterpretLayer>("layer");
    layer->VirtualScale = 2000;
    auto* own = logInterpret("own");
    own->LogScale = true;
    layer->SetInterpret(own);
    layer->SetLayerClassName("TAreaElement");
    layer->AddAndUpdate(square("stand", 10, 10, 40, 40));
    root.SetNextElement(layer);
    root.SetNextElement(square("outside", 60, 60, 70, 70));
    drawn = "own:stand@2000";
    freed = "layer";
    run.Execute();
    ui.onProcessMessages = nullptr;
    EXPECT_EQ(TLogInterpret::log(), (std::vector<std::string>{"own:stand@2000", "probe:outside@7000"}));
    EXPECT_EQ(device->Projection->VirtualScale, 7000);
    EXPECT_EQ(run.GetInterpret(), nullptr);
    run.SetDevice(nullptr);
    messageQueue().clear();
}

// A box shown by core code runs `onMessage` after it is recorded, as a modal box lets the message
// loop run.
class DialogsWithLoop : public ScriptedDialogs {
public:
    void showMessage(const std::string& text) override {
        ScriptedDialogs::showMessage(text);
        if (onMessage) onMessage();
    }
    std::function<void()> onMessage;
};

// A script of two passes whose first pass draws the areas through the log interpret `first`.
TInterpretScript* twoPassesDrawingThrough(TLogInterpret* first) {
    auto* s = new TInterpretScript;
    s->SetPassesCount(2);
    s->SetPass(0);
    s->SetNewClassName("TAreaElement");
    s->SetActualInterpret(first);
    s->SetPass(1);
    s->SetNewClassName("TAreaElement");
    s->SetActualInterpretName("TLogInterpret");
    s->GetActualInterpret()->SetName("second");
    return s;
}

// A script replaced while the run draws with it ends the run: replaced in the walk's turn of the
// message loop, or in the box that its failed attachment shows. Neither the rest of the pass nor
// the next pass runs, the old script is not used again, and the next run draws with the new one.
TEST_F(Rendering, AScriptReplacedWhileTheRunDrawsWithItEndsTheRun) {
    struct Case {
        const char* name;
        bool inAttachment;
        std::vector<std::string> drawn;
    };
    for (const Case& c : {Case{"walk", false, {"area:a"}}, Case{"attachment", true, {}}}) {
        SCOPED_TRACE(c.name);
        DialogsWithLoop ui;
        LoopAtEveryElement loop;
        TOwnerEntity root;
        TUniversalInterpret* run = freshSquareRun(root);
        TLogInterpret* first = logInterpret("area");
        first->FailAttach = c.inAttachment;
        run->SetScript(twoPassesDrawingThrough(first));
        // In the walk, once the first square is drawn.
        const auto replace = [&] {
            if ((c.inAttachment || !TLogInterpret::log().empty()) && run->GetScript()->GetName() != "new") {
                TInterpretScript* replacement = areaScript(logInterpret("new"));
                replacement->SetName("new");
                run->SetScript(replacement);
            }
        };
        (c.inAttachment ? ui.onMessage : ui.onProcessMessages) = replace;
        run->Execute();
        ui.onMessage = ui.onProcessMessages = nullptr;
        EXPECT_EQ(TLogInterpret::log(), c.drawn);
        EXPECT_TRUE(run->RunBroken());
        EXPECT_EQ(ui.texts(),
                  c.inAttachment ? std::vector<std::string>{"no device"} : std::vector<std::string>{});
        TLogInterpret::log().clear();
        run->Execute();
        EXPECT_FALSE(run->RunBroken());
        EXPECT_EQ(TLogInterpret::log(), (std::vector<std::string>{"new:a", "new:b"}));
        run->SetDevice(nullptr);
        messageQueue().clear();
    }
}

// An interpret freed in a turn of the message loop that its run lets run draws nothing more and
// touches nothing of itself after it: in the walk, tiled or not, while its tile device prepares
// the tiles (which goes on to its end), and in the first turn of a redraw.
TEST_F(Rendering, AnInterpretFreedDuringItsRunStopsAtOnce) {
    struct Case {
        const char* name;
        bool tiled, atFirstTurn, redraw;
        std::vector<std::string> drawn;
    };
    for (const Case& c :
         {Case{"walk", false, false, false, {"area:a"}}, Case{"tiled walk", true, false, false, {"area:a"}},
          Case{"tiles prepared", true, true, false, {}}, Case{"redraw", false, true, true, {}}}) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs ui;
        LoopAtEveryElement loop;
        TOwnerEntity root;
        TUniversalInterpret* run = freshSquareRun(root);
        run->Tile = c.tiled;
        const int32_t handle = ObjectHandle(run);
        ui.onProcessMessages = [&] {
            if ((c.atFirstTurn || !TLogInterpret::log().empty()) && ObjectFromHandle(handle))
                root.FreeElement(run);
        };
        if (c.redraw) {
            auto* msg = new TKadexMessage(34, nullptr, run, nullptr);
            bool handled = false;
            run->HandleMessage(msg, handled);
            EXPECT_TRUE(handled);
            delete msg;
        } else {
            run->Execute();
        }
        ui.onProcessMessages = nullptr;
        EXPECT_EQ(ObjectFromHandle(handle), nullptr);
        EXPECT_EQ(TLogInterpret::log(), c.drawn);
        messageQueue().clear();
    }
}

// An interpret freed from the message loop while its walk stands inside two scaled layers puts
// back on the device the reference scale it had before the outer one; a device freed in the same
// turn is not touched.
TEST_F(Rendering, AnInterpretFreedInsideScaledLayersPutsBackTheDevicesScale) {
    for (const bool withDevice : {false, true}) {
        SCOPED_TRACE(withDevice ? "with its device" : "device kept");
        ScriptedDialogs ui;
        LoopAtEveryElement loop;
        TLogInterpret::log().clear();
        device->Projection->VirtualScale = 7000;
        TOwnerEntity root;
        auto* run = new TUniversalInterpret;
        root.SetNextElement(run);
        run->SetDevice(device.get());
        run->SetScript(areaScript(scaleProbe()));
        auto* outer = named<TInterpretLayer>("outer");
        outer->VirtualScale = 2000;
        auto* inner = named<TInterpretLayer>("inner");
        inner->VirtualScale = 500;
        inner->AddAndUpdate(square("stand", 10, 10, 40, 40));
        outer->AddAndUpdate(inner);
        root.SetNextElement(outer);
        run->SetInput(outer);
        const int32_t handle = ObjectHandle(run);
        ui.onProcessMessages = [&] {
            if (TLogInterpret::log().empty() || !ObjectFromHandle(handle)) return;
            if (withDevice) device.reset();
            root.FreeElement(run);
        };
        run->Execute();
        ui.onProcessMessages = nullptr;
        EXPECT_EQ(ObjectFromHandle(handle), nullptr);
        EXPECT_EQ(TLogInterpret::log(), (std::vector<std::string>{"probe:stand@500"}));
        if (!withDevice) {
            EXPECT_EQ(device->Projection->VirtualScale, 7000);
        }
        messageQueue().clear();
    }
}

} // namespace
} // namespace ruxa

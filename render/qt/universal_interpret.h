#pragma once
// Map layers and the interpret that drives a whole rendering run. A TInterpretLayer is a
// rectangle entity of map elements with its own visibility, scale range, transparency, reference
// scale and, optionally, its own interpret (owned, not held, so the walk never visits it).
// TUniversalInterpret walks its input once per pass of its script (held as a child), asks the
// script which interpret draws each element, draws in tiles through a tile device when asked,
// lets the message loop run every 200 ms and ends the whole run at the next element once a break
// is requested. The tile device and the timer are its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/rectangles.h"
#include "render/qt/interprets.h"
#include "render/system_elements.h"

namespace ruxa {

class TTileDevice;

class TInterpretLayer : public TRectEntity {
    RUXA_CLASS(TInterpretLayer)
    ~TInterpretLayer() override;

    // Frees the present interpret, takes the new one and hands it COLOR, SYMBOL, USECOLOR and
    // USESYMBOL.
    virtual void SetInterpret(TInterpret* interpret);
    virtual void SetAsText(bool value) { AsText = value; }

    TInterpret* GetInterpret() const { return interpret_; }
    std::string GetInterpretName() const;
    // A registered interpret class makes a new interpret (unless the present one is of it); any
    // other name removes the interpret.
    void SetInterpretName(const std::string& name);
    std::string GetLayerClassName() const;
    void SetLayerClassName(const std::string& name);
    void SetColor(int32_t v);
    void SetSymbol(int32_t v);
    void SetUseColor(bool v);
    void SetUseSymbol(bool v);

    std::string Path;
    bool SwitchedOff = false;
    ClassRef LayerClass = nullptr;
    double MinScaleNumber = 0;
    double MaxScaleNumber = 0;
    std::string LayerType;
    bool AsText = false;
    bool UseColor = false;
    bool UseSymbol = false;
    int32_t Color = 0;
    int32_t Symbol = 0;
    int32_t Transparency = 0;
    double VirtualScale = 0;
    double BackVirtualScale = 0;

private:
    void passOn(const char* name, int32_t value, bool asBoolean);
    TInterpret* interpret_ = nullptr; // owned
};

// Layers (or other elements) whose rectangle grows over every rectangle entity added.
class TInterpretContainer : public TRectEntity {
    RUXA_CLASS(TInterpretContainer)
    void SetNextElement(TElement* element) override;
};

class TUniversalInterpret : public TInterpret {
    RUXA_CLASS(TUniversalInterpret)
    ~TUniversalInterpret() override;

    bool QGoInside(TElement* element) override;
    bool QBefore(TElement* element) override;
    bool QAfter(TElement* element) override;
    void DoElement(TElement* element) override;
    void BeginRun() override;
    void EndRun() override;
    void SetBreakWork(bool value) override;
    // The passes, over every tile when tiling (on the device itself when it has no tiles: no
    // page or no pixels); a break ends the whole run.
    void Execute() override;
    void RedrawAll(TKadexMessage* msg, bool& handled) override;
    // The area of the message's rectangle entity again, clipped to it.
    void RedrawElement(TKadexMessage* msg, bool& handled) override;

    // One walk per pass; stops at a script error and after a walk ended by a break. The interpret
    // and its script are held by handle across the walks, which let the message loop run: the
    // interpret freed there, or its script freed or replaced, ends the run at once.
    void RunPasses();
    bool LayerIsVisible(TInterpretLayer* layer);

    TInterpretScript* GetScript();
    // Frees the script held so far, holds the new one.
    void SetScript(TInterpretScript* script);
    // Created on first use as a transparent tile device.
    TTileDevice* GetTileDevice();
    void SetTileDevice(TTileDevice* device);
    // Created on first use with Interval 200.
    TTickElement* GetTimer();
    // The interpret of the element being drawn, while it lives.
    TInterpret* GetInterpret() const;
    // The last run was ended by a break, or by its script freed or replaced while it ran.
    bool RunBroken() const { return runBroken_; }

    bool InterpretByLayer = false;
    bool Tile = false;
    bool TilePart = false;
    bool CanGoInside = false;
    uint16_t Counter = 0;

private:
    // Leaves the layers a break left entered, innermost first; false as leaveLayer.
    bool leaveEnteredLayers();
    // A layer entered by the walk, by handle: the walk lets the message loop run, which may
    // free it. What leaving restores is kept here, so that it is restored also then.
    struct EnteredLayer {
        int32_t handle;
        bool scaled;
        double backScale;
        int32_t device; // the handle of the device whose reference scale the layer set
    };
    // False when the interpret was freed in the turn of the message loop that ending the layer's
    // transparency runs.
    bool leaveLayer(const EnteredLayer& entered);
    // Leaves the innermost entered layers that were freed: the walk left them when they went.
    void leaveFreedLayers();
    // A tiled run going on (the outermost one); its tile devices outlive the interpret.
    struct TiledRun;

    ClassRef layerClass_ = nullptr;
    TInterpretScript* script_ = nullptr; // a child
    TTileDevice* tileDevice_ = nullptr;  // owned
    std::unique_ptr<TTickElement> timer_;
    std::vector<EnteredLayer> entered_;
    int32_t interpret_ = 0;        // the handle of the interpret in use (not owned)
    TiledRun* tiledRun_ = nullptr; // the outermost tiled run going on
    int32_t runScript_ = 0;        // the handle of the script the passes walk with; 0 between runs
    // Tile devices replaced while a tiled run draws on one: freed when the last run ends.
    std::vector<TTileDevice*> retiredTiles_; // owned
    bool runBroken_ = false;
};

// Registers the layer and universal interpret classes, in their order.
void registerUniversalInterpretClasses();

} // namespace ruxa

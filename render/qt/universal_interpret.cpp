#include "render/qt/universal_interpret.h"

#include <algorithm>
#include <utility>

#include "framework/kadex_classes.h"
#include "framework/kadex_message.h"
#include "framework/object_handles.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "render/qt/tile_devices.h"
#include "render/render_messages.h"
#include "render/system_elements.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Interprets";
constexpr uint32_t kEventInterval = 200; // ms between two turns of the message loop

// The device of a handle while it lives.
TDevice* liveDevice(int32_t handle) {
    return ElementAs<TDevice>(ObjectFromHandle(handle));
}

// Ends the walk, as a break does, when the message loop freed the interpret or the script it
// walks with (0: none named).
void endIfGone(int32_t interpret, int32_t script) {
    if (!ObjectFromHandle(interpret) || (script && !ObjectFromHandle(script))) throw EBreakInterpret();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TInterpretLayer

RUXA_DEFINE_CLASS(TInterpretLayer, TRectEntity, kUnit)

void TInterpretLayer::DeclareProperties(ClassBuilder& b) {
    b.String("Path", &TInterpretLayer::Path);
    // The interpret is stored by its class name.
    b.Object("Interpret", &TInterpretLayer::GetInterpret, &TInterpretLayer::SetInterpret).NotStored();
    b.Bool("SwitchedOff", &TInterpretLayer::SwitchedOff);
    b.String("LayerClassName", &TInterpretLayer::GetLayerClassName, &TInterpretLayer::SetLayerClassName);
    b.Float("MinScaleNumber", &TInterpretLayer::MinScaleNumber);
    b.Float("MaxScaleNumber", &TInterpretLayer::MaxScaleNumber);
    b.String("LayerType", &TInterpretLayer::LayerType);
    b.Bool("AsText", &TInterpretLayer::AsText, &TInterpretLayer::SetAsText);
    b.Bool("UseColor", &TInterpretLayer::UseColor, &TInterpretLayer::SetUseColor);
    b.Bool("UseSymbol", &TInterpretLayer::UseSymbol, &TInterpretLayer::SetUseSymbol);
    b.Integer("Color", &TInterpretLayer::Color, &TInterpretLayer::SetColor);
    b.Integer("Symbol", &TInterpretLayer::Symbol, &TInterpretLayer::SetSymbol);
    b.Integer("Transparency", &TInterpretLayer::Transparency);
    b.Float("VirtualScale", &TInterpretLayer::VirtualScale);
    b.Float("BackVirtualScale", &TInterpretLayer::BackVirtualScale);
    b.String("InterpretName", &TInterpretLayer::GetInterpretName, &TInterpretLayer::SetInterpretName);
}

TInterpretLayer::~TInterpretLayer() {
    delete interpret_;
}

void TInterpretLayer::passOn(const char* name, int32_t value, bool asBoolean) {
    if (!interpret_) return;
    if (asBoolean)
        interpret_->SetPropertyAsBoolean(name, value != 0);
    else
        interpret_->SetPropertyAsInteger(name, value);
}

void TInterpretLayer::SetInterpret(TInterpret* interpret) {
    if (interpret == interpret_) return;
    delete interpret_;
    interpret_ = interpret;
    if (!interpret_) return;
    passOn("COLOR", Color, false);
    passOn("SYMBOL", Symbol, false);
    passOn("USECOLOR", UseColor, true);
    passOn("USESYMBOL", UseSymbol, true);
}

std::string TInterpretLayer::GetInterpretName() const {
    return interpret_ ? interpret_->ClassName() : std::string();
}

void TInterpretLayer::SetInterpretName(const std::string& name) {
    if (interpret_ && sameText(interpret_->ClassName(), name)) return;
    ClassRef cls = FindKadexClass(name);
    if (cls && cls->InheritsFrom(TInterpret::StaticClass()))
        SetInterpret(static_cast<TInterpret*>(cls->Create()));
    else
        SetInterpret(nullptr);
}

std::string TInterpretLayer::GetLayerClassName() const {
    return LayerClass ? LayerClass->name : std::string();
}

void TInterpretLayer::SetLayerClassName(const std::string& name) {
    LayerClass = FindKadexClass(name);
}

void TInterpretLayer::SetColor(int32_t v) {
    Color = v;
    passOn("COLOR", v, false);
}
void TInterpretLayer::SetSymbol(int32_t v) {
    Symbol = v;
    passOn("SYMBOL", v, false);
}
void TInterpretLayer::SetUseColor(bool v) {
    UseColor = v;
    passOn("USECOLOR", v, true);
}
void TInterpretLayer::SetUseSymbol(bool v) {
    UseSymbol = v;
    passOn("USESYMBOL", v, true);
}

// ---------------------------------------------------------------------------------------------
// TInterpretContainer

RUXA_DEFINE_CLASS(TInterpretContainer, TRectEntity, kUnit)
void TInterpretContainer::DeclareProperties(ClassBuilder&) {}

void TInterpretContainer::SetNextElement(TElement* element) {
    TRectEntity::SetNextElement(element);
    if (dynamic_cast<TRectEntity*>(element)) SetUpdateByElement(element);
}

// ---------------------------------------------------------------------------------------------
// TUniversalInterpret

RUXA_DEFINE_CLASS(TUniversalInterpret, TInterpret, kUnit)

void TUniversalInterpret::DeclareProperties(ClassBuilder& b) {
    b.Bool("InterpretByLayer", &TUniversalInterpret::InterpretByLayer).NotStored();
    b.Bool("Tile", &TUniversalInterpret::Tile);
    b.Object("TileDevice", &TUniversalInterpret::GetTileDevice, &TUniversalInterpret::SetTileDevice)
        .NotStored();
    b.Bool("TilePart", &TUniversalInterpret::TilePart);
    b.Object("Timer", &TUniversalInterpret::GetTimer).NotStored();
    // The script is stored as the interpret's child.
    b.Object("Script", &TUniversalInterpret::GetScript, &TUniversalInterpret::SetScript).NotStored();
    b.Bool("CanGoInside", &TUniversalInterpret::CanGoInside).NotStored();
    b.Object("Interpret", &TUniversalInterpret::GetInterpret).NotStored();
    b.Integer("Counter", &TUniversalInterpret::Counter).NotStored();
}

// A tiled run, outermost or nested. The outermost frees the tile devices retired during the run
// when it ends, and those of an interpret freed during it, which may still be drawing then.
struct TUniversalInterpret::TiledRun {
    TUniversalInterpret* run; // nil once the interpret is freed
    TiledRun* outer;          // the outermost run; nil when this is it
    std::vector<TTileDevice*> orphans;
    explicit TiledRun(TUniversalInterpret& r) : run(&r), outer(r.tiledRun_) {
        if (!outer) r.tiledRun_ = this;
    }
    TiledRun(const TiledRun&) = delete;
    TiledRun& operator=(const TiledRun&) = delete;
    ~TiledRun() {
        if (outer) return;
        for (TTileDevice* orphan : orphans) delete orphan;
        if (!run) return;
        run->tiledRun_ = nullptr;
        for (TTileDevice* retired : std::exchange(run->retiredTiles_, {})) {
            if (run->runDevice_ == retired) run->runDevice_ = nullptr;
            delete retired;
        }
    }
};

TUniversalInterpret::~TUniversalInterpret() {
    // Freed inside a layer (from the message loop that its walk lets run), the walk leaves no
    // layer: the device gets back the reference scale it had before the outermost scaled layer,
    // when it still lives.
    for (const EnteredLayer& entered : entered_) {
        if (!entered.scaled) continue;
        if (TDevice* device = liveDevice(entered.device); device && device->Projection)
            device->Projection->VirtualScale = entered.backScale;
        break;
    }
    if (tiledRun_) {
        tiledRun_->run = nullptr;
        if (tileDevice_) tiledRun_->orphans.push_back(tileDevice_);
        for (TTileDevice* retired : retiredTiles_) tiledRun_->orphans.push_back(retired);
        return;
    }
    delete tileDevice_;
    for (TTileDevice* retired : retiredTiles_) delete retired;
}

TInterpret* TUniversalInterpret::GetInterpret() const {
    return ElementAs<TInterpret>(ObjectFromHandle(interpret_));
}

TInterpretScript* TUniversalInterpret::GetScript() {
    if (!script_ || IndexOf(script_) < 0)
        script_ = static_cast<TInterpretScript*>(FirstOfClass(TInterpretScript::StaticClass()));
    return script_;
}

void TUniversalInterpret::SetScript(TInterpretScript* script) {
    TElement* slot = GetScript();
    ReplaceHeldElement(slot, script);
    script_ = script;
}

TTileDevice* TUniversalInterpret::GetTileDevice() {
    if (!tileDevice_) tileDevice_ = new TTransparentTileDevice;
    return tileDevice_;
}

void TUniversalInterpret::SetTileDevice(TTileDevice* device) {
    if (!device || device == tileDevice_) return;
    // A tiled run still draws on the previous device: it goes when the run ends.
    if (tiledRun_ && tileDevice_)
        retiredTiles_.push_back(tileDevice_);
    else
        delete tileDevice_;
    tileDevice_ = device;
}

TTickElement* TUniversalInterpret::GetTimer() {
    if (!timer_) {
        timer_ = std::make_unique<TTickElement>();
        timer_->Interval = kEventInterval;
    }
    return timer_.get();
}

bool TUniversalInterpret::LayerIsVisible(TInterpretLayer* layer) {
    if (layer->SwitchedOff || layer->Transparency == 100) return false;
    TDevice* device = GetDevice();
    double scale = device && device->Projection ? device->Projection->Scale : 0;
    if (layer->MinScaleNumber != 0 && !(scale > layer->MinScaleNumber)) return false;
    if (layer->MaxScaleNumber != 0 && !(scale < layer->MaxScaleNumber)) return false;
    return true;
}

bool TUniversalInterpret::QGoInside(TElement* element) {
    if (auto* layer = dynamic_cast<TInterpretLayer*>(element)) return LayerIsVisible(layer);
    return dynamic_cast<TEntity*>(element) && CanGoInside;
}

void TUniversalInterpret::leaveFreedLayers() {
    while (!entered_.empty() && !ObjectFromHandle(entered_.back().handle)) {
        const EnteredLayer gone = entered_.back();
        entered_.pop_back();
        if (!leaveLayer(gone)) throw EBreakInterpret();
    }
}

bool TUniversalInterpret::QBefore(TElement* element) {
    leaveFreedLayers();
    auto* layer = dynamic_cast<TInterpretLayer*>(element);
    if (!layer) return true;
    if (!LayerIsVisible(layer)) return false;
    TDevice* device = GetDevice();
    if (device) device->BeginTransparency(layer->Transparency);
    EnteredLayer entered{ObjectHandle(layer), false, 0, ObjectHandle(device)};
    if (layer->VirtualScale > 0 && device && device->Projection) {
        layer->BackVirtualScale = device->Projection->GetVirtualScale();
        device->Projection->VirtualScale = layer->VirtualScale;
        entered.scaled = true;
        entered.backScale = layer->BackVirtualScale;
    }
    if (TInterpret* interpret = layer->GetInterpret(); interpret && layer->LayerClass) {
        interpret_ = ObjectHandle(interpret);
        interpret->AttachDevice(device);
        layerClass_ = layer->LayerClass;
        InterpretByLayer = true;
    }
    entered_.push_back(entered);
    return true;
}

bool TUniversalInterpret::leaveLayer(const EnteredLayer& entered) {
    const int32_t self = ObjectHandle(this);
    TDevice* device = GetDevice();
    if (InterpretByLayer)
        if (TInterpret* interpret = GetInterpret()) interpret->DetachDevice();
    if (entered.scaled && device && device->Projection) device->Projection->VirtualScale = entered.backScale;
    InterpretByLayer = false;
    layerClass_ = nullptr;
    interpret_ = 0;
    if (device) device->EndTransparency();
    return ObjectFromHandle(self) != nullptr;
}

bool TUniversalInterpret::QAfter(TElement* element) {
    leaveFreedLayers();
    auto* layer = dynamic_cast<TInterpretLayer*>(element);
    if (!layer) return false;
    if (!entered_.empty() && entered_.back().handle == ObjectHandle(layer)) {
        const EnteredLayer entered = entered_.back();
        entered_.pop_back();
        if (!leaveLayer(entered)) throw EBreakInterpret();
    }
    return false;
}

bool TUniversalInterpret::leaveEnteredLayers() {
    while (!entered_.empty()) {
        const EnteredLayer entered = entered_.back();
        entered_.pop_back();
        if (!leaveLayer(entered)) return false;
    }
    return true;
}

// The interpret and the element are looked up again after the interpret's run: what it runs may
// let the message loop run, which may free either. A freed element is not gone into. This
// interpret freed there, or its script freed or replaced, ends the walk.
void TUniversalInterpret::DoElement(TElement* element) {
    const int32_t self = ObjectHandle(this), script = runScript_;
    endIfGone(self, script);
    CanGoInside = true;
    const int32_t elementHandle = ObjectHandle(element);
    const auto runOn = [&](TInterpret* interpret) {
        interpret->SetInput(element);
        interpret->Execute();
        endIfGone(self, script);
        interpret = GetInterpret();
        element = ObjectFromHandle(elementHandle);
        CanGoInside = interpret && element ? interpret->CanGoInsideAfter(element) : !!element;
    };
    if (InterpretByLayer) {
        if (TInterpret* interpret = GetInterpret();
            interpret && layerClass_ && element->InheritsFrom(layerClass_))
            runOn(interpret);
    } else if (TInterpretScript* script = GetScript(); script && script->Matches(element)) {
        if (TInterpret* interpret = script->InterpretFor(element)) {
            interpret_ = ObjectHandle(interpret);
            runOn(interpret);
        }
        interpret_ = 0;
    }
    TTickElement* timer = GetTimer();
    if (timer->GetAlarm()) {
        timer->Pause = true;
        if (Tile && TilePart && tileDevice_) tileDevice_->FlushTilePart();
        PostToOwners(52, nullptr);
        dialogs().processMessages();
        endIfGone(self, script);
        timer->Restart();
    }
    if (GetBreakWork()) throw EBreakInterpret();
}

void TUniversalInterpret::BeginRun() {
    // A failed attachment shows its message in a modal box, which lets the message loop run.
    if (TInterpretScript* script = GetScript()) {
        const int32_t self = ObjectHandle(this), held = runScript_;
        script->AttachDevice(GetDevice());
        endIfGone(self, held);
    }
    GetTimer()->Restart();
    Counter = 0;
}

void TUniversalInterpret::EndRun() {
    if (TInterpretScript* script = GetScript()) script->DetachDevice();
    PostToOwners(3, nullptr);
}

void TUniversalInterpret::SetBreakWork(bool value) {
    TInterpret::SetBreakWork(value);
    if (TInterpret* interpret = GetInterpret()) {
        try {
            interpret->SetBreakWork(true);
        } catch (...) {
        }
    }
}

void TUniversalInterpret::RunPasses() {
    TInterpretScript* script = GetScript();
    if (!script) return;
    const int32_t self = ObjectHandle(this), held = ObjectHandle(script);
    // A run started from the message loop between two passes walks with its own.
    const int32_t outer = std::exchange(runScript_, held);
    const int32_t count = script->GetPassesCount();
    for (int32_t pass = 0; pass < count; ++pass) {
        script->SetPass(pass);
        if (script->Error > 0) break;
        TInterpret::Execute();
        // A break leaves the layers it was in: their transparency and reference scale end here.
        if (!ObjectFromHandle(self) || !leaveEnteredLayers()) return;
        script = ElementAs<TInterpretScript>(ObjectFromHandle(held));
        if (EndedByBreak() || !script) {
            runBroken_ = true;
            break;
        }
    }
    runScript_ = outer;
}

void TUniversalInterpret::Execute() {
    runBroken_ = false;
    if (!Tile) {
        RunPasses();
        return;
    }
    TTileDevice* tiles = GetTileDevice();
    // The device stays alive while the run uses it, from Prepare on (SetTileDevice defers its
    // freeing, and so does the interpret's own freeing): the message loop runs in Prepare, in
    // the progress's start and in the walk. The interpret freed there ends the run at once.
    const int32_t self = ObjectHandle(this);
    TiledRun tiledRun(*this);
    TDevice* target = GetDevice();
    tiles->Prepare(target);
    if (!ObjectFromHandle(self)) return;
    // A target that has no tiles (no page, or a page without pixels, as a text-file device) is
    // drawn on directly, so that a listing is still written.
    if (tiles->Done) {
        RunPasses();
        return;
    }
    runDevice_ = tiles;
    bool progress = tiles->TileCount > 1;
    if (progress) {
        StartProgress(render_messages::TileProgressName(), 0, 0);
        if (!ObjectFromHandle(self)) return;
        ProgressText(render_messages::TileProgressStartText());
    }
    for (int32_t n = 1; !tiles->Done; ++n) {
        if (progress) ProgressText(render_messages::TileProgressText(n, tiles->TileCount));
        tiles->BeginDraw();
        RunPasses();
        if (!ObjectFromHandle(self)) return;
        tiles->EndDraw();
        if (runBroken_) break; // what was drawn of this tile stays on the target
        tiles->NextTile();
    }
    runDevice_ = nullptr;
    EndProgress();
}

// A redraw names its device by its handle across the walk: the walk lets the message loop run,
// and a redraw that has not begun a drawing leaves its listing window free to close, which frees
// the device. What is left to do on the device is then skipped. The element a redraw names is
// held by handle across the first turn of the loop: one freed there is no element, and nothing
// is drawn for it.
void TUniversalInterpret::RedrawAll(TKadexMessage* msg, bool& handled) {
    const int32_t named = ObjectHandle(msg ? msg->Data : nullptr), self = ObjectHandle(this);
    dialogs().processMessages();
    if (!ObjectFromHandle(self)) {
        handled = true;
        return;
    }
    if (named && !ObjectFromHandle(named)) {
        msg->Data = nullptr;
        handled = true;
        return;
    }
    TDevice* device = GetDevice();
    const int32_t handle = ObjectHandle(device);
    if (device && !(msg && msg->Data)) device->BeginDraw();
    TInterpret::RedrawAll(msg, handled);
    if ((device = liveDevice(handle))) device->EndDraw();
}

void TUniversalInterpret::RedrawElement(TKadexMessage* msg, bool& handled) {
    const int32_t named = ObjectHandle(msg ? msg->Data : nullptr), self = ObjectHandle(this);
    dialogs().processMessages();
    if (!ObjectFromHandle(self)) return;
    if (named && !ObjectFromHandle(named)) msg->Data = nullptr;
    auto* element = ElementAs<TRectEntity>(ObjectFromHandle(named));
    TDevice* device = GetDevice();
    if (!element || !device || !device->Projection || !device->Page) return;
    const int32_t handle = ObjectHandle(device);
    TRectangle grown;
    element->GetRectangle()->GetGrownBounds(grown);
    ModelRect visible = device->Projection->GetVisibleModelRect();
    ModelRect area{std::max(grown.GetMinX(), visible.MinX), std::max(grown.GetMinY(), visible.MinY),
                   std::min(grown.GetMaxX(), visible.MaxX), std::min(grown.GetMaxY(), visible.MaxY)};
    device->Projection->SetClipModelRect(area);
    device->Page->Clipping = true;
    if (!NoResetReviewByELement) device->BeginDraw();
    // The whole input is drawn again within the clip rectangle; the message keeps its element.
    msg->Data = nullptr;
    TInterpret::RedrawAll(msg, handled);
    msg->Data = ObjectFromHandle(named); // nil when the walk freed it
    if (!(device = liveDevice(handle))) return;
    device->Page->Clipping = false;
    device->Page->ClipRect = device->Page->PageRect;
    device->EndDraw();
}

void registerUniversalInterpretClasses() {
    for (ClassRef c : {TInterpretLayer::StaticClass(), TInterpretContainer::StaticClass(),
                       TUniversalInterpret::StaticClass()})
        RegisterKadexClass(c);
}

} // namespace ruxa

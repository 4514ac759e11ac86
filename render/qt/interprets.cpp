/*
 * Runs interprets over an element tree and builds the script tree that decides which interpret
 * serves an element. Execute walks the input, and DoElement hands an element to the accepting
 * sub-interprets, which run their own Execute on it. Objects that a run or a dialog may free are
 * held by handle and looked up again afterwards. Script nodes are sorted by class inheritance as
 * they are inserted, so lookups descend from general to derived classes. TInterpretScript
 * overrides existingChildren and GetChildren, so the inherited TISClass methods work on its
 * current pass. Its editing methods share ActualItem, Pass and Error.
 */
#include "render/qt/interprets.h"

#include "framework/kadex_classes.h"
#include "framework/kadex_message.h"
#include "framework/model_file_format.h"
#include "framework/object_handles.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "render/qt/devices.h"
#include "render/render_messages.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Interprets";

// Compares the class itself, where dynamic_cast would also take descendants. TISClass derives from
// TISInstance, so this is how an element entry is told from a class node. Nil gives nil.
template <class T> T* exactly(TElement* e) {
    return e && e->ClassType() == T::StaticClass() ? static_cast<T*>(e) : nullptr;
}

// The node is the entity or lies somewhere below it.
bool holdsBelow(const TEntity* entity, const TElement* node) {
    // Depth first through nested entities. The entity passed in is not itself compared, so only
    // nodes strictly below it give true.
    for (TElement* e : entity->Elements()) {
        if (e == node) return true;
        if (auto* inner = dynamic_cast<const TEntity*>(e); inner && holdsBelow(inner, node)) return true;
    }
    return false;
}
} // namespace

EBreakInterpret::EBreakInterpret() : std::runtime_error(render_messages::BreakInterpretText()) {}

// ---------------------------------------------------------------------------------------------
// TInterpret

RUXA_DEFINE_CLASS(TInterpret, TRecursor, kUnit)

void TInterpret::DeclareProperties(ClassBuilder& b) {
    b.Object("Device", &TInterpret::GetDevice, &TInterpret::SetDevice).NotStored();
    // Write-only, as it has no getter: each assignment adds one more sub-interpret to the tools
    // instead of replacing the last.
    b.Object("NextSubInterpret", nullptr, &TInterpret::SetNextSubInterpret).NotStored();
    b.Bool("NoRect", &TInterpret::NoRect);
    b.Bool("NoResetReviewByELement", &TInterpret::NoResetReviewByELement);
}

TInterpret::TInterpret() {
    InitDefaults();
}

// A device still among the children is taken out first, so that the destruction of the children
// does not reach it. IndexOf guards against a device that something else has already removed.
TInterpret::~TInterpret() {
    // The device is not the interpret's to free.
    if (TDevice* held = heldDevice(); held && IndexOf(held) >= 0) SetElementToRemove(held);
    deviceHandle_ = 0;
}

TDevice* TInterpret::heldDevice() const {
    // A device being destroyed is no device any more once its own destructor has run.
    return ElementAs<TDevice>(ObjectFromHandle(deviceHandle_));
}

// The early return needs both the same device and its presence among the children; a device that
// was removed from the children behind the interpret's back is therefore added again. The old
// device leaves before the handle is overwritten, because heldDevice finds it through that handle.
void TInterpret::SetDevice(TDevice* device) {
    TDevice* held = heldDevice();
    if (device == held && (!device || IndexOf(device) >= 0)) return;
    if (held && IndexOf(held) >= 0) SetElementToRemove(held);
    deviceHandle_ = ObjectHandle(device);
    if (device && IndexOf(device) < 0) SetNextElement(device);
}

void TInterpret::SetNextSubInterpret(TInterpret* interpret) {
    if (interpret) AddTool(interpret);
}

// The vector is a copy of the tool list, so callers such as ClearSubInterprets can free tools
// while looping over it.
std::vector<TInterpret*> TInterpret::SubInterprets() {
    std::vector<TInterpret*> subs;
    for (TElement* e : GetTools()->Elements())
        if (auto* i = dynamic_cast<TInterpret*>(e)) subs.push_back(i);
    return subs;
}

// The base class sees the message first and may handle it or set the pointer to nil, hence the
// test of both before the code is read.
void TInterpret::HandleMessage(TKadexMessage*& msg, bool& handled) {
    TTechnology::HandleMessage(msg, handled);
    if (handled || !msg) return;
    if (msg->Message == 34)
        RedrawAll(msg, handled);
    else if (msg->Message == 35)
        RedrawElement(msg, handled);
}

// A failure in one sub-interpret is swallowed so that the remaining ones still get their break
// request.
void TInterpret::SetBreakWork(bool value) {
    TTechnology::SetBreakWork(value);
    for (TInterpret* sub : SubInterprets()) {
        try {
            sub->SetBreakWork(true);
        } catch (...) {
        }
    }
}

// The Busy test keeps a nested call, for instance from a message handled during the run, from
// starting a second walk. EndRun is reached only when BeginRun and the walk return normally, so a
// derived class cannot rely on it after an exception or a break.
void TInterpret::Execute() {
    if (GetBusy()) return;
    // The run may let the message loop run, which may free this interpret: it is held by handle,
    // and once it is gone nothing of it is touched again.
    const int32_t self = ObjectHandle(this);
    SetBusy(true);
    endedByBreak_ = false;
    bool broken = false;
    try {
        BeginRun();
        // BeginRun is virtual and may have led to this interpret being freed, so the handle is
        // checked before the walk starts.
        if (ObjectFromHandle(self)) {
            TRecursor::Execute();
            EndRun();
        }
    } catch (const EBreakInterpret&) {
        // Kept in a local because the member may no longer exist here; it is copied to
        // endedByBreak_ only after the handle check below.
        broken = true;
    } catch (...) {
    }
    // Also reached after an exception, so Busy is reset on each path where the interpret still
    // lives; otherwise later calls would return at once.
    if (!ObjectFromHandle(self)) return;
    endedByBreak_ = broken;
    SetBusy(false);
    SetBreakWork(false);
}

// Only entities have elements below them, so the walk does not try to descend into anything else.
bool TInterpret::QGoInside(TElement* element) {
    return dynamic_cast<TEntity*>(element) != nullptr;
}

bool TInterpret::QBefore(TElement*) {
    return true;
}

// Sub-interprets run one after the other in tool order, each with the element as its own input.
// Its output goes to HandleOutput before the next one starts, so a derived class can act on the
// results in that order.
void TInterpret::DoElement(TElement* element) {
    for (TInterpret* sub : SubInterprets()) {
        if (!sub->Accepts(element)) continue;
        sub->SetInput(element);
        sub->Execute();
        HandleOutput(sub->GetOutput());
    }
}

void TInterpret::ClearSubInterprets() {
    for (TInterpret* sub : SubInterprets()) FreeTool(sub);
}

void TInterpret::AttachDevice(TDevice* device) {
    // Calls the base version on purpose: the override in this class would send a break request to
    // every sub-interpret. Each of them clears its own flag in the recursive call below.
    TTechnology::SetBreakWork(false);
    SetBusy(false);
    SetDevice(device);
    for (TInterpret* sub : SubInterprets()) sub->AttachDevice(device);
}

void TInterpret::DetachDevice() {
    SetDevice(nullptr);
    for (TInterpret* sub : SubInterprets()) sub->DetachDevice();
}

// The message counts as handled even when the interpret is busy, so a redraw asked for during a
// run is dropped, not queued. With Data the input is replaced for this one run; without it the
// present input is drawn again.
void TInterpret::RedrawAll(TKadexMessage* msg, bool& handled) {
    handled = true;
    if (GetBusy()) return;
    if (msg && msg->Data) {
        // The input is held by handle across the run, which may let the message loop free it.
        const int32_t saved = ObjectHandle(GetInput()), self = ObjectHandle(this);
        SetInput(msg->Data);
        Execute();
        // An earlier input that was freed during the run no longer resolves from its handle, so no
        // stale pointer is put back. If the interpret itself is gone, nothing is restored.
        if (ObjectFromHandle(self)) SetInput(ObjectFromHandle(saved));
    } else {
        Execute();
    }
}

// ---------------------------------------------------------------------------------------------
// Script nodes

RUXA_DEFINE_CLASS(TISInstance, TOwnerEntity, kUnit)

void TISInstance::DeclareProperties(ClassBuilder& b) {
    // The interpret is stored as the node's child, so the property itself is not.
    b.Object("Interpret", &TISInstance::GetInterpret, &TISInstance::SetInterpret).NotStored();
    b.Object("Element", &TISInstance::GetElement, &TISInstance::SetElement).NotStored();
}

TInterpret* TISInstance::GetInterpret() const {
    return static_cast<TInterpret*>(FirstOfClass(TInterpret::StaticClass()));
}

// The present interpret is freed before the new one is added, so GetInterpret has one child to
// find. Setting the same interpret again frees nothing and only refreshes the name; nil leaves the
// node without an interpret.
void TISInstance::SetInterpret(TInterpret* interpret) {
    TInterpret* present = GetInterpret();
    if (present != interpret) {
        if (present) FreeElement(present);
        if (interpret) SetNextElement(interpret);
    }
    UpdateName();
}

// Matches by identity: another element of the same class gets nil. The test for a nil element
// keeps an entry with no Element from matching it.
TInterpret* TISInstance::InterpretFor(TElement* element) {
    return element && element == Element ? GetInterpret() : nullptr;
}

void TISInstance::AttachDevice(TDevice* device) {
    if (TInterpret* i = GetInterpret()) i->AttachDevice(device);
}

void TISInstance::DetachDevice() {
    if (TInterpret* i = GetInterpret()) i->DetachDevice();
}

// An element "Road" of class TLine with an interpret named "Pen" gives "Road(TLine):Pen". If
// reading the element's name raises, that part is dropped; if nothing is left, the node keeps its
// former name.
void TISInstance::UpdateName() {
    std::string name;
    if (Element) {
        try {
            name = Element->GetName() + "(" + Element->ClassName() + "):";
        } catch (...) {
            name.clear();
        }
    }
    if (TInterpret* i = GetInterpret()) name += i->GetName();
    if (!name.empty()) SetName(name);
}

void TISInstance::SetElement(TElement* element) {
    Element = element;
    UpdateName();
}

RUXA_DEFINE_CLASS(TISInstances, TOwnerEntity, kUnit)
void TISInstances::DeclareProperties(ClassBuilder&) {}

RUXA_DEFINE_CLASS(TISClass, TISInstance, kUnit)

void TISClass::DeclareProperties(ClassBuilder& b) {
    // Both are write-only commands: assigning a node sorts it into the tree, and nothing can be
    // read back.
    b.Object("NextInstance", nullptr, &TISClass::SetNextInstance).NotStored();
    b.Object("NextClass", nullptr, &TISClass::SetNextClass).NotStored();
    b.String("ElementClassName", &TISClass::GetElementClassName, &TISClass::SetElementClassName);
}

std::string TISClass::GetElementClassName() const {
    return ElementClass ? ElementClass->name : std::string();
}

// An unknown name leaves ElementClass nil, and the node then matches no element until a class is
// set.
void TISClass::SetElementClassName(const std::string& name) {
    ElementClass = FindKadexClass(name);
    // A node read from a model file keeps the name it was stored with.
    if (!ReadingModelFile()) UpdateName();
}

void TISClass::SetElementClass(ClassRef cls) {
    ElementClass = cls;
    UpdateName();
}

// The script overrides this to return the list of its current pass. Code in this class should
// reach the nodes through this method or GetChildren, never through FirstOfClass directly, or it
// would miss the pass selection.
TISInstances* TISClass::existingChildren() {
    return static_cast<TISInstances*>(FirstOfClass(TISInstances::StaticClass()));
}

TISInstances* TISClass::GetChildren() {
    if (TISInstances* list = existingChildren()) return list;
    auto* list = new TISInstances;
    SetNextElement(list);
    return list;
}

bool TISClass::HasNoChildren() {
    TISInstances* list = existingChildren();
    return !list || list->GetCount() == 0;
}

bool TISClass::Matches(TElement* element) const {
    return element && ElementClass && element->InheritsFrom(ElementClass);
}

bool TISClass::MatchesClass(ClassRef cls) const {
    return cls && ElementClass && cls->InheritsFrom(ElementClass);
}

// The node's own interpret is the fallback when no child matches. The first matching child
// decides: if it returns nil, that nil is the answer and this node's interpret is not tried.
TInterpret* TISClass::InterpretFor(TElement* element) {
    if (!Matches(element)) return nullptr;
    if (element->ClassType() == ElementClass || HasNoChildren()) return GetInterpret();
    // existingChildren cannot be nil here, since HasNoChildren is also true when there is no list.
    for (TElement* e : existingChildren()->Elements()) {
        auto* child = dynamic_cast<TISInstance*>(e);
        if (child && child->Matches(element)) return child->InterpretFor(element);
    }
    return GetInterpret();
}

// The node's own interpret is attached outside the try, so its exception goes to the caller, while
// a child's exception is shown and the next child is still attached.
void TISClass::AttachDevice(TDevice* device) {
    TISInstance::AttachDevice(device);
    TISInstances* list = existingChildren();
    if (!list) return;
    // A failed attachment's message runs a modal loop, which may free this node, a child or the
    // device: each is held by handle across it, and a freed device is attached as none.
    const int32_t self = ObjectHandle(this), deviceHandle = ObjectHandle(device);
    std::vector<int32_t> children;
    // Handles are collected before the first attachment, so the loop does not iterate over a list
    // that may change or vanish while a message is shown.
    for (TElement* e : list->Elements())
        if (dynamic_cast<TISInstance*>(e)) children.push_back(ObjectHandle(e));
    for (int32_t handle : children) {
        auto* child = ElementAs<TISInstance>(ObjectFromHandle(handle));
        if (!child) continue;
        try {
            child->AttachDevice(device);
        } catch (const std::exception& ex) {
            dialogs().showMessage(ex.what());
            if (!ObjectFromHandle(self)) return;
            device = ElementAs<TDevice>(ObjectFromHandle(deviceHandle));
        }
    }
}

void TISClass::DetachDevice() {
    TISInstance::DetachDevice();
    if (TISInstances* list = existingChildren())
        for (TElement* e : list->Elements())
            if (auto* child = dynamic_cast<TISInstance*>(e)) child->DetachDevice();
}

void TISClass::UpdateName() {
    std::string name = "(" + GetElementClassName() + "):";
    if (TInterpret* i = GetInterpret()) name += i->GetName();
    SetName(name);
}

// Having no owner means "not placed yet". The entry must arrive without owners, or nothing
// happens; that is why SetActualElement calls takeOut first. Each child class node that fits
// passes the entry further down, and once some list holds it the loop stops. An entry with a nil
// Element fits no child and lands in this node's list.
void TISClass::SetNextInstance(TISInstance* entry) {
    if (!entry) return;
    TISInstances* list = GetChildren();
    for (int i = list->GetCount() - 1; i >= 0 && entry->HasNoOwners(); --i) {
        auto* child = dynamic_cast<TISClass*>(list->GetElement(i));
        if (child && entry->Element && child->ElementClass &&
            entry->Element->InheritsFrom(child->ElementClass))
            child->SetNextInstance(entry);
    }
    if (entry->HasNoOwners()) list->SetNextElement(entry);
}

// Inserting TCanvasDevice into a list that holds a TBitmapDevice node moves that node below the
// new one, as TBitmapDevice derives from it. If the list holds a TDevice node instead, the new
// node is passed down into that one. Nodes of unrelated classes stay where they are.
void TISClass::InsertClass(TISClass* node) {
    if (!node) return;
    TISInstances* list = GetChildren();
    ClassRef cls = node->ElementClass;
    // Runs from the end because RemoveAt shifts the later positions; those have already been
    // visited.
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        TElement* e = list->GetElement(i);
        if (e == node) continue;
        if (auto* child = dynamic_cast<TISClass*>(e)) {
            if (!cls || !child->ElementClass) continue;
            if (child->ElementClass->InheritsFrom(cls)) {
                // The child joins its new list before it leaves the old one, so it is not without
                // an owner in between.
                node->GetChildren()->SetNextElement(child);
                list->RemoveAt(i);
            } else if (cls->InheritsFrom(child->ElementClass)) {
                child->InsertClass(node);
            }
        } else if (auto* entry = exactly<TISInstance>(e)) {
            // Entries for elements of the new class move below it too, so that an entry sits under
            // the most derived class node that covers its element.
            if (cls && entry->Element && entry->Element->InheritsFrom(cls)) {
                node->GetChildren()->SetNextElement(entry);
                list->RemoveAt(i);
            }
        }
    }
    // Still without an owner: no child took the node, so it belongs directly in this list.
    if (node->HasNoOwners()) list->SetNextElement(node);
}

// Returns the nearest node, never nil. With a TCanvasDevice node and none for TBitmapDevice, a
// search for TBitmapDevice gives the TCanvasDevice node; with no suitable child it gives this
// node. Callers must compare ElementClass if they need an exact match.
TISClass* TISClass::FindClassNode(ClassRef cls) {
    if (cls == ElementClass || HasNoChildren()) return this;
    for (TElement* e : existingChildren()->Elements()) {
        auto* child = exactly<TISClass>(e);
        if (child && cls && child->ElementClass && cls->InheritsFrom(child->ElementClass))
            return child->FindClassNode(cls);
    }
    return this;
}

// An entry directly in this list is returned at once, so it wins over one found below a class
// node, whichever comes first. Class nodes that do not match the element are not searched.
TISInstance* TISClass::FindEntryFor(TElement* element) {
    TISInstances* list = existingChildren();
    if (!list || list->GetCount() == 0) return nullptr;
    TISInstance* result = nullptr;
    for (TElement* e : list->Elements()) {
        if (auto* entry = exactly<TISInstance>(e)) {
            if (entry->Element == element) return entry;
        } else if (auto* node = exactly<TISClass>(e)) {
            if (node->Matches(element)) result = node->FindEntryFor(element);
        }
    }
    return result;
}

// Searches depth first, ignoring case, and looks at a node before the nodes below it. This node's
// own interpret is not compared, so the script's own is not found by this search.
TISInstance* TISClass::FindByInterpretName(const std::string& name) {
    TISInstances* list = existingChildren();
    if (!list) return nullptr;
    for (TElement* e : list->Elements()) {
        auto* child = dynamic_cast<TISInstance*>(e);
        if (!child) continue;
        TInterpret* i = child->GetInterpret();
        if (i && upperCase(i->GetName()) == upperCase(name)) return child;
        if (auto* node = dynamic_cast<TISClass*>(child))
            if (TISInstance* found = node->FindByInterpretName(name)) return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TInterpretScript

RUXA_DEFINE_CLASS(TInterpretScript, TISClass, kUnit)

void TInterpretScript::DeclareProperties(ClassBuilder& b) {
    b.Integer("PassesCount", &TInterpretScript::GetPassesCount, &TInterpretScript::SetPassesCount)
        .NotStored();
    // Stored, unlike most of the script's properties, so the chosen pass survives in a model file.
    b.Integer("Pass", &TInterpretScript::Pass, &TInterpretScript::SetPass);
    b.Object("ActualItem", &TInterpretScript::GetActualItem).NotStored();
    b.Object("NewElement", nullptr, &TInterpretScript::SetNewElement).NotStored();
    b.String("NewClassName", nullptr, &TInterpretScript::SetNewClassName).NotStored();
    b.Object("FindElement", nullptr, &TInterpretScript::SetFindElement).NotStored();
    b.String("FindClassName", nullptr, &TInterpretScript::SetFindClassName).NotStored();
    b.String("FindInterpretName", nullptr, &TInterpretScript::SetFindInterpretName).NotStored();
    b.Object("ActualElement", &TInterpretScript::GetActualElement, &TInterpretScript::SetActualElement)
        .NotStored();
    b.String("ActualClassName", &TInterpretScript::GetActualClassName, &TInterpretScript::SetActualClassName)
        .NotStored();
    b.Object("ActualInterpret", &TInterpretScript::GetActualInterpret, &TInterpretScript::SetActualInterpret)
        .NotStored();
    b.String("ActualInterpretName", &TInterpretScript::GetActualInterpretName,
             &TInterpretScript::SetActualInterpretName)
        .NotStored();
    // Acts as a command: the assignment itself deletes, whether the value is true or false.
    b.Bool("DeleteActualItem", nullptr, &TInterpretScript::SetDeleteActualItem).NotStored();
    b.Bool("IsError", &TInterpretScript::GetIsError).NotStored();
    b.Integer("Error", &TInterpretScript::Error).NotStored();
    b.Bool("NoRect", &TInterpretScript::NoRect);
}

TInterpretScript::TInterpretScript() {
    // The script is the root class node: TElement as its class makes it match elements of all
    // classes. ActualItem pointing at the script itself stands for "no node selected".
    ElementClass = TElement::StaticClass();
    ActualItem = this;
    UpdateName();
}

// A fixed name: the inherited version would rebuild it from the class and the interpret on each
// change.
void TInterpretScript::UpdateName() {
    SetName("Interpret Script");
}

// A pass has no stored number; its number is its position among the TISInstances children, so
// removing or reordering these children renumbers the passes.
std::vector<TISInstances*> TInterpretScript::passes() const {
    std::vector<TISInstances*> list;
    for (TElement* e : Elements())
        if (auto* p = exactly<TISInstances>(e)) list.push_back(p);
    return list;
}

int32_t TInterpretScript::GetPassesCount() const {
    return static_cast<int32_t>(passes().size());
}

TISInstances* TInterpretScript::PassList(int32_t n) const {
    std::vector<TISInstances*> list = passes();
    return n >= 0 && n < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(n)] : nullptr;
}

// Shrinking drops passes from the end. From 4 passes with Pass 3, a count of 2 frees passes 2 and
// 3 and makes pass 1 current. A negative or unchanged count does nothing.
void TInterpretScript::SetPassesCount(int32_t n) {
    std::vector<TISInstances*> list = passes();
    int32_t count = static_cast<int32_t>(list.size());
    if (n < 0 || n == count) return;
    if (n < count) {
        for (int32_t i = n; i < count; ++i) {
            TISInstances* pass = list[static_cast<size_t>(i)];
            // Done before the pass is freed, as ActualItem would otherwise point at a freed node
            // and the search could no longer find it.
            if (ActualItem != this && holdsBelow(pass, ActualItem)) ActualItem = this;
            FreeElement(pass);
        }
        // The current pass was freed: the last remaining one is current (none with no passes,
        // and the next access makes pass 0).
        if (Pass >= n) Pass = n > 0 ? n - 1 : 0;
        return;
    }
    // New passes are added behind the present ones, which keep their numbers and nodes.
    for (int32_t i = count; i < n; ++i) {
        auto* pass = new TISInstances;
        pass->SetName("Pass " + std::to_string(i));
        SetNextElement(pass);
    }
}

void TInterpretScript::SetPass(int32_t n) {
    Error = 0;
    // While a model file is read the passes come after the properties.
    if (ReadingModelFile()) {
        // Taken without a range check, since the passes to check against do not exist yet;
        // GetChildren later falls back to pass 0 if the number has no list.
        Pass = n;
        return;
    }
    // Pass 0 is made here, so selecting a pass in an empty script works. A number outside the
    // passes then sets Error 8 and selects pass 0.
    if (GetPassesCount() == 0) SetPassesCount(1);
    if (n < 0 || n >= GetPassesCount()) {
        Error = 8;
        n = 0;
    }
    Pass = n;
}

// Gives nil when Pass has no list and, unlike GetChildren, neither creates a pass nor changes
// Pass.
TISInstances* TInterpretScript::existingChildren() {
    return PassList(Pass);
}

TISInstances* TInterpretScript::GetChildren() {
    if (GetPassesCount() == 0) SetPass(0);
    if (!PassList(Pass)) Pass = 0;
    return PassList(Pass);
}

// Runs from the end because each removal shortens the owner list. Only node lists are left;
// afterwards the node can be placed again by SetNextInstance or SetNextClass, which add it only if
// it has no owner.
void TInterpretScript::takeOut(TISInstance* node) {
    for (int i = node->GetOwnersCount() - 1; i >= 0; --i)
        if (auto* list = dynamic_cast<TISInstances*>(node->GetOwner(i))) list->SetElementToRemove(node);
}

// The new entry becomes the current item, so a following ActualInterpret or ActualInterpretName
// applies to it.
void TInterpretScript::SetNewElement(TElement* element) {
    if (!element) return;
    auto* entry = new TISInstance;
    entry->SetElement(element);
    ActualItem = entry;
    SetNextInstance(entry);
}

void TInterpretScript::SetNewClassName(const std::string& name) {
    Error = 0;
    if (name.empty()) return;
    // The class is looked up before a node is made, so an unknown name sets Error 2 and leaves
    // both the tree and the current item unchanged.
    ClassRef cls = FindKadexClass(name);
    if (!cls) {
        Error = 2;
        return;
    }
    auto* node = new TISClass;
    node->SetElementClass(cls);
    ActualItem = node;
    SetNextClass(node);
}

// Searches the current pass only. When nothing is found, the script becomes the current item, so
// later edits are refused with Error 3 and do not hit the former node.
void TInterpretScript::SetFindElement(TElement* element) {
    TISInstance* found = FindEntryFor(element);
    if (!found) {
        Error = 1;
        ActualItem = this;
        return;
    }
    ActualItem = found;
}

void TInterpretScript::SetFindClassName(const std::string& name) {
    ClassRef cls = FindKadexClass(name);
    if (!cls) {
        Error = 2;
        return;
    }
    ActualItem = FindClassNode(cls);
    // FindClassNode returns the nearest ancestor's node, so Error 1 means that not even an
    // ancestor has one. Without an error the current item may still be for a more general class
    // than the one asked for.
    if (ActualItem == this) Error = 1;
}

void TInterpretScript::SetFindInterpretName(const std::string& name) {
    TISInstance* found = FindByInterpretName(name);
    if (!found) {
        Error = 1;
        ActualItem = this;
        return;
    }
    ActualItem = found;
}

TElement* TInterpretScript::GetActualElement() {
    if (scriptCurrent()) {
        Error = 3;
        return Element;
    }
    return ActualItem->Element;
}

void TInterpretScript::SetActualElement(TElement* element) {
    Error = 0;
    if (!element) {
        Error = 4;
        return;
    }
    // Class nodes are refused as well: they select by ElementClass, not by a single element.
    if (scriptCurrent() || ActualItem->ClassType() != TISInstance::StaticClass()) {
        Error = 3;
        return;
    }
    // The element is changed first, as its class decides the new place, and the entry is taken out
    // before SetNextInstance, which ignores entries that still have an owner.
    ActualItem->SetElement(element);
    takeOut(ActualItem);
    SetNextInstance(ActualItem);
}

std::string TInterpretScript::GetActualClassName() {
    if (scriptCurrent()) {
        Error = 3;
        return "NIL";
    }
    // An element entry as current item also gives "NIL", but without setting Error.
    auto* node = exactly<TISClass>(ActualItem);
    return node && node->ElementClass ? node->ElementClass->name : "NIL";
}

void TInterpretScript::SetActualClassName(const std::string& name) {
    Error = 0;
    auto* node = scriptCurrent() ? nullptr : exactly<TISClass>(ActualItem);
    if (!node) {
        Error = 3;
        return;
    }
    ClassRef cls = FindKadexClass(name);
    if (!cls) {
        Error = 2;
        return;
    }
    // Same order as in SetActualElement: new class, out of the old list, then sorted in by that
    // class.
    node->SetElementClass(cls);
    takeOut(node);
    SetNextClass(node);
}

TInterpret* TInterpretScript::GetActualInterpret() {
    if (scriptCurrent()) {
        Error = 3;
        return GetInterpret();
    }
    return ActualItem->GetInterpret();
}

void TInterpretScript::SetActualInterpret(TInterpret* interpret) {
    Error = 0;
    if (scriptCurrent()) {
        Error = 3;
        return;
    }
    ActualItem->SetInterpret(interpret);
    // The script's NoRect is copied at this moment; changing it later does not reach interprets
    // already set.
    if (interpret) interpret->NoRect = NoRect;
}

std::string TInterpretScript::GetActualInterpretName() {
    if (scriptCurrent()) {
        Error = 3;
        return {};
    }
    TInterpret* i = ActualItem->GetInterpret();
    if (!i) {
        Error = 5;
        return {};
    }
    return i->GetName();
}

// The class must descend from TInterpret, which is what makes the cast below valid. An unknown or
// unsuitable name gives Error 2 and also frees the interpret the item had.
void TInterpretScript::SetActualInterpretName(const std::string& name) {
    Error = 0;
    if (scriptCurrent()) {
        Error = 3;
        return;
    }
    ClassRef cls = FindKadexClass(name);
    if (!cls || !cls->InheritsFrom(TInterpret::StaticClass())) {
        Error = 2;
        ActualItem->SetInterpret(nullptr);
        return;
    }
    auto* interpret = static_cast<TInterpret*>(cls->Create());
    ActualItem->SetInterpret(interpret);
    interpret->NoRect = NoRect;
}

// The node leaves its list before it is deleted, so the list keeps no pointer to it. The script
// itself is never deleted this way, and it is the current item afterwards.
void TInterpretScript::SetDeleteActualItem(bool) {
    if (!scriptCurrent()) {
        TISInstance* node = ActualItem;
        takeOut(node);
        delete node;
    }
    ActualItem = this;
    Error = 3;
}

void registerInterpretClasses() {
    // The pass and node lists are registered too, so that scripts can be kept in model files.
    for (ClassRef c : {TInterpret::StaticClass(), TISInstance::StaticClass(), TISClass::StaticClass(),
                       TISInstances::StaticClass(), TInterpretScript::StaticClass()})
        RegisterKadexClass(c);
}

} // namespace ruxa

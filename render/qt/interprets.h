#pragma once
// Interprets and interpret scripts. An interpret is a tree walker that hands each element below
// its input to the sub-interprets (its tools) that accept it, on the device it holds as a child
// (not owned: the device is released, never freed, when another is set). The device is named by
// its handle, so an interpret whose device was destroyed elsewhere (a listing window closed by
// the user) holds no device and never reaches the freed one. A script is a tree of
// nodes: class nodes (TISClass) match an element class and its descendants, element entries
// (TISInstance) one element; each node owns its interpret and is owned by the list it sits in.
// The script has numbered passes, each its own list of nodes. Script editing reports through
// Error and never raises; an exception inside a walk ends that walk quietly.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/walkers.h"

namespace ruxa {

class TDevice;
class TKadexMessage;

// Raised to end a rendering run ("Konec intepretace").
struct EBreakInterpret : std::runtime_error {
    EBreakInterpret();
};

class TInterpret : public TRecursor {
    RUXA_CLASS(TInterpret)
    TInterpret();
    ~TInterpret() override;

    void HandleMessage(TKadexMessage*& msg, bool& handled) override;
    // As a tool's; every sub-interpret gets a break request, whatever the value.
    void SetBreakWork(bool value) override;
    // BeginRun, the walk, EndRun; an exception ends the walk quietly. Nothing while Busy.
    void Execute() override;
    bool QGoInside(TElement* element) override;
    bool QBefore(TElement* element) override;
    // Each sub-interpret that accepts the element runs on it.
    void DoElement(TElement* element) override;

    virtual void HandleOutput(TElement*) {}
    virtual bool Accepts(TElement* element) { return element != nullptr; }
    virtual void InitDefaults() {}
    virtual void ClearSubInterprets();
    // Clears the break and Busy; Device := the device, for every sub-interpret too.
    virtual void AttachDevice(TDevice* device);
    virtual void DetachDevice();
    virtual void BeginRun() {}
    virtual void EndRun() {}
    virtual bool CanGoInsideAfter(TElement*) { return false; }
    // Code 34: the whole input again (or the message's element); nothing while Busy.
    virtual void RedrawAll(TKadexMessage* msg, bool& handled);
    // Code 35: nothing here.
    virtual void RedrawElement(TKadexMessage*, bool&) {}

    // The device drawn on: a stand-in while a run draws through one, else the device held (nil
    // once it has been destroyed).
    TDevice* GetDevice() const { return runDevice_ ? runDevice_ : heldDevice(); }
    // Takes the previous device out of the children without freeing it and holds the new one.
    void SetDevice(TDevice* device);
    void SetNextSubInterpret(TInterpret* interpret);
    // The sub-interprets, in order (tools that are no interprets left out).
    std::vector<TInterpret*> SubInterprets();
    // The last walk was ended by a break.
    bool EndedByBreak() const { return endedByBreak_; }

    bool NoRect = false;
    bool NoResetReviewByELement = false;

protected:
    // The device held, while it lives.
    TDevice* heldDevice() const;

    int32_t deviceHandle_ = 0;     // the handle of a child, not owned
    TDevice* runDevice_ = nullptr; // not held, not owned
    bool endedByBreak_ = false;
};

class TISInstances;

// An element entry: the interpret that draws one element.
class TISInstance : public TOwnerEntity {
    RUXA_CLASS(TISInstance)
    // The interpret held (and owned) as a child.
    virtual TInterpret* GetInterpret() const;
    // Frees the present interpret, holds the new one.
    virtual void SetInterpret(TInterpret* interpret);
    virtual bool Matches(TElement* element) const { return element && element == Element; }
    virtual bool MatchesClass(ClassRef cls) const { return Element && cls == Element->ClassType(); }
    virtual TInterpret* InterpretFor(TElement* element);
    virtual void AttachDevice(TDevice* device);
    virtual void DetachDevice();
    virtual void UpdateName();

    void SetElement(TElement* element);
    TElement* GetElement() const { return Element; }

    TElement* Element = nullptr; // not owned
};

// A plain list of script nodes.
class TISInstances : public TOwnerEntity {
    RUXA_CLASS(TISInstances)
};

// A class node: the interpret for the elements of a class and its descendants, with the nodes of
// more derived classes and the element entries below it.
class TISClass : public TISInstance {
    RUXA_CLASS(TISClass)
    bool Matches(TElement* element) const override;
    bool MatchesClass(ClassRef cls) const override;
    TInterpret* InterpretFor(TElement* element) override;
    void AttachDevice(TDevice* device) override;
    void DetachDevice() override;
    void UpdateName() override;
    // The node list, created and held on first use.
    virtual TISInstances* GetChildren();
    // Places an element entry below the node of its element's most derived class.
    virtual void SetNextInstance(TISInstance* entry);
    // Places a class node below the node of its nearest ancestor class, taking over the nodes
    // and entries that belong below it.
    virtual void InsertClass(TISClass* node);
    virtual void SetNextClass(TISClass* node) { InsertClass(node); }

    bool HasNoChildren();
    TISClass* FindClassNode(ClassRef cls);
    TISInstance* FindEntryFor(TElement* element);
    TISInstance* FindByInterpretName(const std::string& name);

    void SetElementClassName(const std::string& name);
    void SetElementClass(ClassRef cls);
    std::string GetElementClassName() const;

    ClassRef ElementClass = nullptr;

protected:
    // The node list when there is one (nil otherwise); never creates it.
    virtual TISInstances* existingChildren();
};

class TInterpretScript : public TISClass {
    RUXA_CLASS(TInterpretScript)
    TInterpretScript();
    void UpdateName() override;
    // The current pass's list; pass 0 is made first when there are no passes.
    TISInstances* GetChildren() override;

    int32_t GetPassesCount() const;
    void SetPassesCount(int32_t n);
    void SetPass(int32_t n);
    // The list of pass n (nil outside the passes).
    TISInstances* PassList(int32_t n) const;

    void SetNewElement(TElement* element);
    void SetNewClassName(const std::string& name);
    void SetFindElement(TElement* element);
    void SetFindClassName(const std::string& name);
    void SetFindInterpretName(const std::string& name);
    TElement* GetActualElement();
    void SetActualElement(TElement* element);
    std::string GetActualClassName();
    void SetActualClassName(const std::string& name);
    TInterpret* GetActualInterpret();
    void SetActualInterpret(TInterpret* interpret);
    std::string GetActualInterpretName();
    void SetActualInterpretName(const std::string& name);
    void SetDeleteActualItem(bool);
    bool GetIsError() const { return Error > 0; }
    TISInstance* GetActualItem() const { return ActualItem; }

    int32_t Error = 0;
    TISInstance* ActualItem = nullptr; // a node of the script, or the script itself
    int32_t Pass = 0;
    bool NoRect = false;

protected:
    TISInstances* existingChildren() override;

private:
    std::vector<TISInstances*> passes() const;
    // The current item is the script itself.
    bool scriptCurrent() const { return ActualItem == this || !ActualItem; }
    // Takes the node out of the list that holds it, without freeing it.
    void takeOut(TISInstance* node);
};

// Registers the interpret classes, in their order.
void registerInterpretClasses();

} // namespace ruxa

#pragma once
// Tools and technologies: the framework's command objects.
//
// A tool is given an Input element, does its work in Execute and leaves its result in Output
// (neither is owned). It carries named parameters, state flags, an error number and optionally
// its own tool model (SelfModel) whose property values ApplyModel sets on it. It reports through
// posted framework messages (Sender = the tool, no receiver, so the world's main tool gets them):
//   8  error or warning text (TKadexTextMessage)     10 progress start (TProgressMessage)
//   11 progress position (TProgressMessage)           13 progress end
//   14 progress text (TKadexTextMessage)              30 activity ended
// A technology holds an ordered list of tools (its TTools envelope), creates them from the tool
// models of its own model (ApplyModel -> CreateModelTools -> CreateToolFromModel) and runs them:
// TSeqTechnology one after the other, each tool's Output becoming the next one's Input;
// TSelectTechnology the tool at SelIndex, else ElseTool.
//
// Writing a tool of one's own:
//     class TMyTool : public TTool {
//         RUXA_CLASS(TMyTool)
//         void Execute() override { TTool::Execute(); SetOutput(work(GetInput())); }
//     };
// with RUXA_DEFINE_CLASS(TMyTool, TTool, "unit") and its DeclareProperties in the .cpp, and
// RegisterKadexClass(TMyTool::StaticClass()) in the library's registration function.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/element.h"
#include "framework/kadex_message.h"

namespace ruxa {

class TToolModel;

// The progress messages of tools (codes 10 and 11).
class TProgressMessage : public TKadexMessage {
    RUXA_CLASS(TProgressMessage)
    using TKadexMessage::TKadexMessage;
    int32_t MaxProgress = 0;
    int32_t Progress = 0;
    int32_t MinProgress = 0;
    std::string ProcessName;
};

// The parameter elements of a tool, with a TAliases table once a named parameter is set.
class TParameters : public TOwnerEntity {
    RUXA_CLASS(TParameters)
};

// The ordered tool list of a technology.
class TTools : public TEnvelopeEntity {
    RUXA_CLASS(TTools)
};

// Registered so that models can name it.
class TToolProperties : public TOwnerElement {
    RUXA_CLASS(TToolProperties)
};

class TTool : public TOwnerEntity {
    RUXA_CLASS(TTool)
    ~TTool() override;

    // Codes 0 to 3 go to HandleCode0, HandleToolDone, HandleRequest and HandleFinished.
    void HandleMessage(TKadexMessage*& msg, bool& handled) override;

    virtual void SetInput(TElement* element) { input_ = element; }
    virtual void SetOutput(TElement* element) { output_ = element; }
    // The parameter entity, created and held on first use.
    virtual TParameters* GetParameters();
    // Releases the entity held so far (freed when the tool was its last owner), holds the new one.
    virtual void SetParameters(TParameters* parameters);
    // The element aliased under Name, else the parameter element named Name; nil.
    virtual TElement* GetParameter(std::string_view name);
    // Aliases Element under Name (the element aliased so far is released) and holds it.
    virtual void SetParameter(const std::string& name, TElement* element);
    // True sets the break flag; False clears both break flags.
    virtual void SetBreakWork(bool value);
    // The work; the base only marks the tool pending.
    virtual void Execute();
    virtual bool CanExecute();
    // Sets ZeroActivity; True when the tool is not highly active.
    virtual bool EnterZeroActivity();
    virtual void LeaveZeroActivity();
    // Applies SelfModel: its DynamicTool, its property values (unless LinkOnly) and links.
    virtual void ApplyModel();
    virtual void CreateModelTools() {}
    virtual void ReleaseTools() {}
    // Writes the tool's present property values back into SelfModel's property models.
    virtual void StoreToModel();
    virtual void HandleCode0(TKadexMessage*& msg, bool& handled);
    // Code 2: when the tool can execute, it is no longer pending and tells its owners (code 1).
    virtual void HandleRequest(TKadexMessage*& msg, bool& handled);
    virtual void HandleToolDone(TKadexMessage*& msg, bool& handled);
    virtual void HandleFinished(TKadexMessage*& msg, bool& handled);
    // The name of the Index-th positional parameter; empty here.
    virtual std::string GetParameterName(int index) const;

    // Sets the property that the Index-th positional parameter names.
    void SetParameterByIndex(int index, const std::string& text);
    // SetParameter under the element's name.
    void SetNextParameter(TElement* element);
    void AddParameterElement(TElement* element);
    void FreeParameterElement(TElement* element);

    // Progress reports; nothing with NoProgress or off the main thread.
    void StartProgress(const std::string& processName, int32_t min, int32_t max);
    void ProgressPosition(int32_t position);
    void ProgressText(const std::string& text);
    void EndProgress();
    // A code-8 text message.
    void PostError(const std::string& text) { PostTextMessage(8, text, nullptr); }

    TElement* GetInput() const { return input_; }
    TElement* GetOutput() const { return output_; }
    // The first tool model the tool holds; setting it releases the model held so far.
    TToolModel* GetSelfModel() const;
    void SetSelfModel(TToolModel* model);

    bool GetPending() const { return flag(kPending); }
    bool GetBusy() const { return flag(kBusy); }
    void SetBusy(bool v) { setFlag(kBusy, v); }
    bool GetIdle() const { return flag(kIdle); }
    void SetIdle(bool v) { setFlag(kIdle, v); }
    bool GetZeroActivity() const { return flag(kZeroActivity); }
    void SetZeroActivity(bool v) { setFlag(kZeroActivity, v); }
    bool GetHighActivity() const { return flag(kHighActivity); }
    // Clearing it while ZeroActivity is set posts code 30.
    void SetHighActivity(bool v);
    bool GetInProgress() const { return flag(kInProgress); }
    void SetInProgress(bool v) { setFlag(kInProgress, v); }
    bool GetBreakWork() const { return flag(kBreakWork) || flag(kBreakWork2); }
    bool GetNoProgress() const { return flag(kNoProgress); }
    void SetNoProgress(bool v) { setFlag(kNoProgress, v); }

    int32_t Error = 0;
    bool DynamicTool = false;

protected:
    enum Flag : uint16_t {
        kPending = 1 << 0,
        kBusy = 1 << 1,
        kBreakWork = 1 << 2,
        kBreakWork2 = 1 << 3,
        kSpare = 1 << 4,
        kInProgress = 1 << 5,
        kNoProgress = 1 << 6,
        kIdle = 1 << 7,
        kZeroActivity = 1 << 8,
        kHighActivity = 1 << 9,
    };
    bool flag(uint16_t f) const { return (flags_ & f) != 0; }
    void setFlag(uint16_t f, bool v) { flags_ = v ? (flags_ | f) : (flags_ & ~f); }

    uint16_t flags_ = 0;
    TParameters* parameters_ = nullptr;
    TElement* input_ = nullptr;
    TElement* output_ = nullptr;
};

// A tool with a textual result (the script interpreter copies it after running the tool).
class TResultTool : public TTool {
    RUXA_CLASS(TResultTool)
    std::string Result;
};

class TBooleanTool : public TTool {
    RUXA_CLASS(TBooleanTool)
    bool Result = false;
};

class TTechnology : public TTool {
    RUXA_CLASS(TTechnology)
    // Nil when the active index lies outside the list.
    virtual TTool* GetActiveTool();
    virtual int32_t GetActiveIndex() const { return activeIndex_; }
    virtual void SetActiveTool(TTool* tool);
    // An index outside 0 .. tool count - 1 becomes -1.
    virtual void SetActiveIndex(int32_t index);
    virtual void SetToolToAdd(TTool* tool) { AddTool(tool); }
    // Appends the tool to the list (the list becomes its owner).
    virtual TTool* AddTool(TTool* tool);
    // A new tool of the model's class, named as the model, added, attached to the technology's
    // property AttachToPropertyName, given the model and applied; nil with a code-8 message for an
    // unknown class or a class that is no tool.
    virtual TTool* CreateToolFromModel(TToolModel* model);
    virtual TElement* AddNewTool(std::string_view className, const std::string& name);
    virtual TTool* InsertTool(int index, TTool* tool);
    virtual void SetToolToRemove(TTool* tool);
    virtual void FreeTool(TElement* tool);

    bool CanExecute() override;
    bool EnterZeroActivity() override;
    void LeaveZeroActivity() override;
    void ApplyModel() override;
    void CreateModelTools() override;
    // Stores the tools' values to their models, then frees every tool.
    void ReleaseTools() override;
    void StoreToModel() override;
    // Code 1 from a tool: the tool is freed.
    void HandleToolDone(TKadexMessage*& msg, bool& handled) override;

    // The tool list, created and held on first use.
    TTools* GetTools();
    // The element at Index of the list (std::out_of_range outside it).
    TTool* GetTool(int index);
    int ToolCount() { return GetTools()->GetCount(); }

    void SetNewToolByModel(TToolModel* model) { CreateToolFromModel(model); }
    void SetToolToFree(TTool* tool) { FreeTool(tool); }

protected:
    TTools* tools_ = nullptr;
    int32_t activeIndex_ = -1;
};

// Runs its tools in order: each tool's Output is the next tool's Input; the parameters are shared.
class TSeqTechnology : public TTechnology {
    RUXA_CLASS(TSeqTechnology)
    void Execute() override;
};

// Runs the tool at SelIndex, else ElseTool; without either nothing happens.
class TSelectTechnology : public TTechnology {
    RUXA_CLASS(TSelectTechnology)
    void Execute() override;
    TTool* GetElseTool() const { return ElseTool; }
    void SetElseTool(TTool* tool);
    TTool* ElseTool = nullptr;
    int32_t SelIndex = 0;
};

// Registers the tool classes, in their order.
void registerToolClasses();

} // namespace ruxa

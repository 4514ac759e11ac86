#include "framework/tools.h"

#include <thread>

#include "framework/kadex_classes.h"
#include "framework/models.h"
#include "framework/object_handles.h"
#include "platform/dialogs.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Tools";
const std::thread::id g_mainThread = std::this_thread::get_id();
// The main thread of the program (the one that loaded the framework).
bool IsMainThread() {
    return std::this_thread::get_id() == g_mainThread;
}
} // namespace

RUXA_DEFINE_CLASS(TProgressMessage, TKadexMessage, kUnit)

void TProgressMessage::DeclareProperties(ClassBuilder& b) {
    b.Integer("MaxProgress", &TProgressMessage::MaxProgress);
    b.Integer("Progress", &TProgressMessage::Progress);
    b.Integer("MinProgress", &TProgressMessage::MinProgress);
    b.String("ProcessName", &TProgressMessage::ProcessName);
}

RUXA_DEFINE_CLASS(TParameters, TOwnerEntity, kUnit)
void TParameters::DeclareProperties(ClassBuilder&) {}

RUXA_DEFINE_CLASS(TTools, TEnvelopeEntity, kUnit)
void TTools::DeclareProperties(ClassBuilder&) {}

RUXA_DEFINE_CLASS(TToolProperties, TOwnerElement, kUnit)
void TToolProperties::DeclareProperties(ClassBuilder&) {}

// ---------------------------------------------------------------------------------------------
// TTool

RUXA_DEFINE_CLASS(TTool, TOwnerEntity, kUnit)

void TTool::DeclareProperties(ClassBuilder& b) {
    b.Object("Input", &TTool::GetInput, &TTool::SetInput);
    b.Object("Output", &TTool::GetOutput, &TTool::SetOutput);
    b.Bool("Busy", &TTool::GetBusy, &TTool::SetBusy);
    b.Bool("Idle", &TTool::GetIdle, &TTool::SetIdle);
    b.Bool("ZeroActivity", &TTool::GetZeroActivity, &TTool::SetZeroActivity);
    b.Bool("HighActivity", &TTool::GetHighActivity, &TTool::SetHighActivity);
    b.Bool("InProgress", &TTool::GetInProgress, &TTool::SetInProgress);
    b.Bool("BreakWork", &TTool::GetBreakWork, &TTool::SetBreakWork);
    b.Bool("DynamicTool", &TTool::DynamicTool);
    b.Object("SelfModel", &TTool::GetSelfModel, &TTool::SetSelfModel);
    b.Integer("Error", &TTool::Error);
    b.Object("NextParameter", nullptr, &TTool::SetNextParameter).NotStored();
    b.Bool("NoProgress", &TTool::GetNoProgress, &TTool::SetNoProgress);
}

TTool::~TTool() {
    // The end of an interrupted progress run is still reported; the message loop is not run from
    // a destructor.
    if (GetInProgress()) {
        PostTo(13, nullptr, nullptr);
        setFlag(kInProgress, false);
    }
}

void TTool::HandleMessage(TKadexMessage*& msg, bool& handled) {
    handled = false;
    TOwnerEntity::HandleMessage(msg, handled);
    if (handled || !msg) return;
    switch (msg->Message) {
    case 0:
        HandleCode0(msg, handled);
        break;
    case 1:
        HandleToolDone(msg, handled);
        break;
    case 2:
        HandleRequest(msg, handled);
        break;
    case 3:
        HandleFinished(msg, handled);
        break;
    default:
        break;
    }
}

TParameters* TTool::GetParameters() {
    if (!parameters_ || IndexOf(parameters_) < 0) {
        parameters_ = new TParameters;
        SetNextElement(parameters_);
    }
    return parameters_;
}

void TTool::SetParameters(TParameters* parameters) {
    if (parameters_ && IndexOf(parameters_) < 0) parameters_ = nullptr;
    if (parameters == parameters_) return;
    if (parameters_) FreeElement(parameters_);
    parameters_ = parameters;
    if (parameters) SetNextElement(parameters);
}

TElement* TTool::GetParameter(std::string_view name) {
    if (!parameters_ || IndexOf(parameters_) < 0) return nullptr;
    return FindAliased(*parameters_, name);
}

void TTool::SetParameter(const std::string& name, TElement* element) {
    SetAliased(*GetParameters(), name, element);
}

void TTool::SetBreakWork(bool value) {
    if (value)
        setFlag(kBreakWork, true);
    else
        setFlag(kBreakWork | kBreakWork2, false);
}

void TTool::Execute() {
    setFlag(kPending, true);
}

bool TTool::CanExecute() {
    return true;
}

bool TTool::EnterZeroActivity() {
    setFlag(kZeroActivity, true);
    return !GetHighActivity();
}

void TTool::LeaveZeroActivity() {
    setFlag(kZeroActivity, false);
}

void TTool::SetHighActivity(bool v) {
    setFlag(kHighActivity, v);
    if (!v && GetZeroActivity()) PostTo(30, nullptr, nullptr);
}

void TTool::ApplyModel() {
    TToolModel* model = GetSelfModel();
    if (!model) {
        PostError("Tool: " + GetName() + " class: " + ClassName() + " Has no model!");
        return;
    }
    DynamicTool = model->DynamicTool;
    if (TModelProperties* props = model->FindModelProperties()) {
        std::vector<TElement*> items = props->Elements();
        for (TElement* e : items) {
            auto* pm = dynamic_cast<TPropertyModel*>(e);
            if (!pm) continue;
            if (!pm->LinkOnly) SetPropertyAsString(pm->GetName(), pm->Value);
            if (!pm->GetNoLinks()) {
                std::vector<TElement*> links = pm->GetLinks()->Elements();
                for (TElement* l : links) ApplyModelLink(dynamic_cast<TModelLink*>(l));
            }
        }
    }
    if (!model->GetNoLinks()) {
        std::vector<TElement*> links = model->GetLinks()->Elements();
        for (TElement* l : links) ApplyModelLink(dynamic_cast<TModelLink*>(l));
    }
}

void TTool::StoreToModel() {
    TToolModel* model = GetSelfModel();
    if (!model) return;
    if (TModelProperties* props = model->FindModelProperties())
        for (TElement* e : props->Elements())
            if (auto* pm = dynamic_cast<TPropertyModel*>(e)) pm->Value = GetPropertyAsString(pm->GetName());
}

void TTool::HandleCode0(TKadexMessage*&, bool&) {}

void TTool::HandleRequest(TKadexMessage*&, bool&) {
    if (!CanExecute()) return;
    setFlag(kPending, false);
    PostToOwners(1, nullptr);
}

void TTool::HandleToolDone(TKadexMessage*&, bool&) {}
void TTool::HandleFinished(TKadexMessage*&, bool&) {}

std::string TTool::GetParameterName(int) const {
    return {};
}

void TTool::SetParameterByIndex(int index, const std::string& text) {
    std::string name = GetParameterName(index);
    if (!name.empty()) SetPropertyAsString(name, text);
}

void TTool::SetNextParameter(TElement* element) {
    if (element) SetParameter(element->GetName(), element);
}

void TTool::AddParameterElement(TElement* element) {
    GetParameters()->SetNextElement(element);
}

void TTool::FreeParameterElement(TElement* element) {
    GetParameters()->FreeElement(element);
}

void TTool::StartProgress(const std::string& processName, int32_t min, int32_t max) {
    if (GetNoProgress() || !IsMainThread()) return;
    auto* msg = new TProgressMessage(10, this, nullptr, nullptr);
    msg->ProcessName = processName;
    msg->MinProgress = min;
    msg->MaxProgress = max;
    msg->PostNow();
    setFlag(kInProgress, true);
    dialogs().processMessages();
}

void TTool::ProgressPosition(int32_t position) {
    if (!GetInProgress()) return;
    auto* msg = new TProgressMessage(11, this, nullptr, nullptr);
    msg->Progress = position;
    msg->PostNow();
}

void TTool::ProgressText(const std::string& text) {
    if (GetInProgress()) PostTextMessage(14, text, nullptr);
}

void TTool::EndProgress() {
    if (!GetInProgress()) return;
    PostTo(13, nullptr, nullptr);
    setFlag(kInProgress, false);
    dialogs().processMessages();
}

TToolModel* TTool::GetSelfModel() const {
    return static_cast<TToolModel*>(FirstOfClass(TToolModel::StaticClass()));
}

void TTool::SetSelfModel(TToolModel* model) {
    TToolModel* old = GetSelfModel();
    if (old == model) return;
    if (old) FreeElement(old);
    if (model) SetNextElement(model);
}

RUXA_DEFINE_CLASS(TResultTool, TTool, kUnit)
void TResultTool::DeclareProperties(ClassBuilder& b) {
    b.String("Result", &TResultTool::Result);
}

RUXA_DEFINE_CLASS(TBooleanTool, TTool, kUnit)
void TBooleanTool::DeclareProperties(ClassBuilder& b) {
    b.Bool("Result", &TBooleanTool::Result);
}

// ---------------------------------------------------------------------------------------------
// TTechnology

RUXA_DEFINE_CLASS(TTechnology, TTool, kUnit)

void TTechnology::DeclareProperties(ClassBuilder& b) {
    b.Object("ActiveTool", &TTechnology::GetActiveTool, &TTechnology::SetActiveTool);
    b.Object("ToolToAdd", nullptr, &TTechnology::SetToolToAdd).NotStored();
    b.Object("NewToolByModel", nullptr, &TTechnology::SetNewToolByModel).NotStored();
    b.Object("ToolToFree", nullptr, &TTechnology::SetToolToFree).NotStored();
    b.Object("ToolToRemove", nullptr, &TTechnology::SetToolToRemove).NotStored();
}

TTools* TTechnology::GetTools() {
    if (!tools_ || IndexOf(tools_) < 0) {
        tools_ = new TTools;
        SetNextElement(tools_);
    }
    return tools_;
}

TTool* TTechnology::GetTool(int index) {
    return dynamic_cast<TTool*>(GetTools()->GetElement(index));
}

TTool* TTechnology::GetActiveTool() {
    if (activeIndex_ < 0 || activeIndex_ > GetTools()->GetLastIndex()) return nullptr;
    try {
        return GetTool(activeIndex_);
    } catch (...) {
        return nullptr;
    }
}

void TTechnology::SetActiveTool(TTool* tool) {
    SetActiveIndex(GetTools()->IndexOf(tool));
}

void TTechnology::SetActiveIndex(int32_t index) {
    activeIndex_ = index < 0 || index >= GetTools()->GetCount() ? -1 : index;
}

TTool* TTechnology::AddTool(TTool* tool) {
    GetTools()->SetNextElement(tool);
    return tool;
}

TTool* TTechnology::CreateToolFromModel(TToolModel* model) {
    if (!model || model->ElementClassName.empty()) return nullptr;
    const std::string& className = model->ElementClassName;
    ClassRef cls = FindKadexClass(className);
    if (!cls) {
        PostError("Unknown class: " + className);
        return nullptr;
    }
    if (!cls->InheritsFrom(TTool::StaticClass())) {
        PostError("Class: " + className + " is not a Tool");
        return nullptr;
    }
    auto* tool = static_cast<TTool*>(cls->Create());
    tool->SetName(model->GetName());
    AddTool(tool);
    if (!model->AttachToPropertyName.empty())
        SetPropertyAsInteger(model->AttachToPropertyName, ObjectHandle(tool));
    tool->SetSelfModel(model);
    tool->ApplyModel();
    return tool;
}

TElement* TTechnology::AddNewTool(std::string_view className, const std::string& name) {
    return GetTools()->AddNew(className, name);
}

TTool* TTechnology::InsertTool(int index, TTool* tool) {
    GetTools()->InsertElement(index, tool);
    return tool;
}

void TTechnology::SetToolToRemove(TTool* tool) {
    GetTools()->SetElementToRemove(tool);
}

void TTechnology::FreeTool(TElement* tool) {
    GetTools()->FreeElement(tool);
}

bool TTechnology::CanExecute() {
    TTools* tools = GetTools();
    for (int i = 0; i < tools->GetCount(); ++i)
        if (auto* t = dynamic_cast<TTool*>(tools->GetElement(i)); t && !t->CanExecute()) return false;
    return true;
}

bool TTechnology::EnterZeroActivity() {
    bool result = TTool::EnterZeroActivity();
    TTools* tools = GetTools();
    for (int i = 0; i < tools->GetCount(); ++i)
        if (auto* t = dynamic_cast<TTool*>(tools->GetElement(i))) result = t->EnterZeroActivity() && result;
    return result;
}

void TTechnology::LeaveZeroActivity() {
    TTool::LeaveZeroActivity();
    TTools* tools = GetTools();
    for (int i = 0; i < tools->GetCount(); ++i)
        if (auto* t = dynamic_cast<TTool*>(tools->GetElement(i))) t->LeaveZeroActivity();
}

void TTechnology::ApplyModel() {
    TTool::ApplyModel();
    if (!DynamicTool) CreateModelTools();
}

void TTechnology::CreateModelTools() {
    TToolModel* model = GetSelfModel();
    if (!model || model->GetNoModelTools()) return;
    std::vector<TElement*> toolModels = model->FindModelTools()->Elements();
    for (TElement* e : toolModels)
        if (auto* tm = dynamic_cast<TToolModel*>(e)) CreateToolFromModel(tm);
}

void TTechnology::ReleaseTools() {
    StoreToModel();
    GetTools()->FreeAll();
}

void TTechnology::StoreToModel() {
    TTool::StoreToModel();
    TTools* tools = GetTools();
    for (int i = 0; i < tools->GetCount(); ++i)
        if (auto* t = dynamic_cast<TTool*>(tools->GetElement(i))) t->StoreToModel();
}

void TTechnology::HandleToolDone(TKadexMessage*& msg, bool& handled) {
    if (msg) FreeTool(msg->Sender);
    handled = true;
}

// ---------------------------------------------------------------------------------------------
// Sequential and selecting technologies

RUXA_DEFINE_CLASS(TSeqTechnology, TTechnology, kUnit)
void TSeqTechnology::DeclareProperties(ClassBuilder&) {}

void TSeqTechnology::Execute() {
    TTool::Execute();
    if (IsEmpty()) return;
    TTools* tools = GetTools();
    for (int i = 0; i < tools->GetCount(); ++i) {
        auto* tool = dynamic_cast<TTool*>(tools->GetElement(i));
        if (!tool) continue;
        SetActiveIndex(i);
        tool->SetParameters(GetParameters());
        tool->SetInput(GetInput());
        tool->Execute();
        SetOutput(tool->GetOutput());
        SetInput(GetOutput());
    }
}

RUXA_DEFINE_CLASS(TSelectTechnology, TTechnology, kUnit)

void TSelectTechnology::DeclareProperties(ClassBuilder& b) {
    b.Object("ElseTool", &TSelectTechnology::GetElseTool, &TSelectTechnology::SetElseTool);
    b.Integer("SelIndex", &TSelectTechnology::SelIndex);
}

void TSelectTechnology::SetElseTool(TTool* tool) {
    if (!tool) return;
    ElseTool = tool;
    SetNextElement(tool);
}

void TSelectTechnology::Execute() {
    TTool* candidate = nullptr;
    TTools* tools = GetTools();
    if (SelIndex >= 0 && SelIndex < tools->GetCount())
        candidate = dynamic_cast<TTool*>(tools->GetElement(SelIndex));
    if (!candidate && ElseTool && IndexOf(ElseTool) >= 0) candidate = ElseTool;
    if (!candidate) return;
    candidate->SetInput(GetInput());
    candidate->Execute();
    SetOutput(candidate->GetOutput());
}

void registerToolClasses() {
    for (ClassRef c : {TProgressMessage::StaticClass(), TToolProperties::StaticClass(), TTool::StaticClass(),
                       TResultTool::StaticClass(), TBooleanTool::StaticClass(), TTechnology::StaticClass(),
                       TSeqTechnology::StaticClass(), TSelectTechnology::StaticClass()})
        RegisterKadexClass(c);
}

} // namespace ruxa

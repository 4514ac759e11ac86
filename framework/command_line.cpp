/*
 * Runs command lines, singly or as a script, against a tree of elements. Execute prefers a set
 * line, then a loaded script, then the file; a script runs in one loop, or in SmartMode one line
 * per posted message 23. A script line first passes ParseFlowLine, which may move the line index,
 * and then, if it is a command, ExecuteLine, which lists a value or assigns the right operand to
 * the left. The operands and output_ are shared by these steps and cleared for each command.
 * Elements that may vanish meanwhile are kept as handles and looked up again.
 */
#include "framework/command_line.h"

#include <algorithm>
#include <memory>

#include "framework/expr_parser.h"
#include "framework/flow_info.h"
#include "framework/framework_messages.h"
#include "framework/kadex_classes.h"
#include "framework/object_handles.h"
#include "framework/property_access.h"
#include "framework/string_helpers.h"
#include "framework/string_lists.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ruxa {

namespace {

constexpr const char* kUnit = "CommandLine";
// Scripts that run inside one another (CALL, DOIT, tool calls); deeper nesting is refused, so a
// script that calls itself ends with an error instead of exhausting the stack.
constexpr size_t kMaxNesting = 32;

// The interpreters whose lines are being executed now, outermost first.
std::vector<const TCommandLine*>& runningInterpreters() {
    static std::vector<const TCommandLine*> running;
    return running;
}

// Pushes on entry and pops on every way out, exceptions included. Scopes nest strictly, so the
// last entry is the one this scope pushed.
struct RunningScope {
    explicit RunningScope(const TCommandLine* cl) { runningInterpreters().push_back(cl); }
    ~RunningScope() { runningInterpreters().pop_back(); }
};

// Element (or the element an envelope stands for) holds `x`, directly or through its owners.
bool holdsTransitively(const TElement* element, const TElement* x) {
    // Walks upwards from x through owners and envelope holders until it meets element. The seen
    // list ends the walk when owners form a cycle. x itself is not compared at the start, so
    // callers test equality themselves.
    std::vector<const TElement*> todo{x}, seen;
    while (!todo.empty()) {
        const TElement* c = todo.back();
        todo.pop_back();
        if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
        seen.push_back(c);
        auto visit = [&](const TElement* owner) {
            if (!owner) return false;
            if (owner == element) return true;
            todo.push_back(owner);
            return false;
        };
        for (int i = 0; i < c->GetOwnersCount(); ++i)
            if (visit(c->GetOwner(i))) return true;
        if (auto* env = dynamic_cast<const TEnvelopeEntity*>(c))
            if (visit(env->Holder())) return true;
    }
    return false;
}

TEntity* asEntity(TElement* e) {
    return dynamic_cast<TEntity*>(e);
}

// The lines of a script text, without their line ends (CR LF, LF or CR).
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // Steps over CR LF as one line end, so a, CR LF, LF, b yields "a", an empty line and "b".
        // Empty lines are kept, so indexes match the lines of the file, but a final line end adds
        // none.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

} // namespace

RUXA_DEFINE_CLASS(TElementVar, TPointerElement, kUnit)
void TElementVar::DeclareProperties(ClassBuilder&) {}

RUXA_DEFINE_CLASS(TCommandLine, TTool, kUnit)

void TCommandLine::DeclareProperties(ClassBuilder& b) {
    b.String("Line", &TCommandLine::GetLine, &TCommandLine::SetLine);
    b.String("NextLine", nullptr, &TCommandLine::SetNextLine).NotStored();
    b.String("ActualDirectory", &TCommandLine::GetActualDirectory, &TCommandLine::SetActualDirectory);
    b.String("FileName", &TCommandLine::GetFileName, &TCommandLine::SetFileName);
    b.Object("Vars", &TCommandLine::GetVars).NotStored();
    b.Object("FlowInfos", &TCommandLine::GetFlowInfos).NotStored();
    b.Object("LastFlowInfo", &TCommandLine::GetLastFlowInfo).NotStored();
    b.Object("ActualVar", &TCommandLine::GetActualVar, &TCommandLine::SetActualVar).NotStored();
    b.Bool("ByDDE", &TCommandLine::ByDDE);
    b.Bool("SmartMode", &TCommandLine::SmartMode);
}

TCommandLine::TCommandLine() = default; // handle 0: the active element is the world

TCommandLine::~TCommandLine() = default;

void TCommandLine::HandleMessage(TKadexMessage*& msg, bool& handled) {
    handled = false;
    TTool::HandleMessage(msg, handled);
    if (!handled && msg && msg->Message == 23) StepLine();
}

void TCommandLine::SetInput(TElement* element) {
    TTool::SetInput(element);
    if (element) SetActiveElement(element);
}

std::string TCommandLine::GetParameterName(int index) const {
    switch (index) {
    case 0:
        return "FileName";
    case 1:
        return "ActualDirectory";
    default:
        return {};
    }
}

void TCommandLine::SetActualDirectory(const std::string& dir) {
    // loadScriptFile joins directory and file name with nothing between them, so the directory has
    // to carry its own separator.
    std::string d = dir, result;
    IncludeBackslash(d, result);
    actualDirectory_ = result;
}

void TCommandLine::SetFileName(const std::string& name) {
    // Execute looks at the line and the loaded script before the file name, so both must be
    // emptied for the new file to be read.
    line_.clear();
    script_.clear();
    fileName_ = name;
}

TOwnerEntity* TCommandLine::GetVars() {
    if (!vars_ || IndexOf(vars_) < 0) {
        vars_ = new TOwnerEntity;
        vars_->SetName("VAR:");
        SetNextElement(vars_);
    }
    return vars_;
}

TOwnerEntity* TCommandLine::GetFlowInfos() {
    if (!flowInfos_ || IndexOf(flowInfos_) < 0) {
        flowInfos_ = new TOwnerEntity;
        flowInfos_->SetName("Flow_Infos");
        SetNextElement(flowInfos_);
    }
    return flowInfos_;
}

TFlowInfo* TCommandLine::GetLastFlowInfo() const {
    // Unlike GetFlowInfos this creates nothing: a missing or empty list gives null.
    if (!flowInfos_ || IndexOf(flowInfos_) < 0 || flowInfos_->GetCount() == 0) return nullptr;
    return dynamic_cast<TFlowInfo*>(flowInfos_->GetElement(flowInfos_->GetLastIndex()));
}

TTypeElement* TCommandLine::GetActualVar() const {
    return dynamic_cast<TTypeElement*>(ObjectFromHandle(actualVarHandle_));
}

void TCommandLine::SetActualVar(TTypeElement* var) {
    actualVarHandle_ = ObjectHandle(var);
}

TElement* TCommandLine::GetActiveElement() const {
    // A handle that no longer yields an object falls back to the world, so an active element that
    // is gone needs no clean-up here.
    if (TElement* e = ObjectFromHandle(activeHandle_)) return e;
    return GlobalWorld();
}

void TCommandLine::SetActiveElement(TElement* element) {
    activeHandle_ = ObjectHandle(element);
}

// ---------------------------------------------------------------------------------------------
// Runs

void TCommandLine::Execute() {
    if (running_) {
        // Started again from inside its own run (the message loop runs between lines): the run
        // goes on undisturbed.
        ReportError(framework_messages::AlreadyRunning(), 2);
        return;
    }
    lineIndex_ = 0;
    output_.clear();
    running_ = true;
    RunningScope scope(this);
    try {
        // The scope above has already counted this run, so 32 interpreters may be nested and the
        // 33rd throws. The catch below reports it, and the calling script can go on.
        if (runningInterpreters().size() > kMaxNesting) throw EScriptError(framework_messages::TooDeep());
        if (!line_.empty()) {
            ExecuteLine();
        } else if (!script_.empty()) {
            RunScript();
        } else if (!fileName_.empty()) {
            if (loadScriptFile())
                RunScript();
            else
                ReportError(framework_messages::ScriptNotFound(actualDirectory_ + fileName_), 1);
        }
    } catch (const std::exception& e) {
        reportException(e);
    }
    // Reached after a caught exception too; if the flag stayed set, every later run would be
    // refused.
    running_ = false;
}

bool TCommandLine::loadScriptFile() {
    std::optional<std::string> path = resolvePath(actualDirectory_ + fileName_);
    if (!path || !fileExists(*path)) return false;
    std::optional<std::string> bytes = tryReadFile(*path);
    if (!bytes) return false;
    // The file's bytes are read as code page 1250 and held as UTF-8. On a failure above, script_
    // is left unchanged.
    script_ = splitLines(cp1250ToUtf8(*bytes));
    return true;
}

void TCommandLine::reportException(const std::exception& e) {
    ReportError(framework_messages::ScriptError(fileName_, lineIndex_ + 1, line_, e.what()), 2);
}

void TCommandLine::RunScript() {
    GetFlowInfos()->FreeAll();
    // In SmartMode only the first step is posted here. Execute then returns and clears running_,
    // and the lines run later from StepLine, which raises the flag around each one.
    if (SmartMode) {
        SetBusy(true);
        lineIndex_ = 0;
        PostTo(23, this, nullptr);
        return;
    }
    int32_t i = 0;
    while (i < static_cast<int32_t>(script_.size())) {
        lineIndex_ = i;
        line_ = script_[static_cast<size_t>(i)];
        if (line_.empty()) {
            ++i;
            continue;
        }
        // ParseFlowLine has to move i, since nothing else in the loop does so for a non-empty
        // line; its result tells whether the line is also a command to execute.
        if (ParseFlowLine(i)) ExecuteLine();
        if (GetBreakWork()) {
            SetBreakWork(false);
            break;
        }
        dialogs().processMessages();
    }
    lineIndex_ = 0;
    // A leftover line would win over the script in the next Execute and run alone.
    line_.clear();
}

void TCommandLine::StepLine() {
    const auto count = static_cast<int32_t>(script_.size());
    if (GetBreakWork()) {
        SetBreakWork(false);
        finishStepping();
        return;
    }
    while (lineIndex_ < count && script_[static_cast<size_t>(lineIndex_)].empty()) ++lineIndex_;
    if (lineIndex_ >= count) {
        finishStepping();
        return;
    }
    line_ = script_[static_cast<size_t>(lineIndex_)];
    {
        running_ = true;
        RunningScope scope(this);
        try {
            // A local copy is handed over, so lineIndex_ still names the failing line when an
            // exception is reported.
            int32_t i = lineIndex_;
            if (ParseFlowLine(i)) ExecuteLine();
            lineIndex_ = i;
        } catch (const std::exception& e) {
            reportException(e);
            // Moves past the end, so the message posted below finds no line and ends the run: with
            // 10 lines and a failure at index 3, the index becomes 10.
            lineIndex_ = count;
        }
        running_ = false;
    }
    PostTo(23, this, nullptr);
}

void TCommandLine::finishStepping() {
    lineIndex_ = 0;
    line_.clear();
    SetBusy(false);
    if (TWorld* world = GlobalWorld())
        if (TTechnology* main = world->GetMainTool()) PostTo(3, main, nullptr);
}

void TCommandLine::ReportError(const std::string& message, int code) {
    if (ByDDE)
        AddOutputLine("ERROR " + std::to_string(code) + ": " + message);
    else
        dialogs().showMessage(message);
}

std::string TCommandLine::LineLocation() const {
    return framework_messages::LineLocation(fileName_, lineIndex_, line_);
}

TElement* TCommandLine::CreateByClassName(std::string_view className, const std::string& name) {
    ClassRef cls = FindKadexClass(className);
    if (!cls) {
        dialogs().showMessage(framework_messages::UnregisteredClass(std::string(className)) + LineLocation());
        return nullptr;
    }
    TElement* e = cls->Create();
    e->SetName(name);
    return e;
}

// ---------------------------------------------------------------------------------------------
// One command line

void TCommandLine::ExecuteLine() {
    // Errors sent to ReportError end only this line and the script goes on, while an exception
    // that leaves this method ends the whole run.
    activeAssignment_ = false;
    output_.clear();
    left_.Clear();
    right_.Clear();
    std::string left, right;
    bool hasValue = SplitNameValue(line_, left, right);
    if (upperAscii(left) == "ACTIVEELEMENT") {
        activeAssignment_ = true;
        if (!hasValue) {
            ReportError(framework_messages::ActiveWithoutValue(line_), 3);
            return;
        }
    } else {
        ParseOperand(left, left_);
    }
    if (!hasValue) {
        ListValue(left_);
        return;
    }
    // The right side may free what the left side named.
    const int32_t leftObject = ObjectHandle(left_.Object), leftVariable = ObjectHandle(left_.Variable);
    ParseOperand(right, right_);
    left_.Object = ObjectFromHandle(leftObject);
    left_.Variable = dynamic_cast<TTypeElement*>(ObjectFromHandle(leftVariable));
    // The variable branch below uses left_.Variable without a null test, so the flag must fall
    // with the variable.
    if (left_.IsVariable && !left_.Variable) left_.IsVariable = false;

    if (activeAssignment_) {
        if (right_.IsList) {
            ReportError(framework_messages::ActiveList(line_), 4);
            return;
        }
        TElement* target = right_.Object;
        if (!right_.Name.empty()) {
            // A property holding an object is tried first, then an element of that name inside the
            // right-hand object.
            target = right_.Object ? GetObjectProperty(*right_.Object, right_.Name) : nullptr;
            if (!target)
                if (TEntity* entity = asEntity(right_.Object)) target = entity->ElementByName(right_.Name);
        }
        if (!target) {
            // Without a name, a path that ends at no object (a search that found nothing).
            ReportError(framework_messages::ObjectNotFound(right_.Name.empty() ? right : right_.Name), 5);
            return;
        }
        SetActiveElement(target);
        return;
    }

    // The right side counts as an object when it is a pointer variable, or a path with no property
    // name that is neither text nor variable. Otherwise ListValue fills output_ and its first line
    // becomes the value.
    const bool isObject =
        (right_.IsVariable && right_.Variable && right_.Variable->GetTyp() == TType::Pointer) ||
        (right_.Name.empty() && !right_.IsText && !right_.IsVariable);
    TElement* objectValue = isObject ? right_.Object : nullptr;
    std::string value;
    if (!isObject) {
        ListValue(right_);
        value = FirstOutputLine();
    }

    if (left_.IsList) {
        TEntity* entity = asEntity(left_.Object);
        if (!entity) {
            ReportError(framework_messages::ListBaseNotEntity(line_), 7);
            return;
        }
        if (left_.Name.empty()) {
            ReportError(framework_messages::BadLeftSide(line_), 9);
            return;
        }
        // Handles are collected before the first assignment, because an assignment may change the
        // element list or free one of its members; one that is gone is skipped.
        std::vector<int32_t> items;
        for (TElement* e : entity->Elements()) items.push_back(ObjectHandle(e));
        for (int32_t h : items)
            if (TElement* e = ObjectFromHandle(h)) assignTo(e, left_.Name, value, objectValue, isObject);
        return;
    }
    if (left_.IsVariable) {
        if (isObject) {
            if (auto* pointer = dynamic_cast<TPointerElement*>(left_.Variable))
                pointer->SetElement(objectValue);
            else
                ReportError(framework_messages::VariableNotElement(line_), 8);
            return;
        }
        // Caught here so that a refused text costs one line, not the rest of the script.
        try {
            left_.Variable->SetAsString(value);
        } catch (const std::exception&) {
            ReportError(framework_messages::ValueRefused(line_), 8);
        }
        return;
    }
    if (!left_.Object || left_.Name.empty()) {
        ReportError(framework_messages::BadLeftSide(line_), 9);
        return;
    }
    assignTo(left_.Object, left_.Name, value, objectValue, isObject);
}

bool TCommandLine::assignTo(TElement* object, const std::string& name, const std::string& value,
                            TElement* objectValue, bool isObject) {
    // An object wins over a list, and a list over plain text. The list case reads right_ and
    // output_, so this must run before either is cleared for another command.
    if (isObject) return SetObjectPropertyByName(*object, name, objectValue);
    if (right_.IsList) {
        // A list value: a new string list of every output line. A property that refuses it leaves
        // it to nobody, so it is freed; one that takes it decides its life.
        auto list = std::make_unique<TStringListElement>(output_);
        if (!SetObjectPropertyByName(*object, name, list.get())) return false;
        list.release();
        return true;
    }
    return object->SetPropertyAsString(name, value);
}

bool TCommandLine::EvaluateScriptCondition(std::string_view conditionText) {
    if (conditionText.empty()) return false;
    TCondCreator creator;
    creator.Command = std::string(conditionText);
    creator.SetVars(GetVars());
    creator.Execute();
    // Takes over the creator's output; when there is none, the answer is false. Variable 0 of the
    // condition is then set to the active element.
    std::unique_ptr<TCondition> condition(static_cast<TCondition*>(creator.GetOutput()));
    if (!condition) return false;
    condition->SetVar(0, GetActiveElement());
    return condition->IsTrue();
}

bool TCommandLine::isProtected(const TElement* element) const {
    if (!element) return false;
    if (element == GlobalWorld() || element == KadexClasses() || element == this) return true;
    // When script A calls B, both are in this list while B runs, so A and whatever holds it stay
    // protected as well. This interpreter is tested separately below, since it need not be
    // running.
    for (const TCommandLine* running : runningInterpreters())
        if (element == running || holdsTransitively(element, running)) return true;
    return holdsTransitively(element, this);
}

TElement* TCommandLine::firstProtectedIn(const TEntity& entity) const {
    // Looks at direct elements only; isProtected finds deeper interpreters by walking up from
    // them.
    for (TElement* e : entity.Elements())
        if (isProtected(e)) return e;
    return nullptr;
}

void registerScriptClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterKadexClass(TCommandLine::StaticClass());
}

} // namespace ruxa

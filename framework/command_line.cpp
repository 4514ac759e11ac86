#include "framework/command_line.h"

#include <algorithm>
#include <memory>

#include "framework/expr_parser.h"
#include "framework/flow_info.h"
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

const DelimiterSet kOperandDelimiters("\"'(),.:");
const DelimiterSet kArgumentDelimiters("(),");
const DelimiterSet kAfterCallDelimiters("\"'(),.");

// The texts the interpreter reports.
namespace text {
std::string activeWithoutValue(const std::string& line) {
    return "Chyba .. nastavení aktivního elementu: " + line;
}
std::string activeList(const std::string& line) {
    return "Chyba .. jako aktivní element nelze přiřadit seznam (klíčové slovo ELEMENT nahraďte názvem "
           "property): " +
           line;
}
std::string objectNotFound(const std::string& name) {
    return "Chyba .. Nemohu nalézt objekt " + name;
}
std::string listBaseNotEntity(const std::string& line) {
    return "Chyba .. Základ seznamu na levé straně není entita (nebo je objekt poškozen) : " + line;
}
std::string variableNotElement(const std::string& line) {
    return "Proměnná na levé straně není element: " + line;
}
std::string valueRefused(const std::string& line) {
    return "Chyba .. výsledek na pravé straně výrazu: " + line;
}
std::string badLeftSide(const std::string& line) {
    return "Chyba .. Chybný objekt nebo properta na levé straně výrazu : " + line;
}
std::string scriptNotFound(const std::string& path) {
    return "Skriptový soubor " + path + " nenalezen !";
}
std::string wrongObject(int position, const char* what) {
    return "Objekt na pozici " + std::to_string(position) + " " + what;
}
std::string syntaxError(int position, const std::string& detail) {
    return "Syntaktická chyba - na pozici " + std::to_string(position) + " " + "očekávám " + detail;
}
std::string cannotFree(const TElement& e) {
    return "Chyba .. objekt " + e.GetName() + " potřebuje běžící skript, nelze jej uvolnit";
}
const char* kAlreadyRunning = "Chyba .. skript už běží, nelze jej spustit znovu";
const char* kTooDeep = "Chyba .. příliš mnoho skriptů spuštěných v sobě";
} // namespace text

// The character position of a 1-based byte position in UTF-8 text.
int characterPosition(std::string_view s, int bytePos) {
    int chars = 0;
    for (int i = 0; i < bytePos - 1 && i < static_cast<int>(s.size()); ++i)
        if ((static_cast<unsigned char>(s[static_cast<size_t>(i)]) & 0xC0) != 0x80) ++chars;
    return chars + 1 + std::max(0, bytePos - 1 - static_cast<int>(s.size()));
}

// The interpreters whose lines are being executed now, outermost first.
std::vector<const TCommandLine*>& runningInterpreters() {
    static std::vector<const TCommandLine*> running;
    return running;
}

struct RunningScope {
    explicit RunningScope(const TCommandLine* cl) { runningInterpreters().push_back(cl); }
    ~RunningScope() { runningInterpreters().pop_back(); }
};

// Element (or the element an envelope stands for) holds `x`, directly or through its owners.
bool holdsTransitively(const TElement* element, const TElement* x) {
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

// Lines of a script file (cp1250), without their line ends.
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
    std::string d = dir, result;
    IncludeBackslash(d, result);
    actualDirectory_ = result;
}

void TCommandLine::SetFileName(const std::string& name) {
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
    if (TElement* e = ObjectFromHandle(activeHandle_)) return e;
    return GlobalWorld();
}

void TCommandLine::SetActiveElement(TElement* element) {
    activeHandle_ = ObjectHandle(element);
}

// ---------------------------------------------------------------------------------------------
// Runs

void TCommandLine::Execute() {
    lineIndex_ = 0;
    output_.clear();
    if (running_) {
        // Started again from inside its own run (the message loop runs between lines).
        ReportError(text::kAlreadyRunning, 2);
        return;
    }
    running_ = true;
    RunningScope scope(this);
    try {
        if (runningInterpreters().size() > kMaxNesting) throw EScriptError(text::kTooDeep);
        if (!line_.empty()) {
            ExecuteLine();
        } else if (!script_.empty()) {
            RunScript();
        } else if (!fileName_.empty()) {
            if (loadScriptFile())
                RunScript();
            else
                ReportError(text::scriptNotFound(actualDirectory_ + fileName_), 1);
        }
    } catch (const std::exception& e) {
        reportException(e);
    }
    running_ = false;
}

bool TCommandLine::loadScriptFile() {
    std::optional<std::string> path = resolvePath(actualDirectory_ + fileName_);
    if (!path || !fileExists(*path)) return false;
    std::optional<std::string> bytes = tryReadFile(*path);
    if (!bytes) return false;
    script_ = splitLines(cp1250ToUtf8(*bytes));
    return true;
}

void TCommandLine::reportException(const std::exception& e) {
    ReportError("Soubor " + fileName_ + ", řádek.č." + std::to_string(lineIndex_ + 1) + ":\r\n\"" + line_ +
                    "\"\r\r\nChyba: " + e.what(),
                2);
}

void TCommandLine::RunScript() {
    GetFlowInfos()->FreeAll();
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
        if (ParseFlowLine(i)) ExecuteLine();
        if (GetBreakWork()) {
            SetBreakWork(false);
            break;
        }
        dialogs().processMessages();
    }
    lineIndex_ = 0;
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
            int32_t i = lineIndex_;
            if (ParseFlowLine(i)) ExecuteLine();
            lineIndex_ = i;
        } catch (const std::exception& e) {
            reportException(e);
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
    return "\r\n" + fileName_ + " ř.č." + std::to_string(lineIndex_) + "\r\n" + line_;
}

TElement* TCommandLine::CreateByClassName(std::string_view className, const std::string& name) {
    ClassRef cls = FindKadexClass(className);
    if (!cls) {
        dialogs().showMessage("Neregistrovaná třída " + std::string(className) + LineLocation());
        return nullptr;
    }
    TElement* e = cls->Create();
    e->SetName(name);
    return e;
}

// ---------------------------------------------------------------------------------------------
// One command line

void TCommandLine::ExecuteLine() {
    activeAssignment_ = false;
    output_.clear();
    left_.Clear();
    right_.Clear();
    std::string left, right;
    bool hasValue = SplitNameValue(line_, left, right);
    if (upperAscii(left) == "ACTIVEELEMENT") {
        activeAssignment_ = true;
        if (!hasValue) {
            ReportError(text::activeWithoutValue(line_), 3);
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
    if (left_.IsVariable && !left_.Variable) left_.IsVariable = false;

    if (activeAssignment_) {
        if (right_.IsList) {
            ReportError(text::activeList(line_), 4);
            return;
        }
        TElement* target = right_.Object;
        if (!right_.Name.empty()) {
            target = right_.Object ? GetObjectProperty(*right_.Object, right_.Name) : nullptr;
            if (!target)
                if (TEntity* entity = asEntity(right_.Object)) target = entity->ElementByName(right_.Name);
        }
        if (!target) {
            // Without a name, a path that ends at no object (a search that found nothing).
            ReportError(text::objectNotFound(right_.Name.empty() ? right : right_.Name), 5);
            return;
        }
        SetActiveElement(target);
        return;
    }

    const bool isObject = (right_.IsVariable && right_.Variable && right_.Variable->GetTyp() == TType::Pointer) ||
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
            ReportError(text::listBaseNotEntity(line_), 7);
            return;
        }
        if (left_.Name.empty()) {
            ReportError(text::badLeftSide(line_), 9);
            return;
        }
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
                ReportError(text::variableNotElement(line_), 8);
            return;
        }
        try {
            left_.Variable->SetAsString(value);
        } catch (const std::exception&) {
            ReportError(text::valueRefused(line_), 8);
        }
        return;
    }
    if (!left_.Object || left_.Name.empty()) {
        ReportError(text::badLeftSide(line_), 9);
        return;
    }
    assignTo(left_.Object, left_.Name, value, objectValue, isObject);
}

bool TCommandLine::assignTo(TElement* object, const std::string& name, const std::string& value,
                            TElement* objectValue, bool isObject) {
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

// ---------------------------------------------------------------------------------------------
// Operands

void TCommandLine::ParseOperand(std::string_view text, TPropertyInfo& info) {
    info.Clear();
    info.Object = GetActiveElement();
    if (text.size() > 1 && text[0] == '{') {
        bracedExpression(text, info);
        return;
    }
    bool first = true;
    int pos = 1;
    std::string token;
    while (info.Object) {
        int next = 0;
        char delimiter = 0;
        ScanTokenTrimmed(text, kOperandDelimiters, pos, token, next, delimiter);
        switch (delimiter) {
        case '\0': {
            std::string upper = upperAscii(token);
            if (upper == "VAR") return;
            if (first) {
                if (upper == "WORLD") {
                    info.Object = GlobalWorld();
                    return;
                }
                if (upper == "ACTIVEELEMENT") {
                    info.Object = GetActiveElement();
                    return;
                }
                if (FindVariable(token)) {
                    info.IsVariable = true;
                    info.Variable = GetActualVar();
                    if (auto* pointer = dynamic_cast<TPointerElement*>(info.Variable))
                        info.Object = pointer->GetElement();
                    return;
                }
            }
            info.Name = token;
            return;
        }
        case '"':
        case '\'': {
            // A literal up to the closing quote (or the end); a token before it is dropped.
            std::string_view rest = text.substr(static_cast<size_t>(next - 1));
            std::string_view literal = rest.substr(0, rest.find(delimiter));
            info.Name = delimiter == '"' ? std::string(literal) : TrimBlanks(literal);
            info.IsText = true;
            return;
        }
        case '.':
            stepInto(token, first, info);
            first = false;
            pos = next;
            break;
        case '(':
            callCommand(upperAscii(token), text, next - 1, pos, info);
            if (pos < 0) return;
            first = false;
            break;
        case ':':
            declare(token, text.substr(static_cast<size_t>(next - 1)), info);
            return;
        default: // ')' or ','
            first = false;
            pos = next;
            break;
        }
    }
}

void TCommandLine::stepInto(const std::string& token, bool first, TPropertyInfo& info) {
    std::string upper = upperAscii(token);
    if (upper == "ELEMENT") {
        info.IsList = true;
        return;
    }
    if (first) {
        if (upper == "WORLD") {
            info.Object = GlobalWorld();
            return;
        }
        if (upper == "ACTIVEELEMENT") {
            info.Object = GetActiveElement();
            return;
        }
        if (upper == "SELF") {
            info.Object = this;
            return;
        }
        if (FindVariable(token)) {
            TTypeElement* var = GetActualVar();
            auto* pointer = dynamic_cast<TPointerElement*>(var);
            info.Object = pointer ? pointer->GetElement() : var;
            return;
        }
    }
    TElement* object = info.Object;
    if (TElement* e = GetObjectProperty(*object, token)) {
        info.Object = e;
        return;
    }
    // A property whose text is a reference; a number that names no live object is not followed.
    if (int handle = ParseIntOrZero(object->GetPropertyAsString(token)); handle != 0)
        if (TElement* e = ObjectFromHandle(handle)) {
            info.Object = e;
            return;
        }
    if (TEntity* entity = asEntity(object))
        if (TElement* e = entity->ElementByName(token)) {
            info.Object = e;
            return;
        }
    throw EScriptError("Nemohu nalézt element " + token);
}

// A command or a tool call written as Word(arguments). Pos comes back after what was read, or
// -1 when the operand is finished.
void TCommandLine::callCommand(const std::string& word, std::string_view text, int parenPos, int& pos,
                               TPropertyInfo& info) {
    std::vector<std::string> args;
    int p = parenPos + 1, next = 0;
    char delimiter = 0;
    std::string token;
    do {
        ScanTokenTrimmed(text, kArgumentDelimiters, p, token, next, delimiter);
        if (!token.empty()) args.push_back(token);
        p = next;
    } while (delimiter != ')' && delimiter != '\0');
    const bool closed = delimiter == ')';
    const int reached = closed ? next - 1 : static_cast<int>(text.size()) + 1;
    const std::string a1 = args.empty() ? std::string() : args[0];
    const std::string a2 = args.size() > 1 ? args[1] : a1;
    const int where = characterPosition(text, parenPos);
    auto entity = [&]() -> TEntity* {
        TEntity* e = asEntity(info.Object);
        if (!e) throw EScriptError(text::wrongObject(where, "není Entita"));
        return e;
    };

    if (word == "CLOSE") {
        if (TWorld* world = GlobalWorld())
            if (TTechnology* main = world->GetMainTool()) PostTo(2, main, nullptr);
    } else if (word == "FREE") {
        if (isProtected(info.Object)) throw EScriptError(text::cannotFree(*info.Object));
        delete info.Object;
        info.Object = nullptr;
    } else if (word == "FREEALL") {
        TEntity* e = entity();
        if (TElement* held = firstProtectedIn(*e)) throw EScriptError(text::cannotFree(*held));
        e->FreeAll();
    } else if (word == "DOIT") {
        auto* tool = dynamic_cast<TTool*>(info.Object);
        if (!tool) throw EScriptError(text::wrongObject(where, "není Tool"));
        if (auto* script = dynamic_cast<TCommandLine*>(tool); script && script->running_)
            throw EScriptError(text::kAlreadyRunning);
        tool->SetNoProgress(GetNoProgress());
        tool->Execute();
    } else if (word == "FINDELEMENTBYNAME") {
        info.Object = entity()->ElementByName(a1);
    } else if (word == "FINDELEMENTBYCLASS") {
        ClassRef cls = GetKadexClass(EnsureClassPrefix(a1));
        info.Object = entity()->FirstOfClass(cls);
    } else if (word == "CREATE") {
        ClassRef cls = GetKadexClass(EnsureClassPrefix(a1));
        info.Object = CreateByClassName(cls->name, a2);
    } else if (word == "CREATEELEMENT") {
        ClassRef cls = GetKadexClass(EnsureClassPrefix(a1));
        entity()->AddNew(cls->name, a2);
    } else if (word == "CREATETOOL") {
        ClassRef cls = GetKadexClass(EnsureClassPrefix(a1));
        auto* technology = dynamic_cast<TTechnology*>(info.Object);
        if (!technology) throw EScriptError(text::wrongObject(where, "není Technology"));
        technology->AddNewTool(cls->name, a2);
    } else if (word == "CALL") {
        // A sub-script with its own variables, frames and output, starting where this one stands.
        auto sub = std::make_unique<TCommandLine>();
        sub->SetActiveElement(GetActiveElement());
        sub->SetFileName(ResolveAppPath(a1));
        sub->Execute();
    } else {
        runTool(word, args, where, info);
    }

    if (!closed) throw EScriptError(text::syntaxError(characterPosition(text, reached), " \")\""));
    ScanTokenTrimmed(text, kAfterCallDelimiters, reached + 1, token, next, delimiter);
    if (delimiter == '\0') {
        pos = -1;
    } else if (delimiter == '.') {
        pos = next;
    } else {
        throw EScriptError(text::syntaxError(characterPosition(text, next - 1), "očekávám \".\" nebo nic"));
    }
}

void TCommandLine::runTool(const std::string& word, const std::vector<std::string>& args, int, TPropertyInfo& info) {
    ClassRef cls = FindKadexClass(EnsureClassPrefix(word));
    // Only a tool can be run; any other class is no function either.
    if (!cls || !cls->InheritsFrom(TTool::StaticClass())) throw EScriptError("chybná funkce: " + word);
    std::unique_ptr<TTool> tool(static_cast<TTool*>(cls->Create()));
    tool->SetNoProgress(GetNoProgress());
    tool->SetInput(info.Object ? info.Object : GetActiveElement());
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const int index = static_cast<int>(i);
        TPropertyInfo operand;
        if (arg[0] != '"' && arg[0] != '\'' && arg.find(':') != std::string::npos) {
            std::string head, tail;
            SplitAtChar(arg, ':', head, tail);
            if (!tail.empty() && tail[0] == ':') {
                tool->SetParameterByIndex(index, arg);
            } else {
                ParseOperand(tail, operand);
                tool->SetPropertyAsString(head, OperandText(operand));
            }
            continue;
        }
        ParseOperand(arg, operand);
        const bool plainObject = operand.Object && operand.Name.empty() && !operand.IsText && !operand.IsVariable;
        tool->SetParameterByIndex(index, plainObject ? std::to_string(ObjectHandle(operand.Object))
                                                     : OperandText(operand));
    }
    tool->Execute();
    const int32_t output = ObjectHandle(tool->GetOutput());
    if (auto* result = dynamic_cast<TResultTool*>(tool.get())) {
        info.Name = result->Result;
        info.IsText = true;
    }
    tool.reset();
    // An output that the tool held is gone with it.
    info.Object = ObjectFromHandle(output);
}

void TCommandLine::declare(const std::string& name, std::string_view typeText, TPropertyInfo& info) {
    std::string word = TrimBlanks(typeText.substr(0, typeText.find(';')));
    if (word.empty()) throw EScriptError("Chybná definice proměnné");
    std::string upper = upperAscii(word);
    TType type = TType::Other;
    ClassRef cls = nullptr;
    if (upper == "BOOLEAN")
        type = TType::Boolean;
    else if (upper == "CHAR")
        type = TType::Char;
    else if (upper == "FLOAT")
        type = TType::Float;
    else if (upper == "INTEGER")
        type = TType::Integer;
    else if (upper == "STRING")
        type = TType::String;
    else if (upper[0] == 'T' && (cls = FindKadexClass(word)))
        type = TType::Pointer;
    else
        throw EScriptError("Chybná definice proměnné- Neznámý typ: " + word);
    if (FindVariable(name)) {
        if (GetActualVar()->GetTyp() != type)
            throw EScriptError("Chybná definice proměnné redeklarace jiného typu: " + word);
    } else {
        DeclareVariable(name, type, cls);
    }
    // The operand denotes the variable, so that a declaration may take a value on the same line.
    info.IsVariable = true;
    info.Variable = GetActualVar();
    if (auto* pointer = dynamic_cast<TPointerElement*>(info.Variable)) info.Object = pointer->GetElement();
}

void TCommandLine::bracedExpression(std::string_view text, TPropertyInfo& info) {
    info.IsText = true;
    info.Name = "0";
    std::string_view inner = text.substr(1);
    inner = inner.substr(0, inner.find('}'));
    TExpressionCreator creator;
    creator.SetVars(GetVars());
    creator.Command = std::string(inner);
    creator.Execute();
    std::unique_ptr<TOperator> root(static_cast<TOperator*>(creator.GetOutput()));
    if (!root) return;
    root->SetVar(0, GetActiveElement());
    root->Execute();
    if (auto* value = dynamic_cast<TTypeElement*>(root->GetOutput())) info.Name = value->GetAsString();
}

std::string TCommandLine::OperandText(const TPropertyInfo& info) const {
    if (info.IsVariable) return info.Variable ? info.Variable->GetAsString() : std::string();
    if (info.IsText) return info.Name;
    if (!info.Object) return {};
    std::string value = info.Object->GetPropertyAsString(info.Name);
    if (value.empty())
        if (auto* entity = dynamic_cast<const TEntity*>(info.Object))
            return std::to_string(ObjectHandle(entity->ElementByName(info.Name)));
    return value;
}

void TCommandLine::ListValue(const TPropertyInfo& info) {
    output_.clear();
    if (!info.IsList) {
        output_.push_back(OperandText(info));
        return;
    }
    if (TEntity* entity = asEntity(info.Object))
        for (TElement* e : entity->Elements()) output_.push_back(e ? e->GetPropertyAsString(info.Name) : "");
}

bool TCommandLine::FindVariable(std::string_view name) {
    if (name.empty()) return false;
    auto* var = dynamic_cast<TTypeElement*>(GetVars()->ElementByName(name));
    if (!var) return false;
    actualVarHandle_ = ObjectHandle(var);
    return true;
}

TTypeElement* TCommandLine::DeclareVariable(std::string_view name, TType type, ClassRef cls) {
    TTypeElement* var = nullptr;
    switch (type) {
    case TType::Boolean:
        var = new TBooleanElement;
        break;
    case TType::Char:
        var = new TCharElement;
        break;
    case TType::Float:
        var = new TFloatElement;
        break;
    case TType::String:
        var = new TStringElement;
        break;
    case TType::Integer:
        var = new TIntegerElement;
        break;
    default: {
        auto* element = new TElementVar;
        element->VarClass = cls;
        if (cls) element->aClassName = cls->name;
        var = element;
        break;
    }
    }
    var->SetName(upperAscii(name));
    GetVars()->SetNextElement(var);
    actualVarHandle_ = ObjectHandle(var);
    return var;
}

bool TCommandLine::EvaluateScriptCondition(std::string_view conditionText) {
    if (conditionText.empty()) return false;
    TCondCreator creator;
    creator.Command = std::string(conditionText);
    creator.SetVars(GetVars());
    creator.Execute();
    std::unique_ptr<TCondition> condition(static_cast<TCondition*>(creator.GetOutput()));
    if (!condition) return false;
    condition->SetVar(0, GetActiveElement());
    return condition->IsTrue();
}

bool TCommandLine::isProtected(const TElement* element) const {
    if (!element) return false;
    if (element == GlobalWorld() || element == KadexClasses() || element == this) return true;
    for (const TCommandLine* running : runningInterpreters())
        if (element == running || holdsTransitively(element, running)) return true;
    return holdsTransitively(element, this);
}

TElement* TCommandLine::firstProtectedIn(const TEntity& entity) const {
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

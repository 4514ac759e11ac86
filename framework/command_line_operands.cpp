/*
 * Turns the text of an operand into a TPropertyInfo, and a TPropertyInfo back into text.
 * ParseOperand reads the text token by token and lets the delimiter after a token decide what
 * happens: a dot steps into an object, a parenthesis makes a call, a colon declares a variable,
 * and a quote or the end of the text finishes the operand. The object reached so far travels in
 * info.Object, and the walk stops when it becomes nil. OperandText and ListValue then read the
 * value that the finished info denotes. FindVariable and DeclareVariable report the variable they
 * settled on through actualVarHandle_, so callers fetch it with GetActualVar right afterwards.
 */
#include "framework/command_line.h"

#include <algorithm>
#include <memory>

#include "framework/expr_parser.h"
#include "framework/framework_messages.h"
#include "framework/kadex_classes.h"
#include "framework/object_handles.h"
#include "framework/property_access.h"
#include "framework/string_helpers.h"
#include "framework/string_lists.h"
#include "framework/world.h"
#include "platform/text.h"

namespace ruxa {

namespace {

const DelimiterSet kOperandDelimiters("\"'(),.:");
// Dots, colons and quotes do not split here, so an argument such as a.b or name:value reaches
// runTool whole and is parsed there.
const DelimiterSet kArgumentDelimiters("(),");
const DelimiterSet kAfterCallDelimiters("\"'(),.");

// The character position of a 1-based byte position in UTF-8 text.
int characterPosition(std::string_view s, int bytePos) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. In "ř(" the parenthesis
    // is byte 3, but one character starts before it, so the answer is 2.
    int chars = 0;
    for (int i = 0; i < bytePos - 1 && i < static_cast<int>(s.size()); ++i)
        if ((static_cast<unsigned char>(s[static_cast<size_t>(i)]) & 0xC0) != 0x80) ++chars;
    // A position beyond the end counts on as if one-byte characters followed: with 5 ASCII bytes,
    // byte position 8 gives 5 + 1 + 2 = 8.
    return chars + 1 + std::max(0, bytePos - 1 - static_cast<int>(s.size()));
}

// The simple types of declarations; any other type word names a class (an element variable).
struct ScriptType {
    const char* word;
    TType type;
    // A function instead of a ClassRef, so the class is asked for when a variable is created and
    // not while this table is initialised.
    ClassRef (*cls)();
};
const ScriptType kScriptTypes[] = {
    {"BOOLEAN", TType::Boolean, &TBooleanElement::StaticClass},
    {"CHAR", TType::Char, &TCharElement::StaticClass},
    {"FLOAT", TType::Float, &TFloatElement::StaticClass},
    {"INTEGER", TType::Integer, &TIntegerElement::StaticClass},
    {"STRING", TType::String, &TStringElement::StaticClass},
};
const ScriptType* scriptTypeOf(std::string_view word) {
    for (const ScriptType& t : kScriptTypes)
        if (sameText(word, t.word)) return &t;
    return nullptr;
}
// Pointer has no row in the table, so it gives nil, which DeclareVariable takes as the sign to
// create an element variable.
const ScriptType* scriptTypeOf(TType type) {
    for (const ScriptType& t : kScriptTypes)
        if (t.type == type) return &t;
    return nullptr;
}

// WORLD and ACTIVEELEMENT (upper-cased) at the start of an operand.
bool startObject(std::string_view upper, TElement* active, TElement*& object) {
    // True means that the word was recognised, not that there is an object: the world or the
    // active element may still be nil.
    if (upper == "WORLD")
        object = GlobalWorld();
    else if (upper == "ACTIVEELEMENT")
        object = active;
    else
        return false;
    return true;
}

TEntity* asEntity(TElement* e) {
    return dynamic_cast<TEntity*>(e);
}

bool keepsOwnerList(const TElement& e) {
    return e.InheritsFrom(TOwnerElement::StaticClass()) || e.InheritsFrom(TOwnerEntity::StaticClass());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Operands

void TCommandLine::ParseOperand(std::string_view text, TPropertyInfo& info) {
    info.Clear();
    info.Object = GetActiveElement();
    // A lone "{" is too short for an expression and goes through the ordinary scan.
    if (text.size() > 1 && text[0] == '{') {
        bracedExpression(text, info);
        return;
    }
    // Start words and variables are recognised while this is true, that is, for the first token;
    // later tokens are names within the object reached.
    bool first = true;
    int pos = 1;
    std::string token;
    // A nil object ends the walk with no error, for example after FREE or a search that found
    // nothing; the rest of the text is then not read.
    while (info.Object) {
        int next = 0;
        char delimiter = 0;
        ScanTokenTrimmed(text, kOperandDelimiters, pos, token, next, delimiter);
        switch (delimiter) {
        case '\0': {
            std::string upper = upperAscii(token);
            if (upper == "VAR") return;
            if (first) {
                if (startObject(upper, GetActiveElement(), info.Object)) return;
                // Variables are tried before properties, so a variable hides a property of the
                // active element that has the same name.
                if (FindVariable(token)) {
                    info.IsVariable = true;
                    info.Variable = GetActualVar();
                    // For an element variable Object becomes the element referred to, possibly
                    // nil, while Variable still denotes the variable itself.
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
    // ELEMENT sets the flag and leaves Object on the container; ListValue later goes through its
    // elements.
    if (upper == "ELEMENT") {
        info.IsList = true;
        return;
    }
    if (first) {
        if (startObject(upper, GetActiveElement(), info.Object)) return;
        if (upper == "SELF") {
            info.Object = this;
            return;
        }
        if (FindVariable(token)) {
            TTypeElement* var = GetActualVar();
            auto* pointer = dynamic_cast<TPointerElement*>(var);
            // An element variable leads on to its element; a simple variable is itself the object,
            // so the path can go on to its own properties.
            info.Object = pointer ? pointer->GetElement() : var;
            return;
        }
    }
    TElement* object = info.Object;
    // The order decides between equal names: an object property wins over a property holding a
    // handle, and both win over a child element of that name.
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
    throw EScriptError(framework_messages::ElementNotFound(token));
}

// A command or a tool call written as Word(arguments). Pos comes back after what was read, or
// -1 when the operand is finished.
void TCommandLine::callCommand(const std::string& word, std::string_view text, int parenPos, int& pos,
                               TPropertyInfo& info) {
    std::vector<std::string> args;
    int p = parenPos + 1, next = 0;
    char delimiter = 0;
    std::string token;
    // Empty arguments are skipped and take no place, so in (a,,b) the second argument is b.
    do {
        ScanTokenTrimmed(text, kArgumentDelimiters, p, token, next, delimiter);
        if (!token.empty()) args.push_back(token);
        p = next;
    } while (delimiter != ')' && delimiter != '\0');
    const bool closed = delimiter == ')';
    // Position of the closing parenthesis, or one past the end when it is missing: for "Foo(A"
    // that is 6, the place the syntax error points at.
    const int reached = closed ? next - 1 : static_cast<int>(text.size()) + 1;
    const std::string a1 = args.empty() ? std::string() : args[0];
    // The name defaults to the first argument, so CREATE(Foo) uses Foo both as the class word and
    // as the name of the object.
    const std::string a2 = args.size() > 1 ? args[1] : a1;
    const int where = characterPosition(text, parenPos);
    // Checked on use, because commands such as FREE or DOIT also work on objects that are not
    // entities.
    auto entity = [&]() -> TEntity* {
        TEntity* e = asEntity(info.Object);
        if (!e) throw EScriptError(framework_messages::NotEntityAt(where));
        return e;
    };

    if (word == "CLOSE") {
        if (TWorld* world = GlobalWorld())
            if (TTechnology* main = world->GetMainTool()) PostTo(2, main, nullptr);
    } else if (word == "FREE") {
        freeElement(info.Object);
        // The pointer is dead after the call; clearing it also makes ParseOperand stop instead of
        // walking on from a destroyed element.
        info.Object = nullptr;
    } else if (word == "FREEALL") {
        TEntity* e = entity();
        // Asked before anything is freed, so a refusal leaves the entity's contents as they were.
        if (TElement* held = firstProtectedIn(*e)) throw EScriptError(framework_messages::CannotFree(*held));
        e->FreeAll();
    } else if (word == "DOIT") {
        auto* tool = dynamic_cast<TTool*>(info.Object);
        if (!tool) throw EScriptError(framework_messages::NotToolAt(where));
        // An interpreter that is in the middle of a run must not be started again from a script,
        // since its line index and frames belong to that run.
        if (auto* script = dynamic_cast<TCommandLine*>(tool); script && script->running_)
            throw EScriptError(framework_messages::AlreadyRunning());
        tool->SetNoProgress(GetNoProgress());
        tool->Execute();
    } else if (word == "FINDELEMENTBYNAME") {
        info.Object = entity()->ElementByName(a1);
    } else if (word == "FINDELEMENTBYCLASS") {
        ClassRef cls = GetKadexClass(EnsureClassPrefix(a1));
        info.Object = entity()->FirstOfClass(cls);
    } else if (word == "CREATE") {
        ClassRef cls = GetKadexClass(EnsureClassPrefix(a1));
        // The operand moves on to the new object, whereas CREATEELEMENT and CREATETOOL add to the
        // current object and leave the operand on it.
        info.Object = CreateByClassName(cls->name, a2);
    } else if (word == "CREATEELEMENT") {
        ClassRef cls = GetKadexClass(EnsureClassPrefix(a1));
        entity()->AddNew(cls->name, a2);
    } else if (word == "CREATETOOL") {
        ClassRef cls = GetKadexClass(EnsureClassPrefix(a1));
        auto* technology = dynamic_cast<TTechnology*>(info.Object);
        if (!technology) throw EScriptError(framework_messages::NotTechnologyAt(where));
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

    if (!closed)
        throw EScriptError(framework_messages::SyntaxError(characterPosition(text, reached), " \")\""));
    // After a call the operand must end or go on with a dot. In "Foo(A).B" the parenthesis is at 6
    // and the dot at 7, so pos becomes 8 and the walk resumes at B.
    ScanTokenTrimmed(text, kAfterCallDelimiters, reached + 1, token, next, delimiter);
    if (delimiter == '\0') {
        pos = -1;
    } else if (delimiter == '.') {
        pos = next;
    } else {
        throw EScriptError(framework_messages::DotOrEndExpected(characterPosition(text, next - 1)));
    }
}

// Destroying an element takes it out of its owners' lists only when it keeps such a list; an
// envelope is freed through its holder. Any other element might be held by an entity that would
// keep pointing at it, so it is refused.
void TCommandLine::freeElement(TElement* element) {
    if (isProtected(element)) throw EScriptError(framework_messages::CannotFree(*element));
    auto* envelope = dynamic_cast<TEnvelopeEntity*>(element);
    if (envelope && envelope->Holder()) {
        TEntity* holder = asEntity(envelope->Holder());
        if (!holder) throw EScriptError(framework_messages::OwnersUnknown(*element));
        holder->FreeElement(envelope);
    } else if (envelope || keepsOwnerList(*element)) {
        delete element;
    } else {
        throw EScriptError(framework_messages::OwnersUnknown(*element));
    }
}

void TCommandLine::runTool(const std::string& word, const std::vector<std::string>& args, int,
                           TPropertyInfo& info) {
    ClassRef cls = FindKadexClass(EnsureClassPrefix(word));
    // Only a tool can be run; any other class is no function either.
    if (!cls || !cls->InheritsFrom(TTool::StaticClass()))
        throw EScriptError(framework_messages::UnknownFunction(word));
    // The tool lives for this one call, so whatever is needed from it must be fetched before the
    // reset below.
    std::unique_ptr<TTool> tool(static_cast<TTool*>(cls->Create()));
    tool->SetNoProgress(GetNoProgress());
    tool->SetInput(info.Object ? info.Object : GetActiveElement());
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Named arguments count too: in (a:1,b) the value b goes to parameter 1, not 0.
        const int index = static_cast<int>(i);
        TPropertyInfo operand;
        if (arg[0] != '"' && arg[0] != '\'' && arg.find(':') != std::string::npos) {
            std::string head, tail;
            SplitAtChar(arg, ':', head, tail);
            // With a double colon the argument is handed over unparsed as a positional parameter;
            // with a single one the head names a property and the tail is an operand.
            if (!tail.empty() && tail[0] == ':') {
                tool->SetParameterByIndex(index, arg);
            } else {
                ParseOperand(tail, operand);
                tool->SetPropertyAsString(head, OperandText(operand));
            }
            continue;
        }
        // Arguments are resolved from the active element, not from the object the call was made
        // on, and into an info of their own so that the outer operand is not disturbed.
        ParseOperand(arg, operand);
        // An operand that ends on an object with no property name is passed as its handle number;
        // otherwise the parameter gets the value as text.
        const bool plainObject =
            operand.Object && operand.Name.empty() && !operand.IsText && !operand.IsVariable;
        tool->SetParameterByIndex(index, plainObject ? std::to_string(ObjectHandle(operand.Object))
                                                     : OperandText(operand));
    }
    tool->Execute();
    // Remembered as a handle, because destroying the tool may destroy its output and a plain
    // pointer would not show that.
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
    // The type ends at a semicolon or at the end of the text, so "INTEGER; count" declares an
    // INTEGER.
    std::string word = TrimBlanks(typeText.substr(0, typeText.find(';')));
    if (word.empty()) throw EScriptError(framework_messages::BadDeclaration());
    const ScriptType* simple = scriptTypeOf(word);
    TType type = simple ? simple->type : TType::Pointer;
    ClassRef cls = nullptr;
    // A class name must be written in full with its leading T; unlike in calls, no prefix is added
    // here.
    if (!simple && !((word[0] == 'T' || word[0] == 't') && (cls = FindKadexClass(word))))
        throw EScriptError(framework_messages::UnknownType(word));
    if (FindVariable(name)) {
        // Declaring a name again with the same type keeps the existing variable and its value, so
        // a declaration inside a loop can run repeatedly.
        if (GetActualVar()->GetTyp() != type) throw EScriptError(framework_messages::Redeclared(word));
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
    // The result stays "0" when no operator tree is built or when its output is not a typed value.
    info.Name = "0";
    std::string_view inner = text.substr(1);
    inner = inner.substr(0, inner.find('}'));
    TExpressionCreator creator;
    creator.SetVars(GetVars());
    creator.Command = std::string(inner);
    creator.Execute();
    // The operator tree is released here, so its value is copied to text before the function
    // returns.
    std::unique_ptr<TOperator> root(static_cast<TOperator*>(creator.GetOutput()));
    if (!root) return;
    root->SetVar(0, GetActiveElement());
    root->Execute();
    if (auto* value = dynamic_cast<TTypeElement*>(root->GetOutput())) info.Name = value->GetAsString();
}

std::string TCommandLine::OperandText(const TPropertyInfo& info) const {
    // The variable comes first because Object may be set as well, to the element an element
    // variable refers to.
    if (info.IsVariable) return info.Variable ? info.Variable->GetAsString() : std::string();
    if (info.IsText) return info.Name;
    if (!info.Object) return {};
    std::string value = info.Object->GetPropertyAsString(info.Name);
    // An empty property value may mean that the name is that of a child element; an entity then
    // answers with the handle of that child, which stepInto can follow again.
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
    // A nil slot gives an empty line, so line numbers keep matching element positions. An object
    // that is not an entity gives no lines.
    if (TEntity* entity = asEntity(info.Object))
        for (TElement* e : entity->Elements()) output_.push_back(e ? e->GetPropertyAsString(info.Name) : "");
}

bool TCommandLine::FindVariable(std::string_view name) {
    if (name.empty()) return false;
    auto* var = dynamic_cast<TTypeElement*>(GetVars()->ElementByName(name));
    if (!var) return false;
    // Changed only on success; a failed search leaves the previous actual variable in place.
    actualVarHandle_ = ObjectHandle(var);
    return true;
}

// Does not look for an existing variable of that name; declare() calls FindVariable first for that
// reason.
TTypeElement* TCommandLine::DeclareVariable(std::string_view name, TType type, ClassRef cls) {
    TTypeElement* var = nullptr;
    if (const ScriptType* simple = scriptTypeOf(type)) {
        var = static_cast<TTypeElement*>(simple->cls()->Create());
    } else {
        auto* element = new TElementVar;
        element->VarClass = cls;
        if (cls) element->aClassName = cls->name;
        var = element;
    }
    var->SetName(upperAscii(name));
    // The variable list takes the new object, and from here on the interpreter refers to it
    // through its handle.
    GetVars()->SetNextElement(var);
    actualVarHandle_ = ObjectHandle(var);
    return var;
}

} // namespace ruxa

#pragma once
// The script interpreter: a tool that runs the lines of a script file, lines given one by one, or a
// single line against the element tree. A line walks dotted paths from the active element, reads
// and sets properties by name, declares typed variables, evaluates {expressions}, creates elements
// and runs tools; the flow-control lines (IF, FOR, WHILE, REPEAT ...) are decided in flow_info.cpp.
// Errors end the run and are shown in a message box, or in line-output mode (ByDDE) become
// "ERROR n: text" output lines. The interpreter owns its variables, its frames and its output;
// elements it walks or creates belong to the tree. Object references are kept as handles, so an
// element freed by a script reads nil instead of dangling.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tools.h"
#include "framework/typed_values.h"

namespace ruxa {

class TFlowInfo;

// An error of the interpreter itself; it ends the run and is reported with code 2.
struct EScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An element variable: a reference to an element, declared with a class.
class TElementVar : public TPointerElement {
    RUXA_CLASS(TElementVar)
    ClassRef VarClass = nullptr;
};

// What an operand text denotes.
struct TPropertyInfo {
    TElement* Object = nullptr;
    bool IsList = false;     // the path went through ELEMENT
    bool IsText = false;     // Name holds a literal value
    bool IsVariable = false; // the operand is a script variable
    TTypeElement* Variable = nullptr;
    std::string Name; // property name, or the literal text when IsText
    void Clear() { *this = TPropertyInfo(); }
};

class TCommandLine : public TTool {
    RUXA_CLASS(TCommandLine)
    TCommandLine();
    ~TCommandLine() override;

    // Code 23 runs the next line of a stepping run.
    void HandleMessage(TKadexMessage*& msg, bool& handled) override;
    // A non-nil element also becomes the active element.
    void SetInput(TElement* element) override;
    // Runs Line alone when it is set, else the script held, else the script file.
    void Execute() override;
    // 0 "FileName", 1 "ActualDirectory".
    std::string GetParameterName(int index) const override;
    // One line of a stepping run (one per posted code-23 message).
    virtual void StepLine();

    // Published properties.
    std::string GetLine() const { return line_; }
    void SetLine(const std::string& line) { line_ = line; }
    void SetNextLine(const std::string& line) { script_.push_back(line); }
    std::string GetActualDirectory() const { return actualDirectory_; }
    void SetActualDirectory(const std::string& dir);
    std::string GetFileName() const { return fileName_; }
    // Clears Line and the script first.
    void SetFileName(const std::string& name);
    TOwnerEntity* GetVars();
    TOwnerEntity* GetFlowInfos();
    // The innermost frame; nil when there is none.
    TFlowInfo* GetLastFlowInfo() const;
    TTypeElement* GetActualVar() const;
    void SetActualVar(TTypeElement* var);
    bool ByDDE = false;
    bool SmartMode = false;

    // The operations the flow control and embedders use.
    void RunScript();
    void ExecuteLine();
    // Decides the current Line (comments, flow control, skipping); moves `index` on and answers
    // whether the line is a command to execute.
    bool ParseFlowLine(int32_t& index);
    void ParseOperand(std::string_view text, TPropertyInfo& info);
    std::string OperandText(const TPropertyInfo& info) const;
    void ListValue(const TPropertyInfo& info);
    // Looks the upper-cased name up among the variables; a found one becomes ActualVar.
    bool FindVariable(std::string_view name);
    TTypeElement* DeclareVariable(std::string_view name, TType type, ClassRef cls);
    // The condition on the active element, variables as named values; empty text is False.
    bool EvaluateScriptCondition(std::string_view text);
    void ReportError(const std::string& text, int code);
    // CR LF, FileName, " ř.č.", the line index, CR LF, Line.
    std::string LineLocation() const;
    // A new object of a registered class (not owned by anyone); nil with a message box otherwise.
    TElement* CreateByClassName(std::string_view className, const std::string& name);
    void AddOutputLine(const std::string& text) { output_.push_back(text); }
    std::string FirstOutputLine() const { return output_.empty() ? std::string() : output_.front(); }
    const std::vector<std::string>& OutputLines() const { return output_; }
    const std::vector<std::string>& ScriptLines() const { return script_; }
    // Paths start here; a freed active element falls back to the world.
    TElement* GetActiveElement() const;
    void SetActiveElement(TElement* element);
    int32_t LineIndex() const { return lineIndex_; }

private:
    void reportException(const std::exception& e);
    bool loadScriptFile();
    void finishStepping();
    // Steps of ParseOperand.
    void stepInto(const std::string& token, bool first, TPropertyInfo& info);
    void callCommand(const std::string& word, std::string_view text, int parenPos, int& pos,
                     TPropertyInfo& info);
    void freeElement(TElement* element);
    void runTool(const std::string& word, const std::vector<std::string>& args, int parenPos,
                 TPropertyInfo& info);
    void declare(const std::string& name, std::string_view typeText, TPropertyInfo& info);
    void bracedExpression(std::string_view text, TPropertyInfo& info);
    // Property Name of Object receives the line's value; false when a list value was refused.
    bool assignTo(TElement* object, const std::string& name, const std::string& text, TElement* value,
                  bool isObject);
    // Steps of ParseFlowLine.
    void flowError(const std::string& text);
    void openFor(std::string_view line, size_t pos, int32_t index);
    void closeFrame(TFlowInfo* frame, int32_t& index);
    void leaveLoop(bool isBreak);
    void popFrame(TFlowInfo* frame);
    // Elements a script must not free while it runs: the world, the class registry, this
    // interpreter, the interpreters that called it and everything that holds them.
    bool isProtected(const TElement* element) const;
    TElement* firstProtectedIn(const TEntity& entity) const;

    std::string line_;
    std::vector<std::string> script_;
    std::string actualDirectory_;
    std::string fileName_;
    std::vector<std::string> output_;
    int32_t activeHandle_ = 0;
    int32_t lineIndex_ = 0;
    TOwnerEntity* vars_ = nullptr;
    TOwnerEntity* flowInfos_ = nullptr;
    int32_t actualVarHandle_ = 0;
    bool commentMode_ = false;
    bool activeAssignment_ = false;
    bool running_ = false;
    TPropertyInfo left_, right_;
};

// Registers TCommandLine; later calls do nothing.
void registerScriptClasses();

} // namespace ruxa

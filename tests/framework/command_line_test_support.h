#pragma once
// Shared by the script tests: a small world with a root element and its two children, a tool with
// a textual result, a tool that hands back an element, a main tool that records the codes it gets,
// and describe(), which runs a script in line-output mode and reads values back after it.
//
//   WORLD                     (main tool "Main": a TCodeRecorder)
//   ├─ Root  TSample  Number 7, Label "abc"  (the interpreter's Input, so its active element)
//   │   ├─ A  TSample  Number 1, Label "a"
//   │   └─ B  TSample  Number 2, Label "b"
//   ├─ Pr      TProbe
//   └─ Holder  TListHolder   (an object property Items of class TStringListElement)

#include <memory>
#include <string>
#include <vector>

#include "framework/command_line.h"
#include "framework/flow_info.h"
#include "framework/framework_classes.h"
#include "framework/kadex_classes.h"
#include "framework/string_lists.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "platform/message_queue.h"
#include "sample_classes.h"

namespace ruxa::testing {

// Result: "<input name>|<Text>|<Count>|<C>"; positional parameters are Text and Count.
class TMark : public TResultTool {
    RUXA_CLASS(TMark)
    void Execute() override {
        TTool::Execute();
        Result = (GetInput() ? GetInput()->GetName() : std::string("nil")) + "|" + Text + "|" +
                 std::to_string(Count) + "|" + C;
        SetOutput(GetInput());
    }
    std::string GetParameterName(int index) const override {
        return index == 0 ? "Text" : index == 1 ? "Count" : "";
    }
    std::string Text;
    int32_t Count = 0;
    std::string C;
};

// Output: the first element of its input entity (an element of the tree, not its own).
class TPick : public TTool {
    RUXA_CLASS(TPick)
    void Execute() override {
        TTool::Execute();
        auto* e = dynamic_cast<TEntity*>(GetInput());
        SetOutput(e && e->GetCount() > 0 ? e->GetElement(0) : nullptr);
    }
};

class TCodeRecorder : public TTechnology {
    RUXA_CLASS(TCodeRecorder)
    void HandleMessage(TKadexMessage*& msg, bool& handled) override {
        if (msg) codes.push_back(msg->Message);
        TTechnology::HandleMessage(msg, handled);
    }
    std::vector<int32_t> codes;
};

class TListHolder : public TOwnerElement {
    RUXA_CLASS(TListHolder)
    ~TListHolder() override { delete Items; }
    TStringListElement* Items = nullptr;
};

void registerScriptTestClasses();

struct Scene {
    ScriptedDialogs boxes;
    std::unique_ptr<TWorld> world;
    TCodeRecorder* main = nullptr;
    TSample* root = nullptr;
    std::unique_ptr<TCommandLine> cl;

    Scene();
    ~Scene();
    TSample* child(const char* name) const { return static_cast<TSample*>(root->ElementByName(name)); }
    // Runs the lines (separated by '\n'), then each probe line alone; returns "output lines" and
    // " ; probe=its output" per probe, lines joined by " | ", CR and LF shown as \r and \n.
    std::string describe(const std::string& script, const std::vector<std::string>& probes = {});
    // The output lines of the last run, joined.
    std::string output() const;
};

// A script, the probes read after it, and what describe() gives for them.
struct ScriptCase {
    const char* script;
    std::vector<std::string> probes;
    const char* expected;
};
// Each case in a fresh scene; a failure names its script.
void runCases(const std::vector<ScriptCase>& cases);

// Splits at '\n'.
std::vector<std::string> scriptLines(const std::string& script);
// CR and LF made visible.
std::string visible(std::string text);

} // namespace ruxa::testing

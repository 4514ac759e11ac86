/*
 * Builds the small world that the script tests run in and turns a run's output into one string to
 * compare. runCases() makes a new Scene for each case, so no script sees what another changed.
 * Within a scene, describe() runs the script and then each probe on the same interpreter, so the
 * probes read the state the script left.
 */
#include "command_line_test_support.h"

#include <gtest/gtest.h>

namespace ruxa::testing {

RUXA_DEFINE_CLASS(TMark, TResultTool, "Tests")
void TMark::DeclareProperties(ClassBuilder& b) {
    b.String("Text", &TMark::Text);
    b.Integer("Count", &TMark::Count);
    b.String("C", &TMark::C);
}

RUXA_DEFINE_CLASS(TPick, TTool, "Tests")
void TPick::DeclareProperties(ClassBuilder&) {}

RUXA_DEFINE_CLASS(TCodeRecorder, TTechnology, "Tests")
void TCodeRecorder::DeclareProperties(ClassBuilder&) {}

RUXA_DEFINE_CLASS(TListHolder, TOwnerElement, "Tests")
void TListHolder::DeclareProperties(ClassBuilder& b) {
    b.Object("Items", &TListHolder::Items);
}

void registerScriptTestClasses() {
    registerFrameworkClasses();
    // Every Scene calls this again, so a class already known by name is passed over.
    for (ClassRef c : {TProbe::StaticClass(), TProbeEntity::StaticClass(), TSample::StaticClass(),
                       TSampleChild::StaticClass(), TMark::StaticClass(), TPick::StaticClass(),
                       TCodeRecorder::StaticClass(), TListHolder::StaticClass()})
        if (!FindKadexClass(c->name)) RegisterKadexClass(c);
}

namespace {
TSample* sample(const char* name, int32_t number, const char* label) {
    auto* s = new TSample;
    s->SetName(name);
    s->Number = number;
    s->Label = label;
    return s;
}
} // namespace

// The classes are registered and old messages dropped before the world is built. The interpreter
// comes last because its input is the finished root.
Scene::Scene() {
    registerScriptTestClasses();
    messageQueue().clear();
    world = std::make_unique<TWorld>();
    SetGlobalWorld(world.get());
    main = new TCodeRecorder;
    main->SetName("Main");
    world->SetMainTool(main);
    root = sample("Root", 7, "abc");
    root->SetNextElement(sample("A", 1, "a"));
    root->SetNextElement(sample("B", 2, "b"));
    world->SetNextElement(root);
    auto* probe = new TProbe;
    probe->SetName("Pr");
    world->SetNextElement(probe);
    auto* holder = new TListHolder;
    holder->SetName("Holder");
    world->SetNextElement(holder);
    cl = std::make_unique<TCommandLine>();
    cl->ByDDE = true;
    cl->SetInput(root);
}

// The interpreter goes before the world, since its input is an element of that world.
Scene::~Scene() {
    cl.reset();
    messageQueue().clear();
    world.reset();
}

void runCases(const std::vector<ScriptCase>& cases) {
    for (const ScriptCase& c : cases) {
        Scene scene;
        EXPECT_EQ(scene.describe(c.script, c.probes), c.expected) << "script:\n" << c.script;
    }
}

// A final '\n' yields one more, empty line: "a\n" gives "a" and "". An empty script gives one
// empty line.
std::vector<std::string> scriptLines(const std::string& script) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = script.find('\n', start);
        lines.push_back(script.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

std::string visible(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string Scene::output() const {
    std::string out;
    // The separator depends on the text so far, so empty lines at the start leave no trace.
    for (const std::string& line : cl->OutputLines()) out += (out.empty() ? "" : " | ") + line;
    return visible(out);
}

// Takes the script's output before the first probe runs, as each probe's Execute() is followed by
// a fresh reading of the output lines.
std::string Scene::describe(const std::string& script, const std::vector<std::string>& probes) {
    cl->SetFileName("");
    for (const std::string& line : scriptLines(script)) cl->SetNextLine(line);
    cl->Execute();
    std::string out = output();
    for (const std::string& probe : probes) {
        cl->SetLine(probe);
        cl->Execute();
        out += " ; " + probe + "=" + output();
    }
    return out;
}

} // namespace ruxa::testing

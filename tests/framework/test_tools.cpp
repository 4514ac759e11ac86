// Tools and technologies: running in sequence and by selection, tools made from models, the
// warnings of models, parameters and their aliases, and the request / tool-done cycle.

#include <gtest/gtest.h>

#include "framework/framework_classes.h"
#include "framework/kadex_classes.h"
#include "framework/models.h"
#include "framework/object_handles.h"
#include "framework/tools.h"
#include "framework/typed_values.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "platform/message_queue.h"
#include "sample_classes.h"

namespace ruxa {
namespace {

using testing::TProbe;

// Appends its Suffix to the text of its input; the result is its own element (freed with it).
class TAppendTool : public TTool {
    RUXA_CLASS(TAppendTool)
    void Execute() override {
        TTool::Execute();
        seenInput = GetInput();
        auto* in = dynamic_cast<TTypeElement*>(GetInput());
        auto* out = new TStringElement((in ? in->GetAsString() : std::string()) + Suffix);
        SetNextElement(out);
        SetOutput(out);
        ++runs;
    }
    std::string GetParameterName(int index) const override { return index == 0 ? "Suffix" : ""; }
    std::string Suffix;
    TElement* seenInput = nullptr;
    int runs = 0;
};
RUXA_DEFINE_CLASS(TAppendTool, TTool, "Tests")
void TAppendTool::DeclareProperties(ClassBuilder& b) {
    b.String("Suffix", &TAppendTool::Suffix);
}

// Records the texts of the warnings that reach it as main tool.
class TWarningSink : public TTechnology {
    RUXA_CLASS(TWarningSink)
    void HandleMessage(TKadexMessage*& msg, bool& handled) override {
        if (auto* t = dynamic_cast<TKadexTextMessage*>(msg); t && t->Message == 8) texts.push_back(t->Text);
        TTechnology::HandleMessage(msg, handled);
    }
    std::vector<std::string> texts;
};
RUXA_DEFINE_CLASS(TWarningSink, TTechnology, "Tests")
void TWarningSink::DeclareProperties(ClassBuilder&) {}

TAppendTool* appender(const std::string& suffix) {
    auto* t = new TAppendTool;
    t->SetName(suffix);
    t->Suffix = suffix;
    return t;
}

class Tools : public ::testing::Test {
protected:
    void SetUp() override {
        registerFrameworkClasses();
        if (!FindKadexClass("TAppendTool")) RegisterKadexClass(TAppendTool::StaticClass());
        sink = new TWarningSink;
        world.SetMainTool(sink);
    }
    void TearDown() override { messageQueue().clear(); }
    std::vector<std::string> warnings() {
        messageQueue().drain();
        return sink->texts;
    }

    ScriptedDialogs dialogs;
    TWorld world;
    TWarningSink* sink = nullptr;
};

TEST_F(Tools, SequentialTechnologyRunsThreeToolsInOrderPassingOutputsOn) {
    TSeqTechnology seq;
    TAppendTool* a = appender("a");
    TAppendTool* b = appender("b");
    TAppendTool* c = appender("c");
    seq.AddTool(a);
    seq.AddTool(b);
    seq.AddTool(c);
    TStringElement start("x");
    seq.SetInput(&start);
    seq.Execute();

    EXPECT_EQ(a->seenInput, &start);
    EXPECT_EQ(b->seenInput, a->GetOutput());
    EXPECT_EQ(c->seenInput, b->GetOutput());
    EXPECT_EQ(seq.GetOutput(), c->GetOutput());
    EXPECT_EQ(seq.GetInput(), c->GetOutput());
    EXPECT_EQ(dynamic_cast<TStringElement*>(seq.GetOutput())->GetAsString(), "xabc");
    EXPECT_EQ(seq.GetActiveTool(), c);
    EXPECT_TRUE(seq.GetPending());
    // The technology's parameters are shared by its tools.
    EXPECT_EQ(a->GetParameters(), seq.GetParameters());
    EXPECT_EQ(c->GetParameters(), seq.GetParameters());
}

TEST_F(Tools, SelectingTechnologyRunsTheSelectedToolOrElseTool) {
    TSelectTechnology sel;
    TAppendTool* a = appender("a");
    TAppendTool* b = appender("b");
    sel.AddTool(a);
    sel.AddTool(b);
    TStringElement start("x");
    sel.SetInput(&start);

    sel.SetPropertyAsInteger("SelIndex", 1);
    sel.Execute();
    EXPECT_EQ(b->runs, 1);
    EXPECT_EQ(a->runs, 0);
    EXPECT_EQ(sel.GetInput(), &start); // the input stays
    EXPECT_EQ(dynamic_cast<TStringElement*>(sel.GetOutput())->GetAsString(), "xb");
    EXPECT_FALSE(sel.GetPending());

    // Outside the list and without ElseTool: nothing happens, the output stays.
    TElement* before = sel.GetOutput();
    sel.SelIndex = 2;
    sel.Execute();
    EXPECT_EQ(sel.GetOutput(), before);

    TAppendTool* other = appender("z");
    sel.SetElseTool(nullptr); // ignored
    sel.SetElseTool(other);
    sel.SelIndex = -1;
    sel.Execute();
    EXPECT_EQ(other->runs, 1);
    EXPECT_EQ(dynamic_cast<TStringElement*>(sel.GetOutput())->GetAsString(), "xz");
}

TEST_F(Tools, ActiveIndexAndCanExecute) {
    TTechnology tech;
    EXPECT_TRUE(tech.CanExecute());
    for (int i = 0; i < 5; ++i) tech.AddTool(appender(std::to_string(i)));
    for (int index : {5, -7}) {
        tech.SetActiveIndex(index);
        EXPECT_EQ(tech.GetActiveIndex(), -1);
        EXPECT_EQ(tech.GetActiveTool(), nullptr);
    }
    tech.SetActiveIndex(4);
    EXPECT_EQ(tech.GetActiveTool(), tech.GetTool(4));
    tech.SetActiveTool(tech.GetTool(2));
    EXPECT_EQ(tech.GetActiveIndex(), 2);
    EXPECT_EQ(tech.GetPropertyAsString("ActiveTool"), std::to_string(ObjectHandle(tech.GetTool(2))));
}

TEST_F(Tools, ModelWarningsArePostedAsTextMessages) {
    TTechnology tech;
    tech.SetName("tech");
    tech.ApplyModel(); // no model
    TToolModel notATool, unknown, empty;
    notATool.SetName("n");
    notATool.ElementClassName = "TStringElement";
    unknown.ElementClassName = "TXyz";
    EXPECT_EQ(tech.CreateToolFromModel(&notATool), nullptr);
    EXPECT_EQ(tech.CreateToolFromModel(&unknown), nullptr);
    EXPECT_EQ(tech.CreateToolFromModel(&empty), nullptr); // no class name: silently nil
    EXPECT_EQ(tech.ToolCount(), 0);
    EXPECT_EQ(warnings(),
              (std::vector<std::string>{"Tool: tech class: TTechnology Has no model!",
                                        "Class: TStringElement is not a Tool", "Unknown class: TXyz"}));
}

TEST_F(Tools, ToolsFromTheModelOfATechnology) {
    auto* model = new TToolModel;
    model->SetName("seq");
    model->SetNewToolName("one");
    model->GetLastTool()->ElementClassName = "TAppendTool";
    model->GetLastTool()->GetModelProperties()->SetPropertyAsString("Suffix", "1");
    model->SetNewToolName("two");
    model->GetLastTool()->ElementClassName = "TAppendTool";
    model->GetLastTool()->GetModelProperties()->SetPropertyAsString("Suffix", "2");

    TSeqTechnology seq;
    seq.SetSelfModel(model);
    seq.ApplyModel();
    ASSERT_EQ(seq.ToolCount(), 2);
    TStringElement start("#");
    seq.SetInput(&start);
    seq.Execute();
    EXPECT_EQ(dynamic_cast<TStringElement*>(seq.GetOutput())->GetAsString(), "#12");

    // A dynamic technology does not create its tools from the model.
    auto* dynamicModel = new TToolModel;
    dynamicModel->DynamicTool = true;
    dynamicModel->SetNewToolName("x");
    dynamicModel->GetLastTool()->ElementClassName = "TAppendTool";
    TSeqTechnology dyn;
    dyn.SetSelfModel(dynamicModel);
    dyn.ApplyModel();
    EXPECT_TRUE(dyn.DynamicTool);
    EXPECT_EQ(dyn.ToolCount(), 0);

    seq.ReleaseTools();
    EXPECT_EQ(seq.ToolCount(), 0);
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(Tools, ParametersAndTheirAliases) {
    TProbe::destroyed = 0;
    TTool tool;
    auto* first = new TProbe;
    auto* second = new TProbe;
    tool.SetParameter("Vstup", first);
    tool.SetParameter("Vstup", second); // the first is released
    EXPECT_EQ(TProbe::destroyed, 1);
    EXPECT_EQ(tool.GetParameter("vstup"), second);

    auto* named = new TProbe;
    named->SetName("Soubor");
    tool.SetNextParameter(named); // aliased under its own name
    EXPECT_EQ(tool.GetParameter("SOUBOR"), named);
    auto* plain = new TProbe;
    plain->SetName("Jen");
    tool.AddParameterElement(plain); // found by its name
    EXPECT_EQ(tool.GetParameter("Jen"), plain);
    tool.FreeParameterElement(plain);
    EXPECT_EQ(tool.GetParameter("Jen"), nullptr);
    EXPECT_EQ(tool.GetParameter("nic"), nullptr);

    // Positional parameters set the property their index names.
    TAppendTool positional;
    positional.SetParameterByIndex(0, "-x");
    positional.SetParameterByIndex(1, "ignored");
    EXPECT_EQ(positional.Suffix, "-x");

    // Parameters given to another tool are shared; the first tool only lets go of them.
    TParameters* shared = tool.GetParameters();
    {
        TTool other;
        other.SetParameters(shared);
    }
    EXPECT_EQ(tool.GetParameter("Vstup"), second);
}

TEST_F(Tools, RequestMakesTheToolDoneAndItsTechnologyFreesIt) {
    TTechnology tech;
    TAppendTool* tool = appender("a");
    tech.AddTool(tool);
    tool->Execute();
    EXPECT_TRUE(tool->GetPending());
    int32_t handle = ObjectHandle(tool);
    tech.PostTo(2, tool, nullptr); // request: run when possible
    messageQueue().drain();        // the request, then the tool's code 1 to its owner
    EXPECT_EQ(ObjectFromHandle(handle), nullptr);
    EXPECT_EQ(tech.ToolCount(), 0);
}

TEST_F(Tools, BreakWorkFlags) {
    TTool tool;
    EXPECT_FALSE(tool.GetBreakWork());
    tool.SetPropertyAsBoolean("BreakWork", true);
    EXPECT_TRUE(tool.GetBreakWork());
    tool.SetBreakWork(false);
    EXPECT_FALSE(tool.GetBreakWork());
}

} // namespace
} // namespace ruxa

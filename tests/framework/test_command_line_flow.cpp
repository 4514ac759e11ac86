// Flow control of scripts: comments, IF / ELSE / END, FOR ... IN / OUT, WHILE, REPEAT / UNTIL,
// EXIT, BREAK, CONTINUE, nested, with the flow errors and their lines; and the stepping mode, one
// line per posted message.

#include <gtest/gtest.h>

#include "command_line_test_support.h"
#include "framework/object_handles.h"

namespace ruxa {
namespace {

using testing::runCases;
using testing::Scene;

TEST(ScriptFlow, CommentsAreSkipped) {
    runCases({
        {"// Label = 'a'", {"Label"}, " ; Label=abc"},
        {"Label = 'a' // note", {"Label"}, "a ; Label=a"},
        // A // inside a literal cuts the line too: the literal runs to the cut.
        {"Label = 'a//b'", {"Label"}, "a ; Label=a"},
        {"; Label = 'a'", {"Label"}, " ; Label=abc"},
        {"  ;Label = 'a'", {"Label"}, " ; Label=abc"},
        // '*' opens a block; the next '*' line closes it and is itself a command.
        {"*\nLabel = 'in'\n*\nLabel = 'out'", {"Label"}, "out ; Label=out"},
        {"* Label = 'a'\nLabel = 'in'\n*Number = '5'", {"Label", "Number"}, "5 ; Label=abc ; Number=7"},
        {".Label = 'a'", {"Label"}, " ; Label=abc"},
    });
}

TEST(ScriptFlow, IfElseEndNest) {
    runCases({
        {"X : integer = '2'\nIF X > 1 THEN\nLabel = 'big'\nELSE\nLabel = 'small'\nEND",
         {"Label"},
         "big ; Label=big"},
        {"X : integer = '0'\nIF X > 1 THEN\nLabel = 'big'\nELSE\nLabel = 'small'\nEND",
         {"Label"},
         "small ; Label=small"},
        // The text after THEN is ignored; THEN inside a literal cuts the condition there.
        {"X : integer = '2'\nIF X > 1 THEN Label = 'y'\nEND", {"Label"}, "2 ; Label=abc"},
        {"Label = 'A'\nIF Label = 'ATHENS' THEN\nNumber = '1'\nEND", {"Number"}, "1 ; Number=1"},
        // IF( is no IF line, END; no END line: both are commands.
        {"IF(Number > 1) THEN",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"IF(Number > 1) THEN\"\\r\\r\\nChyba: chybná funkce: IF"},
        {"IF 1 = 1 THEN\nEND;", {"SELF.LastFlowInfo.FlowType"}, "0 ; SELF.LastFlowInfo.FlowType=fi_IF"},
        // Nested: a block inside a skipped one is skipped whole, its ELSE included.
        {"IF Number = 7 THEN\nIF Number = 1 THEN\nLabel = 'one'\nELSE\nLabel = 'seven'\nEND\nELSE\nLabel = "
         "'other'\nEND",
         {"Label"},
         "seven ; Label=seven"},
        {"IF Number = 1 THEN\nIF Number = 7 THEN\nLabel = 'inner'\nELSE\nLabel = 'inner else'\nEND\nNumber = "
         "'2'\nEND",
         {"Label", "Number"},
         " ; Label=abc ; Number=7"},
        // A second ELSE skips everything up to the END.
        {"IF 1 = 2 THEN\nELSE\nLabel = 'else'\nELSE\nNumber = '1'\nEND",
         {"Label", "Number"},
         "else ; Label=else ; Number=7"},
        // The condition reads the variables and the active element.
        {"S : string = 'b'\nIF S = Label THEN\nLabel = 'same'\nEND\nACTIVEELEMENT = B\nIF S = Label "
         "THEN\nNumber = '5'\nEND",
         {"Number"},
         "5 ; Number=5"},
    });
}

TEST(ScriptFlow, LoopsRunAndReadTheirEntitiesAgain) {
    runCases({
        {"X : integer\nREPEAT\nX = {X + 1}\nUNTIL X >= 3", {"X"}, "3 ; X=3"},
        {"X : integer\nWHILE X < 4\nX = {X + 1}\nEND", {"X"}, "4 ; X=4"},
        {"X : integer = '9'\nWHILE X < 4\nX = '0'\nEND", {"X"}, "9 ; X=9"},
        {"FOR E IN ACTIVEELEMENT\nE.Label = {E.Number + 10}\nEND",
         {"A.Label", "B.Label", "E.Name"},
         "12 ; A.Label=11 ; B.Label=12 ; E.Name=B"},
        {"S : string\nFOR E OUT A\nS = E.Name\nEND", {"S"}, "Root ; S=Root"},
        {"S : string\nFOR E IN WORLD\nS = {S + E.Name + ','}\nEND",
         {"S"},
         "ObjectClasses,Main,Root,Pr,Holder, ; S=ObjectClasses,Main,Root,Pr,Holder,"},
        // Elements added during the loop are visited too.
        {"N : integer\nFOR E IN ACTIVEELEMENT\nN = {N + 1}\nIF N < 3 THEN\nCREATEELEMENT(Sample, "
         "S)\nEND\nEND",
         {"N", "ELEMENT.Name"},
         "4 ; N=4 ; ELEMENT.Name=A | B | S | S"},
        // An empty entity skips the body; a non-entity is reported and skipped; the run goes on.
        {"FOR E IN A\nLabel = 'ran'\nEND\nNumber = '1'", {"Label"}, "1 ; Label=abc"},
        {"FOR E IN 'x'\nLabel = 'ran'\nEND",
         {"Label"},
         "ERROR 0: Cyklus FOR,\"'x'\" není entita \\r\\n ř.č.0\\r\\nFOR E IN 'x' ; Label=abc"},
        {"FOR E IN 'x'\nEND\nNumber = '1'", {"Number"}, "1 ; Number=1"},
        {"FOR E OUT WORLD.Nic.\nEND",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"FOR E OUT WORLD.Nic.\"\\r\\r\\nChyba: Nemohu nalézt element "
         "Nic"},
        {"FOR E OUT FINDELEMENTBYNAME(Nic)\nLabel = 'ran'\nEND",
         {"Label"},
         "ERROR 0: Cyklus FOR,\"FINDELEMENTBYNAME(Nic)\" not Assigned \\r\\n ř.č.0\\r\\nFOR E OUT "
         "FINDELEMENTBYNAME(Nic) ; Label=abc"},
        {"X : integer\nFOR X IN ACTIVEELEMENT\nLabel = 'ran'\nEND",
         {"Label"},
         "0 | ERROR 0: Cyklus FOR, redeklarace proměnné \"X\" jiného typu [integer] \\r\\n ř.č.1\\r\\nFOR X "
         "IN "
         "ACTIVEELEMENT ; Label=abc"},
        // A freed loop entity ends the loop at its END.
        {"N : integer\nFOR E IN WORLD.Root.\nN = {N + 1}\nWORLD.Root.FREE()\nEND",
         {"N", "E", "WORLD.ELEMENT.Name"},
         " ; N=1 ; E=0 ; WORLD.ELEMENT.Name=ObjectClasses | Main | Pr | Holder"},
    });
}

TEST(ScriptFlow, ExitBreakAndContinueLeaveTheirBlocks) {
    runCases({
        {"Label = 'one'\nEXIT\nLabel = 'two'", {"Label"}, "one ; Label=one"},
        {"IF 1 = 2 THEN\nEXIT\nEND\nLabel = 'two'", {"Label"}, "two ; Label=two"},
        {"X : integer\nWHILE 1 = 1\nX = {X + 1}\nIF X >= 4 THEN\nBREAK\nLabel = 'no'\nEND\nEND\nNumber = '1'",
         {"X", "Label", "Number"},
         "1 ; X=4 ; Label=abc ; Number=1"},
        {"FOR E IN ACTIVEELEMENT\nIF E.Number = 1 THEN\nCONTINUE\nEND\nE.Label = 'hit'\nEND",
         {"A.Label", "B.Label"},
         "hit ; A.Label=a ; B.Label=hit"},
        {"X : integer\nN : integer\nREPEAT\nX = {X + 1}\nIF X < 3 THEN\nCONTINUE\nEND\nN = {N + 1}\nUNTIL X "
         ">= 5",
         {"X", "N"},
         "3 ; X=5 ; N=3"},
        // Nested loops: BREAK leaves the inner one only.
        {"N : integer\nFOR E IN ACTIVEELEMENT\nWHILE 1 = 1\nBREAK\nEND\nN = {N + 1}\nEND", {"N"}, "2 ; N=2"},
        // BREAK inside a skipped IF does nothing, even outside a loop.
        {"IF 1 = 2 THEN\nBREAK\nEND\nLabel = 'after'", {"Label"}, "after ; Label=after"},
    });
}

TEST(ScriptFlow, FlowErrorsEndTheRunWithTheirLine) {
    runCases({
        {"BREAK\nLabel = 'after'",
         {"Label"},
         "ERROR 0: Chyba Syntaxe, chybí [FOR,WHILE,REPEAT] \\r\\n ř.č.0\\r\\nBREAK ; Label=abc"},
        {"IF 1 = 1 THEN\nCONTINUE\nEND\nLabel = 'after'",
         {"Label"},
         "ERROR 0: Chyba Syntaxe, chybí [FOR,WHILE,REPEAT] \\r\\n ř.č.1\\r\\nCONTINUE ; Label=abc"},
        {"IF 1 = 1\nLabel = 'after'",
         {"Label"},
         "ERROR 0: Chyba Syntaxe, chybí THEN\\r\\n ř.č.0\\r\\nIF 1 = 1 ; Label=abc"},
        {"ELSE\nLabel = 'after'",
         {"Label"},
         "ERROR 0: Chyba Syntaxe, chybí IF\\r\\n ř.č.0\\r\\nELSE ; Label=abc"},
        {"END\nLabel = 'after'",
         {"Label"},
         "ERROR 0: Chyba Syntaxe, chybí [IF,FOR,WHILE] \\r\\n ř.č.0\\r\\nEND ; Label=abc"},
        {"WHILE 1 = 2\nUNTIL 1 = 1\nLabel = 'after'",
         {"Label"},
         "ERROR 0: Chyba Syntaxe, chybí REPEAT \\r\\n ř.č.1\\r\\nUNTIL 1 = 1 ; Label=abc"},
        {"FOR\nLabel = 'after'",
         {"Label"},
         "ERROR 0: Cyklus FOR, chybí proměnná\\r\\n ř.č.0\\r\\nFOR ; Label=abc"},
        {"FOR E ON A\nLabel = 'after'",
         {"Label"},
         "ERROR 0: Cyklus FOR, chybí IN|OUT\\r\\n ř.č.0\\r\\nFOR E ON A ; Label=abc"},
        // A bad condition is a syntax error of the expression language (code 2).
        {"\n\nIF 1 = THEN\nLabel = 'after'",
         {"Label"},
         "ERROR 2: Soubor , řádek.č.3:\\r\\n\"IF 1 = THEN\"\\r\\r\\nChyba: Ocekavam vyraz ; Label=abc"},
    });
}

TEST(ScriptFlow, FramesLeftOpenAreDiscardedByTheNextRun) {
    Scene scene;
    scene.describe("WHILE 1 = 2\nIF 1 = 1 THEN");
    ASSERT_NE(scene.cl->GetLastFlowInfo(), nullptr);
    EXPECT_EQ(scene.cl->GetFlowInfos()->GetCount(), 2);
    EXPECT_EQ(scene.describe("Label = 'runs'"), "runs");
    EXPECT_EQ(scene.cl->GetLastFlowInfo(), nullptr);
}

// One posted message per script line: an endless loop advances one line at a time and ends when
// asked to.
TEST(ScriptFlow, SteppingModeRunsOneLinePerPostedMessage) {
    Scene scene;
    scene.cl->SmartMode = true;
    for (const char* line : {"X : integer", "WHILE 1 = 1", "X = {X + 1}", "END"}) scene.cl->SetNextLine(line);
    scene.cl->Execute();
    EXPECT_TRUE(scene.cl->GetBusy());
    EXPECT_EQ(messageQueue().pending(), 1u);

    auto x = [&] {
        auto* var = dynamic_cast<TTypeElement*>(scene.cl->GetVars()->ElementByName("X"));
        return var ? var->GetAsInteger() : -1;
    };
    std::vector<int> seen;
    for (int step = 0; step < 12; ++step) {
        EXPECT_EQ(messageQueue().drain(1), 1u);
        seen.push_back(x());
    }
    // Declaration, WHILE, then X = X + 1 and END by turns.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
    EXPECT_EQ(scene.cl->LineIndex(), 2);

    scene.cl->SetBreakWork(true);
    messageQueue().drain();
    EXPECT_FALSE(scene.cl->GetBusy());
    EXPECT_EQ(messageQueue().pending(), 0u);
    EXPECT_EQ(x(), 5);
    EXPECT_EQ(scene.main->codes, std::vector<int32_t>{3});
}

TEST(ScriptFlow, SteppingEndsAfterTheLastLineAndSurvivesItsInterpreter) {
    Scene scene;
    scene.cl->SmartMode = true;
    for (const char* line : {"Label = 'one'", "", "Nic.Label", "Label = 'never'"})
        scene.cl->SetNextLine(line);
    scene.cl->Execute();
    messageQueue().drain();
    EXPECT_EQ(scene.root->Label, "one");
    EXPECT_EQ(scene.output(),
              "ERROR 2: Soubor , řádek.č.3:\\r\\n\"Nic.Label\"\\r\\r\\nChyba: Nemohu nalézt element Nic");
    EXPECT_EQ(scene.main->codes, std::vector<int32_t>{3});
    EXPECT_FALSE(scene.cl->GetBusy());

    // An interpreter destroyed between two steps: its pending message goes nowhere.
    scene.cl->SetFileName("");
    scene.cl->SetNextLine("Label = 'two'");
    scene.cl->Execute();
    scene.cl.reset();
    EXPECT_EQ(messageQueue().drain(), 1u);
    EXPECT_EQ(scene.root->Label, "one");
}

} // namespace
} // namespace ruxa

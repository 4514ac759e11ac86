// The script interpreter's command lines: operands (paths, literals, {expressions}, ELEMENT
// lists), typed and element variables, the commands and tool calls, assignments and every error
// code with its text. Each case runs in a fresh world (see command_line_test_support.h) in
// line-output mode; the probes read values back afterwards.

#include <gtest/gtest.h>

#include "command_line_test_support.h"
#include "fixtures/temp_dir.h"
#include "framework/object_handles.h"
#include "framework/property_access.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ruxa {
namespace {

using testing::runCases;
using testing::Scene;

TEST(CommandLine, OperandsReadAndSetPropertiesByPath) {
    runCases({
        // Literals in apostrophes are trimmed, in double quotes kept; a plain word is a property.
        {"Label = 'Smrk'", {"Label"}, "Smrk ; Label=Smrk"},
        {"Label = '  Smrk '", {"Label"}, "Smrk ; Label=Smrk"},
        {"Label = \"  Smrk \"", {"Label"}, "  Smrk  ; Label=  Smrk "},
        {"Label = Number", {"Label"}, "7 ; Label=7"},
        // A property the entity lacks reads as the reference of its element of that name: none.
        {"Label = Smrk", {"Label"}, "0 ; Label=0"},
        // A path alone gives its value as the output line.
        {"WORLD.ObjectModel.Name", {}, "Object model"},
        {"A.Label", {}, "a"},
        {"ACTIVEELEMENT.Label", {}, "abc"},
        {"SELF.ByDDE", {}, "True"},
        {"WORLD.Holder.Name", {}, "Holder"},
        // ELEMENT: one line per element; as a target every element receives the value.
        {"ELEMENT.Label", {}, "a | b"},
        {"ELEMENT.Label = 'x'", {"A.Label", "B.Label"}, "x ; A.Label=x ; B.Label=x"},
        {"WORLD.Holder.Items = ELEMENT.Label",
         {"WORLD.Holder.Items.ELEMENT.Name"},
         "a | b ; WORLD.Holder.Items.ELEMENT.Name=a | b"},
        // An object value goes into an object property; the path ends at the object with a '.'.
        {"Link = WORLD.Pr.", {"Link.Name"}, " ; Link.Name=Pr"},
        {"Nic.Label",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"Nic.Label\"\\r\\r\\nChyba: Nemohu nalézt element Nic"},
        // Braced expressions see the active element's properties and the variables.
        {"Label = {Number * 6}", {"Label"}, "42 ; Label=42"},
        {"Label = {}", {"Label"}, "0 ; Label=0"},
        {"Label = { }",
         {"Label"},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"Label = { }\"\\r\\r\\nChyba: Ocekavam vyraz ; Label=abc"},
    });
}

TEST(CommandLine, VariablesAreTypedAndKeepTheirValues) {
    runCases({
        {"X : integer\nX = '4'\nX = {X + 1}", {"X"}, "5 ; X=5"},
        {"X : integer = '4'", {"X"}, "4 ; X=4"},
        {"X : integer\nX = {}", {"X"}, "0 ; X=0"},
        {"X : integer\nX = 'abc'", {"X"}, "abc ; X=0"},
        {"B : boolean\nB = {1 < 2}", {"B"}, "true ; B=true"},
        {"C : char\nC = 'xyz'", {"C"}, "xyz ; C=x"},
        {"F : float\nF = {1.5 * 2}", {"F"}, " 3.00000000000000E+0000 ; F= 3.00000000000000E+0000"},
        {"S : string\nS = Label", {"S"}, "abc ; S=abc"},
        // The same declaration again keeps the value; another type is refused.
        {"X : integer = '3'\nX : integer", {"X"}, "3 ; X=3"},
        {"X : integer\nX : string",
         {},
         "ERROR 2: Soubor , řádek.č.2:\\r\\n\"X : string\"\\r\\r\\nChyba: Chybná definice proměnné "
         "redeklarace "
         "jiného typu: string"},
        {"Y : byte",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"Y : byte\"\\r\\r\\nChyba: Chybná definice proměnné- Neznámý "
         "typ: byte"},
        {"Y :", {}, "ERROR 2: Soubor , řádek.č.1:\\r\\n\"Y :\"\\r\\r\\nChyba: Chybná definice proměnné"},
        {"Y : TNic",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"Y : TNic\"\\r\\r\\nChyba: Chybná definice proměnné- Neznámý "
         "typ: TNic"},
        // Element variables refer to elements; a path through one continues at its element.
        {"E : TSample\nE = FINDELEMENTBYNAME(B)\nE.Label = 'z'",
         {"B.Label", "E.Name"},
         "z ; B.Label=z ; E.Name=B"},
        {"E : TSample\nE = B.\nLabel = E.Number", {"Label"}, "2 ; Label=2"},
        // A non-element variable on a path stands for the variable element itself.
        {"X : integer = '9'\nX.AsString", {}, "9"},
        // Expressions read variables as named values.
        {"N : integer = '5'\nLabel = {N * Number}", {"Label"}, "35 ; Label=35"},
    });
}

TEST(CommandLine, CommandsWalkCreateAndFree) {
    runCases({
        {"FINDELEMENTBYNAME(B).Label", {}, "b"},
        {"FINDELEMENTBYCLASS(Sample).Name", {}, "A"},
        {"FINDELEMENTBYCLASS(Nic).Name",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"FINDELEMENTBYCLASS(Nic).Name\"\\r\\r\\nChyba: Kadex nenašel "
         "třídu TNic"},
        {"CREATEELEMENT(Probe, P9)\nELEMENT.Name", {}, "A | B | P9"},
        {"CREATEELEMENT(Probe)\nELEMENT.Name", {}, "A | B | Probe"},
        {"E : TElement\nE = CREATE(Sample)\nE.Label = 'new'\nWORLD.Holder.Name = E.Name\nWORLD.Pr.Name = "
         "E.Label\nE.FREE()",
         {"WORLD.ELEMENT.Name", "E"},
         " ; WORLD.ELEMENT.Name=ObjectClasses | Main | Root | new | Sample ; E=0"},
        {"E : TElement\nE = CREATE(TSample, P1)\nS : string = E.Name\nE.FREE()", {"S", "E"}, " ; S=P1 ; E=0"},
        {"CREATE(Nic)",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"CREATE(Nic)\"\\r\\r\\nChyba: Kadex nenašel třídu TNic"},
        // FREE frees the element and leaves the operand without object.
        {"E : TSample\nE = B.\nE.FREE()\nELEMENT.Name", {"E"}, "A ; E=0"},
        {"B.FREE() = 'a'",
         {"ELEMENT.Name"},
         "a | ERROR 9: Chyba .. Chybný objekt nebo properta na levé straně výrazu : B.FREE() = 'a' ; "
         "ELEMENT.Name=A"},
        {"FREEALL()\nCount", {}, "0"},
        {"X : integer\nX.FREEALL()",
         {},
         "ERROR 2: Soubor , řádek.č.2:\\r\\n\"X.FREEALL()\"\\r\\r\\nChyba: Objekt na pozici 10 není Entita"},
        {"DOIT()",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"DOIT()\"\\r\\r\\nChyba: Objekt na pozici 5 není Tool"},
        {"CREATETOOL(TTool, T1)",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"CREATETOOL(TTool, T1)\"\\r\\r\\nChyba: Objekt na pozici 11 "
         "není Technology"},
        // A running script keeps what it stands on.
        {"WORLD.FREE()",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"WORLD.FREE()\"\\r\\r\\nChyba: Chyba .. objekt TWorld potřebuje "
         "běžící skript, nelze jej uvolnit"},
        {"SELF.FREE()",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"SELF.FREE()\"\\r\\r\\nChyba: Chyba .. objekt TCommandLine "
         "potřebuje běžící skript, nelze jej uvolnit"},
        {"WORLD.FREEALL()",
         {"WORLD.Holder.Name"},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"WORLD.FREEALL()\"\\r\\r\\nChyba: Chyba .. objekt ObjectClasses "
         "potřebuje běžící skript, nelze jej uvolnit ; WORLD.Holder.Name=Holder"},
        {"SELF.DOIT()",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"SELF.DOIT()\"\\r\\r\\nChyba: Chyba .. skript už běží, nelze "
         "jej spustit znovu"},
        // Syntax after a call.
        {"FINDELEMENTBYNAME(A",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"FINDELEMENTBYNAME(A\"\\r\\r\\nChyba: Syntaktická chyba - na "
         "pozici 20 očekávám  \")\""},
        {"FINDELEMENTBYNAME(A)x(",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"FINDELEMENTBYNAME(A)x(\"\\r\\r\\nChyba: Syntaktická chyba - na "
         "pozici 22 očekávám očekávám \".\" nebo nic"},
    });
}

TEST(CommandLine, ToolCallsTakePositionalAndNamedArguments) {
    runCases({
        {"MARK('hello', '3')", {}, "Root|hello|3|"},
        {"A.MARK(Label)", {}, "A|abc|0|"},
        {"MARK(Count:'5', Text:Label)", {}, "Root|abc|5|"},
        {"MARK('C:\\data')", {}, "Root|C:\\data|0|"},
        {"MARK(C:'x')", {}, "Root||0|x"},
        {"MARK(C:\\data)", {}, "Root||0|0"},
        {"MARK(Text::x)", {}, "Root|Text::x|0|"},
        {"X : integer = '12'\nMARK(X, X)", {}, "Root|12|12|"},
        // The tool's Output continues the path; a TResultTool's Result is the value.
        {"PICK().Label", {}, "a"},
        {"E : TElement\nE = PICK()\nE.Name", {}, "A"},
        {"S : string = MARK('q')", {"S"}, "Root|q|0| ; S=Root|q|0|"},
        {"NIC(1)", {}, "ERROR 2: Soubor , řádek.č.1:\\r\\n\"NIC(1)\"\\r\\r\\nChyba: chybná funkce: NIC"},
        // A class that is no tool is no function either.
        {"SAMPLE()",
         {},
         "ERROR 2: Soubor , řádek.č.1:\\r\\n\"SAMPLE()\"\\r\\r\\nChyba: chybná funkce: SAMPLE"},
    });
}

TEST(CommandLine, ActiveElementAssignmentAndItsErrors) {
    runCases({
        {"ACTIVEELEMENT = A\nLabel = 'ok'",
         {"Label", "WORLD.Root.Label"},
         "ok ; Label=ok ; WORLD.Root.Label=abc"},
        {"E : TSample\nE = B.\nACTIVEELEMENT = E\nNumber", {}, "2"},
        {"ACTIVEELEMENT = WORLD.Holder.\nName", {}, "Holder"},
        {"ACTIVEELEMENT", {}, "ERROR 3: Chyba .. nastavení aktivního elementu: ACTIVEELEMENT"},
        {"ACTIVEELEMENT = ELEMENT.Name",
         {},
         "ERROR 4: Chyba .. jako aktivní element nelze přiřadit seznam (klíčové slovo ELEMENT nahraďte "
         "názvem "
         "property): ACTIVEELEMENT = ELEMENT.Name"},
        {"ACTIVEELEMENT = Nic", {}, "ERROR 5: Chyba .. Nemohu nalézt objekt Nic"},
        {"ACTIVEELEMENT = FINDELEMENTBYNAME(Nic)",
         {},
         "ERROR 5: Chyba .. Nemohu nalézt objekt FINDELEMENTBYNAME(Nic)"},
        // A freed active element gives way to the world.
        {"ACTIVEELEMENT = A\nACTIVEELEMENT.FREE()\nObjectModel.Name", {}, "Object model"},
    });
}

TEST(CommandLine, AssignmentErrorsCarryTheirCodes) {
    runCases({
        {"X : integer\nX.ELEMENT.Name = 'a'",
         {},
         "a | ERROR 7: Chyba .. Základ seznamu na levé straně není entita (nebo je objekt poškozen) : "
         "X.ELEMENT.Name = 'a'"},
        {"X : integer\nX = A.", {}, "ERROR 8: Proměnná na levé straně není element: X = A."},
        {"= 'a'", {}, "a | ERROR 9: Chyba .. Chybný objekt nebo properta na levé straně výrazu : = 'a'"},
    });
}

// As a tool model would: made by class name, given its input and lines through properties.
TEST(CommandLine, IsMadeByClassNameAndDrivenByItsProperties) {
    Scene scene;
    ClassRef cls = FindKadexClass("tcommandline");
    ASSERT_NE(cls, nullptr);
    std::unique_ptr<TElement> made(cls->Create());
    EXPECT_TRUE(made->SetPropertyAsString("ByDDE", "True"));
    EXPECT_TRUE(SetObjectPropertyByName(*made, "Input", scene.child("B")));
    EXPECT_TRUE(made->SetPropertyAsString("NextLine", "Label = 'z'"));
    EXPECT_TRUE(made->SetPropertyAsString("NextLine", "Label"));
    static_cast<TTool*>(made.get())->Execute();
    EXPECT_EQ(scene.child("B")->Label, "z");
    EXPECT_EQ(dynamic_cast<TCommandLine*>(made.get())->OutputLines(), std::vector<std::string>{"z"});
    EXPECT_TRUE(made->SetPropertyAsString("ActualDirectory", ""));
    EXPECT_EQ(made->GetPropertyAsString("ActualDirectory"), "\\");
    std::vector<std::string> names;
    for (int i = PropertyIndexOf(*made, "Line"); i < PropertyCount(*made); ++i)
        names.push_back(PropertyNameAt(*made, i));
    EXPECT_EQ(names,
              (std::vector<std::string>{"Line", "NextLine", "ActualDirectory", "FileName", "Vars",
                                        "FlowInfos", "LastFlowInfo", "ActualVar", "ByDDE", "SmartMode"}));
}

TEST(CommandLine, ErrorsGoToMessageBoxesOutsideLineOutputMode) {
    Scene scene;
    scene.cl->ByDDE = false;
    scene.describe("ACTIVEELEMENT\nNic.Label");
    EXPECT_EQ(scene.output(), "");
    ASSERT_EQ(scene.boxes.texts().size(), 2u);
    EXPECT_EQ(scene.boxes.texts()[0], "Chyba .. nastavení aktivního elementu: ACTIVEELEMENT");
    EXPECT_EQ(testing::visible(scene.boxes.texts()[1]),
              "Soubor , řádek.č.2:\\r\\n\"Nic.Label\"\\r\\r\\nChyba: Nemohu nalézt element Nic");
}

TEST(CommandLine, ARunStartedAgainFromTheMessageLoopIsRefused) {
    Scene scene;
    scene.cl->ByDDE = false;
    int started = 0;
    scene.boxes.onProcessMessages = [&] {
        if (started++ == 0) scene.cl->Execute();
    };
    scene.describe("Label = 'a'\nNumber = '3'");
    EXPECT_EQ(scene.boxes.texts(),
              std::vector<std::string>{"Chyba .. skript už běží, nelze jej spustit znovu"});
    EXPECT_EQ(scene.root->Label, "a");
    EXPECT_EQ(scene.root->Number, 3);
}

TEST(CommandLine, CommandsReachTheMainTool) {
    Scene scene;
    EXPECT_EQ(scene.describe("WORLD.MainTool.CREATETOOL(Pick, T1)\nCLOSE()"), "0");
    ASSERT_EQ(scene.main->ToolCount(), 1);
    EXPECT_EQ(scene.main->GetTool(0)->GetName(), "T1");
    EXPECT_EQ(scene.main->GetTool(0)->ClassName(), "TPick");
    messageQueue().drain();
    EXPECT_EQ(scene.main->codes, std::vector<int32_t>{2});
    // The tool list is freed through the technology that holds it; an element that keeps no owner
    // list is refused.
    EXPECT_EQ(scene.describe("WORLD.MainTool.TTools.FREE()"), "");
    EXPECT_EQ(scene.main->ToolCount(), 0);
    EXPECT_EQ(scene.describe("E : TElement\nE = "
                             "WORLD.ObjectClasses.FINDELEMENTBYCLASS(KadexClass).FINDELEMENTBYCLASS("
                             "KadexClassProperty)\nE.FREE()"),
              "ERROR 2: Soubor , řádek.č.3:\\r\\n\"E.FREE()\"\\r\\r\\nChyba: Chyba .. objekt ID nevede "
              "seznam svých vlastníků, "
              "skript jej nemůže uvolnit");
}

TEST(CommandLine, ScriptFilesAreReadFromTheirFolderAndCalled) {
    testing::TempDir dir;
    dir.write("Skript.txt", utf8ToCp1250("S : string = 'žluťoučký'\r\nLabel = S\r\n\r\nNic.Label\r\n"));
    dir.write("sub/volany.txt", utf8ToCp1250("X : integer = '1'\nLabel = 'volaný'\n"));
    dir.write("sub/sebe.txt", "CALL(sub/sebe.txt)\n");
    setProgramDir(dir.path() + "/");
    Scene scene;

    scene.cl->SetActualDirectory(dir.path());
    scene.cl->SetFileName("SKRIPT.TXT");
    scene.cl->Execute();
    EXPECT_EQ(scene.root->Label, "žluťoučký");
    EXPECT_EQ(
        scene.output(),
        "ERROR 2: Soubor SKRIPT.TXT, řádek.č.4:\\r\\n\"Nic.Label\"\\r\\r\\nChyba: Nemohu nalézt element Nic");

    scene.cl->SetFileName("nic.txt");
    scene.cl->Execute();
    EXPECT_EQ(scene.output(), "ERROR 1: Skriptový soubor " + dir.path() + "/nic.txt nenalezen !");

    // The called script stands where the caller stands and has its own variables.
    EXPECT_EQ(scene.describe("ACTIVEELEMENT = A\nCALL(sub/volany.txt)", {"Label", "X", "WORLD.Root.Label"}),
              "0 ; Label=volaný ; X=0 ; WORLD.Root.Label=žluťoučký");
    // A script that calls itself stops at the nesting limit with one report (in a box: the called
    // scripts have no line-output mode).
    EXPECT_EQ(scene.describe("CALL(sub/sebe.txt)"), "0");
    ASSERT_EQ(scene.boxes.texts().size(), 1u);
    EXPECT_EQ(testing::visible(scene.boxes.texts()[0]),
              "Soubor " + dir.path() +
                  "/sub/sebe.txt, řádek.č.1:\\r\\n\"\"\\r\\r\\nChyba: Chyba .. příliš mnoho skriptů "
                  "spuštěných v sobě");
    // The interpreter as a tool: its positional arguments are FileName, then ActualDirectory.
    EXPECT_EQ(scene.describe("Label = 'x'\nCOMMANDLINE('volany.txt', '" + dir.path() + "/sub')", {"Label"}),
              " ; Label=volaný");
}

} // namespace
} // namespace ruxa

// Tree walkers, the groupper, the ini-file tool, the ini-section list and the property sum.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "fixtures/temp_dir.h"
#include "framework/framework_classes.h"
#include "framework/kadex_classes.h"
#include "framework/rectangles.h"
#include "framework/small_tools.h"
#include "framework/string_lists.h"
#include "framework/walkers.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/message_queue.h"
#include "sample_classes.h"

namespace ruxa {
namespace {

using testing::TProbe;
using testing::TSample;

// Records "name:level" of every element it processes, before and/or after descending.
class TTraceWalker : public TRecursor {
    RUXA_CLASS(TTraceWalker)
    bool QBefore(TElement*) override { return pre; }
    bool QAfter(TElement*) override { return post; }
    // The trace entry is written first, while e still exists, because the rest of the step may
    // free e. A visited element thus leaves its entry even when its own step removes it.
    void DoElement(TElement* e) override {
        trace.push_back(e->GetName() + ":" + std::to_string(Level));
        // As something the message loop runs during the step might: frees an element by name.
        if (!holder || e->GetName() != freeOnVisit) return;
        // A set freeHolderOf takes precedence over the visited element. The exchange empties the
        // member before FreeElement runs, so the walker keeps no pointer to an entity that is
        // going away.
        if (freeHolderOf)
            holder->FreeElement(std::exchange(freeHolderOf, nullptr));
        else
            holder->FreeElement(e);
        // Clearing holder makes the freeing happen once per walker: later visits stop at the guard
        // above, even for an element with the same name.
        holder = nullptr;
    }
    void BeginWalk() override { ++walks; }
    bool pre = false, post = false;
    int walks = 0;
    std::vector<std::string> trace;
    std::string freeOnVisit;
    TEntity* holder = nullptr;       // holds what is freed
    TEntity* freeHolderOf = nullptr; // freed instead of the visited element
};
RUXA_DEFINE_CLASS(TTraceWalker, TRecursor, "Tests")
void TTraceWalker::DeclareProperties(ClassBuilder&) {}

// Records the names of its inputs; leaves an Output only for "root" and "b".
class TNameRecorder : public TTool {
    RUXA_CLASS(TNameRecorder)
    void Execute() override {
        names.push_back(GetInput()->GetName());
        const std::string name = GetInput()->GetName();
        // The Output serves as a yes or no answer for a walker that asks this tool: the input
        // itself means yes, null means no. With the fixture tree, "e" is the entity that gets a
        // no.
        SetOutput(name == "root" || name == "b" ? GetInput() : nullptr);
    }
    std::vector<std::string> names;
};
RUXA_DEFINE_CLASS(TNameRecorder, TTool, "Tests")
void TNameRecorder::DeclareProperties(ClassBuilder&) {}

using Names = std::vector<std::string>;

// root { a, b { c, d }, e { f } }
class Walkers : public ::testing::Test {
protected:
    // Besides gtest, the freeing test calls this directly to rebuild the tree, so it has to work
    // several times on one fixture. It adds to root without emptying it; a caller that wants a
    // fresh tree runs FreeAll first.
    void SetUp() override {
        registerFrameworkClasses();
        // The registry outlives a single test, so the sample class is registered only when it is
        // not there yet.
        if (!FindKadexClass("TSample")) RegisterKadexClass(TSample::StaticClass());
        root.SetName("root");
        // Returns the added element as a TElement, so a caller that wants to fill a new entity
        // casts the result back to TEntity.
        auto add = [](TEntity& parent, TElement* e, const char* name) {
            e->SetName(name);
            parent.SetNextElement(e);
            return e;
        };
        // The order of these calls is the order of the walk, and the expected traces below depend
        // on it.
        add(root, new TProbe, "a");
        auto* b = static_cast<TEntity*>(add(root, new TOwnerEntity, "b"));
        add(*b, new TProbe, "c");
        add(*b, new TProbe, "d");
        auto* e = static_cast<TEntity*>(add(root, new TOwnerEntity, "e"));
        add(*e, new TProbe, "f");
    }
    ScriptedDialogs dialogs;
    TOwnerEntity root;
};

TEST_F(Walkers, PreAndPostOrderWithLevels) {
    TTraceWalker w;
    w.SetInput(&root);
    w.pre = true;
    w.Execute();
    // Level counts from 1 at the input: root is 1, its elements 2, and the contents of b and e 3.
    // An entity comes before its contents here.
    EXPECT_EQ(w.trace, (Names{"root:1", "a:2", "b:2", "c:3", "d:3", "e:2", "f:3"}));
    EXPECT_EQ(w.walks, 1);
    EXPECT_EQ(w.Level, 1); // back at the top after the walk

    w.trace.clear();
    w.pre = false;
    w.post = true;
    w.Execute();
    // With post alone, an entity follows its contents: c and d come before b, and root closes the
    // trace.
    EXPECT_EQ(w.trace, (Names{"a:2", "c:3", "d:3", "b:2", "f:3", "e:2", "root:1"}));

    w.trace.clear();
    // post is still set, so root is processed once at level 1, but nothing below it is reached.
    w.NotInside = true;
    w.Execute();
    EXPECT_EQ(w.trace, (Names{"root:1"}));

    TTraceWalker none;
    none.Execute(); // without input: no walk at all
    EXPECT_EQ(none.walks, 0);
}

TEST_F(Walkers, SharedElementIsVisitedOncePerHolder) {
    auto* shared = new TProbe;
    shared->SetName("s");
    auto* b = static_cast<TEntity*>(root.ElementByName("b"));
    auto* e = static_cast<TEntity*>(root.ElementByName("e"));
    b->SetNextElement(shared);
    e->SetNextElement(shared);
    TTraceWalker w;
    w.pre = true;
    w.SetInput(&root);
    w.Execute();
    // Both b and e stand at level 2, so the shared element is met at level 3 under each. The walk
    // keeps no record of elements already seen, and the two visits give identical entries.
    EXPECT_EQ(std::count(w.trace.begin(), w.trace.end(), "s:3"), 2);
}

// What a step of the walk frees is left at once and the walk goes on with the element that took
// its place: the element itself, an entity (not gone into), the entity the walk is in (its
// other elements are not walked).
TEST_F(Walkers, AnElementFreedByItsOwnStepIsLeftAndTheNextIsWalked) {
    // freed names the element whose step frees it, holder the entity it is freed from. pre and
    // post are the traces expected when elements are processed before or after their contents.
    struct Case {
        const char* freed;
        const char* holder;
        Names pre, post;
    };
    // Freeing a or c leaves both traces equal to those of an undisturbed walk. When a goes, b
    // slides into position 0 and must still be visited rather than skipped. Freeing b differs by
    // order: before descending, c and d vanish from the trace; after descending, they have already
    // been recorded.
    const Case cases[] = {
        {"a",
         "root",
         {"root:1", "a:2", "b:2", "c:3", "d:3", "e:2", "f:3"},
         {"a:2", "c:3", "d:3", "b:2", "f:3", "e:2", "root:1"}},
        {"b",
         "root",
         {"root:1", "a:2", "b:2", "e:2", "f:3"},
         {"a:2", "c:3", "d:3", "b:2", "f:3", "e:2", "root:1"}},
        {"c",
         "b",
         {"root:1", "a:2", "b:2", "c:3", "d:3", "e:2", "f:3"},
         {"a:2", "c:3", "d:3", "b:2", "f:3", "e:2", "root:1"}},
    };
    for (const Case& c : cases)
        for (bool pre : {true, false}) {
            SCOPED_TRACE(std::string(c.freed) + (pre ? " pre" : " post"));
            // The previous round removed an element, so the tree is emptied and built anew.
            // Without FreeAll, SetUp would append a second set of elements to root.
            root.FreeAll();
            SetUp();
            TTraceWalker w;
            w.pre = pre;
            w.post = !pre;
            w.freeOnVisit = c.freed;
            // The lookup has to follow the rebuild, since pointers into the former tree are no
            // longer valid. Root is not an element of itself, so it is handled apart; the
            // std::string makes this a comparison of text, not of pointers.
            w.holder =
                c.holder == std::string("root") ? &root : static_cast<TEntity*>(root.ElementByName(c.holder));
            w.SetInput(&root);
            w.Execute();
            EXPECT_EQ(w.trace, pre ? c.pre : c.post);
            // The level must return to the top even though an element disappeared on the way.
            EXPECT_EQ(w.Level, 1);
        }
    // The entity the walk is in, freed at its first element: the walk leaves it.
    root.FreeAll();
    SetUp();
    TTraceWalker w;
    w.pre = true;
    w.freeOnVisit = "c";
    w.holder = &root;
    // b is freed from root while the walk stands on c inside it. The trace then lacks d and
    // continues with e at level 2, so the walk has stepped back up to root and taken the element
    // that moved into b's place.
    w.freeHolderOf = static_cast<TEntity*>(root.ElementByName("b"));
    w.SetInput(&root);
    w.Execute();
    EXPECT_EQ(w.trace, (Names{"root:1", "a:2", "b:2", "c:3", "e:2", "f:3"}));
}

TEST_F(Walkers, WalkerWithToolsAsQuestions) {
    TNameRecorder before, after, inside;
    TRecursorWithTools w;
    w.BeforeTool = &before;
    w.AfterTool = &after;
    w.QGoInsideTool = &inside; // enters root and b, not e
    w.SetInput(&root);
    w.Execute();
    // The recorder leaves no Output for a, c, d and e, yet the walk goes on: the answer of
    // BeforeTool does not steer it. f is missing because e is not entered.
    EXPECT_EQ(before.names, (Names{"root", "a", "b", "c", "d", "e"}));
    // An entity that was not entered still gets its after step, so e is listed although f never
    // was.
    EXPECT_EQ(after.names, (Names{"a", "c", "d", "b", "e", "root"}));
    EXPECT_EQ(inside.names, (Names{"root", "b", "e"})); // asked for entities only
}

TEST_F(Walkers, PropertySumOverTheWholeTree) {
    TOwnerEntity plot;
    auto* a = new TSample; // Amount 1.5
    auto* b = new TSample;
    b->Amount = 2.25;
    auto* inner = new TSample;
    inner->Amount = -0.75;
    // The inner sample lies one level deeper, so its amount counts only if the walk descends into
    // b.
    b->SetNextElement(inner);
    plot.SetNextElement(a);
    plot.SetNextElement(b);
    plot.SetNextElement(new TProbe); // no such property: skipped
    TSumaPodleProperty sum;
    sum.PropertaStr = "Amount";
    sum.SetInput(&plot);
    sum.Execute();
    // 1.5 + 2.25 - 0.75 = 3.0, with the probe contributing nothing.
    EXPECT_DOUBLE_EQ(sum.Suma, 3.0);
    sum.Execute(); // the sum is not reset
    EXPECT_DOUBLE_EQ(sum.Suma, 6.0);

    // A text that is no number ends the walk with a conversion error.
    TSumaPodleProperty labels;
    labels.PropertaStr = "Label";
    labels.SetInput(&plot);
    EXPECT_THROW(labels.Execute(), EConvertError);
}

// Inputs with Number and Label; groups keyed by both values.
class Groupper : public Walkers {
protected:
    // The sample is also placed in inputs, so it has a holder besides the groups it is filed into.
    TSample* input(int number, const char* label) {
        auto* s = new TSample;
        s->Number = number;
        s->Label = label;
        inputs.SetNextElement(s);
        return s;
    }
    // The names are read in the given order and their values joined with the delimiter to form a
    // group name: Number 7 and Label "smrk" give "7/smrk".
    TPropsAndClass* key(std::initializer_list<const char*> names) {
        auto* k = new TPropsAndClass;
        for (const char* n : names) k->SetNextName(n);
        k->Delimiter = "/";
        return k;
    }
    // One Execute files one input. The groups stay in the groupper's Output, so repeated calls
    // with the same groupper add to them.
    void file(TGroupper& g, TElement* e) {
        g.SetInput(e);
        g.Execute();
    }
    TOwnerEntity inputs;
};

TEST_F(Groupper, GroupsByTwoPropertyValues) {
    TGroupper g;
    g.SetCriterion(key({"Number", "Label"}));
    TSample* x = input(7, "smrk");
    TSample* y = input(7, "smrk");
    TSample* z = input(8, "smrk");
    file(g, x);
    file(g, y);
    file(g, z);
    // No Output was set beforehand, so the groupper made this entity itself; the test deletes it
    // at the end.
    auto* out = dynamic_cast<TEntity*>(g.GetOutput());
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->GetCount(), 2);
    auto* first = dynamic_cast<TEntity*>(out->ElementByName("7/smrk"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Elements(), (std::vector<TElement*>{x, y}));
    EXPECT_EQ(first->ClassName(), "TNameEntity"); // the default group class
    // Group lookup by name ignores case: "8/SMRK" finds the group made from "smrk".
    EXPECT_EQ(dynamic_cast<TEntity*>(out->ElementByName("8/SMRK"))->GetCount(), 1);
    // Pending messages are processed once per filed input, here three times.
    EXPECT_EQ(dialogs.processMessagesCalls, 3);
    delete out;
}

TEST_F(Groupper, KeysOfTheCriterionEntityNestGroups) {
    TGroupper g;
    auto* keys = new TOwnerEntity;
    // The position of a key decides the depth: Number makes the outer group, Label the group
    // inside it.
    keys->SetNextElement(key({"Number"}));
    keys->SetNextElement(new TProbe); // no key: skipped
    keys->SetNextElement(key({"Label"}));
    g.SetCriterion(keys);
    // This class serves keys that name no OwnerClassName of their own.
    g.SetOwnerClass("TOwnerEntity");
    TSample* x = input(3, "");
    file(g, x);
    auto* out = dynamic_cast<TEntity*>(g.GetOutput());
    auto* outer = dynamic_cast<TEntity*>(out->ElementByName("3"));
    ASSERT_NE(outer, nullptr);
    auto* inner = dynamic_cast<TEntity*>(outer->ElementByName("___")); // an empty key value
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->IndexOf(x), 0);
    EXPECT_EQ(inner->ClassName(), "TOwnerEntity");
    delete out;
}

TEST_F(Groupper, SocketsAssignmentsAndDoItEmpty) {
    TGroupper g;
    TPropsAndClass* k = key({"Number"});
    k->OwnerClassName = "TSample";
    k->SocketClassName = "TSample";
    k->SocketName = "Zásuvka";
    g.SetCriterion(k);
    g.SetNextAssigment("Label=Label");
    g.SetNextAssigment("bez rovnítka"); // ignored
    auto* out = new TOwnerEntity;
    // With an Output given in advance, groups are looked up and created in that entity instead of
    // a new one.
    g.SetOutput(out);
    // A group that exists without the socket gets one.
    auto* existing = new TOwnerEntity;
    // The name equals the key value of z below, so the groupper finds this group and keeps it,
    // although its class is not the one the key asks for.
    existing->SetName("5");
    out->SetNextElement(existing);

    TSample* x = input(4, "buk");
    TSample* y = input(4, "dub");
    TSample* z = input(5, "jedle");
    file(g, x);
    file(g, y);
    file(g, z);
    auto* group4 = dynamic_cast<TSample*>(out->ElementByName("4"));
    ASSERT_NE(group4, nullptr);
    auto* socket4 = dynamic_cast<TSample*>(group4->ElementByName("zásuvka"));
    ASSERT_NE(socket4, nullptr);
    EXPECT_EQ(group4->GetCount(), 1); // one socket, reused
    EXPECT_EQ(socket4->Elements(), (std::vector<TElement*>{x, y}));
    // Filing x sets the Label to "buk", then filing y overwrites it with "dub".
    EXPECT_EQ(socket4->Label, "dub"); // the assignments go to the socket, the last input wins
    // "abc" is the Label a TSample starts with, so the group itself was left untouched by the
    // assignment.
    EXPECT_EQ(group4->Label, "abc");
    auto* socket5 = dynamic_cast<TEntity*>(existing->ElementByName("Zásuvka"));
    ASSERT_NE(socket5, nullptr);
    EXPECT_EQ(socket5->IndexOf(z), 0);

    TGroupper empty;
    empty.SetCriterion(key({"Number"}));
    // The group is still found or made by the key value and still receives the assignments; only
    // adding the input is left out.
    empty.DoItEmpty = true;
    empty.SetOwnerClass("TSample");
    empty.SetNextAssigment("Label=Label");
    file(empty, x);
    auto* out2 = dynamic_cast<TEntity*>(empty.GetOutput());
    auto* made = dynamic_cast<TSample*>(out2->ElementByName("4"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Label, "buk");
    EXPECT_TRUE(made->IsEmpty()); // the input is not added
    delete out;
    delete out2;
}

TEST_F(Groupper, RectangleGroupsGrowByTheirInputs) {
    TGroupper g;
    auto* keys = new TOwnerEntity;
    TPropsAndClass* outer = key({"CS"});
    outer->OwnerClassName = "TRectEntity";
    TPropsAndClass* inner = key({"X"});
    inner->OwnerClassName = "TRectEntity";
    keys->SetNextElement(outer);
    keys->SetNextElement(inner);
    g.SetCriterion(keys);
    auto* out = new TOwnerEntity;
    g.SetOutput(out);
    // All three share the CS value 0 and so one outer group. X splits them below it: p and q go to
    // "1", r to "4".
    T2DCoordinate p(1, 2), q(1, 5), r(4, -1);
    file(g, &p);
    file(g, &q);
    file(g, &r);
    auto* top = dynamic_cast<TRectEntity*>(out->ElementByName("0"));
    ASSERT_NE(top, nullptr);
    // The outer rectangle spans the inputs of both inner groups: X from 1 to 4, Y from -1 (r) to 5
    // (q).
    EXPECT_DOUBLE_EQ(top->GetMinX(), 1);
    EXPECT_DOUBLE_EQ(top->GetMinY(), -1);
    EXPECT_DOUBLE_EQ(top->GetMaxX(), 4);
    EXPECT_DOUBLE_EQ(top->GetMaxY(), 5);
    auto* one = dynamic_cast<TRectEntity*>(top->ElementByName("1"));
    ASSERT_NE(one, nullptr);
    // Only p and q reach this group, so its Y range is 2 to 5 and the -1 of r does not touch it.
    EXPECT_DOUBLE_EQ(one->GetMinY(), 2);
    EXPECT_DOUBLE_EQ(one->GetMaxY(), 5);
    // The coordinates live on the stack: let the groups go of them before they are freed.
    for (TElement* e : top->Elements())
        if (auto* sub = dynamic_cast<TEntity*>(e)) sub->ClearList();
    delete out;
}

class IniTools : public Walkers {
protected:
    // Writes the file afresh and returns its name. The second section holds numbered entries whose
    // values are themselves name=value texts, the last one is empty.
    std::string ini() {
        return dir.write("qev.ini",
                         "[Database]\r\nData=C:\\LHP\r\nTCiselnik=ciselnik\r\n"
                         "[NacitaneFormaty]\r\n1=LHC_KOD=ano\r\n2=ODD_KOD=ANO\r\n3=Samotny\r\n[Prazdna]\r\n");
    }
    testing::TempDir dir;
};

TEST_F(IniTools, ReadsAndWritesThroughTheIniFile) {
    TIniFileTool tool;
    tool.SetFileName(ini());
    // Section and ident are both written here in another case than in the file, and are found all
    // the same.
    tool.Section = "database";
    tool.Ident = "data";
    EXPECT_EQ(tool.GetValue(), "C:\\LHP");
    tool.Ident = "Chybi";
    tool.DefaultValue = "výchozí";
    EXPECT_EQ(tool.GetValue(), "výchozí");
    tool.SetValue("nová");
    // A separate IniFile reads the entry, which shows that SetValue reached the file and not just
    // the tool.
    EXPECT_EQ(IniFile(tool.GetFileName()).readString("Database", "Chybi"), "nová");

    TStringListElement* idents = tool.GetIdentsElement();
    ASSERT_NE(idents, nullptr);
    // The idents come in file order, with the entry just written at the end.
    EXPECT_EQ(idents->GetNamesString(), "Data,TCiselnik,Chybi");
    EXPECT_EQ(idents->GetValueByName("TCiselnik"), "ciselnik");

    tool.Section = "NacitaneFormaty";
    TStringListElement* values = tool.GetValuesElement();
    ASSERT_NE(values, nullptr);
    // The numbers 1 to 3 are dropped and the values are split at their equals sign: "LHC_KOD=ano"
    // becomes the name LHC_KOD with the value "ano". "Samotny" has no sign and becomes a name with
    // an empty value.
    EXPECT_EQ(values->GetNamesString(), "LHC_KOD,ODD_KOD,Samotny");
    EXPECT_EQ(values->GetValueByName("lhc_kod"), "ano");
    EXPECT_EQ(values->GetValueByName("Samotny"), "");

    // A preset list receives the items.
    TStringListElement preset;
    tool.PreSetStringListElement = &preset;
    EXPECT_EQ(tool.GetIdentsElement(), &preset);
    EXPECT_EQ(preset.GetCount(), 3);
    tool.PreSetStringListElement = nullptr;

    tool.Section = "Prazdna";
    // An empty section and a missing one both answer null, so callers must check before using the
    // list.
    EXPECT_EQ(tool.GetValuesElement(), nullptr);
    tool.Section = "Neni";
    EXPECT_EQ(tool.GetIdentsElement(), nullptr);

    // Writing a list writes its items into the section.
    TStringListElement list;
    list.AddNameValue("Sestava1", "ANO");
    list.AddNameValue("Sestava2", "NE");
    tool.Section = "Sestavy";
    tool.SetValuesElement(&list);
    EXPECT_EQ(IniFile(tool.GetFileName()).readString("Sestavy", "Sestava2"), "NE");
}

TEST_F(IniTools, MissingFileAnswersEmpty) {
    TIniFileTool tool;
    std::string missing = dir.file("chybi.ini");
    tool.SetFileName(missing);
    tool.Section = "S";
    tool.Ident = "K";
    tool.DefaultValue = "d";
    // The default stands in for a missing ident, not for a missing file: here "d" is passed over.
    EXPECT_EQ(tool.GetValue(), "");
    tool.SetValue("x"); // does nothing
    EXPECT_FALSE(fileExists(missing));
    EXPECT_EQ(tool.GetValuesElement(), nullptr);
    EXPECT_EQ(tool.GetIdentsElement(), nullptr);

    // A bare name that is missing is looked for in the system folder.
    std::string programFolder = programDir();
    setProgramDir(dir.path() + "/");
    dir.write("phs.ini", "[ObecneParametry]\r\nVydani=2\r\n");
    TIniFileTool bare;
    bare.SetFileName("phs.ini");
    // The program folder is global state, so it is put back at once. The name below still points
    // into the temporary folder, because SetFileName resolves it when it is called.
    setProgramDir(programFolder);
    EXPECT_EQ(bare.GetFileName(), dir.file("phs.ini"));
}

TEST_F(IniTools, SectionListOfTheForestCode) {
    TLesniStringListElement* list = nullptr;
    // The function creates the list object through the pointer it is given, and the test deletes
    // it.
    LoadIniSectionList(list, ini(), "NacitaneFormaty");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(dialogs.events.empty());
    struct Case {
        const char* item;
        bool listed, listedAsAno;
    };
    // Item names match without regard to case, but the value must be exactly "ANO": lhc_kod holds
    // "ano" and is merely listed, while odd_kod holds "ANO" and passes both checks.
    for (const Case& c : {Case{"lhc_kod", true, false}, Case{"odd_kod", true, true},
                          Case{"Samotny", true, false}, Case{"DIL", false, false}}) {
        SCOPED_TRACE(c.item);
        list->AktualniPolozka = c.item;
        EXPECT_EQ(list->GetAktualniJeVSeznamu(), c.listed);
        EXPECT_EQ(list->GetAktualniJeVSeznamuAMaAno(), c.listedAsAno);
    }
    EXPECT_EQ(list->AktualniPolozka, "DIL");
    delete list;

    TLesniStringListElement* missing = nullptr;
    std::string name = dir.file("nic.ini");
    LoadIniSectionList(missing, name, "NacitaneFormaty");
    // A failed load still creates the object, so callers can ask it without a null check. It has
    // no string list, answers false, and the failure is told in a dialog.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(dialogs.lastText(), "Chybí soubor \"" + name + "\" nebo v něm sekce \"NacitaneFormaty\".");
    missing->AktualniPolozka = "LHC_KOD";
    EXPECT_FALSE(missing->GetAktualniJeVSeznamu());
    EXPECT_EQ(missing->GetStringListElement(), nullptr);
    delete missing;
}

} // namespace
} // namespace ruxa

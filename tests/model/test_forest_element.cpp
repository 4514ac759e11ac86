// The forest element base: change tracking, change states, the lookups along the owner chain,
// the clone of a new element and the helpers of the forest unit's code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codelists/ciselnik.h"
#include "framework/property_access.h"
#include "framework/string_lists.h"
#include "model/code_list_elements.h"
#include "model/field_status.h"
#include "model/forest_element.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"

namespace ruxa::testing {
namespace {

// Exercises the element base on small trees of test classes: change states as text and number,
// flags that look down into the children, lookups that climb through the owners, and the copy of
// an element as a new one. What a lookup finds depends on how the tree is wired at that moment, so
// the tests attach and detach children between the checks, and an element may hang under two
// owners at once. The messages recorded by the fixture are part of the expected result.
class ForestElement : public ::testing::Test {
protected:
    void SetUp() override { registerModelTestClasses(); }
    ScriptedDialogs dialogs;
};

TEST_F(ForestElement, ChangeStatesToAndFromText) {
    struct Case {
        const char* text;
        uint8_t code;
        const char* message; // empty when none is shown
    } cases[] = {
        {"BudeSmazan", 2, ""},
        {"NEZMENILSE", 0, ""},
        {"bylnovezaveden", 1, ""},
        {"Smazat", 0, "Neznám typZmeny =\"smazat\""},
    };
    for (const Case& c : cases) {
        ScriptedDialogs local;
        // Case is ignored. An unknown text gives 0, the same code as NEZMENILSE, so only the
        // message tells the two apart; it quotes the text in lower case.
        EXPECT_EQ(ChangeStateFromText(c.text), c.code) << c.text;
        EXPECT_EQ(local.texts().empty() ? std::string() : local.lastText(), c.message) << c.text;
    }
    std::string text = "keep";
    // Code 7 has no text, and the caller's string is then left as it was, not emptied.
    ChangeStateToText(7, text);
    EXPECT_EQ(text, "keep");
    for (uint8_t code : {0, 1, 2}) {
        ChangeStateToText(code, text);
        EXPECT_EQ(ChangeStateFromText(text), code);
    }
    EXPECT_EQ(text, "BudeSmazan");
}

TEST_F(ForestElement, NewAndEditedStatesLookDownTheTree) {
    TTestDilec loaded;
    // An element counts as new while Puvodni_oznaceni is empty, so this value is what makes the
    // parent a loaded one.
    loaded.Puvodni_oznaceni = "3";
    auto* fresh = new TTestDilec;
    fresh->WaitsDeleted = true;
    loaded.SetNextElement(fresh);
    EXPECT_FALSE(loaded.GetBylNoveVytvoren());
    EXPECT_TRUE(fresh->GetBylNoveVytvoren());
    EXPECT_TRUE(loaded.GetBylEditovanNeboNoveVytvorenRekurz());
    // A new element never waits for deletions, whatever it holds; a loaded one answers for its tree.
    EXPECT_FALSE(fresh->GetMaSmazanyRekurz());
    fresh->Puvodni_oznaceni = "x";
    // The child is now loaded too, so its waiting deletion reaches the parent's answer, and
    // nothing in the tree is new or edited until BylEditovan is set.
    EXPECT_TRUE(loaded.GetMaSmazanyRekurz());
    EXPECT_FALSE(loaded.GetBylEditovanNeboNoveVytvorenRekurz());
    fresh->SetPropertyAsBoolean("BylEditovan", true);
    EXPECT_TRUE(loaded.GetPropertyAsBoolean("BylEditovanNeboNoveVytvorenRekurz"));
}

TEST_F(ForestElement, TheDataKindIsAskedOnceOfTheOwners) {
    TTestUnit first, second;
    first.SetDataKind(3);
    auto* child = new TTestDilec;
    first.SetNextElement(child);
    // This first question makes the child keep the 3. It has to come before the move, or the child
    // would have no kept answer to hold against the 5 of its second owner.
    EXPECT_EQ(child->GetDataKind(), 3);
    // This only detaches the child and does not free it, as it is attached again on the next line.
    first.SetElementToRemove(child);
    second.SetNextElement(child);
    second.SetDataKind(5);
    EXPECT_EQ(child->GetDataKind(), 3);
    // Nobody knows: 7, and the owner's 7 is never written into it.
    TTestDilec alone;
    EXPECT_EQ(alone.GetDataKind(), kUnknownDataKind);
}

TEST_F(ForestElement, LookupsClimbTheOwnerChain) {
    TTestUnit root;
    root.SetName("TLHC");
    root.LHC_KOD = 1234;
    auto* sets = new TTestDilecMN;
    root.SetNextElement(sets);
    sets->SetNovyPrvek("1");
    auto* dil = static_cast<TTestDilec*>(sets->AktualniPrvek());

    EXPECT_EQ(dil->GetLHCOwnEnt(), nullptr); // the unit is an owner, not a child named TLHC
    TTestUnit holder;
    auto* unit = new TTestUnit;
    unit->SetName("TLHC");
    unit->LHC_KOD = 77;
    holder.SetNextElement(unit);
    // The set now has two owners, root and holder. The climb looks among the children of each
    // owner, so the unit is found beside the set under holder.
    holder.SetNextElement(sets);
    EXPECT_EQ(dil->GetLHCOwnEnt(), unit);
    EXPECT_EQ(dil->GetLHC_KODOwnEnt(), 77);
    EXPECT_EQ(TTestDilec().GetLHC_KODOwnEnt(), -1);

    auto* codes = new tciselnik;
    holder.SetNextElement(codes);
    EXPECT_EQ(dil->GetCiselnik(), codes);
    auto* notCodeLists = new TTestUnit;
    notCodeLists->SetName("CiselKadex");
    holder.SetNextElement(notCodeLists);
    EXPECT_EQ(dil->GetciselKadexOwnEnt(), nullptr); // the name alone makes no code lists
    auto* kadex = new TCiselKadex;
    kadex->SetName("CiselKadex");
    holder.SetNextElement(kadex);
    // The wrongly typed element of the same name still stands earlier in holder, so the search has
    // to pass over it and go on.
    EXPECT_EQ(dil->GetciselKadexOwnEnt(), kadex);
    EXPECT_EQ(GetObjectProperty(*dil, "ciselKadexOwnEnt"), kadex);
    auto* fields = new TStringListElement;
    fields->SetName("seznamexportstandard");
    holder.SetNextElement(fields);
    EXPECT_EQ(dil->GetSeznamExportStandard(), fields);

    // Both owners are of this class; the one attached first is the answer.
    EXPECT_EQ(dil->OwnerOfClass(TTestUnit::StaticClass()), &root);
    EXPECT_EQ(dil->OwnerSet(), sets);
    // An owner class that is not on the chain gives a silent null. Only the null start further
    // down shows a message.
    EXPECT_EQ(OwnerOfClass(dil, TTestEtaz::StaticClass()), nullptr);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(OwnerOfClass(nullptr, TTestUnit::StaticClass()), nullptr);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"cau"});
    // holder is declared after root and so destroyed first. Taking the set out here leaves root as
    // its only owner when both go.
    holder.SetElementToRemove(sets);
}

TEST_F(ForestElement, SumsAndFreesOverChildren) {
    TTestRadekMN set;
    for (const char* code : {"a", "b", "c"}) {
        set.SetNovyPrvek(code);
        static_cast<TTestRadek*>(set.AktualniPrvek())->ZAST = 2.25;
    }
    // The qualified call goes past the set's own check of the element class, so a storey can stand
    // among the rows. It is the one child left after the rows are freed.
    set.TEntity::SetNextElement(new TTestEtaz);
    EXPECT_EQ(set.TObecnyLesniPrvek::SumProperty("ZAST"), 7); // 6.75 rounded
    int before = gLiveTestElements;
    set.FreeChildrenOfClass(TTestRadek::StaticClass());
    EXPECT_EQ(gLiveTestElements, before - 3);
    EXPECT_EQ(set.GetCount(), 1);
}

TEST_F(ForestElement, CloneAsNewCopiesValuesAndColours) {
    TTestRadek row;
    row.SetName("RAD 1");
    row.PSK = "1a";
    row.ZAST = 40;
    // RId and Vazba get real values here so that the -1 in the copy can only come from a reset.
    row.RId = 12;
    row.Vazba = 3;
    row.Puvodni_oznaceni = "1a";
    row.EnsureVlastnosti();
    row.SetFieldColor("zast", clAqua);
    row.SetFieldColor("PSK", clYellow);
    std::unique_ptr<TObecnyLesniPrvek> copy = row.CloneAsNew();
    ASSERT_TRUE(copy);
    auto* r = dynamic_cast<TTestRadek*>(copy.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetName(), "RAD 1");
    EXPECT_EQ(r->PSK, "1a");
    EXPECT_EQ(r->ZAST, 40);
    EXPECT_EQ(r->RId, -1);
    EXPECT_EQ(r->Vazba, -1);
    // The source has an original mark, yet the copy counts as new, so that mark is not carried
    // over with the other values.
    EXPECT_TRUE(r->GetBylNoveVytvoren());
    EXPECT_EQ(r->GetFieldColor("ZAST"), clAqua);
    EXPECT_EQ(r->GetFieldColor("PSK"), clYellow);
    // A field whose colour was never changed keeps the starting colour in the copy's own list.
    EXPECT_EQ(r->GetFieldColor("ODD"), clInfoBk);
    EXPECT_EQ(r->GetOwnersCount(), 0);
    EXPECT_NE(r->Vlastnosti(), row.Vlastnosti());
    // Without a list the copy has none either.
    TTestRadek bare;
    EXPECT_EQ(bare.CloneAsNew()->Vlastnosti(), nullptr);
}

TEST_F(ForestElement, HelpersOfTheForestUnit) {
    std::vector<std::string> lines;
    AddUniqueNameValue(lines, "5", "a");
    // Names are padded on the left to three characters before they are compared, so this is the
    // same name as the 5 above and the value b is dropped.
    AddUniqueNameValue(lines, "  5", "b");
    AddUniqueNameValue(lines, "12", "c");
    AddUniqueString(lines, "x");
    AddUniqueString(lines, "x");
    EXPECT_EQ(lines, (std::vector<std::string>{"  5=a", " 12=c", "x"}));

    // No source gives no list, which is not the same as an empty one.
    EXPECT_EQ(StringListToElement(nullptr), nullptr);
    std::vector<std::string> source{"C:\\A", "b"};
    std::unique_ptr<TStringListElement> list = StringListToElement(&source);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItemName(0), "C:\\A");
    EXPECT_EQ(list->GetItemValue(1), "b");

    TTestUnit tree;
    auto* inner = new TTestUnit;
    inner->SetName("složka");
    tree.SetNextElement(inner);
    auto* leaf = new TTestEtaz;
    leaf->SetName("a.kdx");
    inner->SetNextElement(leaf);
    UpperCaseNamesRecursive(tree);
    // The ž stays small while the ASCII letters around it are raised. The leaf below shows that
    // the walk goes deeper than one level.
    EXPECT_EQ(inner->GetName(), "SLOžKA");
    EXPECT_EQ(leaf->GetName(), "A.KDX");
}

} // namespace
} // namespace ruxa::testing

// The four selectors over a small folder tree, looking for the map-block files with the condition
// the data-source loader uses.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/kadex_classes.h"
#include "framework/selectors.h"

namespace ruxa {
namespace {

constexpr const char* kMapBlocks = "(Name='P0110.DBF')or(Name='p0110.dbf')or(Name='P0110.dbf')";

// C:
//   DATA
//     P0110.DBF          file
//     x.txt              file
//     SUB
//       p0110.dbf        file
//       P0110.dbf        plain element without an owner list
//   P0110.DBF            folder
//     P0110.dbf          file
class SelectorTree : public ::testing::Test {
protected:
    void SetUp() override {
        root.SetName("C:");
        TOwnerEntity* data = folder(root, "DATA");
        dataFile = file(*data, "P0110.DBF");
        file(*data, "x.txt");
        TOwnerEntity* sub = folder(*data, "SUB");
        subFile = file(*sub, "p0110.dbf");
        auto* plain = new TNameElement;
        plain->SetName("P0110.dbf");
        sub->SetNextElement(plain);
        mapFolder = folder(root, "P0110.DBF");
        folderFile = file(*mapFolder, "P0110.dbf");
    }

    static TOwnerEntity* folder(TEntity& parent, const char* name) {
        auto* f = new TOwnerEntity;
        f->SetName(name);
        parent.SetNextElement(f);
        return f;
    }
    static TOwnerElement* file(TEntity& parent, const char* name) {
        auto* f = new TOwnerElement;
        f->SetName(name);
        parent.SetNextElement(f);
        return f;
    }

    // The elements a selector collects in one or more runs from Input.
    static std::vector<TElement*> select(TSelector& selector, TElement* input, const char* condition,
                                         int runs = 1) {
        selector.Condition = condition;
        selector.SetInput(input);
        for (int i = 0; i < runs; ++i) selector.Execute();
        auto* out = dynamic_cast<TEntity*>(selector.GetOutput());
        EXPECT_NE(out, nullptr);
        if (!out) return {};
        EXPECT_EQ(out->GetName(), "Selected elements");
        return out->Elements();
    }

    TOwnerEntity root;
    TOwnerElement* dataFile = nullptr;
    TOwnerElement* subFile = nullptr;
    TOwnerEntity* mapFolder = nullptr;
    TOwnerElement* folderFile = nullptr;
};

using Elements = std::vector<TElement*>;

TEST_F(SelectorTree, AllSelectorCollectsEveryMatchOfTheTreeAndAccumulates) {
    {
        TAllSelector all;
        EXPECT_EQ(select(all, &root, kMapBlocks, 2), (Elements{dataFile, subFile, mapFolder, folderFile,
                                                               dataFile, subFile, mapFolder, folderFile}));
        EXPECT_EQ(dataFile->GetOwnersCount(), 3);
    }
    // The selector's end lets go of what it collected; the tree stays whole.
    EXPECT_EQ(dataFile->GetOwnersCount(), 1);
    EXPECT_EQ(mapFolder->GetCount(), 1);

    TAllSelector caseSensitive;
    EXPECT_EQ(select(caseSensitive, &root, "Name='p0110.DBF'"), Elements{});
    TAllSelector fromMatch;
    EXPECT_EQ(select(fromMatch, mapFolder, kMapBlocks), (Elements{mapFolder, folderFile}));
}

TEST_F(SelectorTree, FirstSelectorDoesNotEnterAMatch) {
    TFirstSelector first;
    EXPECT_EQ(select(first, &root, kMapBlocks), (Elements{dataFile, subFile, mapFolder}));
}

TEST_F(SelectorTree, AbsFirstSelectorKeepsTheFirstMatchOnly) {
    TAbsFirstSelector absFirst;
    EXPECT_EQ(select(absFirst, &root, kMapBlocks), Elements{dataFile});
    TAbsFirstSelector fromMatch;
    EXPECT_EQ(select(fromMatch, mapFolder, kMapBlocks), Elements{mapFolder});
}

TEST_F(SelectorTree, LevelSelectorStopsAtItsDepth) {
    TLevelSelector onlyChildren;
    onlyChildren.Maxlevel = 2;
    onlyChildren.OnlyLevel = true;
    EXPECT_EQ(select(onlyChildren, &root, kMapBlocks), Elements{mapFolder});

    TLevelSelector downToThree;
    downToThree.Maxlevel = 3;
    EXPECT_EQ(select(downToThree, &root, kMapBlocks), (Elements{dataFile, mapFolder, folderFile}));

    TLevelSelector inputOnly;
    EXPECT_EQ(select(inputOnly, mapFolder, kMapBlocks), Elements{mapFolder});
}

TEST_F(SelectorTree, MadeByClassNameAndSetByPropertyNames) {
    registerSelectorClasses();
    ClassRef cls = FindKadexClass("tlevelselector");
    ASSERT_NE(cls, nullptr);
    std::unique_ptr<TElement> element(cls->Create());
    auto* selector = dynamic_cast<TSelector*>(element.get());
    ASSERT_NE(selector, nullptr);
    selector->SetPropertyAsString("Condition", kMapBlocks);
    selector->SetPropertyAsInteger("Maxlevel", 2);
    selector->SetPropertyAsBoolean("OnlyLevel", true);
    ASSERT_TRUE(SetObjectPropertyByName(*selector, "Input", &root));
    selector->Execute();
    EXPECT_EQ(static_cast<TEntity*>(selector->GetOutput())->Elements(), Elements{mapFolder});
}

TEST_F(SelectorTree, ConditionErrorsLeaveTheWalkBeforeAnyElement) {
    TAllSelector noInput;
    noInput.Condition = kMapBlocks;
    noInput.Execute();
    EXPECT_EQ(noInput.GetOutput(), nullptr);

    TAllSelector empty;
    empty.Condition = "   ";
    empty.SetInput(&root);
    try {
        empty.Execute();
        FAIL() << "no syntax error";
    } catch (const SyntaxExcept& e) {
        EXPECT_STREQ(e.what(), "Ocekavam indentifikator");
        EXPECT_EQ(e.Position, 1);
    }
    ASSERT_NE(empty.GetOutput(), nullptr);
    EXPECT_TRUE(static_cast<TEntity*>(empty.GetOutput())->IsEmpty());

    TFirstSelector bad;
    bad.Condition = "Name = ";
    bad.SetInput(&root);
    EXPECT_THROW(bad.Execute(), SyntaxExcept);
    EXPECT_TRUE(static_cast<TEntity*>(bad.GetOutput())->IsEmpty());
}

} // namespace
} // namespace ruxa

#pragma once
// Selectors: tree walkers that visit an element tree from their Input, test a condition on each
// element they reach (before its children) and collect the matching ones into an owner entity
// named "Selected elements", their Output. The variants differ in how far they descend and how
// many matches they keep.

#include <cstdint>
#include <string>

#include "framework/expr_parser.h"
#include "framework/walkers.h"

namespace ruxa {

// Execute walks the tree below Input; a bad or empty condition raises SyntaxExcept before any
// element is visited. Nothing happens without Input.
class TSelector : public TRecursor {
    RUXA_CLASS(TSelector)
    ~TSelector() override;

    // The condition text, compiled again at every run.
    std::string Condition;

    // The output entity, created on first use; it accumulates over runs.
    TOwnerEntity* GetSelected();
    // The compiler of the condition, created on first use.
    TCondCreator* GetCondCreator();
    // Releases the condition held so far and keeps Condition.
    void SetCompiledCondition(TCondition* condition);

    // Creates the output, then compiles Condition.
    void BeginWalk() override;
    bool QBefore(TElement*) override { return true; }
    bool QAfter(TElement*) override { return false; }

protected:
    // Variable 0 of the condition := Element; whether the condition holds.
    bool Matches(TElement* element);
    void AddSelected(TElement* element);
    static bool IsEntity(TElement* element);

private:
    TCondition* condition_ = nullptr;
    TCondCreator* creator_ = nullptr;
    TOwnerEntity* selected_ = nullptr;
};

// Every matching owner element or owner entity of the whole tree.
class TAllSelector : public TSelector {
    RUXA_CLASS(TAllSelector)
    bool QGoInside(TElement* element) override { return IsEntity(element); }
    void DoElement(TElement* element) override;
};

// Every matching element that has an owner, but nothing below a match.
class TFirstSelector : public TSelector {
    RUXA_CLASS(TFirstSelector)
    void BeginWalk() override;
    void GoInside(TElement* element) override;
    bool QGoInside(TElement* element) override { return IsEntity(element) && !matched_; }
    void DoElement(TElement* element) override;

private:
    bool matched_ = false; // the element just examined matched
};

// Only the first matching element (with an owner) in walk order.
class TAbsFirstSelector : public TSelector {
    RUXA_CLASS(TAbsFirstSelector)
    void BeginWalk() override;
    bool QGoInside(TElement* element) override { return IsEntity(element) && !found_; }
    void DoElement(TElement* element) override;

private:
    bool found_ = false;
};

// Matching elements (with an owner) down to depth Maxlevel; with OnlyLevel only at that depth.
class TLevelSelector : public TSelector {
    RUXA_CLASS(TLevelSelector)
    int32_t Maxlevel = 0;
    bool OnlyLevel = false;
    void SetOnlyLevel(bool value) { OnlyLevel = value; }
    bool QGoInside(TElement* element) override { return IsEntity(element) && Level < Maxlevel; }
    bool QBefore(TElement*) override { return !OnlyLevel || Level == Maxlevel; }
    void DoElement(TElement* element) override;
};

// Registers TAllSelector, TFirstSelector, TLevelSelector and TAbsFirstSelector, in this order;
// later calls do nothing.
void registerSelectorClasses();

} // namespace ruxa

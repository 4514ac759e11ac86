/*
 * Walks an element tree, tests a compiled condition on the elements it reaches and gathers the
 * matches in one output entity. BeginWalk prepares that output and compiles the condition;
 * DoElement then asks Matches and hands hits to AddSelected. In two of the variants DoElement also
 * sets a flag that QGoInside reads, so an element must be examined before the walk decides whether
 * to descend into it.
 */
#include "framework/selectors.h"

#include "framework/framework_messages.h"
#include "framework/kadex_classes.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Selectors";
}

RUXA_DEFINE_CLASS(TSelector, TRecursor, kUnit)
void TSelector::DeclareProperties(ClassBuilder& b) {
    b.String("Condition", &TSelector::Condition);
}

TSelector::~TSelector() {
    // The output only points at elements that live in the walked tree: when nobody else holds the
    // output, it lets go of them instead of freeing them (an Input without owners included).
    if (selected_ && selected_->GetOwnersCount() <= 1)
        while (!selected_->IsEmpty()) selected_->RemoveAt(selected_->GetLastIndex());
}

bool TSelector::IsEntity(TElement* element) {
    return dynamic_cast<TEntity*>(element) != nullptr;
}

TOwnerEntity* TSelector::GetSelected() {
    if (!selected_) {
        selected_ = new TOwnerEntity;
        selected_->SetName("Selected elements");
        SetNextElement(selected_);
        output_ = selected_;
    }
    return selected_;
}

TCondCreator* TSelector::GetCondCreator() {
    if (!creator_) {
        creator_ = new TCondCreator;
        creator_->SetName("Condition Creator");
        AddTool(creator_);
    }
    return creator_;
}

// Passing the condition already held must return early, or it would be released and then stored
// again.
void TSelector::SetCompiledCondition(TCondition* condition) {
    if (condition == condition_) return;
    if (condition_) FreeParameterElement(condition_);
    condition_ = condition;
    if (condition) AddParameterElement(condition);
}

// The output is created first, so it exists even when a blank condition raises here. In that case
// the previously compiled condition stays in place.
void TSelector::BeginWalk() {
    GetSelected();
    if (IsRestBlank(Condition, 1)) throw SyntaxExcept(framework_messages::ExprIdentifierExpected(), 1);
    TCondCreator* creator = GetCondCreator();
    creator->Command = Condition;
    creator->Execute();
    SetCompiledCondition(static_cast<TCondition*>(creator->GetOutput()));
}

bool TSelector::Matches(TElement* element) {
    return condition_ && EvaluateCondition(element, condition_);
}

void TSelector::AddSelected(TElement* element) {
    GetSelected()->SetNextElement(element);
}

RUXA_DEFINE_CLASS(TAllSelector, TSelector, kUnit)
void TAllSelector::DeclareProperties(ClassBuilder&) {}

// Filters by class instead of by owner count, so a matching root without owners can be selected
// too.
void TAllSelector::DoElement(TElement* element) {
    if (!Matches(element)) return;
    if (element->InheritsFrom(TOwnerElement::StaticClass()) ||
        element->InheritsFrom(TOwnerEntity::StaticClass()))
        AddSelected(element);
}

RUXA_DEFINE_CLASS(TFirstSelector, TSelector, kUnit)
void TFirstSelector::DeclareProperties(ClassBuilder&) {}

void TFirstSelector::BeginWalk() {
    TSelector::BeginWalk();
    matched_ = false;
}

// After the children, the flag still describes the last one examined; clearing it keeps that
// result from being taken for the parent's.
void TFirstSelector::GoInside(TElement* element) {
    TRecursor::GoInside(element);
    matched_ = false;
}

// A matching element without owners leaves the flag false, so the walk still descends below it.
void TFirstSelector::DoElement(TElement* element) {
    matched_ = Matches(element) && element->GetOwnersCount() > 0;
    if (matched_) AddSelected(element);
}

RUXA_DEFINE_CLASS(TAbsFirstSelector, TSelector, kUnit)
void TAbsFirstSelector::DeclareProperties(ClassBuilder&) {}

void TAbsFirstSelector::BeginWalk() {
    TSelector::BeginWalk();
    found_ = false;
}

// QGoInside only stops the descent; this early return also rejects siblings reached after the
// match.
void TAbsFirstSelector::DoElement(TElement* element) {
    if (found_) return;
    if (Matches(element) && element->GetOwnersCount() > 0) {
        AddSelected(element);
        found_ = true;
    }
}

RUXA_DEFINE_CLASS(TLevelSelector, TSelector, kUnit)
void TLevelSelector::DeclareProperties(ClassBuilder& b) {
    b.Integer("Maxlevel", &TLevelSelector::Maxlevel);
    b.Bool("OnlyLevel", &TLevelSelector::OnlyLevel, &TLevelSelector::SetOnlyLevel);
}

// With Maxlevel 2, QGoInside allows descent from levels 0 and 1 but not from 2; OnlyLevel makes
// QBefore true at level 2 alone.
void TLevelSelector::DoElement(TElement* element) {
    if (Matches(element) && element->GetOwnersCount() > 0) AddSelected(element);
}

void registerSelectorClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    for (ClassRef c : {TAllSelector::StaticClass(), TFirstSelector::StaticClass(),
                       TLevelSelector::StaticClass(), TAbsFirstSelector::StaticClass()})
        RegisterKadexClass(c);
}

} // namespace ruxa

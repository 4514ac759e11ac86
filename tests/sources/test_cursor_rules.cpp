// The cursor-movement rules read from a model file: jump searches in both directions, actions
// on the flat record, condition errors and the stopwatch text.

#include "cursor_rules_support.h"

#include "framework/model_file_writer.h"
#include "framework/models.h"
#include "framework/world.h"
#include "model/unit_levels.h"
#include "platform/message_queue.h"
#include "sources/known_sources.h"

namespace ruxa::testing {

// Sends rules through their whole path: a short specification becomes an element tree, is saved as
// a model file, loaded beside a forest unit, and then searched or run by field name. Conditions
// are evaluated on a flat record made by a registered factory, and actions set that record's
// properties, which leave a line in a static log. The world, the message queue, the factory and
// the log outlive a single test, so the fixture resets or restores them.
RUXA_DEFINE_CLASS(TTestFlatRecord, TOwnerEntity, "Test")

int32_t TTestFlatRecord::Pocet = 0;
std::vector<std::string> TTestFlatRecord::log;

// Rules reach the record only through these property names. The Boolean ones exist to be written:
// they read as false, and setting them has an effect through the log alone.
void TTestFlatRecord::DeclareProperties(ClassBuilder& b) {
    using T = TTestFlatRecord;
    b.Integer("KOD", &T::GetKOD);
    b.Integer("Pocet", &T::GetPocet);
    b.Bool("Oznac", &T::GetFalse, &T::SetOznac);
    b.Bool("Prepocti", &T::GetFalse, &T::SetPrepocti);
    b.Bool("ObnovObrazovku", &T::GetFalse, &T::SetObnovObrazovku);
}

int32_t TTestFlatRecord::GetKOD() const {
    // Without a header the code is -1, which matches none of the conditions used here.
    return Header ? Header->LHC_KOD : -1;
}

namespace {
// Logs only a set to true. The unit code in the line proves that the action ran on a record tied
// to the right header.
void logAction(const char* name, bool value, const TTestFlatRecord& r) {
    if (value) TTestFlatRecord::log.push_back(std::string(name) + " " + std::to_string(r.GetKOD()));
}
} // namespace

void TTestFlatRecord::SetOznac(bool value) {
    logAction("Oznac", value, *this);
}
void TTestFlatRecord::SetPrepocti(bool value) {
    logAction("Prepocti", value, *this);
}
void TTestFlatRecord::SetObnovObrazovku(bool value) {
    logAction("ObnovObrazovku", value, *this);
}

// The root's name is the one under which the rules are later found in the object model. Each field
// gets one list named after it, and the rules keep their order, which decides the searches. The
// file name is fixed, so a second call in the same folder replaces the first file.
std::string WriteRuleFile(const TempDir& dir, const std::vector<FieldRules>& fields) {
    TOwnerEntity root;
    root.SetName("PohybKurzoru");
    for (const FieldRules& f : fields) {
        auto* list = new TPohybKurzoru;
        list->SetName(f.field);
        for (const RuleSpec& r : f.rules) {
            TPodminkaSkoku* rule = nullptr;
            // A kind that is not jump, enter or exit falls through to the immediate enter action,
            // so a misspelt kind raises no error.
            if (r.kind == "jump")
                rule = new TPodminkaSkoku;
            else if (r.kind == "enter")
                rule = new TAkcePoEntru;
            else if (r.kind == "exit")
                rule = new TAkcePoExitu;
            else
                rule = new TAkcePoEntruIhned;
            rule->SetName(r.name);
            rule->Podminka = r.condition;
            if (r.kind == "jump") {
                // A jump stores its target as the name of a child button; actions have no child.
                auto* button = new TOkynkoTlacitko;
                button->SetName(r.target);
                rule->SetNextElement(button);
            }
            list->SetNextElement(rule);
        }
        root.SetNextElement(list);
    }
    TSave save(dir.file("kurzor.KDX"));
    // The writer needs its input before Execute, and the tree must still exist then.
    save.SetInput(&root);
    save.Execute();
    return dir.file("kurzor.KDX");
}

// Classes are registered before any rule file is loaded. The unit code 123 set here is the value
// the KOD conditions compare with.
void CursorRulesTest::SetUp() {
    registerSourcesClasses();
    CreateGlobalWorld();
    messageQueue().clear();
    unit.GetLHC()->LHC_KOD = 123;
    TTestFlatRecord::log.clear();
    TTestFlatRecord::Pocet = 0;
    // The record view's factory that the sources registered is put back at the end, so that
    // tests run after these in one process still find it.
    registeredFactory = SetFlatRecordFactory([](TLHC* header) {
        auto record = std::make_unique<TTestFlatRecord>();
        // The record only points to the unit's header, so it must not outlive the unit.
        record->Header = header;
        return record;
    });
}

void CursorRulesTest::TearDown() {
    messageQueue().clear();
    // The unit is a member of the fixture and is destroyed after this method, so the object model
    // has to let go of it first.
    PlaceForestUnitInObjectModel(nullptr);
    TEntity* model = GlobalWorld()->GetObjectModel();
    // Rules left in the world would reach the next test, and the one that expects no rules at all
    // would fail.
    if (TElement* rules = model->ElementByName("PohybKurzoru")) model->FreeElement(rules);
    SetFlatRecordFactory(std::move(registeredFactory));
}

void CursorRulesTest::useRules(const std::vector<FieldRules>& fields) {
    // A failed ASSERT leaves only this helper, not the calling test, which then runs on without
    // its rules.
    ASSERT_TRUE(LoadCursorRules(WriteRuleFile(dir, fields), &unit));
}

namespace {

class CursorRules : public CursorRulesTest {};

// With unit code 123, rule a fails and rule b holds, so the forward search gives Form#B; the blank
// in "NA PRED" and the letter case do not matter. In the second list the other search rejects d
// and takes e, because Pocet is 0. Any direction that is not NAPRED, such as "zpet" or none, makes
// a plain rule.
TEST_F(CursorRules, ForwardAndOtherRulesEachStopAtTheOtherKind) {
    useRules({
        {"Form#ZAST",
         {{"jump", "a", "KOD = 1 :: napred", "Form#A"},
          {"jump", "b", "KOD = 123::NA PRED", "Form#B"},
          {"jump", "c", "VZDY::", "Form#C"}}},
        {"Form#DR_ZKR",
         {{"enter", "Oznac", "VZDY", ""},
          {"jump", "d", "KOD = 1::", "Form#D"},
          {"jump", "e", "Pocet = 0 ::zpet", "Form#E"},
          {"jump", "f", "VZDY::NAPRED", "Form#F"}}},
        {"form#prazdne", {{"jump", "g", "KOD = 1::NAPRED", "Form#G"}}},
    });
    struct Case {
        const char* field;
        JumpRules which;
        const char* expected; // the caller passes "beze zmeny"
    } cases[] = {
        {"Form#ZAST", JumpRules::Forward, "Form#B"},        // the leading NAPRED rules, the first that holds
        {"Form#ZAST", JumpRules::Other, ""},                // ends at once at the first NAPRED rule
        {"FORM#DR_ZKR", JumpRules::Forward, ""},            // actions passed over, then a plain rule ends it
        {"form#dr_zkr", JumpRules::Other, "Form#E"},        // the plain rules up to the first NAPRED rule
        {"Form#prazdne", JumpRules::Forward, "beze zmeny"}, // no rule decides
        {"Form#POR", JumpRules::Forward, "PohybKurzoru=nil"},
    };
    for (const Case& c : cases) {
        // The target is passed in and out, so it is refilled for each row. An empty result means
        // the search was ended by a rule, an unchanged one that it ran through the list undecided.
        std::string target = "beze zmeny";
        FindJumpTarget(c.field, c.which, target);
        EXPECT_EQ(target, c.expected) << c.field;
    }
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_TRUE(TTestFlatRecord::log.empty()); // a search runs no action
}

TEST_F(CursorRules, WithoutRulesEverySearchAnswersNil) {
    std::string target;
    FindJumpTarget("Form#ZAST", JumpRules::Forward, target);
    EXPECT_EQ(target, kNoCursorRules);
    // Both flags start as true to prove that the call clears them even when there is nothing to
    // run.
    bool ran = true, refresh = true;
    RunImmediateEnterActions("Form#ZAST", ran, refresh);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(refresh);
}

// A rule's name is the property to set, with percent signs at its end dropped. "VZDY" always
// holds, whatever its case or blanks. The jump rule is also named Oznac but must not run as an
// action.
TEST_F(CursorRules, ActionsSetTheRecordsBooleanPropertyByName) {
    useRules({{"Form#ZAST",
               {{"enter", "Oznac%%", "KOD = 123", ""},
                {"enter", "Prepocti", "KOD = 1", ""},
                {"exit", "Prepocti%", "vzdy", ""},
                {"now", "Obnov Obrazovku%", " v z d y ", ""},
                {"jump", "Oznac", "VZDY::NAPRED", "Form#A"}}}});
    bool ran = false;
    RunEnterActions("Form#ZAST", ran);
    EXPECT_TRUE(ran);
    EXPECT_EQ(TTestFlatRecord::log, std::vector<std::string>{"Oznac 123"}); // on the unit's header
    TTestFlatRecord::log.clear();
    RunExitActions("form#zast", ran);
    EXPECT_TRUE(ran);
    EXPECT_EQ(TTestFlatRecord::log, std::vector<std::string>{"Prepocti 123"});
    TTestFlatRecord::log.clear();
    bool refresh = false;
    RunImmediateEnterActions("Form#ZAST", ran, refresh);
    EXPECT_TRUE(ran);
    // The name is compared without blanks and case for the refresh, but not for the property, so
    // the refresh is asked for although nothing was set.
    EXPECT_TRUE(refresh); // "obnovobrazovku" asks for a refresh
    // The blanks stay in the property name, which the record does not have.
    EXPECT_TRUE(TTestFlatRecord::log.empty());
    RunEnterActions("Form#POR", ran);
    // A field without rules must reset the flag, which is still true from the call before.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(dialogs.texts().empty());
}

// A condition that cannot be evaluated ends a jump search with an empty target, although rule b
// would hold. Actions go on with the next rule instead.
TEST_F(CursorRules, ConditionThatCannotBeEvaluatedIsReported) {
    useRules(
        {{"Form#ZAST", {{"jump", "a", "KOD >::NAPRED", "Form#A"}, {"jump", "b", "VZDY::NAPRED", "Form#B"}}},
         {"Form#VEK", {{"enter", "Oznac", "KOD = (", ""}, {"enter", "Prepocti", "VZDY", ""}}}});
    std::string target = "x";
    FindJumpTarget("Form#ZAST", JumpRules::Forward, target);
    EXPECT_EQ(target, "");
    bool ran = false;
    RunEnterActions("Form#VEK", ran); // the faulty rule is reported, the next one runs
    EXPECT_TRUE(ran);
    EXPECT_EQ(TTestFlatRecord::log, std::vector<std::string>{"Prepocti 123"});
    // The message quotes the condition without its direction part: "KOD >::NAPRED" is shown as
    // "KOD >".
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Nedokážu vyhodnotit podminku \"KOD >\".",
                                                         "Nedokážu vyhodnotit podminku \"KOD = (\"."}));
    // Without the record view's factory only "VZDY" can be evaluated.
    SetFlatRecordFactory(nullptr);
    EXPECT_TRUE(EvaluateJumpCondition("Vzdy"));
    // Called directly, the evaluation throws; the searches and actions above turn such a failure
    // into a dialog.
    EXPECT_THROW(EvaluateJumpCondition("KOD = 123"), std::exception);
}

TEST_F(CursorRules, AnUnreadableRuleFileIsReportedAndTheRulesStay) {
    useRules({{"Form#ZAST", {{"jump", "a", "VZDY::NAPRED", "Form#A"}}}});
    dir.write("vadny.KDX", "to neni model");
    // A failed load must leave the rules already in the object model in place, which the search
    // below confirms with the old target.
    EXPECT_FALSE(LoadCursorRules(dir.file("vadny.KDX"), &unit));
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Soubor \"" + dir.file("vadny.KDX") + "\" nejde načíst jako Kdx."});
    std::string target;
    FindJumpTarget("Form#ZAST", JumpRules::Forward, target);
    EXPECT_EQ(target, "Form#A");
}

TEST(Stopwatch, TextOfTheElapsedTime) {
    EXPECT_EQ(StopwatchFormat(0), "0:00:00,000");
    // 3723456 ms are 3600000 + 2 * 60000 + 3 * 1000 + 456. Hours are not padded, the other parts
    // are.
    EXPECT_EQ(StopwatchFormat(3723456), "1:02:03,456");
    EXPECT_EQ(StopwatchFormat(59999), "0:00:59,999");
    StopwatchStart();
    StopwatchShow();
    // The real clock runs here, so only the part up to the tens of seconds is compared, which
    // holds for any time under 10 s.
    EXPECT_EQ(StopwatchText().substr(0, 6), "0:00:0");
}

} // namespace
} // namespace ruxa::testing

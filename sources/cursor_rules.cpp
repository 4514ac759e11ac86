/*
 * Finds where the cursor jumps from a field and runs the actions tied to entering or leaving it,
 * by rules held in the object model. LoadCursorRules puts the rule tree there together with an
 * alias to the forest unit; the later calls look both up by name each time. A condition is
 * evaluated on a flat record made afresh from the unit's header, and an action sets a property on
 * another such record, so a factory has to be set first. The stopwatch at the end shares nothing
 * with the rules but this file.
 */
#include "sources/cursor_rules.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

#include "framework/expr_parser.h"
#include "framework/kadex_classes.h"
#include "framework/models.h"
#include "framework/world.h"
#include "model/element_files.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "sources/forest_unit.h"
#include "sources/sources_messages.h"

namespace ruxa {

RUXA_DEFINE_CLASS(TOkynkoTlacitko, TOwnerEntity, "EKursor")
RUXA_DEFINE_CLASS(TPodminkaSkoku, TOwnerEntity, "EKursor")
RUXA_DEFINE_CLASS(TPohybKurzoru, TOwnerEntity, "EKursor")
RUXA_DEFINE_CLASS(TAkcePoExitu, TPodminkaSkoku, "EKursor")
RUXA_DEFINE_CLASS(TAkcePoEntru, TPodminkaSkoku, "EKursor")
RUXA_DEFINE_CLASS(TAkcePoEntruIhned, TPodminkaSkoku, "EKursor")

void TOkynkoTlacitko::DeclareProperties(ClassBuilder&) {}
// The three action classes derive from this one, so their rules carry a condition in the same
// property.
void TPodminkaSkoku::DeclareProperties(ClassBuilder& b) {
    b.String("Podminka", &TPodminkaSkoku::Podminka);
}
void TPohybKurzoru::DeclareProperties(ClassBuilder&) {}
void TAkcePoExitu::DeclareProperties(ClassBuilder&) {}
void TAkcePoEntru::DeclareProperties(ClassBuilder&) {}
void TAkcePoEntruIhned::DeclareProperties(ClassBuilder&) {}

void registerCursorRuleClasses() {
    // A name already registered is passed over, so a repeated call does no harm.
    for (ClassRef c :
         {TOkynkoTlacitko::StaticClass(), TPodminkaSkoku::StaticClass(), TPohybKurzoru::StaticClass(),
          TAkcePoExitu::StaticClass(), TAkcePoEntru::StaticClass(), TAkcePoEntruIhned::StaticClass()})
        if (!FindKadexClass(c->name)) RegisterKadexClass(c);
}

namespace {

constexpr const char* kRulesName = "PohybKurzoru";
constexpr const char* kUnitName = "TLesniCelek";

// Empty until SetFlatRecordFactory is called; as a function-local static it exists from its first
// use, whatever the order of static initialization.
FlatRecordFactory& recordFactory() {
    static FlatRecordFactory factory;
    return factory;
}

// The object model, or nil while the program has no world.
TEntity* objectModel() {
    TWorld* world = GlobalWorld();
    return world ? world->GetObjectModel() : nullptr;
}

TEntity* ruleList(const std::string& field) {
    TEntity* model = objectModel();
    auto* rules = model ? dynamic_cast<TEntity*>(model->ElementByName(kRulesName)) : nullptr;
    return rules ? dynamic_cast<TEntity*>(rules->ElementByName(field)) : nullptr;
}

TLesniCelek* forestUnit() {
    TEntity* model = objectModel();
    TElement* e = model ? model->ElementByName(kUnitName) : nullptr;
    // PlaceForestUnitInObjectModel stores an alias under this name, so the unit itself is one step
    // further.
    if (auto* alias = dynamic_cast<TAliasElement*>(e)) e = alias->Aliased;
    return dynamic_cast<TLesniCelek*>(e);
}

// The flat record of the forest unit's header; nil without a unit or a factory.
std::unique_ptr<TElement> flatRecord() {
    TLesniCelek* unit = forestUnit();
    if (!unit || !recordFactory()) return nullptr;
    return recordFactory()(unit->GetLHC());
}

std::string withoutTrailingPercent(std::string name) {
    while (!name.empty() && name.back() == '%') name.pop_back();
    return name;
}

std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

void reportCondition(const std::string& condition) {
    dialogs().showMessage(sources_messages::ConditionNotEvaluated(condition));
}

// Runs the field's actions of exactly the class whose condition holds.
void runActions(const std::string& field, ClassRef cls, bool& ran, bool* refresh) {
    ran = false;
    TEntity* list = ruleList(field);
    if (!list) return;
    // A copy: an action may change the object model.
    const std::vector<TElement*> rules = list->Elements();
    for (TElement* e : rules) {
        // The class must match exactly: a plain jump rule or an action of another kind in the same
        // list is passed over.
        if (!e || e->ClassType() != cls) continue;
        auto* rule = static_cast<TPodminkaSkoku*>(e);
        // Copied, since the name is still needed after the action has run and may have changed the
        // model.
        const std::string condition = rule->Podminka, name = rule->GetName();
        bool holds = false;
        try {
            holds = EvaluateJumpCondition(condition);
        } catch (const std::exception&) {
            reportCondition(condition);
            // A condition that fails to evaluate costs only its own rule, whereas in
            // FindJumpTarget it ends the search.
            continue;
        }
        if (!holds) continue;
        RunFieldAction(name);
        ran = true;
        if (refresh && lowerCase(withoutBlanks(withoutTrailingPercent(name))) == "obnovobrazovku")
            *refresh = true;
    }
}

} // namespace

// Hands back the previous factory, so that a caller can put it back later.
FlatRecordFactory SetFlatRecordFactory(FlatRecordFactory factory) {
    return std::exchange(recordFactory(), std::move(factory));
}

// Replaces whatever stands under the unit's name; a null unit only removes it.
void PlaceForestUnitInObjectModel(TLesniCelek* unit) {
    TEntity* model = objectModel();
    if (!model) return;
    if (TElement* old = model->ElementByName(kUnitName)) model->FreeElement(old);
    if (!unit) return;
    auto* alias = new TAliasElement;
    alias->SetName(kUnitName);
    alias->Aliased = unit;
    model->SetNextElement(alias);
}

bool LoadCursorRules(const std::string& fileName, TLesniCelek* unit) {
    TEntity* model = objectModel();
    if (!model) return false;
    // Loaded before the old rules are freed, so a file that cannot be loaded leaves them in force.
    std::unique_ptr<TOwnerEntity> rules = LoadElementFile(fileName, true);
    if (!rules) return false;
    if (TElement* old = model->ElementByName(kRulesName)) model->FreeElement(old);
    rules->SetName(kRulesName);
    model->SetNextElement(rules.release());
    PlaceForestUnitInObjectModel(unit);
    return true;
}

// The action is the setting of the property: the record is dropped on return. Without a unit or a
// factory nothing happens.
void RunFieldAction(const std::string& name) {
    std::unique_ptr<TElement> record = flatRecord();
    if (record) record->SetPropertyAsBoolean(withoutTrailingPercent(name), true);
}

bool EvaluateJumpCondition(const std::string& text) {
    // Decided before a record is made, so this word holds even without a forest unit; case and
    // blanks do not matter.
    if (upperCase(withoutBlanks(text)) == "VZDY") return true;
    std::unique_ptr<TCondition> condition = CreateCondition(text);
    std::unique_ptr<TElement> record = flatRecord();
    if (!record) throw std::runtime_error("no flat record of the forest unit");
    return EvaluateCondition(record.get(), condition.get());
}

// Without a rule list the target becomes kNoCursorRules; when no rule holds it keeps the value the
// caller passed in, so the caller sets it beforehand.
void FindJumpTarget(const std::string& field, JumpRules which, std::string& target) {
    TEntity* list = ruleList(field);
    if (!list) {
        target = kNoCursorRules;
        return;
    }
    const std::vector<TElement*> rules = list->Elements();
    for (TElement* e : rules) {
        // Only plain jump rules count; the action rules derive from them.
        if (!e || e->ClassType() != TPodminkaSkoku::StaticClass()) continue;
        const std::string& text = static_cast<TPodminkaSkoku*>(e)->Podminka;
        // "A=1::na pred" gives the condition "A=1" and the word "NAPRED"; without "::" the whole
        // text is the condition and the word is empty.
        const size_t split = text.find("::");
        const std::string condition = text.substr(0, split);
        const std::string word =
            split == std::string::npos ? "" : upperCase(withoutBlanks(text.substr(split + 2)));
        // A rule of the other direction ends the search with an empty target; the rules after it
        // are not tried.
        if ((which == JumpRules::Forward) != (word == "NAPRED")) {
            target.clear();
            return;
        }
        bool holds = false;
        try {
            holds = EvaluateJumpCondition(condition);
        } catch (const std::exception&) {
            reportCondition(condition);
            target.clear();
            return;
        }
        if (holds) {
            // The first button under the rule names the target; a rule without one gives an empty
            // target.
            TElement* button = static_cast<TEntity*>(e)->FirstOfClass(TOkynkoTlacitko::StaticClass());
            target = button ? button->GetName() : "";
            return;
        }
    }
}

void RunEnterActions(const std::string& field, bool& ran) {
    runActions(field, TAkcePoEntru::StaticClass(), ran, nullptr);
}

void RunExitActions(const std::string& field, bool& ran) {
    runActions(field, TAkcePoExitu::StaticClass(), ran, nullptr);
}

void RunImmediateEnterActions(const std::string& field, bool& ran, bool& refresh) {
    // Cleared here because runActions only ever sets it to true.
    refresh = false;
    runActions(field, TAkcePoEntruIhned::StaticClass(), ran, &refresh);
}

// ---- The stopwatch ----

namespace {
using Clock = std::chrono::steady_clock;
// A steady clock, so changing the system time does not distort the measurement. Without
// StopwatchStart, time counts from the first use.
Clock::time_point& stopwatchStart() {
    static Clock::time_point start = Clock::now();
    return start;
}
std::string& stopwatchText() {
    static std::string text;
    return text;
}
} // namespace

void StopwatchStart() {
    stopwatchStart() = Clock::now();
}

// 3723004 ms gives "1:02:03,004". Hours are not wrapped at a day: 90000000 ms gives
// "25:00:00,000". Negative input counts as zero.
std::string StopwatchFormat(int64_t milliseconds) {
    if (milliseconds < 0) milliseconds = 0;
    const int64_t ms = milliseconds % 1000, s = milliseconds / 1000 % 60, m = milliseconds / 60000 % 60,
                  h = milliseconds / 3600000;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld,%03lld", static_cast<long long>(h),
                  static_cast<long long>(m), static_cast<long long>(s), static_cast<long long>(ms));
    return buffer;
}

void StopwatchShow() {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopwatchStart());
    stopwatchText() = StopwatchFormat(elapsed.count());
}

// The text of the last StopwatchShow, empty before the first; the reference sees later updates.
const std::string& StopwatchText() {
    return stopwatchText();
}

} // namespace ruxa

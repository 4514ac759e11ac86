#pragma once
// Cursor rules for the tests: a flat record that stands for the record view (its Boolean
// actions log what they were set on), a rule file written with the model-file writer, and a
// fixture that places the rules and a forest unit in the world's object model.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "framework/element.h"
#include "platform/dialogs.h"
#include "sources/cursor_rules.h"
#include "sources/forest_unit.h"

namespace ruxa::testing {

// Conditions read KOD (the header's unit code) and Pocet; the actions Oznac, Prepocti and
// ObnovObrazovku append "<name> <unit code>" to the log when set to True.
class TTestFlatRecord : public TOwnerEntity {
    RUXA_CLASS(TTestFlatRecord)
    int32_t GetKOD() const;
    int32_t GetPocet() const { return Pocet; }
    bool GetFalse() const { return false; }
    void SetOznac(bool value);
    void SetPrepocti(bool value);
    void SetObnovObrazovku(bool value);

    TLHC* Header = nullptr;
    static int32_t Pocet;
    static std::vector<std::string> log;
};

// One rule of a field's list: class "jump", "enter", "exit" or "now"; the jump target for a jump.
struct RuleSpec {
    std::string kind, name, condition, target;
};
struct FieldRules {
    std::string field;
    std::vector<RuleSpec> rules;
};

// Writes the rules as a model file; the path.
std::string WriteRuleFile(const TempDir& dir, const std::vector<FieldRules>& fields);

class CursorRulesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the rules, loads them with the forest unit.
    void useRules(const std::vector<FieldRules>& fields);

    ScriptedDialogs dialogs;
    TempDir dir;
    TLesniCelek unit;
    FlatRecordFactory registeredFactory; // put back by TearDown
};

} // namespace ruxa::testing

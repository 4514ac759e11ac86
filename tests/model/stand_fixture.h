#pragma once
// A unit with its current compartment, sub-compartment, stand and stand group, scripted dialogs,
// and code-list tables written here with our own table writer and handed over to the unit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codelists/ciselnik.h"
#include "fixtures/ciselnik_fixture.h"
#include "fixtures/temp_dir.h"
#include "model/model_settings.h"
#include "model/stand_parts.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"

namespace ruxa::testing {

class StandFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerModelTestClasses();
        group = CurrentStandGroupOfUnit(unit);
        stand = CurrentStandIfPresent(unit);
    }

    // Writes the table (its first `keys` fields the key) and hands it over to the unit's code lists.
    void table(CodeTable id, const std::string& name, const std::vector<FieldDef>& fields, int keys,
               const std::vector<Record>& rows) {
        if (!lists) {
            lists = new tciselnik;
            unit.SetNextElement(lists);
        }
        writeTable(dir.path(), name, fields, keys, rows);
        auto t = std::make_unique<db::Table>(dir.path(), name);
        t->open();
        lists->SetTable(id, std::move(t));
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    TLHCMoje unit;
    tciselnik* lists = nullptr;
    TPorostniSkupina* group = nullptr;
    TPorost* stand = nullptr;
};

} // namespace ruxa::testing

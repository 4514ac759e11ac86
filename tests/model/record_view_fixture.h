#pragma once
// A record view over an empty unit with scripted dialogs, the switches and the model settings
// reset around each test, and the unit's code-list root made on first use.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/code_list_elements.h"
#include "model/model_settings.h"
#include "model/record_view.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"

namespace ruxa::testing {

class RecordViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerModelTestClasses();
        view.reset(TLHCPrezCele::Create());
        view->Unit = &unit;
    }

    // A species row of the current storey, made current.
    TDrevina* addSpecies(const std::string& code, int32_t share) {
        TDrevinaMN* rows = view->Storey()->GetDrevinaMN();
        rows->SetNovyPrvek(code);
        auto* row = static_cast<TDrevina*>(rows->AktualniPrvek());
        row->SetDR_ZKR(code);
        row->ZAST = share;
        return row;
    }
    TCiselKadex& kadex() {
        if (!kadex_) {
            kadex_ = new TCiselKadex;
            kadex_->SetName("CiselKadex");
            unit.SetNextElement(kadex_);
        }
        return *kadex_;
    }

    ScriptedDialogs dialogs;
    TLHCMoje unit;
    std::unique_ptr<TLHCPrezCele> view;
    TCiselKadex* kadex_ = nullptr;
};

} // namespace ruxa::testing

#pragma once
// The fixture of the result-form tests: the application, scripted dialogs, a working folder, the
// registered views; every form is closed and freed afterwards and the printer put back.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "platform/dialogs.h"
#include "sources/forest_unit_services.h"
#include "state/result_view_registry.h"
#include "views/forms/felling_forms.h"
#include "views/forms/print_frame.h"
#include "views/forms/result_views.h"
#include "views/forms/title_sheet_forms.h"
#include "views/recording_device.h"
#include "views/views_test_support.h"

namespace ruxa::testing {

class ResultForms : public ::testing::Test {
protected:
    ResultForms() { application(); }
    void SetUp() override { registerResultViews(); }
    void TearDown() override {
        closeResultView(ResultView::Table1);
        closeResultView(ResultView::Table2);
        closeResultView(ResultView::Table3);
        // Only the forms the views made: a test's own form lives on its stack.
        if (FRuxa0) FRuxa0->close();
        if (FRuxaEt) FRuxaEt->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setReportPrinter(nullptr);
        setPrintJobHook(nullptr);
        glo().ForestUnit.reset();
    }
    void writeFixture(const char* name) const {
        writeResultFixtureFile(box.work, std::string(RUXA_SOURCE_DIR) + "/tests/fixtures/results/" + name);
    }
    ScriptedDialogs dialogs;
    ViewsSandbox box;
};

} // namespace ruxa::testing

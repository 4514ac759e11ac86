// The entry grid's cursor rules evaluated on the record view that the sources register.

#include <gtest/gtest.h>

#include "framework/world.h"
#include "model/record_view.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "platform/dialogs.h"
#include "sources/cursor_rules.h"
#include "sources/forest_unit.h"
#include "sources/known_sources.h"

namespace ruxa::testing {
namespace {

// Sets up the classes and the world, places a local unit in the object model, and checks that a
// condition reads the current storey's field and an action changes a shared switch, without a
// dialog.
TEST(CursorRulesOnTheRecordView, ConditionsAndActionsReachTheCurrentStorey) {
    registerSourcesClasses();
    CreateGlobalWorld();
    ScriptedDialogs dialogs;
    TLesniCelek unit;
    PlaceForestUnitInObjectModel(&unit);
    TEtaz* storey = CurrentStoreyOfUnit(*unit.GetLHC());
    storey->VEK = 90;
    EXPECT_TRUE(EvaluateJumpCondition("VEK > 80"));
    storey->VEK = 80;
    EXPECT_FALSE(EvaluateJumpCondition("VEK > 80"));
    RunFieldAction("NastavZobrazovatPoskozeni%");
    EXPECT_EQ(TLHCPrezCele::ZobrazovatPoskozeni, 1);
    EXPECT_TRUE(dialogs.texts().empty());
    // The unit is a local object, so the model must drop its address before the test returns.
    PlaceForestUnitInObjectModel(nullptr);
}

} // namespace
} // namespace ruxa::testing

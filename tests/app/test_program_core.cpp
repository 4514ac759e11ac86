// The program's core as a program without forms starts it: its registrations give every source
// kind a loader, and the sample unit, written as the build writes it, opens through the start-up
// and computes through the computation port into result tables that the views' check takes as
// the unit's. Linked with no forms library, so that it builds and passes without them too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_core.h"
#include "app/start_up.h"
#include "app_test_support.h"
#include "fixtures/result_tables_fixture.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "samples/sample_unit.h"
#include "sources/forest_unit.h"
#include "sources/known_sources.h"
#include "sources/source_reader.h"
#include "state/services.h"
#include "state/shell_state.h"
#include "views/computed_check.h"

namespace ruxa {
namespace {

TEST(ProgramCore, RegistersALoaderForEverySourceKindThatDetectionGives) {
    registerProgramCore();
    for (int kind : {DataKindPlanRecords, DataKindFieldData97, DataKindFieldData98, DataKindExchange1,
                     DataKindExchange2, DataKindAliasDatabase, DataKindExchange3, DataKindEnterpriseOracle})
        EXPECT_NE(sourceReaders().find(kind), nullptr) << "kind " << kind;
}

TEST(ProgramCore, OpensTheSampleUnitAndComputesItWithoutAMessage) {
    test::ShellSandbox box;
    ScriptedDialogs dialogs;
    registerProgramCore();
    WriteSampleUnit(readFile(std::string(RUXA_SOURCE_DIR) + "/samples/ukazka98.txt"), box.programDir);

    const StartUpResult started = RunStartUp();
    ASSERT_TRUE(started.proceed) << ::testing::PrintToString(dialogs.texts());
    ASSERT_TRUE(glo().ForestUnit);
    EXPECT_EQ(glo().ForestUnit->LesniCelek()->StoredDataKind(), DataKindFieldData98);
    EXPECT_EQ(glo().CurrentLhcCode, "999");

    RecomputeAll();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{});
    EXPECT_TRUE(IsTable1Computed());
    // Table 1 puts the stands' 16.50 ha into their category, 10, and into the total row.
    EXPECT_EQ(testing::table1AreaRows(), (std::vector<std::string>{"10 16.500000", "Cel 16.500000"}));
}

} // namespace
} // namespace ruxa

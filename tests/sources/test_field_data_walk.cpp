// The forest unit's walk through the 98 loader keeps the data module of the walk for its steps:
// a data folder changed between two walks, in qev.ini or in the unit, gives the new folder's
// compartments.

#include "field_data_test_support.h"
#include "generators/field_data_generator.h"
#include "sources_test_support.h"

#include "model/model_settings.h"
#include "sources/forest_unit.h"
#include "sources/load98.h"

#include <filesystem>
#include <unistd.h>

namespace ruxa::testing {
namespace {

class FieldDataWalk : public SourcesTest {
protected:
    void SetUp() override {
        SourcesTest::SetUp();
        registerFieldData98Loader();
        // Written to memory-backed storage where there is one (the writer syncs every table file).
        units = root;
        if (fs::is_directory("/dev/shm"))
            units = fs::path("/dev/shm") / ("ruxa_fdwalk_" + std::to_string(::getpid()));
        fs::remove_all(units);
        // Both units read the code lists of the first one's program folder.
        first = writeFieldDataFolders("lhc LHC_KOD=0123\nodd 1\nodd 2\nodd 3\n", (units / "first").string());
        second = writeFieldDataFolders("lhc LHC_KOD=0456\nodd 7\nodd 8\n", (units / "second").string());
        setProgramDir(first.programDir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(units, ec);
        SourcesTest::TearDown();
    }
    void qevData(const std::string& folder) {
        writeText(first.programDir, "qev.ini", "[DATABASE]\r\nDATA=PATH=" + folder + "\r\n");
    }
    fs::path units;
    FieldDataFolders first, second;
};

TEST_F(FieldDataWalk, ADataFolderChangedBetweenWalksGivesTheNewFoldersCompartments) {
    struct Case {
        const char* how;
        bool inQevIni; // else qev.ini names no folder and the unit's general data folder counts
    };
    for (const Case& c : {Case{"qev.ini", true}, Case{"the unit's folder", false}}) {
        SCOPED_TRACE(c.how);
        TLesniCelek unit;
        unit.SetDataKind(DataKindFieldData98);
        qevData(c.inQevIni ? first.data : "");
        unit.adresarObecnychDatLHP = c.inQevIni ? "" : first.data;
        unit.LoadLHCHeader();
        EXPECT_EQ(walkedCompartments(unit), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(walkedCompartments(unit), (std::vector<int>{1, 2, 3}));
        if (c.inQevIni)
            qevData(second.data);
        else
            unit.adresarObecnychDatLHP = second.data;
        EXPECT_EQ(walkedCompartments(unit), (std::vector<int>{7, 8}));
        EXPECT_EQ(unit.GetCompartmentList(), (std::vector<std::string>{"  7", "  8"}));
    }
}

} // namespace
} // namespace ruxa::testing

namespace ruxa::testing {
namespace {

TEST_F(FieldDataWalk, TheCompartmentListIsBuiltUnderAProgressWindowAndEveryStepIsTold) {
    std::string description = "lhc LHC_KOD=0123\n";
    for (int odd = 1; odd <= 23; ++odd) description += "odd " + std::to_string(odd) + "\n";
    const FieldDataFolders big = writeFieldDataFolders(description, (units / "big").string());
    qevData(big.data);
    TLesniCelek unit;
    unit.SetDataKind(DataKindFieldData98);
    unit.LoadLHCHeader();
    ScriptedDialogs dialogs;
    RecordedProgressWindows windows;
    unit.RebuildCompartmentList();
    EXPECT_EQ(windows.log, (std::vector<std::string>{"Načítám  seznam oddělení z vunu98|23|-1|-1",
                                                     "progress 10", "progress 20", "closed"}));
    EXPECT_EQ(unit.GetCompartmentList().size(), 23u);
    unit.LoadFirstCompartment();
    unit.LoadNextCompartment(false);
    EXPECT_EQ(dialogs.statusText, "Z vunu 98 načteno oddělení 2");
    EXPECT_TRUE(dialogs.texts().empty());
}

} // namespace
} // namespace ruxa::testing

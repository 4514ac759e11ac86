#pragma once
// A working folder holding the table-1 fixture, with the shell state of a unit opened on it.

#include <string>

#include "fixtures/result_tables_fixture.h"
#include "fixtures/temp_dir.h"
#include "platform/files.h"
#include "sources/forest_unit_services.h"
#include "state/components.h"
#include "state/shell_state.h"

namespace ruxa::testing {

// A forest unit that does nothing; a test's unit overrides what it needs.
class StubForestUnit : public ForestUnitServices {
public:
    void DetectDataSource(bool, const std::string&, bool, bool) override {}
    int GetDataKind() const override { return DataKindFieldData98; }
    LhcHeaderFields GetLHC() override { return {}; }
    void SetLHO(const std::string&) override {}
    void SetCodeListTablesOvr98() override {}
    std::string GetPHSNazev() override { return {}; }
    void LoadPhsFiles(const std::string&) override {}
    void FillCiselKadexFromOvr98() override {}
    void LoadLHCHeader() override {}
};

class ViewsSandbox {
public:
    ViewsSandbox() {
        work = dir.mkdir("data/Tabulky") + "/";
        ShellState& g = glo();
        g.WorkDir = work;
        g.DataDir = dir.file("data");
        g.CurrentLhcCode = "210001";
        g.CurrentLhcName = "LHC Horka";
        g.CurrentValidFrom = "2012";
        g.CurrentValidTo = "2021";
    }
    ~ViewsSandbox() {
        resetShellState();
        applicationComponents().clear();
    }
    void writeTable1() const {
        writeResultFixtureFile(work, std::string(RUXA_SOURCE_DIR) + "/tests/fixtures/results/table1.txt");
    }

    TempDir dir;
    std::string work;
};

} // namespace ruxa::testing

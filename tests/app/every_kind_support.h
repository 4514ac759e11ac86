#pragma once
// What the tests of units started beside the sample's program folder share: the sandbox's program
// folder holding the sample unit as the build writes it, with the loaders registered; the program's
// unit list that completes the header of plan-record unit 12345; and the shell's windows closed
// after a case.

#include <QApplication>

#include <memory>
#include <string>

#include "app/forms/shell_windows.h"
#include "app_test_support.h"
#include "fixtures/ciselnik_fixture.h"
#include "fixtures/plan_record_files.h"
#include "import/exchange_importer.h"
#include "import/plan_records.h"
#include "model/model_classes.h"
#include "platform/files.h"
#include "samples/sample_unit.h"
#include "sources/known_sources.h"
#include "state/shell_state.h"

namespace ruxa::test {

// Writes the sample into the sandbox's program folder, qev.ini naming its data folder (where the
// results of a computation go), and registers the loaders: the sample's data folder. `phs` adds
// rows to the sample's PHS tables.
inline std::string writeSampleProgramFolder(ShellSandbox& box, const std::string& phs = "") {
    registerModelClasses();
    registerSourcesClasses();
    registerPlanRecordLoader();
    registerExchangeStandardImport();
    WriteSampleUnit(readFile(std::string(RUXA_SOURCE_DIR) + "/samples/ukazka98.txt") + phs, box.programDir);
    const std::string sample = box.programDir + "ukazka/DATA/ZDROJ";
    box.write("prog/qev.ini", "[Database]\r\nData=PATH=" + sample + "\r\nMANAGER=NE\r\n");
    return sample;
}

// A record of unit 12345: compartment `d7`, sub-compartment a, stand group `group`, species
// `species`, of age 45.
inline testing::PlanRecordFields unit12345Record(const std::string& d7, const std::string& group,
                                                 const std::string& species) {
    return {{1, "HORNI"}, {2, "0"},      {3, "12"},   {4, "34"},   {5, "5"},      {6, " 1"},
            {7, d7},      {8, "a"},      {9, "10"},   {10, "201"}, {13, "A"},     {14, "P"},
            {16, group},  {17, " 250"},  {18, " 45"}, {19, "23"},  {20, "12010"}, {21, "3K1"},
            {22, "10"},   {23, species}, {24, "100"}, {28, "22"},  {31, "5"},     {38, " 2"},
            {45, " 2"},   {46, "3"},     {59, "1"},   {61, "1"},   {64, " 2"}};
}

// The program's unit list, which completes the header of unit 12345 read from plan records: its
// name and validity.
inline void writeUnitList12345(const std::string& name = "Horní Les", const std::string& from = "1.1.2021",
                               const std::string& to = "31.12.2030") {
    testing::writeTable(
        joinPath(programDir(), "CISELNIK"), "SEZLHC00.DB",
        {{"LHC_KOD", FieldType::Alpha, 6},
         {"A", FieldType::Alpha, 1},
         {"LHC_NAZ", FieldType::Alpha, 40},
         {"LHP_OD", FieldType::Alpha, 10},
         {"LHP_DO", FieldType::Alpha, 10}},
        0, {{Value(std::string("12345")), Value(std::string()), Value(name), Value(from), Value(to)}});
}

// Closes every window the case opened and the shell's windows, then the unit (a database unit's
// connection goes before its database).
inline void closeShell(std::unique_ptr<ShellWindows>& windows) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows.reset();
    glo().ForestUnit.reset();
}

} // namespace ruxa::test

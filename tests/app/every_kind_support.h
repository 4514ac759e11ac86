#pragma once
// What the tests of units started beside the sample's program folder share: the sandbox's program
// folder holding the sample unit as the build writes it, with the loaders registered; the program's
// unit list that completes the header of plan-record unit 12345; small units of the text and
// field-data kinds; a view opened from the main menu; and the shell's windows closed after a case.

#include <QApplication>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/main_window.h"
#include "app/forms/shell_windows.h"
#include "app_test_support.h"
#include "fixtures/ciselnik_fixture.h"
#include "fixtures/plan_record_files.h"
#include "generators/exchange_file_generator.h"
#include "generators/field_data_generator.h"
#include "import/exchange_importer.h"
#include "import/plan_records.h"
#include "model/model_classes.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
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

// A stand of unit 12345 in a record: compartment 5, stand group `group`.
inline testing::PlanRecordFields standGroupRecord(const std::string& group) {
    return unit12345Record("  5", group, "SM ");
}

// Plan records of unit 12345: one file of two stand groups of compartment 5.
inline std::string writePlanRecords(const std::string& dir) {
    std::filesystem::create_directories(dir);
    testing::writeBytes(dir, "12345.01V",
                        testing::planRecordLine(standGroupRecord(" 1")) + "\r\n" +
                            testing::planRecordLine(standGroupRecord(" 2")) + "\r\n");
    writeUnitList12345();
    return dir;
}

// The unit header LHC.FST of the exchange-standard folders: the columns given, the others of unit
// 123 "Lesy".
inline void writeExchangeHeader(const std::string& dir,
                                const std::map<std::string, std::string>& columns = {}) {
    std::map<std::string, std::string> row = {
        {"LHC_KOD", "123"}, {"LHC_NAZ", "Lesy"}, {"LHP_OD", "1.1.2022"}, {"LHP_DO", "31.12.2031"}};
    for (const auto& [column, value] : columns) row[column] = value;
    testing::writeBytes(
        dir, "LHC.FST",
        testing::exchangeDataFile({"LHC_KOD", "LHC_NAZ", "LHP_OD", "LHP_DO"},
                                  {{row["LHC_KOD"], row["LHC_NAZ"], row["LHP_OD"], row["LHP_DO"]}}));
}

// An exchange-standard folder of two stands; the IS 98 kinds with their unit header.
inline std::function<std::string(const std::string&)> exchangeFolder(bool jpWithStand,
                                                                     const char* catalogue) {
    return [=](const std::string& dir) {
        std::filesystem::create_directories(dir);
        testing::writeBytes(
            dir, "PP.FST",
            testing::exchangeDataFile(
                {"ODD", "DIL", "POR", "PSK", "PSK_P", "ETAZ", "VEK", "HS", "OBMYTI", "DR_ZKR", "ZAST"},
                {{"1", "a", "1", "1", "2", "1", "100", "25", "120", "SM", "100"},
                 {"2", "b", "1", "1", "3", "1", "60", "25", "120", "BK", "100"}}));
        testing::writeBytes(
            dir, "JP.FST",
            testing::exchangeDataFile(jpWithStand ? std::vector<std::string>{"ODD", "DIL", "POR", "JP"}
                                                  : std::vector<std::string>{"ODD", "DIL", "JP"},
                                      {}));
        if (catalogue) {
            testing::writeBytes(dir, "KATALOG.FST", std::string(catalogue) + "\r\n");
            writeExchangeHeader(dir);
        }
        return dir;
    };
}

// The generator's IS 98 unit of two compartments below `dir`.
inline std::string writeGeneratedExchangeUnit(const std::string& dir) {
    std::filesystem::create_directories(dir);
    testing::writeSyntheticExchangeUnit(dir, 7, 2);
    return dir;
}

// A field-data unit of the 97 structure: two compartments, one stand each.
inline const char* kUnit97 =
    R"(lhc LHC_KOD=0456 LHC_NAZ="Celek 97" LHP_OD=2020 LHP_DO=2029 ETAT_TO=500 ETAT_TV=200
odd 1
  dil a
    por 1
      psk 1 PSK_P=2 PSK_P0=2 LT=5K1
        etaz 1 ETAZ_PP=2 ETAZ_PS=2 VEK=50 HS=25 OBMYTI=100 ZAKM=8 PODIL_ET=100
          drevina SM ZAST=100 DR_ZAS_CELK=300
odd 2
  dil a
    por 1
      psk 1 PSK_P=1 PSK_P0=1 LT=5K1
        etaz 1 ETAZ_PP=1 ETAZ_PS=1 VEK=90 HS=25 OBMYTI=100 ZAKM=9 PODIL_ET=100
          drevina BK ZAST=100 DR_ZAS_CELK=250
)";

// The unit of kUnit97 below `dir`, its PHS folder given the management-set files of the sample's:
// its data folder. The build's code lists hold the urgency list of the 97 structure.
inline std::string writeFieldData97(const std::string& dir) {
    const testing::FieldDataFolders f = testing::writeFieldDataSet(
        testing::parseFieldDataDescription(kUnit97, testing::FieldDataStructure::V97), dir);
    for (const auto& e : std::filesystem::directory_iterator(joinPath(programDir(), "ukazka/DATA/PHS")))
        if (e.path().extension() == ".Kdx")
            std::filesystem::copy_file(e.path(), joinPath(f.phs, e.path().filename().string()));
    return f.data;
}

// Plan records of unit 12345 in two files: compartments 5 and 6 in the first, 7 in the second.
inline std::string writeTwoPlanRecordFiles(const std::string& dir) {
    std::filesystem::create_directories(dir);
    auto line = [](const char* d7) {
        return testing::planRecordLine(unit12345Record(d7, " 1", "SM ")) + "\r\n";
    };
    testing::writeBytes(dir, "12345.01V", line("  5") + line("  6"));
    testing::writeBytes(dir, "12345.02V", line("  7"));
    writeUnitList12345();
    return dir;
}

// Opens a view from the main menu: the messages it gave.
inline std::vector<std::string> openView(TFRuxaMn& main, const char* item, ScriptedDialogs& dialogs) {
    dialogs.events.clear();
    main.menuItem(QString::fromLatin1(item))->trigger();
    QApplication::processEvents();
    return dialogs.texts();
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

// A copy of the field-data table `table` (its companion files too) of the folder `dir`, as another
// program holds it: in a folder of its own beside `dir`, new at each call. Its path.
inline std::string anotherProgramsCopy(const std::string& dir, const std::string& table) {
    static int copies = 0;
    const std::string other = joinPath(extractFileDir(dir), "JINY" + std::to_string(++copies));
    std::filesystem::create_directories(other);
    const std::string stem = table.substr(0, table.find('.'));
    for (const std::string& name : listFolder(dir, stem + ".*"))
        std::filesystem::copy_file(joinPath(dir, name), joinPath(other, name),
                                   std::filesystem::copy_options::overwrite_existing);
    return joinPath(other, table);
}

// The field-data table `table` of `dir` rewritten by another program: its first record edited in
// a copy, which is then copied over the unit's table (the same files, new bytes).
inline void rewriteAsAnotherProgram(const std::string& dir, const std::string& table,
                                    const std::function<void(db::Table&)>& edit) {
    const std::string copy = anotherProgramsCopy(dir, table);
    {
        db::Table t("", copy);
        t.open();
        t.edit();
        edit(t);
        t.post();
        t.close();
    }
    for (const std::string& name : listFolder(extractFileDir(copy)))
        std::filesystem::copy_file(joinPath(extractFileDir(copy), name), joinPath(dir, name),
                                   std::filesystem::copy_options::overwrite_existing);
}

// The first record of the field-data table `table` of `dir` as it stands on disk, by column.
inline std::map<std::string, std::string> storedRecord(const std::string& dir, const std::string& table) {
    db::Table t("", anotherProgramsCopy(dir, table));
    t.setReadOnly(true);
    t.open();
    t.first();
    std::map<std::string, std::string> record;
    for (int i = 0; i < t.fieldCount(); ++i) record[t.fieldDefs()[size_t(i)].name] = t.fieldAt(i).asString();
    return record;
}

} // namespace ruxa::test

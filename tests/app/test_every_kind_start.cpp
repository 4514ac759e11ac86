// A fresh unit of every kind the tests can make, started as the program starts it beside the
// sample's program folder, computed from the main menu, then table 1 and the title sheet opened:
// neither refuses, and the main window, the computed-unit record and the title sheet all name the
// unit as its own data give it. The databases ask for their login and their unit once, at the
// start.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <filesystem>
#include <functional>

#include "app/app_messages.h"
#include "app/forms/computation_forms.h"
#include "app/forms/main_window.h"
#include "app/forms/shell_windows.h"
#include "app/start_up.h"
#include "app/table_layer.h"
#include "app_test_support.h"
#include "compute/computation_shell.h"
#include "every_kind_support.h"
#include "export/computation_outputs.h"
#include "fixtures/ciselnik_fixture.h"
#include "fixtures/plan_record_files.h"
#include "generators/exchange_file_generator.h"
#include "import/exchange_importer.h"
#include "import/plan_records.h"
#include "import/sql_enterprise.h"
#include "model/model_classes.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/ini_file.h"
#include "samples/sample_unit.h"
#include "shell_wiring.h"
#include "sources/directory_chooser.h"
#include "sources/forms/forest_unit_shell.h"
#include "sources/known_sources.h"
#include "state/shell_state.h"
#include "tests/import/sql_unit_fixtures.h"
#include "views/forms/result_views.h"
#include "views/forms/table1_forms.h"
#include "views/forms/title_sheet_forms.h"
#include "views/recording_device.h"

namespace ruxa {
namespace {

namespace fs = std::filesystem;
using testing::Backend;

// The unit as its own data name it: code, name and the years of its validity.
struct Identity {
    std::string code, name, from, to;
};

struct Case {
    std::string name;
    int kind;
    // Writes the unit's source below the folder given; what the start opens (a folder, "ALIAS").
    std::function<std::string(const std::string&)> write;
    Identity unit;
    const char* alias = nullptr; // a database's
    void (*fill)(testing::SqlFixture&) = nullptr;
    SqlUnitKey pick = {};
    Backend backend = Backend::SQLite;
    // The source holds no validity: the start repairs it in its box.
    bool noValidity = false;
    // What the computation tells of the unit's data.
    std::vector<std::string> byRun = {};
};

// A stand of unit 12345 in a record: compartment 5, stand group `group`.
testing::PlanRecordFields standGroupRecord(const std::string& group) {
    return test::unit12345Record("  5", group, "SM ");
}

std::string writePlanRecords(const std::string& dir) {
    fs::create_directories(dir);
    testing::writeBytes(dir, "12345.01V",
                        testing::planRecordLine(standGroupRecord(" 1")) + "\r\n" +
                            testing::planRecordLine(standGroupRecord(" 2")) + "\r\n");
    test::writeUnitList12345();
    return dir;
}

// An exchange-standard folder of two stands; the IS 98 kinds with their unit header.
std::function<std::string(const std::string&)> exchangeFolder(bool jpWithStand, const char* catalogue) {
    return [=](const std::string& dir) {
        fs::create_directories(dir);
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
            testing::writeBytes(dir, "LHC.FST",
                                testing::exchangeDataFile({"LHC_KOD", "LHC_NAZ", "LHP_OD", "LHP_DO"},
                                                          {{"123", "Lesy", "1.1.2022", "31.12.2031"}}));
        }
        return dir;
    };
}

std::vector<Case> cases() {
    const std::string thisYear = std::to_string(yearOf(today()));
    const std::string tenYears = std::to_string(yearOf(today()) + 9);
    std::vector<Case> all = {
        {"field data 98",
         DataKindFieldData98,
         [](const std::string&) { return std::string(); },
         {"999", "Ukázkový celek", "2024", "2033"}},
        {"plan records", DataKindPlanRecords, writePlanRecords, {"12345", "Horní Les", "2021", "2030"}},
        {"exchange 97",
         DataKindExchange1,
         exchangeFolder(false, nullptr),
         {"0", "", thisYear, tenYears},
         nullptr,
         nullptr,
         {},
         Backend::SQLite,
         true},
        {"exchange 98", DataKindExchange2, exchangeFolder(true, "1998"), {"123", "Lesy", "2022", "2031"}},
        {"exchange 2000", DataKindExchange3, exchangeFolder(true, "2000"), {"123", "Lesy", "2022", "2031"}},
        {"exchange 98 of the generator",
         DataKindExchange2,
         [](const std::string& dir) {
             fs::create_directories(dir);
             testing::writeSyntheticExchangeUnit(dir, 7, 2);
             return dir;
         },
         {"123", "Syntetický celek", "2020", "2029"}},
    };
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const std::string on = backend == Backend::SQLite ? " on SQLite" : " on PostgreSQL";
        all.push_back({"plan database" + on,
                       DataKindAliasDatabase,
                       [](const std::string&) { return std::string(kAliasChosen); },
                       {"101", "Horní Les", "2021", "2030"},
                       SqlPlanDatabase::kAlias,
                       [](testing::SqlFixture& f) { testing::fillPlanUnit(f); },
                       {"101", "1"},
                       backend});
        // The enterprise database's T_LHC holds no validity.
        all.push_back({"enterprise database" + on,
                       DataKindEnterpriseOracle,
                       [](const std::string&) { return std::string("Qst-Oracle"); },
                       {"201", "Podnikový celek", thisYear, tenYears},
                       kEnterpriseAlias,
                       [](testing::SqlFixture& f) { testing::fillEnterpriseUnit(f); },
                       {"201", "7"},
                       backend,
                       true,
                       {"V etáži 1a1 2 / 1  2  je chybný údaj obmýtí = 0!!!  Prozatím se použije 100."}});
    }
    return all;
}

// Opens a view from the main menu: the messages it gave.
std::vector<std::string> openView(TFRuxaMn& main, const char* item, ScriptedDialogs& dialogs) {
    dialogs.events.clear();
    main.menuItem(QString::fromLatin1(item))->trigger();
    QApplication::processEvents();
    return dialogs.texts();
}

TEST(EveryKindStart, AUnitOfEachKindIsNamedByItsOwnDataFromTheStartToItsComputedTables) {
    testing::application();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        test::ShellSandbox box;
        // The results go to the working folder of qev.ini's data folder, the sample's.
        const std::string sample = test::writeSampleProgramFolder(box);
        std::unique_ptr<testing::SqlFixture> sql;
        std::string source = c.write(box.root + "/unit");
        if (c.alias) {
            sql = std::make_unique<testing::SqlFixture>(c.backend, c.alias);
            if (!sql->skipReason().empty()) continue; // told by the fixture when it must run
            c.fill(*sql);
            if (c.kind == DataKindEnterpriseOracle) source = sql->dir().file(source);
        }
        if (source.empty()) source = sample;
        testing::ScriptedLogin login({{"", "", sql ? sql->password() : ""}});
        testing::ScriptedUnitLists lists({c.pick});
        ScriptedDialogs dialogs;
        test::wireShellAsTheProgramDoes();
        glo().DataDir = source;
        std::unique_ptr<ShellWindows> windows = CreateShellWindows();
        TFRuxaMn& main = *windows->mainWindow;

        ASSERT_TRUE(main.FormShow()) << ::testing::PrintToString(dialogs.texts());
        ASSERT_EQ(glo().ForestUnit->LesniCelek()->StoredDataKind(), c.kind);
        const std::vector<std::string> atStart =
            c.noValidity
                ? std::vector<std::string>{app_messages::ValidityRepaired("", "", c.unit.from, c.unit.to)}
                : std::vector<std::string>{};
        EXPECT_EQ(dialogs.texts(), atStart);
        EXPECT_EQ(main.ELHCKod->text().toStdString(), c.unit.code);
        EXPECT_EQ(main.ELHCNaz->text().toStdString(), c.unit.name);
        EXPECT_EQ(main.ELHPOD->text().toStdString(), c.unit.from);

        EXPECT_EQ(openView(main, "Tabulka11", dialogs), c.byRun);
        IniFile record(RuxaIniPath());
        auto recorded = [&](const char* key) { return record.readString("Vypoctene LHC", key); };
        EXPECT_EQ(recorded("A1_LHC_KOD"), c.unit.code);
        EXPECT_EQ(recorded("A1_LHC_NAZ"), c.unit.name);
        EXPECT_EQ(recorded("A1_LHC_OD") + "-" + recorded("A1_LHC_DO"), c.unit.from + "-" + c.unit.to);

        EXPECT_EQ(openView(main, "Tabulka13", dialogs), std::vector<std::string>{});
        EXPECT_TRUE(FRuxa1 && FRuxa1->isVisible());
        EXPECT_EQ(openView(main, "Tabulka03", dialogs), std::vector<std::string>{});
        ASSERT_TRUE(FRuxa0 && FRuxa0->isVisible());
        const std::vector<std::string> sheet =
            testing::recordedTexts([](QPainter& canvas) { FRuxa0->DrawTitleSheet(canvas); });
        EXPECT_TRUE(testing::hasText(sheet, c.unit.from + "-" + c.unit.to))
            << ::testing::PrintToString(sheet);

        EXPECT_EQ(login.offered.size(), sql ? 1u : 0u);
        EXPECT_EQ(lists.shown, sql ? 1 : 0);
        test::closeShell(windows);
    }
}

} // namespace
} // namespace ruxa

// A fresh unit of every kind the tests can make, started as the program starts it beside the
// sample's program folder, computed from the main menu, then table 1 and the title sheet opened:
// neither refuses, and the main window, the computed-unit record and the title sheet all name the
// unit as its own data give it. The databases ask for their login and their unit once, at the
// start; when the login is cancelled there, the computation asks once, and the unit it picks
// becomes the current one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "app/app_messages.h"
#include "app/forms/computation_forms.h"
#include "app/forms/main_window.h"
#include "app/forms/shell_windows.h"
#include "app/start_up.h"
#include "app/table_layer.h"
#include "app_test_support.h"
#include "compute/computation_shell.h"
#include "compute/compute_messages.h"
#include "every_kind_support.h"
#include "export/computation_outputs.h"
#include "fixtures/ciselnik_fixture.h"
#include "fixtures/plan_record_files.h"
#include "generators/exchange_file_generator.h"
#include "generators/field_data_generator.h"
#include "import/exchange_importer.h"
#include "import/import_messages.h"
#include "import/plan_records.h"
#include "import/sql_enterprise.h"
#include "model/model_classes.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/ini_file.h"
#include "platform/platform_messages.h"
#include "platform/text.h"
#include "samples/sample_unit.h"
#include "shell_wiring.h"
#include "sources/directory_chooser.h"
#include "sources/known_sources.h"
#include "sources/load97.h"
#include "sources/load98.h"
#include "sources/source_reader.h"
#include "sources/sources_messages.h"
#include "state/shell_state.h"
#include "state/state_messages.h"
#include "tests/import/sql_unit_fixtures.h"
#include "views/forms/felling_forms.h"
#include "views/forms/result_views.h"
#include "views/forms/table1_forms.h"
#include "views/forms/title_sheet_forms.h"
#include "views/recording_device.h"
#include "views/result_tables.h"
#include "views/table1_page.h"

namespace ruxa {
namespace {

namespace fs = std::filesystem;
using test::exchangeFolder;
using test::openView;
using test::writeExchangeHeader;
using test::writeFieldData97;
using test::writeGeneratedExchangeUnit;
using test::writePlanRecords;
using test::writeTwoPlanRecordFiles;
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
    // The database's login is cancelled at the start.
    bool loginCancelledAtStart = false;
};

using test::anotherProgramsCopy;
using test::rewriteAsAnotherProgram;
using test::storedRecord;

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
         writeGeneratedExchangeUnit,
         {"123", "Syntetický celek", "2020", "2029"}},
        // Its validity given as bare years; it opens with the code lists of the build.
        {"field data 97 of the generator",
         DataKindFieldData97,
         writeFieldData97,
         {"456", "Celek 97", "2020", "2029"}},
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
    for (size_t i = 0, n = all.size(); i < n; ++i)
        if (all[i].alias) {
            Case cancelled = all[i];
            cancelled.name += ", login cancelled at the start";
            cancelled.loginCancelledAtStart = true;
            all.push_back(cancelled);
        }
    return all;
}

// Writes the sample into the sandbox's program folder and the case's unit beside it, its database
// into `sql`: what the start opens (a folder, "ALIAS", the enterprise database's name); empty when
// the database's backend is not there.
std::string writeUnit(const Case& c, test::ShellSandbox& box, std::unique_ptr<testing::SqlFixture>& sql) {
    const std::string sample = test::writeSampleProgramFolder(box);
    std::string source = c.write(box.root + "/unit");
    if (c.alias) {
        sql = std::make_unique<testing::SqlFixture>(c.backend, c.alias);
        if (!sql->skipReason().empty()) return {};
        c.fill(*sql);
        if (c.kind == DataKindEnterpriseOracle) source = sql->dir().file(source);
    }
    return source.empty() ? sample : source;
}

TEST(EveryKindStart, AUnitOfEachKindIsNamedByItsOwnDataFromTheStartToItsComputedTables) {
    testing::application();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        test::ShellSandbox box;
        std::unique_ptr<testing::SqlFixture> sql;
        const std::string source = writeUnit(c, box, sql);
        if (source.empty()) continue; // told by the fixture when it must run
        testing::ScriptedLogin login({{"", "", sql ? sql->password() : ""}}, c.loginCancelledAtStart ? 1 : 0);
        testing::ScriptedUnitLists lists({c.pick});
        ScriptedDialogs dialogs;
        test::wireShellAsTheProgramDoes();
        glo().DataDir = source;
        std::unique_ptr<ShellWindows> windows = CreateShellWindows();
        TFRuxaMn& main = *windows->mainWindow;

        ASSERT_TRUE(main.FormShow()) << ::testing::PrintToString(dialogs.texts());
        ASSERT_EQ(glo().ForestUnit->LesniCelek()->StoredDataKind(), c.kind);
        const std::vector<std::string> repaired =
            c.noValidity
                ? std::vector<std::string>{app_messages::ValidityRepaired("", "", c.unit.from, c.unit.to)}
                : std::vector<std::string>{};
        // A cancelled login leaves no unit: nothing to show, no validity to repair.
        const bool cancelled = c.loginCancelledAtStart;
        const std::vector<std::string> atStart =
            !cancelled ? repaired
                       : std::vector<std::string>{c.kind == DataKindAliasDatabase
                                                      ? import_messages::ListNotOpened()
                                                      : import_messages::EnterpriseNotOpened()};
        EXPECT_EQ(dialogs.texts(), atStart);
        auto shown = [&] {
            return Identity{main.ELHCKod->text().toStdString(), main.ELHCNaz->text().toStdString(),
                            main.ELHPOD->text().toStdString(), ""};
        };
        auto same = [](const Identity& a, const Identity& b) {
            return a.code == b.code && a.name == b.name && a.from == b.from;
        };
        EXPECT_TRUE(same(shown(), cancelled ? Identity{} : c.unit)) << shown().code << " " << shown().name;

        // The unit picked by the computation's walk is repaired there, as the start repairs it.
        std::vector<std::string> byRun = cancelled ? repaired : std::vector<std::string>{};
        byRun.insert(byRun.end(), c.byRun.begin(), c.byRun.end());
        EXPECT_EQ(openView(main, "Tabulka11", dialogs), byRun);
        EXPECT_TRUE(same(shown(), c.unit)) << shown().code << " " << shown().name;
        IniFile record(RuxaIniPath());
        auto recorded = [&](const char* key) { return record.readString("Vypoctene LHC", key); };
        EXPECT_EQ(recorded("A1_LHC_KOD"), c.unit.code);
        EXPECT_EQ(recorded("A1_LHC_NAZ"), c.unit.name);
        EXPECT_EQ(recorded("A1_LHC_OD") + "-" + recorded("A1_LHC_DO"), c.unit.from + "-" + c.unit.to);
        // The plan records and the plan database give their storeys no required share of
        // soil-improving species: none is listed as breaking it.
        if (c.kind == DataKindPlanRecords || c.kind == DataKindAliasDatabase)
            EXPECT_EQ(ResultTables::open("TBMelDr1.DB")->recordCount(), 0);

        EXPECT_EQ(openView(main, "Tabulka13", dialogs), std::vector<std::string>{});
        EXPECT_TRUE(FRuxa1 && FRuxa1->isVisible());
        EXPECT_EQ(openView(main, "Tabulka03", dialogs), std::vector<std::string>{});
        ASSERT_TRUE(FRuxa0 && FRuxa0->isVisible());
        const std::vector<std::string> sheet =
            testing::recordedTexts([](QPainter& canvas) { FRuxa0->DrawTitleSheet(canvas); });
        EXPECT_TRUE(testing::hasText(sheet, c.unit.from + "-" + c.unit.to))
            << ::testing::PrintToString(sheet);

        EXPECT_EQ(login.offered.size(), sql ? (cancelled ? 2u : 1u) : 0u);
        EXPECT_EQ(lists.shown, sql ? 1 : 0);
        test::closeShell(windows);
    }
}

// The files of a folder and their bytes.
std::map<std::string, std::string> folderFiles(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = readFile(e.path().string());
    return files;
}

// Plan records of unit 12345 in two files: compartments 5 and 6 in the first, the 450
// compartments 451 to 900 in the second.
std::string writePlanRecordsOf450MoreCompartments(const std::string& dir) {
    fs::create_directories(dir);
    auto line = [](const std::string& d7) {
        return testing::planRecordLine(test::unit12345Record(d7, " 1", "SM ")) + "\r\n";
    };
    testing::writeBytes(dir, "12345.01V", line("  5") + line("  6"));
    std::string second;
    for (int n = 451; n <= 900; ++n) second += line(std::to_string(n));
    testing::writeBytes(dir, "12345.02V", second);
    test::writeUnitList12345();
    return dir;
}

// The exchange-standard data file cut to its header lines (separators, columns and record count).
std::string headerLinesOf(const std::string& bytes) {
    size_t at = 0;
    auto skipLine = [&] { at = bytes.find("\r\n", at) + 2; };
    skipLine();
    skipLine();
    const size_t countAt = at;
    skipLine();
    const int columns = std::stoi(bytes.substr(countAt, at - countAt - 2));
    for (int i = 0; i <= columns; ++i) skipLine();
    return bytes.substr(0, at);
}

// A unit whose data file goes, changes, does not open, cannot be stat'ed or is damaged after its
// first computation, before the next, during its first pass or between its two passes: the run
// stops, says why once (the file named with its folder, and the system's reason), records nothing,
// and leaves the tables and the record of the run before as they were (the list tables too, which
// the second pass makes), so that table 1 shows them. A run cancelled with "Zruš" in its first pass
// ends at once and writes no table either. The field-data module reads again at the run's start a
// table that another program rewrote since the unit opened, and a table it then cannot open stops
// the run at its first step; a table changed during the run stops it.
TEST(EveryKindStart, AWalkSpoiltBeforeOrDuringTheRunStopsTheRunAndRecordsNothing) {
    testing::application();
    // The read faults a case arms go with it, and with the test.
    struct Disarm {
        ~Disarm() { file_faults::reset(); }
    } disarm;
    enum When { BeforeTheRun, FirstPass, BetweenThePasses };
    struct Case {
        std::string name;
        std::function<std::string(const std::string&)> write; // the unit's folder; nil: the sample's
        std::vector<std::string> files;                       // removed from the unit's folder
        When when;
        // The run's messages, from the unit's folder; nil: the run completes.
        std::function<std::vector<std::string>(const std::string&)> told;
        bool cancel = false; // "Zruš" instead of the files removed
        // Rewrites the files instead of removing them.
        std::function<void(const std::string&)> rewrite = nullptr;
        // The program starts again after the files are spoilt, saying first what `told` says.
        bool restart = false;
        // Instead of `told`: the run's one box is led by this line, the loader's lines after it.
        std::function<std::string(const std::string&)> lead = nullptr;
        // The area of table 1's total row after a run that completes; 0: not looked at.
        double total = 0;
        // The unit's data still do not open after the run: table 1 says so as the run did.
        bool unreadAfter = false;
        // What table 1 says instead, reading the unit afresh after the stopped run: its data as they
        // stand, told outside a run.
        std::function<std::vector<std::string>(const std::string&)> after = nullptr;
    };
    auto noFileOpened = [](const std::string& dir) {
        return std::vector<std::string>{sources_messages::NoPlanRecordFileOpened(dir, 12345)};
    };
    auto changed = [](const std::string& dir, const std::string& file) {
        return compute_messages::DataChanged(joinPath(dir, file), false);
    };
    // The record file removed first, then the compartments of the second file the walk did not read.
    auto cutShort = [&](const std::string& removed, std::vector<int32_t> named, size_t count) {
        return [=](const std::string& dir) {
            return std::vector<std::string>{
                sources_messages::LoadMessagesHead(compute_messages::DuringRun(), 2, 2) + "\n" +
                changed(dir, removed) + "\n" +
                sources_messages::CompartmentsNotLoadedFromFile(joinPath(dir, "12345.02V"), named, count)};
        };
    };
    auto nothing = [](const std::string&) { return std::vector<std::string>{}; };
    auto standRecordsMissing = [](const std::string& dir) {
        return std::vector<std::string>{sources_messages::StandRecordsMissing(dir)};
    };
    // A refusal that a run tells with its stop sentence, told alone outside a run.
    const std::string stopped = " " + sources_messages::RunStoppedNotRecorded();
    auto outsideRun = [&](std::vector<std::string> texts) {
        for (std::string& t : texts)
            if (t.ends_with(stopped)) t.resize(t.size() - stopped.size());
        return texts;
    };
    auto notOpened = [&](const char* table) {
        return [=](const std::string&) {
            return std::vector<std::string>{
                sources_messages::FieldDataTableNotOpened(table, sources_messages::TableFileDamaged()) +
                stopped};
        };
    };
    // A field-data table as it stands on disk, named with its folder.
    auto tableChanged = [](const char* table) {
        return [=](const std::string& dir) {
            return std::vector<std::string>{
                compute_messages::DataChanged(resolvePath(joinPath(dir, table)).value_or(""), false)};
        };
    };
    // Another program's PS.DB: a copy beside the unit's folder, written there with the first stand
    // group 36 ha larger, then copied over the unit's table (the same file, new bytes).
    auto otherProgramsGroups = [](const std::string& dir) {
        rewriteAsAnotherProgram(
            dir, "PS.DB", [](db::Table& t) { t.field("PSK_P").setFloat(t.field("PSK_P").asFloat() + 36); });
    };
    // The header another program rewrote: the field-data unit's name, the unit list of plan records.
    auto otherProgramsHeader = [](const std::string& dir) {
        rewriteAsAnotherProgram(dir, "LHC.DB",
                                [](db::Table& t) { t.field("LHC_NAZ").setString("Přepsaný celek"); });
    };
    auto otherProgramsUnitList = [](const std::string&) { test::writeUnitList12345("Přepsaný celek"); };
    auto unitListChanged = [](const std::string&) {
        return std::vector<std::string>{compute_messages::DataChanged(
            resolvePath(joinPath(programDir(), "ciselnik", "SEZLHC00.DB")).value_or(""), false)};
    };
    auto notRead = [](const char* file, std::string (*reason)(), bool duringRun = true) {
        return [=](const std::string& dir) {
            return std::vector<std::string>{
                sources_messages::DataFileNotRead(joinPath(dir, file), reason(), duringRun)};
        };
    };
    auto failing = [](file_faults::ReadOp op, const char* file, int error) {
        return [=](const std::string&) { file_faults::failReadsOf(op, file, error); };
    };
    // One digit of a record changed in place, the file's size and modification time kept.
    auto digitChangedInPlace = [](const char* file) {
        return [=](const std::string& dir) {
            const std::string path = *resolvePath(joinPath(dir, file));
            const fs::file_time_type written = fs::last_write_time(path);
            std::string bytes = readFile(path);
            const size_t at = bytes.find_last_of("0123456789");
            bytes[at] = bytes[at] == '1' ? '2' : '1';
            testing::writeBytes(dir, extractFileName(path), bytes);
            fs::last_write_time(path, written);
        };
    };
    // The first bytes of a table overwritten, or the table cut short.
    auto damaged = [](const char* table, size_t keep) {
        return [=](const std::string& dir) {
            const std::string path = *resolvePath(joinPath(dir, table));
            std::string bytes = readFile(path);
            if (keep)
                bytes.resize(keep);
            else
                std::fill_n(bytes.begin(), 64, 'x');
            testing::writeBytes(dir, extractFileName(path), bytes);
        };
    };
    const std::vector<Case> cases = {
        {"plan records, before the run", writePlanRecords, {"12345.01V"}, BeforeTheRun, noFileOpened},
        {"plan records, between the passes", writePlanRecords, {"12345.01V"}, BetweenThePasses, noFileOpened},
        {"plan records, one file of two during the first pass",
         writeTwoPlanRecordFiles,
         {"12345.02V"},
         FirstPass,
         cutShort("12345.02V", {7}, 1)},
        {"plan records, both files during the first pass",
         writeTwoPlanRecordFiles,
         {"12345.01V", "12345.02V"},
         FirstPass,
         cutShort("12345.01V", {7}, 1)},
        // The box names the first few compartments and how many.
        {"plan records, a file of 450 compartments during the first pass",
         writePlanRecordsOf450MoreCompartments,
         {"12345.02V"},
         FirstPass,
         cutShort("12345.02V", {451, 452, 453, 454, 455}, 450)},
        {"plan records, a file changed between the passes",
         writeTwoPlanRecordFiles,
         {},
         BetweenThePasses,
         [&](const std::string& dir) { return std::vector<std::string>{changed(dir, "12345.01V")}; },
         false,
         [](const std::string& dir) {
             testing::writeBytes(dir, "12345.01V",
                                 readFile(joinPath(dir, "12345.01V")) +
                                     testing::planRecordLine(test::unit12345Record("  6", " 2", "BK ")) +
                                     "\r\n");
         }},
        {"plan records, cancelled in the first pass", writeTwoPlanRecordFiles, {}, FirstPass, nothing, true},
        {"exchange 97, before the run",
         exchangeFolder(false, nullptr),
         {"PP.FST"},
         BeforeTheRun,
         standRecordsMissing},
        {"exchange 97, between the passes",
         exchangeFolder(false, nullptr),
         {"PP.FST"},
         BetweenThePasses,
         standRecordsMissing},
        // Records gone from a file that still stands: the file is named with its folder.
        {"exchange 97, its stands emptied before the run",
         exchangeFolder(false, nullptr),
         {"PP.FST"},
         BeforeTheRun,
         [&](const std::string& dir) {
             return std::vector<std::string>{
                 compute_messages::FirstCompartmentNotLoaded(std::vector<std::string>{dir + "/PP.FST"})};
         },
         false,
         [](const std::string& dir) {
             testing::writeBytes(dir, "PP.FST", testing::exchangeDataFile({"ODD", "DIL", "POR", "PSK"}, {}));
         }},
        // The stand file emptied, or cut to its header lines, while the first pass reads the unit:
        // the other files still give compartments, but not those the run read at its start.
        {"exchange 98, its stands emptied during the first pass",
         exchangeFolder(true, "1998"),
         {},
         FirstPass,
         nullptr,
         false,
         [](const std::string& dir) { testing::writeBytes(dir, "PP.FST", ""); },
         false,
         [&](const std::string& dir) { return changed(dir, "PP.FST"); },
         0,
         false,
         [](const std::string& dir) {
             return std::vector<std::string>{
                 sources_messages::DataFileNotWhole(dir + "/PP.FST", import_messages::FileEmpty(), false)};
         }},
        {"exchange 98, its stands cut to the header during the first pass",
         exchangeFolder(true, "1998"),
         {},
         FirstPass,
         nullptr,
         false,
         [](const std::string& dir) {
             testing::writeBytes(dir, "PP.FST", headerLinesOf(readFile(joinPath(dir, "PP.FST"))));
         },
         false,
         [&](const std::string& dir) { return changed(dir, "PP.FST"); },
         0,
         false,
         [](const std::string& dir) {
             return std::vector<std::string>{sources_messages::DataFileNotWhole(
                 dir + "/PP.FST", import_messages::FewerRecordsThanAnnounced(0, 2), false)};
         }},
        // The exchange-standard files as the system cannot read them.
        {"exchange 98, PP.FST that does not open before the run",
         exchangeFolder(true, "1998"),
         {},
         BeforeTheRun,
         notRead("PP.FST", platform_messages::AccessDenied),
         false,
         failing(file_faults::ReadOp::Open, "PP.FST", EACCES),
         false,
         nullptr,
         0,
         false,
         notRead("PP.FST", platform_messages::AccessDenied, false)},
        {"exchange 98 of the generator, BZL.FST that does not open in the first pass",
         writeGeneratedExchangeUnit,
         {},
         FirstPass,
         notRead("BZL.FST", platform_messages::DiskIoError),
         false,
         failing(file_faults::ReadOp::Open, "BZL.FST", EIO),
         false,
         nullptr,
         0,
         false,
         notRead("BZL.FST", platform_messages::DiskIoError, false)},
        {"exchange 98 of the generator, BZL.FST changed in place during the second pass",
         writeGeneratedExchangeUnit,
         {},
         BetweenThePasses,
         nullptr,
         false,
         digitChangedInPlace("BZL.FST"),
         false,
         [&](const std::string& dir) { return changed(dir, "BZL.FST"); }},
        // A state that cannot be read is not a change.
        {"exchange 98, the state of PP.FST not read in the first pass",
         exchangeFolder(true, "1998"),
         {},
         FirstPass,
         [](const std::string& dir) {
             return std::vector<std::string>{compute_messages::DataStateUnreadable(
                 joinPath(dir, "PP.FST"), platform_messages::DiskIoError())};
         },
         false,
         failing(file_faults::ReadOp::Stat, "PP.FST", EIO)},
        // A record file that is there and does not open is not left out either.
        {"plan records, one file of two that does not open before the run",
         writeTwoPlanRecordFiles,
         {},
         BeforeTheRun,
         notRead("12345.02V", platform_messages::AccessDenied),
         false,
         failing(file_faults::ReadOp::Open, "12345.02V", EACCES)},
        {"plan records, one file of two that does not open from the first pass on",
         writeTwoPlanRecordFiles,
         {},
         FirstPass,
         notRead("12345.02V", platform_messages::DiskIoError),
         false,
         failing(file_faults::ReadOp::Open, "12345.02V", EIO)},
        // A record file that the folder's listing cannot stat is not left out unsaid.
        {"plan records, the state of one file of two not read before the run",
         writeTwoPlanRecordFiles,
         {},
         BeforeTheRun,
         notRead("12345.02V", platform_messages::DiskIoError),
         false,
         failing(file_faults::ReadOp::Stat, "12345.02V", EIO)},
        // The module read the tables at the start: they are read again, and a table gone is told.
        {"field data 98, before the run",
         nullptr,
         {"ODDELENI.DB", "POROST.DB"},
         BeforeTheRun,
         [&](const std::string&) {
             return std::vector<std::string>{sources_messages::FieldDataTableNotOpened(
                                                 "ODDELENI.DB", sources_messages::TableFileMissing()) +
                                             stopped};
         },
         false,
         nullptr,
         false,
         nullptr,
         0,
         true},
        {"field data 98, between the passes",
         nullptr,
         {"ODDELENI.DB", "POROST.DB"},
         BetweenThePasses,
         tableChanged("ODDELENI.DB"),
         false,
         nullptr,
         false,
         nullptr,
         0,
         false,
         [](const std::string&) {
             return std::vector<std::string>{sources_messages::FieldDataTableNotOpened(
                 "ODDELENI.DB", sources_messages::TableFileMissing())};
         }},
        {"field data 98, PS.DB of another program after the unit opened",
         nullptr,
         {},
         BeforeTheRun,
         nullptr,
         false,
         otherProgramsGroups,
         false,
         nullptr,
         16.5 + 36},
        {"field data 98, PS.DB of another program during the first pass",
         nullptr,
         {},
         FirstPass,
         tableChanged("PS.DB"),
         false,
         otherProgramsGroups},
        // The header is checked as every other file of the run.
        {"field data 98, LHC.DB of another program during the first pass",
         nullptr,
         {},
         FirstPass,
         tableChanged("LHC.DB"),
         false,
         otherProgramsHeader},
        {"field data 98, LHC.DB of another program in the second pass",
         nullptr,
         {},
         BetweenThePasses,
         tableChanged("LHC.DB"),
         false,
         otherProgramsHeader},
        {"plan records, the unit list of another program during the first pass",
         writeTwoPlanRecordFiles,
         {},
         FirstPass,
         unitListChanged,
         false,
         otherProgramsUnitList},
        {"plan records, the unit list of another program in the second pass",
         writeTwoPlanRecordFiles,
         {},
         BetweenThePasses,
         unitListChanged,
         false,
         otherProgramsUnitList},
        // A table the module cannot open at the next start: the unit is not computed empty.
        {"field data 98, a cut ODDELENI.DB at the next start",
         nullptr,
         {},
         BeforeTheRun,
         notOpened("ODDELENI.DB"),
         false,
         damaged("ODDELENI.DB", 600),
         true},
        {"field data 98, a damaged DILEC.DB at the next start",
         nullptr,
         {},
         BeforeTheRun,
         notOpened("DILEC.DB"),
         false,
         damaged("DILEC.DB", 0),
         true},
        {"field data 97, a damaged DILEC.DB at the next start",
         writeFieldData97,
         {},
         BeforeTheRun,
         notOpened("DILEC.DB"),
         false,
         damaged("DILEC.DB", 0),
         true},
        // Damaged since the unit opened: the module made again at the run's start cannot be.
        {"field data 98, a damaged DILEC.DB after the unit opened",
         nullptr,
         {},
         BeforeTheRun,
         notOpened("DILEC.DB"),
         false,
         damaged("DILEC.DB", 0),
         false,
         nullptr,
         0,
         true},
        {"field data 97, a damaged DILEC.DB after the unit opened",
         writeFieldData97,
         {},
         BeforeTheRun,
         notOpened("DILEC.DB"),
         false,
         damaged("DILEC.DB", 0),
         false,
         nullptr,
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file_faults::reset();
        test::ShellSandbox box;
        const std::string sample = test::writeSampleProgramFolder(box);
        const std::string source = c.write ? c.write(box.root + "/unit") : sample;
        ScriptedDialogs dialogs;
        test::wireShellAsTheProgramDoes();
        glo().DataDir = source;
        std::unique_ptr<ShellWindows> windows = CreateShellWindows();
        ASSERT_TRUE(windows->mainWindow->FormShow()) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(openView(*windows->mainWindow, "Tabulka11", dialogs), std::vector<std::string>{});
        const std::string work = resolvePath(glo().WorkDir).value_or("");
        const std::map<std::string, std::string> before = folderFiles(work);
        const std::string recorded = IniFile(RuxaIniPath()).readString("Vypoctene LHC", "A1_LHC_KOD");

        auto spoil = [&] {
            if (c.cancel) windows->progressWindow->BitBtn1->click();
            if (c.rewrite)
                c.rewrite(source);
            else
                for (const std::string& file : c.files) fs::remove(joinPath(source, file));
        };
        bool spoilt = false;
        int turns = 0;
        if (c.when == BeforeTheRun) spoil();
        const std::string folder = glo().ForestUnit->LesniCelek()->adresarObecnychDatLHP;
        std::vector<std::string> expected = c.told ? c.told(folder) : std::vector<std::string>{};
        if (c.restart) {
            test::closeShell(windows);
            // A new program: the field-data loaders hold no module of the unit's tables.
            sourceReaders().remove(DataKindFieldData98);
            sourceReaders().remove(DataKindFieldData97);
            registerFieldData98Loader();
            registerFieldData97Loader();
            dialogs.events.clear();
            windows = CreateShellWindows();
            windows->mainWindow->FormShow();
            // The start says it first (then what a unit without its header lacks).
            ASSERT_FALSE(dialogs.texts().empty());
            EXPECT_EQ(dialogs.texts().front(), outsideRun(expected).front());
            dialogs.events.clear();
        }
        TFRuxaMn& main = *windows->mainWindow;
        const std::string during = c.when == FirstPass ? compute_messages::FirstPhaseStatus()
                                                       : compute_messages::SecondPhaseStatus();
        dialogs.onProcessMessages = [&] {
            if (!spoilt && c.when != BeforeTheRun &&
                windows->progressWindow->Edit1->text().toStdString() == during) {
                spoilt = true;
                spoil();
            }
            // A walk that never ends is stopped as the planner would stop it, with "Zruš".
            if (++turns > 5000) glo().CancelRequested = true;
        };
        const std::vector<std::string> told = openView(main, "Tabulka11", dialogs);
        EXPECT_LT(turns, 5000);
        EXPECT_TRUE(spoilt || c.when == BeforeTheRun);
        if (c.lead) {
            // One box: the lead line alone, or the count of its lines and then the lead line.
            ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
            const size_t head = told[0].find('\n');
            const size_t from = head == std::string::npos ? 0 : head + 1;
            EXPECT_EQ(told[0].substr(from, told[0].find('\n', from) - from), c.lead(folder)) << told[0];
        } else {
            EXPECT_EQ(told, expected);
        }
        // Every run here that stops does so before its second pass: the record of the run before
        // stays, a completed run records the unit again.
        EXPECT_EQ(IniFile(RuxaIniPath()).readString("Vypoctene LHC", "A1_LHC_KOD"), recorded);
        if (!c.told && !c.lead) {
            EXPECT_EQ(recorded, "999");
            if (c.total) {
                db::Table t1("RuxaPracovni", "TABULKA1.DB");
                t1.open();
                std::optional<double> total;
                for (t1.first(); !t1.eof(); t1.next())
                    if (trim(t1.field("Kateg").asString()) == "Cel") total = t1.field("Plocha").asFloat();
                EXPECT_NEAR(total.value_or(0), c.total, 1e-9);
            }
            test::closeShell(windows);
            continue;
        }
        EXPECT_TRUE(folderFiles(work) == before);
        // Table 1 shows the tables of the run before, unless the start did not load the unit or the
        // unit's data still do not open.
        dialogs.onProcessMessages = nullptr;
        EXPECT_EQ(openView(main, "Tabulka13", dialogs),
                  c.after         ? c.after(folder)
                  : c.restart     ? std::vector<std::string>{state_messages::NotComputed()}
                  : c.unreadAfter ? outsideRun(expected)
                                  : std::vector<std::string>{});
        test::closeShell(windows);
    }
}

// What the windows left open from the computation before do when their buttons are clicked in the
// turns of the message loop during each pass of the next run, while the main menu is closed:
// "Výše těžeb a ukazatelé ZU" of the felling indicators shows the header the unit holds, their
// "Tisk" and the title sheet's say that a computation is running, and the header read of the
// views (table 1 and the title sheet draw with it) reads the header. None moves the run's walk:
// its tables equal those of the run before, left alone.
TEST(EveryKindStart, WindowsUsedDuringARunLeaveItsWalkAsItWas) {
    testing::application();
    const std::vector<std::string> kinds = {"field data 98",
                                            "plan records",
                                            "exchange 98 of the generator",
                                            "plan database on SQLite",
                                            "plan database on PostgreSQL",
                                            "enterprise database on SQLite"};
    for (Case c : cases()) {
        if (std::find(kinds.begin(), kinds.end(), c.name) == kinds.end()) continue;
        SCOPED_TRACE(c.name);
        if (c.kind == DataKindPlanRecords) c.write = writeTwoPlanRecordFiles;
        test::ShellSandbox box;
        std::unique_ptr<testing::SqlFixture> sql;
        const std::string source = writeUnit(c, box, sql);
        if (source.empty()) continue; // told by the fixture when it must run
        testing::ScriptedLogin login({{"", "", sql ? sql->password() : ""}});
        testing::ScriptedUnitLists lists({c.pick});
        ScriptedDialogs dialogs;
        test::wireShellAsTheProgramDoes();
        glo().DataDir = source;
        std::unique_ptr<ShellWindows> windows = CreateShellWindows();
        TFRuxaMn& main = *windows->mainWindow;
        ASSERT_TRUE(main.FormShow()) << ::testing::PrintToString(dialogs.texts());
        dialogs.events.clear();
        const std::vector<std::string> byRun = openView(main, "Tabulka11", dialogs);
        const std::string work = resolvePath(glo().WorkDir).value_or("");
        const std::map<std::string, std::string> alone = test::resultTableRows(work);
        ASSERT_FALSE(alone.empty());
        EXPECT_EQ(openView(main, "T1", dialogs), std::vector<std::string>{});
        EXPECT_EQ(openView(main, "Tabulka03", dialogs), std::vector<std::string>{});
        ASSERT_TRUE(FRuxaEt && FRuxaEt->isVisible() && FRuxa0 && FRuxa0->isVisible());

        std::vector<std::string> done;
        std::map<std::string, int> turns; // per pass
        bool busy = false;
        dialogs.onProcessMessages = [&] {
            const std::string pass = windows->progressWindow->Edit1->text().toStdString();
            if (busy || (pass != compute_messages::FirstPhaseStatus() &&
                         pass != compute_messages::SecondPhaseStatus()))
                return;
            // In the second turn of a pass: its walk stands on a compartment past the first step.
            if (++turns[pass] != 2) return;
            busy = true;
            EXPECT_FALSE(main.menuBar()->isEnabled());
            QTimer::singleShot(0, [&, pass] {
                if (auto* shown = qobject_cast<TFRuxaTez*>(QApplication::activeModalWidget())) {
                    done.push_back(pass + ": dialog " + shown->Edit3->text().toStdString());
                    shown->reject();
                }
            });
            FRuxaEt->ZaznEtat->click();
            FRuxaEt->Tisk->click();
            FRuxa0->BBTisk->click();
            const std::optional<std::array<int, 3>> felling = ReadUnitMaxFelling();
            done.push_back(pass + ": header " + (felling ? "read" : "not read"));
            busy = false;
        };
        const std::vector<std::string> told = openView(main, "Tabulka11", dialogs);
        dialogs.onProcessMessages = nullptr;
        std::vector<std::string> expected(4, state_messages::ComputationRunning());
        expected.insert(expected.end(), byRun.begin(), byRun.end());
        EXPECT_EQ(told, expected);
        const std::string first = compute_messages::FirstPhaseStatus(),
                          second = compute_messages::SecondPhaseStatus();
        EXPECT_EQ(done,
                  (std::vector<std::string>{first + ": dialog " + c.unit.code, first + ": header read",
                                            second + ": dialog " + c.unit.code, second + ": header read"}));
        auto expectAsAlone = [&] {
            EXPECT_EQ(IniFile(RuxaIniPath()).readString("Vypoctene LHC", "A1_LHC_KOD"), c.unit.code);
            std::map<std::string, std::string> disturbed = test::resultTableRows(work);
            EXPECT_EQ(disturbed.size(), alone.size());
            for (const auto& [name, rows] : alone) EXPECT_EQ(disturbed[name], rows) << name;
        };
        expectAsAlone();

        // The same windows at random turns of either pass and in a random order (seeded; the seed
        // is in the trace): whatever the order, the run tells only its own and its tables are
        // those of the run alone.
        const uint32_t seed = 9601;
        SCOPED_TRACE("random turns, seed " + std::to_string(seed));
        std::mt19937 random(seed);
        int used = 0;
        dialogs.onProcessMessages = [&] {
            const std::string pass = windows->progressWindow->Edit1->text().toStdString();
            if (busy || (pass != first && pass != second) || random() % 2 != 0) return;
            busy = true;
            ++used;
            switch (random() % 4) {
            case 0:
                QTimer::singleShot(0, [] {
                    if (auto* shown = qobject_cast<TFRuxaTez*>(QApplication::activeModalWidget()))
                        shown->reject();
                });
                FRuxaEt->ZaznEtat->click();
                break;
            case 1:
                FRuxaEt->Tisk->click();
                break;
            case 2:
                FRuxa0->BBTisk->click();
                break;
            default:
                ReadUnitMaxFelling();
                break;
            }
            busy = false;
        };
        std::vector<std::string> ownBoxes; // without what the "Tisk" buttons said
        for (const std::string& t : openView(main, "Tabulka11", dialogs))
            if (t != state_messages::ComputationRunning()) ownBoxes.push_back(t);
        dialogs.onProcessMessages = nullptr;
        EXPECT_GT(used, 0);
        EXPECT_EQ(ownBoxes, byRun);
        expectAsAlone();
        test::closeShell(windows);
    }
}

// A plan-database unit reads the PHS tables of the PHS folder beside qev.ini's data folder: the
// owner names of MAJETKY.DB and the required share of MEL_DREV.DB, while its storeys, which the
// database gives no share, have none. A PHS table that cannot be opened is told once at the start
// and not used, the others are, and the unit loads; a MEL_DREV.DB without its key is no table of
// the shares, so that the rule of the forest types gives them.
TEST(EveryKindStart, APlanDatabaseUnitReadsThePhsTablesItCanOpenAndLoadsWithoutTheOthers) {
    testing::application();
    struct Case {
        std::string name;
        int melDrevKeys;    // the key fields of MEL_DREV.DB
        bool majetkySpoilt; // MAJETKY.DB holds no table
        std::vector<std::string> owners, shares;
        std::vector<std::string> notUsed; // the tables told at the start
    };
    const std::vector<Case> cases = {
        {"as the field-data program keeps them", 2, false, {"Lesy Pětka"}, {"45: 25 -1"}, {}},
        {"an unreadable MAJETKY.DB", 2, true, {"*zz1*5"}, {"45: 25 -1"}, {"MAJETKY.DB"}},
        {"an unkeyed MEL_DREV.DB", 0, false, {"Lesy Pětka"}, {"45: 30 -1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ShellSandbox box;
        const std::string sample =
            test::writeSampleProgramFolder(box, "phs MAJETKY MAJ_KOD=5 MAJ_DRUH=1 MAJ_NAZ=\"Lesy Pětka\"\n");
        const std::string phs = joinPath(fs::path(sample).parent_path().string(), "PHS");
        std::vector<FieldDef> fields{{"Cislo_HS", FieldType::Long, 0}};
        for (int i = 1; i <= 10; ++i) fields.push_back({"Mel_dr" + std::to_string(i), FieldType::Alpha, 3});
        fields.push_back({"MZD", FieldType::Short, 0});
        fields.push_back({"LT", FieldType::Alpha, 80});
        Record row(13);
        row[0] = int64_t{45};
        row[1] = std::string("BK");
        row[11] = int64_t{25};
        row[12] = std::string("X");
        testing::writeTable(phs, "MEL_DREV.DB", fields, c.melDrevKeys, {row});
        // The rule of the storey's forest type, which stands in for the table.
        testing::writeTable(
            phs, "MelDRVyhl.DB",
            {{"oHS", FieldType::Long, 0},
             {"LT", FieldType::Alpha, 20},
             {"hDR", FieldType::Alpha, 20},
             {"p", FieldType::Long, 0},
             {"DR", FieldType::Alpha, 40}},
            0, {{int64_t{45}, std::string("k"), std::string(), int64_t{30}, std::string(",BK,")}});
        if (c.majetkySpoilt) testing::writeBytes(phs, "MAJETKY.DB", std::string(3000, 'x'));
        testing::SqlFixture sql(Backend::SQLite, SqlPlanDatabase::kAlias);
        ASSERT_TRUE(sql.skipReason().empty()) << sql.skipReason();
        testing::fillPlanUnit(sql);
        testing::ScriptedLogin login({{"", "", sql.password()}});
        testing::ScriptedUnitLists lists(std::vector<SqlUnitKey>{{"101", "1"}});
        ScriptedDialogs dialogs;
        test::wireShellAsTheProgramDoes();
        glo().DataDir = kAliasChosen;
        std::unique_ptr<ShellWindows> windows = CreateShellWindows();
        ASSERT_TRUE(windows->mainWindow->FormShow()) << ::testing::PrintToString(dialogs.texts());
        // The tables not used, each by its name and why, in one box.
        const std::vector<std::string> atStart = dialogs.texts();
        if (c.notUsed.empty()) {
            EXPECT_EQ(atStart, std::vector<std::string>{});
        } else {
            std::vector<std::string> tables;
            for (const std::string& t : c.notUsed)
                tables.push_back(
                    sources_messages::CodeListTableNotOpened(t, sources_messages::TableFileDamaged()));
            EXPECT_EQ(atStart, std::vector<std::string>{sources_messages::CodeListTablesNotUsed(tables)});
        }
        ASSERT_EQ(glo().ForestUnit->LesniCelek()->GetLHC()->LHC_KOD, 101);

        TLesniCelek& unit = *glo().ForestUnit->LesniCelek();
        std::vector<std::string> owners, shares;
        unit.RestartLoading();
        for (bool end = false; !end; unit.LoadNextCompartment(false)) {
            end = unit.IsEndOfData();
            TOddeleni* odd = unit.GetLHC()->GetOddeleni();
            ASSERT_NE(odd, nullptr);
            for (TDilec* dil : RowsOf<TDilec>(odd->GetDilecMN()))
                for (TPorost* por : RowsOf<TPorost>(dil->GetPorostMN())) {
                    if (por->MAJ_KOD == "5") owners.push_back(por->GetMAJ_NAZ());
                    for (TPorostniSkupina* psk : RowsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
                        for (TEtaz* e : RowsOf<TEtaz>(psk->GetEtazMN()))
                            shares.push_back(std::to_string(e->HS) + ": " + std::to_string(e->GetMZDDleHS()) +
                                             " " + std::to_string(e->MZD));
                }
        }
        EXPECT_EQ(owners, c.owners);
        EXPECT_EQ(shares, c.shares);
        EXPECT_EQ(dialogs.texts(), atStart);
        test::closeShell(windows);
    }
}

// A database unit on the tests' PostgreSQL server, filled by `fill` and started as the program
// starts it, its login and unit list answered; nothing is started when the server is not there.
// A database unit of the fixtures: its kind, its alias, what fills it and the unit the list picks.
struct PgUnit {
    int kind;
    const char* alias;
    void (*fill)(testing::SqlFixture&);
    SqlUnitKey pick;
};
const PgUnit kPlanUnit{DataKindAliasDatabase,
                       SqlPlanDatabase::kAlias,
                       [](testing::SqlFixture& f) { testing::fillPlanUnit(f); },
                       {"101", "1"}};
const PgUnit kEnterpriseUnit{DataKindEnterpriseOracle,
                             kEnterpriseAlias,
                             [](testing::SqlFixture& f) { testing::fillEnterpriseUnit(f); },
                             {"201", "7"}};
struct PgUnitStart {
    explicit PgUnitStart(const PgUnit& unit)
        : sql(Backend::PostgreSQL, unit.alias), login({{"", "", sql.password()}}), lists({unit.pick}) {
        if (!sql.skipReason().empty()) return;
        unit.fill(sql);
        test::wireShellAsTheProgramDoes();
        glo().DataDir = unit.kind == DataKindEnterpriseOracle ? sql.dir().file("Qst-Oracle") : kAliasChosen;
        windows = CreateShellWindows();
        started = windows->mainWindow->FormShow();
    }
    // False without the server (told by the fixture when it must be there) or a start that failed.
    bool ready() {
        if (!sql.skipReason().empty()) return false;
        EXPECT_TRUE(started) << ::testing::PrintToString(dialogs.texts());
        return started;
    }
    test::ShellSandbox box;
    const std::string sample = test::writeSampleProgramFolder(box);
    testing::SqlFixture sql;
    testing::ScriptedLogin login;
    testing::ScriptedUnitLists lists;
    ScriptedDialogs dialogs;
    std::unique_ptr<ShellWindows> windows;
    bool started = false;
};

// The server ends a database unit's connection during the second pass of a run: the run stops,
// says in one box, led by a sentence of its own that ends as the run's stops do (the driver's text
// after it, none where the driver gives none), that the connection broke, and records nothing.
TEST(EveryKindStart, AConnectionTheServerEndsDuringARunIsToldAsBrokenAndNothingIsRecorded) {
    testing::application();
    struct Case {
        std::string name;
        PgUnit unit;
    };
    const std::vector<Case> cases = {{"plan database", kPlanUnit}, {"enterprise database", kEnterpriseUnit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PgUnitStart start(c.unit);
        if (!start.ready()) continue;
        TFRuxaMn& main = *start.windows->mainWindow;

        // Once the second pass has loaded its first compartment (another than the first pass left).
        std::optional<int32_t> lastOfFirstPass;
        bool ended = false;
        start.dialogs.onProcessMessages = [&] {
            if (ended || start.windows->progressWindow->Edit1->text().toStdString() !=
                             compute_messages::SecondPhaseStatus())
                return;
            TOddeleni* odd = glo().ForestUnit->LesniCelek()->GetLHC()->GetOddeleni();
            const int32_t now = odd ? odd->GetODD() : -1;
            if (!lastOfFirstPass) lastOfFirstPass = now;
            if (now == *lastOfFirstPass) return;
            ended = true;
            testing::dropOtherConnections(start.sql);
        };
        const std::vector<std::string> told = openView(main, "Tabulka11", start.dialogs);
        EXPECT_TRUE(ended);
        EXPECT_EQ(IniFile(RuxaIniPath()).readString("Vypoctene LHC", "A1_LHC_KOD"), "");
        start.dialogs.onProcessMessages = nullptr;
        // One box, the stop as its lead: alone, or after the count of its lines and before the
        // messages the run had collected (the enterprise unit's rotation).
        const std::string head = import_messages::ConnectionBroken("", true);
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        const size_t firstLine = told[0].find('\n');
        const bool alone = told[0].rfind(head, 0) == 0;
        EXPECT_TRUE(alone || (firstLine != std::string::npos &&
                              told[0].compare(firstLine + 1, head.size(), head) == 0))
            << told[0];
        EXPECT_EQ(told[0].find(import_messages::UnknownDatabaseError()), std::string::npos) << told[0];
        EXPECT_EQ(told[0].find(import_messages::LoadFailed("", "", false)), std::string::npos) << told[0];
        test::closeShell(start.windows);
    }
}

// Another client changes a database unit while a run reads it: the run reads the unit as it stood
// when the run started, in both passes, completes and records it. Its tables equal those of the
// run before on the data as they stood, and a run after it computes the change. An area changed
// as the second pass starts (the first pass's averages would meet the second pass's new rows), a
// compartment added during the second pass, and the stands of a compartment deleted and inserted
// again unchanged during the first pass (no change: no stop either).
TEST(EveryKindStart, ADatabaseChangedDuringARunIsReadAsItStoodWhenTheRunStarted) {
    testing::application();
    enum When { FirstPass, SecondPass };
    struct Case {
        std::string name;
        PgUnit unit;
        When when;
        std::function<void(testing::SqlFixture&)> change;
        bool changesTables; // what a run after it computes
    };
    auto standsAgain = [](testing::SqlFixture& f) {
        f.writer().run("DELETE FROM POROST WHERE LHC_KOD = 101 AND ODD = 2");
        testing::Row second = testing::standKey(2, 0, "a", "1");
        second.insert(second.end(), {{"POR_TEXT", "druhé"}, {"MAJ_KOD", "5"}});
        f.row("POROST", second);
        f.row("POROST", testing::standKey(2, 0, "b", "1"));
    };
    const std::vector<Case> cases = {
        {"plan database, an area changed", kPlanUnit, SecondPass,
         [](testing::SqlFixture& f) {
             f.writer().run(
                 "UPDATE POROST_SKUP SET PSK_P0 = PSK_P0 + 1, PSK_V = PSK_V + 1, PSK_P = PSK_P + 1");
         },
         true},
        {"enterprise database, an area changed", kEnterpriseUnit, SecondPass,
         [](testing::SqlFixture& f) {
             f.writer().run("UPDATE T_PSK SET PSK_P0 = PSK_P0 + 1, PSK_V = PSK_V + 1, PSK_P = PSK_P + 1");
         },
         true},
        {"plan database, a compartment added", kPlanUnit, SecondPass,
         [](testing::SqlFixture& f) { f.row("POROST", testing::standKey(9, 0, "a", "1")); }, false},
        {"plan database, stands deleted and inserted again", kPlanUnit, FirstPass, standsAgain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PgUnitStart start(c.unit);
        if (!start.ready()) continue;
        TFRuxaMn& main = *start.windows->mainWindow;
        const std::vector<std::string> byRun = openView(main, "Tabulka11", start.dialogs);
        const std::string work = resolvePath(glo().WorkDir).value_or("");
        const std::map<std::string, std::string> asTheyStood = test::resultTableRows(work);
        ASSERT_FALSE(asTheyStood.empty());

        const std::string during = c.when == FirstPass ? compute_messages::FirstPhaseStatus()
                                                       : compute_messages::SecondPhaseStatus();
        bool changed = false;
        start.dialogs.onProcessMessages = [&] {
            if (changed || start.windows->progressWindow->Edit1->text().toStdString() != during) return;
            changed = true;
            c.change(start.sql);
        };
        EXPECT_EQ(openView(main, "Tabulka11", start.dialogs), byRun);
        EXPECT_TRUE(changed);
        start.dialogs.onProcessMessages = nullptr;
        EXPECT_EQ(IniFile(RuxaIniPath()).readString("Vypoctene LHC", "A1_LHC_KOD"), c.unit.pick.lhcKod);
        EXPECT_TRUE(test::resultTableRows(work) == asTheyStood);

        openView(main, "Tabulka11", start.dialogs);
        EXPECT_EQ(test::resultTableRows(work) != asTheyStood, c.changesTables);
        test::closeShell(start.windows);
    }
}

// The start's folder dialog opens at the folder last used, also after a start that picked the
// plan database ("ALIAS") there.
TEST(EveryKindStart, TheStartsFolderDialogOpensAtTheLastFolderAlsoAfterTheDatabaseWasPicked) {
    testing::application();
    test::ShellSandbox box;
    const std::string sample = test::writeSampleProgramFolder(box);
    testing::SqlFixture sql(Backend::SQLite, SqlPlanDatabase::kAlias);
    ASSERT_TRUE(sql.skipReason().empty()) << sql.skipReason();
    testing::fillPlanUnit(sql);
    std::vector<std::string> openedAt;
    test::wireShellAsTheProgramDoes();
    for (const std::string& answer : {sample, std::string(kAliasChosen), sample}) {
        SCOPED_TRACE(answer);
        testing::ScriptedLogin login({{"", "", sql.password()}});
        testing::ScriptedUnitLists lists(std::vector<SqlUnitKey>{{"101", "1"}});
        ScriptedDialogs dialogs;
        setDirectoryChooser([&](const DirectoryChoice& choice) {
            openedAt.push_back(choice.startDir);
            return answer;
        });
        glo().DataDir.clear();
        std::unique_ptr<ShellWindows> windows = CreateShellWindows();
        ASSERT_TRUE(windows->mainWindow->FormShow()) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(glo().ForestUnit->LesniCelek()->adresarObecnychDatLHP, answer);
        test::closeShell(windows);
    }
    setDirectoryChooser(nullptr);
    ASSERT_EQ(openedAt.size(), 3u);
    EXPECT_EQ(openedAt[1], sample);
    EXPECT_EQ(openedAt[2], sample);
}

// The case of cases() named so.
Case caseNamed(const std::string& name) {
    for (const Case& c : cases())
        if (c.name == name) return c;
    ADD_FAILURE() << "no case " << name;
    return {};
}

// The unit the main window names: code, name and the first year of its validity.
std::string shownUnit(TFRuxaMn& main) {
    return main.ELHCKod->text().toStdString() + " | " + main.ELHCNaz->text().toStdString() + " | " +
           main.ELHPOD->text().toStdString();
}

// The unit the computed-unit record names for table 1: code, name and validity.
std::string recordedUnit() {
    IniFile record(RuxaIniPath());
    auto key = [&](const char* name) { return record.readString("Vypoctene LHC", name); };
    return key("A1_LHC_KOD") + " | " + key("A1_LHC_NAZ") + " | " + key("A1_LHC_OD") + " | " +
           key("A1_LHC_DO");
}

// A program started anew: the field-data loaders hold no module of the unit's tables.
void forgetFieldDataModules() {
    sourceReaders().remove(DataKindFieldData98);
    sourceReaders().remove(DataKindFieldData97);
    registerFieldData98Loader();
    registerFieldData97Loader();
}

// A header another program rewrote after the unit opened and was computed (its validity, a
// validity that is no date, its name, its code) is the unit's at the next run as a fresh start on
// the same data takes it: an invalid validity repaired and told once, then the main window, the
// computed-unit record and the result tables as a fresh start's run gives them, and table 1 and the
// title sheet show them.
TEST(EveryKindStart, AHeaderAnotherProgramRewroteIsTheNextRunsUnitAsAFreshStartTakesIt) {
    testing::application();
    const std::string thisYear = std::to_string(yearOf(today())),
                      tenYears = std::to_string(yearOf(today()) + 9);
    using Columns = std::map<std::string, std::string>;
    struct Field {
        std::string name;
        Columns columns; // as another program writes them
        Identity unit;   // what they make of the case's unit; an empty text leaves its own
        bool repaired = false;
    };
    const std::vector<Field> fields = {
        {"validity", {{"LHP_OD", "1.1.2024"}, {"LHP_DO", "31.12.2028"}}, {"", "", "2024", "2028"}},
        {"invalid validity", {{"LHP_OD", "jaro"}, {"LHP_DO", ""}}, {"", "", thisYear, tenYears}, true},
        {"name", {{"LHC_NAZ", "Přepsaný celek"}}, {"", "Přepsaný celek", "", ""}},
        {"code", {{"LHC_KOD", "4321"}}, {"4321", "", "", ""}},
    };
    using Rewrite = std::function<void(const std::string& source, testing::SqlFixture* sql, const Columns&)>;
    const Rewrite fieldData = [](const std::string& source, testing::SqlFixture*, const Columns& columns) {
        rewriteAsAnotherProgram(source, "LHC.DB", [&](db::Table& t) {
            for (const auto& [column, value] : columns) t.field(column).setString(value);
        });
    };
    const Rewrite exchange = [](const std::string& source, testing::SqlFixture*, const Columns& columns) {
        writeExchangeHeader(source, columns);
    };
    const Rewrite unitList = [](const std::string&, testing::SqlFixture*, const Columns& columns) {
        auto value = [&](const char* column, const char* was) {
            return columns.count(column) ? columns.at(column) : std::string(was);
        };
        test::writeUnitList12345(value("LHC_NAZ", "Horní Les"), value("LHP_OD", "1.1.2021"),
                                 value("LHP_DO", "31.12.2030"));
    };
    // Another client of the database changes the unit's row.
    auto databaseRow = [](std::string table, int64_t code) -> Rewrite {
        return [=](const std::string&, testing::SqlFixture* sql, const Columns& columns) {
            for (const auto& [column, value] : columns)
                sql->writer().run("UPDATE " + table + " SET " + column + " = ? WHERE LHC_KOD = ?",
                                  {SqlValue(value), SqlValue(code)});
        };
    };
    struct Kind {
        std::string name; // of cases()
        Rewrite rewrite;
        std::vector<std::string> fields; // those the kind's header holds (a database's code is its key)
    };
    const std::vector<std::string> all = {"validity", "invalid validity", "name", "code"};
    const std::vector<Kind> kinds = {
        {"field data 98", fieldData, all},
        {"field data 97 of the generator", fieldData, all},
        {"exchange 98", exchange, all},
        {"exchange 2000", exchange, all},
        {"plan records", unitList, {"validity", "invalid validity", "name"}},
        {"plan database on SQLite", databaseRow("LHC", 101), {"validity", "invalid validity", "name"}},
        {"enterprise database on SQLite", databaseRow("T_LHC", 201), {"name"}},
    };
    for (const Kind& k : kinds)
        for (const Field& f : fields) {
            if (std::find(k.fields.begin(), k.fields.end(), f.name) == k.fields.end()) continue;
            const Case c = caseNamed(k.name);
            SCOPED_TRACE(c.name + ", " + f.name);
            test::ShellSandbox box;
            std::unique_ptr<testing::SqlFixture> sql;
            const std::string source = writeUnit(c, box, sql);
            if (source.empty()) continue; // told by the fixture when it must run
            const std::string password = sql ? sql->password() : "";
            testing::ScriptedLogin login({{"", "", password}, {"", "", password}});
            testing::ScriptedUnitLists lists({c.pick, c.pick});
            ScriptedDialogs dialogs;
            test::wireShellAsTheProgramDoes();
            glo().DataDir = source;
            std::unique_ptr<ShellWindows> windows = CreateShellWindows();
            ASSERT_TRUE(windows->mainWindow->FormShow()) << ::testing::PrintToString(dialogs.texts());
            const std::vector<std::string> byRun = openView(*windows->mainWindow, "Tabulka11", dialogs);
            const std::string work = resolvePath(glo().WorkDir).value_or("");
            k.rewrite(source, sql.get(), f.columns);

            Identity unit = c.unit;
            for (auto [own, given] : {std::pair{&unit.code, f.unit.code}, std::pair{&unit.name, f.unit.name},
                                      std::pair{&unit.from, f.unit.from}, std::pair{&unit.to, f.unit.to}})
                if (!given.empty()) *own = given;
            const std::string repaired = app_messages::ValidityRepaired(
                f.columns.count("LHP_OD") ? f.columns.at("LHP_OD") : "",
                f.columns.count("LHP_DO") ? f.columns.at("LHP_DO") : "", unit.from, unit.to);
            std::vector<std::string> told = f.repaired ? std::vector<std::string>{repaired} : byRun;
            if (f.repaired) told.insert(told.end(), byRun.begin(), byRun.end());
            EXPECT_EQ(openView(*windows->mainWindow, "Tabulka11", dialogs), told);
            const std::string shown = shownUnit(*windows->mainWindow), record = readFile(RuxaIniPath());
            const std::map<std::string, std::string> tables = test::resultTableRows(work);
            EXPECT_EQ(shown, unit.code + " | " + unit.name + " | " + unit.from);
            EXPECT_EQ(recordedUnit(), unit.code + " | " + unit.name + " | " + unit.from + " | " + unit.to);
            EXPECT_EQ(openView(*windows->mainWindow, "Tabulka13", dialogs), std::vector<std::string>{});
            EXPECT_EQ(openView(*windows->mainWindow, "Tabulka03", dialogs), std::vector<std::string>{});

            // A fresh start on the same data: the same unit, the same run.
            test::closeShell(windows);
            forgetFieldDataModules();
            dialogs.events.clear();
            glo().DataDir = source;
            windows = CreateShellWindows();
            ASSERT_TRUE(windows->mainWindow->FormShow()) << ::testing::PrintToString(dialogs.texts());
            EXPECT_EQ(dialogs.texts(), f.repaired || c.noValidity ? std::vector<std::string>{repaired}
                                                                  : std::vector<std::string>{});
            EXPECT_EQ(openView(*windows->mainWindow, "Tabulka11", dialogs), byRun);
            EXPECT_EQ(shownUnit(*windows->mainWindow), shown);
            EXPECT_EQ(readFile(RuxaIniPath()), record);
            const std::map<std::string, std::string> fresh = test::resultTableRows(work);
            EXPECT_EQ(fresh.size(), tables.size());
            for (const auto& [name, rows] : tables) EXPECT_EQ(fresh.at(name), rows) << name;
            test::closeShell(windows);
        }
}

// A field-data header whose code is no whole number does not load: the start says so in Czech,
// naming the table, the column and the value, and takes no unit; a run, over such a header from
// the start or over one another program wrote so after a run, is refused with that one box and the
// run's stop sentence, records nothing and leaves the tables as they were.
TEST(EveryKindStart, AHeaderThatDoesNotLoadRefusesTheRunInOneCzechBox) {
    testing::application();
    const std::string notANumber = "12 AB";
    const std::string told = sources_messages::HeaderReadFailed(
        sources_messages::HeaderValueNotInteger("LHC.DB", "LHC_KOD", notANumber));
    auto spoil = [&](const std::string& source) {
        rewriteAsAnotherProgram(source, "LHC.DB",
                                [&](db::Table& t) { t.field("LHC_KOD").setString(notANumber); });
    };
    for (const char* kind : {"field data 98", "field data 97 of the generator"})
        for (const bool atStart : {true, false}) {
            const Case c = caseNamed(kind);
            SCOPED_TRACE(c.name + (atStart ? ", at the start" : ", after a run"));
            test::ShellSandbox box;
            std::unique_ptr<testing::SqlFixture> sql;
            const std::string source = writeUnit(c, box, sql);
            if (atStart) spoil(source);
            ScriptedDialogs dialogs;
            test::wireShellAsTheProgramDoes();
            glo().DataDir = source;
            std::unique_ptr<ShellWindows> windows = CreateShellWindows();
            TFRuxaMn& main = *windows->mainWindow;
            ASSERT_TRUE(main.FormShow()) << ::testing::PrintToString(dialogs.texts());
            if (atStart) {
                ASSERT_FALSE(dialogs.texts().empty());
                EXPECT_EQ(dialogs.texts().front(), told);
                EXPECT_EQ(shownUnit(main), " |  | ");
            } else {
                EXPECT_EQ(openView(main, "Tabulka11", dialogs), std::vector<std::string>{});
                spoil(source);
            }
            const std::string work = resolvePath(glo().WorkDir).value_or("");
            const std::map<std::string, std::string> before = folderFiles(work);
            EXPECT_EQ(openView(main, "Tabulka11", dialogs),
                      std::vector<std::string>{told + " " + sources_messages::RunStoppedNotRecorded()});
            EXPECT_TRUE(folderFiles(work) == before);
            EXPECT_EQ(recordedUnit(),
                      atStart ? " |  |  | "
                              : c.unit.code + " | " + c.unit.name + " | " + c.unit.from + " | " + c.unit.to);
            test::closeShell(windows);
            forgetFieldDataModules();
        }
}

// A field-data folder whose header, storey or special-status table is no table the reader can read:
// the start says in Czech which table and what is wrong with it.
TEST(EveryKindStart, ADamagedTableOfAFieldDataFolderIsToldInCzechAtTheStart) {
    testing::application();
    const struct {
        const char* table;
        bool garbage; // the first bytes overwritten, else the file cut inside its header
        std::string told;
    } cases[] = {
        {"LHC.DB", true, sources_messages::TableUnreadable("LHC.DB", platform_messages::TableNotOfFormat())},
        {"ETAZ.DB", false, sources_messages::TableUnreadable("ETAZ.DB", platform_messages::TableTruncated())},
        {"ZvlSt.DB", true,
         sources_messages::FieldDataTableNotOpened("ZvlSt.DB", sources_messages::TableFileDamaged())}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const Case unit = caseNamed("field data 98");
        test::ShellSandbox box;
        std::unique_ptr<testing::SqlFixture> sql;
        const std::string source = writeUnit(unit, box, sql);
        const std::string path = *resolvePath(joinPath(source, c.table));
        std::string bytes = readFile(path);
        if (c.garbage)
            std::fill_n(bytes.begin(), 64, 'x');
        else
            bytes.resize(0x60);
        testing::writeBytes(source, extractFileName(path), bytes);
        ScriptedDialogs dialogs;
        test::wireShellAsTheProgramDoes();
        glo().DataDir = source;
        std::unique_ptr<ShellWindows> windows = CreateShellWindows();
        windows->mainWindow->FormShow();
        ASSERT_FALSE(dialogs.texts().empty());
        EXPECT_EQ(dialogs.texts().front(), c.told);
        test::closeShell(windows);
        forgetFieldDataModules();
    }
}

// The felling-totals dialog of the felling indicators' window, opened and handed to `act`, then
// closed: the two entries it showed when it opened ("" when no dialog opened).
std::string inFellingDialog(const std::function<void(TFRuxaTez&)>& act) {
    std::string shown;
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        auto* d = qobject_cast<TFRuxaTez*>(QApplication::activeModalWidget());
        if (!d) return;
        shown = d->Edit1->text().toStdString() + " " + d->Edit2->text().toStdString();
        act(*d);
        if (d->isVisible()) d->reject();
    });
    FRuxaEt->ZaznEtat->click();
    return shown;
}

// The sample unit started as the program starts it and computed once, with the felling
// indicators' window open (start() does that): what the run told in `byRun`.
struct SampleWithFellingWindow {
    SampleWithFellingWindow() : source(test::writeSampleProgramFolder(box)) {
        test::wireShellAsTheProgramDoes();
        glo().DataDir = source;
        windows = CreateShellWindows();
    }
    ~SampleWithFellingWindow() { test::closeShell(windows); }
    void start() {
        ASSERT_TRUE(main().FormShow()) << ::testing::PrintToString(dialogs.texts());
        byRun = openView(main(), "Tabulka11", dialogs);
        EXPECT_EQ(openView(main(), "T1", dialogs), std::vector<std::string>{});
        ASSERT_TRUE(FRuxaEt && FRuxaEt->isVisible());
    }
    TFRuxaMn& main() { return *windows->mainWindow; }

    test::ShellSandbox box;
    const std::string source;
    ScriptedDialogs dialogs;
    std::unique_ptr<ShellWindows> windows;
    std::vector<std::string> byRun;
};

// The felling-totals dialog opened after another program rewrote the header shows LHC.DB as it
// stands. A store that another program's write of LHC.DB while the dialog was open refuses is told
// in Czech, and the dialog stays open with the entries it could not store, none of which the
// header holds; opened again, it shows LHC.DB as it stands and stores what is typed.
TEST(EveryKindStart, TheFellingDialogShowsTheHeaderAsStoredAndStaysOpenWithWhatItCouldNotStore) {
    testing::application();
    SampleWithFellingWindow sample;
    ASSERT_NO_FATAL_FAILURE(sample.start());
    EXPECT_EQ(sample.byRun, std::vector<std::string>{});
    const std::string& source = sample.source;
    ScriptedDialogs& dialogs = sample.dialogs;
    auto rewrite = [&](int to, int tv) {
        rewriteAsAnotherProgram(source, "LHC.DB", [&](db::Table& t) {
            t.field("ETAT_TO").setInteger(to);
            t.field("ETAT_TV").setInteger(tv);
        });
    };
    auto stored = [&] {
        std::map<std::string, std::string> header = storedRecord(source, "LHC.DB");
        return header["ETAT_TO"] + " " + header["ETAT_TV"];
    };
    auto held = [] {
        const LhcHeaderFields h = glo().ForestUnit->GetLHC();
        return std::to_string(h.ETAT_TO) + " " + std::to_string(h.ETAT_TV);
    };
    const auto inDialog = inFellingDialog;

    rewrite(1111, 2222);
    bool openAfterOK = false;
    std::string entries;
    EXPECT_EQ(inDialog([&](TFRuxaTez& d) {
                  rewrite(3333, 4444);
                  d.Edit1->setText(QStringLiteral("5555"));
                  dialogs.events.clear();
                  d.OKBtn->click();
                  openAfterOK = d.isVisible();
                  entries = d.Edit1->text().toStdString() + " " + d.Edit2->text().toStdString();
              }),
              "1111 2222");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{sources_messages::HeaderWriteFailed(
                                   platform_messages::TableChangedElsewhere("LHC.DB"))});
    EXPECT_TRUE(openAfterOK);
    EXPECT_EQ(entries, "5555 2222");
    EXPECT_EQ(stored(), "3333 4444");
    EXPECT_EQ(held(), "1111 2222");

    dialogs.events.clear();
    EXPECT_EQ(inDialog([](TFRuxaTez& d) {
                  d.Edit1->setText(QStringLiteral("6666"));
                  d.OKBtn->click();
              }),
              "3333 4444");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{});
    EXPECT_EQ(stored(), "6666 4444");
    EXPECT_EQ(held(), "6666 4444");
}

// Ten runs in a row of a field-data unit that no other program changes, its header stored by the
// felling dialog between the runs and during their passes: the program's own writes of LHC.DB
// (the dialog's, each run's totals) stop none of them, and every run tells what the first told.
TEST(EveryKindStart, TenRunsOfAnUnchangedUnitWithTheFellingDialogBetweenThemNeverStop) {
    testing::application();
    SampleWithFellingWindow sample;
    ASSERT_NO_FATAL_FAILURE(sample.start());
    const std::string& source = sample.source;
    ScriptedDialogs& dialogs = sample.dialogs;
    auto store = [](int felling) {
        return inFellingDialog([=](TFRuxaTez& d) {
            d.Edit1->setText(QString::number(felling));
            d.OKBtn->click();
        });
    };
    for (int run = 1; run <= 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        dialogs.events.clear();
        EXPECT_NE(store(1000 + run), "");
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{});
        EXPECT_EQ(storedRecord(source, "LHC.DB")["ETAT_TO"], std::to_string(1000 + run));
        // Every other run, the dialog stores again in a turn of each pass.
        std::set<std::string> storedIn;
        dialogs.onProcessMessages = [&] {
            const std::string pass = sample.windows->progressWindow->Edit1->text().toStdString();
            if (run % 2 ||
                (pass != compute_messages::FirstPhaseStatus() &&
                 pass != compute_messages::SecondPhaseStatus()) ||
                !storedIn.insert(pass).second)
                return;
            store(2000 + run);
        };
        std::vector<std::string> told;
        for (const std::string& t : openView(sample.main(), "Tabulka11", dialogs))
            if (t != state_messages::ComputationRunning()) told.push_back(t);
        dialogs.onProcessMessages = nullptr;
        EXPECT_EQ(told, sample.byRun);
        EXPECT_EQ(storedIn.size(), run % 2 ? 0u : 2u);
        EXPECT_EQ(storedRecord(source, "LHC.DB")["ETAT_TO"], std::to_string((run % 2 ? 1000 : 2000) + run));
        EXPECT_EQ(IniFile(RuxaIniPath()).readString("Vypoctene LHC", "A1_LHC_KOD"), "999");
    }
}

} // namespace
} // namespace ruxa

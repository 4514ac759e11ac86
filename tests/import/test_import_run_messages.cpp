// The messages of the exchange-standard and plan-record loaders go to the loaders' one collection:
// a load shows them in one box with their count, and a computation run in one box with its own
// messages first, each fault counted once though the run walks the unit twice. Every kind of
// source the tests can make computes on a fresh unit's first run what it computes on its second.

#include <QSqlDatabase>

#include <functional>
#include <sstream>

#include "compute/computation_run.h"
#include "compute/compute_messages.h"
#include "fixtures/result_tables_fixture.h"
#include "generators/exchange_file_generator.h"
#include "generators/field_data_generator.h"
#include "import/exchange_importer.h"
#include "import/import_messages.h"
#include "import/plan_records.h"
#include "import/sql_enterprise.h"
#include "import/sql_loaders.h"
#include "model/model_messages.h"
#include "plan_records_test_support.h"
#include "platform/ini_file.h"
#include "sources/directory_chooser.h"
#include "sources/load97.h"
#include "sources/load98.h"
#include "sources/sources_messages.h"
#include "tests/compute/compute_test_support.h"
#include "tests/import/sql_unit_fixtures.h"

namespace ruxa::testing {
namespace {

class LoaderMessages : public ComputeTest {
protected:
    void SetUp() override {
        ComputeTest::SetUp();
        registerExchangeStandardImport();
        registerPlanRecordLoader();
        registerFieldData98Loader();
        registerFieldData97Loader();
        registerSqlLoaders();
    }
    static std::vector<std::string> linesOf(const std::string& box) {
        std::istringstream in(box);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Runs the computation on the unit: the one box it shows, split into lines.
    std::vector<std::string> runBox(TLesniCelek& unit) {
        glo().CurrentValidFrom = "2011";
        glo().CurrentValidTo = "2020";
        ScriptedDialogs d;
        TFVypoc run(unit);
        run.Run();
        EXPECT_TRUE(run.Completed());
        EXPECT_EQ(d.texts().size(), 1u) << ::testing::PrintToString(d.texts());
        EXPECT_FALSE(loadMessages().held());
        return d.texts().empty() ? std::vector<std::string>{} : linesOf(d.texts().back());
    }
};

TEST_F(LoaderMessages, TenBadDamageDegreesOfAnExchangeFolderAreOneBoxOnALoadAndOneOnARun) {
    // Ten stands of compartment 1 with a damage degree that is no number, and one stand of a
    // species the code list lacks (told by the run).
    std::vector<ExchangeRow> rows;
    for (int por = 1; por <= 10; ++por)
        rows.push_back(
            {"1", "a", std::to_string(por), "1", "2", "1", "100", "25", "120", "SM", "100", "1$2", "3$x"});
    rows.push_back({"1", "a", "11", "1", "2", "1", "100", "25", "120", "QQ", "100", "", ""});
    const std::string dir = (root / "ishul").string();
    fs::create_directories(dir);
    writeBytes(dir, "PP.FST",
               exchangeDataFile({"ODD", "DIL", "POR", "PSK", "PSK_P", "ETAZ", "VEK", "HS", "OBMYTI", "DR_ZKR",
                                 "ZAST", "POSKOZ_D", "POSKOZ_R"},
                                rows));
    writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "JP"}, {}));
    TLesniCelek unit;
    {
        ScriptedDialogs d;
        unit.DetectDataSource(false, dir, false, false);
        ASSERT_EQ(unit.StoredDataKind(), DataKindExchange1);
        unit.LoadLHCHeader();
        loadMessages().flush(); // as the start shows the messages of its load
        ASSERT_EQ(d.texts().size(), 1u) << ::testing::PrintToString(d.texts());
        const std::vector<std::string> box = linesOf(d.texts()[0]);
        ASSERT_EQ(box.size(), 11u);
        EXPECT_EQ(box[0], "Při načítání dat se vyskytlo 10 hlášení:");
        EXPECT_EQ(box[10], import_messages::DamageDegreeFailed("PP.FST", 27, "3$x"));
    }
    // What was not counted or loaded first: the run's unknown species, then the loader's ten
    // degrees, counted once though the run walked the folder twice; then the run's list duplicates
    // (over two lines).
    const std::vector<std::string> box = runBox(unit);
    ASSERT_EQ(box.size(), 14u);
    EXPECT_EQ(box[0], "Při výpočtu se vyskytlo 12 hlášení:");
    EXPECT_EQ(box[1], compute_messages::UnknownSpecies({"QQ"}));
    for (size_t i = 2; i <= 11; ++i)
        EXPECT_EQ(box[i], import_messages::DamageDegreeFailed("PP.FST", 18 + static_cast<int>(i) - 2, "3$x"));
    EXPECT_EQ(box[12].rfind("Některé řádky seznamů mají stejný klíč.", 0), 0u) << box[12];
}

// A record of unit 12345, stand 5a, stand group `group`.
Fields standGroupRecord(const std::string& group) {
    return {{1, "HORNI"}, {2, "0"},     {3, "12"},   {4, "34"},   {5, "5"},      {6, " 1"},
            {7, "  5"},   {8, "a"},     {9, "10"},   {10, "201"}, {13, "A"},     {14, "P"},
            {16, group},  {17, " 250"}, {18, " 45"}, {19, "23"},  {20, "12010"}, {21, "3K1"},
            {22, "10"},   {23, "SM "},  {24, "100"}, {28, "22"},  {31, "5"},     {38, " 2"},
            {45, " 2"},   {46, "3"},    {59, "1"},   {61, "1"},   {64, " 2"}};
}

// The box of the plan-record unit below: the ten repeated groups, left out, then the unit header
// that the program's unit list cannot complete (told once per unit).
void expectBox(const std::vector<std::string>& box, const std::string& head, bool header) {
    ASSERT_EQ(box.size(), header ? 12u : 11u);
    EXPECT_EQ(box[0], head);
    for (size_t i = 1; i <= 10; ++i)
        EXPECT_EQ(box[i], import_messages::DuplicateStandGroup("Porost:   5aa", i % 2 ? " 1 " : " 2 "));
    if (header) EXPECT_EQ(box[11], import_messages::UnitHeaderNotCompleted());
}

TEST_F(LoaderMessages, RepeatedStandGroupsOfAPlanRecordUnitAreOneBoxOnALoadAndOneOnARun) {
    // Groups 1, 2, 1, 2, ... of one stand: every return to a group is told, ten in all.
    std::vector<Fields> records;
    for (int i = 0; i < 12; ++i) records.push_back(standGroupRecord(i % 2 ? " 2" : " 1"));
    const std::string dir = (root / "lhp").string();
    fs::create_directories(dir);
    std::ofstream(dir + "/12345.01V", std::ios::binary) << joinRecords(records);
    TLesniCelek unit;
    usePlanRecordFolder(unit, dir, 12345);
    {
        ScriptedDialogs d;
        unit.RestartLoading();
        ASSERT_EQ(d.texts().size(), 1u) << ::testing::PrintToString(d.texts());
        expectBox(linesOf(d.texts()[0]), "Při načítání dat se vyskytlo 11 hlášení:", true);
    }
    // The ten groups once, though the run walked the records twice; the header was told with the
    // unit's first load, and the run adds none.
    expectBox(runBox(unit), "Při výpočtu se vyskytlo 10 hlášení:", false);
}

// A stand group whose code another group of the stand already has keeps its own code, and the
// refusal comes in the load's one box with the load's other messages: two records of one stand
// with a blank group (plan records, the refusal named with the file and the record's line); a
// group code holding a NUL byte, then the same code without it (exchange standard).
TEST_F(LoaderMessages, AStandGroupCodeTakenByAnotherGroupIsToldInTheLoadsBox) {
    struct Case {
        const char* name;
        std::function<void(TLesniCelek&, const std::string&)> write; // the files, the unit's kind
        std::vector<std::string> told;                               // the one box's messages
    };
    const std::vector<Case> cases = {
        {"plan records, a blank group twice",
         [](TLesniCelek& unit, const std::string& dir) {
             std::vector<Fields> records;
             for (const char* d23 : {"SM ", "BK "})
                 records.push_back({{1, "HORNI"},  {2, "0"},    {3, "12"},    {4, "34"},   {5, "5"},
                                    {6, " 1"},     {7, "  5"},  {8, "a"},     {9, "10"},   {10, "201"},
                                    {13, "A"},     {14, "P"},   {17, " 250"}, {18, " 45"}, {19, "23"},
                                    {20, "12010"}, {21, "3K1"}, {22, "10"},   {23, d23},   {24, "50"},
                                    {28, "22"},    {31, "5"},   {38, " 2"},   {45, " 2"},  {46, "3"},
                                    {59, "1"},     {61, "1"},   {64, " 2"}});
             std::ofstream(dir + "/12345.01V", std::ios::binary) << joinRecords(records);
             usePlanRecordFolder(unit, dir, 12345);
         },
         {import_messages::UnitHeaderNotCompleted(),
          import_messages::InRecord("12345.01V", 1, model_messages::DuplicateStandGroup("   "))}},
        {"exchange standard, a group code with a NUL byte",
         [](TLesniCelek& unit, const std::string& dir) {
             writeBytes(
                 dir, "PP.FST",
                 exchangeDataFile({"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "POSKOZ_D", "POSKOZ_R"},
                                  {{"1", "a", "1", std::string("1\0", 2), "1", "SM", "1$2", "3$x"},
                                   {"1", "a", "1", "1", "1", "BK", "", ""}}));
             unit.DetectDataSource(false, dir, false, false);
             ASSERT_EQ(unit.StoredDataKind(), DataKindExchange1);
         },
         {import_messages::DamageDegreeFailed("PP.FST", 13, "3$x"),
          model_messages::DuplicateStandGroup(" 1 ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = (root / c.name).string();
        fs::create_directories(dir);
        TLesniCelek unit;
        ScriptedDialogs d;
        c.write(unit, dir);
        unit.RestartLoading();
        for (int guard = 0; guard < 10 && !unit.IsEndOfData(); ++guard) unit.LoadNextCompartment(false);
        std::string box = sources_messages::LoadMessagesHead(sources_messages::DuringLoad(), 2, 2);
        for (const std::string& t : c.told) box += "\n" + t;
        EXPECT_EQ(d.texts(), std::vector<std::string>{box});
    }
}

// A fresh unit of each kind, started as the program starts one (detection, the header load), computes
// on its first run the TABULKA1 of its second: no kind leaves its compartment list to a later walk.
// The databases ask for their login and their unit once for the two runs.
TEST_F(LoaderMessages, AFreshUnitOfEveryKindComputesOnItsFirstRunWhatItComputesOnItsSecond) {
    glo().CurrentValidFrom = "2011";
    glo().CurrentValidTo = "2020";
    const std::vector<ExchangeRow> stands = {
        {"1", "a", "1", "1", "2", "1", "100", "25", "120", "SM", "100", "", ""},
        {"2", "b", "1", "1", "3", "1", "60", "25", "120", "BK", "100", "", ""}};
    const std::vector<std::string> standColumns = {"ODD",  "DIL",      "POR",     "PSK",    "PSK_P",
                                                   "ETAZ", "VEK",      "HS",      "OBMYTI", "DR_ZKR",
                                                   "ZAST", "POSKOZ_D", "POSKOZ_R"};
    auto exchangeFolder = [&](const std::string& name, bool jpWithStand, const char* catalogue) {
        const std::string dir = (root / name).string();
        fs::create_directories(dir);
        writeBytes(dir, "PP.FST", exchangeDataFile(standColumns, stands));
        writeBytes(dir, "JP.FST",
                   exchangeDataFile(jpWithStand ? std::vector<std::string>{"ODD", "DIL", "POR", "JP"}
                                                : std::vector<std::string>{"ODD", "DIL", "JP"},
                                    {}));
        if (catalogue) writeBytes(dir, "KATALOG.FST", std::string(catalogue) + "\r\n");
        return dir;
    };
    struct Case {
        const char* name;
        int kind;
        std::string source; // what detection is given; a database's is made with it
        const char* alias = nullptr;
        void (*fill)(SqlFixture&) = nullptr;
        std::vector<SqlUnitKey> pick = {};
        FieldDataFolders fieldData = {}; // a field-data unit's program folder and code lists
    };
    std::vector<Case> cases;
    const std::string fieldData = "lhc LHC_KOD=0123 LHP_OD=2011 LHP_DO=2020\n"
                                  "odd 1\n"
                                  "  dil a\n"
                                  "    por 1 MAJ_DRUH=1\n"
                                  "      prekryv 10\n"
                                  "      psk 1 PSK_P=2\n"
                                  "        etaz 1 ETAZ_PP=2 ETAZ_PS=2 VEK=50 HS=25 OBMYTI=100%s\n"
                                  "          drevina SM ZAST=100 DR_ZAS_CELK=300\n";
    for (const auto structure : {FieldDataStructure::V98, FieldDataStructure::V97}) {
        const bool is98 = structure == FieldDataStructure::V98;
        // The 97 structure has no storey share, and its stocking is ZAKM.
        std::string description = fieldData;
        description.replace(description.find("%s"), 2, is98 ? " PODIL_ET=100 ZAKM_ET=5" : " ZAKM=5");
        const FieldDataFolders f = writeFieldDataSet(parseFieldDataDescription(description, structure),
                                                     (root / (is98 ? "vun98" : "vun97")).string());
        cases.push_back({is98 ? "field data 98" : "field data 97",
                         is98 ? DataKindFieldData98 : DataKindFieldData97,
                         f.data,
                         nullptr,
                         nullptr,
                         {},
                         f});
    }
    {
        const std::string dir = (root / "lhp").string();
        fs::create_directories(dir);
        std::ofstream(dir + "/12345.01V", std::ios::binary)
            << joinRecords({standGroupRecord(" 1"), standGroupRecord(" 2")});
        cases.push_back({"plan records", DataKindPlanRecords, dir});
    }
    cases.push_back({"exchange 97", DataKindExchange1, exchangeFolder("is97", false, nullptr)});
    cases.push_back({"exchange 98", DataKindExchange2, exchangeFolder("is98", true, "1998")});
    cases.push_back({"exchange 2000", DataKindExchange3, exchangeFolder("is2000", true, "2000")});
    cases.push_back({"plan database",
                     DataKindAliasDatabase,
                     kAliasChosen,
                     SqlPlanDatabase::kAlias,
                     [](SqlFixture& f) { fillPlanUnit(f); },
                     {{"101", "1"}}});
    cases.push_back({"enterprise database",
                     DataKindEnterpriseOracle,
                     "Qst-Oracle",
                     kEnterpriseAlias,
                     [](SqlFixture& f) { fillEnterpriseUnit(f); },
                     {{"201", "7"}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SqlFixture> sql;
        std::string source = c.source;
        if (c.alias) {
            sql = std::make_unique<SqlFixture>(Backend::SQLite, c.alias);
            c.fill(*sql);
            if (c.kind == DataKindEnterpriseOracle) source = sql->dir().file(c.source);
        }
        ScriptedLogin login({{"", "", sql ? sql->password() : ""}});
        ScriptedUnitLists lists(c.pick);
        ScriptedDialogs dialogs;
        // A field-data unit reads the code lists of its program folder; the 97 module asks for
        // its data folder.
        struct CodeLists {
            explicit CodeLists(const FieldDataFolders& f, const fs::path& root) : root(root) {
                if (f.programDir.empty()) return;
                setProgramDir(f.programDir);
                db::session().removeDatabase("RuxaCiselnik");
                db::session().addDatabase("RuxaCiselnik", f.ciselnik);
                setDirectoryChooser([data = f.data](const DirectoryChoice&) { return data; });
            }
            ~CodeLists() {
                setDirectoryChooser({});
                setProgramDir((root / "prog").string());
                db::session().removeDatabase("RuxaCiselnik");
                db::session().addDatabase("RuxaCiselnik", (root / "ciselnik").string());
            }
            fs::path root;
        } codeLists(c.fieldData, root);
        auto unit = std::make_unique<TLesniCelek>();
        // The 97 structure has no storey share: it opens without the compatibility check.
        unit->DetectDataSource(false, source, false, c.kind == DataKindFieldData97);
        ASSERT_EQ(unit->StoredDataKind(), c.kind);
        unit->LoadLHCHeader();
        TFVypoc first(*unit);
        first.Run();
        ASSERT_TRUE(first.Completed());
        const std::vector<std::string> rows = table1AreaRows();
        EXPECT_FALSE(rows.empty()) << ::testing::PrintToString(dialogs.texts());
        TFVypoc second(*unit);
        second.Run();
        ASSERT_TRUE(second.Completed());
        EXPECT_EQ(table1AreaRows(), rows);
        EXPECT_EQ(login.offered.size(), sql ? 1u : 0u);
        EXPECT_EQ(lists.shown, sql ? 1 : 0);
        unit.reset(); // its connection goes before its database
    }
}

// An enterprise unit whose pick the database does not hold is told at the start, which asks for
// the unit; the run asks once more, and its list cancelled, stops without a message (the planner
// cancelled it: no unit is missing), is not completed and records no computed unit (the record of
// the run before stays). So does a unit whose list was cancelled at the start too, of the
// enterprise database as of the plan database.
TEST_F(LoaderMessages, AnEnterpriseRunWithoutAUnitOfTheDatabaseStopsWithTheMessage) {
    struct Case {
        const char* name;
        std::vector<SqlUnitKey> pick;
        std::string atStart, byRun;
        bool plan = false;
    };
    for (const Case& c :
         {Case{"nothing chosen", {}, "", ""},
          Case{"a unit not in T_LHC", {{"999", "0"}}, import_messages::EnterpriseUnitMissing("999", "0"), ""},
          Case{"plan database, the unit list cancelled", {}, "", "", true}}) {
        SCOPED_TRACE(c.name);
        const bool plan = c.plan;
        SqlFixture sql(Backend::SQLite, plan ? SqlPlanDatabase::kAlias : kEnterpriseAlias);
        if (plan)
            fillPlanUnit(sql);
        else
            fillEnterpriseUnit(sql);
        ScriptedLogin login({{"", "", sql.password()}});
        ScriptedUnitLists lists(c.pick);
        ScriptedDialogs dialogs;
        auto unit = std::make_unique<TLesniCelek>();
        unit->DetectDataSource(false, plan ? kAliasChosen : sql.dir().file("Qst-Oracle"), false, false);
        unit->LoadLHCHeader();
        auto told = [](const std::string& text) {
            return text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text};
        };
        EXPECT_EQ(dialogs.texts(), told(c.atStart));
        dialogs.events.clear();
        IniFile(ruxaIni()).writeString("Vypoctene LHC", "A1_LHC_KOD", "55");
        TFVypoc run(*unit);
        run.Run();
        EXPECT_FALSE(run.Completed());
        EXPECT_FALSE(glo().ComputationRunning);
        EXPECT_EQ(dialogs.texts(), told(c.byRun));
        EXPECT_EQ(IniFile(ruxaIni()).readString("Vypoctene LHC", "A1_LHC_KOD"), "55");
        EXPECT_EQ(lists.shown, 2);
        EXPECT_EQ(login.offered.size(), 1u);
        unit.reset();
    }
}

// A progress window that runs what a case does when the second pass begins.
class BetweenThePasses : public RecordingProgress {
public:
    void SetStatus(const std::string& text) override {
        RecordingProgress::SetStatus(text);
        if (then && text == compute_messages::SecondPhaseStatus()) then();
    }
    std::function<void()> then;
};

// Closes every connection to the tests' database but the fixture's own, as a server drops them.
void dropConnections(SqlFixture& sql) {
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.toStdString() != sql.writer().connectionName()) QSqlDatabase::database(name, false).close();
}

// A run stops, records no computed unit (the record of the run before stays), writes no table and
// leaves the header's totals alone when either pass's walk is refused or fails, or a data file
// does not read whole; the planner is told once why. A unit whose start
// already failed asks no second login.
TEST_F(LoaderMessages, ARefusedOrFailedWalkStopsTheRunAndRecordsNothing) {
    struct Case {
        const char* name;
        const char* alias; // a database's, else an exchange folder with LF line ends
        bool dropBetweenPasses;
        std::vector<std::string> told; // by the run
        size_t logins;
    };
    const std::vector<Case> cases = {
        {"plan database, a stand table without a column",
         SqlPlanDatabase::kAlias,
         false,
         {import_messages::LoadFailed(import_messages::FieldNotFound("POROST", "HIST_LHPOD"), "", true)},
         1},
        {"plan database, the connection lost between the passes, the new login cancelled",
         SqlPlanDatabase::kAlias,
         true,
         {import_messages::ListNotOpened()},
         2},
        {"enterprise database, the connection lost between the passes, the new login cancelled",
         kEnterpriseAlias,
         true,
         {import_messages::EnterpriseNotOpened()},
         2},
        // The first file that does not read whole, with its folder, in the run's one box.
        {"exchange folder, every data file refused", nullptr, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool plan = c.alias && std::string(c.alias) == SqlPlanDatabase::kAlias;
        std::unique_ptr<SqlFixture> sql;
        std::string source;
        if (c.alias) {
            sql = std::make_unique<SqlFixture>(Backend::SQLite, c.alias);
            if (plan) {
                fillPlanUnit(*sql);
                source = kAliasChosen;
            } else {
                fillEnterpriseUnit(*sql);
                source = sql->dir().file("Qst-Oracle");
            }
            if (plan && !c.dropBetweenPasses) sql->writer().run("ALTER TABLE POROST DROP COLUMN HIST_LHPOD");
        } else {
            source = (root / "lf").string();
            fs::create_directories(source);
            auto lf = [](std::string text) {
                for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
                return text;
            };
            writeBytes(source, "PP.FST",
                       lf(exchangeDataFile({"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR"},
                                           {{"1", "a", "1", "1", "1", "SM"}})));
            writeBytes(source, "JP.FST", lf(exchangeDataFile({"ODD", "DIL", "JP"}, {})));
        }
        ScriptedLogin login({{"", "", sql ? sql->password() : ""}});
        ScriptedUnitLists lists({plan ? SqlUnitKey{"101", "1"} : SqlUnitKey{"201", "7"}});
        BetweenThePasses progress;
        ScriptedDialogs dialogs;
        auto unit = std::make_unique<TLesniCelek>();
        // As the program starts the unit.
        unit->DetectDataSource(false, source, false, false);
        unit->LoadLHCHeader();
        loadMessages().flush();
        const size_t atStart = dialogs.texts().size();
        unit->GetLHC()->NOR_PAS = 77;
        IniFile(ruxaIni()).writeString("Vypoctene LHC", "A1_LHC_KOD", "55");
        if (c.dropBetweenPasses) progress.then = [&] { dropConnections(*sql); };
        TFVypoc run(*unit);
        run.Run();
        EXPECT_FALSE(run.Completed());
        EXPECT_FALSE(glo().ComputationRunning);
        const std::vector<std::string> texts = dialogs.texts();
        const std::vector<std::string> told(texts.begin() + static_cast<long>(atStart), texts.end());
        EXPECT_EQ(told, c.alias
                            ? c.told
                            : std::vector<std::string>{sources_messages::DataFileNotWhole(
                                  joinPath(source, "PP.FST"), import_messages::HeaderUnreadable(), true)});
        EXPECT_EQ(IniFile(ruxaIni()).readString("Vypoctene LHC", "A1_LHC_KOD"), "55");
        EXPECT_FALSE(resolvePath((root / "Tabulky" / "TABULKA1.DB").string()));
        EXPECT_EQ(unit->GetLHC()->NOR_PAS, 77);
        EXPECT_EQ(login.offered.size(), c.logins);
        unit.reset(); // its connection goes before its database
    }
}

// A plan database that holds no unit says so when the unit is asked for, and the run stops.
TEST_F(LoaderMessages, APlanDatabaseWithoutAUnitIsTold) {
    SqlFixture sql(Backend::SQLite, SqlPlanDatabase::kAlias);
    createPlanSchema(sql);
    ScriptedLogin login({{"", "", sql.password()}});
    ScriptedUnitLists lists({});
    ScriptedDialogs dialogs;
    auto unit = std::make_unique<TLesniCelek>();
    unit->DetectDataSource(false, kAliasChosen, false, false);
    unit->LoadLHCHeader();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{import_messages::NoUnitInDatabase()});
    TFVypoc run(*unit);
    run.Run();
    EXPECT_FALSE(run.Completed());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(2, import_messages::NoUnitInDatabase()));
    unit.reset();
}

} // namespace
} // namespace ruxa::testing

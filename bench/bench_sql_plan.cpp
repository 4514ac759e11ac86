// The SQL plan database on SQLite: a generated unit of 1,000 compartments (two sub-compartments of
// two stands each, one stand group a stand, one or two storeys of two species, a damage row, an
// afforestation row and a category a storey or stand, and a non-forest and an other-land row a
// compartment) written once per process into a database file in memory-backed storage, then walked
// twice through the forest unit as a computation walks it (the login and the unit list answered
// by the benchmark). The reference reads every row of the unit's tables twice by plain queries,
// each value taken as text: the least the loaders' queries can cost. Printed: the walk over that
// reading.

#include "codelists/designations.h"
#include "import/sql_connection.h"
#include "import/sql_loaders.h"
#include "import/sql_plan_database.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "sources/forest_unit.h"
#include "sources/known_sources.h"
#include "sources/source_kinds.h"

#include "bench_timing.h"
#include "bench_units.h"
#include "unit_walk.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace ruxa;

namespace {

// The same constant drives the writer's loop and the check in BM_WalkTwice, so changing it keeps
// both in step. At 1,000 it gives 4,000 stands, and two passes of the walk must meet 2,000
// compartments.
constexpr int kCompartments = 1000;
// The unit's key as text, for the reference's query and the unit chooser. writeUnit stores the
// same key as the integers 101 and 1, so a change here must be made there too, or no rows match.
// SQLite converts bound text before comparing it with an INTEGER column, so '101' finds 101.
constexpr const char* kUnitCode = "101";
constexpr const char* kUnitPart = "1";

using Row = std::vector<std::pair<const char*, SqlValue>>;

// Writes rows into tables made at their first row, each column typed by that row's value, with an
// index on the columns of the unit's and the stand's key that the table has, as a plan database
// keys its tables (without one every query of the loaders reads its whole table).
class DatabaseWriter {
public:
    // Keeps only a reference, so the connection must outlive the writer.
    explicit DatabaseWriter(SqlConnection& connection) : connection_(connection) {}

    // Builds names, marks and values in one pass, so the n-th question mark takes the n-th value.
    // The first row given for a table fixes its columns: a later row may leave one out, but SQLite
    // rejects an insert that names a new one.
    void add(const std::string& table, const Row& row) {
        std::string names, marks;
        std::vector<SqlValue> values;
        for (const auto& [name, value] : row) {
            names += (names.empty() ? "" : ", ") + std::string(name);
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(value);
        }
        // emplace reports an insertion only the first time a table is named, so the table and its
        // index are created once per writer. The statements have no IF NOT EXISTS and expect a
        // database without these tables.
        if (made_.emplace(table, true).second) {
            std::string columns, key;
            for (const auto& [name, value] : row) {
                // The type follows the alternative the value holds, not its content: int64_t{100}
                // makes an INTEGER column, 9.0 a DOUBLE PRECISION one, and whatever is left
                // becomes text.
                columns += (columns.empty() ? "" : ", ") + std::string(name) +
                           (std::holds_alternative<int64_t>(value)  ? " INTEGER"
                            : std::holds_alternative<double>(value) ? " DOUBLE PRECISION"
                                                                    : " VARCHAR(120)");
                // The index takes its columns in the order of the row, not of kKey. For LHC that
                // is LHC_KOD and LHC_KOD_ID alone, for the other tables all six. A first row
                // without any key column would leave the index's column list empty, which SQL does
                // not accept.
                if (std::find(std::begin(kKey), std::end(kKey), std::string_view(name)) != std::end(kKey))
                    key += (key.empty() ? "" : ", ") + std::string(name);
            }
            connection_.run("CREATE TABLE " + table + " (" + columns + ")");
            connection_.run("CREATE INDEX " + table + "_KLIC ON " + table + " (" + key + ")");
        }
        connection_.run("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", values);
    }

private:
    static constexpr std::string_view kKey[] = {"LHC_KOD", "LHC_KOD_ID", "ODD", "ODD_ID", "DIL", "POR"};
    SqlConnection& connection_;
    std::map<std::string, bool> made_;
};

// Takes the left row by value, so a shared key such as stand or storey stays unchanged and can
// start many rows. Columns are appended without a check for repeats; a name present in both rows
// would appear twice in the statements.
Row operator+(Row a, const Row& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The unit, from one seed: every value lies in its property's range, so nothing is told.
void writeUnit(DatabaseWriter& w) {
    // A fixed seed with plain remainders instead of a standard distribution, whose results may
    // differ between libraries. Braced lists are evaluated from left to right, so adding, removing
    // or moving a pick or area call changes all values drawn after it.
    std::mt19937 rng(20271216);
    // Both ends are included: pick(1, 9) takes the remainder by 9, 0 to 8, and adds 1. high must
    // not be below low; with high = low - 1 the divisor would be zero.
    auto pick = [&](int low, int high) { return int64_t(low + int(rng() % unsigned(high - low + 1))); };
    auto area = [&](int lowHundredths, int highHundredths) {
        // Bounds are in hundredths, so area(50, 900) gives 0.50 to 9.00. The result is a double
        // even when whole, which keeps the column DOUBLE PRECISION whatever the first row draws.
        return double(pick(lowHundredths, highHundredths)) / 100;
    };
    w.add("LHC", {{"LHC_KOD", int64_t{101}},
                  {"LHC_KOD_ID", int64_t{1}},
                  {"LHC_NAZ", "Generovaný"},
                  {"LHP_OD", "1.1.2021"},
                  {"LHP_DO", "31.12.2030"},
                  {"ETAT_TO", int64_t{300000}},
                  {"ETAT_TC", int64_t{500000}}});
    const char* species[] = {"SM", "BK", "BO", "DB", "MD", "JD"};
    for (int64_t odd = 1; odd <= kCompartments; ++odd)
        for (const char* dil : {"a", "b"})
            for (const char* por : {"1", "2"}) {
                // The key columns that start every row below the unit. Their C++ types also decide
                // the column types, hence the explicit int64_t.
                const Row stand = {{"LHC_KOD", int64_t{101}},
                                   {"LHC_KOD_ID", int64_t{1}},
                                   {"ODD", odd},
                                   {"ODD_ID", int64_t{0}},
                                   {"DIL", dil},
                                   {"POR", por}};
                // Codes are given as text even where they consist of digits: as an integer, 0012
                // would lose its leading zeros.
                w.add("POROST", stand + Row{{"MAJ_KOD", "0012"},
                                            {"LES_OBL", "16"},
                                            {"PAS_OHR", "a"},
                                            {"OLH", "3"},
                                            {"OR_UR1_KOD", "11"},
                                            {"OR_UR2_KOD", "22"},
                                            {"OR_UR3_KOD", "33"},
                                            {"POR_TEXT", "porost " + std::to_string(odd) + dil + por},
                                            {"HIST_ROZD", "H"},
                                            {"HIST_LHC", int64_t{7}},
                                            {"HIST_LHPOD", "2011"},
                                            {"KATEG_ST", "10"},
                                            {"DRUH_UZIV_ST", int64_t{2}},
                                            {"TER_SK_POR_ST", "T"}});
                // Normalised once and reused in the rows of the group, its storeys and their
                // species, damage and afforestation, so that the designations agree exactly
                // between the tables.
                const std::string psk = NormalizeDesignationPath(std::string("1") + dil);
                // Drawn once so the areas agree: the three area columns of the group are equal,
                // and the storeys share the same figure. A group of 6.00 with two storeys gives
                // each 3.00.
                const double groupArea = area(50, 900);
                w.add("POROST_SKUP", stand + Row{{"PSK", psk},
                                                 {"KVAL_P", int64_t{1}},
                                                 {"LES_URAD", int64_t{4}},
                                                 {"SLT", "3K"},
                                                 {"TER_TYP", "A"},
                                                 {"PSK_P0", groupArea},
                                                 {"PSK_V", groupArea},
                                                 {"PSK_P", groupArea},
                                                 {"LT", "k"},
                                                 {"PRIB_VZD", pick(1, 9)},
                                                 {"PSK_TEXT", "skupina"}});
                w.add("PREKRYV", stand + Row{{"KATEGORIE", "10"}});
                const int storeys = int(pick(1, 2));
                for (int s = 1; s <= storeys; ++s) {
                    const Row storey =
                        stand + Row{{"PSK", psk}, {"ETAZ", NormalizedDesignation(std::to_string(s))}};
                    w.add("ETAZ", storey + Row{{"HOSP_TV", "V"},
                                               {"ETAZ_PS", groupArea / storeys},
                                               {"ETAZ_PP", groupArea / storeys},
                                               {"VEK", pick(5, 140)},
                                               {"ZAKM", pick(5, 10)},
                                               {"HS", pick(1, 60)},
                                               {"OBMYTI", int64_t{100}},
                                               {"OBN_DOBA", int64_t{20}},
                                               {"PRO_P", area(0, 50)},
                                               {"PRO_NAL", "1"},
                                               {"PRO_POC", pick(0, 2)},
                                               {"TV_P", area(0, 50)},
                                               {"TV_NAL", "2"},
                                               {"TV_POC", pick(0, 2)},
                                               {"TO_P", area(0, 50)},
                                               {"TO_DUVOD", "5"},
                                               {"TO_NAL", "3"},
                                               {"TVYB_P", area(0, 20)},
                                               {"TVYB_NAL", "4"},
                                               {"ZP_TEZ_ST", int64_t{1}},
                                               {"TER_TYP_ST", int64_t{2}},
                                               {"NALEH_ST", int64_t{3}}});
                    // The two species of a storey always add up to 100: a share of 42 for the
                    // first leaves 58 for the second.
                    const int64_t share = pick(30, 70);
                    for (int k = 0; k < 2; ++k) {
                        // The two indexes differ by 2 modulo 6, so a storey never gets the same
                        // species twice. In compartment 1, storey 1, they are 2 and 4, which gives
                        // BO and MD.
                        const char* code = species[(s + 2 * k + odd) % 6];
                        w.add("DREVINA", storey + Row{{"DR_ZKR", code},
                                                      {"DR_PUVOD", "A"},
                                                      {"IMISE", "B"},
                                                      {"GEN_KLAS", "C"},
                                                      {"VYB_STR", "D"},
                                                      {"ZAST", k == 0 ? share : 100 - share},
                                                      {"VYSKA", pick(5, 35)},
                                                      {"TLOUSTKA", pick(8, 60)},
                                                      {"BON_R", pick(1, 5)},
                                                      {"BON_A", pick(18, 36)},
                                                      {"DR_ZAS_HA", pick(50, 600)},
                                                      {"DR_ZAS_CEL", pick(50, 3000)},
                                                      {"DR_KVAL", "1"},
                                                      {"DR_TV", pick(0, 200)},
                                                      {"DR_TO", pick(0, 200)},
                                                      {"OBJ_SOUSI", pick(0, 20)}});
                        if (k == 0)
                            w.add("SKODY", storey + Row{{"DR_ZKR", code},
                                                        {"POSKOZ_D", int64_t{2}},
                                                        {"POSKOZ_R", pick(5, 50)},
                                                        {"POSKOZ_ST", int64_t{1}}});
                    }
                    w.add("DREV_ZALES", storey + Row{{"ZAL_DR", "DB"},
                                                     {"ZAL_DRUH", "U"},
                                                     {"ZAL_DR_P", int64_t{100}},
                                                     {"ZAL_P", area(1, 30)}});
                }
                // Only the first of the four stands passes, which gives one row of each table per
                // compartment. dil and por are wrapped in std::string because comparing the bare
                // pointers would not compare the text.
                if (std::string(dil) == "a" && std::string(por) == "1") {
                    w.add("BEZLESI", stand + Row{{"BZL", int64_t{1}},
                                                 {"BZL_ID", int64_t{0}},
                                                 {"KVAL_P", int64_t{1}},
                                                 {"KU_KOD", int64_t{612345}},
                                                 {"BZL_P0", area(5, 50)},
                                                 {"BZL_V", area(5, 50)},
                                                 {"BZL_P", area(5, 50)},
                                                 {"BZL_DRUH", "LP"},
                                                 {"BZL_VYUZ", "cesta"}});
                    w.add("JINE_POZ", stand + Row{{"JP", int64_t{3}},
                                                  {"JP_ID", int64_t{0}},
                                                  {"KU_KOD", int64_t{612345}},
                                                  {"KVAL_P", int64_t{2}},
                                                  {"DRUH_POZ", "7"},
                                                  {"LES_URAD", int64_t{5}},
                                                  {"JP_P0", area(5, 50)},
                                                  {"JP_V", area(5, 50)},
                                                  {"JP_P", area(5, 50)},
                                                  {"JP_DRUH", "VO"},
                                                  {"JP_VYUZ", "voda"}});
                }
            }
}

// Must name every table writeUnit fills, otherwise the reference reads less than the unit holds.
// Each one has LHC_KOD and LHC_KOD_ID, so a single WHERE clause serves them all.
const char* const kTables[] = {"LHC",     "POROST", "POROST_SKUP", "PREKRYV", "ETAZ",
                               "DREVINA", "SKODY",  "DREV_ZALES",  "BEZLESI", "JINE_POZ"};

std::filesystem::path root() {
    return bench::scratchRoot("sql_plan");
}

// The alias LHP of the per-user folder names the database, written on first use.
const SqlAlias& database() {
    // The static's initialiser runs once, at the first call from either benchmark, so a run
    // filtered down to one of them still gets its database. Both call it before their timed loop,
    // which keeps the writing out of the figures.
    static const SqlAlias alias = [] {
        // The folder is made and both settings are pointed at it before writeAlias runs, so the
        // alias goes under the scratch folder and not into the user's own data.
        std::filesystem::create_directories(root() / "user");
        ::setenv("XDG_DATA_HOME", (root() / "user").c_str(), 1);
        setProgramDir((root() / "user").string());
        SqlAlias a;
        a.name = SqlPlanDatabase::kAlias;
        a.databaseName = (root() / "plan.sqlite").string();
        writeAlias(a);
        // Only this call may create the file; the reference opens it without that flag, after
        // database() has written it.
        std::unique_ptr<SqlConnection> c = SqlConnection::open(a, "planovac", "", SqliteFile::MayCreate);
        // One transaction for the whole unit. Outside one, SQLite commits every INSERT separately,
        // and there are at least 34,001: 1 for the unit, 2 a compartment, 3 a stand and 5 a
        // storey.
        c->beginTransaction();
        DatabaseWriter writer(*c);
        writeUnit(writer);
        // Has to come before the connection closes at the return, since other connections see only
        // committed rows.
        c->commit();
        return a;
    }();
    return alias;
}

void BM_ReadRowsTwice(benchmark::State& state) {
    // Opened before the loop, so the reference's time covers querying and reading but not
    // connecting.
    std::unique_ptr<SqlConnection> c = SqlConnection::open(database(), "planovac", "");
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        size_t values = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (const char* table : kTables) {
                QSqlQuery q =
                    c->run(std::string("SELECT * FROM ") + table + " WHERE LHC_KOD = ? AND LHC_KOD_ID = ?",
                           {std::string(kUnitCode), std::string(kUnitPart)});
                while (q.next())
                    for (int i = 0, n = q.record().count(); i < n; ++i) {
                        // Converting to text is part of the measured work; DoNotOptimize keeps the
                        // compiler from dropping the unused result.
                        benchmark::DoNotOptimize(q.value(i).toString());
                        ++values;
                    }
            }
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        state.counters["values"] = double(values);
        bench::recordSeconds("read", s);
    }
}

void BM_WalkTwice(benchmark::State& state) {
    // Called for its effect alone: the walk is given no path, only the data kind, and relies on
    // the alias and the file being there.
    database();
    // Stand in for the user: the login is accepted with its entries unchanged, and the chooser
    // names the generated unit. Both are set through free functions and outlast this benchmark, so
    // they are cleared at its end.
    setLoginDialog([](LoginEntries&) { return true; });
    setSqlUnitChooser([](SqlPlanDatabase&) { return SqlUnitKey{kUnitCode, kUnitPart}; });
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        size_t walked = 0;
        ScriptedDialogs boxes;
        {
            // The inner block destroys the forest unit before the loaders' connections are closed.
            // Both steps come before the clock is read, so tearing down counts as part of the
            // walk.
            TLesniCelek forest;
            forest.SetDataKind(DataKindAliasDatabase);
            forest.LoadLHCHeader();
            walked = bench::walkTwice(forest);
        }
        closeSqlLoaderConnections();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        state.counters["compartments"] = double(walked) / 2;
        // walked sums both passes, so 2,000 is expected. A walk that stopped early would look
        // fast, so a wrong count is reported as an error.
        if (walked != 2 * size_t(kCompartments))
            state.SkipWithError("the walk did not meet every compartment");
        bench::recordSeconds("walk", s);
    }
    setLoginDialog({});
    setSqlUnitChooser({});
}

// One iteration per repetition, timed by the benchmark itself through SetIterationTime. The three
// repetitions give bestSeconds several timings under each name.
BENCHMARK(BM_ReadRowsTwice)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkTwice)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt's SQL drivers need an application object, so it is created before anything opens a
    // connection and lives until main returns.
    QCoreApplication application(argc, argv);
    registerSourcesClasses();
    registerSqlLoaders();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto& b = bench::bestSeconds();
    // With a filter only one of the two may have run. count is asked first because operator[]
    // would insert a zero for the missing name. For example, 3.0 s of walking over 0.5 s of
    // reading prints 6.0.
    if (b.count("read") && b.count("walk") && b["read"] > 0)
        std::printf("walking the unit twice / reading its rows twice: %.1f\n", b["walk"] / b["read"]);
    // The overload with an error code does not throw on a file system error, so a folder that
    // cannot be removed does not end the program after the results are printed.
    std::error_code ec;
    std::filesystem::remove_all(root(), ec);
    benchmark::Shutdown();
    return 0;
}

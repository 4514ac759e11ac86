// The SQL plan database against SQLite and the PostgreSQL server of the test command: a fixture
// unit with interleaved compartments, a row with ODD 0, two compartments of one number and NULLs
// walked to the end against its golden dump; the login loop; a missing column.

#include "tests/import/sql_unit_fixtures.h"

#include <optional>

#include "import/import_messages.h"
#include "import/sql_plan_database.h"
#include "model/model_messages.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "sources/source_kinds.h"

namespace ruxa::testing {
namespace {

struct UnitUnderTest {
    ScriptedUnitLists lists{{{"101", "1"}}};
    TLesniCelek unit;
    UnitUnderTest() { unit.SetDataKind(DataKindAliasDatabase); }
    ~UnitUnderTest() { closeSqlLoaderConnections(); }
};

class PlanDatabase : public ::testing::TestWithParam<Backend> {};

TEST_P(PlanDatabase, EveryCompartmentOfTheUnitLoadsInKeyOrderAsTheGoldenDump) {
    SqlFixture f(GetParam(), SqlPlanDatabase::kAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillPlanUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    UnitUnderTest u;
    const std::string dump = dumpWalk(u.unit);
    // The alias's user name was offered, with an empty password.
    ASSERT_EQ(login.offered.size(), 1u);
    EXPECT_EQ(login.offered[0].userName, f.user());
    EXPECT_EQ(login.offered[0].alias, "LHP");
    EXPECT_EQ(login.offered[0].password, "");
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    expectSqlGolden(dump, "sql_plan/expected.txt");
    EXPECT_TRUE(f.passwordInNoFile());
}

// A DREVINA row of a species its storey holds already is told with its table and the species, and
// left out: the unit loads as without it.
TEST_P(PlanDatabase, ASpeciesRowAgainInItsStoreyIsToldWithItsTableAndLoadedOnce) {
    SqlFixture f(GetParam(), SqlPlanDatabase::kAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillPlanUnit(f);
    const Row storey = standKey(1, 0, "a", "1") +
                       Row{{"PSK", NormalizeDesignationPath("1a")}, {"ETAZ", NormalizedDesignation("1")}};
    f.row("DREVINA", storey + Row{{"DR_ZKR", "SM"}, {"ZAST", int64_t{80}}, {"DR_ZAS_CEL", int64_t{697}}});
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    UnitUnderTest u;
    const std::string dump = dumpWalk(u.unit);
    expectSqlGolden(dump, "sql_plan/expected.txt");
    const std::string told = import_messages::InTable(
        "DREVINA", model_messages::RepeatedSpecies("Porost: 1a1 Skup:  1a Etáž:  1  Drev: SM"));
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_NE(dialogs.texts().front().find(told), std::string::npos) << dialogs.texts().front();
}

TEST_P(PlanDatabase, AFailedLoginIsToldAndAskedAgainWithTheEntriesKeptAndACancelOpensNothing) {
    SqlFixture f(GetParam(), SqlPlanDatabase::kAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillPlanUnit(f);
    // An alias whose database cannot be opened by either back end.
    SqlAlias broken = f.alias();
    broken.name = "Spatny";
    broken.databaseName = f.dir().file("chybi/slozka/plan.sqlite");
    if (GetParam() == Backend::PostgreSQL) broken.databaseName = "ruxa_neni_taková";
    writeAlias(broken);
    {
        ScriptedDialogs dialogs;
        ScriptedLogin login({{"Spatny", "", f.password()}, {"LHP", "", f.password()}});
        SqlPlanDatabase db;
        ASSERT_TRUE(db.OpenLHCList());
        ASSERT_EQ(login.offered.size(), 2u);
        EXPECT_EQ(login.offered[1].alias, "Spatny"); // the entries of the failed attempt are kept
        EXPECT_EQ(login.offered[1].password, f.password());
        // One box: the Czech sentence, the reason after it (on SQLite the program's own, the file
        // missing; on PostgreSQL the driver's).
        const std::vector<std::string> texts = dialogs.texts();
        ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
        if (GetParam() == Backend::SQLite)
            EXPECT_EQ(texts[0], import_messages::ConnectFailed(
                                    import_messages::DatabaseFileMissing(broken.databaseName), false));
        EXPECT_EQ(texts[0].rfind(import_messages::ConnectFailed("", true), 0), 0u) << texts[0];
        EXPECT_GT(texts[0].size(), import_messages::ConnectFailed("", true).size()) << texts[0];
        EXPECT_TRUE(db.connection()->inTransaction());
        ASSERT_EQ(db.Units().size(), 2u);
        EXPECT_EQ(db.Units()[0].lhcKod, "101");
    }
    {
        ScriptedDialogs dialogs;
        ScriptedLogin login({});
        UnitUnderTest u;
        u.unit.LoadFirstCompartment();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{import_messages::ListNotOpened()});
        EXPECT_EQ(u.unit.GetLHC()->GetOddeleni(), nullptr);
        EXPECT_TRUE(u.unit.IsEndOfData());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PlanDatabase, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         backendName);

// The server drops the unit's connection after its header was read: table 1 and the title sheet
// read the header again and keep it, with no login and no message; the next walk connects again
// with one login.
TEST(PlanDatabaseConnectionOnPostgreSQL,
     AHeaderReadBeforeTheServerDroppedTheConnectionIsKeptAndNothingIsAsked) {
    SqlFixture f(Backend::PostgreSQL, SqlPlanDatabase::kAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillPlanUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}, {"", "", f.password()}});
    UnitUnderTest u;
    u.unit.LoadLHCHeader();
    ASSERT_EQ(u.unit.GetLHC()->LHC_NAZ, "Horní Les");
    dropOtherConnections(f);
    for (int view = 0; view < 2; ++view) u.unit.LoadLHCHeader();
    EXPECT_EQ(u.unit.GetLHC()->LHC_NAZ, "Horní Les");
    EXPECT_EQ(u.unit.GetLHC()->LHP_OD, "1.1.2021");
    EXPECT_EQ(login.offered.size(), 1u);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    u.unit.RestartLoading();
    EXPECT_EQ(login.offered.size(), 2u);
    ASSERT_NE(u.unit.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_FALSE(u.unit.WalkRefused);
}

TEST(PlanDatabaseRows, AMissingColumnIsNamedTheCompartmentIsNotAddedAndTheWalkEnds) {
    // Without KATEGORIE the first compartment fails; with a row of compartment 2 only, the walk
    // fails there, after compartments 0, 1/0 and 1/5.
    for (const int64_t failing : {int64_t{0}, int64_t{2}}) {
        SCOPED_TRACE("PREKRYV row in compartment " + std::to_string(failing));
        SqlFixture f(Backend::SQLite, SqlPlanDatabase::kAlias);
        fillPlanUnit(f);
        f.writer().run("DROP TABLE PREKRYV");
        f.table("PREKRYV",
                {"LHC_KOD int", "LHC_KOD_ID int", "ODD int", "ODD_ID int", "DIL text", "POR text"});
        f.row("PREKRYV", standKey(failing, 0, "a", "1"));
        ScriptedDialogs dialogs;
        ScriptedLogin login({{"", "", f.password()}});
        UnitUnderTest u;
        u.unit.LoadFirstCompartment();
        int steps = 0;
        for (; steps < 10 && !u.unit.IsEndOfData(); ++steps) u.unit.LoadNextCompartment(false);
        EXPECT_EQ(steps, failing == 0 ? 0 : 3);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{import_messages::LoadFailed(
                                       import_messages::FieldNotFound("PREKRYV", "KATEGORIE"), "", false)});
        // No compartment stays current: not 1/5 before the failing step either, which a walker
        // would take twice.
        EXPECT_EQ(u.unit.GetLHC()->GetOddeleni(), nullptr);
    }
}

TEST(PlanDatabaseRows, ARestartedWalkListsTheCompartmentsOfTheUnitChosenAfterTheListWasFirstBuilt) {
    SqlFixture f(Backend::SQLite, SqlPlanDatabase::kAlias);
    fillPlanUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    UnitUnderTest u;
    u.unit.RestartLoading();
    EXPECT_EQ(u.unit.GetCompartmentList(), (std::vector<std::string>{"  0", "  1", "  2"}));
    EXPECT_EQ(u.unit.GetLHC()->GetOddeleni()->GetODD(), 0);
}

TEST(PlanDatabaseRows, AMistypedAliasIsToldAndAskedAgainAndMakesNoDatabaseFile) {
    SqlFixture f(Backend::SQLite, SqlPlanDatabase::kAlias);
    fillPlanUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"LPH", "", f.password()}, {"LHP", "", f.password()}});
    UnitUnderTest u;
    u.unit.LoadFirstCompartment();
    // An alias that the alias file does not name stands for a file in the user's folder.
    const std::string stray = joinPath(userDataDir(), "LPH.sqlite");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Databázi nelze připojit. Zkuste to znovu. Soubor "
                                                        "databáze \"" +
                                                        stray + "\" neexistuje."});
    EXPECT_FALSE(std::filesystem::exists(stray));
    ASSERT_EQ(login.offered.size(), 2u);
    EXPECT_EQ(login.offered[1].alias, "LPH");
    ASSERT_NE(u.unit.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_EQ(u.unit.GetLHC()->LHC_NAZ, "Horní Les");
}

// A stored database path is found in any letter case, and the file found is opened: no second,
// empty database is made under the spelling of the alias. The driver name of the alias file is
// taken in any letter case as well. The per-user folder is one of the test's own.
TEST(PlanDatabaseRows, AnAliasInAnotherLetterCaseOpensTheExistingFile) {
    struct OwnUserFolder {
        TempDir dir;
        std::optional<std::string> old;
        OwnUserFolder() {
            if (const char* v = std::getenv("XDG_DATA_HOME")) old = v;
            ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        }
        ~OwnUserFolder() {
            if (old)
                ::setenv("XDG_DATA_HOME", old->c_str(), 1);
            else
                ::unsetenv("XDG_DATA_HOME");
        }
    } user;
    const std::string folder = joinPath(userDataDir(), "velikost_pismen");
    std::filesystem::create_directories(folder);
    SqlAlias alias;
    alias.name = "Pismena";
    alias.databaseName = joinPath(folder, "Plan.sqlite");
    SqlConnection::open(alias, "", "", SqliteFile::MayCreate)->run("CREATE TABLE T (A INTEGER)");
    alias.driver = "qsqlite";
    alias.databaseName = joinPath(folder, "PLAN.SQLITE");
    writeAlias(alias);
    auto c = SqlConnection::open(readAlias("pismena"), "", "");
    EXPECT_NO_THROW(c->run("SELECT A FROM T"));
    c.reset();
    EXPECT_EQ(listFolder(folder), std::vector<std::string>{"Plan.sqlite"});
}

TEST(PlanDatabaseRows, AUnitWithoutStandsGivesOneEmptyCompartmentAndTheWalkEnds) {
    SqlFixture f(Backend::SQLite, SqlPlanDatabase::kAlias);
    createPlanSchema(f);
    f.row("LHC", {{"LHC_KOD", int64_t{101}},
                  {"LHC_KOD_ID", int64_t{1}},
                  {"ETAT_TO", int64_t{80}},
                  {"ETAT_TC", int64_t{50}}});
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    UnitUnderTest u;
    u.unit.LoadFirstCompartment();
    ASSERT_NE(u.unit.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_EQ(u.unit.GetLHC()->GetOddeleni()->GetODD(), 0);
    // ETAT_TC - ETAT_TO is below 0, which no felling is: told, and ETAT_TV keeps 0.
    EXPECT_EQ(u.unit.GetLHC()->ETAT_TO, 80);
    EXPECT_EQ(u.unit.GetLHC()->ETAT_TV, 0);
    EXPECT_TRUE(u.unit.IsEndOfData());
}

} // namespace
} // namespace ruxa::testing

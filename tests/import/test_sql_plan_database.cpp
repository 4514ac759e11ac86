// The SQL plan database against SQLite and the PostgreSQL server of the test command: a fixture
// unit with interleaved compartments, a row with ODD 0, two compartments of one number and NULLs
// walked to the end against its golden dump; the login loop; a missing column.

#include "tests/import/sql_test_support.h"

#include <optional>

#include "codelists/common_helpers.h"
#include "import/import_messages.h"
#include "import/sql_plan_database.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "sources/source_kinds.h"

namespace ruxa::testing {
namespace {

// The schema as the loaders use it.
void createPlanSchema(SqlFixture& f) {
    const std::vector<std::string> stand = {"LHC_KOD int", "LHC_KOD_ID int", "ODD int",
                                            "ODD_ID int",  "DIL text",       "POR text"};
    auto plus = [&](std::vector<std::string> more) {
        std::vector<std::string> c = stand;
        c.insert(c.end(), more.begin(), more.end());
        return c;
    };
    f.table("LHC", {"LHC_KOD int", "LHC_KOD_ID int", "LHC_NAZ text", "LHP_OD text", "LHP_DO text",
                    "ETAT_TO int", "ETAT_TC int"});
    f.table("POROST",
            plus({"MAJ_KOD text", "LES_OBL text", "PAS_OHR text", "OLH text", "OR_UR1_KOD text",
                  "OR_UR2_KOD text", "OR_UR3_KOD text", "HIST_ROZD text", "POR_TEXT text", "HIST_LHC int",
                  "HIST_LHPOD text", "KATEG_ST text", "DRUH_UZIV_ST int", "TER_SK_POR_ST text"}));
    f.table("POROST_SKUP",
            plus({"PSK text", "KVAL_P int", "LES_URAD int", "SLT text", "TER_TYP text", "PSK_P0 dec",
                  "PSK_V dec", "PSK_P dec", "LT text", "PRIB_VZD int", "PSK_TEXT text"}));
    f.table("ETAZ", plus({"PSK text",      "ETAZ text",     "HOSP_TV text",   "ETAZ_PS dec", "ETAZ_PP dec",
                          "VEK int",       "ZAKM int",      "HS int",         "OBMYTI int",  "OBN_DOBA int",
                          "PRO_P dec",     "PRO_NAL text",  "PRO_POC int",    "TV_P dec",    "TV_NAL text",
                          "TV_POC int",    "TO_P dec",      "TO_DUVOD text",  "TO_NAL text", "TVYB_P dec",
                          "TVYB_NAL text", "ZP_TEZ_ST int", "TER_TYP_ST int", "NALEH_ST int"}));
    f.table("DREVINA", plus({"PSK text", "ETAZ text", "DR_ZKR text", "DR_PUVOD text", "IMISE text",
                             "GEN_KLAS text", "VYB_STR text", "ZAST int", "VYSKA int", "TLOUSTKA int",
                             "BON_R int", "BON_A int", "DR_ZAS_HA int", "DR_ZAS_CEL int", "DR_KVAL text",
                             "DR_TV int", "DR_TO int", "OBJ_SOUSI int"}));
    f.table("SKODY",
            plus({"PSK text", "ETAZ text", "DR_ZKR text", "POSKOZ_D int", "POSKOZ_R int", "POSKOZ_ST int"}));
    f.table("DREV_ZALES",
            plus({"PSK text", "ETAZ text", "ZAL_DR text", "ZAL_DRUH text", "ZAL_DR_P int", "ZAL_P dec"}));
    f.table("PREKRYV", plus({"KATEGORIE text"}));
    f.table("BEZLESI", plus({"BZL int", "BZL_ID int", "KVAL_P int", "KU_KOD int", "BZL_P0 dec", "BZL_V dec",
                             "BZL_P dec", "BZL_DRUH text", "BZL_VYUZ text"}));
    f.table("JINE_POZ",
            plus({"JP int", "JP_ID int", "KU_KOD int", "KVAL_P int", "DRUH_POZ text", "LES_URAD int",
                  "JP_P0 dec", "JP_V dec", "JP_P dec", "JP_DRUH text", "JP_VYUZ text"}));
}

using Row = std::vector<std::pair<std::string, SqlValue>>;

Row standKey(int64_t odd, int64_t oddId, const std::string& dil, const std::string& por, int64_t unit = 101) {
    return {{"LHC_KOD", unit}, {"LHC_KOD_ID", int64_t{1}}, {"ODD", odd}, {"ODD_ID", oddId}, {"DIL", dil},
            {"POR", por}};
}

Row operator+(Row a, const Row& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Unit 101/1. POROST rows in this insertion order (the database order): 2/0 a1, 1/0 a1, 2/0 b1,
// 0/0 a1, 1/5 a2, and unit 102's 1/0 a1, which must never show. Compartment 1/0 a1 carries
// every level below the stand; 2/0 b1 is a row of NULLs but its key.
void fillPlanUnit(SqlFixture& f) {
    createPlanSchema(f);
    f.row("LHC", {{"LHC_KOD", int64_t{101}},
                  {"LHC_KOD_ID", int64_t{1}},
                  {"LHC_NAZ", "Horní Les"},
                  {"LHP_OD", "2021"},
                  {"LHP_DO", "2030"},
                  {"ETAT_TO", int64_t{300}},
                  {"ETAT_TC", int64_t{500}}});
    f.row("LHC", {{"LHC_KOD", int64_t{102}}, {"LHC_KOD_ID", int64_t{1}}, {"LHC_NAZ", "Jiný"}});
    const Row full = {{"MAJ_KOD", "0012"},   {"LES_OBL", "16"},    {"PAS_OHR", "a"},
                      {"OLH", "3"},          {"OR_UR1_KOD", "11"}, {"OR_UR2_KOD", "22"},
                      {"OR_UR3_KOD", "33"},  {"HIST_ROZD", "H"},   {"HIST_LHC", int64_t{7}},
                      {"HIST_LHPOD", "x"},   {"KATEG_ST", "10"},   {"DRUH_UZIV_ST", int64_t{2}},
                      {"TER_SK_POR_ST", "T"}};
    f.row("POROST", standKey(2, 0, "a", "1") + Row{{"POR_TEXT", "druhé"}, {"MAJ_KOD", "5"}});
    f.row("POROST", standKey(1, 0, "a", "1") + full + Row{{"POR_TEXT", "text porostu"}});
    f.row("POROST", standKey(2, 0, "b", "1"));
    f.row("POROST", standKey(0, 0, "a", "1") + Row{{"POR_TEXT", "nulté"}});
    f.row("POROST", standKey(1, 5, "a", "2") + Row{{"POR_TEXT", "stejné číslo, jiné ODD_ID"}});
    f.row("POROST", standKey(1, 0, "a", "1", 102) + Row{{"POR_TEXT", "cizí LHC"}});

    // The codes as the model's setters hold them: the child queries key by them.
    const std::string psk = NormalizeDesignationPath("1a");
    const std::string etaz = NormalizedDesignation("1");
    const Row s = standKey(1, 0, "a", "1");
    f.row("POROST_SKUP", s + Row{{"PSK", psk},
                                 {"KVAL_P", int64_t{1}},
                                 {"LES_URAD", int64_t{4}},
                                 {"SLT", "3K"},
                                 {"TER_TYP", "A"},
                                 {"PSK_P0", 2.5},
                                 {"PSK_V", 2.4},
                                 {"PSK_P", 2.25},
                                 {"LT", "k"},
                                 {"PRIB_VZD", int64_t{3}},
                                 {"PSK_TEXT", "skupina"}});
    f.row("ETAZ", s + Row{{"PSK", psk},
                          {"ETAZ", etaz},
                          {"HOSP_TV", "V"},
                          {"ETAZ_PS", 0.9},
                          {"ETAZ_PP", 2.25},
                          {"VEK", int64_t{45}},
                          {"ZAKM", int64_t{9}},
                          {"HS", int64_t{45}},
                          {"OBMYTI", int64_t{100}},
                          {"OBN_DOBA", int64_t{20}},
                          {"PRO_P", 1.5},
                          {"PRO_NAL", "1"},
                          {"PRO_POC", int64_t{2}},
                          {"TV_P", 2.0},
                          {"TV_NAL", "2"},
                          {"TV_POC", int64_t{1}},
                          {"TO_P", 0.5},
                          {"TO_DUVOD", "5"},
                          {"TO_NAL", "3"},
                          {"TVYB_P", 0.25},
                          {"TVYB_NAL", "4"},
                          {"ZP_TEZ_ST", int64_t{1}},
                          {"TER_TYP_ST", int64_t{2}},
                          {"NALEH_ST", int64_t{3}}});
    const Row e = s + Row{{"PSK", psk}, {"ETAZ", etaz}};
    f.row("DREVINA", e + Row{{"DR_ZKR", "SM"},
                             {"DR_PUVOD", "A"},
                             {"IMISE", "B"},
                             {"GEN_KLAS", "C"},
                             {"VYB_STR", "D"},
                             {"ZAST", int64_t{80}},
                             {"VYSKA", int64_t{22}},
                             {"TLOUSTKA", int64_t{26}},
                             {"BON_R", int64_t{2}},
                             {"BON_A", int64_t{28}},
                             {"DR_ZAS_HA", int64_t{310}},
                             {"DR_ZAS_CEL", int64_t{697}},
                             {"DR_KVAL", "1"},
                             {"DR_TV", int64_t{40}},
                             {"DR_TO", int64_t{0}},
                             {"OBJ_SOUSI", int64_t{12}}});
    f.row("DREVINA", e + Row{{"DR_ZKR", "BK"}, {"ZAST", int64_t{20}}});
    f.row("SKODY", e + Row{{"DR_ZKR", "SM"},
                           {"POSKOZ_D", int64_t{2}},
                           {"POSKOZ_R", int64_t{30}},
                           {"POSKOZ_ST", int64_t{1}}});
    f.row("SKODY", e + Row{{"DR_ZKR", "BK"}, {"POSKOZ_D", int64_t{5}}, {"POSKOZ_R", int64_t{10}}});
    f.row("DREV_ZALES",
          e + Row{{"ZAL_DR", "DB"}, {"ZAL_DRUH", "U"}, {"ZAL_DR_P", int64_t{100}}, {"ZAL_P", 0.3}});
    f.row("PREKRYV", s + Row{{"KATEGORIE", "10"}});
    f.row("PREKRYV", s + Row{{"KATEGORIE", "32a"}});
    f.row("BEZLESI", s + Row{{"BZL", int64_t{1}},
                             {"BZL_ID", int64_t{0}},
                             {"KVAL_P", int64_t{1}},
                             {"KU_KOD", int64_t{612345}},
                             {"BZL_P0", 0.2},
                             {"BZL_V", 0.19},
                             {"BZL_P", 0.18},
                             {"BZL_DRUH", "LP"},
                             {"BZL_VYUZ", "cesta"}});
    f.row("JINE_POZ", s + Row{{"JP", int64_t{3}},
                              {"JP_ID", int64_t{0}},
                              {"KU_KOD", int64_t{612345}},
                              {"KVAL_P", int64_t{2}},
                              {"DRUH_POZ", "7"},
                              {"LES_URAD", int64_t{5}},
                              {"JP_P0", 0.1},
                              {"JP_V", 0.11},
                              {"JP_P", 0.12},
                              {"JP_DRUH", "VO"},
                              {"JP_VYUZ", "voda"}});
}

struct UnitUnderTest {
    TLesniCelek unit;
    UnitUnderTest() {
        unit.SetDataKind(DataKindAliasDatabase);
        setSqlUnitChooser([] { return std::optional<SqlUnitKey>(SqlUnitKey{"101", "1"}); });
    }
    ~UnitUnderTest() {
        closeSqlLoaderConnections();
        setSqlUnitChooser({});
    }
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
    expectGolden(dump, "sql_plan/expected.txt");
    EXPECT_TRUE(f.passwordInNoFile());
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
        ASSERT_EQ(dialogs.events.size() >= 2, true);
        const std::vector<std::string> texts = dialogs.texts();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_FALSE(texts[0].empty()); // the driver's error
        EXPECT_EQ(texts[1], import_messages::ConnectRetry());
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
                                       import_messages::FieldNotFound("PREKRYV", "KATEGORIE"))});
        TOddeleni* last = u.unit.GetLHC()->GetOddeleni();
        if (failing == 0) {
            EXPECT_EQ(last, nullptr);
        } else {
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->GetODD(), 1);
            EXPECT_EQ(last->RId, 5);
        }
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
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Soubor databáze \"" + stray + "\" neexistuje.",
                                                         "Databázi nelze připojit. Zkuste to znovu."}));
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
    EXPECT_EQ(u.unit.GetLHC()->ETAT_TV, -30); // ETAT_TC - ETAT_TO
    EXPECT_TRUE(u.unit.IsEndOfData());
}

} // namespace
} // namespace ruxa::testing

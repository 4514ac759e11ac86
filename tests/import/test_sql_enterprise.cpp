// The enterprise database against SQLite and the PostgreSQL server of the test command: the T_*
// fixture walked over every compartment against its golden dump (raw PSK and ETAZ kept for the
// child keys, the group designation rebuilt from its storeys, the storey's MZD not taken from
// OBN_DOBA), a unit missing from T_LHC refused, the MZD column read when there is one, and the
// unit's form holding the one connection from the unit's first request until the unit goes.

#include "tests/import/sql_unit_fixtures.h"

#include <QSqlDatabase>
#include <QVariant>

#include "import/enterprise_db_form.h"
#include "import/import_messages.h"
#include "import/sql_enterprise.h"
#include "model/model_messages.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_navigation.h"
#include "platform/dialogs.h"
#include "sources/source_kinds.h"

namespace ruxa::testing {
namespace {

// A unit of kind 9 whose planner picks the given unit from the unit list.
struct EnterpriseUnit {
    ScriptedUnitLists lists;
    TLesniCelek unit;
    EnterpriseUnit(const std::string& lhcKod, const std::string& lhcId) : lists({{lhcKod, lhcId}}) {
        unit.SetDataKind(DataKindEnterpriseOracle);
    }
    ~EnterpriseUnit() { closeSqlLoaderConnections(); }
};

class EnterpriseDatabase : public ::testing::TestWithParam<Backend> {};

TEST_P(EnterpriseDatabase, EveryCompartmentOfTheUnitLoadsAsTheGoldenDump) {
    SqlFixture f(GetParam(), kEnterpriseAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillEnterpriseUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    EnterpriseUnit u("201", "7");
    const std::string dump = dumpWalk(u.unit);
    EXPECT_EQ(u.unit.GetCompartmentList(), (std::vector<std::string>{"  1", "  3"}));
    ASSERT_EQ(login.offered.size(), 1u);
    EXPECT_EQ(login.offered[0].alias, "Qst");
    EXPECT_EQ(login.offered[0].userName, f.user()); // from the alias file, which holds no password
    EXPECT_EQ(login.offered[0].password, "");
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    expectSqlGolden(dump, "sql_enterprise/expected.txt");
    EXPECT_TRUE(f.passwordInNoFile());
}

// A T_DREVIN row of a species its storey holds already (living, as the row before) is told with its table
// and the species, and left out: the unit loads as without it.
TEST_P(EnterpriseDatabase, ASpeciesRowAgainInItsStoreyIsToldWithItsTableAndLoadedOnce) {
    SqlFixture f(GetParam(), kEnterpriseAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillEnterpriseUnit(f);
    const Row storey = enterpriseKey(1, "a", "1", 12) + Row{{"PSK", "01a"}, {"ETAZ", "01"}};
    f.row("T_DREVIN", storey + Row{{"DR_ZKR", "BK"}, {"PROC_SOUS", int64_t{2}}, {"ZAST", int64_t{30}}});
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    EnterpriseUnit u("201", "7");
    const std::string dump = dumpWalk(u.unit);
    expectSqlGolden(dump, "sql_enterprise/expected.txt");
    const std::string told = import_messages::InTable(
        "T_DREVIN", model_messages::RepeatedSpecies("Porost: 1a1 Skup:  Etáž:  1  Drev: BK"));
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_NE(dialogs.texts().front().find(told), std::string::npos) << dialogs.texts().front();
}

TEST_P(EnterpriseDatabase, AUnitMissingFromTheHeaderTableIsToldAndNothingIsLoaded) {
    SqlFixture f(GetParam(), kEnterpriseAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillEnterpriseUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    EnterpriseUnit u("999", "0");
    u.unit.RestartLoading();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{import_messages::EnterpriseUnitMissing("999", "0")});
    EXPECT_EQ(u.unit.GetLHC()->GetOddeleni(), nullptr); // not compartment 5 of LHC_ID 0
    EXPECT_TRUE(u.unit.GetCompartmentList().empty());
    EXPECT_TRUE(u.unit.IsEndOfData());
    EXPECT_TRUE(u.unit.WalkRefused);
    // The refused pick is not kept: the next walk shows the list again, and nothing chosen there is
    // the planner's cancel, not a unit the database lacks: nothing more is told.
    u.unit.RestartLoading();
    EXPECT_EQ(u.lists.shown, 2);
    EXPECT_EQ(dialogs.texts().size(), 1u);
    EXPECT_TRUE(u.unit.WalkRefused);
    EXPECT_EQ(u.unit.GetLHC()->GetOddeleni(), nullptr);
}

// Detected from its name, the unit picked from the list on the first request: the header, the
// compartment list and every compartment come through the unit's form, whose connection asks the
// login once and goes with the unit; a restart asks for nothing. The next unit makes a connection
// and a pick of its own.
TEST_P(EnterpriseDatabase, TheUnitsFormHoldsItsOneConnectionUntilTheUnitGoes) {
    SqlFixture f(GetParam(), kEnterpriseAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillEnterpriseUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}, {"", "", f.password()}});
    ScriptedUnitLists lists({{"201", "7"}, {"201", "7"}});
    auto unit = std::make_unique<TLesniCelek>();
    unit->DetectDataSource(false, f.dir().file("Qst-Oracle"), false, false);
    ASSERT_EQ(unit->GetDataKind(), DataKindEnterpriseOracle);
    unit->LoadLHCHeader();
    for (int walk = 0; walk < 2; ++walk) {
        unit->RestartLoading();
        EXPECT_EQ(unit->GetLHC()->LHC_KOD, 201);
        EXPECT_EQ(unit->GetLHC()->LHC_KOD_ID, 7);
        EXPECT_EQ(unit->GetLHC()->LHC_NAZ, "Podnikový celek");
        EXPECT_EQ(unit->GetCompartmentList(), (std::vector<std::string>{"  1", "  3"}));
        while (!unit->IsEndOfData()) unit->LoadNextCompartment(false);
        ASSERT_NE(unit->GetLHC()->GetOddeleni(), nullptr);
        EXPECT_EQ(unit->GetLHC()->GetOddeleni()->GetODD(), 3);
    }
    EXPECT_EQ(login.offered.size(), 1u);
    EXPECT_EQ(lists.shown, 1);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();

    auto* form = dynamic_cast<TFOraQst*>(unit->GetOraQstForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(unit->GetOraQstForm(), form);
    EXPECT_EQ(form->caption(), "FOraQst");
    EXPECT_EQ(form->LHC_ID, "7");
    ASSERT_TRUE(form->connected());
    EXPECT_EQ(form->Qst_Database()->connectionName(), "Qst_ORAC");
    EXPECT_EQ(form->Qst_Database()->userName(), f.user());
    unit.reset();
    EXPECT_FALSE(QSqlDatabase::contains("Qst_ORAC"));

    TLesniCelek next;
    next.SetDataKind(DataKindEnterpriseOracle);
    next.LoadFirstCompartment();
    EXPECT_EQ(login.offered.size(), 2u);
    EXPECT_EQ(lists.shown, 2);
    ASSERT_NE(next.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_EQ(next.GetLHC()->GetOddeleni()->GetODD(), 1);
    EXPECT_TRUE(static_cast<TFOraQst*>(next.GetOraQstForm())->connected());
    EXPECT_TRUE(f.passwordInNoFile());
}

// A connection that cannot be made (SQLite: the database file is missing; PostgreSQL: a wrong
// password) is told in one box, the Czech sentence with the reason after it, and the login is
// asked again, as the plan database asks it; a walk whose login is then cancelled says that the
// database will not be opened and is refused. A login that connects loads the unit.
TEST_P(EnterpriseDatabase, AConnectionThatFailsIsToldAndTheLoginAskedAgainUntilItConnectsOrIsCancelled) {
    SqlFixture f(GetParam(), kEnterpriseAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillEnterpriseUnit(f);
    std::string password = f.password();
    const SqlAlias good = f.alias();
    if (GetParam() == Backend::SQLite) {
        SqlAlias missing = f.alias();
        missing.databaseName = f.dir().file("chybi.sqlite");
        writeAlias(missing);
    } else {
        password = "spatne-heslo";
    }
    const std::string failed = import_messages::ConnectFailed("", GetParam() == Backend::PostgreSQL);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", password}, {"", "", password}});
    EnterpriseUnit u("201", "7");
    u.unit.RestartLoading();
    EXPECT_EQ(login.offered.size(), 3u);
    const std::vector<std::string> told = dialogs.texts();
    ASSERT_EQ(told.size(), 3u) << ::testing::PrintToString(told);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(told[i].rfind(failed, 0), 0u) << told[i];
        EXPECT_GT(told[i].size(), failed.size()) << told[i];
    }
    EXPECT_EQ(told[2], import_messages::EnterpriseNotOpened());
    EXPECT_TRUE(u.unit.WalkRefused);
    EXPECT_EQ(u.lists.shown, 0);
    EXPECT_EQ(u.unit.GetLHC()->GetOddeleni(), nullptr);

    writeAlias(good);
    dialogs.events.clear();
    ScriptedLogin again({{"", "", "spatne-heslo"}, {"", "", f.password()}});
    u.unit.RestartLoading();
    EXPECT_EQ(again.offered.size(), GetParam() == Backend::SQLite ? 1u : 2u);
    EXPECT_EQ(dialogs.texts().size(), GetParam() == Backend::SQLite ? 0u : 1u)
        << ::testing::PrintToString(dialogs.texts());
    ASSERT_NE(u.unit.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_EQ(u.unit.GetLHC()->GetOddeleni()->GetODD(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, EnterpriseDatabase,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), backendName);

// The server drops the unit's connection (its backend terminated from another connection): the
// next walk opens a new one under the same name with one login and loads compartment 1 again.
TEST(EnterpriseConnectionOnPostgreSQL, AConnectionTheServerDroppedIsReplacedWithOneLogin) {
    SqlFixture f(Backend::PostgreSQL, kEnterpriseAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillEnterpriseUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}, {"", "", f.password()}});
    EnterpriseUnit u("201", "7");
    u.unit.RestartLoading();
    ASSERT_NE(u.unit.GetLHC()->GetOddeleni(), nullptr);
    auto* form = static_cast<TFOraQst*>(u.unit.GetOraQstForm());
    dropOtherConnections(f);
    // The walk goes on from the dead connection and fails there.
    u.unit.LoadNextCompartment(false);
    const size_t told = dialogs.texts().size();
    EXPECT_GE(told, 1u);
    u.unit.RestartLoading();
    EXPECT_EQ(login.offered.size(), 2u);
    EXPECT_EQ(dialogs.texts().size(), told) << dialogs.lastText();
    ASSERT_NE(u.unit.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_EQ(u.unit.GetLHC()->GetOddeleni()->GetODD(), 1);
    EXPECT_EQ(u.unit.GetCompartmentList(), (std::vector<std::string>{"  1", "  3"}));
    EXPECT_EQ(u.lists.shown, 1);
    EXPECT_TRUE(form->connected());
}

// After the header was read the server drops the connection: table 1 and the title sheet keep the
// header, with no login and no message; the next walk connects again with one login.
TEST(EnterpriseConnectionOnPostgreSQL,
     AHeaderReadBeforeTheServerDroppedTheConnectionIsKeptAndNothingIsAsked) {
    SqlFixture f(Backend::PostgreSQL, kEnterpriseAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillEnterpriseUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}, {"", "", f.password()}});
    EnterpriseUnit u("201", "7");
    u.unit.LoadLHCHeader();
    const std::string name = u.unit.GetLHC()->LHC_NAZ;
    ASSERT_FALSE(name.empty());
    dropOtherConnections(f);
    for (int view = 0; view < 2; ++view) u.unit.LoadLHCHeader();
    EXPECT_EQ(u.unit.GetLHC()->LHC_NAZ, name);
    EXPECT_EQ(login.offered.size(), 1u);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    u.unit.RestartLoading();
    EXPECT_EQ(login.offered.size(), 2u);
    ASSERT_NE(u.unit.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_EQ(u.lists.shown, 1);
}

TEST(EnterpriseStoreys, TheShareOfSoilImprovingSpeciesComesFromAnMzdColumnAndNeverFromTheRegenerationPeriod) {
    for (bool withMzd : {false, true}) {
        SCOPED_TRACE(withMzd ? "with MZD" : "without MZD");
        SqlFixture f(Backend::SQLite, kEnterpriseAlias);
        fillEnterpriseUnit(f, withMzd);
        ScriptedDialogs dialogs;
        ScriptedLogin login({{"", "", f.password()}});
        EnterpriseUnit u("201", "7");
        u.unit.LoadFirstCompartment();
        TPorostniSkupina* group = CurrentStandGroupOfUnit(*u.unit.GetLHC());
        ASSERT_NE(group, nullptr);
        auto* storey =
            dynamic_cast<TEtaz*>(group->GetEtazMN()->ElementByName(group->GetEtazMN()->PrefixedName(" 1 ")));
        ASSERT_NE(storey, nullptr);
        EXPECT_EQ(storey->ETAZ_nactene, "01");
        EXPECT_EQ(storey->OBN_DOBA, 10);
        EXPECT_EQ(storey->MZD, withMzd ? 35 : -1);
    }
}

TEST(EnterpriseStoreys, ACancelledLoginIsToldAndLoadsNothing) {
    SqlFixture f(Backend::SQLite, kEnterpriseAlias);
    fillEnterpriseUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({});
    EnterpriseUnit u("201", "7");
    u.unit.RestartLoading();
    EXPECT_EQ(login.offered.size(), 1u);
    EXPECT_EQ(u.lists.shown, 0);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{import_messages::EnterpriseNotOpened()});
    EXPECT_EQ(u.unit.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_TRUE(u.unit.IsEndOfData());
    EXPECT_TRUE(u.unit.WalkRefused);
}

// The four name lookups of the form on the code tables, the compared values bound as parameters.
TEST(EnterpriseForm, NameLookupsOnTheCodeTables) {
    SqlFixture f(Backend::SQLite, kEnterpriseAlias);
    f.table("C_054", {"LHC_ID int", "KOD text", "JMENO text"});
    f.table("C_MAJ", {"LHC_ID int", "MAJ_KOD text", "MAJ_DRUH text", "MAJ_NAZ text"});
    f.table("C_ORG_UR", {"KOD text", "LHC_ID int", "PORADI text", "POPIS text"});
    f.table("C_KU", {"KOD text", "POPIS text"});
    f.row("C_054", {{"LHC_ID", int64_t{7}}, {"KOD", "12"}, {"JMENO", "Novák Jan"}});
    f.row("C_054", {{"LHC_ID", int64_t{8}}, {"KOD", "12"}, {"JMENO", "Jiný hajný"}});
    f.row("C_MAJ", {{"LHC_ID", int64_t{7}}, {"MAJ_KOD", "101"}, {"MAJ_DRUH", "2"}, {"MAJ_NAZ", "Soukromý"}});
    f.row("C_ORG_UR", {{"KOD", "3"}, {"LHC_ID", int64_t{7}}, {"PORADI", "2"}, {"POPIS", "Polesí Řečice"}});
    f.row("C_KU", {{"KOD", "612345"}, {"POPIS", "Křižanov"}});
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    TFOraQst form;
    EXPECT_EQ(form.LookupCadastre("612345"), "-612345-"); // not connected yet
    ASSERT_TRUE(form.Connect());
    form.LHC_ID = "7";
    EXPECT_EQ(form.LookupForestManager("12"), "Novák Jan");
    EXPECT_EQ(form.LookupForestManager("13"), "-13-");
    EXPECT_EQ(form.LookupOwner("101", "2"), "Soukromý");
    EXPECT_EQ(form.LookupOwner("101", "1"), "-101-");
    EXPECT_EQ(form.LookupOrgUnit("3", "2"), "Polesí Řečice");
    EXPECT_EQ(form.LookupOrgUnit("3", "1"), "-3-");
    EXPECT_EQ(form.LookupCadastre("612345"), "Křižanov");
    EXPECT_EQ(form.LookupCadastre("O'Brien"), "-O'Brien-");
    form.LHC_ID = "8";
    EXPECT_EQ(form.LookupForestManager("12"), "Jiný hajný");
    // A second form while the first is connected does not take over its connection.
    TFOraQst other;
    ScriptedLogin again({{"", "", f.password()}});
    dialogs.events.clear();
    EXPECT_FALSE(other.Connect());
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{
                  import_messages::ConnectFailed(import_messages::ConnectionInUse("Qst_ORAC"), false),
                  import_messages::EnterpriseNotOpened()}));
    EXPECT_TRUE(form.connected());
}

} // namespace
} // namespace ruxa::testing

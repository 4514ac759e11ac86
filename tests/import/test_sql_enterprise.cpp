// The enterprise database against SQLite and the PostgreSQL server of the test command: the T_*
// fixture walked over every compartment against its golden dump (raw PSK and ETAZ kept for the
// child keys, the group designation rebuilt from its storeys, the storey's MZD not taken from
// OBN_DOBA), a unit missing from T_LHC refused, the MZD column read when there is one, and the
// unit's form holding the one connection from the unit's first request until the unit goes.

#include "tests/import/sql_test_support.h"

#include <QSqlDatabase>

#include "import/enterprise_db_form.h"
#include "import/import_messages.h"
#include "import/sql_enterprise.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_navigation.h"
#include "platform/dialogs.h"
#include "sources/source_kinds.h"

namespace ruxa::testing {
namespace {

using Row = std::vector<std::pair<std::string, SqlValue>>;

Row operator+(Row a, const Row& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void createEnterpriseSchema(SqlFixture& f, bool withMzd) {
    const std::vector<std::string> stand = {"LHC_ID int", "ODD int", "DIL text", "POR text", "MAJ_KOD int"};
    auto plus = [&](std::vector<std::string> more) {
        std::vector<std::string> c = stand;
        c.insert(c.end(), more.begin(), more.end());
        return c;
    };
    f.table("T_LHC", {"LHC_KOD int", "LHC_ID int", "LHC_NAZ text"});
    f.table("T_ODD", {"LHC_ID int", "ODD int"});
    f.table("T_DIL", {"LHC_ID int", "ODD int", "DIL text"});
    f.table("T_POR", {"LHC_ID int", "ODD int", "DIL text", "POR text", "MAJ_KOD text", "ORG_UR1 text",
                      "ORG_UR2 text", "ORG_UR3 text", "PAS_OHR text", "LES_OBL text", "SDR_POR text",
                      "OLH text", "HIST_ROZD text", "POR_TEXT text", "HIST_LHC text", "HIST_LHPOD text"});
    f.table("T_PSK", plus({"PSK text", "PSK_P0 dec", "PSK_V dec", "PSK_P dec", "KVAL_P text", "LES_URAD int",
                           "SLT text", "LT text", "TER_TYP text", "PRIB_VZD int", "KU_KOD int",
                           "PSK_TEXT text", "HOSP_ZP text"}));
    f.table("T_ZVS", plus({"ZVL_STATUT text"}));
    f.table("T_KATEG", plus({"PORADI int", "KATEGORIE text", "KAT_SPEC text"}));
    f.table("T_BZL", plus({"BZL int", "KU_KOD int", "LES_URAD text", "BZL_P0 dec", "BZL_V dec", "BZL_P dec",
                           "KVAL_P text", "BZL_VYUZ text", "BZL_DRUH text"}));
    f.table("T_JP", plus({"JP int", "KU_KOD int", "LES_URAD int", "JP_P0 dec", "JP_V dec", "JP_P dec",
                          "KVAL_P int", "JP_DRUH text", "JP_VYUZ text"}));
    std::vector<std::string> storey = {"PSK text",       "ETAZ text",      "ETAZ_PS dec",   "ETAZ_PP dec",
                                       "HS int",         "OBMYTI int",     "OBN_DOBA int",  "VEK int",
                                       "ZAKM int",       "M_Z_ZASOBY int", "HOSP_TV text",  "PRO_P dec",
                                       "PRO_NAL text",   "PRO_POC int",    "TV_P dec",      "TV_NAL text",
                                       "TV_POC int",     "TO_P dec",       "TO_NAL text",   "TO_DUVOD text",
                                       "TO_ZPUSOB text", "TVYB_P dec",     "TVYB_NAL text", "M_TEZ_PROC int",
                                       "ODVOZ_TEZ text", "ZAL_DRUH text",  "ZAL_P dec"};
    if (withMzd) storey.push_back("MZD text");
    f.table("T_ETAZ", plus(storey));
    f.table("T_DREVIN",
            plus({"PSK text",      "ETAZ text",    "DR_ZKR text",   "PROC_SOUS int",  "DR_PUVOD text",
                  "ZAST int",      "VYSKA int",    "TLOUSTKA int",  "BON_R text",     "BON_A int",
                  "GEN_KLAS text", "VYB_STR text", "DR_ZAS_HA int", "DR_ZAS_CEL int", "IMISE text",
                  "DR_KVAL text",  "DR_TV int",    "DR_TO int",     "DR_TVYB int",    "DR_ZAS_TAB int"}));
    f.table("T_ZAL_DR", plus({"PSK text", "ETAZ text", "ZAL_DR text", "ZAL_DR_P int"}));
    f.table("T_POSKOZ",
            plus({"PSK text", "ETAZ text", "DR_ZKR text", "PROC_SOUS int", "POSKOZ_D int", "POSKOZ_R int"}));
}

Row key(int64_t odd, const std::string& dil, const std::string& por, int64_t owner, int64_t unit = 7) {
    return {{"LHC_ID", unit}, {"ODD", odd}, {"DIL", dil}, {"POR", por}, {"MAJ_KOD", owner}};
}

// Unit 201 with LHC_ID 7: compartments 3 and 1 in T_ODD (and a row with ODD 0, never loaded);
// unit LHC_ID 0 has compartment 5. Stand 1a1 of owner 12 carries every level: its group "01a"
// has the storeys "01" (a leading zero) and "2"; SM's damages match its PROC_SOUS, BK's do not;
// T_ZVS has two rows, of which the first counts. The storeys have OBN_DOBA but no MZD.
void fillEnterpriseUnit(SqlFixture& f, bool withMzd = false) {
    createEnterpriseSchema(f, withMzd);
    f.row("T_LHC", {{"LHC_KOD", int64_t{201}}, {"LHC_ID", int64_t{7}}, {"LHC_NAZ", "Podnikový celek"}});
    for (auto [unit, odd] : {std::pair<int64_t, int64_t>{7, 3}, {7, 1}, {7, 0}, {0, 5}})
        f.row("T_ODD", {{"LHC_ID", unit}, {"ODD", odd}});
    for (auto [unit, odd] : {std::pair<int64_t, int64_t>{7, 1}, {7, 3}, {0, 5}})
        f.row("T_DIL", {{"LHC_ID", unit}, {"ODD", odd}, {"DIL", "a"}});
    f.row("T_POR", {{"LHC_ID", int64_t{7}},
                    {"ODD", int64_t{1}},
                    {"DIL", "a"},
                    {"POR", "1"},
                    {"MAJ_KOD", "12"},
                    {"ORG_UR1", "R-4"},
                    {"ORG_UR2", "5"},
                    {"ORG_UR3", "x"},
                    {"PAS_OHR", "b"},
                    {"LES_OBL", "3"},
                    {"SDR_POR", "S"},
                    {"OLH", "9"},
                    {"HIST_ROZD", "h"},
                    {"POR_TEXT", "podnikový text"},
                    {"HIST_LHC", "č. 44"},
                    {"HIST_LHPOD", "p"}});
    f.row("T_POR",
          {{"LHC_ID", int64_t{7}}, {"ODD", int64_t{3}}, {"DIL", "a"}, {"POR", "2"}, {"MAJ_KOD", "3"}});
    f.row("T_POR", {{"LHC_ID", int64_t{0}},
                    {"ODD", int64_t{5}},
                    {"DIL", "a"},
                    {"POR", "1"},
                    {"MAJ_KOD", "1"},
                    {"POR_TEXT", "celek LHC_ID 0"}});

    const Row s = key(1, "a", "1", 12);
    f.row("T_PSK", s + Row{{"PSK", "01a"},
                           {"PSK_P0", 3.5},
                           {"PSK_V", 3.4},
                           {"PSK_P", 3.25},
                           {"KVAL_P", "q1"},
                           {"LES_URAD", int64_t{6}},
                           {"SLT", "4S"},
                           {"LT", "s"},
                           {"TER_TYP", "B"},
                           {"PRIB_VZD", int64_t{2}},
                           {"KU_KOD", int64_t{654321}},
                           {"PSK_TEXT", "psk"},
                           {"HOSP_ZP", "z3"}});
    f.row("T_ZVS", s + Row{{"ZVL_STATUT", "21"}});
    f.row("T_ZVS", s + Row{{"ZVL_STATUT", "99"}});
    f.row("T_KATEG", s + Row{{"PORADI", int64_t{4}}, {"KATEGORIE", "21b"}, {"KAT_SPEC", "k2"}});
    f.row("T_BZL", s + Row{{"BZL", int64_t{2}},
                           {"KU_KOD", int64_t{654321}},
                           {"LES_URAD", "u7"},
                           {"BZL_P0", 0.4},
                           {"BZL_V", 0.39},
                           {"BZL_P", 0.38},
                           {"KVAL_P", "1"},
                           {"BZL_VYUZ", "louka"},
                           {"BZL_DRUH", "LL"}});
    f.row("T_JP", s + Row{{"JP", int64_t{4}},
                          {"KU_KOD", int64_t{654321}},
                          {"LES_URAD", int64_t{8}},
                          {"JP_P0", 0.3},
                          {"JP_V", 0.31},
                          {"JP_P", 0.32},
                          {"KVAL_P", int64_t{2}},
                          {"JP_DRUH", "VO"},
                          {"JP_VYUZ", "tůň"}});
    const Row g = s + Row{{"PSK", "01a"}};
    Row storey01 = g + Row{{"ETAZ", "01"},
                           {"ETAZ_PS", 0.8},
                           {"ETAZ_PP", 3.25},
                           {"HS", int64_t{13}},
                           {"OBMYTI", int64_t{110}},
                           {"OBN_DOBA", int64_t{10}},
                           {"VEK", int64_t{95}},
                           {"ZAKM", int64_t{8}},
                           {"M_Z_ZASOBY", int64_t{1}},
                           {"HOSP_TV", "P"},
                           {"PRO_P", 0.0},
                           {"TV_P", 1.25},
                           {"TV_NAL", "1"},
                           {"TV_POC", int64_t{1}},
                           {"TO_P", 0.75},
                           {"TO_NAL", "2"},
                           {"TO_DUVOD", "4"},
                           {"TO_ZPUSOB", "N"},
                           {"TVYB_P", 0.0},
                           {"M_TEZ_PROC", int64_t{12}},
                           {"ODVOZ_TEZ", "M"},
                           {"ZAL_DRUH", "P"},
                           {"ZAL_P", 0.6}};
    if (withMzd) storey01.push_back({"MZD", "35"});
    f.row("T_ETAZ", storey01);
    f.row("T_ETAZ", g + Row{{"ETAZ", "2"}, {"VEK", int64_t{20}}, {"OBN_DOBA", int64_t{30}}});
    const Row e = g + Row{{"ETAZ", "01"}};
    f.row("T_DREVIN", e + Row{{"DR_ZKR", "SM"},
                              {"PROC_SOUS", int64_t{1}},
                              {"DR_PUVOD", "A"},
                              {"ZAST", int64_t{70}},
                              {"VYSKA", int64_t{28}},
                              {"TLOUSTKA", int64_t{34}},
                              {"BON_R", "r3"},
                              {"BON_A", int64_t{30}},
                              {"GEN_KLAS", "B"},
                              {"VYB_STR", "C"},
                              {"DR_ZAS_HA", int64_t{420}},
                              {"DR_ZAS_CEL", int64_t{1365}},
                              {"IMISE", "D"},
                              {"DR_KVAL", "2"},
                              {"DR_TV", int64_t{15}},
                              {"DR_TO", int64_t{120}},
                              {"DR_TVYB", int64_t{0}},
                              {"DR_ZAS_TAB", int64_t{430}}});
    f.row("T_DREVIN", e + Row{{"DR_ZKR", "BK"}, {"PROC_SOUS", int64_t{2}}, {"ZAST", int64_t{30}}});
    f.row("T_POSKOZ", e + Row{{"DR_ZKR", "SM"},
                              {"PROC_SOUS", int64_t{1}},
                              {"POSKOZ_D", int64_t{3}},
                              {"POSKOZ_R", int64_t{20}}});
    f.row("T_POSKOZ", e + Row{{"DR_ZKR", "BK"},
                              {"PROC_SOUS", int64_t{9}},
                              {"POSKOZ_D", int64_t{4}},
                              {"POSKOZ_R", int64_t{5}}});
    f.row("T_ZAL_DR", e + Row{{"ZAL_DR", "JD"}, {"ZAL_DR_P", int64_t{100}}});
}

struct EnterpriseUnit {
    TLesniCelek unit;
    EnterpriseUnit(int lhcKod, int lhcId) {
        unit.SetDataKind(DataKindEnterpriseOracle);
        unit.GetLHC()->LHC_KOD = lhcKod;
        unit.GetLHC()->LHC_KOD_ID = lhcId;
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
    EnterpriseUnit u(201, 7);
    const std::string dump = dumpWalk(u.unit);
    EXPECT_EQ(u.unit.GetCompartmentList(), (std::vector<std::string>{"  1", "  3"}));
    ASSERT_EQ(login.offered.size(), 1u);
    EXPECT_EQ(login.offered[0].alias, "Qst");
    EXPECT_EQ(login.offered[0].userName, f.user()); // from the alias file, which holds no password
    EXPECT_EQ(login.offered[0].password, "");
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    expectGolden(dump, "sql_enterprise/expected.txt");
    EXPECT_TRUE(f.passwordInNoFile());
}

TEST_P(EnterpriseDatabase, AUnitMissingFromTheHeaderTableIsToldAndNothingIsLoaded) {
    SqlFixture f(GetParam(), kEnterpriseAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillEnterpriseUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}});
    EnterpriseUnit u(999, 0);
    u.unit.LoadFirstCompartment();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{import_messages::EnterpriseUnitMissing("999", "0")});
    EXPECT_EQ(u.unit.GetLHC()->GetOddeleni(), nullptr); // not compartment 5 of LHC_ID 0
    EXPECT_TRUE(u.unit.IsEndOfData());
    EXPECT_EQ(u.unit.GetLHC()->LHC_KOD, 999);
}

// Detected from its name, the header's keys filled as the unit list would: the header, the
// compartment list and every compartment come through the unit's form, whose connection asks the
// login once and goes with the unit; the next unit makes a connection of its own.
TEST_P(EnterpriseDatabase, TheUnitsFormHoldsItsOneConnectionUntilTheUnitGoes) {
    SqlFixture f(GetParam(), kEnterpriseAlias);
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    fillEnterpriseUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({{"", "", f.password()}, {"", "", f.password()}});
    auto unit = std::make_unique<TLesniCelek>();
    unit->DetectDataSource(false, f.dir().file("Qst-Oracle"), false, false);
    ASSERT_EQ(unit->GetDataKind(), DataKindEnterpriseOracle);
    unit->GetLHC()->LHC_KOD = 201;
    unit->GetLHC()->LHC_KOD_ID = 7;
    unit->LoadLHCHeader();
    unit->LoadFirstCompartment();
    EXPECT_EQ(unit->GetLHC()->LHC_NAZ, "Podnikový celek");
    EXPECT_EQ(unit->GetCompartmentList(), (std::vector<std::string>{"  1", "  3"}));
    while (!unit->IsEndOfData()) unit->LoadNextCompartment(false);
    ASSERT_NE(unit->GetLHC()->GetOddeleni(), nullptr);
    EXPECT_EQ(unit->GetLHC()->GetOddeleni()->GetODD(), 3);
    EXPECT_EQ(login.offered.size(), 1u);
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
    next.GetLHC()->LHC_KOD = 201;
    next.GetLHC()->LHC_KOD_ID = 7;
    next.LoadFirstCompartment();
    EXPECT_EQ(login.offered.size(), 2u);
    ASSERT_NE(next.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_EQ(next.GetLHC()->GetOddeleni()->GetODD(), 1);
    EXPECT_TRUE(static_cast<TFOraQst*>(next.GetOraQstForm())->connected());
    EXPECT_TRUE(f.passwordInNoFile());
}

INSTANTIATE_TEST_SUITE_P(Backends, EnterpriseDatabase,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), backendName);

TEST(EnterpriseStoreys, TheShareOfSoilImprovingSpeciesComesFromAnMzdColumnAndNeverFromTheRegenerationPeriod) {
    for (bool withMzd : {false, true}) {
        SCOPED_TRACE(withMzd ? "with MZD" : "without MZD");
        SqlFixture f(Backend::SQLite, kEnterpriseAlias);
        fillEnterpriseUnit(f, withMzd);
        ScriptedDialogs dialogs;
        ScriptedLogin login({{"", "", f.password()}});
        EnterpriseUnit u(201, 7);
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

TEST(EnterpriseStoreys, ACancelledLoginLoadsNothing) {
    SqlFixture f(Backend::SQLite, kEnterpriseAlias);
    fillEnterpriseUnit(f);
    ScriptedDialogs dialogs;
    ScriptedLogin login({});
    EnterpriseUnit u(201, 7);
    u.unit.LoadFirstCompartment();
    EXPECT_EQ(login.offered.size(), 1u);
    EXPECT_EQ(u.unit.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_TRUE(u.unit.IsEndOfData());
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
    EXPECT_FALSE(other.Connect());
    EXPECT_EQ(dialogs.lastText(),
              import_messages::EnterpriseNotConnected(import_messages::ConnectionInUse("Qst_ORAC")));
    EXPECT_TRUE(form.connected());
}

} // namespace
} // namespace ruxa::testing

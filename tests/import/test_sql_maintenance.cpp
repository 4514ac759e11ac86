// Whole-unit maintenance of the SQL plan database against SQLite and the PostgreSQL server of the
// test command: delete, copy and renumber compared table by table; a failure in the fifth table
// leaves the unit as it was; a copy with failing rows tells their number and leaves the target
// as it was; the copy names its columns; the apostrophe listing and the list's locating.

#include "tests/import/sql_maintenance_test_support.h"

#include "import/import_messages.h"
#include "platform/dialogs.h"

namespace ruxa::testing {
namespace {

namespace msg = import_messages;

const SqlUnit kSource{101000, 0}, kNew{101000, 7}, kOther{303000, 0};

class UnitMaintenance : public ::testing::TestWithParam<Backend> {};

// What the source unit holds, as the fixture wrote it.
const char* kSourceDump =
    "SKODY: DIL=a DR_ZKR=SM ETAZ=1 ODD=1 ODD_ID=0 POR=1 POSKOZ_D=2 PSK=1\n"
    "DREVINA: DIL=a DR_ZKR=SM ETAZ=1 ODD=1 ODD_ID=0 POR=1 PSK=1 ZAST=9\n"
    "DREV_ZALES: DIL=a ETAZ=1 ODD=1 ODD_ID=0 POR=1 PSK=1 ZAL_DR=BK ZAL_P=0.1\n"
    "ETAZ: DIL=a ETAZ=1 ODD=1 ODD_ID=0 POR=1 PSK=1 VEK=85\n"
    "PS_V_KU: DIL=a KU_KOD=600001 ODD=1 ODD_ID=0 POR=1 PSK=1\n"
    "POROST_SKUP: DIL=a ODD=1 ODD_ID=0 POR=1 PSK=1 PSK_P=1.5 PSK_TEXT=u O'Brienova pole\n"
    "POROST_SKUP: DIL=b ODD=2 ODD_ID=0 POR=1 PSK=2 PSK_P=2 PSK_TEXT=NULL\n"
    "PREKRYV: DIL=a KATEGORIE=10a ODD=1 ODD_ID=0 POR=1\n"
    "JINE_POZ: DIL=a JP=3 JP_ID=0 JP_P=0.5 ODD=1 ODD_ID=0 POR=2\n"
    "BEZLESI: BZL=1 BZL_ID=0 BZL_P=0.25 DIL=a ODD=1 ODD_ID=0 POR=2\n"
    "POROST: DIL=a ODD=1 ODD_ID=0 POR=1 POR_TEXT=smrčina\n"
    "POROST: DIL=a ODD=1 ODD_ID=0 POR=2 POR_TEXT=louka\n"
    "POROST: DIL=b ODD=2 ODD_ID=0 POR=1 POR_TEXT=NULL\n"
    "MAJETEK: MAJ_KOD=M1\n"
    "LHC: ETAT_TO=12 LHC_NAZ=Zdroj LHP_OD=2020\n";

TEST_P(UnitMaintenance, DeleteCopyAndRenumberTreatEveryTableOfTheUnitAndNoOther) {
    SqlFixture f(GetParam(), "LHP");
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    createMaintenanceSchema(f);
    fillMaintenanceUnits(f);
    ScriptedDialogs dialogs;
    SqlConnection& c = f.writer();
    ASSERT_EQ(unitDump(c, kSource), kSourceDump);
    const std::string other = unitDump(c, kOther);

    // Copy into the same database under a new key: the copy holds what the source holds.
    std::vector<std::string> report, status;
    std::unique_ptr<SqlConnection> target = SqlConnection::open(f.alias(), f.user(), f.password());
    const CopyCount n = CopyLHC(
        c, *target, kSource, kNew, [&](const std::string& l) { report.push_back(l); },
        [&](const std::string& s) { status.push_back(s); });
    EXPECT_EQ(n.copied, 15);
    EXPECT_EQ(n.failed, 0);
    EXPECT_FALSE(target->inTransaction());
    EXPECT_EQ(unitDump(c, kNew), kSourceDump);
    EXPECT_EQ(unitDump(c, kSource), kSourceDump);
    EXPECT_EQ(report.front(), msg::ReportCopyStarts("MAJETEK"));
    EXPECT_EQ(report.back(), msg::ReportCopyDone("SKODY"));

    // Renumber the copy to 101000/8, then delete it: the source and the other unit stay.
    RenumberLHC(c, kNew, {101000, 8}, {});
    EXPECT_EQ(unitRowCount(c, kNew), 0);
    EXPECT_EQ(unitDump(c, {101000, 8}), kSourceDump);
    status.clear();
    DeleteLHC(c, {101000, 8}, "Zdroj", [&](const std::string& s) { status.push_back(s); });
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(unitRowCount(c, {101000, 8}), 0);
    EXPECT_EQ(unitDump(c, kSource), kSourceDump);
    EXPECT_EQ(unitDump(c, kOther), other);
    ASSERT_EQ(status.size(), 13u);
    EXPECT_EQ(status[0], "Mazání řádků LHC 101000*Zdroj v tabulce  SKODY ");
    EXPECT_EQ(status[1], "Mazání řádků LHC 101000*Zdroj 8 v tabulce  DREVINA ");
    EXPECT_EQ(status[12], msg::StatusDeletingUnitRow());
}

TEST_P(UnitMaintenance, AFailureInTheFifthTableLeavesTheUnitAsItWas) {
    SqlFixture f(GetParam(), "LHP");
    if (!f.skipReason().empty()) GTEST_SKIP() << f.skipReason();
    createMaintenanceSchema(f);
    fillMaintenanceUnits(f);
    ScriptedDialogs dialogs;
    SqlConnection& c = f.writer();
    ASSERT_EQ(DeleteOrder()[4], "PS_V_KU");
    ASSERT_EQ(RenumberOrder()[4], "PS_V_KU");
    // PS_V_KU with a column the statements do not know: its LHC_KOD is named otherwise.
    c.run("DROP TABLE PS_V_KU");
    f.table("PS_V_KU", {"KOD int", "LHC_KOD_ID int"});
    const std::string before = unitDump(c, kSource);
    EXPECT_THROW(DeleteLHC(c, kSource, "Zdroj", {}), SqlError);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(unitDump(c, kSource), before);
    EXPECT_THROW(RenumberLHC(c, kSource, kNew, {}), SqlError);
    EXPECT_EQ(unitDump(c, kSource), before);
    EXPECT_EQ(unitDump(c, kNew), "PS_V_KU: (no table)\n");
}

TEST_P(UnitMaintenance, ACopyWithFailingRowsTellsTheirNumberAndLeavesTheTargetAsItWas) {
    SqlFixture source(GetParam(), "LHP");
    if (!source.skipReason().empty()) GTEST_SKIP() << source.skipReason();
    createMaintenanceSchema(source);
    fillMaintenanceUnits(source);
    // The target database: every table with its columns in the opposite order, so that only
    // named columns land right, and JINE_POZ (the fifth table copied) refusing its row.
    SqlFixture target(GetParam(), "NOVA");
    createMaintenanceSchema(target, true);
    ScriptedDialogs dialogs;
    std::vector<std::string> report;
    auto sink = [&](const std::string& l) { report.push_back(l); };

    CopyCount n = CopyLHC(source.writer(), target.writer(), kSource, kSource, sink, {});
    EXPECT_EQ(n.failed, 0);
    EXPECT_EQ(unitDump(target.writer(), kSource), kSourceDump);

    target.writer().run("DELETE FROM JINE_POZ");
    target.writer().run("CREATE UNIQUE INDEX jp_unique ON JINE_POZ (JP_P)");
    target.row("JINE_POZ", {{"LHC_KOD", int64_t{1}}, {"LHC_KOD_ID", int64_t{0}}, {"JP_P", 0.5}});
    const std::string before = unitDump(target.writer(), kNew);
    report.clear();
    n = CopyLHC(source.writer(), target.writer(), kSource, kNew, sink, {});
    EXPECT_EQ(n.failed, 1);
    EXPECT_EQ(n.copied, 14);
    EXPECT_FALSE(target.writer().inTransaction());
    EXPECT_EQ(unitDump(target.writer(), kNew), before);
    EXPECT_EQ(unitRowCount(target.writer(), kNew), 0);
    EXPECT_EQ(report.back(), msg::ReportFailedCount(1));
    EXPECT_EQ(std::count_if(report.begin(), report.end(),
                            [](const std::string& l) {
                                return l.rfind("Nelze provést 'INSERT INTO JINE_POZ (", 0) == 0;
                            }),
              1);
    EXPECT_EQ(dialogs.beeps, 1);
    // The failed insert's prepared statement went with its query, after the rollback.
    if (GetParam() == Backend::PostgreSQL) {
        QSqlQuery q = target.writer().run("SELECT COUNT(*) FROM pg_prepared_statements");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, UnitMaintenance, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         backendName);

TEST(UnitMaintenance, TheApostropheListingDoublesTheApostrophesOfItsValues) {
    SqlFixture f(Backend::SQLite, "LHP");
    createMaintenanceSchema(f);
    fillMaintenanceUnits(f);
    f.row("POROST_SKUP", mkey(101000, 3, 0, "d'", "1") + MRow{{"PSK", "x'y"}, {"PSK_TEXT", "Jan's"}});
    f.row("POROST_SKUP", mkey(1000100, 3, 0, "d", "1") + MRow{{"PSK", "1"}, {"PSK_TEXT", "mimo rozsah '"}});
    std::vector<std::string> lines;
    std::string lastStatus;
    ApostropheListing(
        f.writer(), [&](const std::string& s) { lastStatus = s; },
        [&](const std::string& l) { lines.push_back(l); });
    std::sort(lines.begin(), lines.end());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "or (LHC_KOD=101000 and ODD=1 and DIL='a' and POR='1' and PSK='1')");
    EXPECT_EQ(lines[1], "or (LHC_KOD=101000 and ODD=3 and DIL='d''' and POR='1' and PSK='x''y')");
    EXPECT_EQ(lastStatus, "LHC 1000000-1000100");
    // A pasted line is a valid condition that selects its group.
    QSqlQuery q =
        f.writer().run("SELECT COUNT(*) FROM POROST_SKUP WHERE LHC_KOD_ID = 0 AND (1=0 " + lines[1] + ")");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST(UnitMaintenance, LocatingAKeyEndsOnTheFirstRowNotSmallerAndAtTheLatestOnTheLast) {
    const std::vector<SqlUnit> list{{100, 0}, {100, 2}, {200, 1}, {300, 0}};
    const std::vector<std::pair<SqlUnit, int>> cases{{{100, 0}, 0}, {{100, 1}, 1}, {{100, 3}, 2},
                                                     {{200, 0}, 2}, {{250, 9}, 3}, {{900, 0}, 3},
                                                     {{50, 0}, 0}};
    for (const auto& [key, row] : cases) EXPECT_EQ(LocateLHC(list, key), row) << key.kod << "/" << key.id;
    EXPECT_EQ(LocateLHC({}, {1, 1}), -1);
}

} // namespace
} // namespace ruxa::testing

// Transfer of compartment parts between units against SQLite and the PostgreSQL server of the
// test command: a compartment copied into a destination holding its number (the ODD_ID asked,
// colliding rows retried with ODD_ID -1), the control view inside the same transaction and the
// rollback; refused and cancelled moves; failed rows told before the commit question; the deletes
// with the empty-stand offer; a failed delete undone whole; one window per unit.

#include "tests/import/sql_maintenance_test_support.h"

#include <QSqlField>

#include "import/import_messages.h"
#include "import/sql_transfer.h"
#include "platform/dialogs.h"

namespace ruxa::testing {
namespace {

namespace msg = import_messages;

const SqlUnit kSource{101000, 0}, kDestination{202000, 0};

class PartTransferTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        f_ = std::make_unique<SqlFixture>(GetParam(), "LHP");
        // A skip after the fixture's failure (a server that was meant to run) would still run the
        // body, on a fixture without its database: the test ends here as failed.
        if (!f_->skipReason().empty() && HasFailure()) GTEST_FAIL() << f_->skipReason();
        if (!f_->skipReason().empty()) GTEST_SKIP() << f_->skipReason();
        createMaintenanceSchema(*f_);
        fillMaintenanceUnits(*f_);
        f_->writer().run(
            "CREATE UNIQUE INDEX porost_key ON POROST (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR)");
    }
    void TearDown() override {
        transfer_.reset();
        f_.reset();
    }
    // A transfer of the source unit whose key dialog answers the destination, whose ODD_ID dialog
    // keeps what it offers and whose end asks `commit`.
    PartTransfer& open(bool commit) {
        ScriptedLogin login({{"", "", f_->password()}});
        transfer_ = PartTransfer::Open(f_->writer(), kSource);
        EXPECT_TRUE(transfer_);
        transfer_->AskKey = [](SqlUnit& key) {
            key = kDestination;
            return true;
        };
        transfer_->AskOddId = [this](const std::string& odd, const std::vector<std::string>& ids,
                                     std::string&) {
            oddIdAsked.push_back(odd + ":" + std::to_string(ids.size()));
            return true;
        };
        transfer_->AskCommit = [this, commit] {
            textsBeforeCommitQuestion = dialogs.texts();
            return commit;
        };
        transfer_->Status = [this](const std::string& s) { dialogs.setStatusText(s); };
        transfer_->Report = [this](const std::string& l) { report.push_back(l); };
        return *transfer_;
    }
    void select(PartTransfer& t, SelectionKind kind, int row) {
        t.OpenSelection(kind);
        ASSERT_LT(row, static_cast<int>(t.Rows().size()));
        t.CurrentRow = row;
    }
    std::string dump(SqlUnit unit) { return unitDump(f_->writer(), unit); }

    ScriptedDialogs dialogs;
    std::unique_ptr<SqlFixture> f_;
    std::unique_ptr<PartTransfer> transfer_;
    std::vector<std::string> oddIdAsked, report, textsBeforeCommitQuestion;
};

TEST_P(PartTransferTest, ACompartmentJoinsTheDestinationsNumberAndTheControlViewSeesItUntilTheRollback) {
    f_->row("POROST", mkey(202000, 1, 0, "a", "1") + MRow{{"POR_TEXT", "cílový"}});
    const std::string destinationBefore = dump(kDestination), sourceBefore = dump(kSource);
    PartTransfer& t = open(false);
    select(t, SelectionKind::Compartment, 0);
    ASSERT_EQ(t.Rows().size(), 2u);
    EXPECT_EQ(t.Copy(), PartTransfer::Outcome::Done);
    EXPECT_EQ(oddIdAsked, std::vector<std::string>{"1:1"});
    EXPECT_EQ(t.LOdd, "1");
    EXPECT_EQ(t.LODD_ID, "0");
    EXPECT_EQ(t.FailedRows, 0);
    // The colliding stand went in with ODD_ID -1, the other rows under the destination's ODD_ID.
    EXPECT_NE(std::find(report.begin(), report.end(), msg::ReportRetryMinusOne()), report.end());

    PartTransfer control(t, kDestination);
    control.OpenSelection(SelectionKind::Stand);
    std::vector<std::string> stands;
    for (const QSqlRecord& r : control.Rows())
        stands.push_back(r.value("ODD_ID").toString().toStdString() +
                         r.value("DIL").toString().toStdString() + r.value("POR").toString().toStdString());
    std::sort(stands.begin(), stands.end());
    EXPECT_EQ(stands, (std::vector<std::string>{"-1a1", "0a1", "0a2", "0c1"}));
    // Nothing is committed: the database as others see it holds the destination as it was.
    EXPECT_EQ(dump(kDestination), destinationBefore);

    t.EndTransaction();
    EXPECT_FALSE(t.Destination);
    control.OpenSelection(SelectionKind::Stand);
    EXPECT_EQ(control.Rows().size(), 2u);
    EXPECT_EQ(dump(kDestination), destinationBefore);
    EXPECT_EQ(dump(kSource), sourceBefore);
}

TEST_P(PartTransferTest, ACommittedMoveCarriesTheStandAndARefusedOrCancelledMoveDeletesNothing) {
    const std::string sourceBefore = dump(kSource);
    PartTransfer& t = open(true);
    // Cancelled choice of the destination: nothing is copied, nothing deleted.
    t.AskKey = [](SqlUnit&) { return false; };
    select(t, SelectionKind::Stand, 1); // a/2 with its non-forest and other land
    t.Move();
    EXPECT_FALSE(t.Mazano);
    t.AskKey = [](SqlUnit& key) {
        key = kDestination;
        return true;
    };
    // Refused: the stand a/1 exists in the destination's compartment 1.
    f_->row("POROST", mkey(202000, 1, 0, "a", "1"));
    select(t, SelectionKind::Stand, 0);
    t.Move();
    EXPECT_FALSE(t.Mazano);
    const std::vector<std::string> texts = dialogs.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], msg::AlreadyExists(2));
    EXPECT_EQ(texts.back(), msg::MoveNotDeleted());
    // The stand a/2 moves whole.
    select(t, SelectionKind::Stand, 1);
    t.Move();
    EXPECT_TRUE(t.Mazano);
    t.EndTransaction();
    EXPECT_EQ(dialogs.texts().back(), msg::CommitWarning());
    const std::string source = dump(kSource), destination = dump(kDestination);
    EXPECT_EQ(source.find("POR=2"), std::string::npos) << source;
    EXPECT_NE(sourceBefore.find("JINE_POZ: DIL=a JP=3 JP_ID=0 JP_P=0.5 ODD=1 ODD_ID=0 POR=2"),
              std::string::npos);
    EXPECT_NE(destination.find("JINE_POZ: DIL=a JP=3 JP_ID=0 JP_P=0.5 ODD=1 ODD_ID=0 POR=2"),
              std::string::npos)
        << destination;
    EXPECT_NE(destination.find("BEZLESI: BZL=1 BZL_ID=0 BZL_P=0.25 DIL=a ODD=1 ODD_ID=0 POR=2"),
              std::string::npos);
    EXPECT_NE(destination.find("POROST: DIL=a ODD=1 ODD_ID=0 POR=2 POR_TEXT=louka"), std::string::npos);
}

TEST_P(PartTransferTest, FailedRowsAreToldBeforeTheCommitQuestion) {
    f_->writer().run("CREATE UNIQUE INDEX bzl_unique ON BEZLESI (BZL_P)");
    // The source's own row holds the value, so its copy collides, with ODD_ID -1 too.
    PartTransfer& t = open(false);
    select(t, SelectionKind::Compartment, 0);
    EXPECT_EQ(t.Copy(), PartTransfer::Outcome::Failed);
    EXPECT_EQ(t.FailedRows, 1);
    EXPECT_EQ(report.back(), msg::ReportFailedCount(1));
    t.EndTransaction();
    ASSERT_FALSE(textsBeforeCommitQuestion.empty());
    EXPECT_EQ(textsBeforeCommitQuestion.back(), msg::TransferFailedRows(1));
    EXPECT_EQ(dialogs.statusText, msg::StatusRolledBack());
}

TEST_P(PartTransferTest, DeletesOfForestLandOfferTheEmptyStand) {
    PartTransfer& t = open(true);
    // Non-forest land is no forest land.
    select(t, SelectionKind::NonForest, 0);
    t.Delete(false);
    EXPECT_EQ(dialogs.texts().back(), msg::NotForestLand(4));
    EXPECT_FALSE(t.Mazano);
    // A stand group: its rows go, then the stand a/1, left with its category only, is offered.
    dialogs.questionAnswers.push_back({true, false});
    select(t, SelectionKind::StandGroup, 0);
    t.Delete(false);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].lines[0], msg::EmptyStandQuestion("1", "a", "1"));
    EXPECT_EQ(dialogs.questions[0].lines[1], msg::EmptyStandQuestionLine2());
    EXPECT_EQ(dialogs.statusText, msg::DeleteDone(3));
    EXPECT_EQ(t.Rows().size(), 1u); // the group of compartment 2 is left
    t.EndTransaction();
    const std::string after = dump(kSource);
    EXPECT_EQ(after.find("POR=1 POR_TEXT=smrčina"), std::string::npos) << after;
    EXPECT_EQ(after.find("KATEGORIE=10a"), std::string::npos);
    EXPECT_EQ(after.find("VEK=85"), std::string::npos);
    EXPECT_NE(after.find("POROST_SKUP: DIL=b ODD=2 ODD_ID=0 POR=1 PSK=2"), std::string::npos) << after;
    EXPECT_NE(after.find("BEZLESI: BZL=1"), std::string::npos);
}

TEST_P(PartTransferTest, ADeleteWhoseFourthStatementFailsIsUndoneWhole) {
    f_->writer().run("DROP TABLE DREV_ZALES");
    const std::string before = dump(kSource);
    PartTransfer& t = open(true);
    select(t, SelectionKind::Stand, 0);
    EXPECT_THROW(t.Delete(true), SqlError);
    t.EndTransaction();
    EXPECT_EQ(dump(kSource), before);
}

TEST_P(PartTransferTest, ASecondWindowOfTheSameUnitCannotOpenAndAnEndWithoutChangesAsksNothing) {
    PartTransfer& t = open(true);
    ScriptedLogin login({{"", "", f_->password()}});
    EXPECT_FALSE(PartTransfer::Open(f_->writer(), kSource));
    EXPECT_EQ(dialogs.texts().back(), msg::CannotConnectUnit());
    EXPECT_EQ(PartTransfer::DatabaseName(kSource), "ORAC101000I0");
    bool asked = false;
    t.AskCommit = [&] { return asked = true; };
    t.EndTransaction();
    EXPECT_FALSE(asked);
    EXPECT_FALSE(t.connection().inTransaction());
}

INSTANTIATE_TEST_SUITE_P(Backends, PartTransferTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         backendName);

TEST(PartTransferConditions, EachKindAddsItsColumnsAndBindsEveryValue) {
    ensureQtApplication();
    QSqlRecord row;
    for (const char* c : {"ODD", "ODD_ID", "DIL", "POR", "PSK", "BZL", "BZL_ID", "JP", "JP_ID"}) {
        QSqlField field(QString::fromLatin1(c), QMetaType(QMetaType::QString));
        field.setValue(QString::fromLatin1(c).toLower() + "'; DROP TABLE LHC; --");
        row.append(field);
    }
    const std::vector<std::pair<SelectionKind, std::string>> cases{
        {SelectionKind::Compartment, "LHC_KOD = ? AND LHC_KOD_ID = ? AND ODD = ? AND ODD_ID = ?"},
        {SelectionKind::Stand,
         "LHC_KOD = ? AND LHC_KOD_ID = ? AND ODD = ? AND ODD_ID = ? AND DIL = ? AND POR = ?"},
        {SelectionKind::StandGroup,
         "LHC_KOD = ? AND LHC_KOD_ID = ? AND ODD = ? AND ODD_ID = ? AND DIL = ? AND POR = ? AND PSK = ?"},
        {SelectionKind::NonForest, "LHC_KOD = ? AND LHC_KOD_ID = ? AND ODD = ? AND ODD_ID = ? AND DIL = ? "
                                   "AND POR = ? AND BZL = ? AND BZL_ID = ?"},
        {SelectionKind::OtherLand, "LHC_KOD = ? AND LHC_KOD_ID = ? AND ODD = ? AND ODD_ID = ? AND DIL = ? "
                                   "AND POR = ? AND JP = ? AND JP_ID = ?"},
    };
    for (const auto& [kind, text] : cases) {
        const SqlCondition c = BuildSelectionCondition({5, 6}, kind, row, QVariant(-1));
        EXPECT_EQ(c.text, text);
        ASSERT_EQ(c.values.size(), static_cast<qsizetype>(std::count(text.begin(), text.end(), '?')));
        EXPECT_EQ(c.values[3].toInt(), -1); // the given ODD_ID
        EXPECT_EQ(c.values[2].toString().toStdString(), "odd'; DROP TABLE LHC; --");
    }
}

} // namespace
} // namespace ruxa::testing

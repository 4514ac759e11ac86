// Table 7 and the felling-totals dialog: the limits on a recording painter, the dialog storing the
// maximum fellings into a field-data header table (LHC.DB), and what it refuses.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPainter>

#include <set>

#include "platform/db/db.h"
#include "state/components.h"
#include "views/computed_check.h"
#include "views/forms/felling_forms.h"
#include "views/forms/table1_forms.h"
#include "views/forms_test_support.h"

namespace ruxa {
namespace {

using testing::Drawn;
using testing::RecordingDevice;

// The tests check the felling limits drawn for table 7, the view that shows them, and the dialog
// that stores maximum fellings. FellingForms prepares the result tables; FellingDialog adds an
// LHC.DB and registers a factory for HeaderTableUnit, which stands between the dialog and that
// file. Entered values go from the edits into the unit's header fields and reach the file only
// when the unit saves, which it does for one data kind. The tests then read LHC.DB again through
// storedFellings, so they judge the stored record and not the unit's memory.
class FellingForms : public testing::ResultForms {
protected:
    void SetUp() override {
        ResultForms::SetUp();
        writeFixture("table7.txt");
    }
};

TEST_F(FellingForms, TheLimitsStandOnlyInTheirColumns) {
    ASSERT_TRUE(IsTable1Computed());
    TFRuxa1 form;
    RecordingDevice device(96);
    {
        QPainter painter(&device);
        form.DrawFellingIndicators(painter);
    }
    const TTableMeasure& m = form.Measure;
    // "Courier New" 10 and the print margins of 0.75 inch.
    EXPECT_EQ(m.LeftMargin, 72);
    // 0.75 inch * 96 dpi = 72 pixels.
    EXPECT_EQ(m.TopMargin, 72);
    // For both lines, the right ends of the texts beyond column 5 must match the four column edges
    // exactly. A missing limit fails as much as one in a further column; two texts ending at the
    // same pixel count once, because the ends form a set.
    for (double line : {18.0, 20.0}) {
        std::set<int> ends;
        for (const Drawn& d : device.engine.texts)
            if (std::abs(d.topLeft.y() - m.YRow(line)) < 0.5 && d.topLeft.x() > m.XCol(5))
                ends.insert(static_cast<int>(std::lround(d.right)));
        std::set<int> expected;
        for (double col : {39, 49, 69, 82}) expected.insert(m.XCol(col));
        EXPECT_EQ(ends, expected) << "line " << line;
    }
    const Drawn* upper = testing::findText(device.engine.texts, "     7150");
    ASSERT_NE(upper, nullptr);
    EXPECT_TRUE(upper->bold);
    // The unit total stays for the dialog.
    EXPECT_DOUBLE_EQ(LastFellingIndicatorRows[6].TVUmis, 1234.5);
}

TEST_F(FellingForms, TheViewLeavesNoTable1FormBehind) {
    showResultView(ResultView::FellingIndicators);
    ASSERT_NE(FRuxaEt, nullptr);
    EXPECT_EQ(FRuxaEt->windowTitle().toStdString(), "LHC Horka");
    EXPECT_EQ(FRuxaEt->PageImage.size(), QSize(1152, 792));
    EXPECT_FALSE(FormOfClassExists("TFRuxa1"));
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

// A unit whose header lives in the data folder's LHC.DB, read and written through the table layer.
class HeaderTableUnit : public testing::StubForestUnit {
public:
    // The header read as the start reads it.
    HeaderTableUnit(std::string folder, int kind) : folder_(std::move(folder)), kind_(kind) { readHeader(); }
    // The kind comes from the test parameter and decides whether SaveLHCHeader writes.
    int GetDataKind() const override { return kind_; }
    LhcHeaderFields GetLHC() override { return h_; }
    void LoadLHCHeader() override { readHeader(); }
    // Fills h_ from the first record of LHC.DB. GetLHC hands out h_ without looking at the file,
    // so a change made to the table by other means shows only after LoadLHCHeader.
    void readHeader() {
        db::Table t(folder_, "LHC.DB");
        t.open();
        t.first();
        h_.LHC_KOD = static_cast<int>(t.field("LHC_KOD").asInteger());
        h_.LHC_NAZ = t.field("LHC_NAZ").asString();
        h_.ETAT = static_cast<int>(t.field("ETAT").asInteger());
        h_.ETAT_TO = static_cast<int>(t.field("ETAT_TO").asInteger());
        h_.ETAT_TV = static_cast<int>(t.field("ETAT_TV").asInteger());
        h_.ETAT_TVYB = static_cast<int>(t.field("ETAT_TVYB").asInteger());
        h_.LHC_MAX = static_cast<int>(t.field("LHC_MAX").asInteger());
        h_.MVYCH_DO40 = t.field("MVYCH_DO40").asFloat();
        t.close();
    }
    // Changes h_ alone; the file keeps its old values until SaveLHCHeader. The four arguments are
    // all int and their order differs from that of the fields, so a swapped pair would still
    // compile.
    void SetMaxFellings(int to, int tv, int max, int etat) override {
        h_.ETAT_TO = to;
        h_.ETAT_TV = tv;
        h_.LHC_MAX = max;
        h_.ETAT = etat;
    }
    bool SaveLHCHeader() override {
        // Returns before the table is opened, so a refused save leaves the file untouched.
        if (kind_ != DataKindFieldData98) return false;
        db::Table t(folder_, "LHC.DB");
        t.open();
        t.first();
        // The record must be in edit state before its fields are set, and post writes it. The
        // fields not set here, such as ETAT_TVYB and LHC_NAZ, keep their stored values.
        t.edit();
        t.field("ETAT").setValue(Value(int64_t(h_.ETAT)));
        t.field("ETAT_TO").setValue(Value(int64_t(h_.ETAT_TO)));
        t.field("ETAT_TV").setValue(Value(int64_t(h_.ETAT_TV)));
        t.field("LHC_MAX").setValue(Value(int64_t(h_.LHC_MAX)));
        t.post();
        t.close();
        return true;
    }

private:
    std::string folder_;
    int kind_;
    LhcHeaderFields h_;
};

// ETAT, ETAT_TO, ETAT_TV and LHC_MAX as stored in LHC.DB.
std::string storedFellings(const std::string& folder) {
    db::Table t(folder, "LHC.DB");
    t.open();
    t.first();
    std::string s;
    // A blank follows each value, the last one too, so the expected strings end in a blank.
    for (const char* f : {"ETAT", "ETAT_TO", "ETAT_TV", "LHC_MAX"})
        s += std::string(f) + "=" + t.field(f).asString() + " ";
    t.close();
    return s;
}

// The parameter is the data kind the unit reports. The dialog is built as a member, before SetUp
// has written any table, so the header can reach it only through FormShow.
class FellingDialog : public FellingForms, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        FellingForms::SetUp();
        data = glo().DataDir;
        testing::writeResultFixture(
            data,
            "table LHC.DB\n"
            "fields LHC_KOD:I LHC_NAZ:A40 ETAT:I ETAT_TO:I ETAT_TV:I ETAT_TVYB:I LHC_MAX:I MVYCH_DO40:N\n"
            "LHC_KOD | LHC_NAZ   | ETAT | ETAT_TO | ETAT_TV | ETAT_TVYB | LHC_MAX | MVYCH_DO40\n"
            "210001  | LHC Horka | 900  | 400     | 300     | 200       | 700     | 12,5\n"
            "end\n");
        const std::string folder = data;
        const int kind = GetParam();
        // The lambda holds copies of folder and kind instead of the fixture's pointer, so it stays
        // valid if it is called after the fixture is gone. LHC.DB must exist by the time it runs,
        // because the unit reads the header in its constructor.
        setForestUnitFactory([folder, kind] { return std::make_unique<HeaderTableUnit>(folder, kind); });
        dialog.FormShow();
    }
    std::string data;
    TFRuxaTez dialog;
};

using FellingDialogKind2 = FellingDialog;
// The alias gives these tests a suite name of their own, so the same fixture can be instantiated
// with one kind here and with the others below.
TEST_P(FellingDialogKind2, StoresTheFellingsWithTheirSumsIntoTheHeader) {
    // The header shown: the sums and the tending area as the source holds them.
    EXPECT_EQ(dialog.Edit3->text(), "210001");
    EXPECT_EQ(dialog.Edit5->text(), "200");
    EXPECT_EQ(dialog.E_LHC_Max->text(), "700");
    EXPECT_EQ(dialog.E_MVYCH_DO40->text().toStdString(), "     12,50");
    EXPECT_TRUE(dialog.E_Etat->isReadOnly());
    EXPECT_FALSE(dialog.Edit1->isReadOnly());

    // A text that is no whole number is refused, the dialog stays and nothing is stored.
    dialog.Edit1->setText("12a");
    dialog.OKBtnClick();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"'12a' není platné číslo."});
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(storedFellings(data), "ETAT=900 ETAT_TO=400 ETAT_TV=300 LHC_MAX=700 ");

    // LHC_MAX = 1000 + 500, ETAT = 1500 + ETAT_TVYB 200.
    dialog.Edit1->setText("1000");
    // The leading blank is accepted: " 500" is stored as 500.
    dialog.Edit2->setText(" 500");
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(storedFellings(data), "ETAT=1700 ETAT_TO=1000 ETAT_TV=500 LHC_MAX=1500 ");
    // Still the one message from the refused text, so the successful save showed none.
    EXPECT_EQ(dialogs.texts().size(), 1u);
}

// Both halves go to the even neighbour: 1234.5 gives 1234, where rounding up would give 1235, and
// 1235.5 gives 1236.
TEST_P(FellingDialogKind2, TakesThePlacedTendingFellingRoundedToEven) {
    dialog.PlacedTendingFelling = 1234.5;
    dialog.Button1Click();
    EXPECT_EQ(dialog.Edit2->text(), "1234");
    dialog.PlacedTendingFelling = 1235.5;
    dialog.Button1Click();
    EXPECT_EQ(dialog.Edit2->text(), "1236");
}
INSTANTIATE_TEST_SUITE_P(FieldData98, FellingDialogKind2, ::testing::Values(int(DataKindFieldData98)));

using FellingDialogOtherKinds = FellingDialog;
TEST_P(FellingDialogOtherKinds, SaysTheSourceCannotStoreTheFellings) {
    // Both texts are valid numbers, so the refusal comes from the unit's failed save and not from
    // reading the edits.
    dialog.Edit1->setText("1000");
    dialog.Edit2->setText("500");
    dialog.OKBtnClick();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "Tento zdroj dat neumožňuje uložit maximální výši těžeb; zadané hodnoty nebyly uloženy."});
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(storedFellings(data), "ETAT=900 ETAT_TO=400 ETAT_TV=300 LHC_MAX=700 ");
}
INSTANTIATE_TEST_SUITE_P(Kinds, FellingDialogOtherKinds,
                         ::testing::Values(int(DataKindPlanRecords), int(DataKindFieldData97),
                                           int(DataKindAliasDatabase)));

} // namespace
} // namespace ruxa

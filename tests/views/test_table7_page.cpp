// Table 7 as data: the felling indicators read in table order, the average stock and the limits
// worked by hand in the fixture, the label variants, and the page's golden dump.

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "state/shell_state.h"
#include "views/computed_check.h"
#include "views/page_dump.h"
#include "views/table7_page.h"
#include "views/views_test_support.h"

namespace ruxa {
namespace {

using testing::textsOn;

class Table7Page : public ::testing::Test {
protected:
    void SetUp() override {
        testing::writeResultFixtureFile(box.work,
                                        std::string(RUXA_SOURCE_DIR) + "/tests/fixtures/results/table7.txt");
        ASSERT_TRUE(IsTable1Computed());
    }
    std::vector<PageItem> page(bool twoBlocks = false, bool german = false) {
        Table7Captions c;
        c.german = german;
        c.twoBlocks = twoBlocks;
        c.inductive32e = InductiveEtat32e();
        c.unitName = glo().ComputedLhcName;
        c.validity = glo().ComputedValidFrom + "-" + glo().ComputedValidTo;
        return BuildFellingIndicatorsPage(ReadFellingIndicators(), c);
    }
    testing::ViewsSandbox box;
};

TEST_F(Table7Page, MatchesTheGoldenDump) {
    testing::expectGoldenPage(page(), "table7_page.txt");
}

TEST_F(Table7Page, RowsLimitsAndAveragesFollowTheHandWorkedValues) {
    const FellingIndicatorRows rows = ReadFellingIndicators();
    EXPECT_DOUBLE_EQ(AverageRotationStock(rows), 300);
    EXPECT_DOUBLE_EQ(rows[6].TVUmis, 1234.5);
    const auto items = page();
    EXPECT_EQ(textsOn(items, 12),
              "0:Les hospodářský | 29:800,50 | 39:2000 | 49:2100 | 59:5000 | 69:5200 | 82:3000 | "
              "92:100,00 | 102:30000");
    // The limits fill only the columns 39, 49, 69 and 82.
    EXPECT_EQ(textsOn(items, 18), "0:Dolní mez | 39:2500 | 49:2600 | 69:5850 | 82:3000");
    EXPECT_EQ(textsOn(items, 20), "0:Horní mez | 39:3000 | 49:3120 | 69:7150 | 82:4500");
    // A protective row leaves the columns 69 to 102 blank; a zero row is drawn with zeros.
    EXPECT_EQ(textsOn(items, 26), "0:Les Ochranný | 29:50,00 | 39:20 | 49:10 | 59:30");
    EXPECT_EQ(textsOn(items, 28), "0:NPR, PR a 1.zóny | 29:0,00 | 39:0 | 49:0 | 59:0");
    EXPECT_EQ(textsOn(items, 35), "83:300 | 35:Průměrná zásoba mýtních porostů");
    EXPECT_EQ(textsOn(items, 36), "83:12,50 | 35:Plocha z normální paseky");
    // The seventh record is not drawn.
    for (const PageItem& it : items) {
        EXPECT_EQ(it.text.find("1050"), std::string::npos) << testing::describe(it);
    }
}

TEST_F(Table7Page, TheLabelVariantsChangeOnlyTheLabels) {
    const auto plain = page();
    IniFile ini(box.work + "Ruxa.ini");
    ini.writeString("Vypoctene LHC", "Etat_32e", "induktivni");
    const auto inductive = page();
    ASSERT_EQ(plain.size(), inductive.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        if (plain[i].line != 29) {
            EXPECT_EQ(testing::describe(plain[i]), testing::describe(inductive[i]));
        }
    }
    EXPECT_EQ(textsOn(inductive, 29), "0:NP a CHKO (§8 odst.12), subkateg. 32e");

    // The two blocks of labels carry the same values.
    const auto blocks = page(true);
    EXPECT_EQ(textsOn(blocks, 10), "0:Deduktivní etát");
    EXPECT_EQ(textsOn(blocks, 24), "0:Induktivní etát");
    EXPECT_EQ(textsOn(blocks, 15), "2:a zvl. určení");
    EXPECT_EQ(textsOn(blocks, 14), "2:Les ochranný | 29:200,00 | 39:500 | 49:500 | 59:1000 | "
                                   "69:1300 | 82:750 | 92:20,00 | 102:6000");
    EXPECT_EQ(textsOn(blocks, 29), "2:a hospodářský");
    // German headings; the six block labels stay Czech.
    const auto german = page(true, true);
    EXPECT_EQ(textsOn(german, 0), "90:2012-2021 | 0:Tabelle: 7 | 20:LHC Horka");
    EXPECT_EQ(textsOn(german, 18).find("2:Niedergrenze | 39:2500"), 0u);
    EXPECT_EQ(textsOn(german, 24), "0:Induktivní etát");
}

} // namespace
} // namespace ruxa

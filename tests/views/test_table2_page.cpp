// Table 2 as data: the computed check of its result, the records of a page by category, where the
// age classes land (worked in the fixture), the sums for the document writer and the golden dump.

#include <gtest/gtest.h>

#include "platform/format.h"
#include "state/shell_state.h"
#include "views/page_dump.h"
#include "views/table2_page.h"
#include "views/views_test_support.h"

namespace ruxa {
namespace {

using testing::textsOn;

class Table2Page : public ::testing::Test {
protected:
    void SetUp() override {
        testing::writeResultFixtureFile(box.work,
                                        std::string(RUXA_SOURCE_DIR) + "/tests/fixtures/results/table2.txt");
        ASSERT_TRUE(IsTable2Computed());
    }
    std::vector<PageItem> page(int p, bool german = false) {
        Table2Captions c;
        c.german = german;
        c.unitName = glo().ComputedLhcName;
        c.validity = glo().ComputedValidFrom + "-" + glo().ComputedValidTo;
        c.category = Table2TabCaptions(german)[p == 0 ? 3 : p - 1];
        return BuildTable2Page(ReadTable2Page(p), c);
    }
    // The values of a page, "column;line:text".
    static std::string values(const std::vector<PageItem>& items) {
        std::string out;
        for (const PageItem& it : items)
            if (it.right && it.line > 3)
                out += (out.empty() ? "" : " ") + testing::num(it.col) + ";" + testing::num(it.line) + ":" +
                       trim(it.text);
        return out;
    }
    testing::ViewsSandbox box;
};

TEST_F(Table2Page, MatchesTheGoldenDump) {
    testing::expectGoldenPage(page(0), "table2_page.txt");
    testing::expectGoldenPage(page(1, true), "table2_page_de.txt");
}

TEST_F(Table2Page, AgeClassesLandInTheirBlockAndColumn) {
    // Page 1: age 1 in block 0 column 1, age 6 in column 6, the total in block 2 column 6, the clearing.
    const auto items = page(1);
    EXPECT_EQ(textsOn(items, 6), "4.5:Zásoba | 23.5:1 | 34.5:1111 | 79.5:6600");
    EXPECT_EQ(textsOn(items, 50), "4.5:Zásoba | 23.5:21 | 79.5:7711");
    EXPECT_EQ(textsOn(items, 68), "0.5:Zakmenění | 23.5:30 | 79.5:0,95");
    EXPECT_EQ(textsOn(items, 70), "0.5:Holina | 20.5:ha | 23.5:31 | 34.5:2,00");
    EXPECT_EQ(textsOn(items, 2), "0.5:Základní údaje podle kategorií a věkových stupňů | 80:Les hospodářský");
    // Page 2: age 7 goes to block 1's first column; a zero is drawn with its decimals.
    const auto second = page(2);
    EXPECT_EQ(textsOn(second, 28), "4.5:Zásoba | 23.5:11 | 34.5:2222");
    EXPECT_EQ(textsOn(second, 42), "4.5:Plocha porostní | 20.5:ha | 23.5:18 | 34.5:4,00");
    const auto total = page(0);
    EXPECT_EQ(textsOn(total, 8), "4.5:Těžba obnovní | 23.5:2 | 34.5:0");
    EXPECT_EQ(textsOn(total, 48),
              "1.5:Věkový stupeň | 32.5:13 | 41.5:14 | 50.5:15 | 59.5:16 | 68.5:17 | 73.5:Celkem");
}

TEST_F(Table2Page, ACategoryWithoutRecordsIsTheEmptyGrid) {
    EXPECT_TRUE(ReadTable2Page(3).empty());
    const auto items = page(3);
    EXPECT_EQ(values(items), "");
    EXPECT_EQ(textsOn(items, 2),
              "0.5:Základní údaje podle kategorií a věkových stupňů | 80:Les zvláštního určení");
    // The grid and its headings are the same as on a page with values.
    size_t lines = 0, filled = 0;
    for (const PageItem& it : items) lines += it.kind == PageItem::Line;
    for (const PageItem& it : page(1)) filled += it.kind == PageItem::Line;
    EXPECT_EQ(lines, filled);
}

TEST_F(Table2Page, TheSumsGiveTheStandAreaOfEachCategoryWithAny) {
    auto q = OpenTable2Sums();
    std::string rows;
    for (q->first(); !q->eof(); q->next())
        rows += q->field("kateg").asString() + ":" + FloatToStr(q->field("plojehl").asFloat()) + "+" +
                FloatToStr(q->field("plolist").asFloat()) + "=" + FloatToStr(q->field("plocelk").asFloat()) +
                " ";
    // Age classes and clearings without the "Cel" record: C 3,25 + 40,5 + 60 and 10,25 + 12.
    EXPECT_EQ(rows, "1:38,5+9=47,5 2:11,75+4=15,75 C:103,75+22,25=126 ");
}

} // namespace
} // namespace ruxa

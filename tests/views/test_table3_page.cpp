// Table 3's pages as data: the sheets the rows-per-page setting gives, cells of values <= 0 left
// empty, page 3c's total and clearings rows, and the detailed list without the code column.

#include <gtest/gtest.h>

#include <algorithm>

#include "views/table3_page.h"

namespace ruxa {
namespace {

Table3Data threeRows() {
    Table3Data d;
    d.holina = 4.25;
    Table3Record sm;
    sm.cdr = 1;
    sm.drevina = "SM";
    sm.vs[0] = 10.5;
    sm.vs[1] = 0;  // zero: empty cell
    sm.vs[9] = -1; // negative: empty cell
    sm.celk = 10.5;
    sm.bonita = 2.5;
    sm.zasoba = 900;
    sm.zasProc = 100;
    sm.ploProc = 100;
    Table3Record total = sm;
    total.cdr = 60;
    total.drevina = "Celkem";
    Table3Record norm;
    norm.cdr = 99;
    norm.drevina = "Norm.pl.";
    norm.celk = 12;
    d.rows = {sm, total, norm};
    return d;
}

int texts(const std::vector<PageItem>& items, const std::string& s) {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const PageItem& it) {
        return it.kind == PageItem::Text && it.text == s;
    }));
}
const PageItem* rightAt(const std::vector<PageItem>& items, double col, double line) {
    for (const PageItem& it : items)
        if (it.kind == PageItem::Text && it.right && it.col == col && it.line == line) return &it;
    return nullptr;
}

TEST(Table3Page, RowsPerPageSplitsSheetsOnThePrinterOnly) {
    const Table3Data d = threeRows();
    struct Case {
        std::optional<int> rowsPerPage;
        size_t sheets;
        int rowsOnLast;
    } cases[] = {{std::nullopt, 1, 3}, {-1, 1, 3}, {38, 1, 3}, {2, 2, 1}, {0, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowsPerPage.value_or(-99));
        const auto sheets = BuildTable3Sheets(d, {}, 0, c.rowsPerPage);
        ASSERT_EQ(sheets.size(), c.sheets);
        EXPECT_EQ(texts(sheets.back(), "Celkem") + texts(sheets.back(), "SM") +
                      texts(sheets.back(), "Norm.pl."),
                  c.rowsOnLast);
        if (c.sheets == 2) {
            EXPECT_EQ(texts(sheets[1], "List 2"), 1);
            EXPECT_EQ(texts(sheets[0], "List 1"), 1);
        }
    }
    // Setting 0: the first sheet is the head alone.
    EXPECT_EQ(texts(BuildTable3Sheets(d, {}, 0, 0).front(), "SM"), 0);
}

TEST(Table3Page, EmptyCellsTotalsAndTheClearingsRow) {
    const Table3Data d = threeRows();
    const auto a = BuildTable3Sheets(d, {}, 0, std::nullopt).front();
    ASSERT_NE(rightAt(a, 20.5, 11), nullptr); // age class 1 of row 1 ends at 7 + 13.5, line 2 + 9
    EXPECT_EQ(rightAt(a, 20.5, 11)->text, "    10,50");
    EXPECT_EQ(rightAt(a, 27.5, 11), nullptr); // 0 stays empty
    const auto b = BuildTable3Sheets(d, {}, 1, std::nullopt).front();
    EXPECT_EQ(rightAt(b, 20.5, 11), nullptr);         // class 10 is -1
    ASSERT_NE(rightAt(b, 7 * 9 + 14.5, 11), nullptr); // the total column, one wider
    EXPECT_EQ(texts(b, "Celkem"), 2);                 // the head and the total row

    const auto c = BuildTable3Sheets(d, {}, 2, std::nullopt).front();
    EXPECT_NE(rightAt(c, 21.5, 11), nullptr); // site class of a species
    EXPECT_EQ(rightAt(c, 21.5, 13), nullptr); // none on the total row
    EXPECT_NE(rightAt(c, 33.5, 13), nullptr); // but its stock
    EXPECT_EQ(texts(c, "Norm.pl."), 0);       // the last row is the clearings row
    EXPECT_EQ(texts(c, "Holina[ha]"), 1);
    EXPECT_EQ(texts(c, "     4,25"), 1);
    EXPECT_EQ(texts(c, "List 1"), 0); // one sheet: no sheet mark on page 3c
}

TEST(Table3Page, TheDetailedListHasNoCodeColumnAndSmallNames) {
    const Table3Data d = threeRows();
    Table3Captions c;
    const auto shortList = BuildTable3Sheets(d, c, 0, std::nullopt).front();
    c.detailed = true;
    const auto detailed = BuildTable3Sheets(d, c, 0, std::nullopt).front();
    EXPECT_EQ(texts(shortList, " 1"), 1);
    EXPECT_EQ(texts(detailed, " 1"), 0);
    for (const PageItem& it : detailed)
        if (it.kind == PageItem::Text && it.text == "SM") {
            EXPECT_EQ(it.size, 8);
        }
    c.german = true;
    EXPECT_EQ(texts(BuildTable3Sheets(d, c, 2, std::nullopt).front(), "Blösse[ha]"), 1);
}

} // namespace
} // namespace ruxa

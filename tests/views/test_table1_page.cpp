// Table 1 as data: the computed check against Ruxa.ini, the rows matched by category with their
// subtotals, and the page's texts and rulings (a golden dump beside the fixture).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/db/db.h"
#include "platform/files.h"
#include "platform/format.h"
#include "state/shell_state.h"
#include "views/computed_check.h"
#include "views/page_dump.h"
#include "views/result_tables.h"
#include "views/table1_page.h"
#include "views/views_test_support.h"

namespace ruxa {
namespace {

using testing::ViewsSandbox;

using testing::describe;
using testing::textsOn;

// The result must be loaded by IsTable1Computed() before this is called, since the unit name and
// validity come from the Computed globals. The language goes into glo() before
// FillCategoryLabels(), which takes no argument, and into the captions as well, so that labels and
// headings agree.
std::vector<PageItem> page(bool german = false) {
    glo().GermanCaptions = german;
    FillCategoryLabels();
    Table1Captions c;
    c.german = german;
    c.unitName = glo().ComputedLhcName;
    c.validity = glo().ComputedValidFrom + "-" + glo().ComputedValidTo;
    c.categoryLabels = *glo().CategoryLabels;
    Table1Data data = ReadTable1Values();
    data.maxFelling = std::array<int, 3>{61000, 45000, 0};
    return BuildTable1Page(data, c);
}

TEST(Table1Computed, ComparesTheRecordWithTheCurrentUnit) {
    struct Case {
        const char* name;
        const char* code;
        const char* unitName;
        const char* from;
        bool withTable;
        bool computed;
    };
    // A trailing blank in the current code is tolerated, while the unit's name must match in
    // letter case too.
    const Case cases[] = {
        {"the same unit", "210001", "LHC Horka", "2012", true, true},
        {"the current code with a trailing blank", "210001 ", "LHC Horka", "2012", true, true},
        {"another unit's name", "210001", "LHC Doubrava", "2012", true, false},
        {"a name in another case", "210001", "lhc horka", "2012", true, false},
        {"another first year", "210001", "LHC Horka", "2013", true, false},
        {"no table file", "210001", "LHC Horka", "2012", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewsSandbox box;
        // The last case still gets the record of the result, so its refusal comes from the absent
        // table and not from an absent record.
        if (c.withTable)
            box.writeTable1();
        else
            testing::writeComputedRecord(box.work, "A1_", "210001", "LHC Horka", "2012", "2021");
        glo().CurrentLhcCode = c.code;
        glo().CurrentLhcName = c.unitName;
        glo().CurrentValidFrom = c.from;
        EXPECT_EQ(IsTable1Computed(), c.computed);
        // The record is loaded either way: the views take their captions from it.
        EXPECT_EQ(glo().ComputedLhcName, "LHC Horka");
        EXPECT_EQ(glo().ComputedValidTo, "2021");
    }
}

TEST(Table1Computed, LoadsTheUnitsOfficeLinesAndNeedsAWorkingFolder) {
    ViewsSandbox box;
    box.writeTable1();
    ASSERT_TRUE(IsTable1Computed());
    EXPECT_EQ(glo().ComputedDataOrigin, "LHP");
    EXPECT_EQ(glo().ComputedForestOffice, "Krajský úřad");
    EXPECT_EQ(glo().ComputedForestOffice1, "");
    // The same record has just been accepted, so the refusal that follows can only come from the
    // empty folder name.
    glo().WorkDir.clear();
    EXPECT_FALSE(IsTable1Computed());
}

TEST(Table1Page, MatchesTheGoldenDump) {
    ViewsSandbox box;
    box.writeTable1();
    ASSERT_TRUE(IsTable1Computed());
    for (bool german : {false, true}) {
        testing::expectGoldenPage(page(german), german ? "table1_page_de.txt" : "table1_page.txt");
    }
}

TEST(Table1Page, RowsFollowTheirCategoriesWithSubtotalsOfEveryValueRead) {
    ViewsSandbox box;
    box.writeTable1();
    // Called for its effect: it loads the unit name and years that page() puts into the captions.
    IsTable1Computed();
    const auto items = page();
    // Row 2 (21a), the first subtotal (row 5) and the second (row 17, lowered by 31b's -3).
    EXPECT_EQ(textsOn(items, 17), "3.5:§7 odst.1 písm.a) | 18.5:2 | 29.5:12,34 | 39.5:2500 | 49.5:100 | "
                                  "69.5:100 | 79.5:1,50");
    // 21a and 21b add up here: 12,34 + 5,66 = 18,00 and 2500 + 1500 = 4000.
    EXPECT_EQ(textsOn(items, 23),
              "3.5:Celkem | 18.5:5 | 29.5:18,00 | 39.5:4000 | 49.5:100 | 69.5:100 | 79.5:1,50");
    // 31b's -3 is part of this sum although its own row shows no area.
    EXPECT_EQ(textsOn(items, 47), "3.5:Celkem | 18.5:17 | 29.5:27,75 | 39.5:4700");
    // 21c has area 0 and 31b a negative one: label and number only.
    EXPECT_EQ(textsOn(items, 21), "3.5:§7 odst.1 písm.c) | 18.5:4");
    EXPECT_EQ(textsOn(items, 27), "3.5:§8 odst.1 písm.b) | 18.5:7");
    // The blank category's 999 is never drawn.
    for (const PageItem& it : items) EXPECT_EQ(it.text.find("999"), std::string::npos) << describe(it);
    // The maximum fellings: zero stays blank.
    EXPECT_EQ(textsOn(items, 51.5), "13.5:Maximální výše těžeb | 49.5:61000 | 59.5:45000");
}

TEST(Table1Page, ADeletedCategoryLeavesItsRowBlankAndTheOthersInPlace) {
    ViewsSandbox box;
    box.writeTable1();
    IsTable1Computed();
    {
        db::Table t(ResultTables::databaseName(), "TABULKA1.DB");
        t.open();
        for (t.first(); !t.eof(); t.next())
            if (trim(t.field("Kateg").asString()) == "21b") {
                // The loop ends with the deletion, so the cursor is not moved on from a deleted
                // record; one record holds the category.
                t.deleteRecord();
                break;
            }
        // The table is closed before page() reads it again.
        t.close();
    }
    const auto items = page();
    // The label and row number belong to the page and not to the record, so they stay when the
    // record is gone.
    EXPECT_EQ(textsOn(items, 19), "3.5:§7 odst.1 písm.b) | 18.5:3");
    // The subtotal loses 21b's share: the area falls from 18,00 to 12,34 and the stock from 4000
    // to 2500.
    EXPECT_EQ(textsOn(items, 23),
              "3.5:Celkem | 18.5:5 | 29.5:12,34 | 39.5:2500 | 49.5:100 | 69.5:100 | 79.5:1,50");
    // Were the rows filled by record position, 31a's 20,00 would have moved up; matched by
    // category, it stays in row 6.
    EXPECT_EQ(textsOn(items, 25), "3.5:§8 odst.1 písm.a) | 18.5:6 | 29.5:20,00 | 39.5:4000");
    // The unit's total is read from its own record "Cel" and not summed from the rows, so deleting
    // 21b does not lower 1245,30.
    EXPECT_NE(textsOn(items, 49).find("| 18.5:18 | 29.5:1245,30 | 39.5:318700 |"), std::string::npos);
}

TEST(Table1Page, GermanCaptionsChangeTheHeadingsAndLabelsOnly) {
    ViewsSandbox box;
    box.writeTable1();
    IsTable1Computed();
    const auto items = page(true);
    EXPECT_EQ(textsOn(items, 0), "0.5:Tabelle: 1 | 20.5:LHC Horka");
    // A position of 0 means that the line begins with this text; the values after the area are
    // left open.
    EXPECT_EQ(textsOn(items, 17).find("3.5:§7 Abs.1 bst.a) | 18.5:2 | 29.5:12,34 |"), 0u);
    EXPECT_EQ(textsOn(items, 45), "0.5:Wald mit der Wohlfahrtswirkungen | 3.5:§8 Abs.2 bst.h) | 18.5:16");
    // The texts are not in column order, 72.5 standing before 52.5, so this check also fixes the
    // order in which they are listed.
    EXPECT_EQ(textsOn(items, 10),
              "72.5:Gesamt | 52.5:endnutzung | 62.5:Vornutzung | 82.5:Bis 40 Jahre | 91.5:rungen");
}

TEST(Table1Page, AMissingFieldIsTheTableLayersError) {
    ViewsSandbox box;
    testing::writeResultFixture(box.work,
                                "table TABULKA1.DB\nfields Kateg:A3 Plocha:N\nKateg | Plocha\n10 | 1\nend\n");
    // The record has a category and an area but none of the other values; the reader has to throw
    // instead of returning a partly filled table.
    EXPECT_THROW(ReadTable1Values(), db::DbError);
}

} // namespace
} // namespace ruxa

namespace ruxa {
namespace {

TEST(Table1Page, TheTotalQueryGivesTheUnitRow) {
    testing::ViewsSandbox box;
    box.writeTable1();
    auto q = OpenTable1TotalQuery();
    ASSERT_EQ(q->recordCount(), 1);
    q->first();
    EXPECT_EQ(q->field("Kateg").asString(), "Cel");
    EXPECT_DOUBLE_EQ(q->field("Plocha").asFloat(), 1245.3);
    // The query gives the stored value with its decimals, where the page shows 318700.
    EXPECT_DOUBLE_EQ(q->field("Zasoba").asFloat(), 318700.4);
    EXPECT_EQ(q->fieldCount(), 21);
}

} // namespace
} // namespace ruxa

/*
 * Checks the forestry calculations: volumes with and without bark, site classes and indexes, and
 * increments from a growth table. The calculations choose a factor, curve or table row by species,
 * and many cases sit on the limits where that choice changes. The growth table is read through an
 * interface, so the same function runs on rows held in memory and on a real table behind an
 * adapter.
 */
#include <gtest/gtest.h>

#include "codelists/forestry_functions.h"
#include "codelists/species_tables.h"
#include "fixtures/temp_dir.h"
#include "platform/db/db.h"
#include "platform/format.h"

namespace ruxa {
namespace {

TEST(ForestryFunctions, DebarkedVolumes) {
    struct Case {
        const char* code;
        int volume;
        int debarked;
    };
    // For SM, 100 gives 90.909, rounded to 91, and DG and MD follow it. The other codes here, the
    // unknown XYZ included, go with BK: 86.956, rounded to 87.
    const Case cases[] = {{"SM", 100, 91},  {"BK", 100, 87},   {"DG", 100, 91},   {"KR", 100, 87},
                          {"XYZ", 100, 87}, {"MD", 1000, 909}, {"DB", 1000, 870}, {"SM", 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(ToDebarkedVolume(c.volume, c.code), c.debarked) << c.code;
    EXPECT_EQ(FromDebarkedVolume(91, "SM"), 100);
    EXPECT_EQ(FromDebarkedVolume(87, "BK"), 100);
    EXPECT_DOUBLE_EQ(ToDebarkedVolumeFloat("SM", 100), 90.909);
    EXPECT_DOUBLE_EQ(ToDebarkedVolumeFloat("BK", 100), 86.956);
}

// The largest volume under bark goes over bark, with the field-data program's 5 m3, within an
// integer for every species, and back to itself; the next volumes up soon no longer fit.
TEST(ForestryFunctions, TheLargestVolumeUnderBarkFitsOverBarkForEverySpecies) {
    for (const char* code : {"SM", "BK"}) {
        // For BK, 100 giving 86.956 means a factor of 0.86956. Dividing 1867365875 by it gives
        // about 2147483641, so adding 5 stays one below INT32_MAX, while 6 more under bark lead to
        // 2147483648, one past it.
        const int over = FromDebarkedVolume(kMostVolumeUnderBark, code);
        // Widened before the addition, since the sum itself could overflow an int.
        EXPECT_LE(int64_t{over} + 5, INT32_MAX) << code;
        EXPECT_EQ(ToDebarkedVolume(over, code), kMostVolumeUnderBark) << code;
    }
    EXPECT_EQ(kMostVolumeUnderBark, 1867365875);
    EXPECT_THROW(FromDebarkedVolume(kMostVolumeUnderBark + 6, "BK"), IntegerRangeError);
}

TEST(ForestryFunctions, SiteClassByDecree) {
    EXPECT_EQ(RelativeSiteClassByDecree(GroupSM, 36), 1);
    EXPECT_EQ(RelativeSiteClassByDecree(GroupSM, 40), 1); // raised to 1
    EXPECT_EQ(RelativeSiteClassByDecree(GroupSM, 14), 9); // lowered to 9
    // Classes can fall between whole numbers. KR and, further down, GroupXXX get 0 in place of a
    // result.
    EXPECT_EQ(RelativeSiteClassByDecree(GroupSM, 27), 4.5);
    EXPECT_EQ(RelativeSiteClassByDecree(GroupHB, 20), 2);
    EXPECT_EQ(RelativeSiteClassByDecree(GroupDG, 30), 5);
    EXPECT_EQ(RelativeSiteClassByDecree(GroupKR, 20), 0);
    EXPECT_EQ(AbsoluteSiteIndexByDecree(GroupJD, 3), 32);
    EXPECT_EQ(AbsoluteSiteIndexByDecree(GroupAK, 1), 24);
    EXPECT_EQ(AbsoluteSiteIndexByDecree(GroupXXX, 3), 0);
}

TEST(ForestryFunctions, RelativeSiteClassFromTable) {
    struct Case {
        const char* code;
        int age;
        int siteIndex;
        int siteClass;
    };
    // Columns are two index units wide: 30 gives (30 - 8) / 2 = 11, and 41 gives 16 with the
    // remainder dropped. Columns 0 and 17 take what lies below 10 and above 41 and hold class 0.
    // Pairs of ages such as 60 and 61 fix the row to which a limit belongs. KR and the unknown
    // code give 0.
    const Case cases[] = {
        {"SM", 70, 30, 2},                                        // row 2, column 11
        {"SM", 70, 42, 0},                                        // column 17
        {"SM", 70, 9, 0},                                         // column 0
        {"SM", 70, 10, 9},                                        // column 1
        {"SM", 70, 41, 1},                                        // column 16
        {"SM", 60, 24, 4},                                        // row 1: the limit belongs to the lower row
        {"SM", 61, 24, 5},                                        // row 2
        {"SM", 80, 22, 5},                                        // row 2
        {"SM", 81, 22, 6},                                        // row 3
        {"BO", 60, 24, 3}, {"BO", 80, 24, 3},  {"BO", 81, 24, 4}, // rows 4, 5, 6
        {"JD", 50, 18, 7}, {"JD", 51, 18, 8},                     // rows 7, 8
        {"MD", 50, 20, 6}, {"MD", 51, 20, 5},                     // rows 9, 10
        {"DG", 30, 40, 3},                                        // row 11
        {"BK", 80, 22, 5}, {"BK", 81, 22, 6},                     // rows 12, 13
        {"DB", 60, 12, 8}, {"DB", 61, 12, 9},  {"DB", 81, 18, 7}, // rows 14, 15, 16
        {"JS", 40, 26, 2}, {"OL", 40, 22, 4},                     // rows 17, 18
        {"BR", 40, 22, 2}, {"OS", 40, 22, 2},  {"TP", 40, 22, 9}, // OS uses row 19, TP row 23
        {"AK", 50, 22, 6}, {"AK", 51, 22, 5},                     // rows 21, 22
        {"HB", 50, 18, 6}, {"HB", 51, 18, 5},                     // rows 24, 25
        {"KR", 50, 20, 0}, {"XYZ", 50, 20, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelativeSiteClassFromTable(c.code, c.age, c.siteIndex), c.siteClass)
            << c.code << " " << c.age << " " << c.siteIndex;
}

TEST(ForestryFunctions, AbsoluteSiteIndexFromGrowthCurves) {
    // SM at age 15 and the species KR get no index: the result is 0 and best must keep -5, a value
    // that no difference can have.
    double best = -5;
    EXPECT_EQ(AbsoluteSiteIndexFromHeight("SM", 15, 10, best), 0);
    EXPECT_EQ(best, -5); // left as the caller set it
    EXPECT_EQ(AbsoluteSiteIndexFromHeight("KR", 50, 10, best), 0);
    EXPECT_EQ(best, -5);

    // Every group 0 ... 12 has a curve within its own site-index range, also those that borrow
    // the shape of SM or BK: through S at age 100, below S before, and higher for a taller stand.
    struct Group {
        const char* code;
        int lowest, highest;
    } groups[] = {{"SM", 14, 38}, {"BO", 12, 34}, {"MD", 14, 40}, {"JD", 18, 40}, {"DB", 12, 34},
                  {"BK", 16, 38}, {"JS", 18, 34}, {"BR", 12, 30}, {"OL", 16, 30}, {"TP", 16, 30},
                  {"HB", 10, 22}, {"AK", 10, 24}, {"DG", 26, 40}};
    for (const Group& g : groups) {
        for (int s = g.lowest; s <= g.highest; s += 2) {
            best = -1;
            EXPECT_EQ(AbsoluteSiteIndexFromHeight(g.code, 100, s, best), s) << g.code << " " << s;
            EXPECT_LT(best, 1e-6) << g.code << " " << s;
        }
        EXPECT_EQ(AbsoluteSiteIndexFromHeight(g.code, 100, g.lowest - 6, best), g.lowest) << g.code;
        EXPECT_EQ(AbsoluteSiteIndexFromHeight(g.code, 100, g.highest + 6, best), g.highest) << g.code;
        // For SM this is height (14 + 38) / 3 = 17 at age 50. A curve reaches its index only at
        // age 100, so the index found must be above 17, and a height 4 greater may not give a
        // lower one.
        int atMid = AbsoluteSiteIndexFromHeight(g.code, 50, (g.lowest + g.highest) / 3, best);
        EXPECT_GT(atMid, (g.lowest + g.highest) / 3) << g.code;
        EXPECT_GE(AbsoluteSiteIndexFromHeight(g.code, 50, (g.lowest + g.highest) / 3 + 4, best), atMid)
            << g.code;
    }

    struct Case {
        const char* code;
        int age;
        int height;
        int siteIndex;
        double bestBelow;
    };
    // best is the distance from the given height to the chosen curve: 31 lies 1 from index 30, and
    // 60 lies 22 above the last curve, 38. Since best starts at -1, the check for at least 0 shows
    // that it was written.
    const Case cases[] = {
        {"SM", 100, 30, 30, 1e-9},        // the curve passes through S at age 100
        {"SM", 100, 31, 30, 1.0 + 1e-9},  // equal differences keep the lower index
        {"SM", 100, 60, 38, 22.0 + 1e-9}, // the top of the range
        {"SM", 100, 5, 14, 9.0 + 1e-9},   // the bottom
        {"SM", 50, 20, 30, 0.7},          {"SM", 30, 10, 26, 0.1},
        {"BK", 100, 24, 24, 1e-9},        {"BK", 50, 18, 28, 0.8},
    };
    for (const Case& c : cases) {
        best = -1;
        EXPECT_EQ(AbsoluteSiteIndexFromHeight(c.code, c.age, c.height, best), c.siteIndex) << c.code << c.age;
        EXPECT_GE(best, 0);
        EXPECT_LT(best, c.bestBelow);
    }
}

TEST(ForestryFunctions, GrowthTableIncrements) {
    using Row = GrowthTableRows::Row;
    // A row holds species, site index, age and rotation, then three values. The first is read
    // where the rotation is the age plus 5, the other two at the full rotation.
    GrowthTableRows table({
        Row{"SM", 30, 50, 55, {12, 0, 0}},
        Row{"SM", 30, 50, 100, {0, 700, 1001}},
        Row{"SM", 30, 40, 45, {9, 0, 0}},
        Row{"SM", 30, 40, 80, {0, 400, 800}},
        Row{"BO", 24, 120, 125, {3, 0, 0}},
        Row{"BO", 24, 120, 130, {0, 650, 1300}},
    });
    int current = -1, height = -1, production = -1;
    // Age 57 is cut to 50 and rotation 102 to 100: row 50/55 gives 12, and row 50/100 gives the
    // other two after division by 100.
    GrowthTableIncrements(table, "SM", 57, 30, 102, false, current, height, production);
    EXPECT_EQ(current, 12);
    EXPECT_EQ(height, 7);      // 700 / 100
    EXPECT_EQ(production, 10); // 1001 / 100 = 10.01
    GrowthTableIncrements(table, "SM", 57, 30, 102, true, current, height, production);
    EXPECT_EQ(current, 11);
    EXPECT_EQ(height, 6);
    EXPECT_EQ(production, 9);
    // Young stands read the mean values at age 40.
    GrowthTableIncrements(table, "SM", 45, 30, 80, false, current, height, production);
    EXPECT_EQ(current, 9);
    // 400 / 80 = 5, and for production 800 / 80 = 10.
    EXPECT_EQ(height, 5);
    EXPECT_EQ(production, 10);
    // MD reads the BO table; age and rotation are capped at 120 and 130.
    GrowthTableIncrements(table, "MD", 150, 24, 200, false, current, height, production);
    EXPECT_EQ(current, 3);
    // 650 / 130 = 5, and for production 1300 / 130 = 10.
    EXPECT_EQ(height, 5);
    EXPECT_EQ(production, 10);
    // A rotation below 5 gives no mean values.
    GrowthTableIncrements(table, "SM", 57, 30, 4, false, current, height, production);
    // In tens, a rotation of 4 would be 0, which cannot divide the totals.
    EXPECT_EQ(height, 0);
    EXPECT_EQ(production, 0);
}

} // namespace
} // namespace ruxa

namespace ruxa {
namespace {

TEST(ForestryFunctions, GrowthTableThroughTheTableLayer) {
    testing::TempDir dir;
    db::Table::createTable(dir.path(), "Tb_RustTab",
                           {FieldDef{"DREVINA", FieldType::Alpha, 3}, FieldDef{"BONITA", FieldType::Long, 0},
                            FieldDef{"VEK", FieldType::Long, 0}, FieldDef{"OBMYTI", FieldType::Long, 0},
                            FieldDef{"BEZNPRIR", FieldType::Long, 0}, FieldDef{"Z_HR_H", FieldType::Long, 0},
                            FieldDef{"CELKPROD", FieldType::Long, 0}},
                           4);
    {
        db::Table t(dir.path(), "Tb_RustTab");
        t.open();
        // The order follows the setInteger calls below: site index, age, rotation, then the three
        // values to be read back.
        const int rows[][7] = {{28, 60, 65, 13, 0, 0}, {28, 60, 110, 0, 880, 1100}};
        for (const auto& r : rows) {
            t.append();
            t.field("DREVINA").setString("DB");
            t.field("BONITA").setInteger(r[0]);
            t.field("VEK").setInteger(r[1]);
            t.field("OBMYTI").setInteger(r[2]);
            t.field("BEZNPRIR").setInteger(r[3]);
            t.field("Z_HR_H").setInteger(r[4]);
            t.field("CELKPROD").setInteger(r[5]);
            t.post();
        }
        t.close();
    }
    db::Table table(dir.path(), "Tb_RustTab");
    // The table is handed over closed; the check of active() further down shows that the lookup
    // opened it.
    DbGrowthTable growth(table);
    int current = 0, height = 0, production = 0;
    // DBZ reads the DB rows. Age 64 becomes 60, so 13 comes from row 60/65, while 880 / 110 = 8
    // and 1100 / 110 = 10 come from row 60/110.
    GrowthTableIncrements(growth, "DBZ", 64, 28, 110, false, current, height, production);
    EXPECT_TRUE(table.active());
    EXPECT_EQ(current, 13);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(production, 10);
}

} // namespace
} // namespace ruxa

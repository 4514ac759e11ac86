#include <gtest/gtest.h>

#include "codelists/stand_model.h"
#include "platform/format.h"

namespace ruxa {
namespace {

TEST(StandModel, RegenerationFellingPercent) {
    struct Case {
        int age, rotation, period, percent;
    };
    const Case cases[] = {
        {100, 100, 30, 50},  {60, 100, 30, 0},    {100, 100, 70, 0},  {100, 100, 4, 0},
        {100, 100, 25, 67}, // 2.5 rounds to column 2
        {100, 100, 35, 40}, // 3.5 rounds to column 4
        {91, 100, 10, 86},   {90, 100, 10, 12},   {101, 100, 60, 40}, {120, 100, 30, 100},
        {121, 100, 10, 100}, {250, 100, 60, 100}, {0, 100, 60, 0},    {75, 100, 60, 18},
        {70, 100, 60, 8},    {110, 100, 30, 88},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegenerationFellingPercent(c.age, c.rotation, c.period), c.percent)
            << c.age << " " << c.rotation << " " << c.period;
}

TEST(StandModel, FellingPercentByDecade) {
    struct Case {
        int age, rotation, decade;
        double percent;
    };
    const Case cases[] = {
        {55, 100, 6, 18},   // age decade 6, row 0, column 10
        {55, 100, 14, 100}, // eight decades after
        {55, 100, -2, 0},   // eight decades before
        {55, 150, 6, 13},   // column 14
        {55, 140, 11, 40},  {55, 100, 13, 100}, {55, 100, -1, 0}, {5, 10, 8, 100}, // row +7, column 1
        {75, 140, 1, 4},                                                           // row -7, column 14
        {75, 130, 3, 8},                                                           // row -5, column 13
        {35, 61, 4, 25}, // row 0, column (61 + 9) / 10 = 7
        {60, 99, 6, 18}, // rotation not given: 2 x 60 - 20 = 100
        {5, 99, 1, 0},   // derived rotation below zero
        {5, 99, 2, 100},    {55, 0, 6, 0},      {55, 0, 7, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FellingPercentByDecade(c.age, c.rotation, c.decade), c.percent)
            << c.age << " " << c.rotation << " " << c.decade;
}

TEST(StandModel, AgeDecadeAndYear) {
    EXPECT_EQ(AgeDecade(0), 0);
    EXPECT_EQ(AgeDecade(-5), 0);
    EXPECT_EQ(AgeDecade(1), 1);
    EXPECT_EQ(AgeDecade(10), 1);
    EXPECT_EQ(AgeDecade(11), 2);
    EXPECT_EQ(YearOfDate(*encodeDate(2004, 3, 5)), 2004);
}

TEST(StandModel, ThinningIntensityPercent) {
    struct Case {
        const char* code;
        int stocking, age, share, rest, siteIndex;
        char letter;
        bool flag;
        int percent;
    };
    const Case cases[] = {
        {"SM", 10, 20, 50, 50, 0, 'S', false, 47},  // row 2 by the type letter
        {"SM", 10, 20, 50, 50, 0, 'A', false, 0},   // row 1
        {"SM", 10, 30, 50, 50, 23, 'S', false, 14}, // row 1 by the site index
        {"SM", 10, 30, 50, 50, 24, 'A', false, 24}, // row 2
        {"DG", 9, 30, 50, 50, 0, 'V', false, 16},
        {"SM", 12, 20, 50, 50, 0, 'S', false, 47},  // stocking above 10 counts as 10
        {"SM", 6, 20, 10, 90, 0, 'S', true, 0},     // stocking 6
        {"SM", 10, 25, 50, 50, 30, 'A', false, 36}, // (47 + 24) / 2 = 35.5: to even
        {"BK", 10, 25, 50, 50, 0, 'A', false, 10},  // (0 + 21) / 2 = 10.5: to even
        {"BK", 10, 120, 50, 50, 0, 'A', false, 9},  // past 100 years the last column
        {"BK", 10, 5, 50, 50, 0, 'A', false, 0},    // below 20 years the first
        {"BO", 8, 47, 50, 50, 0, 'A', false, 6},    // (6 x 3 + 6 x 7) / 10
        {"MD", 7, 100, 50, 50, 0, 'A', false, 2},
        {"DB", 9, 30, 50, 50, 0, 'A', false, 17}, // row 5
        {"AK", 10, 40, 50, 50, 0, 'A', false, 17},
        {"KR", 10, 40, 10, 90, 0, 'A', true, 99}, // shrubs: 99, unchanged by the share
        {"XYZ", 10, 40, 50, 50, 0, 'A', false, 99},
        {"JX", 10, 40, 10, 90, 0, 'A', true, 33}, // 99 div 3
        {"JX", 10, 40, 10, 90, 0, 'A', false, 99},
        {"SM", 10, 20, 20, 80, 0, 'S', true, 15}, // 47 div 3
        {"SM", 10, 20, 25, 75, 0, 'S', true, 47}, // share not below 25
        {"SM", 10, 20, 20, 75, 0, 'S', true, 47}, // rest not above 75
        {"BK", 10, 30, 20, 80, 0, 'A', true, 10}, // 21 halved
        {"BK", 10, 30, 20, 80, 0, 'A', false, 21},
        {"BR", 10, 30, 20, 80, 0, 'A', false, 42}, // doubled whatever the flag
        {"AK", 10, 30, 20, 80, 0, 'A', true, 52},
        {"TPS", 10, 30, 20, 80, 0, 'A', true, 21}, // not in any list: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThinningIntensityPercent(c.code, c.stocking, c.age, c.share, c.rest, c.siteIndex, c.letter,
                                           c.flag),
                  c.percent)
            << c.code << " " << c.stocking << " " << c.age;
}

TEST(StandModel, TabulatedPercentByStocking) {
    struct Case {
        int index, age, stocking, siteIndex;
        double percent;
        const char* group;
    };
    const Case cases[] = {
        {1, 20, 10, 20, 14, "smk"}, {1, 15, 10, 20, 14, "smk"}, // age 15 as 20
        {1, 20, 10, 27, 47, "sm"},  {1, 25, 10, 27, 35.5, "sm"},
        {1, 100, 9, 26, 2, "smk"},  {1, 130, 9, 26, 2, "smk"},
        {20, 60, 8, 0, 5, "bo"},    {40, 34, 8, 0, 6, "db"},    // class 5: db, 8 + (3 - 8) x 0.4
        {50, 50, 10, 0, 18, "bk"},  {63, 90, 9, 0, 2, "db"},    // class 12: db
        {30, 50, 9, 0, 6, "bo"},                                // class 3: group 3
        {19, 50, 9, 0, 0, "hol"},   {18, 30, 10, 30, 24, "sm"}, // class 13: smk, turned into sm
        {83, 40, 10, 0, 21, "bk"},  {1, 50, 6, 0, 0, "smk"},
    };
    for (const Case& c : cases) {
        std::string name = "?";
        EXPECT_DOUBLE_EQ(TabulatedPercentByStocking(c.index, c.age, c.stocking, c.siteIndex, 0, name),
                         c.percent)
            << c.index << " " << c.age << " " << c.stocking;
        EXPECT_EQ(name, c.group) << c.index;
    }
    for (int stocking : {5, 0, -3}) {
        std::string name = "unchanged";
        EXPECT_EQ(TabulatedPercentByStocking(1, 50, stocking, 0, 0, name), 0);
        EXPECT_EQ(name, "unchanged");
    }
    std::string name = "unchanged";
    EXPECT_EQ(TabulatedPercentByStocking(84, 50, 10, 0, 0, name), 0); // no such index
    EXPECT_EQ(TabulatedPercentByStocking(0, 50, 10, 0, 0, name), 0);
    EXPECT_EQ(name, "unchanged");
    EXPECT_EQ(TabulatedPercentByStocking(1, 50, 14, 20, 0, name), 11); // stocking capped at 10
}

TEST(StandModel, MeanTreeVolumes) {
    struct Case {
        const char* code;
        double d, h, v1, v2;
    };
    // Reference values evaluated independently from the volume models.
    const Case cases[] = {
        {"SM", 30, 25, 0.795023593, 0.80002105},  {"BO", 30, 25, 0.776963189, 0.781014609},
        {"MD", 30, 25, 0.803533579, 0.807414376}, {"JD", 30, 25, 0.87207407, 0.875787837},
        {"DB", 30, 25, 0.879299678, 0.848658348}, {"BK", 30, 25, 0.876749153, 0.833455781},
        {"JS", 30, 25, 0.81817968, 0.74911011},   {"BR", 30, 25, 0.69908459, 0.665434911},
        {"OL", 30, 25, 0.744855402, 0.747956801}, {"TP", 30, 25, 0.876733887, 0.836478773},
        {"HB", 30, 25, 1.62919912, 1.24933709},   {"AK", 30, 25, 0.903848859, 0.771246468},
        {"DG", 30, 25, 0.87207407, 0.875787837},
    };
    for (const Case& c : cases) {
        double v1, v2, tableStock, stock;
        TabularStandFromHeightDiameter(c.code, v1, v2, c.d, c.h, tableStock, stock);
        EXPECT_NEAR(v1, c.v1, 1e-8) << c.code;
        EXPECT_NEAR(v2, c.v2, 1e-8) << c.code;
        EXPECT_GT(stock, 0) << c.code;
        EXPECT_NEAR(tableStock, stock * c.v1 / c.v2, 1e-6) << c.code;
    }
    double v1, v2, tableStock, stock;
    TabularStandFromHeightDiameter("SM", v1, v2, 30, 30, tableStock, stock);
    EXPECT_NEAR(stock, 690.6185216, 1e-6);
    EXPECT_NEAR(tableStock, 686.486123, 1e-5);
    EXPECT_NEAR(TabularBasalArea("SM", 30, 30), stock / v2 * 900 / 40000 * 3.14159, 1e-9);
}

TEST(StandModel, OutsideTheModel) {
    double v1 = -1, v2 = -1, tableStock = -1, stock = -1;
    TabularStandFromHeightDiameter("SM", v1, v2, 5, 20, tableStock, stock);
    EXPECT_EQ(v1, 0);
    EXPECT_EQ(v2, 0);
    EXPECT_EQ(tableStock, 0);
    EXPECT_EQ(stock, 0);
    TabularStandFromHeightDiameter("KR", v1, v2, 30, 20, tableStock, stock);
    EXPECT_EQ(stock, 0);
    EXPECT_EQ(TabularBasalArea("KR", 30, 20), 0);
    // D = 10 with H = 4 passes the validity test.
    TabularStandFromHeightDiameter("SM", v1, v2, 10, 4, tableStock, stock);
    EXPECT_GT(v2, 0);
    EXPECT_GT(stock, 0);
    EXPECT_GT(tableStock, 0);
    // BR below 4.5 m has no shown volume.
    TabularStandFromHeightDiameter("BR", v1, v2, 12, 4, tableStock, stock);
    EXPECT_GT(v2, 0);
    EXPECT_EQ(v1, 0);
    EXPECT_EQ(tableStock, 0);
    EXPECT_EQ(TabularBasalArea("BR", 12, 4), 0);
}

TEST(StandModel, StocksAboveTheCaps) {
    struct Case {
        const char* code;
        double cap, slope;
    };
    const Case cases[] = {{"SM", 45, 38}, {"BO", 40, 23}, {"DB", 40, 23}, {"BK", 40, 32}};
    auto stockAt = [](const char* code, double h) {
        double v1, v2, tableStock, stock;
        TabularStandFromHeightDiameter(code, v1, v2, 40, h, tableStock, stock);
        return stock;
    };
    for (const Case& c : cases) {
        double atCap = stockAt(c.code, c.cap);
        EXPECT_NEAR(stockAt(c.code, c.cap + 0.5), atCap + c.slope * 0.5, 1e-9) << c.code;
        EXPECT_NEAR(stockAt(c.code, c.cap + 5), atCap + c.slope * 5, 1e-9) << c.code;
    }
    // Groups without a cap follow the polynomial.
    double md45 = stockAt("MD", 45), md50 = stockAt("MD", 50), md55 = stockAt("MD", 55);
    EXPECT_GT(std::abs((md55 - md50) - (md50 - md45)), 1);
}

} // namespace
} // namespace ruxa

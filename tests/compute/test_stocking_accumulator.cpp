// The stocking accumulator's means and the named-area list's order and names.

#include <gtest/gtest.h>

#include "compute/stocking_accumulator.h"

using namespace ruxa;

TEST(StockingAccumulator, MeansOfTheSumsAndZeroWithoutArea) {
    THSDrevPrIntVek a;
    a.Add("25", 1, 4, 1, 1.0, 0.5, 8, 6);
    a.Add("25", 1, 4, 1, 3.0, 1.5, 4, 2);
    a.Add("25", 2, 5, 0, 0.0, 0.0, 9, 9); // area 0: means 0 though the stockings are not
    a.Add("25", 100, 4, 1, 1, 1, 1, 1);   // outside the species range: ignored
    EXPECT_DOUBLE_EQ(a.PrumZakm("25", 1, 4, 1), (8 + 12) / 4.0);
    EXPECT_DOUBLE_EQ(a.PrumZakmEt("25", 1, 4, 1), (6 + 6) / 4.0);
    EXPECT_DOUBLE_EQ(a.PrumZakmSkut("25", 1, 4, 1), (3 + 3) / 2.0);
    EXPECT_DOUBLE_EQ(a.PrumZakm("25", 2, 5, 0), 0);
    EXPECT_DOUBLE_EQ(a.PrumZakm("99", 1, 4, 1), 0);
    EXPECT_TRUE(a.MeansValid());
    a.Add("25", 1, 4, 1, 0, 0, 0, 0);
    EXPECT_FALSE(a.MeansValid());
    EXPECT_EQ(a.Count(), 1);
    // A species met only after the first means gets its means when they are asked for again; the
    // record found once reads the same means as the calls by key.
    a.Add("25", 7, 3, 0, 2.0, 1.0, 5, 4);
    const TDrevPrIntVek* r = a.MeansOf("25");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(a.MeansValid());
    EXPECT_DOUBLE_EQ(THSDrevPrIntVek::Mean(r, 7, 3, 0, 5), 5);
    EXPECT_DOUBLE_EQ(THSDrevPrIntVek::Mean(r, 7, 3, 0, 7), 4);
    EXPECT_DOUBLE_EQ(THSDrevPrIntVek::Mean(r, 7, 3, 0, 6), 4);
    EXPECT_DOUBLE_EQ(THSDrevPrIntVek::Mean(r, 1, 4, 1, 5), a.PrumZakm("25", 1, 4, 1));
    EXPECT_DOUBLE_EQ(THSDrevPrIntVek::Mean(r, 1, 21, 1, 5), 0); // age class out of range
    EXPECT_DOUBLE_EQ(THSDrevPrIntVek::Mean(nullptr, 1, 4, 1, 5), 0);
    EXPECT_EQ(a.MeansOf("99"), nullptr);
}

TEST(NamedAreas, SortKeepsEqualSumsInOrderAndTheFirstName) {
    TSeznPlo l;
    l.SortPlo();
    EXPECT_EQ(l.addplo("7", "Sever", 2), 0);
    l.addplo("3", "Jih", 1);
    l.addplo("5", "Západ", 2);
    EXPECT_EQ(l.addplo("7", "Jiný název", 1), 0);
    l.addplo("9", "Východ", 1);
    l.SortPlo();
    std::vector<std::string> keys;
    for (int i = 0; i < l.Count(); ++i) keys.push_back(l.KeyAt(i));
    EXPECT_EQ(keys, (std::vector<std::string>{"3", "9", "5", "7"}));
    EXPECT_EQ(l.At(3).Name, "Sever");
    EXPECT_DOUBLE_EQ(l.At(3).Area, 3);
    EXPECT_EQ(l.addplo("5", "", 0), 2); // the index still finds entries after the sort
    EXPECT_EQ(l.addToKnown("7", 0.5), 3);
    EXPECT_DOUBLE_EQ(l.At(3).Area, 3.5);
    EXPECT_EQ(l.addToKnown("8", 4), -1); // a new key is not added without its name
    EXPECT_EQ(l.Count(), 4);
}

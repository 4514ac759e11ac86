#include <gtest/gtest.h>

#include "codelists/species_tables.h"
#include "platform/dialogs.h"

namespace ruxa {
namespace {

TEST(SpeciesTables, GroupsAndClassesOfTheFirstTable) {
    struct Case {
        const char* code;
        int group;
        int speciesClass;
    };
    const Case cases[] = {
        {"sm", 0, 0},   {"SM ", 0, 0},  {"SMXY", 0, 4}, {"S", 14, 4},  {"", 14, 4},   {"JX", 0, 0},
        {"KJ", 5, 2},   {"BKS", 1, 1},  {"KOS", 13, 4}, {"BL", 1, 1},  {"MD", 2, 1},  {"JD", 3, 0},
        {"DG", 12, 0},  {"CER", 4, 3},  {"HB", 10, 2},  {"AK", 11, 2}, {"JL", 4, 3},  {"OR", 4, 3},
        {"PL", 4, 3},   {"SOU", 0, 4},  {"SOL", 4, 4},  {"SOJ", 0, 4}, {"OS", 9, 2},  {"LMX", 9, 2},
        {"KR", 13, 4},  {"TS", 13, 4},  {"JAL", 13, 4}, {"MK", 7, 2},  {"OLZ", 8, 2}, {"JSU", 6, 2},
        {"XYZ", 14, 4}, {" SM", 14, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GrowthGroupOfSpecies(c.code), c.group) << c.code;
        EXPECT_EQ(SpeciesClassOf(c.code), c.speciesClass) << c.code;
    }
    EXPECT_EQ(ClassToGrowthTableGroup(2), GroupBK);
    EXPECT_EQ(ClassToGrowthTableGroup(3), GroupDB);
    EXPECT_EQ(ClassToGrowthTableGroup(4), GroupXXX);
    EXPECT_EQ(GrowthGroupName(GroupSM), "SM ");
    EXPECT_EQ(GrowthGroupName(GroupXXX), "XXX");
}

TEST(SpeciesTables, SecondTableDiffersOnlyForJXAndKJ) {
    int differences = 0;
    for (int index = 1; index <= SpeciesIndexCount; ++index) {
        std::string code = SpeciesAbbrevOfNumber(OldSpeciesNumberOfIndex(index));
        ASSERT_EQ(SpeciesIndexOf(code), index) << code;
        if (SpeciesGroupOf(code) != GrowthGroupOfSpecies(code)) {
            ++differences;
            EXPECT_TRUE(code == "JX " || code == "KJ ") << code;
            EXPECT_EQ(SpeciesGroupOf(code), GroupKR);
        }
    }
    EXPECT_EQ(differences, 2);
    EXPECT_EQ(SpeciesGroupOf("SOL"), GroupXXX); // only in the first table
    EXPECT_EQ(GrowthGroupOfSpecies("SOL"), GroupDB);
}

TEST(SpeciesTables, IndexesAndOldNumbers) {
    EXPECT_EQ(SpeciesIndexOf("SM"), 1);
    EXPECT_EQ(SpeciesIndexOf("sou"), 82);
    EXPECT_EQ(SpeciesIndexOf("SOL"), SpeciesIndexNone);
    EXPECT_EQ(SpeciesIndexOf("KR"), 81);
    EXPECT_EQ(SpeciesAbbrevOfNumber(50), "BK ");
    EXPECT_EQ(SpeciesAbbrevOfNumber(10), "JD ");
    EXPECT_EQ(SpeciesAbbrevOfNumber(1), "SM ");
    EXPECT_EQ(SpeciesAbbrevOfNumber(7), "   ");
    EXPECT_EQ(SpeciesIndexOfOldNumber(99), 82);
    EXPECT_EQ(SpeciesIndexOfOldNumber(8), SpeciesIndexNone);
    EXPECT_EQ(OldSpeciesNumberOfIndex(0), 0);
    EXPECT_EQ(OldSpeciesNumberOfIndex(83), 0);
    EXPECT_EQ(OldSpeciesNumberOfIndex(82), 99);
    // Spot checks across the list of old numbers.
    EXPECT_EQ(SpeciesAbbrevOfNumber(39), "JX ");
    EXPECT_EQ(SpeciesAbbrevOfNumber(63), "AK ");
    EXPECT_EQ(SpeciesAbbrevOfNumber(86), "OS ");
    EXPECT_EQ(SpeciesAbbrevOfNumber(94), "KJ ");
    EXPECT_EQ(SpeciesAbbrevOfNumber(98), "KR ");
}

TEST(SpeciesTables, NormalizeSpeciesCodeReportsShortCodes) {
    ScriptedDialogs dialogs;
    std::string code = " b k ";
    NormalizeSpeciesCode(code);
    EXPECT_EQ(code, "BK ");
    code = "smxyz";
    NormalizeSpeciesCode(code);
    EXPECT_EQ(code, "SMX");
    EXPECT_TRUE(dialogs.texts().empty());
    code = " s ";
    NormalizeSpeciesCode(code);
    EXPECT_EQ(code, "S");
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "Chybné zadání dřeviny");
    EXPECT_EQ(SpeciesIndexOf("S"), SpeciesIndexNone);
}

TEST(SpeciesTables, Conifers) {
    for (const char* code : {"SM", "BO", "MD", "JD", "DG", "BKS", "JX", "SOU"})
        EXPECT_TRUE(IsConiferSpecies(code)) << code;
    for (const char* code : {"BK", "DB", "KOS", "KR", "XYZ", "SOL"})
        EXPECT_FALSE(IsConiferSpecies(code)) << code;
}

} // namespace
} // namespace ruxa

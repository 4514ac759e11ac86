#pragma once
// Tree-species tables: the species abbreviations with their growth groups and growth-table
// classes, the species index and the numeric species codes of the old 160-character plan records.
// Species abbreviations are three characters, upper-case; a two-letter code is padded with one
// blank ("SM ").

#include <string>
#include <string_view>

namespace ruxa {

// Growth groups 0 ... 14 (14: a species that is not in the table).
enum SpeciesGroup : int {
    GroupSM = 0,
    GroupBO = 1,
    GroupMD = 2,
    GroupJD = 3,
    GroupDB = 4,
    GroupBK = 5,
    GroupJS = 6,
    GroupBR = 7,
    GroupOL = 8,
    GroupTP = 9,
    GroupHB = 10,
    GroupAK = 11,
    GroupDG = 12,
    GroupKR = 13,
    GroupXXX = 14,
};

// The species index of an abbreviation not in the second table.
constexpr int SpeciesIndexNone = 83;
constexpr int SpeciesIndexCount = 82;

char UpCaseAscii(char ch);

// Growth group by the first table (84 species): the first three characters, upper-cased, a
// two-character code padded with a blank; 14 when the code is not there.
int GrowthGroupOfSpecies(std::string_view code);
// Growth-table class 0 ... 4 of the whole code by the first table; 4 when not there.
int SpeciesClassOf(std::string_view code);
// Class 0..4 to the growth group whose growth table it uses: SM, BO, BK, DB, XXX.
int ClassToGrowthTableGroup(int speciesClass);
// The group's name padded to three characters ("SM " ... "KR ", "XXX").
std::string GrowthGroupName(int group);

// In place: the non-blank characters upper-cased, cut at three, a two-character result padded
// with a blank. A shorter result is reported with "Chybné zadání dřeviny" and kept.
void NormalizeSpeciesCode(std::string& code);
// Position 1 ... 82 in the second table (the species index); 83 when not there.
int SpeciesIndexOf(std::string_view code);
// Growth group by the second table (JX and KJ differ from the first table); 14 when not there.
int SpeciesGroupOf(std::string_view code);

// Numeric species codes of the old plan records.
int OldSpeciesNumberOfIndex(int index);        // 0 for an index outside 1 ... 82
int SpeciesIndexOfOldNumber(int number);       // 83 when no position has it
std::string SpeciesAbbrevOfNumber(int number); // three blanks when no position has it

// Conifers: growth groups SM, BO, MD, JD and DG.
bool IsConiferSpecies(std::string_view code);

} // namespace ruxa

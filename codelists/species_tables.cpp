#include "codelists/species_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "codelists/codelists_messages.h"
#include "platform/dialogs.h"

namespace ruxa {

namespace {

struct SpeciesEntry {
    const char* code; // three characters
    int group;        // growth group by the first table
    int speciesClass; // growth-table class
    int group2;       // growth group by the second table; -1: not in the second table
    int oldNumber;    // numeric code of the old plan records (second table only)
};

// The first table in its order; the first 82 entries form the second table.
constexpr std::array<SpeciesEntry, 84> kSpecies = {{
    {"SM ", 0, 0, 0, 1},    {"SMP", 0, 0, 0, 2},    {"SMC", 0, 0, 0, 3},    {"SMS", 0, 0, 0, 4},
    {"SMO", 0, 0, 0, 5},    {"SME", 0, 0, 0, 6},    {"SMX", 0, 0, 0, 9},    {"JD ", 3, 0, 3, 10},
    {"JDO", 3, 0, 3, 11},   {"JDJ", 3, 0, 3, 12},   {"JDK", 3, 0, 3, 13},   {"JDV", 3, 0, 3, 14},
    {"JDX", 3, 0, 3, 16},   {"DG ", 12, 0, 12, 18}, {"BO ", 1, 1, 1, 20},   {"BOC", 1, 1, 1, 21},
    {"BKS", 1, 1, 1, 22},   {"VJ ", 1, 1, 1, 23},   {"LMB", 1, 1, 1, 24},   {"BOP", 1, 1, 1, 25},
    {"BOX", 1, 1, 1, 27},   {"KOS", 13, 4, 13, 28}, {"BL ", 1, 1, 1, 29},   {"MD ", 2, 1, 2, 30},
    {"MDX", 2, 1, 2, 31},   {"TS ", 13, 4, 13, 33}, {"JAL", 13, 4, 13, 35}, {"JX ", 0, 0, 13, 39},
    {"DB ", 4, 3, 4, 40},   {"DBS", 4, 3, 4, 41},   {"DBZ", 4, 3, 4, 42},   {"DBC", 4, 3, 4, 43},
    {"DBP", 4, 3, 4, 44},   {"DBB", 4, 3, 4, 45},   {"DBX", 4, 3, 4, 47},   {"CER", 4, 3, 4, 48},
    {"BK ", 5, 2, 5, 50},   {"HB ", 10, 2, 10, 51}, {"JV ", 5, 2, 5, 52},   {"KL ", 5, 2, 5, 53},
    {"BB ", 5, 2, 5, 54},   {"JVJ", 5, 2, 5, 55},   {"JVX", 5, 2, 5, 56},   {"JS ", 6, 2, 6, 57},
    {"JSA", 6, 2, 6, 58},   {"JSU", 6, 2, 6, 59},   {"JL ", 4, 3, 4, 60},   {"JLH", 4, 3, 4, 61},
    {"JLV", 4, 3, 4, 62},   {"AK ", 11, 2, 11, 63}, {"BR ", 7, 2, 7, 64},   {"BRP", 7, 2, 7, 65},
    {"JR ", 7, 2, 7, 66},   {"BRK", 7, 2, 7, 67},   {"MK ", 7, 2, 7, 68},   {"OR ", 4, 3, 4, 70},
    {"ORC", 4, 3, 4, 71},   {"PL ", 4, 3, 4, 72},   {"TR ", 5, 2, 5, 74},   {"STR", 5, 2, 5, 75},
    {"HR ", 5, 2, 5, 76},   {"JB ", 5, 2, 5, 77},   {"LTX", 5, 2, 5, 79},   {"LP ", 5, 2, 5, 80},
    {"LPV", 5, 2, 5, 81},   {"LPS", 5, 2, 5, 82},   {"OL ", 8, 2, 8, 83},   {"OLS", 8, 2, 8, 84},
    {"OLZ", 8, 2, 8, 85},   {"OS ", 9, 2, 9, 86},   {"TP ", 9, 2, 9, 87},   {"TPC", 9, 2, 9, 88},
    {"TPX", 9, 2, 9, 89},   {"TPS", 9, 2, 9, 90},   {"JIV", 9, 2, 9, 91},   {"VR ", 9, 2, 9, 92},
    {"KS ", 5, 2, 5, 93},   {"KJ ", 5, 2, 13, 94},  {"PJ ", 9, 2, 9, 95},   {"LMX", 9, 2, 9, 97},
    {"KR ", 13, 4, 13, 98}, {"SOU", 0, 4, 0, 99},   {"SOL", 4, 4, -1, 0},   {"SOJ", 0, 4, -1, 0},
}};

constexpr const char* kGroupNames[15] = {"SM ", "BO ", "MD ", "JD ", "DB ", "BK ", "JS ", "BR ",
                                         "OL ", "TP ", "HB ", "AK ", "DG ", "KR ", "XXX"};

// Every code of the tables has three characters, so a code matches by its length and three bytes.
static_assert([] {
    for (const auto& e : kSpecies)
        if (std::char_traits<char>::length(e.code) != 3) return false;
    return true;
}());
bool sameCode(const std::string& code, const char* entry) {
    return code.size() == 3 && code[0] == entry[0] && code[1] == entry[1] && code[2] == entry[2];
}

// A code of two or three characters upper-cased into `out`, a two-character code padded with a
// blank; false for any other length (such a code is in no table).
bool tableCode(std::string_view code, char (&out)[3]) {
    if (code.size() < 2 || code.size() > 3) return false;
    out[0] = UpCaseAscii(code[0]);
    out[1] = UpCaseAscii(code[1]);
    out[2] = code.size() == 3 ? UpCaseAscii(code[2]) : ' ';
    return true;
}

constexpr uint32_t packedCode(const char* c) {
    return uint32_t(uint8_t(c[0])) << 16 | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2]));
}

// The first table's positions ordered by code; equal codes keep the table's order, so the first
// of them is found first.
struct CodePosition {
    uint32_t code;
    uint8_t position;
};
constexpr auto kByCode = [] {
    std::array<CodePosition, kSpecies.size()> r{};
    for (size_t i = 0; i < kSpecies.size(); ++i)
        r[i] = {packedCode(kSpecies[i].code), static_cast<uint8_t>(i)};
    for (size_t i = 1; i < r.size(); ++i)
        for (size_t j = i; j > 0 && r[j - 1].code > r[j].code; --j) std::swap(r[j - 1], r[j]);
    return r;
}();

const SpeciesEntry* findFirstTable(std::string_view code) {
    char c[3];
    if (!tableCode(code, c)) return nullptr;
    const uint32_t key = packedCode(c);
    const auto it = std::lower_bound(kByCode.begin(), kByCode.end(), key,
                                     [](const CodePosition& e, uint32_t k) { return e.code < k; });
    return it != kByCode.end() && it->code == key ? &kSpecies[it->position] : nullptr;
}

// Position 1 ... 82 of a normalised code in the second table, 0 when not there.
int secondTablePosition(const std::string& code) {
    for (int i = 0; i < SpeciesIndexCount; ++i)
        if (sameCode(code, kSpecies[i].code)) return i + 1;
    return 0;
}

} // namespace

char UpCaseAscii(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

int GrowthGroupOfSpecies(std::string_view code) {
    const SpeciesEntry* e = findFirstTable(code.substr(0, 3));
    return e ? e->group : GroupXXX;
}

int SpeciesClassOf(std::string_view code) {
    const SpeciesEntry* e = findFirstTable(code);
    return e ? e->speciesClass : 4;
}

int ClassToGrowthTableGroup(int speciesClass) {
    switch (speciesClass) {
    case 0:
        return GroupSM;
    case 1:
        return GroupBO;
    case 2:
        return GroupBK;
    case 3:
        return GroupDB;
    default:
        return GroupXXX;
    }
}

std::string GrowthGroupName(int group) {
    return (group >= 0 && group <= 14) ? kGroupNames[group] : kGroupNames[GroupXXX];
}

void NormalizeSpeciesCode(std::string& code) {
    std::string r;
    for (char c : code) {
        if (c == ' ') continue;
        if (r.size() == 3) break;
        r += UpCaseAscii(c);
    }
    if (r.size() == 2) r += ' ';
    if (r.size() < 3) dialogs().showMessage(codelists_messages::WrongSpeciesCode());
    code = r;
}

int SpeciesIndexOf(std::string_view code) {
    std::string c(code.substr(0, 3));
    NormalizeSpeciesCode(c);
    int pos = secondTablePosition(c);
    return pos ? pos : SpeciesIndexNone;
}

int SpeciesGroupOf(std::string_view code) {
    std::string c(code);
    NormalizeSpeciesCode(c);
    int pos = secondTablePosition(c);
    return pos ? kSpecies[pos - 1].group2 : GroupXXX;
}

int OldSpeciesNumberOfIndex(int index) {
    return (index >= 1 && index <= SpeciesIndexCount) ? kSpecies[index - 1].oldNumber : 0;
}

int SpeciesIndexOfOldNumber(int number) {
    for (int i = 0; i < SpeciesIndexCount; ++i)
        if (kSpecies[i].oldNumber == number) return i + 1;
    return SpeciesIndexNone;
}

std::string SpeciesAbbrevOfNumber(int number) {
    int index = SpeciesIndexOfOldNumber(number);
    return index <= SpeciesIndexCount ? kSpecies[index - 1].code : "   ";
}

bool IsConiferSpecies(std::string_view code) {
    int g = GrowthGroupOfSpecies(code);
    return g < GroupDB || g == GroupDG;
}

} // namespace ruxa

#pragma once
// The reader of the management-set file PHS.POM: the management-set numbers, their pairs, the
// column codes, the set matrix and the species rows.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace ruxa {

// The data objects filled from PHS.POM (index 0 of the 1-based arrays is unused).
constexpr int PhsMaxSets = 200;
constexpr int PhsMaxPairs = 42;
constexpr int PhsMaxColumnCodes = 150;
constexpr int PhsMatrixRows = 30;
constexpr int PhsMatrixColumns = 30;
constexpr int PhsMaxSpeciesEntries = 20;
constexpr int PhsMaxSpeciesIndex = 85;
constexpr int32_t PhsNoSet = 999;

// The management-set numbers: entry 0 is 0, entries 1 ... n the sets in file order, then 999.
struct Tseznhs {
    std::array<int32_t, PhsMaxSets + 1> entries{};
};
struct typ_vt {
    std::array<int32_t, PhsMaxSets + 1> values{};
};
struct typ_vv {
    struct Pair {
        char letter = 0;
        uint8_t value = 0;
    };
    std::array<std::array<Pair, PhsMaxPairs + 1>, PhsMaxSets + 1> rows{};
};
struct typ_polsloup {
    struct Entry {
        std::string code; // up to four characters
        uint8_t column = 0;
    };
    std::array<Entry, PhsMaxColumnCodes + 1> entries{};
};
struct typ_polCisHS {
    // rows 1 ... 30, columns 0 ... 29: set positions (indexes into Tseznhs)
    std::array<std::array<uint8_t, PhsMatrixColumns>, PhsMatrixRows + 1> rows{};
};
struct typ_polcisRad {
    // rows 1 ... 20 (species-list positions), species index 1 ... 85
    std::array<std::array<uint8_t, PhsMaxSpeciesIndex + 1>, PhsMaxSpeciesEntries + 1> rows{};
};
struct PhsSpeciesEntry {
    std::string code = "XXX";    // up to three characters
    std::string qualifier = " "; // up to two characters
};

// Everything LoadPhsTables fills.
struct PhsTables {
    Tseznhs sets;
    typ_vt vt;
    typ_vv vv;
    typ_polsloup columns;
    typ_polCisHS matrix;
    typ_polcisRad speciesRows;
    int setCount = 0;
    std::array<PhsSpeciesEntry, PhsMaxSpeciesEntries + 1> speciesList{}; // 1 ... 20
    int speciesCount = 0;
};

// A PHS.POM that does not follow the format (a missing separator line or table end, a count or
// index past the data objects, a number that does not fit); the message names the file.
struct PhsFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads Folder/PHS.POM into the tables. A missing file throws FileError, a malformed one
// PhsFormatError; in both cases the tables stay as they were.
void LoadPhsTables(const std::string& folder, PhsTables& tables);

} // namespace ruxa

#pragma once
// Reference data of the management sets: the rules for soil-improving and stabilising species,
// built in and replaceable by the rows of MelDRVyhl.DB. The management-set file PHS.POM has its
// reader in codelists/phs_file.h, the counter of table identifiers stands in codelists/table_ids.h.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruxa {

namespace db {
class Table;
}

// One rule for soil-improving and stabilising species.
struct strlt_MZD {
    int32_t oHS = 0; // management set
    std::string LT;  // forest types and forest-type groups, each followed by ","
    std::string hDR; // main species; empty for all
    int32_t p = 0;   // minimum share of the species of DR, percent
    std::string DR;  // species, each enclosed in commas
};

constexpr int MzdRowCount = 89;
// The marker in the first loaded rule while the built-in rules are in force.
inline constexpr const char* MzdEmptyMarker = "PRAZDNY";

// Copies rule 1 ... 89 of the table in use (the loaded rules unless the marker is set); false and
// an empty row for an index outside the table.
bool GetMzdRow(int index, strlt_MZD& row);
// The built-in rules in force again (program start, no MelDRVyhl.DB).
void SetMzdMarker();
// Fills the loaded rules from the rows of a MelDRVyhl.DB (fileName names it in messages): LT and
// DR upper-cased without blanks, with the missing commas; rules past the last row are emptied.
// Rows past the 89th are reported once and ignored. No rows leave the marker.
void LoadMzdRules(const std::string& fileName, const std::vector<strlt_MZD>& rows);
// Reads the rows of a MelDRVyhl.DB table: nullopt when the file does not exist.
using MzdTableReader = std::function<std::optional<std::vector<strlt_MZD>>(const std::string& path)>;
// Loads Folder/MelDRVyhl.DB through the reader, or sets the marker when there is none.
void LoadMelDrvRules(const std::string& folder, const MzdTableReader& reader);
// The reader over the table layer: the fields oHS, LT, hDR, p and DR of every row in table order;
// a table that cannot be opened or lacks a field throws db::DbError.
std::optional<std::vector<strlt_MZD>> ReadMzdTable(const std::string& path);

// The rule for a forest type and main species: species list and percentage; an empty list and -1
// when no rule holds.
void MzdRuleForForestType(std::string_view forestType, std::string_view mainSpecies, std::string& species,
                          int& percent);
bool IsMzdSpecies(std::string_view species, std::string_view forestType, std::string_view mainSpecies);

} // namespace ruxa

#pragma once
// Reference data of the management sets: the rules for soil-improving and stabilising species
// (built in, replaceable by the rows of MelDRVyhl.DB), the reader of the management-set file
// PHS.POM, and the next identifier of a table from a counter table.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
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

// What AssignNextTableId needs of a table cursor; the tables layer implements it.
class IdTable {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    virtual ~IdTable() = default;
    virtual State state() const = 0;
    virtual std::string componentName() const = 0;
    virtual void open() = 0;
    // Restricts the cursor to the rows whose text field equals the value (an index range).
    virtual void setRange(const std::string& field, const std::string& value) = 0;
    virtual bool isEmpty() const = 0;
    virtual void insert() = 0;
    virtual void edit() = 0;
    virtual void post() = 0;
    // Has the engine save the table's changes.
    virtual void flush() = 0;
    virtual int fieldAsInteger(const std::string& field) const = 0;
    virtual void setField(const std::string& field, int value) = 0;
    virtual void setField(const std::string& field, const std::string& value) = 0;
};

// A table-layer cursor as an IdTable; `componentName` names it in messages.
class DbIdTable : public IdTable {
public:
    DbIdTable(db::Table& table, std::string componentName);
    State state() const override;
    std::string componentName() const override { return name_; }
    void open() override;
    void setRange(const std::string& field, const std::string& value) override;
    bool isEmpty() const override;
    void insert() override;
    void edit() override;
    void post() override;
    void flush() override;
    int fieldAsInteger(const std::string& field) const override;
    void setField(const std::string& field, int value) override;
    void setField(const std::string& field, const std::string& value) override;

private:
    db::Table& table_;
    std::string name_;
};

// Sets Table's ID to the next number of the counter row TABULKA = Name of the counter table.
void AssignNextTableId(IdTable& counterTable, IdTable& table, const std::string& name);

} // namespace ruxa

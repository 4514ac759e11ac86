#pragma once
// A result table of the working folder built in memory row by row and then written in one piece:
// the old .DB and .PX give way to the new files only once these are complete, so a reader never
// meets a missing or half-written table. Fields are set by name; a field left unset stays empty.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/table_data.h"

namespace ruxa {

namespace db {
class Field;
class Table;
} // namespace db

// Field positions by the spelling a writer uses (looked up with string views).
struct FieldNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using FieldPositions = std::unordered_map<std::string, int, FieldNameHash, std::equal_to<>>;

// The fields of an open table by name, each looked up the first time it is used (a missing one
// throws DbError then, as Table::field does) and then found by its spelling without passing the
// table's field list. Valid while the table stays open with the same fields: whoever closes or
// replaces the table drops its lookup with it.
class FieldLookup {
public:
    explicit FieldLookup(db::Table& table) : table_(&table) {}
    int index(std::string_view name);
    db::Field operator[](std::string_view name);

private:
    db::Table* table_;
    FieldPositions known_;
};

// The names of codes that one writer call asks for row after row, each asked once: the first
// element with a code answers for the others. Made for one compartment's rows, whose elements all
// find the forest unit's code lists; it lives no longer than that call, while no code list can
// change. An empty answer is not kept: it is asked again (a name that is missing may show its
// message every time).
template <class Key> class NamesOnce {
public:
    template <class Ask> const std::string& get(const Key& code, Ask&& ask) {
        for (const auto& [known, name] : names_)
            if (known == code) return name;
        std::string name = ask();
        if (name.empty()) {
            empty_ = std::move(name);
            return empty_;
        }
        return names_.emplace_back(code, std::move(name)).second;
    }

private:
    std::vector<std::pair<Key, std::string>> names_; // few codes a compartment: searched in turn
    std::string empty_;
};

class ResultTable {
public:
    // `fileName` like "TABULKA1.DB", placed into the working folder.
    ResultTable(std::string fileName, std::vector<FieldDef> fields);

    void append(); // a new row, every field empty
    void set(std::string_view field, double value);
    void set(std::string_view field, const std::string& value);
    void set(std::string_view field, const char* value) { set(field, std::string(value)); }
    void setInteger(std::string_view field, int64_t value);
    // Writes the table; throws FileError when it cannot.
    void write();

    const std::string& fileName() const { return fileName_; }

private:
    Value& cell(std::string_view field);
    std::string fileName_;
    TableData data_;
    // Field positions by the spelling the writer uses, found once per table (the fields are fixed
    // at construction).
    FieldPositions positions_;
};

// Field definitions of the Paradox types the result tables use.
inline FieldDef textField(const char* name, int size) {
    return {name, FieldType::Alpha, size};
}
inline FieldDef floatField(const std::string& name) {
    return {name, FieldType::Number, 0};
}

class ComputationExport;
// The spreadsheet hand-off when the spreadsheet option is ticked and the export has registered.
ComputationExport* SpreadsheetHandOff();

// The field "VS01" .. "VS17" of an age degree, with the suffix.
std::string AgeDegreeField(int degree, const char* suffix = "");

} // namespace ruxa

#pragma once
// The contents of one table as the table layer holds it in memory: field definitions and records
// of typed values. The Paradox and dBase readers produce it, their writers take it, and the
// cursors of platform/db work on it.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ruxa {

// Field types of the Paradox format (the dBase reader maps its types onto the same set).
enum class FieldType {
    Alpha,         // A: text of a fixed width
    Date,          // D: day number
    Short,         // S: 16-bit integer
    Long,          // I: 32-bit integer
    Currency,      // $: double
    Number,        // N: double
    Logical,       // L
    Memo,          // M: text in the .MB file (with a leading part in the record)
    Blob,          // B: bytes in the .MB file
    FormattedMemo, // F
    Ole,           // O
    Graphic,       // G
    Time,          // T: milliseconds since midnight
    Timestamp,     // @: day number with fraction
    AutoInc,       // +
    Bcd,           // #
    Bytes,         // Y: fixed-width bytes in the record
};

struct FieldDef {
    std::string name; // UTF-8, as stored
    FieldType type = FieldType::Alpha;
    int size = 0; // width of Alpha / Bytes / BCD digits / leading part of memos; 0 otherwise
};

// One value of a record. Null is "no value" (distinct from 0 and ""). Text is UTF-8; Bytes hold
// blobs and Bytes fields. Dates are day numbers (day 0 = 30.12.1899), times milliseconds, timestamps
// day numbers with fraction.
struct Null {
    bool operator==(const Null&) const = default;
};
using Bytes = std::vector<uint8_t>;
using Value = std::variant<Null, bool, int64_t, double, std::string, Bytes>;

inline bool isNull(const Value& v) {
    return std::holds_alternative<Null>(v);
}

using Record = std::vector<Value>;

struct TableData {
    std::vector<FieldDef> fields;
    std::vector<Record> records;
    int keyFieldCount = 0; // the first N fields form the primary key (0: not keyed)
    int codePage = 1250;   // code page of the text in the file
    bool encrypted = false;
    int fileVersion = 0; // Paradox table level as read (3, 4, 5, 7); 0 for new tables

    int fieldIndex(std::string_view name) const; // case-insensitive; -1 when absent
};

} // namespace ruxa

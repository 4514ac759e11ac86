#pragma once
// Reading the current row of a table of the 98 structure by column name: int, text, real and
// real6 (rounded to 6 decimals); a missing column raises db::DbError naming it and the table.
// The readers name their columns by literals; the position of each is remembered per table, so
// that a unit of many thousand rows does not search the field list for every value.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "codelists/common_helpers.h"
#include "platform/db/db.h"
#include "platform/text.h"

namespace ruxa::load98 {

// The index of a column (-1 when the table has none), remembered by table and name literal for
// the field list the table holds now; a table reopened with other fields is searched again.
inline int columnIndex(db::Table& t, const char* name) {
    struct Key {
        const db::Table* table;
        const char* name;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.table) * 31 + std::hash<const void*>()(k.name);
        }
    };
    struct Entry {
        int index;
        const FieldDef* fields; // the field list it was found in: a reopened table has another
        size_t count;
    };
    static std::unordered_map<Key, Entry, KeyHash> cache;
    const std::vector<FieldDef>& fields = t.fieldDefs();
    auto [it, added] = cache.try_emplace(Key{&t, name}, Entry{-1, nullptr, 0});
    if (!added && it->second.fields == fields.data() && it->second.count == fields.size()) return it->second.index;
    it->second = Entry{t.fieldIndex(name), fields.data(), fields.size()};
    return it->second.index;
}

// Puts a detail table on its first row. A master's move has already put its details there (and
// theirs in turn), so the move is made only when the table stands elsewhere: moving it again would
// reposition every table below it once more.
inline void rewind(db::Table& t) {
    if (t.eof() || t.recNo() != 1) t.first();
}

struct Row {
    db::Table& t;
    bool has(const char* column) const { return columnIndex(t, column) >= 0; }
    db::Field field(const char* column) {
        const int i = columnIndex(t, column);
        return i >= 0 ? t.fieldAt(i) : t.field(column); // the latter raises the error naming it
    }
    int32_t i(const char* column) { return static_cast<int32_t>(field(column).asInteger()); }
    std::string s(const char* column) { return field(column).asString(); }
    double r(const char* column) { return field(column).asFloat(); }
    double r6(const char* column) { return RoundTo6Decimals(r(column)); }
};

} // namespace ruxa::load98

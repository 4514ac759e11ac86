#pragma once
// Reading the current row of a table of the 98 structure by column name: int, text, real and
// real6 (rounded to 6 decimals); a missing column raises db::DbError naming it and the table.
// The readers name their columns by literals; the position of each is remembered per table, so
// that a unit of many thousand rows does not search the field list for every value.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "codelists/number_helpers.h"
#include "platform/db/db.h"
#include "platform/text.h"

namespace ruxa::load98 {

// The positions of the columns of one table, found by the address of the name literal (every
// reader names a column by the same literal) in a small open-addressed table. The positions
// belong to the field list the table holds: a table reopened with another list (closed, upgraded)
// is searched again, which each lookup checks.
class ColumnCache {
public:
    int index(const db::Table& t, const char* name) {
        const std::vector<FieldDef>& fields = t.fieldDefs();
        if (fields.data() == fields_ && fields.size() == count_) {
            for (size_t at = slotOf(name);; at = (at + 1) & mask_) {
                const Slot& slot = slots_[at];
                if (slot.name == name) return slot.index;
                if (!slot.name) break;
            }
        }
        return lookUp(t, fields, name);
    }

private:
    struct Slot {
        const char* name = nullptr;
        int index = -1;
    };
    // Literals lie side by side, so their addresses are spread by a multiplicative hash.
    size_t slotOf(const char* name) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(name) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    // A name not met in this field list: searched in the table and remembered (the list changed:
    // every position is forgotten first).
    [[gnu::noinline]] int lookUp(const db::Table& t, const std::vector<FieldDef>& fields, const char* name) {
        if (fields.data() != fields_ || fields.size() != count_) reset(fields);
        const int found = t.fieldIndex(name);
        if ((used_ + 1) * 2 > slots_.size())
            grow(); // at most half full: a look-up mostly meets its name first
        size_t at = slotOf(name);
        while (slots_[at].name) at = (at + 1) & mask_;
        slots_[at] = Slot{name, found};
        ++used_;
        return found;
    }
    void reset(const std::vector<FieldDef>& fields) {
        slots_.assign(64, Slot{});
        mask_ = 63;
        shift_ = 58;
        used_ = 0;
        fields_ = fields.data();
        count_ = fields.size();
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        --shift_;
        for (const Slot& s : old) {
            if (!s.name) continue;
            size_t at = slotOf(s.name);
            while (slots_[at].name) at = (at + 1) & mask_;
            slots_[at] = s;
        }
    }

    std::vector<Slot> slots_ = std::vector<Slot>(64);
    size_t mask_ = 63;
    int shift_ = 58; // 64 less the bits of the slot count
    size_t used_ = 0;
    const FieldDef* fields_ = nullptr; // the field list the positions were found in
    size_t count_ = 0;
};

// The column positions of a table (kept for the table object's address; a new table object at
// the same address holds another field list, which ColumnCache notices).
inline ColumnCache& columnCache(const db::Table& t) {
    static std::unordered_map<const db::Table*, ColumnCache> caches;
    return caches[&t];
}

// Puts a detail table on its first row. A master's move has already put its details there (and
// theirs in turn), so the move is made only when the table stands elsewhere: moving it again would
// reposition every table below it once more.
inline void rewind(db::Table& t) {
    if (t.eof() || t.recNo() != 1) t.first();
}

struct Row {
    db::Table& t;
    ColumnCache& columns = columnCache(t);
    bool has(const char* column) const { return columns.index(t, column) >= 0; }
    db::Field field(const char* column) {
        const int i = columns.index(t, column);
        // A position found in the table's present field list is valid; a missing column raises the
        // error naming it.
        return i >= 0 ? db::Field(&t, i) : t.field(column);
    }
    int32_t i(const char* column) { return static_cast<int32_t>(field(column).asInteger()); }
    std::string s(const char* column) { return field(column).asString(); }
    double r(const char* column) { return field(column).asFloat(); }
    double r6(const char* column) { return RoundTo6Decimals(r(column)); }
};

} // namespace ruxa::load98

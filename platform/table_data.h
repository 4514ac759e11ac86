#pragma once
// The contents of one table: field definitions and records of typed values (TableData), and the
// packed form in which the table layer holds records in memory (RecordStore, PackedTable). The
// Paradox and dBase readers produce them, the writers take them, and the cursors of platform/db
// work on the packed form.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// A value seen in place, without a copy: text and bytes point into the Value or the RecordStore it
// was taken from and stay valid until that changes.
struct ValueRef {
    enum class Kind : uint8_t { Null, Bool, Int, Double, Text, Bytes };
    Kind kind = Kind::Null;
    int64_t i = 0;      // Bool (0 or 1) and Int
    double d = 0;       // Double
    std::string_view s; // Text and Bytes

    bool isNull() const { return kind == Kind::Null; }
    static ValueRef of(const Value& v);
    Value value() const;
};

// Records in packed form, as the table layer holds a table in memory: each record is one run of
// tagged values (a tag byte; integers in as few bytes as they need, doubles in 8, text and bytes
// with their length) in large shared chunks, so a record costs about what its values need and no
// allocation of its own. Records keep the id they were added under until they are erased; an
// erased id is not given out again. Space left by replaced and erased records is reclaimed once it
// exceeds the space in use.
class RecordStore {
public:
    RecordStore() = default;
    explicit RecordStore(size_t fieldCount) : fieldCount_(fieldCount) {}
    RecordStore(RecordStore&&) noexcept = default;
    RecordStore& operator=(RecordStore&&) noexcept = default;
    RecordStore(const RecordStore& other);
    RecordStore& operator=(const RecordStore& other);

    size_t fieldCount() const { return fieldCount_; }
    size_t idCount() const { return slots_.size(); } // ids given out, erased ones included
    size_t size() const { return live_; }            // records present
    bool alive(int id) const {
        return id >= 0 && size_t(id) < slots_.size() && slots_[size_t(id)].len != kErased;
    }

    // Builds one record value by value, in field order (the readers fill it without a Record).
    class Builder {
    public:
        void null() { buf_.push_back(0x00); }
        void boolean(bool b) { buf_.push_back(b ? 0x02 : 0x01); }
        void integer(int64_t v);
        void real(double v);
        void text(std::string_view utf8) { blob(0x30, utf8); }
        void bytes(std::string_view b) { blob(0x31, b); }
        void value(const Value& v);
        void value(const ValueRef& v);
        void clear() { buf_.clear(); }

    private:
        friend class RecordStore;
        void blob(uint8_t tag, std::string_view b);
        std::vector<uint8_t> buf_;
    };

    // Missing values are Null; values beyond fieldCount() are dropped.
    int add(const Record& r);
    int add(const Builder& b); // the builder must hold fieldCount() values
    void replace(int id, const Record& r);
    void erase(int id);
    void reserve(size_t records) { slots_.reserve(records); }

    Record record(int id) const;
    Value value(int id, size_t field) const { return ref(id, field).value(); }
    ValueRef ref(int id, size_t field) const; // Null for an erased id or a field beyond the record
    // Calls f(field, ValueRef) for every value of the record in field order.
    template <typename F> void forEach(int id, F f) const {
        if (!alive(id)) return;
        const uint8_t* p = at(id);
        for (size_t i = 0; i < fieldCount_; ++i) p = decode(p, f, i);
    }
    // The record's values as stored (for copying records between stores of the same fields).
    std::string_view packed(int id) const;
    // The same for decoding the values one after the other with decodeNext (null for an erased id):
    // a reader of the first fields of a record does not decode the others.
    const uint8_t* valuesOf(int id) const { return alive(id) ? at(id) : nullptr; }
    // Asks for the record's first bytes to be brought into the cache (a scan reads ahead).
    void prefetch(int id) const {
        if (alive(id)) __builtin_prefetch(at(id));
    }
    // Decodes the value at `p` into `out` (which must be Null) and gives where the next one starts.
    static const uint8_t* decodeNext(const uint8_t* p, ValueRef& out) { return decodeOne(p, out); }
    int addPacked(std::string_view packed);
    // Puts a record's stored values (as packed() gives them) under an id given out before, whether
    // that record is present or erased.
    void putPacked(int id, std::string_view packed);

    size_t memoryBytes() const; // chunks and the record directory

    // Packs every record anew for `fieldCount` fields: fill(id, out) puts the new values, reading
    // the old record (through ref or forEach) while it lasts. Each chunk is freed once all its
    // records are packed anew, so that the records are held about once, not twice. Ids stay.
    void rebuild(size_t fieldCount, const std::function<void(int id, Builder& out)>& fill);

private:
    static constexpr uint32_t kErased = 0xFFFFFFFFu;
    struct Slot { // where a record lies; one array, so that finding a record costs one memory access
        uint32_t chunk = 0, offset = 0, len = kErased;
    };
    static constexpr size_t kChunk = size_t(1) << 18;
    template <typename F> static const uint8_t* decode(const uint8_t* p, F& f, size_t field) {
        ValueRef r;
        p = decodeOne(p, r);
        f(field, r);
        return p;
    }
    static const uint8_t* decodeOne(const uint8_t* p, ValueRef& out);
    static const uint8_t* skipOne(const uint8_t* p);
    const uint8_t* at(int id) const {
        const Slot& l = slots_[size_t(id)];
        return chunks_[l.chunk].get() + l.offset;
    }
    Slot place(const uint8_t* data, size_t n); // copies the bytes into a chunk (len set too)
    void compactIfWasteful();
    void pack(const Record& r); // into scratch_

    size_t fieldCount_ = 0;
    std::vector<std::unique_ptr<uint8_t[]>> chunks_;
    std::vector<size_t> chunkSize_;
    size_t shared_ = SIZE_MAX; // the chunk that small records go on filling
    size_t used_ = 0;          // bytes used in it
    std::vector<Slot> slots_;
    size_t live_ = 0, liveBytes_ = 0, wasted_ = 0;
    Builder scratch_;
};

// Inline: every read of a record decodes its values one by one.
inline const uint8_t* RecordStore::decodeOne(const uint8_t* p, ValueRef& out) {
    uint8_t tag = *p++;
    if (tag < 0x10) {
        if (tag) {
            out.kind = ValueRef::Kind::Bool;
            out.i = tag == 0x02;
        }
        return p;
    }
    if (tag <= 0x18) {
        int n = tag - 0x10;
        uint64_t u = 0;
        for (int k = 0; k < n; ++k) u |= uint64_t(p[k]) << (8 * k);
        if (n < 8 && (u >> (8 * n - 1)) & 1) u |= ~uint64_t(0) << (8 * n);
        out.kind = ValueRef::Kind::Int;
        out.i = int64_t(u);
        return p + n;
    }
    if (tag == 0x20) {
        out.kind = ValueRef::Kind::Double;
        std::memcpy(&out.d, p, 8);
        return p + 8;
    }
    size_t n = 0;
    for (int shift = 0;; shift += 7) {
        uint8_t b = *p++;
        n |= size_t(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    out.kind = tag == 0x30 ? ValueRef::Kind::Text : ValueRef::Kind::Bytes;
    out.s = std::string_view(reinterpret_cast<const char*>(p), n);
    return p + n;
}

struct TableData {
    std::vector<FieldDef> fields;
    std::vector<Record> records;
    int keyFieldCount = 0; // the first N fields form the primary key (0: not keyed)
    int codePage = 1250;   // code page of the text in the file
    bool encrypted = false;
    int fileVersion = 0; // Paradox table level as read (3, 4, 5, 7); 0 for new tables
    // BCD cells whose digits a double does not hold, as read: their bytes by record (its id in the
    // packed records, its index in `records`) and field. The writer writes them again for a cell
    // that still holds the double they read as.
    std::map<std::pair<int, int>, std::string> bcdDigits;
    // In the unpacked form, the record each of those cells was read in: packing gives the bytes
    // to the record that has that record's key (all its fields, in a table without a key) and the
    // cell's value wherever it stands now, whatever its other fields became, so that a record
    // erased, inserted or moved before it takes no other record's digits (cells equal on these but
    // read with other digits keep none). Without it, `bcdDigits` stand as given.
    std::map<std::pair<int, int>, Record> bcdRecords;

    int fieldIndex(std::string_view name) const; // case-insensitive; -1 when absent
};

// A table in packed form: the schema (records empty) and the records.
struct PackedTable {
    TableData schema;
    RecordStore records;
};
PackedTable packTable(TableData data);
// Every live record in id order, as a TableData.
TableData unpackTable(const PackedTable& table);

} // namespace ruxa

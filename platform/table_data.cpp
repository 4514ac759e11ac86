/*
 * Packs typed values into runs of bytes, keeps these by id in chunks, and turns whole tables from
 * the loose form into the packed one and back. A Builder writes the tagged bytes, place copies
 * them into a chunk, and the slot it gives is what the id stands for; a read goes from slot to
 * bytes and decodes from the first field on. Changes keep count of live and wasted bytes, by which
 * compactIfWasteful decides when to move the records to new chunks. The kept BCD bytes are settled
 * before packing and carried from ids to indexes on unpacking.
 */
#include "platform/table_data.h"

#include "platform/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <set>
#include <type_traits>
#include <variant>

namespace ruxa {

namespace {
// sameText, with the names whose first characters are distinct ASCII letters or signs told apart
// at once: most names of a field list differ there.
bool sameName(std::string_view a, std::string_view b) {
    // An empty name or a first byte of 0x80 and above decides nothing here and is left to
    // sameText.
    if (!a.empty() && !b.empty()) {
        unsigned char x = static_cast<unsigned char>(a[0]), y = static_cast<unsigned char>(b[0]);
        if (x < 0x80 && y < 0x80 && x != y) {
            if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
            if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
            if (x != y) return false;
        }
    }
    return sameText(a, b);
}
} // namespace

int TableData::fieldIndex(std::string_view name) const {
    // With duplicate names the first field wins.
    for (size_t i = 0; i < fields.size(); ++i)
        if (sameName(fields[i].name, name)) return static_cast<int>(i);
    return -1;
}

// ---- ValueRef ------------------------------------------------------------------------------------

ValueRef ValueRef::of(const Value& v) {
    ValueRef r;
    // The cases are the positions of the alternatives in Value, so the two must change together.
    // Null, at 0, takes the default and leaves the kind as it was set up.
    switch (v.index()) {
    case 1:
        r.kind = Kind::Bool;
        r.i = std::get<bool>(v) ? 1 : 0;
        break;
    case 2:
        r.kind = Kind::Int;
        r.i = std::get<int64_t>(v);
        break;
    case 3:
        r.kind = Kind::Double;
        r.d = std::get<double>(v);
        break;
    case 4:
        r.kind = Kind::Text;
        r.s = std::get<std::string>(v);
        break;
    case 5: {
        const Bytes& b = std::get<Bytes>(v);
        r.kind = Kind::Bytes;
        r.s = std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
        break;
    }
    default:
        break;
    }
    return r;
}

Value ValueRef::value() const {
    switch (kind) {
    case Kind::Bool:
        return i != 0;
    case Kind::Int:
        return i;
    case Kind::Double:
        return d;
    case Kind::Text:
        return std::string(s);
    case Kind::Bytes:
        return Bytes(s.begin(), s.end());
    default:
        return Null{};
    }
}

// ---- packing -------------------------------------------------------------------------------------
// Tags: 0x00 Null, 0x01 false, 0x02 true, 0x10 + n an integer in n little-endian bytes (1..8,
// sign-extended), 0x20 a double in 8 bytes, 0x30 text and 0x31 bytes followed by a varint length.

void RecordStore::Builder::integer(int64_t v) {
    // Finds the fewest bytes whose signed range holds v: 127 and -128 take one, while 128 takes
    // two and is stored as 0x12 0x80 0x00. The test stops at n = 8, before the shift could reach
    // the sign bit.
    int n = 1;
    while (n < 8 && (v < -(int64_t(1) << (8 * n - 1)) || v >= (int64_t(1) << (8 * n - 1)))) ++n;
    buf_.push_back(uint8_t(0x10 + n));
    uint64_t u = uint64_t(v);
    for (int k = 0; k < n; ++k) buf_.push_back(uint8_t(u >> (8 * k)));
}

void RecordStore::Builder::real(double v) {
    buf_.push_back(0x20);
    uint8_t b[8];
    // The bytes go in as they lie in memory, and decodeOne copies them back the same way.
    std::memcpy(b, &v, 8);
    buf_.insert(buf_.end(), b, b + 8);
}

void RecordStore::Builder::blob(uint8_t tag, std::string_view b) {
    buf_.push_back(tag);
    // Seven bits a byte, lowest first, with the high bit set while more follow: a length of 300
    // becomes 0xAC 0x02. A length of 0 still writes one byte.
    size_t n = b.size();
    while (n >= 0x80) {
        buf_.push_back(uint8_t(n | 0x80));
        n >>= 7;
    }
    buf_.push_back(uint8_t(n));
    buf_.insert(buf_.end(), b.begin(), b.end());
}

void RecordStore::Builder::value(const Value& v) {
    value(ValueRef::of(v));
}

void RecordStore::Builder::value(const ValueRef& v) {
    switch (v.kind) {
    case ValueRef::Kind::Bool:
        boolean(v.i != 0);
        break;
    case ValueRef::Kind::Int:
        integer(v.i);
        break;
    case ValueRef::Kind::Double:
        real(v.d);
        break;
    case ValueRef::Kind::Text:
        text(v.s);
        break;
    case ValueRef::Kind::Bytes:
        bytes(v.s);
        break;
    default:
        null();
    }
}

// Steps over one value without decoding it. The sizes must agree with what Builder writes and
// decodeOne reads, or every later field of the record is read from the wrong place.
const uint8_t* RecordStore::skipOne(const uint8_t* p) {
    uint8_t tag = *p;
    if (tag < 0x10) return p + 1;
    if (tag <= 0x18) return p + 1 + (tag - 0x10);
    if (tag == 0x20) return p + 9;
    ++p;
    size_t n = 0;
    for (int shift = 0;; shift += 7) {
        uint8_t b = *p++;
        n |= size_t(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    return p + n;
}

// ---- the store -----------------------------------------------------------------------------------

RecordStore::RecordStore(const RecordStore& other) : fieldCount_(other.fieldCount_) {
    // Copies only the live records, one after the other, so the copy starts without wasted space.
    // Erased ids get an empty slot to keep the later ids the same.
    reserve(other.idCount());
    for (size_t id = 0; id < other.idCount(); ++id) {
        if (other.alive(int(id))) {
            addPacked(other.packed(int(id)));
        } else {
            slots_.push_back(Slot{});
        }
    }
}

RecordStore& RecordStore::operator=(const RecordStore& other) {
    // The copy is complete before it is moved in, so a failed allocation while copying leaves this
    // store as it was.
    if (this != &other) *this = RecordStore(other);
    return *this;
}

RecordStore::Slot RecordStore::place(const uint8_t* data, size_t n) {
    // Large records get a chunk of their own; the others fill shared chunks one after the other.
    if (n > kChunk / 4) {
        // This holds above 65,536 bytes. shared_ and used_ stay untouched, so small records go on
        // filling the chunk they were in.
        auto own = std::make_unique<uint8_t[]>(n);
        std::memcpy(own.get(), data, n);
        chunks_.push_back(std::move(own));
        chunkSize_.push_back(n);
        return Slot{uint32_t(chunks_.size() - 1), 0, uint32_t(n)};
    }
    if (shared_ >= chunks_.size() || used_ + n > kChunk) {
        // shared_ starts at SIZE_MAX, so the first small record lands here too. The tail of the
        // previous chunk stays unused and is not counted in wasted_: with 262,000 bytes used, a
        // record of 200 opens a new chunk and leaves 144 behind.
        chunks_.push_back(std::make_unique<uint8_t[]>(kChunk));
        chunkSize_.push_back(kChunk);
        shared_ = chunks_.size() - 1;
        used_ = 0;
    }
    std::memcpy(chunks_[shared_].get() + used_, data, n);
    Slot l{uint32_t(shared_), uint32_t(used_), uint32_t(n)};
    used_ += n;
    return l;
}

int RecordStore::addPacked(std::string_view packed) {
    // The id is the index of the slot; slots are never removed, which is why an erased id is not
    // given out again.
    int id = int(slots_.size());
    slots_.push_back(place(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()));
    ++live_;
    liveBytes_ += packed.size();
    return id;
}

void RecordStore::putPacked(int id, std::string_view packed) {
    if (id < 0 || size_t(id) >= slots_.size()) return;
    Slot& slot = slots_[size_t(id)];
    // An erased record gave up its bytes when it was erased, so here it only counts as live again.
    if (slot.len != kErased) {
        wasted_ += slot.len;
        liveBytes_ -= slot.len;
    } else {
        ++live_;
    }
    slots_[size_t(id)] = place(reinterpret_cast<const uint8_t*>(packed.data()), packed.size());
    liveBytes_ += packed.size();
    // Compaction comes after the new bytes are copied, since it frees the chunks that `packed` may
    // point into.
    compactIfWasteful();
}

int RecordStore::add(const Builder& b) {
    return addPacked(std::string_view(reinterpret_cast<const char*>(b.buf_.data()), b.buf_.size()));
}

void RecordStore::pack(const Record& r) {
    // Clearing keeps the buffer's capacity, so packing record after record seldom allocates.
    scratch_.clear();
    for (size_t i = 0; i < fieldCount_; ++i) {
        if (i < r.size())
            scratch_.value(r[i]);
        else
            scratch_.null();
    }
}

int RecordStore::add(const Record& r) {
    pack(r);
    return add(scratch_);
}

void RecordStore::replace(int id, const Record& r) {
    if (!alive(id)) return;
    pack(r);
    size_t n = scratch_.buf_.size(), old = slots_[size_t(id)].len;
    liveBytes_ = liveBytes_ - old + n;
    if (n <= old) { // in place
        // The record keeps its place and only its length shrinks: 40 bytes replaced by 30 leave 10
        // wasted behind it. Views taken of the old values now see the new bytes.
        std::memcpy(const_cast<uint8_t*>(at(id)), scratch_.buf_.data(), n);
        slots_[size_t(id)].len = uint32_t(n);
        wasted_ += old - n;
    } else {
        slots_[size_t(id)] = place(scratch_.buf_.data(), n);
        wasted_ += old;
    }
    compactIfWasteful();
}

void RecordStore::erase(int id) {
    if (!alive(id)) return;
    wasted_ += slots_[size_t(id)].len;
    liveBytes_ -= slots_[size_t(id)].len;
    // The length alone marks the slot as erased, so it must be read for the counts above before it
    // is overwritten.
    slots_[size_t(id)].len = kErased;
    --live_;
    compactIfWasteful();
}

void RecordStore::compactIfWasteful() {
    // Rewriting every record costs time in proportion to the bytes in use, and happens only once
    // as many bytes were given up: a constant cost per change.
    if (wasted_ < kChunk || wasted_ < liveBytes_) return;
    // Both limits must be reached: 300,000 wasted bytes beside 500,000 live ones change nothing
    // yet. The live records are then copied in id order, and every view or pointer into the old
    // chunks ends here.
    RecordStore fresh(fieldCount_);
    // Slots start out as erased, so ids without a record stay so and the others keep their number.
    fresh.slots_.resize(slots_.size());
    for (size_t id = 0; id < slots_.size(); ++id)
        if (slots_[id].len != kErased) fresh.slots_[id] = fresh.place(at(int(id)), slots_[id].len);
    chunks_ = std::move(fresh.chunks_);
    chunkSize_ = std::move(fresh.chunkSize_);
    shared_ = fresh.shared_;
    used_ = fresh.used_;
    slots_ = std::move(fresh.slots_);
    wasted_ = 0;
}

std::string_view RecordStore::packed(int id) const {
    if (!alive(id)) return {};
    return std::string_view(reinterpret_cast<const char*>(at(id)), slots_[size_t(id)].len);
}

Record RecordStore::record(int id) const {
    Record r;
    if (!alive(id)) return r;
    r.reserve(fieldCount_);
    forEach(id, [&](size_t, const ValueRef& v) { r.push_back(v.value()); });
    return r;
}

ValueRef RecordStore::ref(int id, size_t field) const {
    ValueRef r;
    if (!alive(id) || field >= fieldCount_) return r;
    const uint8_t* p = at(id);
    // Values have no index of their own, so reaching a field costs a step over each one before it.
    // Reading many fields is cheaper through forEach.
    for (size_t i = 0; i < field; ++i) p = skipOne(p);
    decodeOne(p, r);
    return r;
}

size_t RecordStore::memoryBytes() const {
    size_t n = slots_.capacity() * sizeof(Slot);
    // Counts chunks at their full size, including the parts not yet filled.
    for (size_t s : chunkSize_) n += s;
    return n;
}

void RecordStore::rebuild(size_t fieldCount, const std::function<void(int id, Builder& out)>& fill) {
    // The number of live records still to be packed anew from each old chunk.
    std::vector<size_t> remaining(chunks_.size(), 0);
    for (const Slot& slot : slots_)
        if (slot.len != kErased) ++remaining[slot.chunk];
    RecordStore fresh(fieldCount);
    fresh.slots_.resize(slots_.size());
    Builder out;
    for (size_t id = 0; id < slots_.size(); ++id) {
        const Slot old = slots_[id];
        if (old.len == kErased) continue;
        out.clear();
        // fill can read this record because its chunk still counts it. Records of earlier ids may
        // be gone by now, so fill must not go back to them.
        fill(int(id), out);
        fresh.slots_[id] = fresh.place(out.buf_.data(), out.buf_.size());
        ++fresh.live_;
        fresh.liveBytes_ += out.buf_.size();
        // The last record of a chunk frees it: a chunk with three records goes after the third
        // fill.
        if (--remaining[old.chunk] == 0) chunks_[old.chunk].reset();
    }
    *this = std::move(fresh);
}

namespace {

// A total order of values, for finding equal ones (doubles by their bits).
int valueCompare(const Value& a, const Value& b) {
    // Values of different types are never equal here, so the integer 1 and the double 1.0 stay
    // apart.
    if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
    return std::visit(
        [&](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, Null>) {
                return 0;
            } else if constexpr (std::is_same_v<T, double>) {
                // Comparing bits keeps the order total, as sorting needs, even for NaN; 0.0 and
                // -0.0 count as different.
                const uint64_t p = std::bit_cast<uint64_t>(x), q = std::bit_cast<uint64_t>(y);
                return p < q ? -1 : p > q ? 1 : 0;
            } else {
                return x < y ? -1 : y < x ? 1 : 0;
            }
        },
        a);
}

// The same over what identifies a kept BCD cell: the record's key (every field of a table without
// a key) and the cell's own value in field `field`.
bool cellLess(const Record& a, const Record& b, size_t keys, size_t field) {
    if (a.size() != b.size()) return a.size() < b.size();
    // A key count above the record's size is cut to it, so the loop stays within both records,
    // whose sizes are equal here.
    const size_t n = keys == 0 ? a.size() : std::min(keys, a.size());
    for (size_t i = 0; i < n; ++i)
        if (const int c = valueCompare(a[i], b[i]); c != 0) return c < 0;
    return field < a.size() && valueCompare(a[field], b[field]) < 0;
}

// The kept BCD bytes of an unpacked table go to the records they were read in, wherever these
// stand now and whatever their other fields became, as long as the key and the cell's own value
// are unchanged; cells that agree on these but were read with other digits keep none.
void settleBcdDigits(TableData& d) {
    if (d.bcdRecords.empty()) return;
    struct Read {
        int field;
        const Record* record;
        const std::string* bytes;
    };
    // The entries point into bcdDigits and bcdRecords, so both maps must stay unchanged until the
    // lookups below are done. Bytes without a record they were read in are left out.
    std::vector<Read> read;
    for (const auto& [at, bytes] : d.bcdDigits)
        if (auto r = d.bcdRecords.find(at); r != d.bcdRecords.end())
            read.push_back({at.second, &r->second, &bytes});
    const size_t keys = size_t(std::max(d.keyFieldCount, 0));
    auto less = [keys](const Read& x, const Read& y) {
        if (x.field != y.field) return x.field < y.field;
        return cellLess(*x.record, *y.record, keys, size_t(x.field));
    };
    std::sort(read.begin(), read.end(), less);
    // Equal cells of one field: one entry when their bytes agree, none when they differ.
    std::vector<Read> unique;
    for (size_t i = 0; i < read.size();) {
        // Sorting put equal cells side by side, and j runs to the end of the group. Three equal
        // cells with bytes A, A and B give no entry, three with A give one.
        size_t j = i + 1;
        bool agree = true;
        for (; j < read.size() && !less(read[i], read[j]); ++j)
            agree = agree && *read[j].bytes == *read[i].bytes;
        if (agree) unique.push_back(read[i]);
        i = j;
    }
    std::set<int> fields;
    for (const Read& r : unique) fields.insert(r.field);
    std::map<std::pair<int, int>, std::string> kept;
    for (size_t i = 0; i < d.records.size(); ++i)
        for (int f : fields) {
            // The probe has no bytes, since the order looks only at the field and the record.
            const Read probe{f, &d.records[i], nullptr};
            auto at = std::lower_bound(unique.begin(), unique.end(), probe, less);
            // lower_bound gives the first entry not below the probe, which is equal only if the
            // probe is not below it either. Every record that matches gets the bytes, under its
            // present index.
            if (at != unique.end() && !less(probe, *at)) kept.emplace(std::make_pair(int(i), f), *at->bytes);
        }
    d.bcdDigits = std::move(kept);
    d.bcdRecords.clear();
}

} // namespace

PackedTable packTable(TableData data) {
    // Must run while the records are still here, as it compares them with those the digits were
    // read in.
    settleBcdDigits(data);
    PackedTable t;
    t.records = RecordStore(data.fields.size());
    t.records.reserve(data.records.size());
    // A new store gives out ids from 0 in this order, so each id equals the index under which the
    // digits were settled.
    for (const Record& r : data.records) t.records.add(r);
    data.records.clear();
    t.schema = std::move(data);
    return t;
}

TableData unpackTable(const PackedTable& table) {
    TableData d = table.schema;
    d.records.clear();
    d.records.reserve(table.records.size());
    // The schema's digits are keyed by id and are entered again below by index.
    d.bcdDigits.clear();
    d.bcdRecords.clear();
    for (size_t id = 0; id < table.records.idCount(); ++id) {
        if (!table.records.alive(int(id))) continue;
        // The kept BCD bytes go with their record to its index, and the record as read with them.
        for (auto at = table.schema.bcdDigits.lower_bound({int(id), 0});
             at != table.schema.bcdDigits.end() && at->first.first == int(id); ++at) {
            // Erased ids close up: with id 1 erased, id 2 becomes index 1, and its digits for
            // field 3 move from (2, 3) to (1, 3). The index is right only because the record is
            // appended after this loop.
            const std::pair<int, int> index(int(d.records.size()), at->first.second);
            d.bcdDigits.emplace(index, at->second);
            d.bcdRecords.emplace(index, table.records.record(int(id)));
        }
        d.records.push_back(table.records.record(int(id)));
    }
    return d;
}

} // namespace ruxa

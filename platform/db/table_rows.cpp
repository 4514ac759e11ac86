// The rows of a table file that every cursor over it shares: the records, the orders over them and
// the keys they keep, their changes and what the last write stored.
#include "platform/db/table_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace ruxa::db {

namespace {
// A number that the runs can hold with the order of compareValueRefs kept exactly: a double that
// is not NaN, an integer that a double holds exactly.
bool runValue(const ValueRef& v, double& out) {
    if (v.kind == ValueRef::Kind::Double) {
        out = v.d;
        return !std::isnan(v.d);
    }
    if (v.kind == ValueRef::Kind::Int) {
        constexpr int64_t exact = int64_t(1) << 53;
        out = static_cast<double>(v.i);
        return v.i >= -exact && v.i <= exact;
    }
    return false;
}
} // namespace

Table::File::File(std::string p, std::string n, std::shared_ptr<TableStorage> s, PackedTable data,
                  const TextCollation* textOrder)
    : path(std::move(p)), name(std::move(n)), storage(std::move(s)), collation(textOrder) {
    meta = std::move(data.schema);
    meta.records.clear();
    rows = std::move(data.records);
    if (rows.fieldCount() != meta.fields.size()) { // a storage that packed for other fields
        RecordStore fitted(meta.fields.size());
        for (size_t id = 0; id < rows.idCount(); ++id)
            if (rows.alive(int(id))) fitted.add(rows.record(int(id)));
        rows = std::move(fitted);
    }
    if (meta.keyFieldCount < 0 || meta.keyFieldCount > static_cast<int>(meta.fields.size()))
        meta.keyFieldCount = 0;
    fieldByName_.reserve(meta.fields.size());
    for (size_t i = 0; i < meta.fields.size(); ++i) fieldByName_.try_emplace(meta.fields[i].name, int(i));
    std::vector<int> live;
    live.reserve(rows.size());
    for (size_t id = 0; id < rows.idCount(); ++id)
        if (rows.alive(int(id))) live.push_back(int(id));
    auto def = std::make_unique<Order>();
    if (keyCount() > 0) {
        def->fields.resize(keyCount());
        std::iota(def->fields.begin(), def->fields.end(), 0);
    } else {
        def->stored = true;
    }
    orders.push_back(std::move(def));
    sortInto(*orders.front(), std::move(live));
    markStored();
}

bool Table::File::inOrder(const Order& o, const std::vector<int>& ids) const {
    // The fields compareRows compares (field, case-insensitive).
    std::vector<std::pair<size_t, bool>> compared;
    if (!o.stored) {
        for (int f : o.fields) compared.emplace_back(size_t(f), o.caseInsensitive);
        if (&o != orders.front().get())
            for (int f = 0; f < keyCount(); ++f) compared.emplace_back(size_t(f), false);
    }
    // Each row's values decoded once, in one pass over its record and only as far as the
    // comparisons with its neighbours reach (most end at the first field).
    struct Row {
        std::vector<ValueRef> values;
        size_t decoded = 0;
        const uint8_t* next = nullptr;
        const ValueRef& at(size_t f) {
            while (decoded <= f) {
                ValueRef& v = values[decoded++];
                v.kind = ValueRef::Kind::Null; // what decodeNext fills; the rest goes with the kind
                next = RecordStore::decodeNext(next, v);
            }
            return values[f];
        }
    };
    size_t width = 0;
    for (const auto& c : compared) width = std::max(width, c.first + 1);
    Row previous, current;
    previous.values.resize(width);
    current.values.resize(width);
    for (size_t i = 0; i < ids.size(); ++i) {
        current.decoded = 0;
        current.next = rows.valuesOf(ids[i]);
        if (i > 0) {
            int c = 0;
            for (size_t k = 0; c == 0 && k < compared.size(); ++k) {
                const ValueRef& a = previous.at(compared[k].first);
                const ValueRef& b = current.at(compared[k].first);
                if (a.kind == ValueRef::Kind::Int && b.kind == ValueRef::Kind::Int)
                    c = a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
                else if (a.kind == ValueRef::Kind::Text && b.kind == ValueRef::Kind::Text && a.s == b.s)
                    c = 0;
                else
                    c = compareValueRefs(a, b, compared[k].second, collation);
            }
            if (c > 0 || (c == 0 && ids[i - 1] > ids[i])) return false;
        }
        std::swap(previous, current);
    }
    return true;
}

void Table::File::sortInto(Order& o, std::vector<int> ids) {
    if (!inOrder(o, ids)) {
        // The first field's value of each row as a number where it is one that compareValueRefs
        // orders as that number (NaN where not): most comparisons end at the first field.
        std::vector<double> first;
        if (!o.stored && !o.fields.empty()) {
            first.assign(rows.idCount(), std::numeric_limits<double>::quiet_NaN());
            for (int id : ids) {
                double d = 0;
                if (runValue(rows.ref(id, size_t(o.fields.front())), d)) first[size_t(id)] = d;
            }
        }
        auto less = [&](int a, int b) {
            if (!first.empty()) {
                const double x = first[size_t(a)], y = first[size_t(b)];
                if (x < y) return true;
                if (x > y) return false;
            }
            return compareRows(o, a, b) < 0;
        };
        std::sort(ids.begin(), ids.end(), less);
    }
    o.rows.assign(ids);
}

int Table::File::compareRows(const Order& o, int a, int b) const {
    if (o.stored) return a < b ? -1 : (a > b ? 1 : 0); // as loaded; later inserts go by position
    for (int f : o.fields)
        if (int c = compareValueRefs(rows.ref(a, f), rows.ref(b, f), o.caseInsensitive, collation)) return c;
    if (&o != orders.front().get())
        for (int f = 0; f < keyCount(); ++f)
            if (int c = compareValueRefs(rows.ref(a, f), rows.ref(b, f), false, collation)) return c;
    return a < b ? -1 : (a > b ? 1 : 0);
}

int Table::File::compareKey(const Order& o, int row, const Value* key, size_t n) const {
    for (size_t i = 0; i < n && i < o.fields.size(); ++i)
        if (int c = compareValueRefs(rows.ref(row, o.fields[i]), ValueRef::of(key[i]), o.caseInsensitive,
                                     collation))
            return c;
    return 0;
}

int Table::File::lowerBound(const Order& o, const Value* key, size_t n) const {
    return bound(o, key, n, false);
}

int Table::File::upperBound(const Order& o, const std::vector<Value>& key) const {
    return bound(o, key.data(), key.size(), true);
}

int Table::File::bound(const Order& o, const Value* key, size_t n, bool upper) const {
    auto before = [&](int r) {
        int c = compareKey(o, r, key, n);
        return upper ? c <= 0 : c < 0;
    };
    int lo = 0, hi = 0;
    if (n == 0 || !firstFieldRun(o, key[0], lo, hi)) return static_cast<int>(o.rows.partitionPoint(before));
    if (n == 1 || o.fields.size() == 1) return upper ? hi : lo;
    // Within the run of the first value, by the further fields.
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (before(rowAt(o, mid)))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void Table::File::equalRange(const Order& o, const std::vector<Value>& key, int& lo, int& hi) const {
    // A key of the first field only: its run gives both ends from one search.
    if (key.size() == 1 || (!key.empty() && o.fields.size() == 1)) {
        int runLo = 0, runHi = 0;
        if (firstFieldRun(o, key[0], runLo, runHi)) {
            lo = runLo;
            hi = std::max(runLo, runHi);
            return;
        }
    }
    lo = lowerBound(o, key);
    hi = std::max(lo, upperBound(o, key));
}

void Table::File::makeRuns(const Order& o) const {
    Order::Runs& r = o.runs;
    r.made = true;
    r.usable = false;
    r.values.clear();
    r.starts.clear();
    const size_t field = size_t(o.fields.front());
    const size_t n = o.rows.size();
    bool ok = true;
    // Leaf by leaf, reading a few records ahead: the records of an order other than the stored one
    // lie anywhere in memory.
    constexpr size_t ahead = 8;
    for (size_t pos = 0; ok && pos < n;) {
        size_t first = 0, count = 0;
        const int* ids = o.rows.leafAt(pos, first, count);
        for (size_t j = 0; j < count && j < ahead; ++j) rows.prefetch(ids[j]);
        for (size_t j = 0; ok && j < count; ++j, ++pos) {
            if (j + ahead < count) rows.prefetch(ids[j + ahead]);
            ValueRef v = rows.ref(ids[j], field);
            double d = 0;
            if (v.kind == ValueRef::Kind::Null) {
                // Null sorts first: a Null after a number would mean another order.
                ok = r.values.empty();
            } else if (!runValue(v, d)) {
                ok = false;
            } else if (r.values.empty() || d != r.values.back()) {
                ok = r.values.empty() || d > r.values.back();
                r.values.push_back(d);
                r.starts.push_back(int(pos));
            }
        }
    }
    r.usable = ok;
    if (!ok) {
        r.values = {};
        r.starts = {};
        return;
    }
    if (r.values.empty()) return;
    const double lo = r.values.front(), hi = r.values.back();
    constexpr double exact = double(int64_t(1) << 52);
    if (lo < -exact || hi > exact || hi - lo > 2.0 * double(o.rows.size()) + 1024) return;
    for (double v : r.values)
        if (v != std::floor(v)) return;
    r.dense.resize(size_t(hi - lo) + 1);
    r.denseMin = lo;
    size_t at = 0;
    for (size_t j = 0; j < r.values.size(); ++j)
        for (size_t upto = size_t(r.values[j] - lo); at <= upto;) r.dense[at++] = int(j);
}

bool Table::File::firstFieldRun(const Order& o, const Value& key, int& lo, int& hi) const {
    if (o.stored || o.fields.empty()) return false;
    Order::Runs& r = o.runs;
    if (r.version != version) {
        r = Order::Runs{};
        r.version = version;
    }
    if (!r.made) {
        // Made once this version has been searched more often than a scan of it costs.
        if (++r.searches < 8 + o.rows.size() / 32) return false;
        makeRuns(o);
    }
    double d = 0;
    if (!r.usable) return false;
    if (const int64_t* i = std::get_if<int64_t>(&key)) {
        if (!runValue(ValueRef{ValueRef::Kind::Int, *i, 0, {}}, d)) return false;
    } else if (!runValue(ValueRef::of(key), d)) {
        return false;
    }
    const int n = static_cast<int>(o.rows.size());
    size_t i;
    if (!r.dense.empty() && d >= r.denseMin && d - r.denseMin < double(r.dense.size()) && d == std::floor(d))
        i = size_t(r.dense[size_t(d - r.denseMin)]);
    else
        i = size_t(std::lower_bound(r.values.begin(), r.values.end(), d) - r.values.begin());
    lo = i < r.values.size() ? r.starts[i] : n;
    hi = lo;
    if (i < r.values.size() && r.values[i] == d) hi = i + 1 < r.values.size() ? r.starts[i + 1] : n;
    return true;
}

int Table::File::positionOf(const Order& o, int row) const {
    if (!rows.alive(row)) return -1;
    size_t p = o.rows.positionOf(row);
    return p == OrderTree::npos ? -1 : static_cast<int>(p);
}

Table::Order& Table::File::orderFor(const std::vector<int>& fields, bool caseInsensitive) {
    if (fields.empty()) return *orders.front();
    for (auto& o : orders)
        if (!o->stored && o->fields == fields && o->caseInsensitive == caseInsensitive) return *o;
    auto o = std::make_unique<Order>();
    o->fields = fields;
    o->caseInsensitive = caseInsensitive;
    orders.push_back(std::move(o));
    sortInto(*orders.back(), orders.front()->rows.ids());
    return *orders.back();
}

int Table::File::checkKey(const Record& r, int self) const {
    if (keyCount() == 0) return -1;
    const Order& pk = *orders.front();
    const size_t n = size_t(keyCount());
    int p = lowerBound(pk, r.data(), n);
    for (int q = p; q < static_cast<int>(pk.rows.size()) && compareKey(pk, rowAt(pk, q), r.data(), n) == 0;
         ++q)
        if (rowAt(pk, q) != self) throw DbError("Key violation", name, DbError::Fault::KeyViolation);
    return p;
}

void Table::File::requireUniqueKeys() const {
    if (keyCount() == 0) return;
    const Order& pk = *orders.front();
    int previous = -1;
    pk.rows.forEach([&](int row) {
        if (previous >= 0) {
            for (int f = 0; f < keyCount(); ++f)
                if (compareValueRefs(rows.ref(previous, f), rows.ref(row, f), false, collation) != 0) {
                    previous = row;
                    return;
                }
            throw DbError("Key violation", name, DbError::Fault::KeyViolation);
        }
        previous = row;
    });
}

bool Table::File::keepsPlace(const Order& o, int row, const Record& r) const {
    if (o.stored) return true;
    auto same = [&](int f) {
        return compareValueRefs(rows.ref(row, f), ValueRef::of(r[size_t(f)]), false, collation) == 0;
    };
    for (int f : o.fields)
        if (!same(f)) return false;
    if (&o != orders.front().get())
        for (int f = 0; f < keyCount(); ++f)
            if (!same(f)) return false;
    return true;
}

void Table::File::beforeChange() {
    // Each catching up unregisters the cursor; it may mark its own details, which then catch up too.
    while (!staleCursors.empty()) {
        Table* t = staleCursors.back();
        if (t->stale_)
            t->refresh();
        else
            staleCursors.pop_back();
    }
}

int Table::File::insertRow(Record r, int beforeRow, const Order* watch, int* at) {
    beforeChange();
    r.resize(meta.fields.size());
    // No record has the new key: where its key would go is where the record goes in key order.
    int keyPos = checkKey(r, -1);
    refuseUnwritable();
    keepStored(-1);
    int id = rows.add(r);
    for (auto& o : orders) {
        size_t pos;
        if (o->stored) {
            int before = beforeRow >= 0 ? positionOf(*o, beforeRow) : -1;
            pos = before >= 0 ? size_t(before) : o->rows.size();
        } else if (o == orders.front()) {
            pos = size_t(keyPos);
        } else {
            pos = o->rows.partitionPoint([&](int x) { return compareRows(*o, x, id) < 0; });
        }
        o->rows.insertAt(pos, id);
        if (o.get() == watch && at) *at = static_cast<int>(pos);
    }
    ++version;
    dirty = true;
    return id;
}

bool Table::File::updateRow(int row, Record r, const Order* watch) {
    beforeChange();
    r.resize(meta.fields.size());
    // Orders whose fields keep their values keep the row where it is: no search at all.
    std::vector<int> before(orders.size(), -1);
    for (size_t i = 0; i < orders.size(); ++i)
        if (!keepsPlace(*orders[i], row, r)) before[i] = positionOf(*orders[i], row);
    if (before.front() >= 0) checkKey(r, row);
    refuseUnwritable();
    keepStored(row);
    rows.replace(row, r);
    bool moved = false;
    for (size_t i = 0; i < orders.size(); ++i) {
        Order& o = *orders[i];
        int p = before[i];
        if (p < 0) continue;
        if (&o == watch) moved = true;
        // A row whose neighbours still enclose it keeps its place.
        bool after = p == 0 || compareRows(o, rowAt(o, p - 1), row) < 0;
        bool ahead = p + 1 == static_cast<int>(o.rows.size()) || compareRows(o, row, rowAt(o, p + 1)) < 0;
        if (after && ahead) continue;
        o.rows.eraseAt(size_t(p));
        o.rows.insertAt(o.rows.partitionPoint([&](int x) { return compareRows(o, x, row) < 0; }), row);
    }
    ++version;
    dirty = true;
    return moved;
}

void Table::File::eraseRow(int row) {
    beforeChange();
    refuseUnwritable();
    keepStored(row);
    for (auto& o : orders) {
        int p = positionOf(*o, row);
        if (p >= 0) o->rows.eraseAt(size_t(p));
    }
    rows.erase(row);
    ++version;
    dirty = true;
}

void Table::File::keepStored(int row) {
    if (!changedSinceStored) {
        changedSinceStored = true;
        if (orders.front()->stored) storedOrder = orders.front()->rows.ids();
    }
    if (row >= 0 && size_t(row) < storedIds && !storedAt.count(row))
        storedAt.emplace(row, stored.addPacked(rows.packed(row)));
}

void Table::File::markStored() {
    storedIds = rows.idCount();
    stored = RecordStore(meta.fields.size());
    storedAt.clear();
    storedOrder = {};
    changedSinceStored = false;
}

bool Table::File::revertToStored() {
    if (!changedSinceStored) return false;
    beforeChange();
    for (size_t id = storedIds; id < rows.idCount(); ++id) rows.erase(int(id));
    for (const auto& [id, at] : storedAt) rows.putPacked(id, stored.packed(at));
    std::vector<int> live;
    live.reserve(rows.size());
    for (size_t id = 0; id < rows.idCount(); ++id)
        if (rows.alive(int(id))) live.push_back(int(id));
    // Every order anew: a revert follows a failed write, seldom enough to sort.
    for (auto& o : orders) {
        if (o->stored)
            o->rows.assign(storedOrder);
        else
            sortInto(*o, live);
    }
    ++version;
    markStored();
    // Nothing is left to write, unless a write's files wait for the next open to be put in place.
    if (!changesKept) dirty = false;
    return true;
}

} // namespace ruxa::db

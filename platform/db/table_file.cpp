#include "platform/db/table_file.h"

#include <algorithm>
#include <numeric>

namespace ruxa::db {

Table::File::File(std::string p, std::string n, std::shared_ptr<TableStorage> s, TableData data,
                  const TextCollation* textOrder)
    : path(std::move(p)), name(std::move(n)), storage(std::move(s)), collation(textOrder) {
    rows = std::move(data.records);
    data.records.clear();
    meta = std::move(data);
    if (meta.keyFieldCount < 0 || meta.keyFieldCount > static_cast<int>(meta.fields.size()))
        meta.keyFieldCount = 0;
    for (Record& r : rows) r.resize(meta.fields.size());
    alive.assign(rows.size(), 1);
    auto def = std::make_unique<Order>();
    if (keyCount() > 0) {
        def->fields.resize(keyCount());
        std::iota(def->fields.begin(), def->fields.end(), 0);
    } else {
        def->stored = true;
    }
    def->rows.resize(rows.size());
    std::iota(def->rows.begin(), def->rows.end(), 0);
    orders.push_back(std::move(def));
    Order& o = *orders.front();
    if (!o.stored)
        std::sort(o.rows.begin(), o.rows.end(), [&](int a, int b) { return compareRows(o, a, b) < 0; });
}

int Table::File::compareRows(const Order& o, int a, int b) const {
    const Record& ra = rows[a];
    const Record& rb = rows[b];
    for (int f : o.fields)
        if (int c = compareValues(ra[f], rb[f], o.caseInsensitive, collation)) return c;
    if (&o != orders.front().get())
        for (int f = 0; f < keyCount(); ++f)
            if (int c = compareValues(ra[f], rb[f], false, collation)) return c;
    return a < b ? -1 : (a > b ? 1 : 0);
}

int Table::File::compareKey(const Order& o, int row, const std::vector<Value>& key) const {
    const Record& r = rows[row];
    for (size_t i = 0; i < key.size() && i < o.fields.size(); ++i)
        if (int c = compareValues(r[o.fields[i]], key[i], o.caseInsensitive, collation)) return c;
    return 0;
}

int Table::File::lowerBound(const Order& o, const std::vector<Value>& key) const {
    auto it =
        std::partition_point(o.rows.begin(), o.rows.end(), [&](int r) { return compareKey(o, r, key) < 0; });
    return static_cast<int>(it - o.rows.begin());
}

int Table::File::upperBound(const Order& o, const std::vector<Value>& key) const {
    auto it =
        std::partition_point(o.rows.begin(), o.rows.end(), [&](int r) { return compareKey(o, r, key) <= 0; });
    return static_cast<int>(it - o.rows.begin());
}

int Table::File::positionOf(const Order& o, int row) const {
    if (row < 0 || row >= static_cast<int>(rows.size()) || !alive[row]) return -1;
    if (o.stored) {
        if (!o.rows.empty() && o.rows.back() == row) return static_cast<int>(o.rows.size()) - 1;
        auto it = std::find(o.rows.begin(), o.rows.end(), row);
        return it == o.rows.end() ? -1 : static_cast<int>(it - o.rows.begin());
    }
    auto it =
        std::partition_point(o.rows.begin(), o.rows.end(), [&](int r) { return compareRows(o, r, row) < 0; });
    return (it != o.rows.end() && *it == row) ? static_cast<int>(it - o.rows.begin()) : -1;
}

Table::Order& Table::File::orderFor(const std::vector<int>& fields, bool caseInsensitive) {
    if (fields.empty()) return *orders.front();
    for (auto& o : orders)
        if (!o->stored && o->fields == fields && o->caseInsensitive == caseInsensitive) return *o;
    auto o = std::make_unique<Order>();
    o->fields = fields;
    o->caseInsensitive = caseInsensitive;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (alive[i]) o->rows.push_back(i);
    std::sort(o->rows.begin(), o->rows.end(), [&](int a, int b) { return compareRows(*o, a, b) < 0; });
    orders.push_back(std::move(o));
    return *orders.back();
}

void Table::File::checkKey(const Record& r, int self) const {
    if (keyCount() == 0) return;
    const Order& pk = *orders.front();
    std::vector<Value> key(r.begin(), r.begin() + keyCount());
    int p = lowerBound(pk, key);
    for (; p < static_cast<int>(pk.rows.size()) && compareKey(pk, pk.rows[p], key) == 0; ++p)
        if (pk.rows[p] != self) throw DbError("Key violation", name);
}

int Table::File::insertRow(Record r, int beforeRow) {
    r.resize(meta.fields.size());
    checkKey(r, -1);
    int id = static_cast<int>(rows.size());
    rows.push_back(std::move(r));
    alive.push_back(1);
    for (auto& o : orders) {
        if (o->stored) {
            auto it = beforeRow >= 0 ? std::find(o->rows.begin(), o->rows.end(), beforeRow) : o->rows.end();
            o->rows.insert(it, id);
        } else {
            auto it = std::partition_point(o->rows.begin(), o->rows.end(),
                                           [&](int x) { return compareRows(*o, x, id) < 0; });
            o->rows.insert(it, id);
        }
    }
    ++version;
    dirty = true;
    return id;
}

void Table::File::updateRow(int row, Record r) {
    r.resize(meta.fields.size());
    checkKey(r, row);
    for (auto& o : orders)
        if (!o->stored) {
            int p = positionOf(*o, row);
            if (p >= 0) o->rows.erase(o->rows.begin() + p);
        }
    rows[row] = std::move(r);
    for (auto& o : orders)
        if (!o->stored) {
            auto it = std::partition_point(o->rows.begin(), o->rows.end(),
                                           [&](int x) { return compareRows(*o, x, row) < 0; });
            o->rows.insert(it, row);
        }
    ++version;
    dirty = true;
}

void Table::File::eraseRow(int row) {
    for (auto& o : orders) {
        int p = positionOf(*o, row);
        if (p >= 0) o->rows.erase(o->rows.begin() + p);
    }
    alive[row] = 0;
    rows[row].clear();
    ++version;
    dirty = true;
}

TableData Table::File::snapshot() const {
    TableData d = meta;
    const Order& o = *orders.front();
    d.records.reserve(o.rows.size());
    for (int r : o.rows) d.records.push_back(rows[r]);
    return d;
}

void Table::File::save() {
    if (!dirty || !storage) return;
    // A file that another program replaced or removed meanwhile is not overwritten.
    if (storage->stamp(path) != stamp) throw DbError("Table has been changed by another program", path);
    try {
        storage->save(path, snapshot());
        stamp = storage->stamp(path);
    } catch (const DbError&) {
        throw;
    } catch (const std::exception& e) {
        throw DbError(e.what(), path);
    }
    dirty = false;
}

} // namespace ruxa::db

#include "platform/db/table_file.h"

#include <algorithm>
#include <numeric>

#include "platform/files.h"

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
    holdChanges();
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
    holdChanges();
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
    holdChanges();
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

DbError tableError(const std::exception& e, const std::string& path) {
    if (auto d = dynamic_cast<const DbError*>(&e)) return *d;
    if (dynamic_cast<const FileError*>(&e)) {
        DbError err(e.what(), "");
        err.table = path;
        return err;
    }
    return DbError(e.what(), path);
}

namespace {
using Lock = std::unique_ptr<FileLock>;

Lock lockTable(const std::string& path, FileLock::Range range, FileLock::Mode mode) {
    Lock lock;
    try {
        lock = FileLock::acquire(path, range, mode, FileLock::waitLimit(), FileKind::Table);
    } catch (const FileError& e) {
        throw tableError(e, path);
    }
    if (!lock) throw DbError("Table is busy", path);
    return lock;
}

// The files a table's writer replaces together.
std::vector<std::string> tableGroup(const std::string& path) {
    return {path, changeFileExt(path, ".PX"), changeFileExt(path, ".MB")};
}

// What a crashed or killed writer left: its group is finished, its temporaries go. Temporaries
// are only removed while no process holds the table's changes, as a live writer's are in use.
void tidyAfterCrash(const std::string& path) {
    std::vector<std::string> group = tableGroup(path);
    if (!fileGroupInterrupted(path) && !hasLeftoverTemporaries(group)) return;
    try {
        Lock changes = FileLock::acquire(path, FileLock::Range::Changes, FileLock::Mode::Exclusive,
                                         std::chrono::milliseconds(0), FileKind::Table);
        Lock content = lockTable(path, FileLock::Range::Content, FileLock::Mode::Exclusive);
        recoverFileGroup(path, FileKind::Table);
        if (changes && changes->held()) removeLeftoverTemporaries(group);
    } catch (const FileError&) {
        // A read-only folder or table: it is read as it stands.
    } catch (const DbError&) {
    }
}
} // namespace

void Table::File::holdChanges() {
    if (dirty || changes || !storage || !storage->onDisk()) return;
    changes = lockTable(path, FileLock::Range::Changes, FileLock::Mode::Exclusive);
}

void Table::File::save() {
    if (!dirty || !storage) return;
    // A file that another program replaced or removed meanwhile is not overwritten.
    stamp = saveTableFile(*storage, path, snapshot(), &stamp, changes.get());
    dirty = false;
    changes.reset();
}

LoadedTable loadTableFile(TableStorage& storage, const std::string& path) {
    try {
        if (!storage.onDisk()) return LoadedTable{storage.load(path), storage.stamp(path)};
        tidyAfterCrash(path);
        Lock content = lockTable(path, FileLock::Range::Content, FileLock::Mode::Shared);
        return LoadedTable{storage.load(path), storage.stamp(path)};
    } catch (const std::exception& e) {
        throw tableError(e, path);
    }
}

std::string saveTableFile(TableStorage& storage, const std::string& path, const TableData& data,
                          const std::string* expectedStamp, const FileLock* held) {
    try {
        Lock changes, content;
        if (storage.onDisk()) {
            if (!held) changes = lockTable(path, FileLock::Range::Changes, FileLock::Mode::Exclusive);
            content = lockTable(path, FileLock::Range::Content, FileLock::Mode::Exclusive);
            recoverFileGroup(path, FileKind::Table);
        }
        if (expectedStamp && storage.stamp(path) != *expectedStamp)
            throw DbError("Table has been changed by another program", path);
        storage.save(path, data);
        return storage.stamp(path);
    } catch (const std::exception& e) {
        throw tableError(e, path);
    }
}

bool removeTableFile(TableStorage& storage, const std::string& path) {
    try {
        Lock changes, content;
        if (storage.onDisk()) {
            changes = lockTable(path, FileLock::Range::Changes, FileLock::Mode::Exclusive);
            content = lockTable(path, FileLock::Range::Content, FileLock::Mode::Exclusive);
            recoverFileGroup(path, FileKind::Table);
            removeLeftoverTemporaries(tableGroup(path));
        }
        return storage.remove(path);
    } catch (const std::exception& e) {
        throw tableError(e, path);
    }
}

} // namespace ruxa::db

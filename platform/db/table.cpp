// Table cursors: opening through the shared file cache and closing, and the creation and deletion
// of table files.

#include <filesystem>
#include <map>
#include <numeric>

#include "platform/db/table_file.h"
#include "platform/text.h"

namespace ruxa::db {

namespace {

// Files open in this process, by storage and upper-cased path. Never destroyed: tables held by
// other static objects (the registered loaders' data modules) still close at exit.
std::map<std::pair<const TableStorage*, std::string>, std::shared_ptr<Table::File>>& openFiles() {
    static auto* files =
        new std::map<std::pair<const TableStorage*, std::string>, std::shared_ptr<Table::File>>;
    return *files;
}

// One key for every spelling of a file's path (relative, with "..", through a link), so that all
// cursors over a file share it.
std::string fileKey(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return upperCase(ec ? fs::path(path).lexically_normal().string() : p.string());
}

std::shared_ptr<Table::File> findOpen(const TableStorage* storage, const std::string& path) {
    auto it = openFiles().find({storage, fileKey(path)});
    return it == openFiles().end() ? nullptr : it->second;
}
} // namespace

std::vector<std::string> splitFields(const std::string& list) {
    std::vector<std::string> out;
    for (const std::string& part : splitString(list, ';')) {
        std::string t = trim(part);
        if (!t.empty()) out.push_back(t);
    }
    return out;
}

namespace {

PackedTable loadFrom(TableStorage& storage, const std::string& path) {
    return loadTableFile(storage, path).data;
}

struct Located {
    std::shared_ptr<TableStorage> storage;
    std::string path; // as found; the requested path when not found
    bool exists;
};

Located locateTable(std::string_view databaseName, std::string_view tableName) {
    std::string path = session().tablePath(databaseName, tableName);
    auto storage = session().storageFor(path);
    auto found = storage->locate(path);
    return Located{storage, found ? *found : path, found.has_value()};
}

void requireNotOpen(const Located& t) {
    if (findOpen(t.storage.get(), t.path)) throw DbError("Table is busy", t.path, DbError::Fault::Busy);
}

} // namespace

// ---- opening and closing -------------------------------------------------------------------

Table::Table() = default;
Table::Table(std::string databaseName, std::string tableName)
    : databaseName_(std::move(databaseName)), tableName_(std::move(tableName)) {}

Table::~Table() {
    // After a failed close the table goes without saving: the caller was told that the changes
    // were not written, and a later write would contradict that.
    if (closeFailed_) {
        release();
    } else {
        try {
            close();
        } catch (...) {
            release(); // the pending changes are lost; close() reports them
        }
    }
    if (master_) std::erase(master_->details_, this);
    for (Table* d : details_) d->master_ = nullptr;
}

void Table::open() {
    if (active()) return;
    Located t = locateTable(databaseName_, tableName_);
    if (!t.exists) throw DbError("Table does not exist", t.path, DbError::Fault::Missing);
    const std::string key = fileKey(t.path);
    auto found = openFiles().find({t.storage.get(), key});
    std::shared_ptr<File> file = found == openFiles().end() ? nullptr : found->second;
    if (file) {
        if (file->exclusive || (exclusive_ && file->users > 0))
            throw DbError("Table is busy", t.path, DbError::Fault::Busy);
    } else {
        LoadedTable loaded = loadTableFile(*t.storage, t.path);
        file = std::make_shared<File>(t.path, t.path, t.storage, std::move(loaded.data),
                                      &t.storage->collation(t.path));
        file->readOnlyReason = t.storage->writeRefusal(t.path);
        file->readOnlyData = !t.storage->writable() || !file->readOnlyReason.empty();
        file->stamp = loaded.stamp;
        file->key = key;
        openFiles()[{t.storage.get(), file->key}] = file;
    }
    dbReadOnly_ = session().resolveDatabase(databaseName_).readOnly;
    attach(file);
}

void Table::attach(std::shared_ptr<File> file) {
    file_ = std::move(file);
    file_->users++;
    fileVersion_ = &file_->version;
    fieldDefs_ = &file_->meta.fields;
    forgetRow();
    linkCheck_ = -1;
    for (Table* d : details_) d->linkCheck_ = -1;
    if (exclusive_) file_->exclusive = true;
    state_ = TableState::Browse;
    userRange_.reset();
    std::string idxName = pendingIndexName_, idxFields = pendingIndexFields_;
    order_ = file_->orders.front().get();
    orderFields_ = order_->fields;
    if (!idxFields.empty())
        setIndexFieldNames(idxFields);
    else if (!idxName.empty())
        setIndexName(idxName);
    if (master_)
        masterMoved();
    else {
        computeRange();
        first();
    }
}

std::unique_ptr<Table> Table::fromData(TableData data, std::string name) {
    auto t = std::make_unique<Table>();
    t->tableName_ = name;
    t->readOnly_ = true;
    auto file = std::make_shared<File>(std::string(), name, nullptr, packTable(std::move(data)));
    file->readOnlyData = true;
    t->attach(file);
    return t;
}

void Table::close() {
    if (!active()) return;
    if (state_ == TableState::Edit || state_ == TableState::Insert) post();
    // The last cursor writes the file first, so that a failed write leaves the table open for the
    // caller to close again; unless it does, its changes are dropped with the cursor.
    if (file_->users == 1) {
        try {
            file_->save();
        } catch (const DbError& e) {
            closeFailed_ = true;
            // Later opens read the file as it is on disk, not this cursor's unsaved rows.
            auto open = openFiles().find({file_->storage.get(), file_->key});
            if (open != openFiles().end() && open->second == file_) openFiles().erase(open);
            // A retried close checks the stamp again, so it cannot overwrite a later change.
            throw keptChangesError(e, file_->changesKept);
        }
    }
    release();
}

void Table::release() {
    closeFailed_ = false;
    if (!active()) return;
    unregisterStale();
    linkCheck_ = -1;
    for (Table* d : details_) d->linkCheck_ = -1;
    std::shared_ptr<File> file = std::move(file_);
    file_.reset();
    fileVersion_ = nullptr;
    fieldDefs_ = &noFields_;
    forgetRow();
    order_ = nullptr;
    state_ = TableState::Inactive;
    pos_ = -1;
    curRow_ = -1;
    eof_ = bof_ = true;
    file->users--;
    if (exclusive_) file->exclusive = false;
    if (file->users == 0 && file->storage) {
        // Not the entry of a later open when a failed close took this file out of the table.
        auto open = openFiles().find({file->storage.get(), file->key});
        if (open != openFiles().end() && open->second == file) openFiles().erase(open);
    }
    for (Table* d : details_) {
        try {
            d->masterMoved();
        } catch (const DbError&) {
            d->cancel();
            d->linkEmpty_ = true;
            d->computeRange();
        }
    }
}

void Table::flush() {
    requireActive();
    if (state_ == TableState::Edit || state_ == TableState::Insert) post();
    try {
        file_->save();
    } catch (const DbError& e) {
        // A write whose files the next open puts in place has landed: the message says so.
        if (file_->changesKept) throw keptChangesError(e, true);
        throw;
    }
}

std::string Table::path() const {
    return file_ ? file_->path : std::string();
}

bool Table::changedOnDisk() const {
    return file_ && file_->storage && !stampHolds(file_->stamp, file_->storage->stamp(file_->path));
}

bool Table::readOnly() const {
    return readOnly_ || dbReadOnly_ || (file_ && file_->readOnlyData);
}

void Table::requireActive() const {
    if (!file_) throw DbError("Cannot perform this operation on a closed dataset", tableName_);
}

void Table::requireEditable() {
    requireActive();
    if (readOnly() && !file_->readOnlyReason.empty()) throw DbError(file_->readOnlyReason, file_->name);
    if (readOnly()) throw DbError("Cannot modify a read-only dataset", file_->name);
}

// ---- table files ---------------------------------------------------------------------------

void Table::createTable(std::string_view databaseName, std::string_view tableName,
                        const std::vector<FieldDef>& fields, int keyFieldCount) {
    Located t = locateTable(databaseName, tableName);
    requireNotOpen(t);
    if (session().resolveDatabase(databaseName).readOnly) throw DbError("The database is read-only", t.path);
    if (fields.empty()) throw DbError("A table needs at least one field", t.path);
    for (size_t i = 0; i < fields.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (sameText(fields[i].name, fields[j].name))
                throw DbError("Duplicate field name " + fields[i].name, t.path);
    if (keyFieldCount < 0 || keyFieldCount > static_cast<int>(fields.size()))
        throw DbError("Bad primary key", t.path);
    TableData data;
    data.fields = fields;
    data.keyFieldCount = keyFieldCount;
    std::string path = t.exists ? t.path : t.storage->pathForCreate(t.path);
    saveTableFile(*t.storage, path, data);
}

namespace {
int leadingKeyCount(const std::vector<FieldDef>& fields, const std::string& keyFields,
                    const std::string& table) {
    std::vector<std::string> names = splitFields(keyFields);
    if (names.size() > fields.size()) throw DbError("The primary key names unknown fields", table);
    for (size_t i = 0; i < names.size(); ++i)
        if (!sameText(fields[i].name, names[i]))
            throw DbError("The primary key must be the leading fields (" + names[i] + ")", table);
    return static_cast<int>(names.size());
}
} // namespace

void Table::createTable(std::string_view databaseName, std::string_view tableName,
                        const std::vector<FieldDef>& fields, const std::string& keyFields) {
    createTable(databaseName, tableName, fields, leadingKeyCount(fields, keyFields, std::string(tableName)));
}

bool Table::deleteTable(std::string_view databaseName, std::string_view tableName) {
    Located t = locateTable(databaseName, tableName);
    requireNotOpen(t);
    if (!t.exists) return false;
    return removeTableFile(*t.storage, t.path);
}

void Table::writeTable(std::string_view databaseName, std::string_view tableName, TableData data) {
    Located t = locateTable(databaseName, tableName);
    requireNotOpen(t);
    if (session().resolveDatabase(databaseName).readOnly) throw DbError("The database is read-only", t.path);
    if (!t.exists) throw DbError("Table does not exist", t.path, DbError::Fault::Missing);
    PackedTable packed = packTable(std::move(data));
    std::vector<int> ids(packed.records.idCount());
    std::iota(ids.begin(), ids.end(), 0);
    writeWholeTable(*t.storage, t.path, packed.schema, packed.records, ids);
}

bool Table::tableExists(std::string_view databaseName, std::string_view tableName) {
    return locateTable(databaseName, tableName).exists;
}

void Table::addPrimaryIndex(std::string_view databaseName, std::string_view tableName,
                            const std::string& keyFields) {
    Located t = locateTable(databaseName, tableName);
    requireNotOpen(t);
    if (!t.exists) throw DbError("Table does not exist", t.path, DbError::Fault::Missing);
    PackedTable data = loadFrom(*t.storage, t.path);
    if (std::string refusal = t.storage->writeRefusal(t.path); !refusal.empty())
        throw DbError(refusal, t.path, DbError::Fault::Stated);
    data.schema.keyFieldCount = leadingKeyCount(data.schema.fields, keyFields, t.path);
    writeSortedTable(*t.storage, t.path, std::move(data), &t.storage->collation(t.path));
}

std::shared_ptr<Table::File> openFile(const TableStorage* storage, const std::string& path) {
    return findOpen(storage, path);
}

} // namespace ruxa::db

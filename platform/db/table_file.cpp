// Where a table's file is read, written and locked: the storage's failures as the table's errors, the
// locks of a read and of a write, the tidying after a crashed writer.
#include "platform/db/table_file.h"

#include <algorithm>
#include <numeric>

#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/platform_messages.h"

namespace ruxa::db {

namespace {
// A failure of the storage as DbError naming the table (file errors keep their own sentence).
DbError tableError(const std::exception& e, const std::string& path) {
    if (auto d = dynamic_cast<const DbError*>(&e)) return *d;
    if (auto f = dynamic_cast<const FileError*>(&e)) {
        DbError err(e.what(), "", DbError::Fault::Stated);
        err.table = path;
        err.writeReason = f->reason;
        return err;
    }
    return DbError(e.what(), path);
}
} // namespace

DbError keptChangesError(const DbError& e, bool kept) {
    const std::string onDisk =
        kept ? platform_messages::ChangesKeptForNextOpen() : platform_messages::ChangesNotSaved();
    DbError failed(std::string(e.what()) + " " + onDisk, std::string(), e.fault);
    failed.table = e.table;
    failed.reason = e.reason;
    failed.onDisk = onDisk;
    failed.writeReason = e.writeReason;
    return failed;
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
    if (!lock) throw DbError("Table is busy", path, DbError::Fault::Busy);
    return lock;
}

// The files a table's writer replaces together.
std::vector<std::string> tableGroup(const std::string& path) {
    return {path, changeFileExt(path, ".PX"), changeFileExt(path, ".MB")};
}

// Both locks of a table, exclusive, for as long as its files are replaced or removed (none for a
// storage that is not on disk); a group rewrite that a killed writer left is finished first.
struct WriteLocks {
    Lock changes, content;
};
WriteLocks lockForWrite(TableStorage& storage, const std::string& path) {
    WriteLocks locks;
    if (!storage.onDisk()) return locks;
    locks.changes = lockTable(path, FileLock::Range::Changes, FileLock::Mode::Exclusive);
    locks.content = lockTable(path, FileLock::Range::Content, FileLock::Mode::Exclusive);
    recoverFileGroup(path, FileKind::Table);
    return locks;
}

} // namespace

// Temporaries are only removed while no process holds the table's changes, as a live writer's are
// in use.
void tidyAfterCrash(const std::string& given) {
    // The table as its writer finds it, whatever the case the folder is spelt in.
    const std::string path = resolvePathForWrite(given);
    std::vector<std::string> group = tableGroup(path);
    if (!fileGroupInterrupted(path) && !hasLeftoverTemporaries(group)) return;
    try {
        Lock changes = FileLock::acquire(path, FileLock::Range::Changes, FileLock::Mode::Exclusive,
                                         std::chrono::milliseconds(0), FileKind::Table);
        Lock content = lockTable(path, FileLock::Range::Content, FileLock::Mode::Exclusive);
        recoverFileGroup(path, FileKind::Table);
        if (changes && changes->held())
            removeLeftoverTemporaries(group);
        else if (changes && !fileExists(path))
            // A table not yet written has no file to lock: what is left goes unless a writer is
            // putting it in place.
            removeUnlockedTemporaries(group);
    } catch (const FileError&) {
        // A read-only folder or table: it is read as it stands.
    } catch (const DbError&) {
    }
}

void Table::File::refuseUnwritable() const {
    if (dirty || !storage || !storage->onDisk()) return;
    try {
        FileLock::requireWritable(path, FileKind::Table);
    } catch (const FileError& e) {
        throw tableError(e, path);
    }
}

void Table::File::save() {
    if (!dirty || !storage) return;
    // A file that another program replaced or removed meanwhile is not overwritten. The changes
    // lock is held only while the file is written: changing the rows in memory waits for nobody.
    std::string kept, old;
    try {
        stamp = saveTableFile(*storage, path, meta, rows, defaultOrder(), &stamp, &kept, &old);
    } catch (...) {
        if (!kept.empty()) {
            stamp = kept; // the file as the next open completes it is this file's own write
            changesKept = true;
            markStored();
        } else {
            // The old file stays, its change time moved by the write's own backup link.
            if (!old.empty()) stamp = old;
            if (changesKept) changesKept = fileGroupInterrupted(path);
        }
        throw;
    }
    changesKept = false;
    dirty = false;
    markStored();
}

LoadedTable loadTableFile(TableStorage& storage, const std::string& path) {
    try {
        if (!storage.onDisk()) return LoadedTable{storage.loadPacked(path), storage.stamp(path)};
        tidyAfterCrash(path);
        Lock content = lockTable(path, FileLock::Range::Content, FileLock::Mode::Shared);
        return LoadedTable{storage.loadPacked(path), storage.stamp(path)};
    } catch (const std::exception& e) {
        throw tableError(e, path);
    }
}

std::string saveTableFile(TableStorage& storage, const std::string& path, const TableData& schema,
                          const RecordStore& records, const std::vector<int>& ids,
                          const std::string* expectedStamp, std::string* keptStamp, std::string* oldStamp) {
    try {
        const WriteLocks locks = lockForWrite(storage, path);
        if (storage.onDisk()) {
            // Under the changes lock no other writer of the table is at work: what is left of a
            // killed one goes (a table created anew is never opened before it is written).
            if (locks.changes->held())
                removeLeftoverTemporaries(tableGroup(path));
            else if (!fileExists(path))
                removeUnlockedTemporaries(tableGroup(path));
        }
        if (expectedStamp && !stampHolds(*expectedStamp, storage.stamp(path)))
            throw DbError("Table has been changed by another program", path,
                          DbError::Fault::ChangedElsewhere);
        try {
            storage.savePacked(path, schema, records, ids);
        } catch (...) {
            // Still under the locks: no other open can have finished the group yet.
            if (storage.onDisk()) {
                if (std::string next = fileGroupPendingContent(path); !next.empty()) {
                    // Its rename in place, still to come, moves its change time.
                    if (keptStamp) *keptStamp = withoutChangeTime(storage.stamp(next));
                } else if (oldStamp) {
                    *oldStamp = storage.stamp(path);
                }
            }
            throw;
        }
        return storage.stamp(path);
    } catch (const std::exception& e) {
        throw tableError(e, path);
    }
}

bool removeTableFile(TableStorage& storage, const std::string& path) {
    try {
        const WriteLocks locks = lockForWrite(storage, path);
        if (storage.onDisk()) removeLeftoverTemporaries(tableGroup(path));
        return storage.remove(path);
    } catch (const std::exception& e) {
        throw tableError(e, path);
    }
}

std::string saveTableFile(TableStorage& storage, const std::string& path, const TableData& data) {
    PackedTable packed = packTable(data);
    std::vector<int> ids(packed.records.idCount());
    std::iota(ids.begin(), ids.end(), 0);
    return saveTableFile(storage, path, packed.schema, packed.records, ids);
}

void writeWholeTable(TableStorage& storage, const std::string& path, const TableData& schema,
                     const RecordStore& records, const std::vector<int>& ids,
                     const std::string* expectedStamp) {
    std::string kept;
    try {
        saveTableFile(storage, path, schema, records, ids, expectedStamp, &kept);
    } catch (const DbError& e) {
        if (kept.empty()) throw;
        throw keptChangesError(e, true);
    }
}

void writeSortedTable(TableStorage& storage, const std::string& path, PackedTable data,
                      const TextCollation* collation, const std::string* expectedStamp) {
    Table::File f(path, path, nullptr, std::move(data), collation);
    f.requireUniqueKeys();
    writeWholeTable(storage, path, f.meta, f.rows, f.defaultOrder(), expectedStamp);
}

} // namespace ruxa::db

// Local SQL's tables: each named table as open in this process or as loaded for the statement,
// and a changed table written back.

#include "platform/db/local_sql_parts.h"

namespace ruxa::db::sql {

// ---- the tables of a statement ---------------------------------------------------------------

Source loadSource(std::string_view databaseName, const std::string& name) {
    std::string path = session().tablePath(databaseName, name);
    auto storage = session().storageFor(path);
    auto found = storage->locate(path);
    if (!found) throw DbError("Table does not exist", path, DbError::Fault::Missing);
    Source s{*found, storage, openFile(storage.get(), *found), {}, {}};
    if (!s.open) {
        LoadedTable loaded = loadTableFile(*storage, *found);
        s.loaded = std::move(loaded.data);
        s.stamp = std::move(loaded.stamp);
    }
    return s;
}

void requireWritable(std::string_view databaseName, const Source& s) {
    if (s.open || openFile(s.storage.get(), s.path))
        throw DbError("Table is busy", s.path, DbError::Fault::Busy);
    if (!s.storage->writable() || session().resolveDatabase(databaseName).readOnly)
        throw DbError("Table is read-only", s.path);
    if (std::string refusal = s.storage->writeRefusal(s.path); !refusal.empty())
        throw DbError(refusal, s.path, DbError::Fault::Stated);
}

void writeBack(Source& s, PackedTable data) {
    // Not over what another process wrote since the statement read the table.
    writeSortedTable(*s.storage, s.path, std::move(data), &s.storage->collation(s.path),
                     s.stamp.empty() ? nullptr : &s.stamp);
}

} // namespace ruxa::db::sql

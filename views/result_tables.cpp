/*
 * Finds and opens the working folder's result tables, resolving the database name afresh on each
 * open or query.
 */
#include "views/result_tables.h"

#include "platform/files.h"
#include "state/shell_state.h"

namespace ruxa {

std::string ResultTables::databaseName() {
    const ShellState& g = glo();
    // The connected flag alone is not enough: the session must also know the alias, else the
    // folder is used.
    if (g.DBPracovni.connected && db::session().findDatabase(g.DBPracovni.alias)) return g.DBPracovni.alias;
    return g.WorkDir;
}

bool ResultTables::exists(std::string_view tableFile) {
    const std::string& work = glo().WorkDir;
    return !work.empty() && fileExists(joinPath(work, tableFile));
}

std::unique_ptr<db::Table> ResultTables::open(std::string_view tableFile, bool readOnly, bool exclusive) {
    auto t = std::make_unique<db::Table>(databaseName(), std::string(tableFile));
    t->setReadOnly(readOnly);
    t->setExclusive(exclusive);
    t->open();
    return t;
}

std::unique_ptr<db::Table> ResultTables::query(std::string_view sql) {
    return db::openQuery(databaseName(), sql);
}

} // namespace ruxa

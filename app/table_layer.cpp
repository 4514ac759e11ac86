#include "app/table_layer.h"

#include "platform/db/db.h"

namespace ruxa {

DatabaseHooks& databaseHooks() {
    static DatabaseHooks hooks;
    return hooks;
}

void connectShellToTableLayer() {
    DatabaseHooks& hooks = databaseHooks();
    hooks.addPassword = [](const std::string& password) { db::session().addPassword(password); };
    hooks.setAliasPath = [](DatabaseAliasSetting& d) {
        // An empty folder leaves the alias unset: tables are never opened in the current folder.
        db::session().addDatabase(d.alias, d.path);
        d.connected = !d.path.empty();
    };
    hooks.closeDatabase = [](DatabaseAliasSetting& d) {
        db::session().removeDatabase(d.alias);
        d.connected = false;
    };
}

} // namespace ruxa

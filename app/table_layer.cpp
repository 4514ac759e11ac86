#include "app/table_layer.h"

#include "app/services.h"
#include "app/shell_state.h"
#include "platform/db/db.h"

namespace ruxa {

void connectShellToTableLayer() {
    DatabaseHooks& hooks = databaseHooks();
    hooks.addPassword = [](const std::string& password) { db::session().addPassword(password); };
    hooks.setAliasPath = [](DatabaseAliasSetting& d) {
        db::session().addDatabase(d.alias, d.path);
        d.connected = true;
    };
    hooks.closeDatabase = [](DatabaseAliasSetting& d) {
        db::session().removeDatabase(d.alias);
        d.connected = false;
    };
}

} // namespace ruxa

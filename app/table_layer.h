#pragma once
// The shell's calls on the table layer: the password list of protected tables and the three
// aliases of its database components. connectShellToTableLayer points them at the table layer's
// session (aliases naming folders, session passwords) at start; tests record them instead.

#include <functional>
#include <string>

#include "state/shell_state.h"

namespace ruxa {

struct DatabaseHooks {
    std::function<void(const std::string& password)> addPassword;
    std::function<void(DatabaseAliasSetting& db)> closeDatabase; // called only when connected
    std::function<void(DatabaseAliasSetting& db)> setAliasPath;  // after PATH was changed
};
DatabaseHooks& databaseHooks();

void connectShellToTableLayer();

} // namespace ruxa

#pragma once
// The loaders of source kinds 5 (the SQL plan database) and 9 (the enterprise database) for the
// forest unit's walk, and the port through which the unit-list window gives the chosen unit.
// The plan database's loader holds the connection of the unit being walked until the next first
// compartment or the end of the program; the enterprise database's runs on the unit's own form
// (enterprise_db_form.h). The walk goes on while the compartment query has rows.

#include <functional>
#include <optional>

#include "import/sql_plan_database.h"

namespace ruxa {

// Shows the unit list and gives the unit that was current when it closed; nothing when no
// unit was chosen (the login cancelled, an empty list).
using SqlUnitChooser = std::function<std::optional<SqlUnitKey>()>;
// Sets the chooser (an empty function restores the stand-in, which chooses nothing).
void setSqlUnitChooser(SqlUnitChooser chooser);

// Closes the connections the loaders hold and those of the enterprise forms still alive; the
// program does it when its application object goes, a test when it ends.
void closeSqlLoaderConnections();

// Registers both loaders with the forest unit's registry; called once at start (idempotent).
void registerSqlLoaders();

} // namespace ruxa

#pragma once
// The loaders of source kinds 5 (the SQL plan database) and 9 (the enterprise database) for the
// forest unit's walk, and the ports through which the unit-list windows give the picked unit.
// The planner picks the unit on the unit's first request, the start's header load, which then
// reads the unit's header; the pick (TLesniCelek::PickedDatabaseUnit) and the connection, with its
// one login, are kept for the life of the forest unit and serve every walk. A failed step drops
// the connection (the next request logs in again) and refuses the walk. The plan
// database's connection is the unit's walk state; the enterprise database's is the unit's own form
// (enterprise_db_form.h). The walk goes on while the compartment query has rows.

#include <functional>
#include <optional>

#include "import/sql_plan_database.h"

namespace ruxa {

// Shows the unit list of the plan database on the loader's connected database and gives the
// unit that was current when it closed; nothing when no unit was chosen (an empty list).
using SqlUnitChooser = std::function<std::optional<SqlUnitKey>(SqlPlanDatabase&)>;
// Sets the chooser (an empty function restores the stand-in, which chooses nothing).
void setSqlUnitChooser(SqlUnitChooser chooser);
// Shows the units of the enterprise database (T_LHC) on the unit's connection and gives the
// LHC_KOD and LHC_ID of the row current when it closed; nothing when none was chosen.
using EnterpriseUnitChooser = std::function<std::optional<SqlUnitKey>(SqlConnection&)>;
void setEnterpriseUnitChooser(EnterpriseUnitChooser chooser);

// Closes the connections the loaders hold and those of the enterprise forms still alive; the
// program does it when its application object goes, a test when it ends.
void closeSqlLoaderConnections();

// Registers both loaders with the forest unit's registry; the program's core registrations call it
// at start, after the application object is made (idempotent).
void registerSqlLoaders();

} // namespace ruxa

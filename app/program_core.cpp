#include "app/program_core.h"

#include "app/table_layer.h"
#include "compute/computation_shell.h"
#include "export/computation_outputs.h"
#include "framework/framework_classes.h"
#include "import/exchange_importer.h"
#include "import/plan_records.h"
#include "import/sql_loaders.h"
#include "model/model_classes.h"
#include "render/render_classes.h"
#include "sources/forest_unit_shell.h"
#include "sources/known_sources.h"

namespace ruxa {

void registerProgramCore() {
    // Classes register before anything is created by name.
    registerFrameworkClasses();
    registerModelClasses();
    registerSourcesClasses();
    registerPlanRecordLoader();
    registerExchangeStandardImport();
    registerSqlLoaders();
    registerRenderClasses();
    connectShellToTableLayer();
    registerForestUnit();
    registerComputation();
    registerComputationOutputs();
}

} // namespace ruxa

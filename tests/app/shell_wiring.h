#pragma once
// The shell's ports connected as the program's main connects them: the table layer, the forest
// unit, the result views, the computation with its progress window and its outputs.

#include "app/forms/computation_forms.h"
#include "app/table_layer.h"
#include "compute/computation_shell.h"
#include "export/computation_outputs.h"
#include "sources/forest_unit_shell.h"
#include "sources/forms/loading_windows.h"
#include "views/forms/result_views.h"

namespace ruxa::test {

inline void wireShellAsTheProgramDoes() {
    connectShellToTableLayer();
    registerForestUnit();
    registerLoadingWindows();
    registerResultViews();
    registerComputation();
    registerProgressWindowWithComputation();
    registerComputationOutputs();
}

} // namespace ruxa::test

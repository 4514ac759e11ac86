#include "compute/computation_shell.h"

#include "compute/area_table.h"
#include "compute/computation_run.h"
#include "compute/compute_messages.h"
#include "platform/dialogs.h"
#include "sources/forest_unit.h"
#include "sources/forest_unit_services.h"
#include "state/services.h"
#include "state/shell_state.h"

namespace ruxa {

namespace {

class ComputationShell : public ComputationServices {
public:
    void RunComputation() override {
        ShellState& g = glo();
        TLesniCelek* unit = g.ForestUnit ? g.ForestUnit->LesniCelek() : nullptr;
        if (!unit) {
            dialogs().showMessage(compute_messages::NoForestUnit());
            return;
        }
        ruxa::RunComputation(*unit);
    }
    void ShowAreaTableA(int Mode) override { ruxa::ShowAreaTableA(Mode); }
};

} // namespace

void registerComputation() {
    static ComputationShell instance;
    setComputationServices(&instance);
}

} // namespace ruxa

#include "compute/computation_shell.h"

#include "app/services.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "compute/computation_run.h"
#include "compute/compute_messages.h"
#include "platform/dialogs.h"
#include "sources/forest_unit.h"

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
    // The area table in its second layout is not built here.
    void ShowAreaTableA(int) override { ShowNotComputedMessage(); }
};

} // namespace

void registerComputation() {
    static ComputationShell instance;
    setComputationServices(&instance);
}

} // namespace ruxa

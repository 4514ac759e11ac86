// The program's global state and ports: the shell state, the components it counts, the result
// views and the services that the subsystems or a test connect.

#include "framework/world.h"
#include "state/components.h"
#include "state/result_view_registry.h"
#include "state/services.h"
#include "state/shell_state.h"
#include "support/shared_state.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added = addStateReset(StateLayer::State, [] {
    resetShellState();
    applicationComponents().clear();
    setComputationServices(nullptr);
    clearResultViews();
    setDocumentExportServices(nullptr);
    applicationObject().setHelpFile("");
});

} // namespace
} // namespace ruxa::test

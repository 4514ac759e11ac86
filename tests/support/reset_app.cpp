// The shell's shared state: its global state, the components it counts, and the hooks and
// services that the subsystems or a test connect.

#include "app/components.h"
#include "app/services.h"
#include "app/shell_state.h"
#include "framework/world.h"
#include "support/shared_state.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added = addStateReset(StateLayer::App, [] {
    resetShellState();
    applicationComponents().clear();
    databaseHooks() = {};
    forestModelHooks() = {};
    SetDebarkedVolumeMode(false);
    setForestUnitFactory(nullptr);
    setComputationServices(nullptr);
    setResultViewServices(nullptr);
    setDocumentExportServices(nullptr);
    applicationObject().setHelpFile("");
});

} // namespace
} // namespace ruxa::test

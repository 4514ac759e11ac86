// The computation's ports: the progress window and the export that a test or the program set.

#include "compute/computation_ports.h"
#include "support/shared_state.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added = addStateReset(StateLayer::Compute, [] {
    setComputationProgress(nullptr);
    setComputationExport(nullptr);
});

} // namespace
} // namespace ruxa::test

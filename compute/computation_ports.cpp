/*
 * Keeps the run's two ports as plain pointers; the progress getter always yields an object, while
 * callers of the export getter must test for null.
 */
#include "compute/computation_ports.h"

#include "platform/dialogs.h"

namespace ruxa {

namespace {
ComputationProgress progressStandIn;
ComputationProgress* progressPort = nullptr;
ComputationExport* exportPort = nullptr;
} // namespace

void ComputationProgress::SetStatus(const std::string& text) {
    dialogs().setStatusText(text);
}

void setComputationProgress(ComputationProgress* p) {
    progressPort = p;
}
// Resolved at each call: a reference kept across setComputationProgress still names the earlier
// port.
ComputationProgress& computationProgress() {
    return progressPort ? *progressPort : progressStandIn;
}
void setComputationExport(ComputationExport* e) {
    exportPort = e;
}
ComputationExport* computationExport() {
    return exportPort;
}

} // namespace ruxa

/*
 * Holds the single ShellState, created on the first glo() call, and defines its special members
 * where the types it owns are complete.
 */
#include "state/shell_state.h"

#include "sources/forest_unit_services.h"
#include "state/file_version.h"

namespace ruxa {

ShellState::ShellState() = default;
ShellState::~ShellState() = default;
ShellState::ShellState(ShellState&&) noexcept = default;
ShellState& ShellState::operator=(ShellState&&) noexcept = default;

ShellState& glo() {
    static ShellState state;
    return state;
}

void resetShellState() {
    // Assigns into the same object, so references from glo() stay valid, but the objects it owned
    // are freed.
    glo() = ShellState{};
}

} // namespace ruxa

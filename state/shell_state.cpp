#include "state/shell_state.h"

#include "state/file_version.h"
#include "state/services.h"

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
    glo() = ShellState{};
}

} // namespace ruxa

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

void FreeUdaje(TUdaje* Udaje) {
    if (!Udaje) return;
    for (int i = 1; i <= TUdaje::SlotCount; ++i) {
        delete Udaje->rows[i];
        Udaje->rows[i] = nullptr;
    }
    delete Udaje;
}

} // namespace ruxa

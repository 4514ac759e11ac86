#pragma once
// Sets the computation's progress port to the shell's progress window (gauge, status line, bark
// label, the 2-second timer) and main menu, which the run disables while it is active. Called
// once at start, before the shell's windows exist or after: the windows are looked up at each
// run. The computation itself registers with the shell through registerComputation
// (compute/computation_shell.h).

namespace ruxa {

void registerProgressWindowWithComputation();

} // namespace ruxa

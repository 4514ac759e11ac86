#pragma once
// Registers the computation with the shell and gives it the shell's progress window (gauge,
// status line, bark label, the 2-second timer) and the main menu, which the run disables while
// it is active. Called once at start, after the shell's windows exist or before: the windows are
// looked up at each run.

namespace ruxa {

void registerComputationForms();

} // namespace ruxa

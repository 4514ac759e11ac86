#pragma once
// Connects the computation to the shell: the menu's "Výpočet" runs it on the shell's forest unit.
// Called once at start; the forms' registration (app/forms/computation_forms) also sets the progress window.

namespace ruxa {

void registerComputation();

} // namespace ruxa

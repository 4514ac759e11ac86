#pragma once
// Sets the shell's computation port: the menu's "Výpočet" runs the computation on the shell's
// forest unit. Called once at start; the progress window is set apart
// (app/forms/computation_forms.h).

namespace ruxa {

void registerComputation();

} // namespace ruxa

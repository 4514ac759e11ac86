#pragma once
// Connects the forest unit to the shell: the factory of ForestUnitServices over one TLesniCelek,
// and the chooser window, the progress window and the table window as the loading code's ports.
// Called once at start, after the classes are registered.

namespace ruxa {

void registerForestUnitWithShell();

} // namespace ruxa

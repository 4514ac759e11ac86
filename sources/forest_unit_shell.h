#pragma once
// The forest unit as the shell uses it: ForestUnitServices over one TLesniCelek, which chooses the
// code lists and PHS tables each source kind loads and hands a header read again to the shell.
// registerForestUnit sets the factory that makes it; called once at start, after the classes are
// registered. The windows of the loading code are the forms' (sources/forms/loading_windows.h).

namespace ruxa {

void registerForestUnit();

} // namespace ruxa

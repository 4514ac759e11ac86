#pragma once
// The windows of the loading code as its ports: the chooser window, the progress window and the
// table window. Called once at start; the forest unit itself is the core's (sources/forest_unit_shell.h).

namespace ruxa {

void registerLoadingWindows();

} // namespace ruxa

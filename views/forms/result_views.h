#pragma once
// The result views the menu opens, registered with the shell at start; the views not built here
// keep the shell's answer for a table that was not computed.

namespace ruxa {

// Sets the shell's result-view port to the views of this library (idempotent).
void registerResultViews();

} // namespace ruxa

#pragma once
// The Czech texts of the shell's global state, one function each, used by the code and by the
// tests that assert them.

#include <string>

namespace ruxa::state_messages {

// A result view asked for before the computation made its tables.
std::string NotComputed();
// The same asked while a computation runs (from a window left open): its tables are being made.
std::string ComputationRunning();

} // namespace ruxa::state_messages

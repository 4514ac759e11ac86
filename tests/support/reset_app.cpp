// The shell's own hooks into the table layer.

#include "app/table_layer.h"
#include "support/shared_state.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added = addStateReset(StateLayer::App, [] { databaseHooks() = {}; });

} // namespace
} // namespace ruxa::test

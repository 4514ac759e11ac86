// The shell's own hooks: those into the table layer and the viewer of the help text.

#include "app/start_up.h"
#include "app/table_layer.h"
#include "support/shared_state.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added = addStateReset(StateLayer::App, [] {
    databaseHooks() = {};
    helpViewer() = nullptr;
});

} // namespace
} // namespace ruxa::test

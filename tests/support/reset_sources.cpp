// The loaders' shared state: the messages a load collects for its one message box.

#include "sources/load98.h"
#include "support/shared_state.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added =
    addStateReset(StateLayer::Sources, [] { load98Messages() = Load98Messages{}; });

} // namespace
} // namespace ruxa::test

// The loaders' shared state: the messages a load collects for its one message box.

#include "sources/load98.h"
#include "sources/table_window.h"
#include "support/shared_state.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added =
    addStateReset(StateLayer::Sources, [] { load98Messages() = Load98Messages{}; });

// The window in which the user fills a code list made empty: none shown.
[[maybe_unused]] const bool tableWindowReset =
    addStateReset(StateLayer::Sources, [] { setTableWindowShower(nullptr); });

} // namespace
} // namespace ruxa::test

// The loaders' shared state: the messages a load collects for its one message box, and the
// forest unit's factory, the directory chooser, the progress windows and the table window that a
// form or a test set.

#include "sources/directory_chooser.h"
#include "sources/forest_unit_services.h"
#include "sources/load_messages.h"
#include "sources/progress_window.h"
#include "sources/table_window.h"
#include "support/shared_state.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added = addStateReset(StateLayer::Sources, [] {
    loadMessages() = LoadMessages{};
    setForestUnitFactory(nullptr);
    setDirectoryChooser(nullptr);
    setProgressWindowMaker(nullptr);
    setTableWindowShower(nullptr);
});

} // namespace
} // namespace ruxa::test

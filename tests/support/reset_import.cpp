// The SQL databases' dialogs: the login and the choice of a unit.

#include "import/sql_connection.h"
#include "import/sql_loaders.h"
#include "support/shared_state.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added = addStateReset(StateLayer::Import, [] {
    setLoginDialog({});
    setSqlUnitChooser({});
    setEnterpriseUnitChooser({});
});

} // namespace
} // namespace ruxa::test

/*
 * Routes the showing of a table through one process-wide callback.
 */
#include "sources/table_window.h"

namespace ruxa {

namespace {
// Built on first use, so it can be set even during static initialisation.
TableWindowShower& shower() {
    static TableWindowShower s;
    return s;
}
} // namespace

void setTableWindowShower(TableWindowShower s) {
    shower() = std::move(s);
}

void ShowTableWindow(db::Table& table, const std::string& label) {
    if (shower()) shower()(table, label);
}

} // namespace ruxa

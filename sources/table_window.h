#pragma once
// The window in which the user fills a code-list table that the data modules have just made, as
// core code sees it: a port that the Qt forms set at start (nothing set: no window is shown). The
// window is modal; it returns when the user closes it, with what was entered stored in the table.

#include <functional>
#include <string>

namespace ruxa {

namespace db {
class Table;
}

// Shows the open table (not owned) under the label and returns when the window is closed.
using TableWindowShower = std::function<void(db::Table& table, const std::string& label)>;
// Sets the shower of the window (an empty function: none is shown).
void setTableWindowShower(TableWindowShower shower);

// Shows the table for filling, or nothing when no shower is set.
void ShowTableWindow(db::Table& table, const std::string& label);

} // namespace ruxa

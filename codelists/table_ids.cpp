/*
 * Hands out consecutive numbers from a counter table and writes them as the ID of a row in another
 * table. AssignNextTableId works purely through the IdTable interface, while DbIdTable passes
 * those calls on to a db::Table that it refers to but does not own, so the table must outlive it.
 * The raised counter is posted and flushed before the target row receives the number.
 */
#include "codelists/table_ids.h"

#include "codelists/codelists_messages.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"

namespace ruxa {

DbIdTable::DbIdTable(db::Table& table, std::string componentName)
    : table_(table), name_(std::move(componentName)) {}

IdTable::State DbIdTable::state() const {
    switch (table_.state()) {
    case db::TableState::Inactive:
        return State::Inactive;
    case db::TableState::Browse:
        return State::Browse;
    case db::TableState::Edit:
        return State::Edit;
    case db::TableState::Insert:
        return State::Insert;
    }
    return State::Inactive;
}

void DbIdTable::open() {
    table_.open();
}

void DbIdTable::setRange(const std::string& field, const std::string& value) {
    // The range works on the current index, so the index is chosen first; equal lower and upper
    // bounds leave just the rows with that value.
    table_.setIndexFieldNames(field);
    table_.setRange({value}, {value});
}

bool DbIdTable::isEmpty() const {
    return table_.isEmpty();
}

void DbIdTable::insert() {
    table_.insert();
}

void DbIdTable::edit() {
    table_.edit();
}

void DbIdTable::post() {
    table_.post();
}

void DbIdTable::flush() {
    table_.flush();
}

int DbIdTable::fieldAsInteger(const std::string& field) const {
    return static_cast<int>(table_.field(field).asInteger());
}

void DbIdTable::setField(const std::string& field, int value) {
    table_.field(field).setInteger(value);
}

void DbIdTable::setField(const std::string& field, const std::string& value) {
    table_.field(field).setString(value);
}

namespace {
// Posts a table in edit or insert state.
void PostIfEditing(IdTable& table) {
    if (table.state() == IdTable::State::Edit || table.state() == IdTable::State::Insert) table.post();
}
} // namespace

void AssignNextTableId(IdTable& counterTable, IdTable& table, const std::string& name) {
    if (counterTable.state() == IdTable::State::Inactive) counterTable.open();
    counterTable.setRange("TABULKA", name);
    if (counterTable.isEmpty()) {
        counterTable.insert();
        counterTable.setField("TABULKA", name);
        PostIfEditing(table);
        counterTable.setField("ID", 0);
        counterTable.post();
    }
    // A fresh counter row holds 0 and so gives 1; a row holding 41 gives 42 and then stores 42.
    int newId = counterTable.fieldAsInteger("ID") + 1;
    counterTable.edit();
    counterTable.setField("ID", newId);
    counterTable.post();
    counterTable.flush();
    // A row still being inserted takes the ID directly; otherwise the current row must enter edit
    // state before the field is set.
    if (table.state() != IdTable::State::Insert) table.edit();
    table.setField("ID", newId);
    table.post();
    table.flush();
    if (table.isEmpty())
        dialogs().showMessage(codelists_messages::NoRowsAfterAddingId(table.componentName()));
    else
        table.edit();
}

} // namespace ruxa

#pragma once
// An editable view of chosen fields of one result table, limited to the records that pass a
// filter when it opens (as a live query over one table is): edits, inserted and deleted rows go
// to the table at once and are written to its file after each change; a change whose write fails
// is undone, so that the table holds what its file does. A row inserted here stays
// in the view until it is opened again, whatever its values. Errors are the table layer's.
// A cell's text and the value of a typed text follow the type of the cell's field.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/db.h"

namespace ruxa {

class LiveQuery {
public:
    using Filter = std::function<bool(db::Table&)>;
    LiveQuery(std::string tableFile, std::vector<std::string> fields, Filter filter);
    ~LiveQuery();

    void open(); // throws db::DbError
    // Opens the table exclusively from the next open on: no other user while it is open.
    void setExclusive(bool on) { exclusive_ = on; }
    void close();
    bool active() const { return table_ != nullptr; }

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int columnCount() const { return static_cast<int>(fields_.size()); }
    const std::string& fieldName(int column) const { return fields_[column]; }
    // The definition of a column's field in the open table; nullptr while closed.
    const FieldDef* fieldDef(int column) const;
    Value value(int row, int column);
    // Converts to the field's type; throws db::DbError when it cannot.
    void setValue(int row, int column, const Value& v);
    // A new empty record at the end of the table, shown as the row `row` of the view.
    void insertRow(int row);
    void deleteRow(int row);

private:
    void go(int row);
    void requireWritable() const; // throws the Czech sentence for a read-only table file
    void store();                 // writes the change just made; undoes it when that fails

    std::string tableFile_;
    std::vector<std::string> fields_;
    Filter filter_;
    bool exclusive_ = false;
    std::unique_ptr<db::Table> table_;
    std::vector<int> fieldIndexes_; // of the open table, by column
    std::vector<db::Bookmark> rows_;
};

// A value as a grid cell shows it, by the type of its field: a text as it stands, whole numbers,
// logicals ("True", "False") and dates ("d.m.yyyy") as the table layer writes them, a number with
// `decimals` places (all it holds when `decimals` is negative); no value and binary fields show
// nothing.
std::string CellText(const Value& v, const FieldDef& def, int decimals = -1);
// Whether a grid cell of the field can be typed into (binary fields cannot).
bool IsTypedField(const FieldDef& def);
// How many characters a cell of the field takes: a text field's width; 0 for no limit.
int CellTextLimit(const FieldDef& def);
// The value a text typed into a cell gives its field (Null for a blank text); nullopt when the
// text is no value of the field's type, lies outside the field's range or is longer than the
// field.
std::optional<Value> CellValue(const std::string& text, const FieldDef& def);

} // namespace ruxa

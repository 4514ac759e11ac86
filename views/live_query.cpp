#include "views/live_query.h"

#include <stdexcept>

#include "platform/files.h"
#include "platform/format.h"
#include "platform/platform_messages.h"
#include "platform/text.h"
#include "views/result_tables.h"
#include "views/views_messages.h"

namespace ruxa {

LiveQuery::LiveQuery(std::string tableFile, std::vector<std::string> fields, Filter filter)
    : tableFile_(std::move(tableFile)), fields_(std::move(fields)), filter_(std::move(filter)) {}

LiveQuery::~LiveQuery() {
    try {
        close();
    } catch (...) {
    }
}

void LiveQuery::open() {
    close();
    auto t = ResultTables::open(tableFile_, false, exclusive_);
    std::vector<int> indexes;
    for (const std::string& f : fields_) indexes.push_back(t->field(f).index()); // a missing field fails here
    std::vector<db::Bookmark> rows;
    for (t->first(); !t->eof(); t->next())
        if (!filter_ || filter_(*t)) rows.push_back(t->bookmark());
    rows_ = std::move(rows);
    fieldIndexes_ = std::move(indexes);
    table_ = std::move(t);
}

const FieldDef* LiveQuery::fieldDef(int column) const {
    if (!table_ || column < 0 || column >= static_cast<int>(fieldIndexes_.size())) return nullptr;
    return &table_->fieldDefs()[static_cast<size_t>(fieldIndexes_[static_cast<size_t>(column)])];
}

void LiveQuery::close() {
    rows_.clear();
    fieldIndexes_.clear();
    if (table_) {
        auto t = std::move(table_);
        t->close();
    }
}

void LiveQuery::go(int row) {
    if (!table_ || row < 0 || row >= rowCount()) throw db::DbError("No current record", tableFile_);
    table_->gotoBookmark(rows_[row]);
}

Value LiveQuery::value(int row, int column) {
    go(row);
    return table_->field(fields_[column]).value();
}

// A table whose file is read-only is refused before anything changes, so that the grid goes on
// showing what the file holds.
void LiveQuery::requireWritable() const {
    if (table_ && isReadOnlyFile(table_->path()))
        throw db::DbError::naming(platform_messages::TableReadOnly(table_->path()), table_->path(),
                                  db::DbError::Fault::Stated);
}

// A change that cannot be written is undone in the table (in its memory too, so that no later
// write carries it) and the grid goes on showing what the file holds; the message names the table
// by its file name and says what became of the change.
void LiveQuery::store() {
    try {
        table_->flush();
    } catch (const db::DbError& e) {
        const bool undone = table_->revertToFile();
        std::string text = db::writeFailureMessage(e);
        if (undone)
            text += " " + views_messages::ChangeNotStoredText();
        else if (!e.writeReason.empty()) // the write's files wait for the next open
            text += " " + platform_messages::ChangesKeptForNextOpen();
        throw db::DbError::naming(text, table_->path(), db::DbError::Fault::Stated);
    }
}

void LiveQuery::setValue(int row, int column, const Value& v) {
    go(row);
    requireWritable();
    table_->edit();
    try {
        table_->field(fields_[column]).setValue(v);
        table_->post();
    } catch (...) {
        table_->cancel();
        throw;
    }
    store();
}

void LiveQuery::insertRow(int row) {
    if (!table_) throw db::DbError("No current record", tableFile_);
    requireWritable();
    table_->append();
    table_->post();
    store();
    if (row < 0 || row > rowCount()) row = rowCount();
    rows_.insert(rows_.begin() + row, table_->bookmark());
}

void LiveQuery::deleteRow(int row) {
    go(row);
    requireWritable();
    table_->deleteRecord();
    store();
    rows_.erase(rows_.begin() + row);
}

namespace {

bool isNumberType(FieldType t) {
    return t == FieldType::Number || t == FieldType::Currency || t == FieldType::Bcd;
}

} // namespace

bool IsTypedField(const FieldDef& def) {
    switch (def.type) {
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        return false;
    default:
        return true;
    }
}

std::string CellText(const Value& v, const FieldDef& def, int decimals) {
    if (isNull(v) || !IsTypedField(def)) return {};
    if (isNumberType(def.type) && decimals >= 0) {
        if (const double* d = std::get_if<double>(&v)) return formatFixed(*d, decimals);
        if (const int64_t* i = std::get_if<int64_t>(&v))
            return formatFixed(static_cast<double>(*i), decimals);
    }
    return db::valueText(v, def.type);
}

int CellTextLimit(const FieldDef& def) {
    return def.type == FieldType::Alpha && def.size > 0 ? def.size : 0;
}

std::optional<Value> CellValue(const std::string& text, const FieldDef& def) {
    if (!IsTypedField(def)) return std::nullopt;
    // A text is never cut to its field: the planner would not see what is stored.
    if (const int limit = CellTextLimit(def); limit > 0 && charLength(text) > size_t(limit))
        return std::nullopt;
    try {
        return db::convertValue(Value(text), def);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

} // namespace ruxa

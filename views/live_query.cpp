#include "views/live_query.h"

#include "views/result_tables.h"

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
    for (const std::string& f : fields_) t->field(f); // a missing field fails here, naming it
    std::vector<db::Bookmark> rows;
    for (t->first(); !t->eof(); t->next())
        if (!filter_ || filter_(*t)) rows.push_back(t->bookmark());
    rows_ = std::move(rows);
    table_ = std::move(t);
}

void LiveQuery::close() {
    rows_.clear();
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

void LiveQuery::setValue(int row, int column, const Value& v) {
    go(row);
    table_->edit();
    try {
        table_->field(fields_[column]).setValue(v);
        table_->post();
    } catch (...) {
        table_->cancel();
        throw;
    }
    table_->flush();
}

void LiveQuery::insertRow(int row) {
    if (!table_) throw db::DbError("No current record", tableFile_);
    table_->append();
    table_->post();
    table_->flush();
    if (row < 0 || row > rowCount()) row = rowCount();
    rows_.insert(rows_.begin() + row, table_->bookmark());
}

void LiveQuery::deleteRow(int row) {
    go(row);
    table_->deleteRecord();
    table_->flush();
    rows_.erase(rows_.begin() + row);
}

} // namespace ruxa

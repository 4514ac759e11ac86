/*
 * Collects rows of values in memory and writes them out as one Paradox table. A row starts with
 * append, and the setters then go through cell, which reaches only the newest row, so earlier rows
 * can no longer be changed. FieldLookup applies the same remembered search from name to position
 * to an open database table.
 */
#include "compute/result_table.h"

#include <cstdio>
#include <stdexcept>

#include "compute/computation_ports.h"
#include "platform/db/db.h"
#include "platform/paradox/paradox.h"
#include "state/shell_state.h"

namespace ruxa {

ResultTable::ResultTable(std::string fileName, std::vector<FieldDef> fields)
    : fileName_(std::move(fileName)) {
    data_.fields = std::move(fields);
}

void ResultTable::append() {
    data_.records.emplace_back(data_.fields.size(), Value{Null{}});
}

Value& ResultTable::cell(std::string_view field) {
    int i;
    if (auto it = positions_.find(field); it != positions_.end()) {
        i = it->second;
    } else {
        i = data_.fieldIndex(field);
        if (i >= 0) positions_.emplace(std::string(field), i);
    }
    // Also stops a set before the first append, since back() on an empty list is undefined.
    if (i < 0 || data_.records.empty())
        throw std::logic_error("result table " + fileName_ + ": no field " + std::string(field));
    return data_.records.back()[static_cast<size_t>(i)];
}

void ResultTable::set(std::string_view field, double value) {
    cell(field) = value;
}

void ResultTable::set(std::string_view field, const std::string& value) {
    cell(field) = value;
}

void ResultTable::setInteger(std::string_view field, int64_t value) {
    cell(field) = value;
}

void ResultTable::write() {
    const std::string path = glo().WorkDir + fileName_;
    // What a writer killed before its rename left goes first, as an open of the table tidies it.
    db::tidyAfterCrash(path);
    writeParadoxTable(path, data_);
}

int FieldLookup::index(std::string_view name) {
    if (auto it = known_.find(name); it != known_.end()) return it->second;
    const int i = table_->field(name).index();
    // A missing name has thrown by now, so only found positions are remembered.
    known_.emplace(std::string(name), i);
    return i;
}

db::Field FieldLookup::operator[](std::string_view name) {
    return table_->fieldAt(index(name));
}

ComputationExport* SpreadsheetHandOff() {
    return glo().Options.CBDoExceku ? computationExport() : nullptr;
}

std::string AgeDegreeField(int degree, const char* suffix) {
    char name[16];
    // Pads the degree to two digits, so 3 with no suffix gives "VS03"; snprintf cuts anything
    // beyond 15 characters.
    std::snprintf(name, sizeof name, "VS%02d%s", degree, suffix);
    return name;
}

} // namespace ruxa

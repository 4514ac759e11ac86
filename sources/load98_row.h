#pragma once
// Reading the current row of a table of the 98 structure by column name: int, text, real and
// real6 (rounded to 6 decimals); a missing column raises db::DbError naming it and the table.

#include <cstdint>
#include <string>

#include "codelists/common_helpers.h"
#include "platform/db/db.h"

namespace ruxa::load98 {

struct Row {
    db::Table& t;
    bool has(const char* column) const { return t.hasField(column); }
    int32_t i(const char* column) { return static_cast<int32_t>(t.field(column).asInteger()); }
    std::string s(const char* column) { return t.field(column).asString(); }
    double r(const char* column) { return t.field(column).asFloat(); }
    double r6(const char* column) { return RoundTo6Decimals(r(column)); }
};

} // namespace ruxa::load98

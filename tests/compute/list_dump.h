/*
 * Opens a table of RuxaPracovni, reads it and closes it again before returning plain strings or a
 * number, so that a test can compare contents, column layout or key width with literals. The
 * helpers share no state, and rows and columns come in the order in which the table gives them.
 */
#pragma once
// Table rows as readable lines for the result-table tests: the named fields that hold a value,
// "name=value" separated by blanks, numbers with at most six significant digits.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/db/db.h"

namespace ruxa::testing {

inline std::vector<std::string> dumpRows(const std::string& file, const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    db::Table t("RuxaPracovni", file);
    t.open();
    for (t.first(); !t.eof(); t.next()) {
        std::string line;
        for (const std::string& f : fields) {
            db::Field v = t.field(f);
            // A null field leaves no trace in the line, so "PloBe=0" in an expected row means that
            // a zero was stored.
            if (v.isNull()) continue;
            std::string text;
            if (v.type() == FieldType::Number) {
                char buf[32];
                // Rounding here hides the binary noise of added doubles: 0.1 + 0.2 prints as 0.3.
                std::snprintf(buf, sizeof buf, "%.6g", v.asFloat());
                text = buf;
            } else {
                text = v.asString();
            }
            line += (line.empty() ? "" : " ") + f + "=" + text;
        }
        out.push_back(line);
    }
    t.close();
    return out;
}

inline std::vector<std::string> fieldNames(const std::string& file) {
    std::vector<std::string> out;
    db::Table t("RuxaPracovni", file);
    t.open();
    for (const FieldDef& d : t.fieldDefs()) {
        std::string type = d.type == FieldType::Alpha     ? "A" + std::to_string(d.size)
                           : d.type == FieldType::Number  ? "N"
                           : d.type == FieldType::Long    ? "I"
                           : d.type == FieldType::Short   ? "S"
                           : d.type == FieldType::Logical ? "L"
                                                          : "?";
        out.push_back(d.name + ":" + type);
    }
    t.close();
    return out;
}

inline int keyFields(const std::string& file) {
    db::Table t("RuxaPracovni", file);
    t.open();
    const int n = t.keyFieldCount();
    t.close();
    return n;
}

} // namespace ruxa::testing

#pragma once
// Whether a result table was computed for the unit now open: the working folder's Ruxa.ini,
// section "Vypoctene LHC", records per result the code, name and validity years of the unit it
// was computed for. A check loads that record into the shell's computed-unit values (the views
// take their captions from there) and compares it with the current unit.

#include <string>

#include "state/computed_unit_record.h"

namespace ruxa {

// The key groups of the record and the table file each check looks for.
struct ResultRecordKind {
    const char* prefix;    // a group of the record: computed_record::kTable1 ...
    const char* tableFile; // "TABULKA1.DB"
};
inline constexpr ResultRecordKind kTable1Result{computed_record::kTable1, "TABULKA1.DB"};

// Reads the four keys of the result (and for table 1's group the data origin, forest-office and region
// lines) into the computed-unit values; true when the table file exists and code, name, first and
// last year, the current ones trimmed, equal the recorded ones exactly; false while a computation
// runs.
bool IsResultComputed(const ResultRecordKind& kind);
// The check of tables 0, 1 and 7.
bool IsTable1Computed();

} // namespace ruxa

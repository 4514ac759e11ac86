#pragma once
// Table 6, the cadastral territories of the unit: the computed check, the fields the grid and
// the document writer show with two decimals, and the one-row query of the column sums.

#include <array>
#include <memory>

#include "platform/db/db.h"
#include "views/computed_check.h"

namespace ruxa {

inline constexpr ResultRecordKind kTable6Result{computed_record::kTable6, "TABULKA6.DB"};
bool IsTable6Computed();

// The area and acreage fields, in the order their display format "0.00" is set.
extern const std::array<const char*, 6> kTable6AreaFields;
// One row: the sums of the six fields over whatever the table holds, named like the fields.
std::unique_ptr<db::Table> OpenTable6Totals();

} // namespace ruxa

#pragma once
// Table 2, "Základní údaje podle kategorií a věkových stupňů": the computed check of its result,
// its records read from "TABULKA2.DB" for one page (a forest category, or the total as page 0), the
// area sums the document writer reads, and the page as texts and rulings in columns and lines.
// Reading fails with the table layer's db::DbError.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/db.h"
#include "views/computed_check.h"
#include "views/page_item.h"

namespace ruxa {

inline constexpr ResultRecordKind kTable2Result{computed_record::kTable2, "TABULKA2.DB"};
bool IsTable2Computed();

// The ten fields of a block's rows, top to bottom, and their formats.
extern const std::array<const char*, 10> kTable2RowFields;
extern const std::array<const char*, 10> kTable2RowFormats;

struct Table2Record {
    std::string vekSt;
    std::array<double, 10> values{};
};
// The records whose Kateg, read as a number (text that is none counts 0), equals Page, in table order.
std::vector<Table2Record> ReadTable2Page(int page);
// The stand areas per category that has any (the document writer's sums).
std::unique_ptr<db::Table> OpenTable2Sums();

// The tab captions of the two forms, by language: commercial, protective, special-purpose, total.
std::array<std::string, 4> Table2TabCaptions(bool german);

struct Table2Captions {
    bool german = false;
    std::string unitName, validity;
    std::string category; // the caption of the page's tab
};

// One page after its measure is set (margins 1 and 0.75 inch), every text in "Arial".
std::vector<PageItem> BuildTable2Page(const std::vector<Table2Record>& records,
                                      const Table2Captions& captions);

} // namespace ruxa

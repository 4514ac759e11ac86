#pragma once
// Table 4, "Základní údaje dle kategorií lesa a obmýtí": the computed check, the records of
// "TABULKA4.DB" in table order, and its one page as texts and rulings in columns and lines.
// Reading fails with the table layer's db::DbError.

#include <array>
#include <string>
#include <vector>

#include "views/computed_check.h"
#include "views/page_item.h"

namespace ruxa {

inline constexpr ResultRecordKind kTable4Result{computed_record::kTable4, "TABULKA4.DB"};
bool IsTable4Computed();

struct Table4Record {
    std::string kategorie, obmyti;
    std::array<double, 4> values{}; // Por_Plo, Zas_Jehl, Zas_List, Zas_Cel
};
std::vector<Table4Record> ReadTable4();

struct CategoryPageCaptions {
    bool german = false;
    std::string unitName, validity;
};

// The page after its measure is set (margins 0.75 and 1 inch), every text in "Arial".
std::vector<PageItem> BuildTable4Page(const std::vector<Table4Record>& records,
                                      const CategoryPageCaptions& captions);

} // namespace ruxa

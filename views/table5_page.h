#pragma once
// Table 5, "Základní údaje podle hospodářských způsobů, kategorií a tvarů lesa": the computed
// check, the cells read from "TABULKA5.DB" (category x forest form, and the selection system by
// category), and its one fixed page as texts and rulings in columns and lines.
// Reading fails with the table layer's db::DbError.

#include <array>

#include "views/computed_check.h"
#include "views/table4_page.h"

namespace ruxa {

inline constexpr ResultRecordKind kTable5Result{computed_record::kTable5, "TABULKA5.DB"};
bool IsTable5Computed();

using Table5Cell = std::array<double, 4>; // stand area, conifer, broadleaf and total stock
struct Table5Cells {
    // [category 1..4 ("C" is 4) - 1][form "Vys", "Niz", "Str", "Cel" - 1]
    std::array<std::array<Table5Cell, 4>, 4> grid{};
    std::array<Table5Cell, 4> selection{}; // "Vyb" and any other form, by category
};
// Every cell starts at zero, so rows no longer in the table leave nothing behind.
Table5Cells ReadTable5Cells();

std::vector<PageItem> BuildTable5Page(const Table5Cells& cells, const CategoryPageCaptions& captions);

} // namespace ruxa

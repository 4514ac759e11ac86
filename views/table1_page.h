#pragma once
// Table 1, "Základní údaje podle kategorií lesa": its values read from "TABULKA1.DB" by category,
// and its page as a list of texts and rulings placed in character columns and text lines, which
// the drawing routine turns into pixels of whatever canvas it paints. Reading fails with the
// table layer's db::DbError (a missing table or field).

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/db.h"
#include "views/page_item.h"

namespace ruxa {

inline constexpr int kTable1ValueColumns = 10;
// The fields of "TABULKA1.DB" in the page's value columns 1 to 10, and their formats.
extern const std::array<const char*, kTable1ValueColumns> kTable1ValueFields;
extern const std::array<const char*, kTable1ValueColumns> kTable1ValueFormats;

using Table1Values = std::array<double, kTable1ValueColumns>;

struct Table1Data {
    // The values of each category, by its trimmed Kateg; the first record of a category counts.
    std::map<std::string, Table1Values> categories;
    // The unit's maximum fellings ETAT, ETAT_TO and ETAT_TV, when the unit header could be read.
    std::optional<std::array<int, 3>> maxFelling;

    const Table1Values* find(const std::string& kateg) const;
};

// Reads the categories of "TABULKA1.DB" of the working folder.
Table1Data ReadTable1Values();
class ForestUnitServices;
// The shell's forest unit; created and pointed at the data folder when none exists yet; nullptr
// when no forest unit can be had.
ForestUnitServices* ForestUnitForViews();
// The unit header's maximum fellings through the forest unit, which is created and pointed at
// the data folder when none exists yet; nullopt when no forest unit can be had.
std::optional<std::array<int, 3>> ReadUnitMaxFelling();
// The total row of table 1 ("Cel") with the fields the title sheet and the documents read.
std::unique_ptr<db::Table> OpenTable1TotalQuery();

struct Table1Captions {
    bool german = false;
    std::string unitName;                    // the computed unit's name
    std::string validity;                    // first year "-" last year
    std::vector<std::string> categoryLabels; // the 17 labels of the shell's list
};

// The page after its measure is set: headings, column numbers, rows with their subtotals, the
// rulings and the maximum-felling row, in drawing order.
std::vector<PageItem> BuildTable1Page(const Table1Data& data, const Table1Captions& captions);

// The category each of the 18 rows shows; empty for the two subtotal rows.
extern const std::array<const char*, 18> kTable1RowCategories;

} // namespace ruxa

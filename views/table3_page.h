#pragma once
// Table 3, "Porostní plocha podle dřevin a věkových stupňů": the computed check of both lists (the
// species groups in "TABULKA3.DB", the single species in "TABDETA3.DB"), their records as the
// pages read them, and the three pages (3a and 3b with the age classes, 3c with site class and
// stock) as texts and rulings in columns and lines, split into printer sheets.
// Reading fails with the table layer's db::DbError.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "views/computed_check.h"
#include "views/page_item.h"

namespace ruxa {

inline constexpr ResultRecordKind kTable3Result{computed_record::kTable3, "TABULKA3.DB"};
// Reads the rows per printed sheet (Ruxa.ini [Sestavy] PocetRadkuNaStranceA3, default 38) into the
// shell's Table3RowsPerPage, then checks the "A3_" record; both tables must exist.
bool IsTable3Computed();
// "TABDETA3.DB" for the detailed list, else "TABULKA3.DB".
const char* Table3File(bool detailed);

struct Table3Record {
    int cdr = 0;
    std::string drevina;
    std::array<double, 17> vs{}; // VS01 .. VS17
    double celk = 0, bonita = 0, zasoba = 0, zasProc = 0, ploProc = 0;
};
struct Table3Data {
    double holina = 0;              // the clearing area of the first record
    std::vector<Table3Record> rows; // the further records with Celk > 0, in table order
};
Table3Data ReadTable3(bool detailed);

struct Table3Captions {
    bool german = false;
    bool detailed = false;
    std::string unitName, validity;
};

// The sheets of page 0 (3a), 1 (3b) or 2 (3c). With `rowsPerPage` (the printer) a new sheet starts
// whenever a sheet holds that many rows (0: the first sheet has only the head; negative: never);
// without it (the screen) all rows stand on one sheet.
std::vector<std::vector<PageItem>> BuildTable3Sheets(const Table3Data& data, const Table3Captions& captions,
                                                     int page, std::optional<int> rowsPerPage);

} // namespace ruxa

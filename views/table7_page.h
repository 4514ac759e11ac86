#pragma once
// Table 7, "Údaje potřebné pro stanovení etátu celkové těžby": the seven records of the felling
// indicators ("TABULKAE.DB") and the page drawn from them as texts in columns and lines. Reading
// fails with the table layer's db::DbError (a missing table or field).

#include <array>
#include <string>
#include <vector>

#include "views/page_item.h"

namespace ruxa {

// The fields of one record, in the order the page reads them.
struct FellingIndicatorRow {
    double Plocha = 0, PrumObm = 0, PrumObnD = 0, PloMyt = 0, ZasMyt = 0, PloMytV = 0, ZasMytV = 0,
           TVzProcVEt = 0, TVzProcEt = 0, TVUmis = 0, TOzProc = 0, TOUmis = 0, NPasHa = 0, NPasHaV = 0;
};
using FellingIndicatorRows = std::array<FellingIndicatorRow, 7>;

// Reads "TABULKAE.DB" in table order; records beyond the seventh overwrite the seventh.
FellingIndicatorRows ReadFellingIndicators();
// True when Ruxa.ini [Vypoctene LHC] Etat_32e says the inductive etat was chosen for 32e.
bool InductiveEtat32e();
// The average stock of stands at rotation age: of "Hosp+ZU", else of the unit total, else 0.
double AverageRotationStock(const FellingIndicatorRows& rows);

struct Table7Captions {
    bool german = false;
    bool twoBlocks = false;    // the deductive and inductive blocks of labels (ODVOZ_TEZzHS)
    bool inductive32e = false; // the 32e label variant
    bool boldValidity = false; // the validity takes the canvas's style: bold on the screen image
    std::string unitName, validity;
};

// The page after its measure is set, every text in "Arial".
std::vector<PageItem> BuildFellingIndicatorsPage(const FellingIndicatorRows& rows,
                                                 const Table7Captions& captions);

} // namespace ruxa

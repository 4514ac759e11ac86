#pragma once
// What the document writers of tables 0 and 7 read of the result tables in the working folder,
// through the views' ResultTables holder. Each reader here stands for what the views' holder of
// that table will serve (the title sheet's total-row query, table 7's rows of "TABULKAE.DB").
// Failures of the table layer pass through as db::DbError.

#include <array>

namespace ruxa {

// The title sheet: the total row ("Cel") of "TABULKA1.DB"; zeros when the row is missing.
// Stands for the views' holder of table 0.
struct TitleSheetValues {
    double Stat = 0, Obec = 0, Prav_os = 0, Fyz_os = 0, LesniP = 0, Plocha = 0, Zasoba = 0;
    double Plo_Sku_Pro_40N = 0, Plo_Sku_Pror_N = 0, Plo_Pror = 0, Zal_hol = 0, Zal_tez = 0;
};
TitleSheetValues ReadTitleSheetValues();

// One row of "TABULKAE.DB" as table 7's document reads it, for the stand or the actual area.
struct FellingIndicatorSlot {
    double area = 0, meanRotation = 0, meanRegenerationPeriod = 0, fellingReadyArea = 0,
           fellingReadyStock = 0;
    double valueH = 0, TVUmis = 0, TOZProc = 0, TOUmis = 0, normalClearCutArea = 0;
};
// The seven slots in table order; a slot without a row stays zero and rows after the seventh
// go into slot 6, which so ends with the last row. Stands for the views' holder of table 7.
std::array<FellingIndicatorSlot, 7> ReadFellingIndicatorSlots(bool actualArea);

} // namespace ruxa

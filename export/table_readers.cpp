/*
 * Copies figures from the result tables into plain structs, so that the document writers hold no
 * open table while they fill cells. Both readers open their source, read it, close it and return
 * the values; what is missing stays at the zero the structs start with. One takes a single row
 * through a list of field names, the other walks the table row by row into a fixed number of
 * slots.
 */
#include "export/table_readers.h"

#include <utility>

#include "views/result_tables.h"
#include "views/table1_page.h"

namespace ruxa {

TitleSheetValues ReadTitleSheetValues() {
    TitleSheetValues v;
    std::unique_ptr<db::Table> q = OpenTable1TotalQuery();
    q->first();
    if (!q->eof()) {
        // Pairs each column with the member that takes it, so a further value needs one more line
        // here and a member in the struct.
        static const std::pair<const char*, double TitleSheetValues::*> kFields[] = {
            {"Stat", &TitleSheetValues::Stat},
            {"Obec", &TitleSheetValues::Obec},
            {"Prav_os", &TitleSheetValues::Prav_os},
            {"Fyz_os", &TitleSheetValues::Fyz_os},
            {"LesniP", &TitleSheetValues::LesniP},
            {"Plocha", &TitleSheetValues::Plocha},
            {"Zasoba", &TitleSheetValues::Zasoba},
            {"Plo_Sku_Pro_40N", &TitleSheetValues::Plo_Sku_Pro_40N},
            {"Plo_Sku_Pror_N", &TitleSheetValues::Plo_Sku_Pror_N},
            {"Plo_Pror", &TitleSheetValues::Plo_Pror},
            {"Zal_hol", &TitleSheetValues::Zal_hol},
            {"Zal_tez", &TitleSheetValues::Zal_tez}};
        for (const auto& [name, member] : kFields) v.*member = q->field(name).asFloat();
    }
    q->close();
    return v;
}

std::array<FellingIndicatorSlot, 7> ReadFellingIndicatorSlots(bool actualArea) {
    std::array<FellingIndicatorSlot, 7> slots{};
    std::unique_ptr<db::Table> t = ResultTables::open("TABULKAE.DB");
    // Picks the column for the chosen area. TVUmis, TOzProc and TOUmis are taken from the table
    // directly because they serve both areas.
    auto field = [&](const char* stand, const char* actual) { return t->field(actualArea ? actual : stand); };
    db::Field area = field("Plocha", "PlochaSkut"), rotation = field("PrumObm", "PrumObmSkut"),
              period = field("PrumObnD", "PrumObnDSkut"), readyArea = field("PloMytV", "PloSkutMytV"),
              readyStock = field("ZasMytV", "ZasSkutMytV"), valueH = field("TVzProcVEt", "TVzProcVEtSkut"),
              tvUmis = t->field("TVUmis"), toZProc = t->field("TOzProc"), toUmis = t->field("TOUmis"),
              normal = field("NPasHaV", "NPasHaVSkut");
    size_t slot = 0;
    for (t->first(); !t->eof(); t->next()) {
        FellingIndicatorSlot& s = slots[slot];
        // Filled by position: the order here must match the member order of FellingIndicatorSlot,
        // as all are doubles and a swap would compile unnoticed.
        s = {area.asFloat(),       rotation.asFloat(), period.asFloat(), readyArea.asFloat(),
             readyStock.asFloat(), valueH.asFloat(),   tvUmis.asFloat(), toZProc.asFloat(),
             toUmis.asFloat(),     normal.asFloat()};
        // Stops at the last index so that a longer table cannot write past the array: of nine
        // rows, the seventh, eighth and ninth go to slot 6 in turn.
        if (slot < slots.size() - 1) ++slot;
    }
    t->close();
    return slots;
}

} // namespace ruxa

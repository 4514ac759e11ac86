#include "export/table_readers.h"

#include "views/result_tables.h"
#include "views/table1_page.h"

namespace ruxa {

TitleSheetValues ReadTitleSheetValues() {
    TitleSheetValues v;
    std::unique_ptr<db::Table> q = OpenTable1TotalQuery();
    q->first();
    if (!q->eof()) {
        auto f = [&](const char* name) { return q->field(name).asFloat(); };
        v.Stat = f("Stat");
        v.Obec = f("Obec");
        v.Prav_os = f("Prav_os");
        v.Fyz_os = f("Fyz_os");
        v.LesniP = f("LesniP");
        v.Plocha = f("Plocha");
        v.Zasoba = f("Zasoba");
        v.Plo_Sku_Pro_40N = f("Plo_Sku_Pro_40N");
        v.Plo_Sku_Pror_N = f("Plo_Sku_Pror_N");
        v.Plo_Pror = f("Plo_Pror");
        v.Zal_hol = f("Zal_hol");
        v.Zal_tez = f("Zal_tez");
    }
    q->close();
    return v;
}

std::array<FellingIndicatorSlot, 7> ReadFellingIndicatorSlots(bool actualArea) {
    std::array<FellingIndicatorSlot, 7> slots{};
    std::unique_ptr<db::Table> t = ResultTables::open("TABULKAE.DB");
    auto field = [&](const char* stand, const char* actual) { return t->field(actualArea ? actual : stand); };
    db::Field area = field("Plocha", "PlochaSkut"), rotation = field("PrumObm", "PrumObmSkut"),
              period = field("PrumObnD", "PrumObnDSkut"), readyArea = field("PloMytV", "PloSkutMytV"),
              readyStock = field("ZasMytV", "ZasSkutMytV"), valueH = field("TVzProcVEt", "TVzProcVEtSkut"),
              tvUmis = t->field("TVUmis"), toZProc = t->field("TOzProc"), toUmis = t->field("TOUmis"),
              normal = field("NPasHaV", "NPasHaVSkut");
    size_t slot = 0;
    for (t->first(); !t->eof(); t->next()) {
        FellingIndicatorSlot& s = slots[slot];
        s = {area.asFloat(),   rotation.asFloat(), period.asFloat(), readyArea.asFloat(), readyStock.asFloat(),
             valueH.asFloat(), tvUmis.asFloat(),   toZProc.asFloat(), toUmis.asFloat(),   normal.asFloat()};
        if (slot < slots.size() - 1) ++slot;
    }
    t->close();
    return slots;
}

} // namespace ruxa

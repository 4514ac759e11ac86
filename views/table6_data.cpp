/*
 * Tells whether table 6 has been computed, names its six area fields and sums them in a single
 * query.
 */
#include "views/table6_data.h"

#include "views/result_tables.h"

namespace ruxa {

bool IsTable6Computed() {
    return IsResultComputed(kTable6Result);
}

// The three plain fields come first, then the same three with "_v"; the query below lists its sums
// in this order.
const std::array<const char*, 6> kTable6AreaFields = {"Porostni",   "Bezlesi",   "Jine_poz",
                                                      "Porostni_v", "Bezlesi_v", "Jine_poz_v"};

// Each sum is aliased to its source field, so a reader can use the same field names on the totals
// as on the table itself. The caller owns the returned result.
std::unique_ptr<db::Table> OpenTable6Totals() {
    return ResultTables::query("select \n"
                               "  sum(porostni) porostni, \n"
                               "  sum(bezlesi) bezlesi, \n"
                               "  sum(jine_poz) jine_poz, \n"
                               "  sum(porostni_v) porostni_v, \n"
                               "  sum(bezlesi_v) bezlesi_v, \n"
                               "  sum(jine_poz_v) jine_poz_v \n"
                               "from TABULKA6");
}

} // namespace ruxa

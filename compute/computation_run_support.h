// What the two files of the computation run share: the text trimmed in place, the rows of a set
// visited in place and a species row's code.

#pragma once

#include <string_view>

#include "compute/computation_run.h"
#include "framework/element.h"
#include "model/forest_set.h"

namespace ruxa::run_support {

// The text without the characters <= ' ' at both ends, as trim() cuts them, without a copy.
inline std::string_view trimmed(std::string_view s) {
    size_t from = 0, to = s.size();
    while (from < to && static_cast<unsigned char>(s[from]) <= ' ') ++from;
    while (to > from && static_cast<unsigned char>(s[to - 1]) <= ' ') --to;
    return s.substr(from, to - from);
}

// The rows of a set visited in place, for the loops that neither change the set nor show a
// dialog; the others walk a copy of the list (RowsOf).
template <class Row, class Visit> void forEachRow(const TLesniMnozina* set, Visit visit) {
    if (!set) return;
    for (TElement* e : set->Elements())
        if (Row* row = ElementAs<Row>(e)) visit(*row);
}

// The species code: NKOD of the row's abbreviation in Cis_drev.DB (the table the model's DR_KOD
// reads), 98 above 99, 0 when negative or unknown.
inline int codeOfRow(const SpeciesCodeRow* row) {
    int c = row ? row->NKOD : -1;
    if (c > 99) return 98;
    if (c < 0) return 0;
    return c;
}

} // namespace ruxa::run_support

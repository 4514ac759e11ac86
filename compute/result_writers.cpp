// The result-table writers as the run calls them. They are the table writers' to fill; until then
// each writes nothing, so a run leaves only TabOkresy.DB, TabOblasti.DB and the record.

#include "compute/computation_run.h"

namespace ruxa {

void TFVypoc::SumTable5() {}
void TFVypoc::SumTable6() {}
void TFVypoc::WriteTable2() {}
void TFVypoc::WriteTable3() {}
void TFVypoc::WriteTable4() {}
void TFVypoc::WriteTable5() {}
void TFVypoc::WriteTable6() {}
void TFVypoc::WriteTable1() {}

} // namespace ruxa

// The result-table writers as the run calls them. They are the table writers' to fill; until then
// each writes nothing, so a run leaves only TabOkresy.DB, TabOblasti.DB and the record.

#include "compute/computation_run.h"

namespace ruxa {

void TFVypoc::CreateCadastreList() {}
void TFVypoc::CreateTendingTable() {}
void TFVypoc::CreateAreaTables() {}
void TFVypoc::CreateSoilImprovingTable() {}
void TFVypoc::CreateFellingDeviationTables() {}
void TFVypoc::CreateAfforestationTables() {}
void TFVypoc::CreatePhenotypeTable() {}
void TFVypoc::AddAreaTableRows() {}
void TFVypoc::SumTable5() {}
void TFVypoc::SumTable6() {}
void TFVypoc::AddTendingRows() {}
void TFVypoc::AddSoilImprovingRows() {}
void TFVypoc::AddFellingDeviationRows() {}
void TFVypoc::AddAfforestationRows() {}
void TFVypoc::AddPhenotypeRows() {}
void TFVypoc::WriteTable2() {}
void TFVypoc::WriteTable3() {}
void TFVypoc::WriteTable4() {}
void TFVypoc::WriteTable5() {}
void TFVypoc::WriteTable6() {}
void TFVypoc::WriteAreaSums() {}
void TFVypoc::CloseTendingTable() {}
void TFVypoc::IndexSoilImprovingTable() {}
void TFVypoc::IndexFellingDeviationTables() {}
void TFVypoc::FinishAfforestationTables() {}
void TFVypoc::ClosePhenotypeTable() {}
void TFVypoc::WriteTable1() {}

} // namespace ruxa

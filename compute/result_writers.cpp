// The result-table writers as the run calls them. They are the table writers' to fill; until then
// each writes nothing, so a run leaves only TabOkresy.DB, TabOblasti.DB and the record.

#include "compute/computation_run.h"

namespace ruxa {

void TFVypoc::CreateTendingTable() {}
void TFVypoc::CreateAreaTables() {}
void TFVypoc::CreateSoilImprovingTable() {}
void TFVypoc::CreateFellingDeviationTables() {}
void TFVypoc::CreateAfforestationTables() {}
void TFVypoc::CreatePhenotypeTable() {}
void TFVypoc::AddAreaTableRows() {}
void TFVypoc::AddTendingRows() {}
void TFVypoc::AddSoilImprovingRows() {}
void TFVypoc::AddFellingDeviationRows() {}
void TFVypoc::AddAfforestationRows() {}
void TFVypoc::AddPhenotypeRows() {}
void TFVypoc::WriteAreaSums() {}
void TFVypoc::CloseTendingTable() {}
void TFVypoc::IndexSoilImprovingTable() {}
void TFVypoc::IndexFellingDeviationTables() {}
void TFVypoc::FinishAfforestationTables() {}
void TFVypoc::ClosePhenotypeTable() {}

} // namespace ruxa

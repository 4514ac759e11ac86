#pragma once
// The list reports on the canvas report engine, as the main menu opens them: table 6, the
// afforestation reports, phenotype classes, soil-improving species, renewal-felling deviations
// and the minimum tending. Each opener tests that its table was computed and opens one form per
// report id.

namespace ruxa {

void ShowTable6Report();
void ShowAfforestationBySpeciesReport();
// Kind 1 clearings, 2 beating-up, 3 after felling; anything else all afforestation.
void ShowAfforestationReport(int Kind);
void ShowPhenotypeClassReport();
void ShowSoilImprovingReport(bool Exceeded);
void ShowFellingDeviationsReport(bool WithUnplaced);
void ShowTendingReport();

} // namespace ruxa

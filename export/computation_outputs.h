#pragma once
// The document export's side of the computation's hand-offs: each result table's sums go into
// both workbooks, the spreadsheet holder is closed and the RTF list reports are built through
// this when the run's options ask for them. Called once at program start.

namespace ruxa {

void registerComputationOutputs();

} // namespace ruxa

#include "views/forms/result_views.h"

#include <utility>

#include "state/result_view_registry.h"
#include "views/forms/area_table_report.h"
#include "views/forms/canvas_reports.h"
#include "views/forms/felling_forms.h"
#include "views/forms/list_grid_forms.h"
#include "views/forms/table1_forms.h"
#include "views/forms/table2_forms.h"
#include "views/forms/table3_forms.h"
#include "views/forms/table456_forms.h"
#include "views/forms/title_sheet_forms.h"
#include "views/forms/view_errors.h"

namespace ruxa {

namespace {

// A failing table stops the report with the error box.
std::function<void()> reported(std::function<void()> open) {
    return [open = std::move(open)] { reportViewErrors(open); };
}

} // namespace

void registerResultViews() {
    using V = ResultView;
    // A table's close shuts all of its forms, the drawn page with the grid: it is registered once,
    // with the drawn page, or with the grid where the table's report is a canvas report (the
    // recomputation closes those all at once). The list grids close too, as the recomputation
    // rewrites the tables they hold open.
    const std::pair<ResultView, ResultViewActions> views[] = {
        {V::TitleSheet, {.show = ShowTitleSheet}},
        {V::Table1Grid, {.show = ShowTable1Grid}},
        {V::Table1, {.show = ShowTable1, .print = PrintTable1, .close = CloseTable1Forms}},
        {V::Table2Grid, {.show = ShowTable2Grid}},
        {V::Table2, {.show = ShowTable2, .print = PrintTable2, .close = CloseTable2Forms}},
        {V::Table3Grid, {.show = [] { ShowTable3Grid(false); }}},
        {V::Table3DetailGrid, {.show = [] { ShowTable3Grid(true); }}},
        {V::Table3,
         {.show = [] { ShowTable3(false); }, .print = [] { PrintTable3(false); }, .close = CloseTable3Forms}},
        {V::Table3Detail, {.show = [] { ShowTable3(true); }, .print = [] { PrintTable3(true); }}},
        {V::Table4Grid, {.show = ShowTable4Grid}},
        {V::Table4, {.show = ShowTable4, .print = PrintTable4, .close = CloseTable4Forms}},
        {V::Table5Grid, {.show = ShowTable5Grid}},
        {V::Table5, {.show = ShowTable5, .print = PrintTable5, .close = CloseTable5Forms}},
        {V::Table6Grid, {.show = ShowTable6Grid, .close = CloseTable6Forms}},
        {V::Table6, {.show = reported(ShowTable6Report)}},
        {V::FellingIndicators, {.show = ShowFellingIndicators, .print = PrintFellingIndicators}},
        {V::AreaTableLeftPage, {.show = reported(OpenAreaTableLeftPage)}},
        {V::AreaTableRightPage, {.show = reported(OpenAreaTableRightPage)}},
        {V::AreaTableSummary, {.show = reported(OpenAreaTableSummary)}},
        {V::SoilImprovingGrid, {.show = ShowSoilImprovingGrid, .close = CloseSoilImprovingGrid}},
        {V::SoilImprovingShort, {.show = reported([] { ShowSoilImprovingReport(false); })}},
        {V::SoilImprovingExceeded, {.show = reported([] { ShowSoilImprovingReport(true); })}},
        {V::FellingDeviationsGrid, {.show = ShowFellingDeviationsGrid, .close = CloseFellingDeviationsGrid}},
        {V::FellingDeviationsAllGrid,
         {.show = ShowFellingDeviationsAllGrid, .close = CloseFellingDeviationsAllGrid}},
        {V::FellingDeviations, {.show = reported([] { ShowFellingDeviationsReport(false); })}},
        {V::FellingDeviationsWithUnplaced, {.show = reported([] { ShowFellingDeviationsReport(true); })}},
        {V::AfforestationGrid, {.show = ShowAfforestationGrid, .close = CloseAfforestationGrid}},
        {V::Afforestation, {.show = reported([] { ShowAfforestationReport(0); })}},
        {V::AfforestationClearings, {.show = reported([] { ShowAfforestationReport(1); })}},
        {V::AfforestationBeatingUp, {.show = reported([] { ShowAfforestationReport(2); })}},
        {V::AfforestationAfterFelling, {.show = reported([] { ShowAfforestationReport(3); })}},
        {V::AfforestationBySpecies, {.show = reported(ShowAfforestationBySpeciesReport)}},
        {V::PhenotypeClassGrid, {.show = ShowPhenotypeClassGrid, .close = ClosePhenotypeClassGrid}},
        {V::PhenotypeClass, {.show = reported(ShowPhenotypeClassReport)}},
        {V::TendingGrid, {.show = ShowTendingGrid, .close = CloseTendingForms}},
        {V::Tending, {.show = reported(ShowTendingReport)}},
    };
    for (const auto& [key, actions] : views) registerResultView(key, actions);
}

} // namespace ruxa

#include "views/forms/result_views.h"

#include <stdexcept>
#include <string>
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

// A failing table stops the view with the error box: no error leaves the menu's handler.
std::function<void()> reported(std::function<void()> action) {
    if (!action) return {};
    return [action = std::move(action)] { reportViewErrors(action); };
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
        {V::Table6, {.show = ShowTable6Report}},
        {V::FellingIndicators, {.show = ShowFellingIndicators, .print = PrintFellingIndicators}},
        {V::AreaTableLeftPage, {.show = OpenAreaTableLeftPage}},
        {V::AreaTableRightPage, {.show = OpenAreaTableRightPage}},
        {V::AreaTableSummary, {.show = OpenAreaTableSummary}},
        {V::SoilImprovingGrid, {.show = ShowSoilImprovingGrid, .close = CloseSoilImprovingGrid}},
        {V::SoilImprovingShort, {.show = [] { ShowSoilImprovingReport(false); }}},
        {V::SoilImprovingExceeded, {.show = [] { ShowSoilImprovingReport(true); }}},
        {V::FellingDeviationsGrid, {.show = ShowFellingDeviationsGrid, .close = CloseFellingDeviationsGrid}},
        {V::FellingDeviationsAllGrid,
         {.show = ShowFellingDeviationsAllGrid, .close = CloseFellingDeviationsAllGrid}},
        {V::FellingDeviations, {.show = [] { ShowFellingDeviationsReport(false); }}},
        {V::FellingDeviationsWithUnplaced, {.show = [] { ShowFellingDeviationsReport(true); }}},
        {V::AfforestationGrid, {.show = ShowAfforestationGrid, .close = CloseAfforestationGrid}},
        {V::Afforestation, {.show = [] { ShowAfforestationReport(0); }}},
        {V::AfforestationClearings, {.show = [] { ShowAfforestationReport(1); }}},
        {V::AfforestationBeatingUp, {.show = [] { ShowAfforestationReport(2); }}},
        {V::AfforestationAfterFelling, {.show = [] { ShowAfforestationReport(3); }}},
        {V::AfforestationBySpecies, {.show = ShowAfforestationBySpeciesReport}},
        {V::PhenotypeClassGrid, {.show = ShowPhenotypeClassGrid, .close = ClosePhenotypeClassGrid}},
        {V::PhenotypeClass, {.show = ShowPhenotypeClassReport}},
        {V::TendingGrid, {.show = ShowTendingGrid, .close = CloseTendingForms}},
        {V::Tending, {.show = ShowTendingReport}},
    };
    // A key that has a view already is a fault of the wiring: the menu would open the other view.
    for (const auto& [key, actions] : views)
        if (!registerResultView(key, {.show = reported(actions.show),
                                      .print = reported(actions.print),
                                      .close = reported(actions.close)}))
            throw std::logic_error("result view " + std::to_string(static_cast<int>(key)) +
                                   " is registered already");
}

} // namespace ruxa

#include "views/forms/result_views.h"

#include "state/services.h"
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
class ResultViews : public ResultViewServices {
public:
    void ShowTable1Grid() override { ruxa::ShowTable1Grid(); }
    void ShowTable1() override { ruxa::ShowTable1(); }
    void PrintTable1() override { ruxa::PrintTable1(); }
    void CloseTable1Forms() override { ruxa::CloseTable1Forms(); }
    // A failing table stops the report with the error box.
    void ShowTable6Report() override {
        reportViewErrors([=] { ruxa::ShowTable6Report(); });
    }
    void ShowAfforestationBySpeciesReport() override {
        reportViewErrors([=] { ruxa::ShowAfforestationBySpeciesReport(); });
    }
    void ShowAfforestationReport(int Kind) override {
        reportViewErrors([=] { ruxa::ShowAfforestationReport(Kind); });
    }
    void ShowPhenotypeClassReport() override {
        reportViewErrors([=] { ruxa::ShowPhenotypeClassReport(); });
    }
    void ShowSoilImprovingReport(bool Exceeded) override {
        reportViewErrors([=] { ruxa::ShowSoilImprovingReport(Exceeded); });
    }
    void ShowFellingDeviationsReport(bool WithUnplaced) override {
        reportViewErrors([=] { ruxa::ShowFellingDeviationsReport(WithUnplaced); });
    }
    void ShowTendingReport() override {
        reportViewErrors([=] { ruxa::ShowTendingReport(); });
    }
    void OpenAreaTableLeftPage() override {
        reportViewErrors([=] { ruxa::OpenAreaTableLeftPage(); });
    }
    void OpenAreaTableRightPage() override {
        reportViewErrors([=] { ruxa::OpenAreaTableRightPage(); });
    }
    void OpenAreaTableSummary() override {
        reportViewErrors([=] { ruxa::OpenAreaTableSummary(); });
    }
    void ShowTitleSheet() override { ruxa::ShowTitleSheet(); }
    void ShowFellingIndicators() override { ruxa::ShowFellingIndicators(); }
    void PrintFellingIndicators() override { ruxa::PrintFellingIndicators(); }
    void ShowTable2Grid() override { ruxa::ShowTable2Grid(); }
    void ShowTable2() override { ruxa::ShowTable2(); }
    void PrintTable2() override { ruxa::PrintTable2(); }
    void CloseTable2Forms() override { ruxa::CloseTable2Forms(); }
    void ShowTable3Grid(bool Detailed) override { ruxa::ShowTable3Grid(Detailed); }
    void ShowTable3(bool Detailed) override { ruxa::ShowTable3(Detailed); }
    void PrintTable3(bool Detailed) override { ruxa::PrintTable3(Detailed); }
    void CloseTable3Forms() override { ruxa::CloseTable3Forms(); }
    void ShowTable4Grid() override { ruxa::ShowTable4Grid(); }
    void ShowTable4() override { ruxa::ShowTable4(); }
    void PrintTable4() override { ruxa::PrintTable4(); }
    void CloseTable4Forms() override { ruxa::CloseTable4Forms(); }
    void ShowTable5Grid() override { ruxa::ShowTable5Grid(); }
    void ShowTable5() override { ruxa::ShowTable5(); }
    void PrintTable5() override { ruxa::PrintTable5(); }
    void CloseTable5Forms() override { ruxa::CloseTable5Forms(); }
    void ShowTable6Grid() override { ruxa::ShowTable6Grid(); }
    void CloseTable6Forms() override { ruxa::CloseTable6Forms(); }
    void ShowSoilImprovingGrid() override { ruxa::ShowSoilImprovingGrid(); }
    void ShowFellingDeviationsGrid() override { ruxa::ShowFellingDeviationsGrid(); }
    void ShowFellingDeviationsAllGrid() override { ruxa::ShowFellingDeviationsAllGrid(); }
    void ShowAfforestationGrid() override { ruxa::ShowAfforestationGrid(); }
    void ShowPhenotypeClassGrid() override { ruxa::ShowPhenotypeClassGrid(); }
    void ShowTendingGrid() override { ruxa::ShowTendingGrid(); }
    void CloseTendingForms() override { ruxa::CloseTendingForms(); }
};
} // namespace

void registerResultViews() {
    static ResultViews views;
    setResultViewServices(&views);
}

} // namespace ruxa

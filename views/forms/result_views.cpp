#include "views/forms/result_views.h"

#include "app/services.h"
#include "views/forms/area_table_report.h"
#include "views/forms/canvas_reports.h"
#include "views/forms/table1_forms.h"

namespace ruxa {

namespace {
class ResultViews : public ResultViewServices {
public:
    void ShowTable1Grid() override { ruxa::ShowTable1Grid(); }
    void ShowTable1() override { ruxa::ShowTable1(); }
    void PrintTable1() override { ruxa::PrintTable1(); }
    void CloseTable1Forms() override { ruxa::CloseTable1Forms(); }
    void ShowTable6Report() override { ruxa::ShowTable6Report(); }
    void ShowAfforestationBySpeciesReport() override { ruxa::ShowAfforestationBySpeciesReport(); }
    void ShowAfforestationReport(int Kind) override { ruxa::ShowAfforestationReport(Kind); }
    void ShowPhenotypeClassReport() override { ruxa::ShowPhenotypeClassReport(); }
    void ShowSoilImprovingReport(bool Exceeded) override { ruxa::ShowSoilImprovingReport(Exceeded); }
    void ShowFellingDeviationsReport(bool WithUnplaced) override { ruxa::ShowFellingDeviationsReport(WithUnplaced); }
    void ShowTendingReport() override { ruxa::ShowTendingReport(); }
    void OpenAreaTableLeftPage() override { ruxa::OpenAreaTableLeftPage(); }
    void OpenAreaTableRightPage() override { ruxa::OpenAreaTableRightPage(); }
    void OpenAreaTableSummary() override { ruxa::OpenAreaTableSummary(); }
};
} // namespace

void registerResultViews() {
    static ResultViews views;
    setResultViewServices(&views);
}

} // namespace ruxa

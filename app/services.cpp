#include "app/services.h"

#include "app/settings.h"

namespace ruxa {

namespace {

// Until the computation registers itself: nothing to run.
class ComputationStandIn : public ComputationServices {
public:
    void RunComputation() override {}
    void ShowAreaTableA(int) override { ShowNotComputedMessage(); }
};

// Until the views register themselves: no result table can exist, so every view answers as it
// does for a table that was not computed; the print routines of tables 4 and 5 stay silent then.
class ResultViewsStandIn : public ResultViewServices {
public:
    void ShowTable1Grid() override { ShowNotComputedMessage(); }
    void ShowTable1() override { ShowNotComputedMessage(); }
    void ShowTable2Grid() override { ShowNotComputedMessage(); }
    void ShowTable2() override { ShowNotComputedMessage(); }
    void ShowTable3Grid(bool) override { ShowNotComputedMessage(); }
    void ShowTable3(bool) override { ShowNotComputedMessage(); }
    void ShowTable4Grid() override { ShowNotComputedMessage(); }
    void ShowTable4() override { ShowNotComputedMessage(); }
    void ShowTable5Grid() override { ShowNotComputedMessage(); }
    void ShowTable5() override { ShowNotComputedMessage(); }
    void ShowTable6Grid() override { ShowNotComputedMessage(); }
    void ShowTable6Report() override { ShowNotComputedMessage(); }
    void ShowTitleSheet() override { ShowNotComputedMessage(); }
    void ShowFellingIndicators() override { ShowNotComputedMessage(); }
    void ShowSoilImprovingGrid() override { ShowNotComputedMessage(); }
    void ShowSoilImprovingReport(bool) override { ShowNotComputedMessage(); }
    void ShowFellingDeviationsGrid() override { ShowNotComputedMessage(); }
    void ShowFellingDeviationsAllGrid() override { ShowNotComputedMessage(); }
    void ShowFellingDeviationsReport(bool) override { ShowNotComputedMessage(); }
    void ShowAfforestationGrid() override { ShowNotComputedMessage(); }
    void ShowAfforestationReport(int) override { ShowNotComputedMessage(); }
    void ShowAfforestationBySpeciesReport() override { ShowNotComputedMessage(); }
    void ShowPhenotypeClassGrid() override { ShowNotComputedMessage(); }
    void ShowPhenotypeClassReport() override { ShowNotComputedMessage(); }
    void ShowTendingGrid() override { ShowNotComputedMessage(); }
    void ShowTendingReport() override { ShowNotComputedMessage(); }
    void OpenAreaTableLeftPage() override { ShowNotComputedMessage(); }
    void OpenAreaTableRightPage() override { ShowNotComputedMessage(); }
    void OpenAreaTableSummary() override { ShowNotComputedMessage(); }
    void CloseTable1Forms() override {}
    void CloseTable2Forms() override {}
    void CloseTable3Forms() override {}
    void CloseTable4Forms() override {}
    void CloseTable5Forms() override {}
    void CloseTable6Forms() override {}
    void CloseTendingForms() override {}
    void PrintTable1() override { ShowNotComputedMessage(); }
    void PrintTable2() override { ShowNotComputedMessage(); }
    void PrintTable3(bool) override { ShowNotComputedMessage(); }
    void PrintTable4() override {}
    void PrintTable5() override {}
    void PrintFellingIndicators() override { ShowNotComputedMessage(); }
};

// Until the export registers itself: no word processor, and nothing computed to write.
class DocumentExportStandIn : public DocumentExportServices {
public:
    bool DetectWord() override { return false; }
    void WriteDocuments() override { ShowNotComputedMessage(); }
    void ShowWordSettings() override {}
};

ComputationStandIn computationStandIn;
ResultViewsStandIn resultViewsStandIn;
DocumentExportStandIn documentExportStandIn;
ComputationServices* computationPort = nullptr;
ResultViewServices* resultViewsPort = nullptr;
DocumentExportServices* documentExportPort = nullptr;

ForestUnitFactory& factorySlot() {
    static ForestUnitFactory f;
    return f;
}

bool debarkedVolumeModeHeld = false;

} // namespace

void setForestUnitFactory(ForestUnitFactory factory) {
    factorySlot() = std::move(factory);
}
const ForestUnitFactory& forestUnitFactory() {
    return factorySlot();
}

void setComputationServices(ComputationServices* s) {
    computationPort = s;
}
void setResultViewServices(ResultViewServices* s) {
    resultViewsPort = s;
}
void setDocumentExportServices(DocumentExportServices* s) {
    documentExportPort = s;
}
ComputationServices& computation() {
    return computationPort ? *computationPort : computationStandIn;
}
ResultViewServices& resultViews() {
    return resultViewsPort ? *resultViewsPort : resultViewsStandIn;
}
DocumentExportServices& documentExport() {
    return documentExportPort ? *documentExportPort : documentExportStandIn;
}
bool computationConnected() {
    return computationPort != nullptr;
}
bool resultViewsConnected() {
    return resultViewsPort != nullptr;
}
bool documentExportConnected() {
    return documentExportPort != nullptr;
}

DatabaseHooks& databaseHooks() {
    static DatabaseHooks hooks;
    return hooks;
}

ForestModelHooks& forestModelHooks() {
    static ForestModelHooks hooks;
    return hooks;
}

bool DebarkedVolumeMode() {
    auto& h = forestModelHooks();
    return h.getDebarkedVolumeMode ? h.getDebarkedVolumeMode() : debarkedVolumeModeHeld;
}

void SetDebarkedVolumeMode(bool on) {
    auto& h = forestModelHooks();
    if (h.setDebarkedVolumeMode)
        h.setDebarkedVolumeMode(on);
    else
        debarkedVolumeModeHeld = on;
}

std::function<void()>& createWorldHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace ruxa

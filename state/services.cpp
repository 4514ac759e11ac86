#include "state/services.h"

#include "state/shell_state.h"

namespace ruxa {

namespace {

// Until the computation registers itself: nothing to run.
class ComputationStandIn : public ComputationServices {
public:
    void RunComputation() override {}
    void ShowAreaTableA(int) override { ShowNotComputedMessage(); }
};

// Until the views register themselves: no result table can exist.
class ResultViewsStandIn : public ResultViewServices {};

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

} // namespace

void ResultViewServices::ShowTable1Grid() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTable1() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTable2Grid() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTable2() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTable3Grid(bool) {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTable3(bool) {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTable4Grid() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTable4() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTable5Grid() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTable5() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTable6Grid() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTable6Report() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTitleSheet() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowFellingIndicators() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowSoilImprovingGrid() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowSoilImprovingReport(bool) {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowFellingDeviationsGrid() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowFellingDeviationsAllGrid() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowFellingDeviationsReport(bool) {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowAfforestationGrid() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowAfforestationReport(int) {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowAfforestationBySpeciesReport() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowPhenotypeClassGrid() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowPhenotypeClassReport() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTendingGrid() {
    ShowNotComputedMessage();
}
void ResultViewServices::ShowTendingReport() {
    ShowNotComputedMessage();
}
void ResultViewServices::OpenAreaTableLeftPage() {
    ShowNotComputedMessage();
}
void ResultViewServices::OpenAreaTableRightPage() {
    ShowNotComputedMessage();
}
void ResultViewServices::OpenAreaTableSummary() {
    ShowNotComputedMessage();
}
void ResultViewServices::CloseTable1Forms() {}
void ResultViewServices::CloseTable2Forms() {}
void ResultViewServices::CloseTable3Forms() {}
void ResultViewServices::CloseTable4Forms() {}
void ResultViewServices::CloseTable5Forms() {}
void ResultViewServices::CloseTable6Forms() {}
void ResultViewServices::CloseTendingForms() {}
void ResultViewServices::PrintTable1() {
    ShowNotComputedMessage();
}
void ResultViewServices::PrintTable2() {
    ShowNotComputedMessage();
}
void ResultViewServices::PrintTable3(bool) {
    ShowNotComputedMessage();
}
void ResultViewServices::PrintTable4() {}
void ResultViewServices::PrintTable5() {}
void ResultViewServices::PrintFellingIndicators() {
    ShowNotComputedMessage();
}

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

} // namespace ruxa

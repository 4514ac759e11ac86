#include "state/services.h"

#include "state/shell_state.h"

namespace ruxa {

namespace {

// Without a registered computation (the shell alone, in its tests): nothing to run.
class ComputationStandIn : public ComputationServices {
public:
    void RunComputation() override {}
    void ShowAreaTableA(int) override { ShowNotComputedMessage(); }
};

// Without a registered export: no word processor, and nothing computed to write.
class DocumentExportStandIn : public DocumentExportServices {
public:
    bool DetectWord() override { return false; }
    void WriteDocuments() override { ShowNotComputedMessage(); }
    void ShowWordSettings() override {}
};

ComputationStandIn computationStandIn;
DocumentExportStandIn documentExportStandIn;
ComputationServices* computationPort = nullptr;
DocumentExportServices* documentExportPort = nullptr;

} // namespace

void setComputationServices(ComputationServices* s) {
    computationPort = s;
}
void setDocumentExportServices(DocumentExportServices* s) {
    documentExportPort = s;
}
ComputationServices& computation() {
    return computationPort ? *computationPort : computationStandIn;
}
DocumentExportServices& documentExport() {
    return documentExportPort ? *documentExportPort : documentExportStandIn;
}

} // namespace ruxa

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

// Until the export registers itself: no word processor, and nothing computed to write.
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
void setDocumentExportServices(DocumentExportServices* s) {
    documentExportPort = s;
}
ComputationServices& computation() {
    return computationPort ? *computationPort : computationStandIn;
}
DocumentExportServices& documentExport() {
    return documentExportPort ? *documentExportPort : documentExportStandIn;
}
bool computationConnected() {
    return computationPort != nullptr;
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

bool GetDebarkedVolumeMode() {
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

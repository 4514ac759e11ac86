#pragma once
// The ports of the subsystems above the state: the computation and the document export, which
// the shell's menu calls (the result views open by key: state/result_view_registry.h; the forest
// unit is made by the factory of sources/forest_unit_services.h). Each subsystem registers its implementation
// at start; tests register their own or none, and then a stand-in answers as an empty working folder does.

#include "state/shell_state.h"

namespace ruxa {

// The summary-table computation.
class ComputationServices {
public:
    virtual ~ComputationServices() = default;
    virtual void RunComputation() = 0;
    // The area table, version A (Mode 0 areas, 1 acreages).
    virtual void ShowAreaTableA(int Mode) = 0;
};

// The document export.
class DocumentExportServices {
public:
    virtual ~DocumentExportServices() = default;
    // Looks for a usable word processor; the answer enables the menu's "Dokumenty Word".
    virtual bool DetectWord() = 0;
    virtual void WriteDocuments() = 0;
    // The Word settings form, shown modally.
    virtual void ShowWordSettings() = 0;
};

// The ports in use (not owned); nullptr restores the stand-in.
void setComputationServices(ComputationServices* s);
void setDocumentExportServices(DocumentExportServices* s);
ComputationServices& computation();
DocumentExportServices& documentExport();

} // namespace ruxa

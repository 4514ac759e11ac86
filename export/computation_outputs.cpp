#include "export/computation_outputs.h"

#include "compute/computation_ports.h"
#include "export/rtf_reports.h"
#include "export/workbooks.h"

namespace ruxa {

namespace {

class ComputationOutputs : public ComputationExport {
public:
    void CloseXlsForm() override { ruxa::CloseXlsForm(); }
    void BuildRtfReports(const std::string& Folder, const std::string& LhcName, const std::string& Validity) override {
        BuildAllRtfReports(Folder, LhcName, Validity);
    }
};

} // namespace

void registerComputationOutputs() {
    static ComputationOutputs instance;
    setComputationExport(&instance);
}

} // namespace ruxa

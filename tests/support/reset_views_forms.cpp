// The printing of the result forms: the printer, the print-job hook and the system's printers
// that a test chose.

#include "support/shared_state.h"
#include "views/forms/print_frame.h"

namespace ruxa::test {
namespace {

[[maybe_unused]] const bool added = addStateReset(StateLayer::ViewsForms, [] {
    setReportPrinter(nullptr);
    setPrintJobHook(nullptr);
    setSystemPrinters(nullptr, nullptr);
});

} // namespace
} // namespace ruxa::test

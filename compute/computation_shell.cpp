#include "compute/computation_shell.h"

#include "compute/area_table.h"
#include "compute/computation_run.h"
#include "compute/compute_messages.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "sources/forest_unit.h"
#include "sources/forest_unit_services.h"
#include "state/services.h"
#include "state/shell_state.h"

namespace ruxa {

namespace {

// The menu command: the shell's language flag from qev.ini [Sestavy] Jazyk, then one run on the
// unit. The run writes the flag to Ruxa.ini, and the views draw their captions in it.
void runOn(TLesniCelek& unit) {
    IniFile qev(qevIniPathForRead());
    glo().GermanCaptions = lowerCase(trim(qev.readString("Sestavy", "Jazyk", ""))) == "nemecky";
    TFVypoc run(unit);
    run.Run();
    dialogs().processMessages();
}

class ComputationShell : public ComputationServices {
public:
    void RunComputation() override {
        ShellState& g = glo();
        TLesniCelek* unit = g.ForestUnit ? g.ForestUnit->LesniCelek() : nullptr;
        if (!unit) {
            dialogs().showMessage(compute_messages::NoForestUnit());
            return;
        }
        runOn(*unit);
    }
    void ShowAreaTableA(int Mode) override { ruxa::ShowAreaTableA(Mode); }
};

} // namespace

void registerComputation() {
    static ComputationShell instance;
    setComputationServices(&instance);
}

} // namespace ruxa

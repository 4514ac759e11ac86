#include "app/forms/shell_windows.h"

#include "app/forms/main_window.h"
#include "app/forms/shell_forms.h"

namespace ruxa {

namespace {
ShellWindows* current = nullptr;

// A hidden window of a class that the shell does not build itself, kept in the component list.
class HiddenForm : public QWidget {
public:
    explicit HiddenForm(const char* className) : entry_(className, this) {}

private:
    ComponentEntry entry_;
};
} // namespace

ShellWindows::~ShellWindows() {
    delete areaTableAForm;
    delete wordForm;
    delete optionsForm;
    delete rtfReportForm;
    delete versionBox;
    delete progressWindow;
    delete globalForm;
    delete mainWindow;
    if (current == this) current = nullptr;
}

std::unique_ptr<ShellWindows> CreateShellWindows() {
    auto w = std::make_unique<ShellWindows>();
    current = w.get();
    w->mainWindow = new TFRuxaMn;
    w->globalForm = new TFRuxaGlo;
    w->progressWindow = new TFHlaska1;
    w->versionBox = new TFRuxaVer;
    w->rtfReportForm = new HiddenForm("TFSestRTF");
    w->optionsForm = new TFNastVyp;
    w->wordForm = new HiddenForm("TFWordOle");
    w->areaTableAForm = new HiddenForm("TFPloRep2");
    return w;
}

ShellWindows* shellWindows() {
    return current;
}

} // namespace ruxa

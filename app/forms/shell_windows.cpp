#include "app/forms/shell_windows.h"

#include "app/forms/main_window.h"
#include "app/forms/shell_forms.h"

namespace ruxa {

namespace {
ShellWindows* current = nullptr;

// A hidden window of a class the shell does not build itself, kept in the component list.
class StandInForm : public QWidget {
public:
    explicit StandInForm(const char* className) : entry_(className, this) {}

private:
    ComponentEntry entry_;
};

QWidget* createForeign(const std::function<QWidget*()>& factory, const char* className) {
    return factory ? factory() : new StandInForm(className);
}
} // namespace

ForeignFormFactories& foreignFormFactories() {
    static ForeignFormFactories factories;
    return factories;
}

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
    const ForeignFormFactories& f = foreignFormFactories();
    w->mainWindow = new TFRuxaMn;
    w->globalForm = new TFRuxaGlo;
    w->progressWindow = new TFHlaska1;
    w->versionBox = new TFRuxaVer;
    w->rtfReportForm = createForeign(f.TFSestRTF, "TFSestRTF");
    w->optionsForm = new TFNastVyp;
    w->wordForm = createForeign(f.TFWordOle, "TFWordOle");
    w->areaTableAForm = createForeign(f.TFPloRep2, "TFPloRep2");
    return w;
}

ShellWindows* shellWindows() {
    return current;
}

} // namespace ruxa

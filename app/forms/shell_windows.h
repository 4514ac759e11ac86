#pragma once
// The long-lived windows that the program entry creates, in their order.

#include <QWidget>
#include <functional>
#include <memory>

namespace ruxa {

class TFRuxaMn;
class TFRuxaGlo;
class TFHlaska1;
class TFRuxaVer;
class TFNastVyp;

// Forms of other subsystems that the entry creates with the shell's own. Each factory is set by
// its subsystem; until then an empty hidden window of that class name stands in.
struct ForeignFormFactories {
    std::function<QWidget*()> TFSestRTF; // RTF list reports (document export)
    std::function<QWidget*()> TFWordOle; // Word settings (document export)
    std::function<QWidget*()> TFPloRep2; // area table, version A (computation)
};
ForeignFormFactories& foreignFormFactories();

struct ShellWindows {
    TFRuxaMn* mainWindow = nullptr;
    TFRuxaGlo* globalForm = nullptr;
    TFHlaska1* progressWindow = nullptr;
    TFRuxaVer* versionBox = nullptr;
    QWidget* rtfReportForm = nullptr;
    TFNastVyp* optionsForm = nullptr;
    QWidget* wordForm = nullptr;
    QWidget* areaTableAForm = nullptr;

    ShellWindows() = default;
    ShellWindows(const ShellWindows&) = delete;
    ShellWindows& operator=(const ShellWindows&) = delete;
    // Destroys the windows, the last created first; the global form's end is the end of the run.
    ~ShellWindows();
};

// Creates the windows in the program's order: main window, global form, progress window, version
// box, RTF report form, options form, Word settings form, area table version A.
std::unique_ptr<ShellWindows> CreateShellWindows();
// The windows created last (nullptr before and after).
ShellWindows* shellWindows();

} // namespace ruxa

#pragma once
// The long-lived windows that the program entry creates, in their order.

#include <QWidget>
#include <memory>

namespace ruxa {

class TFRuxaMn;
class TFRuxaGlo;
class TFHlaska1;
class TFRuxaVer;
class TFNastVyp;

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
// box, RTF report form, options form, Word settings form, area table version A. The export and
// the computation make the forms of the RTF reports, the Word settings and area table version A
// where they use them: here those three are hidden windows that keep their class names in the
// component list.
std::unique_ptr<ShellWindows> CreateShellWindows();
// The windows created last (nullptr before and after).
ShellWindows* shellWindows();

} // namespace ruxa

#pragma once
// What the computation run needs of the layers above it, each behind a small port that the program
// sets at start (not owned): the progress window with its timer and the main menu (the shell's
// forms; nullptr restores the stand-in), and the spreadsheet and RTF hand-offs (the document
// export, which has no stand-in). Without the export registered, a run that asks for those outputs
// writes none and says so once.

#include <functional>
#include <string>

#include "compute/run_accumulators.h"

namespace ruxa {

class ComputationProgress {
public:
    virtual ~ComputationProgress() = default;
    // Shows the window (not modal) with the gauge's maximum; the bark label when asked.
    virtual void Show(bool withBark, int maximum) {
        (void)withBark;
        (void)maximum;
    }
    virtual void SetPosition(int done) { (void)done; }
    // The status line; the stand-in puts it into the status of the dialogs port.
    virtual void SetStatus(const std::string& text);
    virtual void Close() {}
    // Every 2000 ms runs `tick` (the run's timer handler), while started.
    virtual void StartTimer(std::function<void()> tick) { (void)tick; }
    virtual void StopTimer() {}
    // The main menu is disabled while the run is active (the window's "Zruš" still cancels).
    virtual void SetMainMenuEnabled(bool enabled) { (void)enabled; }
};

class ComputationExport {
public:
    virtual ~ComputationExport() = default;
    // The spreadsheet sheets, each handed the sums its result table was written from, in the
    // run's order (only when the spreadsheet option is ticked).
    virtual void WriteXlsTable2(const AgeDegreeSumBlocks& Data) { (void)Data; }
    virtual void WriteXlsTable3(const Table3Sums& Data) { (void)Data; }
    virtual void WriteXlsTable4(const RotationRowList& Data) { (void)Data; }
    virtual void WriteXlsTable5(const Table5Sums& Data) { (void)Data; }
    virtual void WriteXlsTable6(const CadastreRowList& Data) { (void)Data; }
    virtual void WriteXlsTable1(const CategoryRowList& Data) { (void)Data; }
    virtual void WriteXlsFellingIndicators(const EtatSumBlocks& Data) { (void)Data; }
    // Closes the spreadsheet holder that the table writers filled.
    virtual void CloseXlsForm() = 0;
    // The RTF list reports in the run's order, each saved into Folder; LhcName and Validity
    // ("from-to") go to the tending report.
    virtual void BuildRtfReports(const std::string& Folder, const std::string& LhcName,
                                 const std::string& Validity) = 0;
};

void setComputationProgress(ComputationProgress* p);
ComputationProgress& computationProgress();
void setComputationExport(ComputationExport* e);
ComputationExport* computationExport(); // nullptr until the export registers

} // namespace ruxa

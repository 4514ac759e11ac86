#pragma once
// The area table: its left page and right page (table 8) and its summary (table 9), each in a
// modal preview from which it can be printed, in areas or acreages as the menu last chose.

#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include "platform/db/db.h"
#include "state/forms/form_kit.h"
#include "views/forms/banded_report.h"

namespace ruxa {

class TFPloRep1 : public QWidget {
    Q_OBJECT
public:
    TFPloRep1();
    ~TFPloRep1() override;

    // Prepares the report 'L' (left page), 'R' (right page) or 'S' (summary), shows it in the
    // modal preview and closes the form when the preview ends.
    void PreviewPart(char Part);
    // The report of that part over the open query (also for tests).
    BandedReport Report(char Part) const;

    // The queries' texts and the two queries the reports run on.
    std::string QPlocha, QVymera, QSumPlocha, QSumVymera;
    std::unique_ptr<db::Table> Query1, Query2;
    // The captions that follow the mode, and the unit labels of the three reports.
    std::string LQRLabel7, RQRLabel27, RQRLabel28, RQRLabel41, SQRLabel66;
    std::string LabLHC, LabNazev, LabPlatn;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::optional<ComponentEntry> entry_;
};

extern TFPloRep1* FPloRep1;

void OpenAreaTableLeftPage();
void OpenAreaTableRightPage();
void OpenAreaTableSummary();

} // namespace ruxa

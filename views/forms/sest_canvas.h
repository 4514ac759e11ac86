#pragma once
// The canvas report engine: one form per open list report. A report gives two drawing methods,
// the page header and the rows; the form runs them to paginate the whole report once when it
// opens, to draw one page of the preview on a fresh page image, and to print a range of pages.
// The form knows nothing of a report's content; the reports keep their running totals and the
// tending report its compartment buffer in the form.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

#include "platform/db/db.h"
#include "state/forms/form_kit.h"
#include "views/forms/view_form.h"
#include "views/page_measure.h"

class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace ruxa {

// One page of the report's page index; record numbers are 1-based numbers of Query1.
struct TPageEntry {
    int32_t PageNo = 0;
    int32_t FirstRecNo = 0;    // where drawing of the page starts
    int32_t ContinueRecNo = 0; // the first row no earlier page has shown
    int32_t NextRecNo = 0;     // after the page's last record
};

// A row of the tending report, with its record number in the query.
struct TRecVych {
    std::string Oddel, Dilec, Porost, PorSk, Etaz;
    double PloPor = 0, Probir = 0, Prorez = 0;
    int32_t Naleh = 0, PocZas = 0;
    int32_t RecNo = 0;
};
using TOddVych = std::vector<TRecVych>;

class TFSestCanvas;
using PaintCallback = void (TFSestCanvas::*)(QPainter&);

class TFSestCanvas : public PageViewForm {
    Q_OBJECT
public:
    TFSestCanvas();
    ~TFSestCanvas() override;

    void Paginate();
    void ShowPage();
    void RecreatePageImage();
    void PrintPages();
    // The page at `index` of the page index drawn as the preview draws it (also for tests).
    QImage DrawPage(int index);
    // The same on any canvas.
    void DrawPageOn(QPainter& canvas, int index);

    void BBTiskClick() { PrintPages(); }
    void SBOnClick(const QString& senderName);
    void CBStrankaChange();
    void SpeedButton1Click();

    // The report's callbacks (list reports and the tending report).
    void PaintTable6Header(QPainter& c);
    void PaintTable6Rows(QPainter& c);
    void PaintAfforestationBySpeciesHeader(QPainter& c);
    void PaintAfforestationBySpeciesRows(QPainter& c);
    void PaintAfforestationHeader(QPainter& c);
    void PaintAfforestationRows(QPainter& c);
    void PaintPhenotypeClassHeader(QPainter& c);
    void PaintPhenotypeClassRows(QPainter& c);
    void PaintSoilImprovingHeader(QPainter& c);
    void PaintSoilImprovingRows(QPainter& c);
    void PaintFellingDeviationsHeader(QPainter& c);
    void PaintFellingDeviationsRows(QPainter& c);
    void PaintTendingHeader(QPainter& c);
    void PaintTendingRows(QPainter& c);
    // The tending report's pieces.
    void DrawTendingRow(int i, bool skip);
    void DrawCompartmentTotal();
    void DrawTendingGrandTotal();
    bool LayOutCompartment(); // true when the compartment was finished

    void setReportId(const std::string& id);
    const std::string& reportId() const { return ReportId; }

    std::string ReportId;
    std::string LhcName, Validity;
    double PageWidth = 8.5, PageHeight = 12.0;
    bool Landscape = false;
    PaintCallback HeaderCallback = nullptr;
    PaintCallback RowsCallback = nullptr;
    std::vector<TPageEntry> PageIndex;
    int32_t CurrentPageIndex = 0;
    int32_t CurrentPageNo = 0;
    bool PaginationMode = false;
    bool EndOfData = false;
    std::unique_ptr<TOMira> Mira;
    std::array<double, 18> ColumnPositions{};
    std::array<int32_t, 10> CaptionWidths{};
    std::unique_ptr<db::Table> Query1;

    // Report state: the running totals, and the tending report's buffer and sums.
    std::array<double, 15> Totals{};
    TOddVych TendBuffer;
    int32_t TendProcessed = 0;
    TRecVych TendCarried, TendGrand;
    double TendLine = 0; // the line the tending rows have reached
    QPainter* TendCanvas = nullptr;

    QLabel* Label1;
    QToolButton *SBFirst, *SBPrior, *SBNext, *SBLast, *SpeedButton1;
    QComboBox* CBStranka;
    QComboBox *CBTiskOd, *CBTiskDo;
    QPushButton *BBTisk, *BBClose;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void positionQuery(const TPageEntry& entry);
    void runCallbacks(QPainter& canvas);
    QImage blankPage() const;
};

// Resolution of the page images: the screen's.
int32_t FormPixelsPerInch();

// What an opener needs; the opener pattern is the same for every report.
struct CanvasReportSpec {
    const char* tableFile;
    std::string reportId;
    PaintCallback header;
    PaintCallback rows;
    std::string caption;
    std::string sql;
    bool landscape = false;
    std::function<void(TFSestCanvas&)> prepare = {}; // report values set before pagination
};
// Opens the report, or does nothing when its form is open; returns the form it made, else null.
// Errors of the table layer pass on with the form closed.
TFSestCanvas* OpenCanvasReport(const CanvasReportSpec& spec);

} // namespace ruxa

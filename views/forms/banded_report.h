#pragma once
// A small banded page layout: a page header, a column header and a page footer on every page, a
// detail band per record, and groups whose header and footer bands stand where the group's key
// changes. The layout is worked out once into pages of placed bands; a page is then drawn on any
// canvas (preview image or printer) by placing each band at its offset, in millimetres.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QImage>

#include "platform/db/db.h"

class QLabel;
class QPainter;
class QPushButton;

namespace ruxa {

// Where a band is drawn: millimetres of the page turned into the canvas's pixels.
struct BandFrame {
    QPainter& canvas;
    double pixelsPerMm;
    double topMm;  // the band's top on the page
    double leftMm; // the page's left margin
    int pageNo;
    int32_t x(double mm) const; // from the left margin
    int32_t y(double mm) const; // from the band's top
};

struct Band {
    double heightMm = 0;
    std::function<void(const BandFrame&, db::Table&)> draw;
};

struct BandGroup {
    std::function<std::string(db::Table&)> key;
    std::optional<Band> header, footer;
};

struct BandedReport {
    double pageWidthMm = 210, pageHeightMm = 297;
    double leftMarginMm = 12, topMarginMm = 10, bottomMarginMm = 10;
    Band pageHeader, columnHeader, pageFooter, detail;
    std::vector<BandGroup> groups; // outermost first
};

struct PlacedBand {
    const Band* band;
    int recNo; // the record the band shows (1-based); 0 for none
    double topMm;
};
struct BandedPage {
    int number = 0;
    std::vector<PlacedBand> bands;
};

// The modal preview of a laid-out report, with page navigation and printing.
class BandedPreview : public QDialog {
    Q_OBJECT
public:
    BandedPreview(const BandedReport& report, db::Table& data, const QString& caption,
                  QWidget* parent = nullptr);
    void ShowPage(int index);
    void PrintReport();
    QImage PageImage(int index) const; // at the screen's resolution
    void DrawPageOn(QPainter& canvas, int index) const;

    std::vector<BandedPage> Pages;
    int CurrentPage = 0;
    QLabel* Image;
    QLabel* PageLabel;
    QPushButton *Prior, *Next, *Print, *Close;

private:
    const BandedReport& report_;
    db::Table& data_;
};

} // namespace ruxa

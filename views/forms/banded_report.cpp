/*
 * Breaks a report into pages by walking the table once, then draws those pages for the screen or
 * the printer. The layout stores for a band its position, a pointer into the report and a record
 * number; drawing moves the table back to that record and calls the band's lambda. Report and
 * table are held by reference, so both must outlive the preview, and the table's rows must keep
 * their order while it is open.
 */
#include "views/forms/banded_report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "views/forms/print_frame.h"
#include "views/forms/sest_canvas.h"
#include "views/forms/view_errors.h"

namespace ruxa {

// Margin and offset are added before rounding, so equal positions on the page give the same pixel
// whichever band they come from. At 96 dpi, x(60) with a 12 mm margin is 72 * 3.78, about 272.
int32_t BandFrame::x(double mm) const {
    return roundPixel((leftMm + mm) * pixelsPerMm);
}

int32_t BandFrame::y(double mm) const {
    return roundPixel((topMm + mm) * pixelsPerMm);
}

namespace {
// Lays the report out over every record of `data` (left on its first record).
std::vector<BandedPage> LayOutBandedReport(const BandedReport& r, db::Table& data) {
    std::vector<BandedPage> pages;
    const double bottom = r.pageHeightMm - r.bottomMarginMm - r.pageFooter.heightMm;
    double y = 0;
    auto openPage = [&] {
        pages.push_back({static_cast<int>(pages.size()) + 1, {}});
        y = r.topMarginMm;
        pages.back().bands.push_back({&r.pageHeader, data.eof() ? 0 : data.recNo(), y});
        y += r.pageHeader.heightMm;
        pages.back().bands.push_back({&r.columnHeader, 0, y});
        y += r.columnHeader.heightMm;
    };
    auto closePage = [&] { pages.back().bands.push_back({&r.pageFooter, 0, bottom}); };
    // Starts a new page when the band would cross the bottom limit; the tiny tolerance keeps a
    // band that ends exactly there. The first two bands of a page are its headers, so a band too
    // tall for any page is still placed on a fresh one instead of opening further pages.
    auto place = [&](const Band& band, int recNo) {
        if (y + band.heightMm > bottom + 1e-9 && pages.back().bands.size() > 2) {
            closePage();
            openPage();
        }
        pages.back().bands.push_back({&band, recNo, y});
        y += band.heightMm;
    };
    data.first();
    openPage();
    std::vector<std::string> keys;
    int previous = 0;
    while (!data.eof()) {
        const int recNo = data.recNo();
        std::vector<std::string> now;
        for (const BandGroup& g : r.groups) now.push_back(g.key(data));
        // Index of the outermost group whose key differs. That group and the ones inside it are
        // closed and reopened, even if an inner key is equal: from {12, 1} to {13, 1} both groups
        // change, from {12, 1} to {12, 2} just the second.
        size_t changed = 0;
        if (!keys.empty())
            while (changed < now.size() && now[changed] == keys[changed]) ++changed;
        // Footers go from the innermost group outwards and show the previous record, the last of
        // the group being closed.
        if (!keys.empty() && changed < now.size())
            for (size_t g = now.size(); g-- > changed;)
                if (r.groups[g].footer) place(*r.groups[g].footer, previous);
        if (keys.empty() || changed < now.size())
            for (size_t g = keys.empty() ? 0 : changed; g < now.size(); ++g)
                if (r.groups[g].header) place(*r.groups[g].header, recNo);
        place(r.detail, recNo);
        keys = now;
        previous = recNo;
        data.next();
    }
    // Closes the groups still open after the last record. With no records keys is empty, and the
    // single page holds headers and footer alone.
    for (size_t g = keys.size(); g-- > 0;)
        if (r.groups[g].footer) place(*r.groups[g].footer, previous);
    closePage();
    data.first();
    return pages;
}

void DrawBandedPage(QPainter& canvas, const BandedReport& r, const BandedPage& page, db::Table& data) {
    const double ppmm = canvas.device()->logicalDpiY() / 25.4;
    for (const PlacedBand& b : page.bands) {
        if (!b.band->draw) continue;
        // Bands with number 0 are drawn with the table wherever it stands, so their lambdas must
        // not rely on a record. Record 5 is reached by moving 4 on from the first.
        if (b.recNo > 0) {
            data.first();
            data.moveBy(b.recNo - 1);
        }
        b.band->draw(BandFrame{canvas, ppmm, b.topMm, r.leftMarginMm, page.number}, data);
    }
}
} // namespace

BandedPreview::BandedPreview(const BandedReport& report, db::Table& data, const QString& caption,
                             QWidget* parent)
    : QDialog(parent), report_(report), data_(data) {
    setObjectName(QStringLiteral("BandedPreview"));
    setWindowTitle(caption);
    setModal(true);
    Pages = LayOutBandedReport(report, data);
    auto* layout = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    Image = new QLabel;
    scroll->setWidget(Image);
    layout->addWidget(scroll, 1);
    auto* panel = new QHBoxLayout;
    Prior = new QPushButton(QStringLiteral("<"), this);
    Prior->setToolTip(QStringLiteral("Na předcházející stránku"));
    Next = new QPushButton(QStringLiteral(">"), this);
    Next->setToolTip(QStringLiteral("Na následující stránku"));
    PageLabel = new QLabel(this);
    Print = new QPushButton(QStringLiteral("Tisk"), this);
    Print->setToolTip(QStringLiteral("Tisk na výchozí tiskárnu"));
    Close = new QPushButton(QStringLiteral("&Zavřít"), this);
    panel->addWidget(Prior);
    panel->addWidget(Next);
    panel->addWidget(PageLabel);
    panel->addStretch(1);
    panel->addWidget(Print);
    panel->addWidget(Close);
    layout->addLayout(panel);
    connect(Prior, &QPushButton::clicked, this,
            [this] { reportViewErrors([this] { ShowPage(CurrentPage - 1); }); });
    connect(Next, &QPushButton::clicked, this,
            [this] { reportViewErrors([this] { ShowPage(CurrentPage + 1); }); });
    connect(Print, &QPushButton::clicked, this, [this] { reportViewErrors([this] { PrintReport(); }); });
    connect(Close, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 700);
    // The layout yields at least one page even for an empty table, so page 0 exists.
    ShowPage(0);
}

QImage BandedPreview::PageImage(int index) const {
    const int ppi = FormPixelsPerInch();
    QImage image(roundPixel(report_.pageWidthMm / 25.4 * ppi), roundPixel(report_.pageHeightMm / 25.4 * ppi),
                 QImage::Format_RGB32);
    // DrawBandedPage takes its scale from the device's logical resolution, so the image must carry
    // the same density its pixel size was computed with: at 96 ppi, 794 pixels for 210 mm.
    image.setDotsPerMeterX(roundPixel(ppi / 0.0254));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    image.fill(Qt::white);
    QPainter canvas(&image);
    DrawPageOn(canvas, index);
    return image;
}

void BandedPreview::DrawPageOn(QPainter& canvas, int index) const {
    DrawBandedPage(canvas, report_, Pages[index], data_);
}

void BandedPreview::ShowPage(int index) {
    // The buttons stay enabled on the first and last page; a step beyond them ends here.
    if (index < 0 || index >= static_cast<int>(Pages.size())) return;
    CurrentPage = index;
    const QImage image = PageImage(index);
    Image->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget by default, so the label has to take the image's
    // size itself.
    Image->resize(image.size());
    PageLabel->setText(QStringLiteral("Stránka %1 z %2").arg(index + 1).arg(Pages.size()));
}

void BandedPreview::PrintReport() {
    PrintReportPages(
        QPageLayout::Portrait,
        [this](const NextPrinterPage& next) {
            for (const BandedPage& page : Pages) DrawBandedPage(next(), report_, page, data_);
        },
        true, this);
}

} // namespace ruxa

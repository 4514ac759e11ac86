/*
 * Preview window for reports that a header callback and a rows callback draw from a query.
 * OpenCanvasReport sets up the form, Paginate runs the callbacks through the data once to note
 * where each page starts, and ShowPage or PrintPages later moves the query to such a start and
 * runs the same callbacks on an image or the printer. Form and callbacks share the query's
 * position, CurrentPageIndex, PaginationMode and EndOfData, so these must be set before each run.
 * Wherever the message loop turns, the form may be closed or freed, and code after it has to
 * check.
 */
#include "views/forms/sest_canvas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/format.h"
#include "state/components.h"
#include "state/shell_state.h"
#include "views/forms/print_frame.h"
#include "views/forms/view_errors.h"
#include "views/result_tables.h"

namespace ruxa {

int32_t FormPixelsPerInch() {
    QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen 96 pixels per inch are assumed.
    return s ? roundPixel(s->logicalDotsPerInchY()) : 96;
}

TFSestCanvas::TFSestCanvas() : PageViewForm("TFSestCanvas", {}) {
    // FormCreate; its turn of the message loop runs in the opener, once the form is whole and
    // held by a guarded pointer: a close handled there frees the form.
    PageWidth = 8.5;
    PageHeight = 12.0;
    Mira = std::make_unique<TOMira>();

    // The page image and the bottom panel come from the drawn-view form.
    Panel1->setFixedHeight(55);
    QHBoxLayout* panel = PanelLayout;
    Label1 = new QLabel(QStringLiteral("Výběr stránky v náhledu"), Panel1);
    auto* navigation = new QVBoxLayout;
    navigation->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    auto makeButton = [&](const char* name, const char* text, const char* hint) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        return b;
    };
    // SBOnClick tells the four buttons apart by these object names, so a name changed here must be
    // changed there too.
    SBFirst = makeButton("SBFirst", "|<", "Na první stránku");
    SBPrior = makeButton("SBPrior", "<", "Na předcházející stránku");
    SBNext = makeButton("SBNext", ">", "Na následující stránku");
    SBLast = makeButton("SBLast", ">|", "Na poslední stránku");
    CBStranka = new QComboBox(Panel1);
    CBStranka->setObjectName(QStringLiteral("CBStranka"));
    CBStranka->setToolTip(QStringLiteral("Výběr stránky podle pořadí"));
    for (QToolButton* b : {SBFirst, SBPrior, SBNext, SBLast}) {
        buttons->addWidget(b);
        connect(b, &QToolButton::clicked, this,
                [this, b] { reportViewErrors([&] { SBOnClick(b->objectName()); }); });
    }
    buttons->addWidget(CBStranka);
    navigation->addLayout(buttons);
    panel->addLayout(navigation);
    panel->addStretch(1);
    CBTiskOd = new QComboBox(Panel1);
    CBTiskDo = new QComboBox(Panel1);
    CBTiskOd->setObjectName(QStringLiteral("CBTiskOd"));
    CBTiskDo->setObjectName(QStringLiteral("CBTiskDo"));
    // Hidden, yet in use: Paginate sets the two boxes to the first and last page, and PrintPages
    // takes its range from them.
    CBTiskOd->setVisible(false);
    CBTiskDo->setVisible(false);
    SpeedButton1 = makeButton("SpeedButton1", "≡", "Aktivuje hlavní nabídku aplikace.");
    BBTisk = new QPushButton(QStringLiteral("Tisk"), Panel1);
    BBTisk->setObjectName(QStringLiteral("BBTisk"));
    BBTisk->setToolTip(QStringLiteral("Tisk na výchozí tiskárnu"));
    BBClose = new QPushButton(QStringLiteral("&Zavřít"), Panel1);
    BBClose->setObjectName(QStringLiteral("BBClose"));
    panel->addWidget(SpeedButton1);
    panel->addWidget(BBTisk);
    panel->addWidget(BBClose);
    // The activated signal comes from the user's choice only, not from setCurrentIndex, so
    // Paginate can fill the box without drawing a page.
    connect(CBStranka, &QComboBox::activated, this,
            [this] { reportViewErrors([this] { CBStrankaChange(); }); });
    connect(BBTisk, &QPushButton::clicked, this, [this] { reportViewErrors([this] { BBTiskClick(); }); });
    connect(BBClose, &QPushButton::clicked, this, [this] { close(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    setMinimumSize(600, 300);
    resize(809, 462 + 0);
}

TFSestCanvas::~TFSestCanvas() = default;

void TFSestCanvas::setReportId(const std::string& id) {
    ReportId = id;
    // Without an entry in the lookups only the member is set.
    if (const ComponentEntry* e = entry()) applicationComponents().setReportId(e->id(), id);
}

void TFSestCanvas::closeEvent(QCloseEvent* e) {
    // FormClose: the query closes and the form leaves the lookups at once; the widget goes when
    // the event loop frees it. The controls go dead first: a page or print click that the turn of
    // the loop below handles would otherwise read the closed query.
    Panel1->setEnabled(false);
    if (Query1 && Query1->active()) Query1->close();
    dialogs().processMessages();
    PageViewForm::closeEvent(e);
}

QImage TFSestCanvas::blankPage() const {
    const int ppi = FormPixelsPerInch();
    // Sizes are in inches; at 96 pixels per inch a portrait page is 816 by 1152 pixels, and
    // landscape swaps the two.
    const double w = Landscape ? 12.0 : PageWidth, h = Landscape ? 8.5 : PageHeight;
    QImage image(roundPixel(w * ppi), roundPixel(h * ppi), QImage::Format_RGB32);
    // Qt keeps the resolution in dots per metre: 96 / 0.0254 gives 3780 rounded. Fonts sized in
    // points are scaled by it.
    image.setDotsPerMeterX(roundPixel(ppi / 0.0254));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    // A new QImage has undefined pixels, so it must be filled before drawing.
    image.fill(Qt::white);
    return image;
}

// Both member pointers must be set before this runs; OpenCanvasReport does it ahead of Paginate.
void TFSestCanvas::runCallbacks(QPainter& canvas) {
    (this->*HeaderCallback)(canvas);
    (this->*RowsCallback)(canvas);
}

void TFSestCanvas::Paginate() {
    CBStranka->clear();
    EndOfData = false;
    Image1->hide();
    Query1->first();
    PageIndex.clear();
    QStringList pages;
    if (!Query1->eof()) {
        // One scratch image serves all the pages: this run is for finding the page breaks, and the
        // image is never shown.
        QImage scratch = blankPage();
        // Only the callbacks can end this loop, by setting EndOfData; where they leave the query
        // is where the next page starts. A query without records skips it and leaves PageIndex and
        // the page boxes empty.
        while (!EndOfData) {
            PageIndex.push_back({});
            TPageEntry& e = PageIndex.back();
            e.PageNo = static_cast<int32_t>(PageIndex.size());
            CurrentPageIndex = e.PageNo - 1;
            PaginationMode = true;
            pages << QString::number(e.PageNo);
            // The added 1 marks a page that starts behind the last record, for example with only
            // closing lines left. If recNo stays at 40 at the end of 40 records, FirstRecNo is 41,
            // and positionQuery moves 40 on from the first record, past the last one again.
            e.FirstRecNo = Query1->recNo() + (Query1->eof() ? 1 : 0);
            e.ContinueRecNo = Query1->recNo();
            {
                // The painter ends with this block, so the next page can begin a new one on the
                // same image, with default pen and font.
                QPainter canvas(&scratch);
                runCallbacks(canvas);
            }
            PageIndex.back().NextRecNo = Query1->recNo() + (Query1->eof() ? 1 : 0);
        }
        CurrentPageIndex = 0;
    }
    CBStranka->addItems(pages);
    if (!pages.isEmpty()) CBStranka->setCurrentIndex(0);
    CBTiskOd->clear();
    CBTiskDo->clear();
    CBTiskOd->addItems(pages);
    CBTiskDo->addItems(pages);
    if (!pages.isEmpty()) {
        CBTiskOd->setCurrentIndex(0);
        CBTiskDo->setCurrentIndex(static_cast<int>(pages.size()) - 1);
    }
}

// FirstRecNo counts from 1: for 26 the query goes to the first record and 25 further.
void TFSestCanvas::positionQuery(const TPageEntry& entry) {
    Query1->first();
    Query1->moveBy(entry.FirstRecNo - 1);
}

void TFSestCanvas::RecreatePageImage() {
    PageImage = blankPage();
}

void TFSestCanvas::DrawPageOn(QPainter& canvas, int index) {
    // The callbacks read the page's entry at the current page index.
    struct Restore {
        int32_t& at;
        int32_t saved;
        // The index is put back also when a callback throws, so drawing another page does not
        // change which one is current.
        ~Restore() { at = saved; }
    } restore{CurrentPageIndex, CurrentPageIndex};
    CurrentPageIndex = index;
    EndOfData = false;
    // An index without an entry, as after an empty query, is drawn from the first record.
    Query1->first();
    if (!PageIndex.empty() && index >= 0 && index < static_cast<int>(PageIndex.size()))
        positionQuery(PageIndex[index]);
    PaginationMode = false;
    runCallbacks(canvas);
}

// Draws on an image of its own and leaves the shown page alone, but it does move the query and
// reset EndOfData and PaginationMode.
QImage TFSestCanvas::DrawPage(int index) {
    QImage image = blankPage();
    QPainter canvas(&image);
    DrawPageOn(canvas, index);
    return image;
}

void TFSestCanvas::ShowPage() {
    RecreatePageImage();
    {
        // The painter must be finished before the image is turned into a pixmap, hence the block.
        QPainter canvas(&PageImage);
        DrawPageOn(canvas, CurrentPageIndex);
    }
    Image1->setPixmap(QPixmap::fromImage(PageImage));
    Image1->resize(PageImage.size());
    Image1->show();
}

void TFSestCanvas::SBOnClick(const QString& senderName) {
    const int count = CBStranka->count();
    const int at = CBStranka->currentIndex();
    if (senderName == QLatin1String("SBFirst")) {
        if (count > 0) CBStranka->setCurrentIndex(0);
    } else if (senderName == QLatin1String("SBPrior")) {
        if (at > 0) CBStranka->setCurrentIndex(at - 1);
    } else if (senderName == QLatin1String("SBNext")) {
        if (at < count - 1) CBStranka->setCurrentIndex(at + 1);
    } else if (senderName == QLatin1String("SBLast")) {
        if (count > 0) CBStranka->setCurrentIndex(count - 1);
    }
    // Changing the box from code does not emit activated, so the page is drawn from here. At
    // either end the box stays put and the same page is drawn again.
    CBStrankaChange();
}

void TFSestCanvas::CBStrankaChange() {
    if (PageIndex.empty()) return;
    bool ok = false;
    const int no = CBStranka->currentText().toInt(&ok);
    // The box holds page numbers from 1: "3" gives index 2. Text that is no number gives -1, hence
    // index -2, and nothing is drawn.
    CurrentPageNo = ok ? no : -1;
    CurrentPageIndex = CurrentPageNo - 1;
    if (CurrentPageIndex >= 0) ShowPage();
}

void TFSestCanvas::SpeedButton1Click() {
    // The window is looked up by object name at each click; if none has that name, nothing
    // happens.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TFRuxaMn")) {
            w->raise();
            w->activateWindow();
        }
}

void TFSestCanvas::PrintPages() {
    const int first = CBTiskOd->currentIndex() + 1, last = CBTiskDo->currentIndex() + 1;
    // The print notice lets the message loop run before the first page: a close handled there
    // closes or frees this form, and then no page is drawn.
    const QPointer<TFSestCanvas> self(this);
    const int32_t savedIndex = CurrentPageIndex, savedNo = CurrentPageNo;
    struct Restore {
        const QPointer<TFSestCanvas>& f;
        int32_t index, no;
        // Goes through the guarded pointer because the form may have been freed while the notice
        // was up; self is declared earlier and so outlives this object.
        ~Restore() {
            if (!f) return;
            f->CurrentPageIndex = index;
            f->CurrentPageNo = no;
        }
    } restore{self, savedIndex, savedNo};
    // The printer's orientation follows the report id, while Landscape sizes the preview image.
    const auto orientation = ReportId == "SCGenKl" ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Passing this as the owner makes PrintReportPages return before calling the lambda if the
    // form went during the notice, so the lambda can use the members.
    PrintReportPages(
        orientation,
        [&](const NextPrinterPage& next) {
            PaginationMode = false;
            EndOfData = false;
            if (PageIndex.empty()) return;
            for (int p = first; p <= last && p >= 1 && p <= static_cast<int>(PageIndex.size()); ++p) {
                CurrentPageIndex = p - 1;
                CurrentPageNo = p;
                positionQuery(PageIndex[CurrentPageIndex]);
                EndOfData = false;
                // next() starts the job at its first call and a new printer page at later ones, so
                // it is called only once an entry is known to exist.
                runCallbacks(next());
                if (EndOfData) break;
            }
        },
        true, this);
}

// Returns null when the table is missing, the report is open already, or the form was closed
// during a turn of the message loop. An error while filling the form closes it and goes on to the
// caller.
TFSestCanvas* OpenCanvasReport(const CanvasReportSpec& spec) {
    if (!ResultTables::exists(spec.tableFile)) {
        ShowNotComputedMessage();
        return nullptr;
    }
    if (CanvasReportOpen(spec.reportId)) return nullptr;
    // Held by a guarded pointer across the turns of the message loop (the form's creation and
    // the opener's): a recomputation handled there closes every report form, this one too.
    QPointer<TFSestCanvas> form = new TFSestCanvas;
    const auto closed = [&form] { return !form || form->closed(); };
    dialogs().processMessages();
    if (closed()) return nullptr;
    try {
        form->HeaderCallback = spec.header;
        form->RowsCallback = spec.rows;
        dialogs().processMessages();
        if (closed()) return nullptr;
        form->setReportId(spec.reportId);
        form->setWindowTitle(QString::fromStdString(spec.caption));
        if (form->Query1 && form->Query1->active()) form->Query1->close();
        form->Query1 = ResultTables::query(spec.sql);
        form->Totals.fill(0);
        form->TendProcessed = 0;
        form->TendBuffer.clear();
        form->TendGrand = {};
        form->Landscape = spec.landscape;
        // Runs with the query in place and the totals cleared, before any callback has drawn.
        if (spec.prepare) spec.prepare(*form);
        // Pagination comes first: it fills PageIndex and makes the first page current, which
        // ShowPage then draws. Landscape must be set by now, since blankPage reads it.
        form->Paginate();
        form->ShowPage();
    } catch (...) {
        if (form) form->close();
        throw;
    }
    form->show();
    return form.data();
}

} // namespace ruxa

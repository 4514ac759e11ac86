#include "views/forms/print_frame.h"

#include <memory>

#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/dialogs.h"
#include "state/forms/print_notice.h"
#include "state/result_view_registry.h"
#include "views/forms/canvas_text.h"
#include "views/forms/view_form.h"
#include "views/views_messages.h"

namespace ruxa {

namespace {
QPrinter* chosen = nullptr;
bool printing = false;
std::function<void(QPrinter&)> jobHook;

// Whether the form that a job draws went in the notice's turn of the message loop: freed, or
// closed and waiting for its delete (a view form that left the lookups, another window that was
// shown and is hidden now).
bool formGone(const QPointer<QObject>& drawn, bool shownBefore) {
    if (!drawn) return true;
    if (const auto* form = qobject_cast<const ViewForm*>(drawn.data())) return form->closed();
    const auto* window = qobject_cast<const QWidget*>(drawn.data());
    return window && shownBefore && !window->isVisible();
}

std::function<QString()> defaultNameSource;
std::function<std::unique_ptr<QPrinter>(const QString&)> printerMaker;
std::unique_ptr<QPrinter> madePrinter;
QString madeFor;

QString systemDefaultPrinterName() {
    return defaultNameSource ? defaultNameSource() : QPrinterInfo::defaultPrinterName();
}

std::unique_ptr<QPrinter> makePrinter(const QString& name) {
    if (printerMaker) return printerMaker(name);
    return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
}

// The system's default printer, looked up at each use and made again when the default changed
// (a printer set up or made the default while the program runs); never while a job prints on it.
QPrinter& defaultPrinter() {
    if (!madePrinter || !printing) {
        const QString name = systemDefaultPrinterName();
        if (!madePrinter || name != madeFor) {
            madePrinter = makePrinter(name);
            madeFor = name;
        }
    }
    return *madePrinter;
}

// The printer of every print routine: the one set (not owned), else the system's default printer.
QPrinter& reportPrinter() {
    return chosen ? *chosen : defaultPrinter();
}
} // namespace

void setReportPrinter(QPrinter* printer) {
    chosen = printer;
}

void setPrintJobHook(std::function<void(QPrinter&)> hook) {
    jobHook = std::move(hook);
}

void setSystemPrinters(std::function<QString()> defaultName,
                       std::function<std::unique_ptr<QPrinter>(const QString&)> make) {
    defaultNameSource = std::move(defaultName);
    printerMaker = std::move(make);
    if (!printing) madePrinter.reset();
}

bool reportPrinterBusy() {
    // Only a job of this program: a printer that could not start one may still tell it is active.
    return printing;
}

bool PrintReportPage(QPageLayout::Orientation orientation, const std::function<void(QPainter&)>& draw,
                     bool paintNotice, QObject* owner) {
    return PrintReportPages(
        orientation, [&draw](const NextPrinterPage& next) { draw(next()); }, paintNotice, owner);
}

bool PrintReportPages(QPageLayout::Orientation orientation,
                      const std::function<void(const NextPrinterPage&)>& draw, bool paintNotice,
                      QObject* owner) {
    if (!printRunGoesOn()) return false;
    if (reportPrinterBusy()) {
        dialogs().showMessage(views_messages::PrinterBusyText());
        return false;
    }
    QPrinter& printer = reportPrinter();
    // The notice frees itself when closed, and the message loop runs while it shows.
    const QPointer<QWidget> notice = new TFHlTisk;
    const QPointer<QObject> drawn = owner;
    const auto* window = qobject_cast<const QWidget*>(owner);
    const bool shownBefore = window && window->isVisible();
    notice->show();
    if (paintNotice) dialogs().processMessages();
    if (owner && formGone(drawn, shownBefore)) {
        if (notice) notice->close();
        return false;
    }
    if (jobHook) jobHook(printer);
    const QPageLayout::Orientation saved = printer.pageLayout().orientation();
    printer.setPageOrientation(orientation);
    bool done = true;
    {
        // The job ends also when the drawing fails: the flag, the notice and the orientation are
        // put back, and the painter closes the document, before the error goes on.
        struct JobEnd {
            QPrinter& printer;
            const QPointer<QWidget>& notice;
            QPageLayout::Orientation saved;
            ~JobEnd() {
                printing = false;
                if (notice) notice->close();
                printer.setPageOrientation(saved);
            }
        } jobEnd{printer, notice, saved};
        printing = true;
        QPainter canvas;
        bool started = false;
        struct Unavailable {};
        const NextPrinterPage next = [&]() -> QPainter& {
            if (!started) {
                if (!canvas.begin(&printer)) throw Unavailable{};
                started = true;
            } else {
                printer.newPage();
            }
            SetCanvasFont(canvas, "Courier New", 10);
            return canvas;
        };
        try {
            draw(next);
            if (started) done = canvas.end();
        } catch (const Unavailable&) {
            done = false;
        }
    }
    if (!done) {
        dialogs().showMessage(views_messages::PrinterUnavailableText());
        printerCouldNotStart();
    }
    return done;
}

} // namespace ruxa

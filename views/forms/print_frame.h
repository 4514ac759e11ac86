#pragma once
// Printing of a drawn page: behind the print notice, on the printer the views share, in the
// page's orientation, which is put back afterwards; the printer's canvas starts in "Courier New"
// 10. A job already running refuses the next one with a message; a job that cannot start says so,
// and within a run of prints (printResultViews) ends the run.

#include <functional>
#include <memory>

#include <QPageLayout>
#include <QString>

class QPainter;
class QPrinter;

namespace ruxa {

// Sets the printer of every print routine (not owned); nullptr restores the system's default printer.
void setReportPrinter(QPrinter* printer);
// True while a job of this program is on its way to the printer.
bool reportPrinterBusy();

// Called with the printer before each job starts (tests send each job to its own file); empty by default.
void setPrintJobHook(std::function<void(QPrinter&)> hook);

// The system's printers as the default printer is found: the default printer's name (empty
// without one) and a printer made for a name. Tests stand in for the system to set a printer up
// while the program runs; empty functions restore the system's own.
void setSystemPrinters(std::function<QString()> defaultName,
                       std::function<std::unique_ptr<QPrinter>(const QString&)> make);

// Prints one page drawn by `draw`; false when nothing was printed (printer busy or unavailable,
// both said to the user). `paintNotice` lets the message loop run once so the notice is painted;
// `owner`, when given, is the form that `draw` draws: one closed or freed in that turn of the loop
// prints nothing (and false is returned, with no message).
bool PrintReportPage(QPageLayout::Orientation orientation, const std::function<void(QPainter&)>& draw,
                     bool paintNotice = true, QObject* owner = nullptr);

// Gives the canvas of the next printer page: the job starts at the first call, every further call
// starts a new page.
using NextPrinterPage = std::function<QPainter&()>;
// Prints the pages `draw` asks for; a job in which no page was asked for prints nothing. False
// when the printer was busy or could not start the job (both said to the user), and, without a
// message, within a run of prints that the printer ended.
bool PrintReportPages(QPageLayout::Orientation orientation,
                      const std::function<void(const NextPrinterPage&)>& draw, bool paintNotice = true,
                      QObject* owner = nullptr);

} // namespace ruxa

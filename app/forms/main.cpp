// The program entry: no command-line argument is read.

#include <QApplication>

#include "app/forms/computation_forms.h"
#include "app/forms/main_window.h"
#include "app/forms/qt_application.h"
#include "app/forms/qt_dialogs.h"
#include "app/forms/shell_windows.h"
#include "app/program_core.h"
#include "app/start_up.h"
#include "export/forms/word_forms.h"
#include "framework/world.h"
#include "import/forms/unit_list_window.h"
#include "render/forms/listing_window.h"
#include "render/qt/render_qt_classes.h"
#include "sources/forest_unit_services.h"
#include "sources/forms/loading_windows.h"
#include "state/file_version.h"
#include "state/shell_state.h"
#include "views/forms/result_views.h"

int main(int argc, char** argv) {
    // A first start is one that began before any start named a data folder in qev.ini, also when
    // another start, begun at the same moment, names its folder there first.
    ruxa::NoteDataFolderAtProgramStart();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ruxa"));
    // The world's Applic... properties read and write the Qt application from here on.
    ruxa::QtApplicationObject applicationObject;
    ruxa::QtDialogs qtDialogs;
    ruxa::setDialogs(&qtDialogs);
    ruxa::installMessageQueueWakeup();
    // The core first (its classes before anything is created by name; the main window creates
    // the world), then the forms' classes and windows.
    ruxa::registerProgramCore();
    ruxa::registerRenderQtClasses();
    ruxa::registerRenderFormsClasses();
    ruxa::registerLoadingWindows();
    ruxa::registerSqlForms();
    ruxa::registerResultViews();
    ruxa::registerProgressWindowWithComputation();
    ruxa::registerDocumentExport();

    int rc;
    {
        std::unique_ptr<ruxa::ShellWindows> windows = ruxa::CreateShellWindows();
        windows->mainWindow->show();
        rc = QApplication::exec();
    }
    // The forest unit may hold forms of its own: it goes while the application still exists.
    ruxa::glo().ForestUnit.reset();
    ruxa::glo().FileVersionReader.reset();
    ruxa::setDialogs(nullptr);
    return rc;
}

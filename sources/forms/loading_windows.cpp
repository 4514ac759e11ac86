/*
 * Hands three window-opening functions to setters, so that the loading code can reach the forms
 * without naming their classes.
 */
#include "sources/forms/loading_windows.h"

#include "sources/directory_chooser.h"
#include "sources/forms/directory_chooser_form.h"
#include "sources/forms/small_dialogs.h"
#include "sources/forms/table_window_form.h"
#include "sources/progress_window.h"
#include "sources/table_window.h"

namespace ruxa {

void registerLoadingWindows() {
    setDirectoryChooser(RunDirectoryChooser);
    setProgressWindowMaker(ShowGaugeWindow);
    setTableWindowShower(ShowTabulkaForm);
}

} // namespace ruxa

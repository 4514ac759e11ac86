// The program started over a data folder in qev.ini that holds a generated unit of the 98
// field-data structure: the real forest unit detects it, its loader reads the header, and the
// main window's panel shows it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <filesystem>

#include "app/forms/main_window.h"
#include "app/forms/shell_windows.h"
#include "app/shell_state.h"
#include "app_test_support.h"
#include "fixtures/field_data_generator.h"
#include "platform/dialogs.h"
#include "sources/forms/forest_unit_shell.h"
#include "sources/known_sources.h"

namespace ruxa {
namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "test_app_forms";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app ? *app : *static_cast<QApplication*>(QApplication::instance());
}

TEST(Unit98StartUp, TheHeaderOfTheUnitInQevIniFillsThePanel) {
    application();
    test::ShellSandbox box;
    ScriptedDialogs dialogs;
    registerSourcesClasses();
    // The unit, with the code lists in the program folder's CISELNIK.
    testing::FieldDataFolders f = testing::writeFieldDataFolders(
        "lhc LHC_KOD=604 LHC_NAZ=\"Horní Les\" LHP_OD=1.1.2027 LHP_DO=31.12.2036 LHC_PN_PRO=2026\n"
        "odd 1\n  dil a\n    por 1\n"
        "phs OLH KOD=1 POPIS=\"Ing. Novák\"\n",
        box.root + "/unit");
    std::filesystem::create_directories(box.programDir + "CISELNIK");
    for (const auto& e : std::filesystem::directory_iterator(f.ciselnik))
        std::filesystem::copy_file(e.path(), box.programDir + "CISELNIK/" + e.path().filename().string());
    box.mkdir("prog/Ciselnik");
    box.write("prog/qev.ini", "[Database]\r\nData=PATH=" + f.data + "\r\n");
    registerForestUnitWithShell();
    // The start-up detects the source before it reads qev.ini's folder into the shell's state, so
    // the folder is given as the program's start gives it once known.
    glo().DataDir = f.data;
    auto windows = CreateShellWindows();
    ASSERT_TRUE(windows->mainWindow->FormShow());
    EXPECT_EQ(windows->mainWindow->ELHCKod->text().toStdString(), "604");
    EXPECT_EQ(windows->mainWindow->ELHCNaz->text().toStdString(), "Horní Les");
    EXPECT_EQ(windows->mainWindow->ELHPOD->text().toStdString(), "2027");
    // Neither the loader nor the shell has anything to say.
    EXPECT_TRUE(dialogs.texts().empty());
}

} // namespace
} // namespace ruxa

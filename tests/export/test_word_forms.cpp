/*
 * Drives the real Word export forms by clicking their buttons, then judges the result by what
 * reached Ruxa.ini, the .docx files and the recorded dialog texts. Every test calls app() before
 * it builds a widget. The two tests that export from the menu go through process-wide state,
 * namely the wordExport() settings and the registered export services, so they set the ticks they
 * need and unregister the services at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

#include "export/forms/word_forms.h"
#include "platform/dialogs.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/platform_messages.h"
#include "state/result_view_registry.h"
#include "state/services.h"
#include "views/forms/list_grid_forms.h"
#include "views/forms/result_views.h"
#include "views/views_test_support.h"
#include "word_export_fixture.h"

namespace ruxa {
namespace {

// Qt allows one QApplication per process, so the first call builds it and later calls share it.
// argc and argv are static too, because QApplication keeps referring to them for its whole life.
QApplication& app() {
    static int argc = 1;
    static char name[] = "test_export_forms";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

TEST(WordForms, TheSettingsFormShowsTheItemsAndStoresWhatIsChecked) {
    app();
    testing::ViewsSandbox box;
    WordExport run;
    TFWordOle form(run);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Nastavení výstupů do dokumentu MS Word"));
    // Stops the test on a wrong count, since item(10) below would be null in a shorter list.
    ASSERT_EQ(form.CheckListBox1->count(), kWordItemCount);
    EXPECT_EQ(form.CheckListBox1->item(10)->text(),
              QStringLiteral("Sestava 10   Odchylky těžby obnovní - jen umístěná těžba"));
    EXPECT_EQ(form.CBVisible->text(), QStringLiteral("Zviditelnit zápis do  MS Word"));
    for (int i = 0; i < kWordItemCount; ++i)
        EXPECT_EQ(form.CheckListBox1->item(i)->checkState(), Qt::Checked);

    // Clears every tick first, so that row 1 becomes the sole checked item.
    form.BitBtn2->click(); // "Nic"
    form.CheckListBox1->item(1)->setCheckState(Qt::Checked);
    form.CheckBox1->setChecked(true);
    form.BBSave->click();
    IniFile ini(box.work + "Ruxa.ini");
    // The whole section is compared: a checked item is stored as its label with "1", and an
    // unchecked one leaves no key at all.
    EXPECT_EQ(ini.sectionValues("Word seznam"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Tabulka 1    Základní údaje podle kategorií lesa", "1"}}));
    EXPECT_EQ(ini.readString("Word nastaveni", "Ukladani dokumentu"), "VseVJednom");
    EXPECT_EQ(ini.readString("Word nastaveni", "Generovani dokumentu"), "Skryte");
    // No second save follows, so the ticks have to reach run.settings from this click alone.
    form.BitBtn1->click(); // "&Všechno"
    for (bool c : run.settings.checked) EXPECT_TRUE(c);
}

// "Uložit nastavení" with a Ruxa.ini that cannot be written: the error box tells why, the form
// stays open with the choices ticked, and the file is as it was.
TEST(WordForms, ASettingsFileThatCannotBeWrittenIsToldAndTheFormStaysOpen) {
    app();
    testing::ViewsSandbox box;
    ScriptedDialogs dialogs;
    const std::string ini = box.work + "Ruxa.ini";
    writeFileAtomic(ini, "[Word nastaveni]\r\nUkladani dokumentu=Separaty\r\n");
    ::chmod(ini.c_str(), 0444);
    WordExport run;
    TFWordOle form(run);
    // A widget that was never shown reports isVisible() as false, so the check after the failed
    // save needs this.
    form.show();
    form.BitBtn2->click(); // "Nic"
    form.CheckListBox1->item(3)->setCheckState(Qt::Checked);
    form.BBSave->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{platform_messages::FileReadOnly(ini)});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.CheckListBox1->item(3)->checkState(), Qt::Checked);
    EXPECT_EQ(form.CheckListBox1->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(readFile(ini), "[Word nastaveni]\r\nUkladani dokumentu=Separaty\r\n");
    ::chmod(ini.c_str(), 0644);
}

// With the grid "Odchylky těžby obnovní - jen umístěná těžba" open, which holds its table, the
// export from the menu stops at that list and says which table is held; the list's document of
// the earlier run stays byte for byte as it was, and no later item is written.
TEST_F(WordExportRun, AGridHoldingItsTableStopsTheExportAndLeavesTheEarlierDocument) {
    app();
    registerResultViews();
    registerDocumentExport();
    wordExport().settings.checked.fill(true);
    // With separate documents each item has its own file, which lets one list's output be compared
    // and another's be missing.
    wordExport().settings.oneDocument = false;
    documentExport().WriteDocuments();
    ASSERT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    const std::string before = readFile(doc("SDuvTO.docx"));
    // The first run wrote this later item's file too; with it removed, its absence after the
    // second run proves that the export stopped.
    std::filesystem::remove(doc("SDuvTO_N.docx"));

    showResultView(ResultView::FellingDeviationsGrid);
    ASSERT_TRUE(FDuvTez);
    documentExport().WriteDocuments();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{platform_messages::TableBusy("TBDuvTO.DB")});
    EXPECT_EQ(readFile(doc("SDuvTO.docx")), before);
    EXPECT_FALSE(std::filesystem::exists(doc("SDuvTO_N.docx")));
    FDuvTez->close();
    // No event loop runs here, so the deferred deletion of the closed grid has to be delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setDocumentExportServices(nullptr);
}

TEST(WordForms, TheProgressBoxCancelsAndTheMenuIsDisabledWhileTheExportRuns) {
    app();
    testing::ViewsSandbox box;
    box.writeTable1();
    glo().ProgramDir = RUXA_TEMPLATE_DIR;
    TFInfo info;
    EXPECT_FALSE(WordExportCancelled);
    info.BitBtn1->click();
    EXPECT_TRUE(WordExportCancelled);
    EXPECT_EQ(info.Label4->text(), QStringLiteral("Zápis do Wordu bude ukončen !"));
    EXPECT_EQ(info.BitBtn1->text(), QStringLiteral("Přeruš"));

    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("Výstupy"));
    main.show();
    registerDocumentExport();
    ScriptedDialogs dialogs;
    std::vector<bool> menuEnabled;
    // WriteDocuments() returns only when the run is over, so the menu state is sampled from inside
    // it, each time the export processes messages.
    dialogs.onProcessMessages = [&] { menuEnabled.push_back(main.menuBar()->isEnabled()); };
    wordExport().settings.checked.fill(false);
    wordExport().settings.checked[1] = true;
    // The click on the progress box left WordExportCancelled true and nothing here resets it, so
    // Tabulka1.docx also shows that an old cancel does not stop a new run.
    documentExport().WriteDocuments();
    // Without a sample the loop below would pass without checking anything.
    ASSERT_FALSE(menuEnabled.empty());
    for (bool on : menuEnabled) EXPECT_FALSE(on);
    EXPECT_TRUE(main.menuBar()->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(box.work + "Tabulka1.docx"));

    // A template missing from the program folder: the error box, and the menu usable again.
    testing::TempDir empty;
    // The slash is needed because the template name is appended directly, as the expected path
    // ending in "/ftab1.docx" shows.
    glo().ProgramDir = empty.path() + "/";
    documentExport().WriteDocuments();
    setDocumentExportServices(nullptr);
    // Events add up over both runs, so a count of one also means that the successful run raised no
    // box.
    ASSERT_EQ(dialogs.events.size(), 1u);
    EXPECT_EQ(dialogs.events[0].caption, "Chyba");
    EXPECT_EQ(dialogs.events[0].text, "Dokument " + empty.path() + "/ftab1.docx: soubor neexistuje.");
    EXPECT_TRUE(main.menuBar()->isEnabled());
    // The test's own info is still alive and is the one TFInfo allowed; a box left by either run
    // would appear here as another.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* other = qobject_cast<TFInfo*>(w)) {
            EXPECT_EQ(other, &info); // the run's boxes are gone
        }
    }
}

} // namespace
} // namespace ruxa

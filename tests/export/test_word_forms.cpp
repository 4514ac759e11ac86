#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

#include "export/forms/word_forms.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "state/services.h"
#include "views/views_test_support.h"

namespace ruxa {
namespace {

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
    ASSERT_EQ(form.CheckListBox1->count(), kWordItemCount);
    EXPECT_EQ(form.CheckListBox1->item(10)->text(),
              QStringLiteral("Sestava 10   Odchylky těžby obnovní - jen umístěná těžba"));
    EXPECT_EQ(form.CBVisible->text(), QStringLiteral("Zviditelnit zápis do  MS Word"));
    for (int i = 0; i < kWordItemCount; ++i)
        EXPECT_EQ(form.CheckListBox1->item(i)->checkState(), Qt::Checked);

    form.BitBtn2->click(); // "Nic"
    form.CheckListBox1->item(1)->setCheckState(Qt::Checked);
    form.CheckBox1->setChecked(true);
    form.BBSave->click();
    IniFile ini(box.work + "Ruxa.ini");
    EXPECT_EQ(ini.sectionValues("Word seznam"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Tabulka 1    Základní údaje podle kategorií lesa", "1"}}));
    EXPECT_EQ(ini.readString("Word nastaveni", "Ukladani dokumentu"), "VseVJednom");
    EXPECT_EQ(ini.readString("Word nastaveni", "Generovani dokumentu"), "Skryte");
    form.BitBtn1->click(); // "&Všechno"
    for (bool c : run.settings.checked) EXPECT_TRUE(c);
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
    dialogs.onProcessMessages = [&] { menuEnabled.push_back(main.menuBar()->isEnabled()); };
    wordExport().settings.checked.fill(false);
    wordExport().settings.checked[1] = true;
    documentExport().WriteDocuments();
    ASSERT_FALSE(menuEnabled.empty());
    for (bool on : menuEnabled) EXPECT_FALSE(on);
    EXPECT_TRUE(main.menuBar()->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(box.work + "Tabulka1.docx"));

    // A template missing from the program folder: the error box, and the menu usable again.
    testing::TempDir empty;
    glo().ProgramDir = empty.path() + "/";
    documentExport().WriteDocuments();
    setDocumentExportServices(nullptr);
    ASSERT_EQ(dialogs.events.size(), 1u);
    EXPECT_EQ(dialogs.events[0].caption, "Chyba");
    EXPECT_EQ(dialogs.events[0].text, "Dokument " + empty.path() + "/ftab1.docx: soubor neexistuje.");
    EXPECT_TRUE(main.menuBar()->isEnabled());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* other = qobject_cast<TFInfo*>(w)) {
            EXPECT_EQ(other, &info); // the run's boxes are gone
        }
    }
}

} // namespace
} // namespace ruxa

// The sample unit as a new user meets it: the build's writer puts it into a program folder that
// is then made read-only; the start-up copies it into the per-user data folder and opens it there,
// the walk reaches every compartment with stocked storeys, and the computation runs through
// without a message and leaves the program folder as it was; every view of the main menu then
// opens its window, and every grid of the "Databáze" menu shows its tables' values and writes
// nothing where an edit changed nothing.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "app/forms/computation_forms.h"
#include "app/forms/main_window.h"
#include "app/forms/shell_forms.h"
#include "app/forms/shell_windows.h"
#include "app/start_up.h"
#include "app/table_layer.h"
#include "app_test_support.h"
#include "codelists/forms/question_dialog_form.h"
#include "compute/computation_ports.h"
#include "compute/computation_run.h"
#include "compute/computation_shell.h"
#include "compute/compute_messages.h"
#include "export/computation_outputs.h"
#include "export/forms/word_forms.h"
#include "export/word_export.h"
#include "fixtures/result_tables_fixture.h"
#include "import/forms/maintenance_dialogs.h"
#include "import/forms/unit_list_window.h"
#include "model/code_list_elements.h"
#include "model/model_classes.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/ini_file.h"
#include "platform/paradox/paradox.h"
#include "platform/platform_messages.h"
#include "platform/text.h"
#include "render/forms/ano_ne_dialog.h"
#include "samples/sample_unit.h"
#include "shell_wiring.h"
#include "sources/forest_unit.h"
#include "sources/forest_unit_shell.h"
#include "sources/forms/directory_chooser_form.h"
#include "sources/forms/loading_windows.h"
#include "sources/forms/small_dialogs.h"
#include "sources/forms/table_window_form.h"
#include "sources/known_sources.h"
#include "sources/sources_messages.h"
#include "state/shell_state.h"
#include "views/forms/area_table_report.h"
#include "views/forms/banded_report.h"
#include "views/forms/felling_forms.h"
#include "views/forms/list_grid_forms.h"
#include "views/forms/print_frame.h"
#include "views/forms/result_grid.h"
#include "views/forms/result_views.h"
#include "views/forms/table1_forms.h"
#include "views/forms/table2_forms.h"
#include "views/forms/table3_forms.h"
#include "views/forms/table456_forms.h"
#include "views/recording_device.h"
#include "views/views_messages.h"

namespace ruxa {
namespace {

namespace fs = std::filesystem;

using testing::application;

// Every file below a folder with its bytes.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = readFile(e.path().string());
    return files;
}

// The files that differ between two snapshots, new and gone ones too.
std::vector<std::string> changedFiles(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> changed;
    for (const auto& [file, bytes] : before)
        if (auto it = after.find(file); it == after.end() || it->second != bytes) changed.push_back(file);
    for (const auto& [file, bytes] : after)
        if (!before.count(file)) changed.push_back(file);
    return changed;
}

void makeReadOnly(const std::string& folder, bool readOnly) {
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto how = readOnly ? fs::perm_options::remove : fs::perm_options::add;
    for (const auto& e : fs::recursive_directory_iterator(folder)) fs::permissions(e.path(), write, how);
    fs::permissions(folder, write, how);
}

// The sum of some columns of a result table over its rows whose text columns hold the values
// given.
using Match = std::pair<const char*, const char*>;
double columnSum(const char* file, std::initializer_list<const char*> columns, Match a = {}, Match b = {}) {
    db::Table t("RuxaPracovni", file);
    t.open();
    double sum = 0;
    for (t.first(); !t.eof(); t.next()) {
        bool wanted = true;
        for (const Match& m : {a, b})
            if (m.first && trim(t.field(m.first).asString()) != m.second) wanted = false;
        if (!wanted) continue;
        for (const char* c : columns) sum += t.field(c).asFloat();
    }
    return sum;
}

// Where a result table of the working folder or its Ruxa.ini holds the marker of a code that no
// code list names ("*zz1*", "*zz2*"): "file: text" for each.
std::vector<std::string> codeMarkers(const std::string& workDir) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(resolvePath(workDir).value_or(workDir))) {
        const std::string name = e.path().filename().string();
        const std::string kind = upperCase(e.path().extension().string());
        if (kind == ".INI") {
            for (const std::string& line : splitString(readFile(e.path().string()), '\n'))
                if (line.find("*zz") != std::string::npos) found.push_back(name + ": " + trim(line));
        } else if (kind == ".DB") {
            db::Table t("", e.path().string());
            t.setReadOnly(true);
            t.open();
            for (t.first(); !t.eof(); t.next())
                for (const FieldDef& f : t.fieldDefs())
                    if (f.type == FieldType::Alpha &&
                        t.field(f.name).asString().find("*zz") != std::string::npos)
                        found.push_back(name + ": " + f.name + "=" + t.field(f.name).asString());
        }
    }
    return found;
}

// The sample unit written beside the sandbox's program, as the build writes it.
void writeSampleBesideProgram(const test::ShellSandbox& box) {
    registerModelClasses();
    registerSourcesClasses();
    WriteSampleUnit(readFile(std::string(RUXA_SOURCE_DIR) + "/samples/ukazka98.txt"), box.programDir);
}

TEST(SampleUnit, OpensFromAReadOnlyProgramFolderAndComputesWithoutAMessage) {
    application();
    test::ShellSandbox box;
    ScriptedDialogs dialogs;
    writeSampleBesideProgram(box);
    const auto program = snapshot(box.programDir);
    ASSERT_TRUE(program.count("CISELNIK/CisDokum.DB"));
    for (const char* file : {"HsPhs.Kdx", "LTPhs.Kdx", "DrKtgPhs.Kdx", "SpecPPhs.Kdx", "CisHsPhs.Kdx"})
        EXPECT_TRUE(program.count(std::string("ukazka/DATA/PHS/") + file)) << file;
    makeReadOnly(box.programDir, true);

    // As the program wires it at start.
    connectShellToTableLayer();
    registerForestUnit();
    registerLoadingWindows();
    registerComputationOutputs();
    StartUpResult started = RunStartUp();
    ASSERT_TRUE(started.proceed) << ::testing::PrintToString(dialogs.texts());
    const std::string copy = UserSampleUnitDataFolder();
    ASSERT_TRUE(glo().ForestUnit);
    TLesniCelek& unit = *glo().ForestUnit->LesniCelek();
    EXPECT_EQ(unit.StoredDataKind(), DataKindFieldData98);
    EXPECT_EQ(unit.adresarObecnychDatLHP, copy);
    EXPECT_EQ(glo().CurrentLhcCode, "999");
    // The header's maximum fellings (total, regeneration, tending) that the title sheet shows.
    EXPECT_EQ((std::vector<int>{unit.GetLHC()->ETAT, unit.GetLHC()->ETAT_TO, unit.GetLHC()->ETAT_TV}),
              (std::vector<int>{750, 650, 100}));
    // The first opening found nothing to change in the copy.
    EXPECT_EQ(changedFiles(snapshot(box.programDir + "ukazka"), snapshot(box.root + "/user/ruxa/ukazka")),
              std::vector<std::string>{});

    // Every compartment, every storey stocked.
    std::vector<int> compartments;
    int storeys = 0;
    unit.RestartLoading();
    for (int guard = 0; guard < 10; ++guard) {
        TOddeleni* odd = unit.GetLHC()->GetOddeleni();
        ASSERT_NE(odd, nullptr);
        compartments.push_back(odd->GetODD());
        for (TElement* d : odd->GetDilecMN()->Elements())
            for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Elements())
                for (TElement* g : static_cast<TPorost*>(p)->GetPorostniSkupinaMN()->Elements())
                    for (TElement* e : static_cast<TPorostniSkupina*>(g)->GetEtazMN()->Elements()) {
                        ++storeys;
                        EXPECT_GT(static_cast<TEtaz*>(e)->ZAKM, 0)
                            << static_cast<TEtaz*>(e)->GetCeleOznaceni();
                    }
        if (unit.IsEndOfData()) break;
        unit.LoadNextCompartment(false);
    }
    EXPECT_EQ(compartments, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(storeys, 6);
    // The management sets of the model files and the decision types of the program's code lists.
    TCiselKadex* root = unit.GetciselKadexOwnEnt();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetCisHsMN()->GetCount(), 4);
    // The management-set folder's model files read as the start reads them.
    std::vector<std::string> missing;
    root->LoadPhsFiles(unit.GetPHSNazev(), &missing);
    EXPECT_TRUE(missing.empty()) << missing.front();
    EXPECT_EQ(root->GetHospSoubPhsMN()->GetCount(), 1);
    EXPECT_EQ(root->GetLesTypPhsMN()->GetCount(), 1);
    EXPECT_EQ(root->GetDrKtgPhsMN()->GetCount(), 1);
    EXPECT_EQ(root->GetSpecPodHSPhsMN()->GetCount(), 0);
    EXPECT_EQ(root->GetCisHsMN()->GetCount(), 4);
    EXPECT_EQ(root->GetLesTypPhsMN()->SlotOfForestType("5K1"), 2);
    // The decision types of the program's code lists.
    root->LoadDecisionTypes(box.programDir + "CISELNIK/CisDokum.DB");
    EXPECT_EQ(root->GetTypRozhodnutiMN()->GetCount(), 3);

    TFVypoc run(unit);
    run.Run();
    EXPECT_TRUE(run.Completed());
    double stock = 0;
    for (int slot = 28; slot <= 127; ++slot)
        if (const TUdajeDrevina* row = run.Udaje->Row(slot)) stock += row->Stock;
    EXPECT_GT(stock, 0);
    // Table 1 puts the stands' 16.50 ha into their category, 10, and into the total row.
    EXPECT_EQ(testing::table1AreaRows(), (std::vector<std::string>{"10 16.500000", "Cel 16.500000"}));
    // The storeys' areas reach the tables by age degree, by species and by rotation.
    EXPECT_NEAR(columnSum("TABULKA2.DB", {"Plo_Por_Jehl", "Plo_Por_List"}, {"Kateg", "C"}, {"Vek_st", "Cel"}),
                16.5, 1e-9);
    EXPECT_GT(columnSum("TABULKA3.DB", {"Celk"}), 0);
    EXPECT_NEAR(columnSum("TABULKA4.DB", {"Por_Plo"}, {"Obmyti", "Cel"}), 16.5, 1e-9);
    // Table 6 gives the acreages of the stand groups and of the non-forest land beside their areas.
    EXPECT_NEAR(columnSum("TABULKA6.DB", {"Porostni_v"}), 16.52, 1e-9);
    EXPECT_NEAR(columnSum("TABULKA6.DB", {"Bezlesi_v"}), 0.15, 1e-9);
    // Every list report has rows: one line per row of each list table, its key columns and values.
    const std::vector<std::pair<const char*, std::vector<const char*>>> lists = {
        {"TBMelDr1.DB", {"Odd", "Dil", "Por", "Skup", "Etaz", "MZD", "MZDDleHS"}},
        {"TBDuvTO.DB", {"Paragraf", "Odd", "Dil", "Por", "Skup", "Etaz", "DuvTO", "PlochTO"}},
        {"TBDuvTO_N.DB", {"Paragraf", "Odd", "Dil", "Por", "Skup", "Etaz", "DuvTO", "PlochTO"}},
        {"TBGenKL.DB", {"Drev", "Odd", "Dil", "Por", "Skup", "GenKl", "PlDrev"}},
        {"TABVYCHO.DB", {"Oddel", "Dilec", "Porost", "PorSk", "Etaz", "Prorez", "Probir", "Naleh", "PocZas"}},
        {"TBHolina.DB", {"Odd", "Dil", "Por", "Skup", "Zp_zal", "PlochZal", "Drev", "Procento", "PlochDrev"}},
        {"TBZalDre.DB", {"DREV", "PlochHol", "PlochVyl", "PlochTez", "ProcPloTez"}},
    };
    std::vector<std::string> listed;
    for (const auto& [file, columns] : lists) {
        db::Table t("RuxaPracovni", file);
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            std::string line = file;
            for (const char* c : columns) line += " " + trim(t.field(c).asString());
            listed.push_back(line);
        }
    }
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "TBMelDr1.DB 1 a 1 1 1 30 25", // over the share its forest type asks
                          "TBMelDr1.DB 3 a 1 1 1 10 25", // short of it
                          "TBDuvTO.DB §31 odstavec 2 3 a 1 1 1 5 0,8",
                          "TBDuvTO.DB §33 odstavec 4 3 a 1 1 1 5 0,8",
                          "TBDuvTO_N.DB §31 odstavec 2 3 a 1 1 1 5 0,8",
                          "TBDuvTO_N.DB §33 odstavec 4 3 a 1 1 1 5 0,8",
                          "TBGenKL.DB SM 1 a 1 1 B 2,94",
                          "TABVYCHO.DB 1 a 2 1 1  2,2 1 2", // thinning at 35 years, twice
                          "TABVYCHO.DB     2 0,55  1 1",    // cleaning in the lower storey
                          "TABVYCHO.DB  b 1 1 1 1,1  1 2",
                          "TBHolina.DB 1 a 2 1 2 0,05   ", // beating up in the lower storey
                          "TBHolina.DB     2  BK 100 0,05",
                          "TBHolina.DB 1 b 1 1 3 1,1   ", // the storey, then its species with shares
                          "TBHolina.DB     3  DB 80 0,88",
                          "TBHolina.DB     3  LP 20 0,22",
                          "TBHolina.DB 2 a 1 1 1 0,3   ", // a clearing afforested
                          "TBHolina.DB     1  BK 70 0,21",
                          "TBHolina.DB     1  JD 30 0,09",
                          "TBZalDre.DB BK 0,21 0,05 0 0",
                          "TBZalDre.DB DB 0 0 0,88 80",
                          "TBZalDre.DB JD 0,09 0 0 0",
                          "TBZalDre.DB LP 0 0 0,22 20",
                      }));
    // Every code the unit holds has its name in the program's code lists.
    EXPECT_EQ(codeMarkers(glo().WorkDir), std::vector<std::string>{});
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    // The results lie in the user's copy; the program folder is as the build left it.
    EXPECT_EQ(upperCase(glo().WorkDir), upperCase(copy + "/Tabulky/"));
    makeReadOnly(box.programDir, false);
    std::vector<std::string> changed = changedFiles(program, snapshot(box.programDir));
    // Root writes through the read-only bits, and qev.ini is written beside the program when the
    // folder lets it be written.
    if (::geteuid() == 0) std::erase(changed, std::string("qev.ini"));
    EXPECT_EQ(changed, std::vector<std::string>{});
    glo().ForestUnit.reset();
}

// A window as the menu test names it: its class and title, which list table 3 shows, and which
// part of the area table a preview shows in areas or acreages.
std::string describe(QWidget* w) {
    std::string d = std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\"";
    if (w == FRuxa3) d += FRuxa3->Detailed ? " podrobné" : " SLHP";
    if (auto* preview = qobject_cast<BandedPreview*>(w)) {
        const std::vector<std::string> texts =
            testing::recordedTexts([preview](QPainter& canvas) { preview->DrawPageOn(canvas, 0); });
        for (const char* part : {"-  levá strana", "-  pravá strana", "Sumář plochové tabulky"})
            if (testing::hasText(texts, part)) d += std::string(" ") + part;
        if (FPloRep1) d += ", " + FPloRep1->SQRLabel66;
    }
    return d;
}

// The sample written beside the program and the program wired to it as its main wires it: the
// table layer, the forest unit, the result views, the computation and its outputs; then its
// windows made, not yet shown.
std::unique_ptr<ShellWindows> startProgramOnSample(const test::ShellSandbox& box) {
    writeSampleBesideProgram(box);
    test::wireShellAsTheProgramDoes();
    return CreateShellWindows();
}

// Shows the main window as the program starts it and runs "Výpočet pro všechny sestavy": false when
// the window does not show or a step gives a message.
bool showAndCompute(TFRuxaMn& main, const ScriptedDialogs& dialogs) {
    if (!main.FormShow()) return false;
    main.menuItem(QStringLiteral("Tabulka11"))->trigger();
    return dialogs.texts().empty();
}

// What one menu item opened: each window it showed (a modal one is read and closed while it
// runs), then the messages it gave. Every window is closed again.
std::vector<std::string> openItem(TFRuxaMn& main, const std::string& item, ScriptedDialogs& dialogs) {
    std::set<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) before.insert(w);
    std::vector<std::string> seen;
    QObject guard;
    QTimer::singleShot(0, &guard, [&seen] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen.push_back(describe(modal));
            modal->reject();
        }
    });
    dialogs.events.clear();
    QAction* action = main.menuItem(QString::fromStdString(item));
    if (!action) return {"no menu item " + item};
    action->trigger();
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.count(w) && !qobject_cast<QMenu*>(w)) {
            seen.push_back(describe(w));
            w->close();
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const std::string& text : dialogs.texts()) seen.push_back(text);
    return seen;
}

// Every view item of the main menu, as the program wires it: before the computation each answers
// as for tables not computed, after it each opens its own window.
TEST(SampleUnit, EveryMenuItemOpensItsView) {
    application();
    test::ShellSandbox box;
    ScriptedDialogs dialogs;
    std::unique_ptr<ShellWindows> windows = startProgramOnSample(box);
    TFRuxaMn& main = *windows->mainWindow;
    ASSERT_TRUE(main.FormShow()) << ::testing::PrintToString(dialogs.texts());

    struct Case {
        std::string item;
        std::string window;       // what it opens once computed
        std::string submenu = {}; // the hidden submenu whose opening chooses areas or acreages
    };
    const std::string unit = " \"Ukázkový celek\"";
    const std::string areaTable = "ruxa::BandedPreview \"PLochová tabulka\" ";
    const std::vector<Case> cases = {
        {"Tabulka12", "ruxa::TFRuxa1D" + unit},
        {"Tabulka22", "ruxa::TFRuxa2D" + unit},
        {"SLHP1", "ruxa::TFRuxa3D" + unit},
        {"Detail1", "ruxa::TFRuxa3DDet" + unit},
        {"Tabulka42", "ruxa::TFRuxa4D" + unit},
        {"Tabulka52", "ruxa::TFRuxa5D" + unit},
        {"Tabulka62", "ruxa::TFRuxa6D" + unit},
        {"Meldreviny1", "ruxa::TFMelDrevD \"Zastoupení melioračních dřevin - Ukázkový celek\""},
        {"Do80let2", "ruxa::TFDuvTez \"Mimořádné těžby - Ukázkový celek\""},
        {"Pedpotkemobnovy1", "ruxa::TFDuvTez_N \"Mimořádné těžby - Ukázkový celek\""},
        {"Zalesnn2", "ruxa::TFHolina \"Zalesnění - Ukázkový celek\""},
        {"Genetickklasifikace2", "ruxa::TFGenKlas \"Genetická klasifikace - Ukázkový celek\""},
        {"Minimlnrozsahvchovydo40letvpis3", "ruxa::TFTVychod" + unit},
        {"Tabulka03", "ruxa::TFRuxa0" + unit},
        {"Tabulka13", "ruxa::TFRuxa1" + unit},
        {"Tabulka23", "ruxa::TFRuxa2" + unit},
        {"SLHP", "ruxa::TFRuxa3" + unit + " SLHP"},
        {"Podrobn1", "ruxa::TFRuxa3" + unit + " podrobné"},
        {"Tabulka43", "ruxa::TFRuxa4" + unit},
        {"Tabulka53", "ruxa::TFRuxa5" + unit},
        {"Tabulka63", "ruxa::TFSestCanvas \"LHP - Tabulka 6\""},
        {"T1", "ruxa::TFRuxaEt" + unit},
        {"MZDMalo", "ruxa::TFSestCanvas \"LHP - Meliorační dřeviny s nedodrženým podílem\""},
        {"MZDMoc", "ruxa::TFSestCanvas \"LHP - Meliorační dřeviny s překročeným podílem\""},
        {"Do80let1", "ruxa::TFSestCanvas \"LHP - Odchylky těžby obnovní\""},
        {"Pedpotkemobnovy2", "ruxa::TFSestCanvas \"LHP - Odchylky těžby obnovní včetně neum. těžeb\""},
        {"Zalesnn3", "ruxa::TFSestCanvas \"LHP - Plánované zalesnění\""},
        {"Holiny1", "ruxa::TFSestCanvas \"LHP - Zalesnění holin \""},
        {"Vylepen1", "ruxa::TFSestCanvas \"LHP - Plánované vylepšení\""},
        {"Ztby1", "ruxa::TFSestCanvas \"LHP - Zalesnění z umístěné těžby\""},
        {"Podevinch1", "ruxa::TFSestCanvas \"LHP - Zalesnění po dřevinách \""},
        {"Genetickklasifikace3", "ruxa::TFSestCanvas \"LHP - Fenotypové třídy\""},
        {"Minimlnrozsahvchovydo40letvpis2", "ruxa::TFSestCanvas \"LHP - Výchova do 40 let\""},
        {"levstrana2", areaTable + "-  levá strana, Porostní plocha", "Plochovtabulkaplochy1"},
        {"pravstrana2", areaTable + "-  pravá strana, Porostní plocha", "Plochovtabulkaplochy1"},
        {"Sum2", areaTable + "Sumář plochové tabulky, Porostní plocha", "Plochovtabulkaplochy1"},
        {"levstrana1", areaTable + "-  levá strana, Porostní výměra", "Plochovtabulka2"},
        {"pravstrana1", areaTable + "-  pravá strana, Porostní výměra", "Plochovtabulka2"},
        {"Sum1", areaTable + "Sumář plochové tabulky, Porostní výměra", "Plochovtabulka2"},
    };
    auto open = [&](const Case& c) {
        if (!c.submenu.empty())
            Q_EMIT main.menuItem(QString::fromStdString(c.submenu))->menu()->aboutToShow();
        return openItem(main, c.item, dialogs);
    };
    for (const Case& c : cases)
        EXPECT_EQ(open(c), std::vector<std::string>{"Dosud nebyl proveden výpočet !!!"}) << c.item;

    dialogs.events.clear();
    main.menuItem(QStringLiteral("Tabulka11"))->trigger();
    ASSERT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    for (const Case& c : cases) EXPECT_EQ(open(c), std::vector<std::string>{c.window}) << c.item;

    windows.reset();
    glo().ForestUnit.reset();
}

// The outline flag as the planner sets it: ticked in the main window, stored in the unit's header by
// the computation, and shown ticked at the next start.
TEST(SampleUnit, TheOutlineTickedInTheMainWindowOutlivesAComputationAndARestart) {
    application();
    test::ShellSandbox box;
    ScriptedDialogs dialogs;
    std::unique_ptr<ShellWindows> windows = startProgramOnSample(box);
    ASSERT_TRUE(windows->mainWindow->FormShow()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_FALSE(windows->mainWindow->Osnova->isChecked());

    windows->mainWindow->Osnova->click();
    windows->mainWindow->menuItem(QStringLiteral("Tabulka11"))->trigger();
    ASSERT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    auto storedOutline = [] {
        db::Table header("", UserSampleUnitDataFolder() + "/LHC.DB");
        header.setReadOnly(true);
        header.open();
        header.first();
        return header.hasField("LHO") ? header.field("LHO").asString() : std::string("no LHO");
    };
    EXPECT_EQ(storedOutline(), "A");

    windows.reset();
    glo().ForestUnit.reset();
    windows = CreateShellWindows();
    ASSERT_TRUE(windows->mainWindow->FormShow()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_TRUE(windows->mainWindow->Osnova->isChecked());
    EXPECT_TRUE(glo().OsnovaFlag);
    windows.reset();
    glo().ForestUnit.reset();
}

// The language of a computation is the one qev.ini names: the run sets the shell's flag, writes
// it to Ruxa.ini, and the drawn tables opened after it speak it with their species, also the tabs
// of a table-2 form made before the run.
TEST(SampleUnit, AGermanRunDrawsItsTablesInGerman) {
    application();
    test::ShellSandbox box;
    ScriptedDialogs dialogs;
    std::unique_ptr<ShellWindows> windows = startProgramOnSample(box);
    TFRuxaMn& main = *windows->mainWindow;
    ASSERT_TRUE(showAndCompute(main, dialogs)) << ::testing::PrintToString(dialogs.texts());
    ASSERT_FALSE(glo().GermanCaptions);
    main.menuItem(QStringLiteral("Tabulka23"))->trigger();
    ASSERT_TRUE(FRuxa2);
    EXPECT_EQ(FRuxa2->TabbedNotebook1->tabText(0).toStdString(), "Les hospodářský");
    IniFile(qevIniPathForWrite()).writeString("Sestavy", "Jazyk", " Nemecky ");

    main.menuItem(QStringLiteral("Tabulka11"))->trigger();
    ASSERT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(IniFile(RuxaIniPath()).readString("Sestavy", "jazyk"), "nemecky");
    EXPECT_TRUE(glo().GermanCaptions);
    main.menuItem(QStringLiteral("Tabulka13"))->trigger();
    ASSERT_TRUE(FRuxa1);
    const std::vector<std::string> table1 =
        testing::recordedTexts([](QPainter& c) { FRuxa1->DrawTable1(c); });
    EXPECT_TRUE(testing::hasText(table1, "Tabelle: 1")) << ::testing::PrintToString(table1);
    main.menuItem(QStringLiteral("SLHP"))->trigger();
    ASSERT_TRUE(FRuxa3);
    const std::vector<std::string> table3 =
        testing::recordedTexts([](QPainter& c) { FRuxa3->DrawPage(c, 0); });
    EXPECT_TRUE(testing::hasText(table3, "Bestandesfläche nach den Holzarten und Altesstufen"))
        << ::testing::PrintToString(table3);
    EXPECT_FALSE(testing::hasText(table3, "Porostní plocha podle dřevin a věkových stupňů"));
    EXPECT_TRUE(testing::hasText(table3, "Fichte")) << ::testing::PrintToString(table3);
    main.menuItem(QStringLiteral("Tabulka23"))->trigger();
    ASSERT_TRUE(FRuxa2);
    EXPECT_EQ(FRuxa2->TabbedNotebook1->tabText(0).toStdString(), "Wirtschaftswald");
    EXPECT_EQ(FRuxa2->TabbedNotebook1->tabText(3).toStdString(), "gesamt");
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    windows.reset();
    glo().ForestUnit.reset();
}

// A workbook that cannot be written once the last result table is: its own write fails on a full
// disk at the last sheet. The run says the tables are complete and records nothing, and its tables
// equal those of the run before, which wrote the workbook.
TEST(SampleUnit, AWorkbookFailingAfterTheLastTableIsToldWithTheTablesComplete) {
    application();
    test::ShellSandbox box;
    ScriptedDialogs dialogs;
    std::unique_ptr<ShellWindows> windows = startProgramOnSample(box);
    TFRuxaMn& main = *windows->mainWindow;
    ASSERT_TRUE(main.FormShow()) << ::testing::PrintToString(dialogs.texts());
    glo().Options.CBDoExceku = true;
    main.menuItem(QStringLiteral("Tabulka11"))->trigger();
    ASSERT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    const std::string work = resolvePath(glo().WorkDir).value_or("");
    const std::map<std::string, std::string> written = test::resultTableRows(work);
    ASSERT_FALSE(written.empty());

    // The program's export, the disk full from the last sheet's hand-over on.
    struct FullAtTheLastSheet : ComputationExport {
        ComputationExport& real;
        explicit FullAtTheLastSheet(ComputationExport& e) : real(e) {}
        void WriteXlsTable2(const AgeDegreeSumBlocks& d) override { real.WriteXlsTable2(d); }
        void WriteXlsTable3(const Table3Sums& d) override { real.WriteXlsTable3(d); }
        void WriteXlsTable4(const RotationRowList& d) override { real.WriteXlsTable4(d); }
        void WriteXlsTable5(const Table5Sums& d) override { real.WriteXlsTable5(d); }
        void WriteXlsTable6(const CadastreRowList& d) override { real.WriteXlsTable6(d); }
        void WriteXlsTable1(const CategoryRowList& d) override { real.WriteXlsTable1(d); }
        void WriteXlsFellingIndicators(const EtatSumBlocks& d) override {
            file_faults::failFromNth(file_faults::Op::Rename, 1, ENOSPC);
            real.WriteXlsFellingIndicators(d);
        }
        void CloseXlsForm() override { real.CloseXlsForm(); }
        void BuildRtfReports(const std::string& f, const std::string& n, const std::string& v) override {
            real.BuildRtfReports(f, n, v);
        }
    };
    ComputationExport* program = computationExport();
    ASSERT_TRUE(program);
    FullAtTheLastSheet full(*program);
    setComputationExport(&full);
    main.menuItem(QStringLiteral("Tabulka11"))->trigger();
    file_faults::reset();
    setComputationExport(program);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{compute_messages::TablesCompleteNotRecorded(
                                   platform_messages::WorkbookNotWritten(joinPath(work, "Tabulky.xlsx"),
                                                                         platform_messages::DiskFull()))});
    EXPECT_EQ(IniFile(RuxaIniPath()).readString("Vypoctene LHC", "A1_LHC_KOD"), "");
    EXPECT_EQ(test::resultTableRows(work), written);
    windows.reset();
    glo().ForestUnit.reset();
}

// The 32e choice as the planner ticks it in the options: stored by a complete computation, kept
// by a run that fails, and ticked again at the next start. The complete run's writers, in the
// working folder as the shell spells it (upper-cased), remove what killed writers of a table, an
// RTF report and a workbook left there.
TEST(SampleUnit, The32eChoiceOutlivesAFailedRunAndARestart) {
    application();
    test::ShellSandbox box;
    ScriptedDialogs dialogs;
    std::unique_ptr<ShellWindows> windows = startProgramOnSample(box);
    ASSERT_TRUE(windows->mainWindow->FormShow()) << ::testing::PrintToString(dialogs.texts());
    const std::string work = glo().WorkDir;
    const std::string onDisk = resolvePath(work).value_or("");
    ASSERT_NE(onDisk, "");
    ASSERT_NE(excludeTrailingSeparator(work), onDisk); // spelt in another case than on disk
    const char* const killed[] = {"TABULKA2.DB.tmp-Ab12Cd", "SMelDr.rtf.tmp-Ef34Gh",
                                  "Tabulky.xlsx.tmp-Ij56Kl"};
    for (const char* name : killed) std::ofstream(onDisk + "/" + name) << "half";
    auto temporaries = [&] {
        std::vector<std::string> out;
        for (const std::string& name : listFolder(onDisk))
            if (name.find(".tmp") != std::string::npos) out.push_back(name);
        return out;
    };

    windows->optionsForm->CB32eInd->setChecked(true);
    glo().Options.CB32eInd = true;
    windows->mainWindow->menuItem(QStringLiteral("Tabulka11"))->trigger();
    ASSERT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(temporaries(), std::vector<std::string>{});

    // A run whose table writers fail from the tenth rename on.
    file_faults::failFromNth(file_faults::Op::Rename, 10, EIO);
    windows->mainWindow->menuItem(QStringLiteral("Tabulka11"))->trigger();
    file_faults::reset();
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_NE(dialogs.texts().front().find("Výsledné tabulky nejsou úplné"), std::string::npos)
        << ::testing::PrintToString(dialogs.texts());

    windows.reset();
    glo().ForestUnit.reset();
    glo().Options.CB32eInd = false;
    windows = CreateShellWindows();
    ASSERT_TRUE(windows->mainWindow->FormShow());
    EXPECT_TRUE(windows->optionsForm->CB32eInd->isChecked());
    EXPECT_TRUE(glo().Options.CB32eInd);
    windows.reset();
    glo().ForestUnit.reset();
}

// The grid of table 5 and its drawn page read the table at once: the page opened beside the grid
// shows every row the grid shows.
TEST(SampleUnit, TheDrawnPageOfTable5OpensBesideItsGrid) {
    application();
    test::ShellSandbox box;
    ScriptedDialogs dialogs;
    std::unique_ptr<ShellWindows> windows = startProgramOnSample(box);
    TFRuxaMn& main = *windows->mainWindow;
    ASSERT_TRUE(showAndCompute(main, dialogs)) << ::testing::PrintToString(dialogs.texts());

    main.menuItem(QStringLiteral("Tabulka52"))->trigger();
    main.menuItem(QStringLiteral("Tabulka53"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    ASSERT_TRUE(FRuxa5D && FRuxa5);
    ASSERT_TRUE(FRuxa5D->isVisible() && FRuxa5->isVisible());
    LiveQuery& grid = FRuxa5D->GridModel->query();
    ASSERT_TRUE(grid.active());
    ASSERT_GT(grid.rowCount(), 1);
    const std::map<std::string, int> forms = {{"Vys", 0}, {"Niz", 1}, {"Str", 2}, {"Cel", 3}};
    for (int r = 0; r < grid.rowCount(); ++r) {
        const std::string category = std::get<std::string>(grid.value(r, 0));
        const std::string form = std::get<std::string>(grid.value(r, 1));
        const size_t c = category == "C" ? 3 : size_t(std::stoi(category) - 1);
        const Table5Cell& cell =
            forms.count(form) ? FRuxa5->Cells.grid[c][size_t(forms.at(form))] : FRuxa5->Cells.selection[c];
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(cell[size_t(v)], std::get<double>(grid.value(r, v + 2))) << category << form << v;
    }

    FRuxa5->close();
    FRuxa5D->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows.reset();
    glo().ForestUnit.reset();
}

// The recomputation closes the drawn reports by their class and then the views that the program
// registered a close for: the forms of tables 1 to 6, the list grids and the tending list. The
// other views stay.
TEST(SampleUnit, TheRecomputationClosesTheTablesAndReportsAndLeavesTheOtherViews) {
    application();
    test::ShellSandbox box;
    ScriptedDialogs dialogs;
    std::unique_ptr<ShellWindows> windows = startProgramOnSample(box);
    TFRuxaMn& main = *windows->mainWindow;
    ASSERT_TRUE(showAndCompute(main, dialogs)) << ::testing::PrintToString(dialogs.texts());

    struct Case {
        std::string item;
        bool closed;
    };
    const std::vector<Case> cases = {
        {"Tabulka12", true},
        {"Tabulka13", true},
        {"Tabulka22", true},
        {"Tabulka23", true},
        {"SLHP1", true},
        {"SLHP", true},
        {"Tabulka42", true},
        {"Tabulka43", true},
        {"Tabulka52", true},
        {"Tabulka53", true},
        {"Tabulka62", true},
        {"Tabulka63", true},
        {"Meldreviny1", true},
        {"Do80let2", true},
        {"Pedpotkemobnovy1", true},
        {"Zalesnn2", true},
        {"Genetickklasifikace2", true},
        {"Minimlnrozsahvchovydo40letvpis3", true},
        {"Minimlnrozsahvchovydo40letvpis2", true},
        {"MZDMalo", true},
        {"Tabulka03", false},
        {"T1", false},
    };
    std::set<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) before.insert(w);
    std::map<QWidget*, std::string> opened; // each window with the item that opened it
    for (const Case& c : cases) {
        main.menuItem(QString::fromStdString(c.item))->trigger();
        QApplication::processEvents();
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.count(w) && !opened.count(w) && !qobject_cast<QMenu*>(w))
                opened[w] = c.item, ++shown;
        EXPECT_EQ(shown, 1) << c.item;
    }
    ASSERT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());

    main.menuItem(QStringLiteral("Tabulka11"))->trigger();
    QApplication::processEvents();
    std::set<std::string> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (opened.count(w) && w->isVisible()) open.insert(opened[w]);
    for (const Case& c : cases) EXPECT_EQ(open.count(c.item), c.closed ? 0u : 1u) << c.item;
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());

    for (QWidget* w : QApplication::topLevelWidgets())
        if (opened.count(w) && w->isVisible()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows.reset();
    glo().ForestUnit.reset();
}

// The program started on the sample with its tables computed; its windows go at the end.
class ComputedSample : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        windows = startProgramOnSample(box);
        ASSERT_TRUE(showAndCompute(*windows->mainWindow, dialogs))
            << ::testing::PrintToString(dialogs.texts());
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows.reset();
        glo().ForestUnit.reset();
    }
    test::ShellSandbox box;
    ScriptedDialogs dialogs;
    std::unique_ptr<ShellWindows> windows;
};

// Gives every empty cell of every table in the folder a value of its field's type (key fields
// stay as they are).
void fillEmptyCells(const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder)) {
        if (upperCase(e.path().extension().string()) != ".DB") continue;
        db::Table t("", e.path().string());
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            for (int i = t.keyFieldCount(); i < t.fieldCount(); ++i) {
                db::Field f = t.fieldAt(i);
                if (!f.isNull()) continue;
                switch (f.type()) {
                case FieldType::Alpha:
                    f.setString("x");
                    break;
                case FieldType::Short:
                case FieldType::Long:
                    f.setInteger(7);
                    break;
                case FieldType::Number:
                    f.setFloat(1.25);
                    break;
                case FieldType::Logical:
                    f.setBoolean(true);
                    break;
                default:
                    break;
                }
            }
            t.post();
        }
        t.close();
    }
}

// Whether a grid cell's text shows the value by its field's type: texts as they stand, whole
// numbers and logicals exactly, numbers to the decimals the cell shows.
bool showsValue(const QString& shown, const Value& v, const FieldDef& def) {
    const std::string text = shown.toStdString();
    if (isNull(v)) return text.empty();
    switch (def.type) {
    case FieldType::Alpha:
        return std::holds_alternative<std::string>(v) && text == std::get<std::string>(v);
    case FieldType::Short:
    case FieldType::Long:
        return std::holds_alternative<int64_t>(v) && text == std::to_string(std::get<int64_t>(v));
    case FieldType::Logical:
        return std::holds_alternative<bool>(v) && text == (std::get<bool>(v) ? "True" : "False");
    case FieldType::Number: {
        const std::optional<double> number = parseNumber(text);
        const size_t comma = text.find_first_of(",.");
        const int decimals = comma == std::string::npos ? 0 : int(text.size() - comma - 1);
        return number && std::holds_alternative<double>(v) &&
               std::fabs(*number - std::get<double>(v)) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
    }
    default:
        return false;
    }
}

// Every page of every grid of the "Databáze" menu on the computed sample, every table holding a
// value in every column: each cell shows its table's value, and an editor opened on each cell and
// left with Enter writes nothing, so every table file stays as it was.
TEST_F(ComputedSample, TheDatabaseGridsShowEveryValueAndAnEditThatChangesNothingWritesNothing) {
    TFRuxaMn& main = *windows->mainWindow;
    const std::string work = resolvePath(glo().WorkDir).value_or(glo().WorkDir);
    fillEmptyCells(work);
    const Snapshot before = snapshot(work);

    const char* const items[] = {"Tabulka12",
                                 "Tabulka22",
                                 "SLHP1",
                                 "Detail1",
                                 "Tabulka42",
                                 "Tabulka52",
                                 "Tabulka62",
                                 "Meldreviny1",
                                 "Do80let2",
                                 "Pedpotkemobnovy1",
                                 "Zalesnn2",
                                 "Genetickklasifikace2",
                                 "Minimlnrozsahvchovydo40letvpis3"};
    std::set<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown.insert(w);
    for (const char* item : items) {
        SCOPED_TRACE(item);
        main.menuItem(QString::fromLatin1(item))->trigger();
        QApplication::processEvents();
        QWidget* form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !shown.count(w) && !qobject_cast<QMenu*>(w)) form = w;
        ASSERT_TRUE(form);
        const QList<QTableView*> grids = form->findChildren<QTableView*>();
        ASSERT_FALSE(grids.isEmpty());
        int cells = 0;
        for (QTableView* grid : grids) {
            auto* model = qobject_cast<ResultGridModel*>(grid->model());
            ASSERT_TRUE(model);
            LiveQuery& query = model->query();
            ASSERT_TRUE(query.active());
            for (int r = 0; r < query.rowCount(); ++r)
                for (int c = 0; c < query.columnCount(); ++c) {
                    ++cells;
                    const QModelIndex index = model->index(r, c);
                    const FieldDef* def = query.fieldDef(c);
                    ASSERT_TRUE(def);
                    const QString text = model->data(index, Qt::DisplayRole).toString();
                    EXPECT_TRUE(showsValue(text, query.value(r, c), *def))
                        << grid->objectName().toStdString() << " " << def->name << " row " << r << ": \""
                        << text.toStdString() << "\"";
                    // Opened and left as it was.
                    grid->setCurrentIndex(index);
                    grid->edit(index);
                    QWidget* editor = grid->indexWidget(index);
                    ASSERT_TRUE(editor) << def->name;
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(editor, &enter);
                    QApplication::processEvents();
                }
        }
        EXPECT_GT(cells, 0);
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(changedFiles(before, snapshot(work)), std::vector<std::string>{});
}

// The file of `name` in the folder, found as the program finds it (in any letter case).
std::string tableFileIn(const std::string& folder, const std::string& name) {
    for (const auto& e : fs::directory_iterator(folder))
        if (upperCase(e.path().filename().string()) == upperCase(name)) return e.path().string();
    return folder + "/" + name;
}

// The table layer's errors that a planner meets on the computed sample, each told in Czech by the
// table's file name with what to do: a taken key typed into a grid, a table another user holds
// when its grid opens (the grid stays without data), a damaged table opened from the menu (no
// grid opens), and a code list that another program wrote while the table window had it open.
TEST_F(ComputedSample, TheTableLayersErrorsAreToldInCzechByTheTablesName) {
    TFRuxaMn& main = *windows->mainWindow;
    const std::string work = resolvePath(glo().WorkDir).value_or(glo().WorkDir);
    auto visibleForms = [] {
        std::set<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QMenu*>(w)) out.insert(w);
        return out;
    };
    auto open = [&](const char* item) {
        main.menuItem(QString::fromLatin1(item))->trigger();
        QApplication::processEvents();
    };
    auto closeAll = [&](const std::set<QWidget*>& before) {
        for (QWidget* w : visibleForms())
            if (!before.count(w)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    struct Case {
        const char* name;
        std::function<std::string()> provoke; // returns the text the planner is to be told
    };
    const std::vector<Case> cases = {
        {"a taken key in a grid",
         [&] {
             open("Zalesnn2");
             if (!FHolina) return std::string("no form");
             auto* grid = FHolina->findChild<QTableView*>(QStringLiteral("DB_DrevZal"));
             auto* model = grid ? qobject_cast<ResultGridModel*>(grid->model()) : nullptr;
             if (!model || model->rowCount() < 2) return std::string("no two species");
             int drev = -1;
             for (int c = 0; c < model->columnCount(); ++c)
                 if (model->query().fieldDef(c)->name == "DREV") drev = c;
             const QVariant taken = model->data(model->index(1, drev), Qt::EditRole);
             EXPECT_FALSE(model->setData(model->index(0, drev), taken, Qt::EditRole));
             return platform_messages::TableKeyViolation(
                 fs::path(tableFileIn(work, "TBZalDre.DB")).filename().string());
         }},
        {"a table another user holds",
         [&] {
             db::Table other("", tableFileIn(work, "TBDuvTO.DB"));
             other.open();
             open("Do80let2");
             EXPECT_TRUE(FDuvTez && FDuvTez->isVisible());
             return platform_messages::TableBusy(fs::path(other.path()).filename().string());
         }},
        {"a damaged table from the menu",
         [&] {
             const std::string file = tableFileIn(work, "TABULKA1.DB");
             writeFileAtomic(file, readFile(file).substr(0, 0x60));
             const std::set<QWidget*> before = visibleForms();
             open("Tabulka12");
             EXPECT_EQ(visibleForms(), before); // no empty grid
             EXPECT_FALSE(FRuxa1D);
             // What is wrong, in Czech: the file ends inside its header.
             return platform_messages::TableDamaged(fs::path(file).filename().string(),
                                                    platform_messages::TableTruncated());
         }},
        // The typed rows are not stored, and the file stays as the other program wrote it.
        {"a code list written by another program meanwhile",
         [&] {
             const std::string file = work + "/ORGUR1.DB";
             db::Table::createTable(
                 "", file, {FieldDef{"KOD", FieldType::Long, 0}, FieldDef{"POPIS", FieldType::Alpha, 20}}, 1);
             TableData theirs;
             {
                 db::Table t("", file);
                 t.open();
                 TTabulkaForm form;
                 form.SetTable(&t);
                 QAbstractItemModel& m = *form.DBGrid1->model();
                 m.setData(m.index(0, 0), QStringLiteral("5"), Qt::EditRole);
                 m.setData(m.index(0, 1), QStringLiteral("Správa Jih"), Qt::EditRole);
                 theirs = readParadoxTable(file);
                 theirs.records = {{int64_t(1), std::string("Cizí")}};
                 writeParadoxTable(file, theirs);
                 form.accept();
             }
             EXPECT_EQ(readParadoxTable(file).records, theirs.records);
             return sources_messages::TableRowsNotStoredChangedElsewhere("ORGUR1.DB");
         }},
        // Told by the table's file name with what to do, and the cell shows the stored value.
        {"a read-only table edited in a grid",
         [&] {
             open("Do80let2");
             if (!FDuvTez) return std::string("no form");
             auto* grid = FDuvTez->findChild<QTableView*>(QStringLiteral("DB_DuvTezb"));
             auto* model = grid ? qobject_cast<ResultGridModel*>(grid->model()) : nullptr;
             if (!model || model->rowCount() < 1) return std::string("no row");
             int column = -1;
             for (int c = 0; c < model->columnCount() && column < 0; ++c)
                 if (model->flags(model->index(0, c)) & Qt::ItemIsEditable &&
                     model->query().fieldDef(c)->type == FieldType::Alpha &&
                     model->query().fieldDef(c)->size >= 2)
                     column = c; // wide enough for the text changed
             if (column < 0) return std::string("no text column");
             const std::string file = tableFileIn(work, "TBDuvTO.DB");
             const std::string before = readFile(file);
             const QModelIndex cell = model->index(0, column);
             const QVariant stored = model->data(cell, Qt::EditRole);
             const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
             fs::permissions(file, write, fs::perm_options::remove);
             EXPECT_FALSE(model->setData(cell, stored.toString() + "X", Qt::EditRole));
             fs::permissions(file, write, fs::perm_options::add);
             EXPECT_EQ(model->data(cell, Qt::EditRole), stored);
             EXPECT_EQ(readFile(file), before);
             return platform_messages::TableReadOnly(file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<QWidget*> before = visibleForms();
        dialogs.events.clear();
        const std::string told = c.provoke();
        ASSERT_EQ(dialogs.texts().size(), 1u) << ::testing::PrintToString(dialogs.texts());
        EXPECT_EQ(dialogs.texts()[0].substr(0, told.size()), told);
        closeAll(before);
    }
}

// The grid of the felling reasons (TBDuvTO.DB) of the "Databáze" menu, opened from the menu, and
// the column of `field` in it (-1 when it has none).
ResultGridModel* openFellingReasonsGrid(TFRuxaMn& main) {
    main.menuItem(QStringLiteral("Do80let2"))->trigger();
    QApplication::processEvents();
    if (!FDuvTez) return nullptr;
    auto* grid = FDuvTez->findChild<QTableView*>(QStringLiteral("DB_DuvTezb"));
    return grid ? qobject_cast<ResultGridModel*>(grid->model()) : nullptr;
}
int columnOf(ResultGridModel& model, const std::string& field) {
    for (int c = 0; c < model.columnCount(); ++c)
        if (upperCase(model.query().fieldDef(c)->name) == upperCase(field)) return c;
    return -1;
}
// How many records of the table file hold `text` in some field.
int recordsHolding(const std::string& file, const std::string& text) {
    int n = 0;
    for (const Record& r : readParadoxTable(file).records)
        n += std::any_of(r.begin(), r.end(), [&](const Value& v) {
            return std::holds_alternative<std::string>(v) && std::get<std::string>(v) == text;
        });
    return n;
}

// A grid edit whose write fails (no space at the write of the file or at its rename, or the file
// written by another program meanwhile) is told by the table's file name with the change not
// stored; the grid and the disk show the stored value, and neither a later edit of another row nor
// the grid's close writes the refused one (after another program's write, the later edit is
// refused too).
TEST_F(ComputedSample, AGridEditWhoseWriteFailsIsUndoneAndNeverWrittenLater) {
    TFRuxaMn& main = *windows->mainWindow;
    const std::string work = resolvePath(glo().WorkDir).value_or(glo().WorkDir);
    const std::string file = tableFileIn(work, "TBDuvTO.DB");
    const std::string noSpace =
        platform_messages::TableNotWritten("TBDuvTO.DB", platform_messages::DiskFull()) + " " +
        views_messages::ChangeNotStoredText();
    struct Case {
        const char* name;
        std::function<void()> provoke;
        std::string told;
        bool laterEditStored;
    };
    const std::vector<Case> cases = {
        {"no space at the write", [] { file_faults::failNth(file_faults::Op::Write, 1, ENOSPC); }, noSpace,
         true},
        {"no space at the rename", [] { file_faults::failNth(file_faults::Op::Rename, 1, ENOSPC); }, noSpace,
         true},
        {"another program wrote the table", [&] { writeParadoxTable(file, readParadoxTable(file)); },
         platform_messages::TableChangedElsewhere("TBDuvTO.DB") + " " + views_messages::ChangeNotStoredText(),
         false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString refused = QStringLiteral("F%1").arg(++round), later = QStringLiteral("G%1").arg(round);
        ResultGridModel* model = openFellingReasonsGrid(main);
        ASSERT_TRUE(model);
        ASSERT_GE(model->rowCount(), 2);
        // A text column outside the key, wide enough for the typed texts.
        int column = -1;
        for (int col = model->query().columnCount() - 1; col >= 0 && column < 0; --col) {
            const FieldDef& def = *model->query().fieldDef(col);
            if (def.type == FieldType::Alpha && def.size >= 2 &&
                (model->flags(model->index(0, col)) & Qt::ItemIsEditable))
                column = col;
        }
        ASSERT_GE(column, 0);
        const QModelIndex cell = model->index(0, column), other = model->index(1, column);
        const QVariant stored = model->data(cell, Qt::EditRole);
        dialogs.events.clear();
        c.provoke();
        const std::string before = readFile(file);
        EXPECT_FALSE(model->setData(cell, refused, Qt::EditRole));
        file_faults::reset();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.told});
        EXPECT_EQ(model->data(cell, Qt::EditRole), stored);
        EXPECT_EQ(readFile(file), before);

        EXPECT_EQ(model->setData(other, later, Qt::EditRole), c.laterEditStored);
        EXPECT_EQ(model->data(cell, Qt::EditRole), stored);
        EXPECT_EQ(recordsHolding(file, later.toStdString()), c.laterEditStored ? 1 : 0);
        FDuvTez->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(recordsHolding(file, refused.toStdString()), 0);
        EXPECT_EQ(recordsHolding(file, later.toStdString()), c.laterEditStored ? 1 : 0);
        EXPECT_EQ(dialogs.texts().size(), c.laterEditStored ? 1u : 2u)
            << ::testing::PrintToString(dialogs.texts());
    }
}

// A one-letter field of a grid (Dil) takes one letter in its editor: typed eleven digits, the
// editor holds the first and the table stores it; a longer text given the grid is refused, not cut.
TEST_F(ComputedSample, AGridsTextEditorTakesNoMoreLettersThanItsFieldHolds) {
    TFRuxaMn& main = *windows->mainWindow;
    ResultGridModel* model = openFellingReasonsGrid(main);
    ASSERT_TRUE(model);
    auto* grid = FDuvTez->findChild<QTableView*>(QStringLiteral("DB_DuvTezb"));
    const int dil = columnOf(*model, "Dil");
    ASSERT_GE(dil, 0);
    ASSERT_EQ(model->query().fieldDef(dil)->size, 1);
    const QModelIndex cell = model->index(0, dil);
    const QVariant stored = model->data(cell, Qt::EditRole);

    EXPECT_FALSE(model->setData(cell, QStringLiteral("99999999999"), Qt::EditRole));
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{views_messages::RefusedCellText("99999999999", FieldType::Alpha)});
    EXPECT_EQ(model->data(cell, Qt::EditRole), stored);

    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    ASSERT_TRUE(editor);
    editor->selectAll();
    for (int i = 0; i < 11; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
        QApplication::sendEvent(editor, &key);
    }
    EXPECT_EQ(editor->text(), QStringLiteral("9"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    EXPECT_EQ(model->data(cell, Qt::DisplayRole).toString(), QStringLiteral("9"));
    EXPECT_EQ(dialogs.texts().size(), 1u) << ::testing::PrintToString(dialogs.texts());
    FDuvTez->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A printer that cannot start a job, as on a machine without one: each print says so and leaves
// the printer as it was, and the print of all tables says it once and stops.
TEST_F(ComputedSample, APrinterThatCannotStartIsToldAtEachPrintAndEndsThePrintOfAllTables) {
    TFRuxaMn& main = *windows->mainWindow;
    // A PDF printer without a file: its start fails, and it still tells it is active after.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    setReportPrinter(&printer);
    const std::string cannot = "Tisk nelze zahájit: výchozí tiskárna není dostupná.";

    main.menuItem(QStringLiteral("Tabulka13"))->trigger();
    ASSERT_NE(FRuxa1, nullptr);
    FRuxa1->Tisk->click();
    FRuxa1->Tisk->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(2, cannot));
    dialogs.events.clear();
    main.menuItem(QStringLiteral("DevinySLHP1"))->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{cannot});
    // The run is over: the next print is told again.
    dialogs.events.clear();
    FRuxa1->Tisk->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{cannot});

    setReportPrinter(nullptr);
    FRuxa1->close();
}

// The system's default printer is looked up at each print: a printer set up after a print that
// could not start takes the next print, without a restart.
TEST_F(ComputedSample, APrinterSetUpAfterAFailedPrintTakesTheNextPrint) {
    TFRuxaMn& main = *windows->mainWindow;
    QString systemDefault; // no printer yet
    const std::string work = resolvePath(glo().WorkDir).value_or(glo().WorkDir);
    const QString pdf = QString::fromStdString((fs::path(work) / "tiskarna.pdf").string());
    setSystemPrinters([&] { return systemDefault; },
                      [&](const QString& name) {
                          // Without a file a PDF printer cannot start, as with no printer at all.
                          auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                          printer->setOutputFormat(QPrinter::PdfFormat);
                          if (!name.isEmpty()) printer->setOutputFileName(pdf);
                          return printer;
                      });
    main.menuItem(QStringLiteral("Tabulka13"))->trigger();
    ASSERT_NE(FRuxa1, nullptr);
    FRuxa1->Tisk->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{views_messages::PrinterUnavailableText()});
    dialogs.events.clear();
    systemDefault = QStringLiteral("Tiskárna");
    FRuxa1->Tisk->click();
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_TRUE(QFile::exists(pdf));

    setSystemPrinters(nullptr, nullptr);
    FRuxa1->close();
}

// A report opened while the recomputation closes the reports (a menu command handled in the turn
// of the message loop that a report's close runs) is closed too before the tables are computed.
TEST_F(ComputedSample, AReportOpenedWhileTheRecomputationClosesTheReportsIsClosedToo) {
    TFRuxaMn& main = *windows->mainWindow;
    main.menuItem(QStringLiteral("MZDMalo"))->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(FormOfClassExists("TFSestCanvas"));

    bool opened = false;
    dialogs.onProcessMessages = [&] {
        if (opened || !FormOfClassExists("TFSestCanvas")) return;
        opened = true;
        main.menuItem(QStringLiteral("MZDMoc"))->trigger();
    };
    main.menuItem(QStringLiteral("Tabulka11"))->trigger();
    dialogs.onProcessMessages = nullptr;
    EXPECT_TRUE(opened);
    EXPECT_FALSE(FormOfClassExists("TFSestCanvas"));
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
}

TEST(SampleUnit, TheWriterUpdatesItsOwnCodeListsAndKeepsThoseOfAPlanner) {
    test::ShellSandbox box;
    registerModelClasses();
    const std::string description = readFile(std::string(RUXA_SOURCE_DIR) + "/samples/ukazka98.txt");
    box.write("prog/CISELNIK/KATEGORI.DB", "planner");
    WriteSampleUnit(description, box.programDir);
    const std::string codeLists = box.programDir + "CISELNIK/";
    EXPECT_EQ(readFile(codeLists + "KATEGORI.DB"), "planner");
    const std::string shapes = readFile(codeLists + "TVAR.DB");
    const std::string types = readFile(codeLists + "CIS_LT.DB");
    // A later build writes its changed code list over its own; a list the planner changed stays.
    box.write("prog/CISELNIK/CIS_LT.DB", "zmeneno");
    WriteSampleUnit(description + "cis TVAR Kod=P POPIS=podrostní\n", box.programDir);
    EXPECT_NE(readFile(codeLists + "TVAR.DB"), shapes);
    EXPECT_EQ(readFile(codeLists + "CIS_LT.DB"), "zmeneno");
    EXPECT_EQ(readFile(codeLists + "KATEGORI.DB"), "planner");
    EXPECT_NE(types, "zmeneno");
    EXPECT_TRUE(fs::exists(codeLists + "CisDokum.DB"));
}

// What a key pressed in the dialog that `open` shows modally did, with the focus on the control
// named `focus` (a button by its caption): the buttons it clicked, then whether the dialog stayed
// open (it is closed then).
std::string keyIn(const std::function<void()>& open, const std::string& focus, Qt::Key key) {
    std::string seen;
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) {
            seen = "no dialog";
            return;
        }
        QWidget* target = nullptr;
        for (QWidget* w : d->findChildren<QWidget*>()) {
            auto* b = qobject_cast<QPushButton*>(w);
            if (w->objectName().toStdString() == focus || (b && b->text().toStdString() == focus)) target = w;
        }
        for (QPushButton* b : d->findChildren<QPushButton*>())
            QObject::connect(b, &QPushButton::clicked, &guard,
                             [&seen, b] { seen += b->text().toStdString() + ", "; });
        // The window takes the focus where it puts it first, as on the desktop, then the control is
        // entered.
        d->activateWindow();
        QApplication::processEvents();
        if (target) target->setFocus();
        QApplication::processEvents();
        if (!target || QApplication::focusWidget() != target) {
            seen = "no focus on " + focus;
        } else {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent e(type, key, Qt::NoModifier,
                            key == Qt::Key_Space ? QStringLiteral(" ") : QString());
                QApplication::sendEvent(target, &e);
            }
            QApplication::processEvents();
        }
        if (d->isVisible()) {
            seen += "open";
            d->done(QDialog::Rejected);
        } else {
            seen += "closed";
        }
    });
    open();
    return seen;
}

template <typename Dialog, typename... Args> std::function<void()> shown(Args&&... args) {
    return [&args...] {
        Dialog d(std::forward<Args>(args)...);
        d.exec();
    };
}

// Enter and Escape in the dialogs of the program: Enter presses the dialog's OK from its edits
// and boxes, a focused button takes Enter itself but "TV umístěná", which takes only a click or
// Space, and a list keeps Enter to itself (the folder list opens its folder); Escape does what
// the dialog's Cancel does (in the Word export's progress box it interrupts the export). Of the
// dialogs without an OK, the Word settings and the area table's preview are tried with Enter on a
// focused button, and the unit list, which has none, with Enter in its grid.
TEST_F(ComputedSample, EnterAndEscapeInEveryDialogPressWhatItsButtonsSay) {
    TFRuxaMn& main = *windows->mainWindow;
    main.menuItem(QStringLiteral("T1"))->trigger();
    ASSERT_NE(FRuxaEt, nullptr);
    TdotazF1 question;
    question.ButAnoVsemVisible = question.ButNeVsemVisible = true;
    const std::function<void()> felling = [] { FRuxaEt->ZaznEtat->click(); }, options = shown<TFNastVyp>(),
                                version = shown<TFRuxaVer>(), yesNo = shown<TAnoNeDialog>(),
                                chooser = shown<TS_VyhlSoub1>(), login = shown<TFVybBase>(),
                                input = shown<TFdotazZad>(),
                                ask =
                                    [&question] {
                                        TdotazF1Form d(question);
                                        d.exec();
                                    },
                                key = shown<TFVybLHCID>(), commit = shown<TFUkonTrans>(),
                                oddId = shown<TFVyODDID>(), wordProgress = shown<TFInfo>(),
                                word =
                                    [] {
                                        TFWordOle d(wordExport());
                                        d.exec();
                                    },
                                unitList = shown<UnitListDialog>(),
                                areaPreview = [&main] { main.menuItem(QStringLiteral("Sum2"))->trigger(); };
    const struct {
        const char* dialog;
        const std::function<void()>& open;
        const char* focus;
        Qt::Key key;
        const char* did;
    } cases[] = {
        {"felling totals", felling, "Edit1", Qt::Key_Return, "OK, closed"},
        {"felling totals", felling, "Edit2", Qt::Key_Enter, "OK, closed"},
        {"felling totals", felling, "TV umístěná", Qt::Key_Return, "OK, closed"},
        {"felling totals", felling, "TV umístěná", Qt::Key_Space, "TV umístěná, open"},
        {"felling totals", felling, "Cancel", Qt::Key_Return, "Cancel, closed"},
        {"felling totals", felling, "Edit1", Qt::Key_Escape, "closed"},
        {"options", options, "CBOdkor", Qt::Key_Return, "OK, closed"},
        {"options", options, "&Návrat", Qt::Key_Return, "&Návrat, closed"},
        {"options", options, "CBOdkor", Qt::Key_Escape, "closed"},
        {"version", version, "OK", Qt::Key_Return, "OK, closed"},
        {"version", version, "OK", Qt::Key_Escape, "closed"},
        {"yes or no", yesNo, "&Ne", Qt::Key_Return, "&Ne, closed"},
        {"yes or no", yesNo, "&Ano", Qt::Key_Escape, "closed"},
        {"data folder", chooser, "Opustit", Qt::Key_Return, "Opustit, closed"},
        {"data folder", chooser, "Opustit", Qt::Key_Escape, "closed"},
        {"data folder", chooser, "DirectoryListBox1", Qt::Key_Return, "open"},
        {"login", login, "EPassword", Qt::Key_Return, "OK, closed"},
        {"login", login, "Storno", Qt::Key_Return, "Storno, closed"},
        {"login", login, "EPassword", Qt::Key_Escape, "closed"},
        {"input", input, "Storno", Qt::Key_Return, "Storno, closed"},
        {"input", input, "Edit1", Qt::Key_Return, "Aplikuj, closed"},
        {"input", input, "Edit1", Qt::Key_Escape, "closed"},
        {"question", ask, "CancelBtn", Qt::Key_Return, "Ne, closed"},
        {"question", ask, "ButAnoVsem", Qt::Key_Return, "Ano všem, closed"},
        {"question", ask, "CancelBtn", Qt::Key_Escape, "closed"},
        {"unit key", key, "ELHC_KOD", Qt::Key_Return, "OK, open"}, // the empty key is refused
        {"unit key", key, "ELHC_KOD", Qt::Key_Escape, "closed"},
        {"end of transaction", commit, "NE - žádná ze změn nebude provedena", Qt::Key_Return,
         "NE - žádná ze změn nebude provedena, closed"},
        {"end of transaction", commit, "NE - žádná ze změn nebude provedena", Qt::Key_Escape, "closed"},
        {"compartment id", oddId, "EODD_IDNove", Qt::Key_Return, "OK, open"}, // the empty id is refused
        {"compartment id", oddId, "EODD_IDNove", Qt::Key_Escape, "closed"},
        {"compartment id", oddId, "Grid", Qt::Key_Return, "open"},
        {"Word progress", wordProgress, "Přeruš", Qt::Key_Escape, "Přeruš, open"},
        {"Word settings", word, "&Všechno", Qt::Key_Return, "&Všechno, open"},
        {"Word settings", word, "&Všechno", Qt::Key_Escape, "closed"},
        {"unit list", unitList, "GU_LHC", Qt::Key_Return, "open"},
        {"unit list", unitList, "GU_LHC", Qt::Key_Escape, "closed"},
        {"area table preview", areaPreview, "<", Qt::Key_Return, "<, open"},
        {"area table preview", areaPreview, "Tisk", Qt::Key_Escape, "closed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyIn(c.open, c.focus, c.key), c.did)
            << c.dialog << " " << c.focus << " " << QKeySequence(c.key).toString().toStdString();
    FRuxaEt->close();
}

// The fields of the sample's header record in LHC.DB, by name, as text.
std::map<std::string, std::string> SampleHeaderFields() {
    db::Table t("", UserSampleUnitDataFolder() + "/LHC.DB");
    t.setReadOnly(true);
    t.open();
    t.first();
    std::map<std::string, std::string> fields;
    for (int i = 0; i < t.fieldCount(); ++i)
        fields[t.fieldDefs()[static_cast<size_t>(i)].name] = t.fieldAt(i).asString();
    return fields;
}

// The planner's entry in the felling-totals dialog, confirmed with Enter, is what is stored: the
// placed tending felling does not replace the other entry.
TEST_F(ComputedSample, TheFellingDialogStoresWhatWasTypedAtEnter) {
    windows->mainWindow->menuItem(QStringLiteral("T1"))->trigger();
    ASSERT_NE(FRuxaEt, nullptr);
    auto stored = [] {
        std::map<std::string, std::string> header = SampleHeaderFields();
        return header["ETAT_TO"] + " " + header["ETAT_TV"];
    };
    const std::string before = stored();
    const std::string tending = before.substr(before.find(' ') + 1);
    QObject guard;
    QTimer::singleShot(0, &guard, [] {
        auto* d = qobject_cast<TFRuxaTez*>(QApplication::activeModalWidget());
        if (!d) return;
        d->activateWindow();
        d->Edit1->setFocus();
        d->Edit1->setText(QStringLiteral("4321"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(d->Edit1, &enter);
        if (d->isVisible()) d->reject();
    });
    FRuxaEt->ZaznEtat->click();
    EXPECT_EQ(stored(), "4321 " + tending);
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    FRuxaEt->close();
}

// Entries whose sum the header's integer fields cannot hold are told as a sum the header cannot
// hold, with its value; the dialog stays open and the header keeps what it held.
TEST_F(ComputedSample, AFellingSumTheHeaderCannotHoldIsToldAndTheDialogStaysOpen) {
    windows->mainWindow->menuItem(QStringLiteral("T1"))->trigger();
    ASSERT_NE(FRuxaEt, nullptr);
    const std::map<std::string, std::string> before = SampleHeaderFields();
    const struct {
        const char *finalFelling, *tending;
        int64_t told;
    } cases[] = {{"2000000000", "2000000000", 4000000000},
                 {"-2000000000", "-2000000000", -4000000000},
                 {"2147483647", "1", 2147483648}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        dialogs.events.clear();
        bool openAfterOk = false;
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            QPointer<TFRuxaTez> d = qobject_cast<TFRuxaTez*>(QApplication::activeModalWidget());
            if (!d) return;
            d->Edit1->setText(QString::fromUtf8(c.finalFelling));
            d->Edit2->setText(QString::fromUtf8(c.tending));
            d->OKBtn->click();
            openAfterOk = d && d->isVisible();
            if (d && d->isVisible()) d->reject();
        });
        FRuxaEt->ZaznEtat->click();
        EXPECT_TRUE(openAfterOk);
        EXPECT_EQ(dialogs.texts(),
                  std::vector<std::string>{views_messages::FellingSumTooLargeText(c.told, false)});
        EXPECT_EQ(SampleHeaderFields(), before);
    }
    FRuxaEt->close();
}

// Keys pressed at random in the felling-totals dialog, round after round (seeded; the seed is in
// the trace): a dialog closed with OK stores in the header the two entries as it showed them, with
// their sum and the allowed felling, and no other field; one closed otherwise stores nothing.
TEST_F(ComputedSample, RandomKeysInTheFellingDialogStoreWhatItShowedAtOKAndNothingElse) {
    windows->mainWindow->menuItem(QStringLiteral("T1"))->trigger();
    ASSERT_NE(FRuxaEt, nullptr);
    auto header = SampleHeaderFields;
    const uint32_t seed = 4242;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::vector<std::pair<Qt::Key, QString>> keys = {
        {Qt::Key_Tab, {}},    {Qt::Key_Backtab, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_Space, " "},
        {Qt::Key_Return, {}}, {Qt::Key_Escape, {}},  {Qt::Key_1, "1"},        {Qt::Key_7, "7"},
        {Qt::Key_0, "0"},     {Qt::Key_X, "x"},      {Qt::Key_Minus, "-"},    {Qt::Key_Delete, {}}};
    int accepted = 0, rejected = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::map<std::string, std::string> before = header();
        std::optional<int> result;
        QString to, tv;
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            QPointer<TFRuxaTez> d = qobject_cast<TFRuxaTez*>(QApplication::activeModalWidget());
            if (!d) return;
            d->activateWindow();
            for (int k = 0; k < 40 && d && d->isVisible(); ++k) {
                const auto& [key, text] = keys[random() % keys.size()];
                QWidget* target = d->focusWidget() ? d->focusWidget() : d.data();
                to = d->Edit1->text();
                tv = d->Edit2->text();
                QKeyEvent press(QEvent::KeyPress, key,
                                key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier, text);
                QApplication::sendEvent(target, &press);
                if (d && d->isVisible()) {
                    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
                    QApplication::sendEvent(d->focusWidget() ? d->focusWidget() : d.data(), &release);
                }
                if (d && d->isVisible()) {
                    to = d->Edit1->text();
                    tv = d->Edit2->text();
                }
            }
            if (!d) return;
            if (d->isVisible()) d->reject();
            result = d->result();
        });
        FRuxaEt->ZaznEtat->click();
        ASSERT_TRUE(result.has_value());
        std::map<std::string, std::string> expected = before;
        ++(*result == QDialog::Accepted ? accepted : rejected);
        if (*result == QDialog::Accepted) {
            const int64_t etatTo = to.toLongLong(), etatTv = tv.toLongLong();
            const int64_t max = etatTo + etatTv;
            expected["ETAT_TO"] = std::to_string(etatTo);
            expected["ETAT_TV"] = std::to_string(etatTv);
            expected["LHC_MAX"] = std::to_string(max);
            expected["ETAT"] = std::to_string(
                max + (before.at("ETAT_TVYB").empty() ? 0 : std::stoll(before.at("ETAT_TVYB"))));
        }
        EXPECT_EQ(header(), expected);
    }
    // The seed's keys close the dialog both ways.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(rejected, 0);
    FRuxaEt->close();
}

} // namespace
} // namespace ruxa

// The program started over a data folder in qev.ini that holds a generated unit of the 98
// field-data structure: the real forest unit detects it, its loader reads the header, the
// management-set model files of the PHS folder and the program's decision types reach the unit's
// code-list root, the volumes read under bark follow the start and the options, and the main
// window's panel shows the unit; a missing level code list is made and filled in its window. The
// start of units of the other kinds marks them as the start leaves them.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <functional>

#include <filesystem>

#include <unistd.h>

#include "app/app_messages.h"
#include "app/forms/main_window.h"
#include "app/forms/shell_forms.h"
#include "app/forms/shell_windows.h"
#include "app/start_up.h"
#include "app_test_support.h"
#include "codelists/forestry_functions.h"
#include "fixtures/ciselnik_fixture.h"
#include "forms_application.h"
#include "generators/exchange_file_generator.h"
#include "generators/field_data_generator.h"
#include "import/exchange_importer.h"
#include "import/import_messages.h"
#include "import/plan_records.h"
#include "import/plan_records_reader.h"
#include "model/code_list_elements.h"
#include "model/decisions_unit_list.h"
#include "model/element_files.h"
#include "model/model_settings.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/file_rewrite.h"
#include "platform/paradox/paradox.h"
#include "sources/forest_unit.h"
#include "sources/forest_unit_shell.h"
#include "sources/forms/loading_windows.h"
#include "sources/forms/table_window_form.h"
#include "sources/known_sources.h"
#include "sources/sources_messages.h"
#include "state/shell_state.h"

namespace ruxa {
namespace {

using testing::application;

const char* kUnit =
    "lhc LHC_KOD=604 LHC_NAZ=\"Horní Les\" LHP_OD=1.1.2027 LHP_DO=31.12.2036 LHC_PN_PRO=2026\n"
    "odd 1\n  dil a\n    por 1\n      psk 1 PSK_P=1\n        etaz 1 VEK=60\n"
    "          drevina SM ZAST=100 DR_ZAS_HA=300\n"
    "phs OLH KOD=1 POPIS=\"Ing. Novák\"\n"
    "phs TAB_HS CISLO_HS=1 NAZEV_HS=tabulkový OBMYTI=100 OBN_DOBA=20 POD_MEL_DR=5\n";

// One row in each of the five management-set model files of the folder; `skip` names files left
// out. The management sets of the files hold set 7 only.
void writeManagementSetFiles(const std::string& folder, const std::vector<std::string>& skip = {}) {
    auto save = [&](TLesniMnozina& set, const char* name) {
        if (std::find(skip.begin(), skip.end(), name) != skip.end()) return;
        ASSERT_TRUE(SaveSetWithBackups(set, folder + "/" + name, 0)) << name;
    };
    THospSoubPhsMN grid;
    grid.SetNovyPrvek("1");
    save(grid, "HsPhs.Kdx");
    TLesTypPhsMN columns;
    columns.SetNovyPrvek("1");
    save(columns, "LTPhs.Kdx");
    TDrKtgPhsMN rules;
    rules.SetNovyPrvek("1");
    save(rules, "DrKtgPhs.Kdx");
    TSpecPodHSPhsMN conditions;
    conditions.SetNovyPrvek("1");
    save(conditions, "SpecPPhs.Kdx");
    TCisHsMN sets;
    sets.SetNovyPrvek("7");
    static_cast<TCisHs*>(sets.AktualniPrvek())->CISLO_HS = 7;
    save(sets, "CisHsPhs.Kdx");
}

// The program's decision types: CisDokum.DB of its code-list folder with two rows.
void writeDecisionTypes(const std::string& ciselnik) {
    testing::writeTable(
        ciselnik, "CisDokum.DB",
        {{"Typ_Dokum", FieldType::Alpha, 2}, {"Kod", FieldType::Alpha, 4}, {"Popis", FieldType::Alpha, 40}},
        0,
        {{Value(std::string("S")), Value(std::string("12")), Value(std::string("Souhlas"))},
         {Value(std::string("R")), Value(std::string("3")), Value(std::string("Rozhodnutí"))}});
}

// The unit written below `unitRoot`, the sandbox's program folder given the unit's code lists (with
// the decision types), and qev.ini pointing at the unit's data folder.
testing::FieldDataFolders
writeProgramAndUnit(const test::ShellSandbox& box, const std::string& unitRoot,
                    const std::string& description,
                    testing::FieldDataStructure structure = testing::FieldDataStructure::V98) {
    testing::FieldDataFolders f =
        testing::writeFieldDataSet(testing::parseFieldDataDescription(description, structure), unitRoot);
    std::filesystem::create_directories(box.programDir + "CISELNIK");
    for (const auto& e : std::filesystem::directory_iterator(f.ciselnik))
        std::filesystem::copy_file(e.path(), box.programDir + "CISELNIK/" + e.path().filename().string());
    writeDecisionTypes(box.programDir + "CISELNIK");
    box.write("prog/qev.ini", "[Database]\r\nData=PATH=" + f.data + "\r\nMANAGER=NE\r\n");
    return f;
}

// The unit's own code-list root: each of the five management sets with its row count, then the
// decision types.
std::string codeListRoot(TLesniCelek& unit) {
    TCiselKadex* root = unit.GetciselKadexOwnEnt();
    if (!root) return "no root";
    std::string out;
    for (TLesniMnozina* set : std::initializer_list<TLesniMnozina*>{
             root->GetHospSoubPhsMN(), root->GetLesTypPhsMN(), root->GetDrKtgPhsMN(),
             root->GetSpecPodHSPhsMN(), root->GetCisHsMN()})
        out += std::to_string(set->GetCount()) + " ";
    for (TElement* type : root->GetTypRozhodnutiMN()->Elements()) out += "[" + type->GetName() + "]";
    return out;
}

class Unit98StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        registerSourcesClasses();
        registerPlanRecordLoader();
        registerExchangeStandardImport();
    }
    void TearDown() override {
        windows.reset();
        std::error_code ec;
        std::filesystem::remove_all(units, ec);
    }
    // A folder for a unit, on memory-backed storage where there is one (the table writer syncs
    // every file it writes).
    std::string unitFolder(const std::string& name) {
        if (units.empty()) {
            const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : box.root;
            units = base + "/ruxa_unit98_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::filesystem::remove_all(units);
        }
        return units + "/" + name;
    }

    // Writes the program folder and a unit whose PHS folder holds the management-set files (all
    // but `missing`), lets `change` alter the unit, and starts the shell on it; the windows stay
    // for the test.
    testing::FieldDataFolders
    startOnUnit(const std::vector<std::string>& missing = {},
                const std::function<void(const testing::FieldDataFolders&)>& change = {}) {
        testing::FieldDataFolders f = writeProgramAndUnit(box, unitFolder("unit"), kUnit);
        writeManagementSetFiles(f.phs, missing);
        if (change) change(f);
        registerForestUnit();
        registerLoadingWindows();
        // The start-up detects the source before it reads qev.ini's folder into the shell's
        // state, so the folder is given as the program's start gives it once known.
        glo().DataDir = f.data;
        windows = CreateShellWindows();
        started = windows->mainWindow->FormShow();
        return f;
    }

    test::ShellSandbox box;
    ScriptedDialogs dialogs;
    std::string units;
    std::unique_ptr<ShellWindows> windows;
    bool started = false;
};

TEST_F(Unit98StartUp, TheHeaderOfTheUnitInQevIniFillsThePanel) {
    startOnUnit();
    ASSERT_TRUE(started);
    EXPECT_EQ(windows->mainWindow->ELHCKod->text().toStdString(), "604");
    EXPECT_EQ(windows->mainWindow->ELHCNaz->text().toStdString(), "Horní Les");
    EXPECT_EQ(windows->mainWindow->ELHPOD->text().toStdString(), "2027");
    // Neither the loader nor the shell has anything to say.
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();

    // The five sets are the model files' (the management sets are not filled again from TAB_HS),
    // the managers come from the PHS tables, and the decision types from the program's code lists.
    TLesniCelek& unit = *glo().ForestUnit->LesniCelek();
    EXPECT_EQ(codeListRoot(unit), "1 1 1 1 1 [TypRozh S-12][TypRozh R-3]");
    TCiselKadex* root = unit.GetciselKadexOwnEnt();
    EXPECT_EQ(root->GetCisHsMN()->GetElement(0)->GetPropertyAsString("CISLO_HS"), "7");
    EXPECT_EQ(root->GetOLHMN()->GetCount(), 1);
    // A decision row of the unit reads the name of its type.
    auto* decisions = new TRadekRozhodnutiMN;
    unit.SetNextElement(decisions);
    decisions->SetNovyPrvek("1");
    auto* decision = static_cast<TRadekRozhodnuti*>(decisions->AktualniPrvek());
    decision->TypRozh = 12;
    EXPECT_EQ(decision->GetPropertyAsString("TypRozh_nazev"), "Souhlas");
    decision->TypRozh = 3;
    decision->DruhRozh = "R";
    EXPECT_EQ(decision->GetPropertyAsString("TypRozh_nazev"), "Rozhodnutí");
}

TEST_F(Unit98StartUp, AMissingManagementSetFileIsToldOnceAndLeavesItsSetEmpty) {
    testing::FieldDataFolders f = startOnUnit({"SpecPPhs.Kdx"});
    ASSERT_TRUE(started);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Soubor \"" + f.phs + "/SpecPPhs.Kdx\" neexistuje."});
    EXPECT_EQ(codeListRoot(*glo().ForestUnit->LesniCelek()), "1 1 1 0 1 [TypRozh S-12][TypRozh R-3]");
}

TEST_F(Unit98StartUp, MissingManagementSetFilesAreToldInOneBox) {
    testing::FieldDataFolders f = startOnUnit({"SpecPPhs.Kdx", "CisHsPhs.Kdx"});
    ASSERT_TRUE(started);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    const std::string text = dialogs.texts()[0];
    for (const char* file : {"SpecPPhs.Kdx", "CisHsPhs.Kdx"})
        EXPECT_NE(text.find("Soubor \"" + f.phs + "/" + file + "\" neexistuje."), std::string::npos) << text;
}

// A unit without the level-1 code list: the start makes it and shows it in the table window, in
// which the user enters a row; the row is in the table the unit reads, and in the file on disk
// once the window is closed, while the unit still holds the table.
TEST_F(Unit98StartUp, AMissingLevelCodeListIsFilledInTheTableWindowAtTheStart) {
    std::vector<std::string> shown;
    // The user, once the window is up (the start lets the event loop run before it).
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TTabulkaForm*>(QApplication::activeModalWidget());
        if (!form) return;
        shown.push_back(form->windowTitle().toStdString() + ": " + form->Label1->text().toStdString());
        QAbstractItemModel& m = *form->DBGrid1->model();
        m.setData(m.index(0, 0), QStringLiteral("4"), Qt::EditRole);
        m.setData(m.index(0, 1), QStringLiteral("LZ Horní"), Qt::EditRole);
        form->accept();
    });
    user.start(10);
    testing::FieldDataFolders f = startOnUnit(
        {}, [](const testing::FieldDataFolders& unit) { std::filesystem::remove(unit.phs + "/ORGUR1.DB"); });
    ASSERT_TRUE(started);
    EXPECT_EQ(shown, std::vector<std::string>{"Tabulka: Zapiš čiselník správ( lesních závodů )."});
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    // The code-list root filled from the module's tables has the entered row.
    TOrgUrMN* level1 = glo().ForestUnit->LesniCelek()->GetciselKadexOwnEnt()->GetOrgUr1MN();
    ASSERT_EQ(level1->GetPocetPrvku(), 1);
    EXPECT_EQ(dynamic_cast<TOrgUr*>(level1->GetElement(0))->Popis, "LZ Horní");
    EXPECT_EQ(readParadoxTable(f.phs + "/ORGUR1.DB").records,
              (std::vector<Record>{{int64_t(4), std::string("LZ Horní")}}));
    db::Table stored("", f.phs + "/ORGUR1.DB");
    stored.open();
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.field("KOD").asInteger(), 4);
    stored.close();
}

// The level-1 code list filled at the start on a full disk: the box says that the rows were not
// stored, naming the file, and they are gone from the unit, from the table and from the disk, also
// once the unit, and its module with the table, are released.
TEST_F(Unit98StartUp, ALevelCodeListThatCannotBeWrittenAtTheStartKeepsNoRow) {
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TTabulkaForm*>(QApplication::activeModalWidget());
        if (!form) return;
        QAbstractItemModel& m = *form->DBGrid1->model();
        m.setData(m.index(0, 0), QStringLiteral("4"), Qt::EditRole);
        m.setData(m.index(0, 1), QStringLiteral("LZ Horní"), Qt::EditRole);
        file_faults::failNth(file_faults::Op::Write, 1, ENOSPC);
        form->accept();
        file_faults::reset();
    });
    user.start(10);
    testing::FieldDataFolders f = startOnUnit(
        {}, [](const testing::FieldDataFolders& unit) { std::filesystem::remove(unit.phs + "/ORGUR1.DB"); });
    ASSERT_TRUE(started);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Tabulku ORGUR1.DB nelze zapsat: na disku není dost "
                                                        "místa. Řádky zapsané v tomto okně se do ní "
                                                        "neuložily a program je zahodil."});
    EXPECT_EQ(glo().ForestUnit->LesniCelek()->GetciselKadexOwnEnt()->GetOrgUr1MN()->GetPocetPrvku(), 0);
    EXPECT_TRUE(readParadoxTable(f.phs + "/ORGUR1.DB").records.empty());
    glo().ForestUnit.reset();
    EXPECT_TRUE(readParadoxTable(f.phs + "/ORGUR1.DB").records.empty());
}

// A unit whose table is damaged starts with one box, that table's: the unit's PHS files are not
// looked for elsewhere, nor is the validity of a header that was never read repaired, and the
// current unit stays empty.
TEST_F(Unit98StartUp, AUnitWhoseTableIsDamagedStartsWithOneBox) {
    startOnUnit({}, [](const testing::FieldDataFolders& unit) {
        std::string bytes = readFile(unit.data + "/ODDELENI.DB");
        std::fill_n(bytes.begin(), 64, 'x');
        testing::writeBytes(unit.data, "ODDELENI.DB", bytes);
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{sources_messages::FieldDataTableNotOpened(
                                   "ODDELENI.DB", sources_messages::TableFileDamaged())});
    EXPECT_EQ(glo().CurrentLhcCode, "");
    EXPECT_EQ(glo().CurrentValidFrom, "");
}

TEST_F(Unit98StartUp, TheStartAndTheOptionsSwitchTheVolumesASpeciesRowReads) {
    startOnUnit();
    ASSERT_TRUE(started);
    TLesniCelek& unit = *glo().ForestUnit->LesniCelek();
    unit.RestartLoading();
    TOddeleni* compartment = unit.GetLHC()->GetOddeleni();
    ASSERT_NE(compartment, nullptr);
    auto* group = dynamic_cast<TPorostniSkupina*>(
        compartment->DilecJmenem("a")->PorostJmenem("1")->PorostniSkupinaIndexem(0));
    ASSERT_NE(group, nullptr);
    auto* species = dynamic_cast<TDrevina*>(dynamic_cast<TEtaz*>(group->EtazIndexem(0))->DrevinaIndexem(0));
    ASSERT_NE(species, nullptr);
    const int32_t underBark = ToDebarkedVolume(300, "SM");
    ASSERT_NE(underBark, 300);
    // Under bark from the start on.
    EXPECT_EQ(species->GetDR_ZAS_HA(), underBark);

    // The options dialog, left with its confirming button, switches the model.
    TFNastVyp& form = *windows->optionsForm;
    bool underBarkBox = false;
    windows->mainWindow->execModal = [&](QDialog& d) {
        form.CBOdkor->setChecked(underBarkBox);
        form.BitBtn1->click();
        return d.result();
    };
    windows->mainWindow->menuItem("Volitelnnastaven1")->trigger();
    EXPECT_EQ(species->GetDR_ZAS_HA(), 300);
    EXPECT_FALSE(modelSettings().DebarkedVolumes);
    underBarkBox = true;
    windows->mainWindow->menuItem("Volitelnnastaven1")->trigger();
    EXPECT_EQ(species->GetDR_ZAS_HA(), underBark);
}

// A folder of exchange-standard files or of plan records started as the program starts it, with
// a management-set file missing: what the start and the load tell comes in one box.
TEST_F(Unit98StartUp, AnExchangeOrPlanRecordStartShowsOneBox) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
        std::vector<std::string> told; // after the missing file, in the box
        bool notLoaded = false;        // `told` says what was not loaded: it stands first
    };
    const std::vector<Case> cases = {
        {"exchange",
         [](const std::string& dir) {
             testing::writeBytes(dir, "PP.FST",
                                 testing::exchangeDataFile(
                                     {"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "POSKOZ_D", "POSKOZ_R"},
                                     {{"1", "a", "1", "1", "1", "SM", "1$2", "3$x"}}));
             testing::writeBytes(dir, "JP.FST", testing::exchangeDataFile({"ODD", "DIL", "JP"}, {}));
         },
         {import_messages::DamageDegreeFailed("PP.FST", 13, "3$x")},
         true},
        {"plan records",
         [](const std::string& dir) {
             std::string line(TUnivStareLHP::kRecordLength, ' ');
             line.replace(static_cast<size_t>(TUnivStareLHP::FieldStart(7) - 1), 3, "  5");
             testing::writeBytes(dir, "12345.01V", line + "\r\n");
         },
         // The start reads the header from the first record; the program has no unit list.
         {import_messages::UnitHeaderNotCompleted()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ShellSandbox caseBox;
        ScriptedDialogs caseDialogs;
        testing::FieldDataFolders f = writeProgramAndUnit(caseBox, unitFolder(c.name), kUnit);
        writeManagementSetFiles(f.phs, {"SpecPPhs.Kdx"});
        const std::string dir = unitFolder(std::string(c.name) + " data");
        std::filesystem::create_directories(dir);
        c.write(dir);
        registerForestUnit();
        registerLoadingWindows();
        glo().DataDir = dir;
        std::unique_ptr<ShellWindows> caseWindows = CreateShellWindows();
        ASSERT_TRUE(caseWindows->mainWindow->FormShow());
        std::vector<std::string> told = {"Soubor \"" + f.phs + "/SpecPPhs.Kdx\" neexistuje."};
        told.insert(c.notLoaded ? told.begin() : told.end(), c.told.begin(), c.told.end());
        std::string box = told.size() == 1 ? told[0]
                                           : sources_messages::LoadMessagesHead(
                                                 sources_messages::DuringLoad(), told.size(), told.size());
        if (told.size() > 1)
            for (const std::string& t : told) box += "\n" + t;
        // The start repairs the validity that neither folder gives whole, in a box of its own.
        const std::string repaired = app_messages::ValidityRepaired("", "", "", "");
        std::vector<std::string> texts;
        for (const std::string& t : caseDialogs.texts())
            if (t.rfind(repaired.substr(0, repaired.find('!') + 1), 0) != 0) texts.push_back(t);
        EXPECT_EQ(texts, std::vector<std::string>{box});
    }
}

// The start of a unit of each kind, over the same data folder in qev.ini (a 97 one for kind 1):
// the mark of how it was read, and the code-list root with the management-set files and the
// decision types. Only kind 2 opens the 98 data module.
TEST_F(Unit98StartUp, EveryKindLeavesTheStartMarkedAndWithItsCodeListRoot) {
    struct Case {
        int kind;
        const char* readAs;
    } cases[] = {
        {DataKindPlanRecords, "LHP160"},        {DataKindFieldData97, "Vun97-Paradox"},
        {DataKindFieldData98, "Vun98-Paradox"}, {DataKindExchange1, "Vun98-Paradox"},
        {DataKindExchange2, "Vun98-Paradox"},   {DataKindAliasDatabase, "Vun98-Paradox"},
        {DataKindExchange3, "Vun98-Paradox"},   {DataKindEnterpriseOracle, "Vun98-Paradox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        test::ShellSandbox kindBox;
        registerForestUnit();
        registerLoadingWindows();
        const std::string folder = unitFolder("kind" + std::to_string(c.kind));
        testing::FieldDataFolders f = c.kind == DataKindFieldData97
                                          ? writeProgramAndUnit(kindBox, folder, "lhc LHC_KOD=604\nodd 1\n",
                                                                testing::FieldDataStructure::V97)
                                          : writeProgramAndUnit(kindBox, folder, kUnit);
        writeManagementSetFiles(f.phs);
        glo().ForestUnit = forestUnitFactory()();
        TLesniCelek& unit = *glo().ForestUnit->LesniCelek();
        unit.SetDataKind(c.kind);
        OpenForestUnit();
        EXPECT_EQ(unit.JakBylNacten, c.readAs);
        EXPECT_EQ(codeListRoot(unit), "1 1 1 1 1 [TypRozh S-12][TypRozh R-3]");
        glo().ForestUnit.reset();
    }
}

} // namespace
} // namespace ruxa

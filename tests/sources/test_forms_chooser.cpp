// The chooser window and the small dialogs, offscreen.

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "forms_test_support.h"
#include "model/field_status.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/format.h"
#include "platform/paradox/paradox.h"
#include "sources/forest_unit.h"
#include "sources/forms/directory_chooser_form.h"
#include "sources/forms/enter_tab_edits.h"
#include "sources/forms/entry_grid.h"
#include "sources/forms/small_dialogs.h"
#include "sources/known_sources.h"
#include "sources/source_paths.h"
#include "sources/sources_messages.h"
#include "sources_test_support.h"

using namespace ruxa;
using namespace ruxa::testing;

namespace {

class Chooser : public SourcesTest {
protected:
    void SetUp() override {
        application();
        SourcesTest::SetUp();
    }
    std::string unitFolder(int i) {
        std::string dir = folder("unit" + std::to_string(i));
        writeTable(dir, "LHC", {alpha("LHC_KOD", 6), alpha("LHC_NAZ", 30)}, {std::to_string(100 + i), "LHC"});
        return dir;
    }
    // Runs the chooser; once it is shown, the action gets the window.
    static std::string choose(const DirectoryChoice& c, std::function<void(TS_VyhlSoub1&)> act) {
        QTimer::singleShot(0, [act] {
            if (auto* w = qobject_cast<TS_VyhlSoub1*>(QApplication::activeModalWidget())) act(*w);
        });
        return RunDirectoryChooser(c);
    }
};

TEST_F(Chooser, TheThreeAnswers) {
    const std::string dir = unitFolder(1);
    DirectoryChoice c{false, dir, "Obecné hledání", "*.*", true, true, 0};
    EXPECT_EQ(choose(c, [](TS_VyhlSoub1& w) { w.OKBtn->click(); }), dir);
    EXPECT_EQ(choose(c, [](TS_VyhlSoub1& w) { w.ButAlias->click(); }), "ALIAS");
    EXPECT_EQ(choose(c, [](TS_VyhlSoub1& w) { w.CancelBtn->click(); }), "NicSeNevybralo");
    // Detection asks the window when no folder is given.
    setDirectoryChooser(RunDirectoryChooser);
    writeFieldData(dir, true, true);
    QTimer::singleShot(0, [dir] {
        if (auto* w = qobject_cast<TS_VyhlSoub1*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(w->windowTitle().toStdString(), "Obecné hledání");
            EXPECT_FALSE(w->ButAlias->isHidden());
            EXPECT_TRUE(w->ButNovAdr->isHidden());
            w->DirectoryListBox1Change(dir);
            w->OKBtn->click();
        }
    });
    TLesniCelek unit;
    unit.DetectDataSource(false, "", false, false);
    setDirectoryChooser(nullptr);
    EXPECT_EQ(unit.StoredDataKind(), DataKindFieldData98);
    EXPECT_EQ(unit.adresarObecnychDatLHP, dir);
    EXPECT_EQ(LoadKnownSources(knownSourcesFile())->GetCount(), 1);
}

TEST_F(Chooser, NineSourcesTheLeastRecentOneReplacedAndOnlyFoldersWithLHC) {
    const std::string file = knownSourcesFile();
    for (int i = 1; i <= 9; ++i) {
        auto set = LoadKnownSources(file);
        ASSERT_TRUE(RecordChosenSource(*set, unitFolder(i), file, 1000.0 + i));
    }
    {
        TS_VyhlSoub1 w;
        EXPECT_EQ(w.StGrmZdroje->rowCount(), 9);
        EXPECT_EQ(w.StGrmZdroje->horizontalHeaderItem(2)->text().toStdString(), "Adresář zdroje dat LHC");
        EXPECT_EQ(w.StGrmZdroje->item(0, 0)->text().toStdString(), "101");
        // A click on a row takes its folder.
        w.StGrmZdroje->setCurrentCell(4, 2);
        w.SourceGridClick();
        EXPECT_EQ(w.CurrentFolder(), (root / "unit5").string());
    }
    // A folder without LHC.DB is the answer, but not recorded.
    const std::string before = readFile(file);
    const std::string empty = folder("empty");
    EXPECT_EQ(choose({false, empty, "x", "*.*", false, true, 0}, [](TS_VyhlSoub1& w) { w.OKBtn->click(); }),
              empty);
    EXPECT_EQ(readFile(file), before);
    // A tenth folder replaces the least recently chosen one.
    const std::string tenth = unitFolder(10);
    EXPECT_EQ(choose({false, tenth, "x", "*.*", false, true, 0}, [](TS_VyhlSoub1& w) { w.OKBtn->click(); }),
              tenth);
    auto set = LoadKnownSources(file);
    ASSERT_EQ(set->GetCount(), 9);
    EXPECT_EQ(static_cast<TZdroje*>(set->GetElement(0))->LHC_KOD, 110);
    EXPECT_EQ(static_cast<TZdroje*>(set->GetElement(1))->LHC_KOD, 102);
    // "Uber řádek" frees the source of the current row; the file changes only with the next
    // "Vybrat" on a unit folder.
    TS_VyhlSoub1 w;
    w.StGrmZdroje->setCurrentCell(1, 0);
    w.ButUbRadClick();
    EXPECT_EQ(w.Sources().GetCount(), 8);
    EXPECT_EQ(w.StGrmZdroje->rowCount(), 8);
    for (TElement* e : w.Sources().Elements()) EXPECT_NE(static_cast<TZdroje*>(e)->LHC_KOD, 102);
    EXPECT_EQ(w.StGrmZdroje->Cell(0, 2), "103");
    EXPECT_EQ(LoadKnownSources(file)->GetCount(), 9);
}

TEST_F(Chooser, TheSourceGridShowsFourColumnsAndAnEditCommittedWithEnterChangesTheSource) {
    const std::string file = knownSourcesFile();
    for (int i = 1; i <= 2; ++i) {
        auto set = LoadKnownSources(file);
        ASSERT_TRUE(RecordChosenSource(*set, unitFolder(i), file, 1000.0 + i));
    }
    TS_VyhlSoub1 w;
    TStringGridMuj& grid = *w.StGrmZdroje;
    ASSERT_EQ(grid.ColCount(), 4);
    std::vector<std::string> captions, properties;
    std::vector<int> widths, alignments;
    for (int c = 0; c < 4; ++c) {
        captions.push_back(grid.Cell(c, 0));
        properties.push_back(grid.ColumnDescriptor(c)->PropertyName);
        widths.push_back(grid.columnWidth(c));
        alignments.push_back(grid.ColumnDescriptor(c)->Alignment);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"LHC_KOD", "LHC_NAZ", "Adresář zdroje dat LHC",
                                                  "Poslední přihlášení"}));
    EXPECT_EQ(properties, (std::vector<std::string>{"LHC_KOD", "LHC_NAZ", "ZDROJ_ADR", "SDateTime"}));
    EXPECT_EQ(widths, (std::vector<int>{35, 140, 511, 140}));
    EXPECT_EQ(alignments, (std::vector<int>{2, 2, 0, 2}));
    EXPECT_EQ(grid.Cell(2, 2), (root / "unit2").string());
    EXPECT_EQ(grid.Cell(3, 2), formatDateTime(1002.0));

    // Typed into the folder cell of the second source and committed with Enter.
    w.show();
    w.activateWindow();
    grid.setFocus();
    grid.setCurrentCell(1, 2);
    grid.edit(grid.currentIndex());
    QApplication::processEvents();
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    const std::string moved = (root / "presunuto").string();
    editor->setText(QString::fromStdString(moved));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(editor, &press);
    auto* second = static_cast<TZdroje*>(w.Sources().GetElement(1));
    EXPECT_EQ(second->ZDROJ_ADR, moved);
    EXPECT_EQ(second->LHC_KOD, 102); // the other cells are written back as they stand
    EXPECT_EQ(w.Sources().AktualniPrvek(), second);
    EXPECT_TRUE(w.isVisible()); // Enter in the grid does not press "Vybrat"
    // A click on the row now takes the edited folder.
    w.SourceGridClick();
    EXPECT_EQ(w.Edit1->text().toStdString(), moved);
    w.close();
}

TEST_F(Chooser, CompactModeAndTheStartFolder) {
    TS_VyhlSoub1 w;
    w.Configure({false, (root / "missing").string(), "Vyhledej", "*.DB", false, true, 1});
    EXPECT_EQ(w.width(), 360);
    EXPECT_TRUE(w.PanelStrGrm->isHidden());
    EXPECT_TRUE(w.ButUbRad->isHidden());
    EXPECT_EQ(w.CurrentFolder(), localStartFolder("C:\\")); // a missing start folder: the home folder
    w.Configure({false, (root / "prog").string(), "Vyhledej", "*.DB", false, true, 0});
    EXPECT_EQ(w.width(), 665);
    EXPECT_FALSE(w.PanelStrGrm->isHidden());
    EXPECT_EQ(w.Edit1->text().toStdString(), (root / "prog").string());
}

TEST_F(Chooser, BesideTheNarrowListsTheSourceGridShowsTheUnitCodeAndNameWhole) {
    const std::string file = knownSourcesFile();
    auto set = LoadKnownSources(file);
    ASSERT_TRUE(RecordChosenSource(*set, unitFolder(1), file, 1000.0));
    TS_VyhlSoub1 w;
    // As at the start: every button shown, "ALIAS" and "Vytvoř nový adresář" too; the button row
    // fits, so the window keeps its width.
    w.Configure({true, (root / "prog").string(), "Vyhledej", "*.DB", true, true, 0});
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.ButAlias->isVisible());
    ASSERT_TRUE(w.ButNovAdr->isVisible());
    EXPECT_EQ(w.width(), 665);
    EXPECT_LE(w.minimumSizeHint().width(), 665);
    TStringGridMuj& grid = *w.StGrmZdroje;
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
    for (int c : {0, 1}) {
        SCOPED_TRACE(grid.Cell(c, 0));
        EXPECT_GE(grid.columnViewportPosition(c), 0);
        EXPECT_LE(grid.columnViewportPosition(c) + grid.columnWidth(c), grid.viewport()->width());
    }
    // Alone, the lists take the window.
    w.Configure({false, (root / "prog").string(), "Vyhledej", "*.DB", false, true, 1});
    QApplication::processEvents();
    EXPECT_GT(w.Panel3->width(), w.width() * 9 / 10);
    w.close();
}

// The table window over a level code list made empty at `path`: cells set as the grid sets
// them, and the rows as the grid shows them ("[KOD|POPIS]" each).
struct OrgLevelWindow {
    std::string path;
    db::Table t;
    TTabulkaForm form;
    QAbstractItemModel* m = nullptr;
    explicit OrgLevelWindow(std::string file) : path(std::move(file)), t("", path) {
        db::Table::createTable(
            "", path, {FieldDef{"KOD", FieldType::Long, 0}, FieldDef{"POPIS", FieldType::Alpha, 20}}, 1);
        t.open();
        form.SetTable(&t);
        m = form.DBGrid1->model();
    }
    bool set(int row, int column, const char* text) {
        return m->setData(m->index(row, column), QString::fromUtf8(text), Qt::EditRole);
    }
    std::string rows() const {
        std::string out;
        for (int r = 0; r < m->rowCount(); ++r) {
            out += "[";
            for (int c = 0; c < m->columnCount(); ++c)
                out += (c ? "|" : "") + m->data(m->index(r, c), Qt::DisplayRole).toString().toStdString();
            out += "]";
        }
        return out;
    }
};

// The table window over a code list made empty: a code and a name in the empty last row append a
// record and a new empty row follows; a cell of a record is edited in place; a refused value is a
// message and stores nothing; a cell still open when the window closes is stored.
TEST_F(Chooser, TheTableWindowAppendsAndEditsTheRowsOfItsTable) {
    OrgLevelWindow w(folder("phs") + "/ORGUR1.DB");
    const std::string& path = w.path;
    db::Table& t = w.t;
    TTabulkaForm& form = w.form;
    QAbstractItemModel& m = *w.m;
    auto set = [&](int row, int column, const char* text) { return w.set(row, column, text); };
    auto rows = [&] { return w.rows(); };
    EXPECT_EQ(m.rowCount(), 1); // the empty row alone
    EXPECT_TRUE(set(0, 0, "5"));
    EXPECT_TRUE(set(0, 1, "Správa Jih"));
    EXPECT_TRUE(set(1, 0, "2"));
    EXPECT_EQ(rows(), "[5|Správa Jih][2|]"); // held until its name comes
    EXPECT_TRUE(set(1, 1, "Správa Sever"));
    EXPECT_EQ(rows(), "[2|Správa Sever][5|Správa Jih][|]"); // in the order of the key
    EXPECT_TRUE(set(0, 1, "Správa Západ"));
    EXPECT_FALSE(set(1, 1, "")); // a record's name is not cleared
    EXPECT_TRUE(set(2, 1, "Sedmá"));
    EXPECT_FALSE(set(2, 0, "dvě"));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{sources_messages::TableValueRefused("", "POPIS"),
                                                         sources_messages::TableValueRefused("dvě", "KOD")}));
    EXPECT_EQ(rows(), "[2|Správa Západ][5|Správa Jih][|Sedmá]");

    // Typed into the empty row, and the window closed before the cell was left.
    form.show();
    form.DBGrid1->setCurrentIndex(m.index(2, 0));
    form.DBGrid1->edit(m.index(2, 0));
    QApplication::processEvents();
    auto* editor = form.DBGrid1->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("7");
    form.accept();
    t.close();

    db::Table stored("", path);
    stored.open();
    std::string out;
    for (stored.first(); !stored.eof(); stored.next())
        out += stored.field("KOD").asString() + "=" + stored.field("POPIS").asString() + ";";
    EXPECT_EQ(out, "2=Správa Západ;5=Správa Jih;7=Sedmá;");
}

// A new row of the table window waits for its code and its name: a name typed first is held (and
// shown) until the code comes, a refused or taken code is told in Czech and the name stays, and
// the rows are on disk once the window closes; a row left without its code or its name is told
// and not stored.
TEST_F(Chooser, TheTableWindowHoldsANewRowUntilItsCodeAndNameAreTyped) {
    OrgLevelWindow w(folder("phs") + "/ORGUR1.DB");
    auto set = [&](int row, int column, const char* text) { return w.set(row, column, text); };
    auto rows = [&] { return w.rows(); };
    EXPECT_TRUE(set(0, 1, "Správa Jih"));
    EXPECT_EQ(rows(), "[|Správa Jih]");
    EXPECT_EQ(w.t.recordCount(), 0);
    EXPECT_TRUE(set(0, 0, "5"));
    EXPECT_EQ(rows(), "[5|Správa Jih][|]");

    EXPECT_TRUE(set(1, 1, "Sever"));
    EXPECT_FALSE(set(1, 0, "5"));
    EXPECT_FALSE(set(1, 0, "dvě"));
    EXPECT_EQ(rows(), "[5|Správa Jih][|Sever]");
    EXPECT_TRUE(set(1, 0, "6"));
    EXPECT_FALSE(set(0, 0, "6")); // a record's code changed to a taken one
    EXPECT_EQ(rows(), "[5|Správa Jih][6|Sever][|]");
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{sources_messages::TableKeyTaken("5"),
                                                         sources_messages::TableValueRefused("dvě", "KOD"),
                                                         sources_messages::TableKeyTaken("6")}));

    EXPECT_TRUE(set(2, 1, "bez kódu"));
    w.form.accept();
    EXPECT_EQ(dialogs.lastText(), sources_messages::TableRowWithoutKey("KOD"));
    // On disk while the table is still open.
    const TableData stored = readParadoxTable(w.path);
    EXPECT_EQ(stored.records, (std::vector<Record>{{int64_t(5), std::string("Správa Jih")},
                                                   {int64_t(6), std::string("Sever")}}));
    EXPECT_EQ(w.t.recordCount(), 2);

    // A code without its name.
    OrgLevelWindow code(folder("phs2") + "/ORGUR1.DB");
    EXPECT_TRUE(code.set(0, 0, "3"));
    EXPECT_EQ(code.rows(), "[3|]");
    code.form.accept();
    EXPECT_EQ(dialogs.lastText(), sources_messages::TableRowWithoutKey("POPIS"));
    EXPECT_TRUE(readParadoxTable(code.path).records.empty());
}

// Typed through the grid as the planner types, with Tab and Enter: the current cell follows the
// record that a store moves in the order of the code, whether the codes come in falling or rising
// order, the name before the code, or a record's code is changed; leaving a new row without its
// name or its code is told at once and brings the current cell back to the missing field, and
// closing the window tells that it was not stored; a name of blanks and a hexadecimal code are
// refused.
TEST_F(Chooser, TheTableWindowsCurrentCellFollowsTheRecordItStores) {
    struct Case {
        const char* name;
        std::vector<const char*> before; // "KOD=POPIS" rows entered first, through the model
        int start;                       // the row of the first current cell; -1 the empty row
        std::vector<const char*> keys;   // "<Tab>", "<Enter>" ... are keys, the rest is typed
        const char* stored;              // the file once the window is closed
        std::pair<int, int> current;     // the row and column of the current cell then
        std::vector<std::string> told;
    };
    const std::string noName = sources_messages::TableRowWithoutKey("POPIS");
    const std::vector<Case> cases = {
        {"falling codes",
         {},
         -1,
         {"4", "<Tab>", "LZ Horní", "<Enter>", "<Down>", "<Home>", "2", "<Tab>", "LZ Dolní", "<Enter>"},
         "2=LZ Dolní;4=LZ Horní;",
         {0, 1},
         {}},
        {"rising codes",
         {},
         -1,
         {"2", "<Tab>", "LZ Dolní", "<Enter>", "<Down>", "<Home>", "4", "<Tab>", "LZ Horní", "<Enter>"},
         "2=LZ Dolní;4=LZ Horní;",
         {1, 1},
         {}},
        {"the name first",
         {"5=Pátá"},
         -1,
         {"<Right>", "Třetí", "<Backtab>", "3", "<Tab>", "Třetina", "<Enter>"},
         "3=Třetina;5=Pátá;",
         {0, 1},
         {}},
        {"a changed code",
         {"1=První", "2=Druhá"},
         0,
         {"9", "<Tab>", "Devátá", "<Enter>"},
         "2=Druhá;9=Devátá;",
         {1, 1},
         {}},
        {"a code left without its name goes back to the name",
         {"1=První"},
         -1,
         {"8", "<Enter>", "<Up>"},
         "1=První;",
         {1, 1},
         {sources_messages::TableRowIncomplete("POPIS"), noName}},
        // Tab from the last field wraps to the first record's code: the next code typed is the
        // new row's, not a new code of the first record.
        {"the name first, then Tab",
         {"2=Nový název", "7=Sedmá"},
         -1,
         {"<Right>", "X", "<Tab>", "8", "<Enter>"},
         "2=Nový název;7=Sedmá;8=X;",
         {2, 0},
         {sources_messages::TableRowIncomplete("KOD")}},
        {"a name of blanks",
         {},
         -1,
         {"5", "<Tab>", "   ", "<Enter>"},
         "",
         {0, 1},
         {sources_messages::TableValueRefused("   ", "POPIS"), noName}},
        {"a hexadecimal code",
         {"1=První"},
         -1,
         {"<Right>", "Šestnáct", "<Backtab>", "0x10", "<Enter>"},
         "1=První;",
         {1, 0},
         {sources_messages::TableValueRefused("0x10", "KOD"), sources_messages::TableRowWithoutKey("KOD")}},
        {"a record's name of blanks",
         {"1=První"},
         0,
         {"<Right>", "  ", "<Enter>"},
         "1=První;",
         {0, 1},
         {sources_messages::TableValueRefused("  ", "POPIS")}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        dialogs.events.clear();
        OrgLevelWindow w(folder("phs" + std::to_string(i)) + "/ORGUR1.DB");
        int row = 0;
        for (std::string entered : c.before) {
            const size_t eq = entered.find('=');
            ASSERT_TRUE(w.set(row, 0, entered.substr(0, eq).c_str()));
            ASSERT_TRUE(w.set(row++, 1, entered.substr(eq + 1).c_str()));
        }
        QTableView& view = *w.form.DBGrid1;
        w.form.show();
        view.setFocus();
        // The planner starts on a cell of the grid (a click).
        view.setCurrentIndex(w.m->index(c.start < 0 ? row : c.start, 0));
        QApplication::processEvents();
        const std::map<std::string, std::pair<Qt::Key, Qt::KeyboardModifiers>> named = {
            {"<Tab>", {Qt::Key_Tab, Qt::NoModifier}},
            {"<Backtab>", {Qt::Key_Backtab, Qt::ShiftModifier}},
            {"<Enter>", {Qt::Key_Return, Qt::NoModifier}},
            {"<Down>", {Qt::Key_Down, Qt::NoModifier}},
            {"<Up>", {Qt::Key_Up, Qt::NoModifier}},
            {"<Home>", {Qt::Key_Home, Qt::NoModifier}},
            {"<Right>", {Qt::Key_Right, Qt::NoModifier}}};
        // Keys go to the editor of the current cell while there is one, else to the grid.
        auto target = [&]() -> QWidget* {
            QWidget* editor = view.indexWidget(view.currentIndex());
            return editor ? editor : &view;
        };
        for (const char* key : c.keys) {
            if (auto k = named.find(key); k != named.end()) {
                QTest::keyClick(target(), k->second.first, k->second.second);
            } else {
                for (QChar ch : QString::fromUtf8(key))
                    QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
            QApplication::processEvents();
        }
        EXPECT_EQ(std::make_pair(view.currentIndex().row(), view.currentIndex().column()), c.current);
        w.form.accept();
        w.t.close();
        db::Table stored("", w.path);
        stored.open();
        std::string out;
        for (stored.first(); !stored.eof(); stored.next())
            out += stored.field("KOD").asString() + "=" + stored.field("POPIS").asString() + ";";
        EXPECT_EQ(out, c.stored);
        EXPECT_EQ(dialogs.texts(), c.told);
    }
}

TEST_F(Chooser, ProgressWindowAndEnterAsTab) {
    {
        auto* gauge = new TF_gaugeForm;
        gauge->SetMaxValue(0);
        gauge->SetProgress(40);
        EXPECT_NE(gauge->ProgressBar->value(), 40);
        gauge->SetMaxValue(100);
        gauge->SetProgress(40);
        EXPECT_EQ(gauge->Progress(), 40);
        gauge->show();
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        delete gauge; // freeing a shown window closes it first
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    QWidget form;
    auto* first = new TKEdit(&form);
    auto* second = new TKComboBox(&form);
    form.show();
    first->setFocus();
    QApplication::processEvents();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(first, &enter);
    EXPECT_TRUE(second->hasFocus());

    TFVybBase login;
    EXPECT_EQ(login.EPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(login.windowTitle().toStdString(), "Vyběr database LHP :");
}

} // namespace

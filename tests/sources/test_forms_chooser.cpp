// The chooser window and the small dialogs, offscreen.

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "fixtures/processes.h"
#include "forms_test_support.h"
#include "model/field_status.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/file_rewrite.h"
#include "platform/format.h"
#include "platform/paradox/paradox.h"
#include "sources/forest_unit.h"
#include "sources/forms/directory_chooser_form.h"
#include "sources/forms/enter_tab_edits.h"
#include "sources/forms/entry_grid.h"
#include "sources/forms/small_dialogs.h"
#include "sources/forms/table_window_form.h"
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

// Return and Enter in the folder list open the folder under the cursor, ".." the one above, and
// press no button: the chooser stays open until "Vybrat", which answers the folder opened last.
TEST_F(Chooser, ReturnInTheFolderListOpensTheFolderAndPressesNothing) {
    const std::string unit = folder("unit/DATA");
    folder("unit/DATA/Tabulky");
    std::vector<std::string> seen;
    const std::string answer = choose({false, unit, "x", "*.*", false, true, 1}, [&](TS_VyhlSoub1& w) {
        w.activateWindow();
        w.DirectoryListBox1->setFocus();
        for (const auto& [item, key] :
             {std::pair{"Tabulky", Qt::Key_Return}, std::pair{"..", Qt::Key_Enter}}) {
            w.DirectoryListBox1->setCurrentItem(
                w.DirectoryListBox1->findItems(QString::fromUtf8(item), Qt::MatchExactly).value(0));
            QTest::keyClick(w.DirectoryListBox1, key);
            seen.push_back(w.CurrentFolder() + (w.isVisible() ? ", open" : ", closed"));
            if (!w.isVisible()) return;
        }
        w.OKBtn->click();
    });
    EXPECT_EQ(seen, (std::vector<std::string>{unit + "/Tabulky, open", unit + ", open"}));
    EXPECT_EQ(answer, unit);
}

// Keys pressed at random in the folder list, round after round (seeded; the seed is in the trace):
// Return and Enter open the folder under the cursor and never close the chooser, the other keys
// only move in the list and open nothing, and the edit shows the folder open; Escape leaves with
// nothing chosen, and "Vybrat" answers the folder open. A walk above the tree is brought back.
TEST_F(Chooser, RandomKeysInTheFolderListOpenFoldersAndChooseNone) {
    const std::string top = folder("strom");
    for (const char* f : {"a/a1/a11", "a/a2", "b/b1", "c"}) folder("strom/" + std::string(f));
    const uint32_t seed = 31337;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::vector<Qt::Key> keys = {Qt::Key_Down,   Qt::Key_Down,     Qt::Key_Up,     Qt::Key_Home,
                                       Qt::Key_End,    Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Return,
                                       Qt::Key_Return, Qt::Key_Enter,    Qt::Key_A,      Qt::Key_Space,
                                       Qt::Key_Escape};
    int chosen = 0, left = 0, opened = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string expected = kNothingChosen;
        const std::string answer = choose({false, top, "x", "*.*", false, true, 1}, [&](TS_VyhlSoub1& w) {
            w.activateWindow();
            w.DirectoryListBox1->setFocus();
            for (int k = 0; k < 30; ++k) {
                const Qt::Key key = keys[random() % keys.size()];
                const std::string before = w.CurrentFolder();
                const QListWidgetItem* item = w.DirectoryListBox1->currentItem();
                const std::string under = item ? item->text().toStdString() : "";
                const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
                QTest::keyClick(w.DirectoryListBox1, key,
                                key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                const std::string pressed = QKeySequence(key).toString().toStdString();
                if (key == Qt::Key_Escape) {
                    EXPECT_FALSE(w.isVisible());
                    return;
                }
                if (!w.isVisible()) {
                    ADD_FAILURE() << pressed << " closed the chooser";
                    return;
                }
                std::string now = before;
                if (enter && item)
                    now = under == ".." ? extractFileDir(excludeTrailingSeparator(before))
                                        : joinPath(before, under);
                opened += now != before;
                EXPECT_EQ(w.CurrentFolder(), now) << pressed << " on " << under;
                EXPECT_EQ(w.Edit1->text().toStdString(), w.CurrentFolder());
                if (w.CurrentFolder().rfind(top, 0) != 0) w.DirectoryListBox1Change(top);
            }
            expected = w.CurrentFolder();
            w.OKBtn->click();
        });
        EXPECT_EQ(answer, expected);
        ++(answer == kNothingChosen ? left : chosen);
    }
    // The seed's keys open folders and end the chooser both ways.
    EXPECT_GT(opened, 0);
    EXPECT_GT(chosen, 0);
    EXPECT_GT(left, 0);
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

// The table window over a level code list at `path`, made empty or with the records `before`
// ("KOD=POPIS" each): cells set as the grid sets them, rows committed as Enter commits them, and
// the rows as the grid shows them ("[KOD|POPIS]" each).
struct OrgLevelWindow {
    std::string path;
    db::Table t;
    std::unique_ptr<TTabulkaForm> own;
    TTabulkaForm& form;
    QAbstractItemModel* m = nullptr;
    // `shown`: a window to show the table in instead of a new one.
    explicit OrgLevelWindow(std::string file, const std::vector<std::string>& before = {},
                            TTabulkaForm* shown = nullptr)
        : path(std::move(file)), t("", path), own(shown ? nullptr : std::make_unique<TTabulkaForm>()),
          form(shown ? *shown : *own) {
        db::Table::createTable(
            "", path, {FieldDef{"KOD", FieldType::Long, 0}, FieldDef{"POPIS", FieldType::Alpha, 20}}, 1);
        t.open();
        for (const std::string& entered : before) {
            const size_t eq = entered.find('=');
            t.append();
            t.field("KOD").setString(entered.substr(0, eq));
            t.field("POPIS").setString(entered.substr(eq + 1));
            t.post();
        }
        form.SetTable(&t);
        m = form.DBGrid1->model();
    }
    bool set(int row, int column, const char* text) {
        return m->setData(m->index(row, column), QString::fromUtf8(text), Qt::EditRole);
    }
    bool enter() { return m->submit(); }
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
    // The records of the table file in the order of the code (the table closed first).
    std::vector<Record> records() {
        t.close();
        db::Table file("", path);
        file.open();
        std::vector<Record> out;
        for (file.first(); !file.eof(); file.next())
            out.push_back({file.fieldAt(0).value(), file.fieldAt(1).value()});
        file.close();
        return out;
    }
    // The same as "KOD=POPIS;" each.
    std::string stored() {
        std::string out;
        for (const Record& r : records()) {
            for (size_t f = 0; f < r.size(); ++f) {
                if (const auto* i = std::get_if<int64_t>(&r[f])) out += std::to_string(*i);
                if (const auto* text = std::get_if<std::string>(&r[f])) out += *text;
                out += f ? ";" : "=";
            }
        }
        return out;
    }
};

// The table window over a code list made empty: a code and a name in the empty last row append a
// record when the row is committed, and a new empty row follows; a cell of a record is edited in
// place and the rows keep their places; a refused value is a message and stores nothing; a cell
// still open when the window closes is stored.
TEST_F(Chooser, TheTableWindowAppendsAndEditsTheRowsOfItsTable) {
    OrgLevelWindow w(folder("phs") + "/ORGUR1.DB");
    TTabulkaForm& form = w.form;
    QAbstractItemModel& m = *w.m;
    auto set = [&](int row, int column, const char* text) { return w.set(row, column, text); };
    auto rows = [&] { return w.rows(); };
    EXPECT_EQ(m.rowCount(), 1); // the empty row alone
    EXPECT_TRUE(set(0, 0, "5"));
    EXPECT_TRUE(set(0, 1, "Správa Jih"));
    EXPECT_EQ(w.t.recordCount(), 0); // held until the row is committed
    EXPECT_TRUE(w.enter());
    EXPECT_TRUE(set(1, 0, "2"));
    EXPECT_EQ(rows(), "[5|Správa Jih][2|]"); // held until its name comes
    EXPECT_TRUE(set(1, 1, "Správa Sever"));
    EXPECT_TRUE(w.enter());
    EXPECT_EQ(rows(), "[5|Správa Jih][2|Správa Sever][|]"); // where the planner typed them
    EXPECT_TRUE(set(1, 1, "Správa Západ"));
    EXPECT_TRUE(w.enter());
    EXPECT_FALSE(set(0, 1, "")); // a record's name is not cleared
    EXPECT_TRUE(set(2, 1, "Sedmá"));
    EXPECT_FALSE(set(2, 0, "dvě"));
    EXPECT_FALSE(set(1, 1, "Správa Západ a Severozápad")); // 26 letters into POPIS (A20)
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{sources_messages::TableValueRefused("", "POPIS"),
                                                         sources_messages::TableValueRefused("dvě", "KOD"),
                                                         sources_messages::TableValueRefused(
                                                             "Správa Západ a Severozápad", "POPIS")}));
    EXPECT_EQ(rows(), "[5|Správa Jih][2|Správa Západ][|Sedmá]");

    // Typed into the empty row, and the window closed before the cell was left.
    form.show();
    form.DBGrid1->setCurrentIndex(m.index(2, 0));
    form.DBGrid1->edit(m.index(2, 0));
    QApplication::processEvents();
    auto* editor = form.DBGrid1->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("7");
    form.accept();
    EXPECT_EQ(w.stored(), "2=Správa Západ;5=Správa Jih;7=Sedmá;");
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
    EXPECT_FALSE(w.enter() && w.t.recordCount() > 0);
    EXPECT_EQ(rows(), "[|Správa Jih]");
    EXPECT_TRUE(set(0, 0, "5"));
    EXPECT_TRUE(w.enter());
    EXPECT_EQ(rows(), "[5|Správa Jih][|]");

    EXPECT_TRUE(set(1, 1, "Sever"));
    EXPECT_TRUE(set(1, 0, "5"));
    EXPECT_FALSE(w.enter());
    EXPECT_FALSE(set(1, 0, "dvě"));
    EXPECT_EQ(rows(), "[5|Správa Jih][|Sever]");
    EXPECT_TRUE(set(1, 0, "6"));
    EXPECT_TRUE(w.enter());
    EXPECT_TRUE(set(0, 0, "6")); // a record's code changed to a taken one
    EXPECT_FALSE(w.enter());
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

// A write that fails as the table window closes: the box names the table by its file name, says
// why and that the rows of the window were dropped, and the grid, the table and its later close
// keep to what the disk holds; a write whose files the next open of the table completes says that
// the changes are kept, and they are.
TEST_F(Chooser, AFailedWriteOfTheTableWindowSaysWhatBecameOfItsRows) {
    using file_faults::Op;
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::string told;
        const char* shown;  // the rows of the grid then
        const char* stored; // the file once the table is closed too
    };
    const std::vector<Case> cases = {
        {"a full disk", [] { file_faults::failNth(Op::Write, 1, ENOSPC); },
         "Tabulku ORGUR1.DB nelze zapsat: na disku není dost místa. Řádky zapsané v tomto okně se do ní "
         "neuložily a program je zahodil.",
         "[2|Dva][7|Sedm][|]", "2=Dva;7=Sedm;"},
        {"a failed rename", [] { file_faults::failNth(Op::Rename, 1, EIO); },
         "Tabulku ORGUR1.DB nelze zapsat: chyba čtení nebo zápisu na disk. Řádky zapsané v tomto okně se do "
         "ní neuložily a program je zahodil.",
         "[2|Dva][7|Sedm][|]", "2=Dva;7=Sedm;"},
        // Without hard links, every rename from the table's on failing.
        {"kept for the next open",
         [] {
             file_faults::failFromNth(Op::Link, 1, EPERM);
             file_faults::failFromNth(Op::Rename, 3, EIO);
         },
         "Tabulku ORGUR1.DB nelze zapsat: chyba čtení nebo zápisu na disk. Změny jsou zachovány a dokončí se "
         "při příštím otevření tabulky.",
         "[2|Dvě][7|Sedm][5|Pět][|]", "2=Dvě;5=Pět;7=Sedm;"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        dialogs.events.clear();
        OrgLevelWindow w(folder("zapis" + std::to_string(i)) + "/ORGUR1.DB", {"2=Dva", "7=Sedm"});
        w.t.flush(); // the records on disk before the window is used
        EXPECT_TRUE(w.set(2, 0, "5"));
        EXPECT_TRUE(w.set(2, 1, "Pět"));
        EXPECT_TRUE(w.enter());
        EXPECT_TRUE(w.set(0, 1, "Dvě"));
        EXPECT_TRUE(w.enter());
        c.fault();
        w.form.accept();
        file_faults::reset();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.told});
        EXPECT_EQ(w.rows(), c.shown);
        EXPECT_EQ(w.stored(), c.stored);
    }
}

// Two programs with the table window open on one code list: the rows the other committed hold up
// no commit of this one, which is stored at once; the window closed first writes its rows, and
// the other program is told that the table changed.
TEST_F(Chooser, TwoProgramsCommitInTheTableWindowsOfOneTableWithoutWaiting) {
    const std::string path = folder("phs") + "/ORGUR1.DB";
    Flag ready, committed, written;
    // The other program, which has not opened the table yet.
    const pid_t other = spawn([&] {
        ready.wait();
        db::Table t("", path);
        t.open();
        t.append();
        t.field("KOD").setInteger(3);
        t.field("POPIS").setString("Tři");
        t.post();
        committed.raise();
        written.wait();
        try {
            t.close();
            return 1;
        } catch (const db::DbError& e) {
            return e.fault == db::DbError::Fault::ChangedElsewhere ? 0 : 2;
        }
    });
    OrgLevelWindow w(path, {"2=Dva"});
    w.t.flush();
    ready.raise();
    committed.wait();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(w.set(1, 0, "5"));
    EXPECT_TRUE(w.set(1, 1, "Pět"));
    EXPECT_TRUE(w.enter());
    EXPECT_TRUE(w.set(2, 0, "6"));
    EXPECT_TRUE(w.set(2, 1, "Šest"));
    EXPECT_TRUE(w.enter());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(w.rows(), "[2|Dva][5|Pět][6|Šest][|]");
    w.form.accept();
    written.raise();
    EXPECT_EQ(exitCode(other), 0);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    EXPECT_EQ(w.stored(), "2=Dva;5=Pět;6=Šest;");
}

// Keys as the planner presses them in the table window: "<Tab>", "<Enter>" ... are keys, the rest
// is typed. Keys go to the editor of the current cell while there is one, else to the grid.
void pressKeys(QTableView& view, const std::vector<std::string>& keys) {
    static const std::map<std::string, std::pair<Qt::Key, Qt::KeyboardModifiers>> named = {
        {"<Tab>", {Qt::Key_Tab, Qt::NoModifier}},
        {"<Backtab>", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"<Enter>", {Qt::Key_Return, Qt::NoModifier}},
        {"<Escape>", {Qt::Key_Escape, Qt::NoModifier}},
        {"<Down>", {Qt::Key_Down, Qt::NoModifier}},
        {"<Up>", {Qt::Key_Up, Qt::NoModifier}},
        {"<Left>", {Qt::Key_Left, Qt::NoModifier}},
        {"<Right>", {Qt::Key_Right, Qt::NoModifier}},
        {"<Home>", {Qt::Key_Home, Qt::NoModifier}},
        {"<PageUp>", {Qt::Key_PageUp, Qt::NoModifier}},
        {"<F2>", {Qt::Key_F2, Qt::NoModifier}},
        {"<CtrlA>", {Qt::Key_A, Qt::ControlModifier}},
        {"<Backspace>", {Qt::Key_Backspace, Qt::NoModifier}}};
    auto target = [&]() -> QWidget* {
        QWidget* editor = view.indexWidget(view.currentIndex());
        return editor ? editor : &view;
    };
    for (const std::string& key : keys) {
        if (!view.isVisible()) return; // the window closed
        if (auto k = named.find(key); k != named.end()) {
            QTest::keyClick(target(), k->second.first, k->second.second);
        } else {
            for (QChar ch : QString::fromStdString(key))
                QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QApplication::processEvents();
    }
}

// Typed through the grid as the planner types, with Tab and Enter: the rows keep their places, a
// stored row sends the current cell to the empty row's first field, Tab and Enter in the empty
// row never wrap to a stored record, and a record changes only through its own row; leaving a
// new row without its name or its code is told at once and brings the current cell back to the
// missing field, and closing the window tells that it was not stored; a row emptied again is no
// row; a name of blanks and a hexadecimal code are refused.
TEST_F(Chooser, TheTableWindowKeepsItsRowsAndEditsARecordOnlyThroughItsRow) {
    struct Case {
        const char* name;
        std::vector<std::string> before; // the records of the table, "KOD=POPIS"
        int start;                       // the row of the first current cell; -1 the empty row
        std::vector<std::string> keys;
        const char* stored;          // the file once the window is closed
        std::pair<int, int> current; // the row and column of the current cell then
        std::vector<std::string> told;
    };
    const std::string noName = sources_messages::TableRowWithoutKey("POPIS");
    const std::string noCode = sources_messages::TableRowWithoutKey("KOD");
    const std::string nameMissing = sources_messages::TableRowIncomplete("POPIS");
    const std::string codeMissing = sources_messages::TableRowIncomplete("KOD");
    const std::vector<Case> cases = {
        {"falling codes",
         {},
         -1,
         {"4", "<Tab>", "LZ Horní", "<Enter>", "<Down>", "<Home>", "2", "<Tab>", "LZ Dolní", "<Enter>"},
         "2=LZ Dolní;4=LZ Horní;",
         {2, 0},
         {}},
        {"rising codes",
         {},
         -1,
         {"2", "<Tab>", "LZ Dolní", "<Enter>", "4", "<Tab>", "LZ Horní", "<Enter>"},
         "2=LZ Dolní;4=LZ Horní;",
         {2, 0},
         {}},
        // A code that sorts before a record: Tab from the stored row goes to the empty row, not
        // to the record below it.
        {"Tab after a stored row",
         {"2=Dva", "7=Sedm"},
         -1,
         {"5", "<Tab>", "Pět", "<Tab>", "6", "<Tab>", "Šest", "<Enter>", "<Escape>"},
         "2=Dva;5=Pět;6=Šest;7=Sedm;",
         {4, 0},
         {}},
        // Tab from the code goes to the name of the same row, which is not finished yet.
        {"the name first",
         {"2=Dva", "7=Sedm"},
         -1,
         {"<Right>", "Pět", "<Backtab>", "5", "<Tab>", "Šest", "<Enter>", "<Escape>"},
         "2=Dva;5=Šest;7=Sedm;",
         {3, 0},
         {}},
        {"Tab from the empty row's name stays in the row",
         {"2=Dva"},
         -1,
         {"<Right>", "<Tab>", "9", "1", "<Tab>", "9", "1"},
         "2=Dva;91=91;",
         {1, 0},
         {codeMissing}},
        {"an editor left by Tab in the empty row's name",
         {"2=Dva"},
         -1,
         {"<Right>", "<F2>", "<Tab>", "9", "2", "<Enter>"},
         "2=Dva;",
         {1, 0},
         {codeMissing, noCode}},
        {"a changed code",
         {"1=První", "2=Druhá"},
         0,
         {"9", "<Tab>", "Devátá", "<Enter>"},
         "2=Druhá;9=Devátá;",
         {2, 0},
         {}},
        {"a code left without its name goes back to the name",
         {"1=První"},
         -1,
         {"8", "<Enter>", "<Up>"},
         "1=První;",
         {1, 1},
         {nameMissing, nameMissing, noName}},
        {"the name first, then Tab",
         {"2=Nový název", "7=Sedmá"},
         -1,
         {"<Right>", "X", "<Tab>", "8", "<Enter>"},
         "2=Nový název;7=Sedmá;8=X;",
         {3, 0},
         {codeMissing}},
        {"a name emptied again",
         {},
         -1,
         {"<Right>", "Y", "<Enter>", "<Right>", "<F2>", "<CtrlA>", "<Backspace>", "<Enter>"},
         "",
         {0, 1},
         {codeMissing}},
        {"a code emptied again",
         {"1=První"},
         -1,
         {"5", "<Enter>", "<Left>", "<F2>", "<CtrlA>", "<Backspace>", "<Enter>", "<Escape>"},
         "1=První;",
         {1, 0},
         {nameMissing}},
        {"a name of blanks",
         {},
         -1,
         {"5", "<Tab>", "   ", "<Enter>"},
         "",
         {0, 1},
         {sources_messages::TableValueRefused("   ", "POPIS"), nameMissing, noName}},
        {"a hexadecimal code",
         {"1=První"},
         -1,
         {"<Right>", "Šestnáct", "<Backtab>", "0x10", "<Enter>"},
         "1=První;",
         {1, 0},
         {sources_messages::TableValueRefused("0x10", "KOD"), codeMissing, noCode}},
        {"a record's name of blanks",
         {"1=První"},
         0,
         {"<Right>", "  ", "<Enter>"},
         "1=První;",
         {0, 1},
         {sources_messages::TableValueRefused("  ", "POPIS")}},
        // Escape drops what the current row holds uncommitted, in the row or in its editor; the
        // rows committed before are stored.
        {"Escape in a stored row",
         {"2=Dva", "7=Sedm"},
         -1,
         {"<Up>", "<Up>", "5", "<Tab>", "<Escape>"},
         "2=Dva;7=Sedm;",
         {0, 1},
         {}},
        {"Escape in a stored row's editor",
         {"2=Dva", "7=Sedm"},
         -1,
         {"<Up>", "<Up>", "5", "<Tab>", "Pět", "<Escape>"},
         "2=Dva;7=Sedm;",
         {0, 1},
         {}},
        {"Escape in a new row held for its name",
         {"2=Dva"},
         -1,
         {"3", "<Tab>", "Tři", "<Enter>", "4", "<Enter>", "<Escape>"},
         "2=Dva;3=Tři;",
         {2, 1},
         {nameMissing}},
        // The editor takes the first 20 letters of 26, and the disk holds what it shows.
        {"a name longer than its field",
         {},
         -1,
         {"5", "<Tab>", "Abcdefghijklmnopqrstuvwxyz", "<Enter>"},
         "5=Abcdefghijklmnopqrst;",
         {1, 0},
         {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        dialogs.events.clear();
        OrgLevelWindow w(folder("phs" + std::to_string(i)) + "/ORGUR1.DB", c.before);
        QTableView& view = *w.form.DBGrid1;
        w.form.show();
        view.setFocus();
        // The planner starts on a cell of the grid (a click).
        view.setCurrentIndex(w.m->index(c.start < 0 ? int(c.before.size()) : c.start, 0));
        QApplication::processEvents();
        pressKeys(view, c.keys);
        EXPECT_EQ(std::make_pair(view.currentIndex().row(), view.currentIndex().column()), c.current);
        if (w.form.isVisible()) w.form.accept();
        EXPECT_EQ(w.stored(), c.stored);
        EXPECT_EQ(dialogs.texts(), c.told);
    }
}

// Random keys pressed in the table window over a small code list, in short sequences from the
// empty row or from a record: whatever they are, every record on disk has its code and its name;
// from the empty row, keys without an arrow, Shift+Tab, Page Up or Home leave every record as it
// was; a record changes only through its own row, which the current cell was on; after Escape the
// row the current cell was on shows its record as the table holds it (a new row: nothing); and
// once the window is closed the disk holds the rows the grid shows.
TEST_F(Chooser, RandomKeysInTheTableWindowNeverLoseOrCorruptARecord) {
    const uint32_t seed = 99017;
    const int sequences = 1500;
    const std::vector<std::string> keys = {
        "1",      "2",       "5",      "7",         "9",       "0",        "A",          "x",
        "Š",      " ",       "<Tab>",  "<Backtab>", "<Enter>", "<Escape>", "<Up>",       "<Down>",
        "<Left>", "<Right>", "<Home>", "<PageUp>",  "<F2>",    "<CtrlA>",  "<Backspace>"};
    const std::set<std::string> intoRecords = {"<Backtab>", "<Up>",   "<Down>",  "<Left>",
                                               "<Right>",   "<Home>", "<PageUp>"};
    const std::vector<std::string> records = {"2=Dva", "7=Sedm"};
    // The table in memory, which spares the disk's syncs of thousands of writes.
    struct InMemory {
        std::shared_ptr<db::TableStorage> previous = db::session().storageFor("x.DB");
        InMemory() { db::session().setStorage(".DB", std::make_shared<db::MemoryStorage>()); }
        ~InMemory() { db::session().setStorage(".DB", previous); }
    } memory;
    const std::string path = "/pamet/ORGUR1.DB";
    TTabulkaForm window;                      // shown again for each sequence
    window.DBGrid1->setUpdatesEnabled(false); // nothing to paint: the keys are what is tested
    for (int s = 0; s < sequences; ++s) {
        std::mt19937 random(seed + uint32_t(s));
        // Every other sequence stays off the keys that may leave the empty row.
        const bool anyKey = s % 2 == 0;
        const int start = anyKey && random() % 4 == 0 ? int(random() % records.size()) : -1;
        std::vector<std::string> pressed(1 + random() % 8);
        for (std::string& key : pressed) {
            do key = keys[random() % keys.size()];
            while (!anyKey && intoRecords.count(key));
        }
        std::string trace =
            "seed " + std::to_string(seed + uint32_t(s)) + ", from row " + std::to_string(start) + ":";
        for (const std::string& key : pressed) trace += " " + key;
        SCOPED_TRACE(trace);
        dialogs.events.clear();
        OrgLevelWindow w(path, records, &window);
        QTableView& view = *w.form.DBGrid1;
        w.form.show();
        view.setFocus();
        view.setCurrentIndex(w.m->index(start < 0 ? int(records.size()) : start, 0));
        QApplication::processEvents();
        // Whether row `r` shows what the table holds for it.
        auto showsItsRecord = [&](int r) {
            const QString code = w.m->data(w.m->index(r, 0)).toString();
            const QString name = w.m->data(w.m->index(r, 1)).toString();
            if (w.m->headerData(r, Qt::Vertical).toString() == "*") return code.isEmpty() && name.isEmpty();
            return w.t.findKey({int64_t(code.toLongLong())}) &&
                   w.t.field("POPIS").asString() == name.toStdString();
        };
        // The rows the current cell was on, and whether it could leave the empty row.
        std::set<int> visited = {view.currentIndex().row()};
        bool navigated = start >= 0;
        bool escaped = true; // every Escape left its row as the table holds it
        for (const std::string& key : pressed) {
            const int row = view.currentIndex().row();
            pressKeys(view, {key});
            if (key == "<Escape>") escaped = escaped && showsItsRecord(row);
            visited.insert(view.currentIndex().row());
            navigated = navigated || intoRecords.count(key);
        }
        if (w.form.isVisible()) w.form.accept();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the editors closed
        const std::string shown = w.rows();
        bool fine = escaped;
        std::multiset<std::string> diskRows, gridRows;
        for (int r = 0; r < w.m->rowCount(); ++r) {
            const QString code = w.m->data(w.m->index(r, 0)).toString();
            const QString name = w.m->data(w.m->index(r, 1)).toString();
            if (!code.isEmpty() || !name.isEmpty())
                gridRows.insert("[" + code.toStdString() + "|" + name.toStdString() + "]");
            // The records stay in their rows, and one changes only through its own row.
            if (size_t(r) < records.size()) {
                const std::string was =
                    "[" + records[size_t(r)].substr(0, 1) + "|" + records[size_t(r)].substr(2) + "]";
                const std::string now = "[" + code.toStdString() + "|" + name.toStdString() + "]";
                fine = fine && (now == was || (visited.count(r) && navigated));
            }
        }
        const std::vector<Record> written = w.records();
        const std::string onDisk = w.stored();
        // Every record has both fields, and the disk holds what the grid shows.
        for (const Record& r : written) {
            fine = fine && !std::holds_alternative<Null>(r[0]) && !std::holds_alternative<Null>(r[1]);
            diskRows.insert(
                "[" + std::to_string(std::holds_alternative<int64_t>(r[0]) ? std::get<int64_t>(r[0]) : -1) +
                "|" + (std::holds_alternative<std::string>(r[1]) ? std::get<std::string>(r[1]) : "") + "]");
        }
        fine = fine && diskRows == gridRows;
        if (!navigated) fine = fine && diskRows.count("[2|Dva]") && diskRows.count("[7|Sedm]");
        if (!fine) {
            ADD_FAILURE() << "grid " << shown << ", disk " << onDisk << ", told "
                          << ::testing::PrintToString(dialogs.texts());
            break;
        }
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

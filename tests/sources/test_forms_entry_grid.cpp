// The entry grid, offscreen: filling from and writing back to the elements, the painted status
// colours and mark triangle, input checks, the hand-typed toggle, wrapping, Enter driving the
// cursor rules, and the read-only switch with the sharing lock.

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "codelists/environment_helpers.h"
#include "cursor_rules_support.h"
#include "forms_test_support.h"
#include "framework/world.h"
#include "model/element_files.h"
#include "model/field_status.h"
#include "platform/message_queue.h"
#include "sources/forms/entry_grid.h"

namespace ruxa::testing {

// A row of the grid: a code, an integer, a number and a letters text.
class TGridRow : public TObecnyLesniPrvek {
    RUXA_CLASS(TGridRow)
    std::string DR_ZKR;
    int32_t ZAST = 0;
    double OBJEM = 0;
    std::string POPIS;
};
RUXA_DEFINE_CLASS(TGridRow, TObecnyLesniPrvek, "Test")
void TGridRow::DeclareProperties(ClassBuilder& b) {
    b.String("DR_ZKR", &TGridRow::DR_ZKR);
    b.Integer("ZAST", &TGridRow::ZAST);
    b.Float("OBJEM", &TGridRow::OBJEM);
    b.String("POPIS", &TGridRow::POPIS);
}

class TGridRowMN : public TLesniMnozina {
    RUXA_CLASS(TGridRowMN)
    TGridRowMN() {
        SetElementClass(TGridRow::StaticClass());
        PredponaName = "Radek";
    }
};
RUXA_DEFINE_CLASS(TGridRowMN, TLesniMnozina, "Test")
void TGridRowMN::DeclareProperties(ClassBuilder&) {}

namespace {

class EntryGrid : public CursorRulesTest {
protected:
    void SetUp() override {
        application();
        CursorRulesTest::SetUp();
        for (auto [code, zast, popis] :
             {std::tuple{"BK", 7, "buk lesni"}, {"SM", 3, "smrk"}, {"JD", 0, "jedle"}}) {
            auto* row = new TGridRow;
            row->DR_ZKR = code;
            row->ZAST = zast;
            row->POPIS = popis;
            row->SetName(std::string("Radek ") + code);
            set.SetNextElement(row);
        }
        columns = TVlastnostiSloupcuMN::CreateForClass(TGridRow::StaticClass());
        for (auto* c : RowsOf<TVlastnostiSloupcu>(columns.get()))
            c->Visible = TGridRow::StaticClass()->FindProperty(c->PropertyName)->index >= firstOwnProperty();
        column("DR_ZKR")->MaxLength = 3;
        column("ZAST")->TypeLetter = 'I';
        column("OBJEM")->TypeLetter = 'F';
        column("OBJEM")->MaxDecimals = 2;
        column("POPIS")->TypeLetter = 'A';
        column("POPIS")->Width = 60;
        form = std::make_unique<QWidget>();
        form->resize(500, 300);
        auto* layout = new QVBoxLayout(form.get());
        grid = new TStringGridMuj(form.get());
        grid->setObjectName("Mrizka");
        layout->addWidget(grid);
        note = new QLineEdit(form.get());
        note->setObjectName("Poznamka");
        layout->addWidget(note);
        grid->ApplyStandardLook();
        grid->ObLesMN = &set;
        grid->VlastnostiSloupcuMN = columns.get();
        grid->EnsureColumns();
        grid->RefreshAll();
    }
    void TearDown() override {
        form.reset();
        CursorRulesTest::TearDown();
    }
    static int firstOwnProperty() { return TGridRow::StaticClass()->PropertyIndexOf("DR_ZKR"); }
    TVlastnostiSloupcu* column(const std::string& property) {
        for (auto* c : RowsOf<TVlastnostiSloupcu>(columns.get()))
            if (c->PropertyName == property) return c;
        return nullptr;
    }
    TGridRow* row(int r) { return static_cast<TGridRow*>(set.Elements()[static_cast<size_t>(r)]); }
    void key(QWidget* target, int code, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    void showForm() {
        form->show();
        form->activateWindow();
        grid->setFocus();
        QApplication::processEvents();
    }

    TGridRowMN set;
    std::unique_ptr<TVlastnostiSloupcuMN> columns;
    std::unique_ptr<QWidget> form;
    TStringGridMuj* grid = nullptr;
    QLineEdit* note = nullptr;
};

TEST_F(EntryGrid, FillsFromAndWritesBackToTheProperties) {
    ASSERT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->RowCount(), 4);
    std::vector<std::string> titles, first;
    for (int c = 0; c < 4; ++c) titles.push_back(grid->Cell(c, 0)), first.push_back(grid->Cell(c, 1));
    EXPECT_EQ(titles, (std::vector<std::string>{"DR_ZKR", "ZAST", "OBJEM", "POPIS"}));
    EXPECT_EQ(first, (std::vector<std::string>{"BK", "7", "0", "buk lesni"}));
    EXPECT_EQ(grid->ColumnIndexByName("zast"), 1);
    EXPECT_EQ(grid->ColumnIndexByName("VEK"), -1);

    EXPECT_TRUE(grid->SetEditText(1, 2, "12"));
    EXPECT_TRUE(grid->SetEditText(2, 2, "1,5"));
    EXPECT_EQ(row(1)->ZAST, 3); // not before the write-back
    EXPECT_EQ(row(1)->GetFieldColor("ZAST"), clAqua);
    EXPECT_TRUE(row(1)->BylEditovan);
    EXPECT_FALSE(row(0)->BylEditovan);
    grid->WriteBackAll();
    EXPECT_EQ(row(1)->ZAST, 12);
    EXPECT_DOUBLE_EQ(row(1)->OBJEM, 1.5);

    // Hidden elements take no row; the rows stay contiguous.
    row(1)->Zobrazovat = false;
    grid->ShownRowsOnly = true;
    grid->FillRows();
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cell(0, 2), "JD");
    EXPECT_EQ(grid->RowElement(2), row(2));

    // The current element's row becomes current; freeing it refills.
    set.SetAktualniPrvek(row(2));
    grid->FillRows();
    EXPECT_EQ(grid->GetLRow(), 2);
    grid->FreeCurrentRowElement();
    EXPECT_EQ(set.GetPocetPrvku(), 2);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->GetLRow(), 1);

    set.Clear();
    grid->RefreshAll();
    EXPECT_EQ(grid->RowCount(), 1); // the title row alone
    EXPECT_EQ(grid->RowHeight(0), 12);
}

TEST_F(EntryGrid, CellsArePaintedInTheStatusColoursWithTheMark) {
    row(0)->SetFieldColor("DR_ZKR", clYellow);
    row(0)->SetFieldColor("ZAST", clAqua);
    auto* mark = dynamic_cast<TVlastnosti*>(row(1)->Vlastnosti()->ElementByName("VLAS ZAST"));
    ASSERT_NE(mark, nullptr);
    mark->Mark = 3;
    showForm();
    const QImage image = grid->viewport()->grab().toImage();
    auto cellRect = [&](int col, int r) { return grid->visualItemRect(grid->item(r - 1, col)); };
    // Inside a cell, clear of its short text at the left.
    auto background = [&](int col, int r) {
        QRect c = cellRect(col, r);
        return image.pixelColor(c.left() + c.width() * 6 / 10, c.bottom() - 2);
    };
    EXPECT_EQ(background(0, 1), QColor(255, 255, 0));   // set by the program
    EXPECT_EQ(background(1, 1), QColor(0, 255, 255));   // typed by hand
    EXPECT_EQ(background(1, 3), QColor(255, 255, 225)); // no status yet
    const QRect marked = cellRect(1, 2);
    EXPECT_EQ(image.pixelColor(marked.right() - 1, marked.center().y()), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(marked.left() + marked.width() * 6 / 10, marked.bottom() - 2),
              QColor(255, 255, 225));
    // Without the triangle the right edge has the status colour.
    const QRect plain = cellRect(1, 3);
    EXPECT_EQ(image.pixelColor(plain.right() - 1, plain.center().y()), QColor(255, 255, 225));
    // The title row in the button face.
    const QImage header = grid->horizontalHeader()->grab().toImage();
    EXPECT_EQ(header.pixelColor(2, header.height() - 2), QColor(240, 240, 240));
}

TEST_F(EntryGrid, WrongTypeOrLengthIsRefusedWithBeeps) {
    struct Case {
        int col;
        const char* value;
        bool accepted;
    } cases[] = {
        {0, "BKX", true},  {0, "BKXY", false},                         // length 3
        {1, "", true},     {1, "12", true},        {1, "12a", false},  // 'I'
        {2, "1.25", true}, {2, "1,255", false},    {2, "0,75", true},  // 'F' with 2 decimals
        {2, "x", false},   {3, "buk-lesni", true}, {3, "buk1", false}, // 'A'
    };
    for (const Case& c : cases) {
        const std::string before = grid->Cell(c.col, 1);
        const int beeps = dialogs.beeps;
        EXPECT_EQ(grid->SetEditText(c.col, 1, c.value), c.accepted) << c.value;
        EXPECT_EQ(grid->Cell(c.col, 1), c.accepted ? c.value : before) << c.value;
        EXPECT_EQ(dialogs.beeps - beeps, c.accepted ? 0 : 32) << c.value;
    }
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(EntryGrid, AFullCellSwallowsPrintableKeysInTheEditor) {
    showForm();
    grid->setCurrentCell(0, 0);
    grid->SetCell(0, 1, "abc");
    grid->editItem(grid->item(0, 0));
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->deselect();
    editor->setCursorPosition(3);
    key(editor, Qt::Key_D, "d");
    key(editor, Qt::Key_5, "5");
    EXPECT_EQ(editor->text(), "abc");
    key(editor, Qt::Key_Backspace, "\b");
    EXPECT_EQ(editor->text(), "ab");
    key(editor, Qt::Key_D, "d");
    EXPECT_EQ(editor->text(), "abd");
    // Enter in the editor stores the text, writes it back and moves on.
    key(editor, Qt::Key_Return, "\r");
    EXPECT_EQ(row(0)->DR_ZKR, "abd");
    EXPECT_EQ(row(0)->GetFieldColor("DR_ZKR"), clAqua);
    EXPECT_EQ(grid->Col(), 1);
    QApplication::processEvents();
    EXPECT_EQ(grid->findChild<QLineEdit*>(), nullptr); // the editor is closed
}

TEST_F(EntryGrid, DollarTogglesTheHandTypedMark) {
    showForm();
    row(0)->SetFieldColor("ZAST", clYellow);
    grid->setCurrentCell(0, 1);
    key(grid, Qt::Key_Dollar, "$");
    EXPECT_EQ(row(0)->GetFieldColor("ZAST"), clAqua);
    EXPECT_TRUE(row(0)->BylEditovan);
    grid->setCurrentCell(0, 1);
    key(grid, Qt::Key_Dollar, "$");
    EXPECT_EQ(row(0)->GetFieldColor("ZAST"), clYellow);
    // Another colour becomes typed by hand.
    grid->setCurrentCell(1, 3);
    key(grid, Qt::Key_Dollar, "$");
    EXPECT_EQ(row(1)->GetFieldColor("POPIS"), clAqua);
    EXPECT_EQ(row(1)->POPIS, "smrk");
}

TEST_F(EntryGrid, WrappingShrinksTheFontOrGrowsTheRow) {
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(MappedFont("Arial CE", 10, true));
    const int line = painter.fontMetrics().height();
    bool fitsWidth = false;
    // Two paragraphs are two lines.
    EXPECT_TRUE(TStringGridMuj::WrapTextOut(painter, 0, 100, fitsWidth, false, "a@$&b", 0, 2 * line + 1, 0));
    EXPECT_FALSE(TStringGridMuj::WrapTextOut(painter, 0, 100, fitsWidth, false, "a@$&b", 0, 2 * line, 0));
    EXPECT_TRUE(fitsWidth);
    // A paragraph wider than the cell wraps at blanks and reports that it is too wide.
    EXPECT_TRUE(TStringGridMuj::WrapTextOut(painter, 0, 40, fitsWidth, false, "dlouhé slovo", 0, 100, 0));
    EXPECT_FALSE(fitsWidth);
    EXPECT_FALSE(
        TStringGridMuj::WrapTextOut(painter, 0, 40, fitsWidth, false, "dlouhé slovo", 0, line + 1, 0));

    // A long text shrinks to no less than 7 points; the canvas font is restored.
    int used = 0;
    EXPECT_FALSE(
        TStringGridMuj::FitCellText(painter, 0, 30, "velmi dlouhy popis porostu", 0, true, 14, 0, &used));
    EXPECT_EQ(used, 7);
    EXPECT_EQ(painter.font().pointSize(), 10);
    EXPECT_TRUE(TStringGridMuj::FitCellText(painter, 0, 60, "buk lesni", 0, true, 18, 0, &used));
    EXPECT_EQ(used, 10); // fits as it is
    painter.end();

    // With AutoRowHeight the row grows in steps of 2 pixels until the text fits.
    row(0)->POPIS = "buk lesni a jedle bela v mlazine";
    grid->AutoRowHeight = true;
    grid->RefreshAll();
    showForm();
    grid->viewport()->grab();
    const int height = grid->RowHeight(1);
    EXPECT_GT(height, 18);
    EXPECT_EQ((height - 18) % 2, 0);
    EXPECT_EQ(grid->RowHeight(2), 18);
    // A word too wide for the cell in any size grows the row only while that helps.
    row(1)->POPIS = "Nejdelsislovobezmezeryvcelemporostu";
    grid->RefreshAll();
    grid->viewport()->grab();
    EXPECT_LE(grid->RowHeight(2), 18 + 2);
}

TEST_F(EntryGrid, EnterFollowsTheRulesAndPostsTheFieldActions) {
    useRules({{"Mrizka#DR_ZKR",
               {{"jump", "k", "KOD = 123::NAPRED", "poznamka"},
                {"exit", "Prepocti", "VZDY", ""},
                {"enter", "Oznac", "VZDY", ""}}},
              {"Mrizka#OBJEM",
               {{"jump", "k", "VZDY::NAPRED", "Casovac"}, {"now", "ObnovObrazovku", "VZDY", ""}}}});
    auto* timer = new QTimer(form.get());
    timer->setObjectName("casovac");
    showForm();
    grid->setCurrentCell(0, 0);
    grid->SetCell(0, 1, "DB");
    key(grid, Qt::Key_Return, "\r");
    EXPECT_EQ(form->focusWidget(), note);
    EXPECT_TRUE(grid->ChangedByEnter);
    EXPECT_EQ(row(0)->DR_ZKR, "DB"); // written back
    EXPECT_EQ(set.AktualniPrvek(), row(0));
    EXPECT_FALSE(StopwatchText().empty());
    // The exit and enter actions run when the message loop delivers the posted message.
    EXPECT_TRUE(TTestFlatRecord::log.empty());
    messageQueue().drain();
    // The posted exit and enter actions, then those of leaving the grid for the edit.
    EXPECT_EQ(TTestFlatRecord::log, (std::vector<std::string>{"Prepocti 123", "Oznac 123", "Prepocti 123"}));

    // A field without rules goes to the next column; the last column to nothing.
    TTestFlatRecord::log.clear();
    set.SetAktualniPrvek(row(1));
    grid->setFocus();
    grid->setCurrentCell(1, 1); // leaving the cell changed by Enter runs its exit action at once
    EXPECT_EQ(TTestFlatRecord::log, std::vector<std::string>{"Prepocti 123"});
    EXPECT_FALSE(grid->ChangedByEnter);
    TTestFlatRecord::log.clear();
    key(grid, Qt::Key_Return, "\r");
    EXPECT_EQ(form->focusWidget(), grid);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->GetLRow(), 2);
    grid->setCurrentCell(1, 3);
    key(grid, Qt::Key_Return, "\r");
    EXPECT_EQ(grid->Col(), 3);

    // A target that is no widget is reported; the immediate action runs at once.
    grid->setCurrentCell(1, 2);
    key(grid, Qt::Key_Return, "\r");
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Nastavovaná kontrola \"CASOVAC\" neni typu TWinControl"});
    EXPECT_EQ(TTestFlatRecord::log, std::vector<std::string>{"ObnovObrazovku 123"});
    messageQueue().drain();
}

TEST_F(EntryGrid, TheReadOnlySwitchTakesAndReleasesTheSharingLock) {
    set.AdresaKdxu = dir.file("radky.KDX");
    grid->SetKontrolovatSdileni(true);
    EXPECT_TRUE(set.KontrolovatSdileni);
    const std::string lockFile = dir.file("radky.UZI");
    grid->SetPouzeCteni(false);
    EXPECT_FALSE(grid->GetPouzeCteni());
    EXPECT_TRUE(grid->EditingOn());
    EXPECT_EQ(ReadLockHolder(lockFile), GetComputerNameText());
    grid->SetPouzeCteni(true);
    EXPECT_TRUE(grid->GetPouzeCteni());
    EXPECT_FALSE(grid->EditingOn());
    EXPECT_EQ(ReadLockHolder(lockFile), "nikdo");

    // Held by another computer: the question, and "Ne" keeps the grid read only.
    dir.write("radky.UZI", "[Sdileni]\r\nPrave_uziva=JINY-POCITAC\r\n");
    dialogs.questionAnswers.push_back({false, false});
    grid->SetPouzeCteni(false);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].lines[1], "je uživatelem \"JINY-POCITAC\" již otevřen pro zápis.");
    EXPECT_TRUE(grid->GetPouzeCteni());
    EXPECT_FALSE(grid->EditingOn());
    EXPECT_EQ(ReadLockHolder(lockFile), "JINY-POCITAC");

    // Without a set: read only, and editing off.
    TStringGridMuj bare;
    EXPECT_TRUE(bare.GetPouzeCteni());
    EXPECT_FALSE(bare.GetKontrolovatSdileni());
    bare.SetPouzeCteni(false);
    EXPECT_FALSE(bare.EditingOn());
}

} // namespace
} // namespace ruxa::testing

// The entry grid over storeys, offscreen: a column whose field is in the storey's field-status
// list is painted in its status colour, a column outside the list as having no status, and the
// hand-typed toggle gives such a column no status either.

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "cursor_rules_support.h"
#include "forms_test_support.h"
#include "model/field_status.h"
#include "model/storey_rows.h"
#include "platform/message_queue.h"
#include "sources/forms/entry_grid.h"

namespace ruxa::testing {
namespace {

class EntryGridStoreys : public CursorRulesTest {
protected:
    void SetUp() override {
        application();
        CursorRulesTest::SetUp();
        for (const char* code : {"1", "2"}) set.SetNovyPrvek(code);
        columns = TVlastnostiSloupcuMN::CreateForClass(TEtaz::StaticClass());
        for (auto* c : RowsOf<TVlastnostiSloupcu>(columns.get()))
            c->Visible = c->PropertyName == "ETAZ" || c->PropertyName == "TV_P" || c->PropertyName == "VEK";
        form = std::make_unique<QWidget>();
        form->resize(400, 200);
        auto* layout = new QVBoxLayout(form.get());
        grid = new TStringGridMuj(form.get());
        layout->addWidget(grid);
        grid->ApplyStandardLook();
        grid->ObLesMN = &set;
        grid->VlastnostiSloupcuMN = columns.get();
        grid->EnsureColumns();
        grid->RefreshAll();
        form->show();
        form->activateWindow();
        grid->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override {
        form.reset();
        CursorRulesTest::TearDown();
    }
    TEtaz* storey(int r) { return static_cast<TEtaz*>(set.Elements()[static_cast<size_t>(r)]); }
    QColor background(int col, int row) {
        const QImage image = grid->viewport()->grab().toImage();
        const QRect c = grid->visualItemRect(grid->item(row - 1, col));
        return image.pixelColor(c.left() + c.width() * 6 / 10, c.bottom() - 2);
    }

    TEtazMN set;
    std::unique_ptr<TVlastnostiSloupcuMN> columns;
    std::unique_ptr<QWidget> form;
    TStringGridMuj* grid = nullptr;
};

TEST_F(EntryGridStoreys, AFieldOutsideTheStoreyListIsPaintedWithoutStatus) {
    const int etaz = grid->ColumnIndexByName("ETAZ"), vek = grid->ColumnIndexByName("VEK"),
              tvP = grid->ColumnIndexByName("TV_P");
    ASSERT_GE(etaz, 0);
    ASSERT_GE(vek, 0);
    ASSERT_GE(tvP, 0);
    // Every storey got its fixed list from the grid.
    ASSERT_NE(storey(0)->Vlastnosti(), nullptr);
    EXPECT_EQ(storey(1)->Vlastnosti()->GetCount(), 36);

    storey(0)->SetFieldColor("VEK", clYellow);
    grid->viewport()->update();
    QApplication::processEvents();
    EXPECT_EQ(background(etaz, 1), QColor(255, 255, 225)); // listed, no status yet
    EXPECT_EQ(background(vek, 1), QColor(255, 255, 0));    // listed, set by the program
    EXPECT_EQ(background(tvP, 1), QColor(227, 227, 227));  // not in the list

    // The hand-typed toggle has nothing to mark on an unlisted field.
    grid->setCurrentCell(0, tvP);
    QKeyEvent dollar(QEvent::KeyPress, Qt::Key_Dollar, Qt::NoModifier, "$");
    QApplication::sendEvent(grid, &dollar);
    EXPECT_EQ(storey(0)->GetFieldColor("TV_P"), cl3DLight);
    EXPECT_EQ(background(tvP, 1), QColor(227, 227, 227));
    grid->setCurrentCell(1, etaz);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Dollar, Qt::NoModifier, "$");
    QApplication::sendEvent(grid, &again);
    EXPECT_EQ(storey(1)->GetFieldColor("ETAZ"), clAqua);
}

} // namespace
} // namespace ruxa::testing

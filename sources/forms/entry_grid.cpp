/*
 * Shows a set of elements as a table: visible column descriptors become columns, elements become
 * rows, and property texts are copied into the cells. Row 0 is the title line and element rows
 * count from 1, while the underlying Qt table counts from 0, so calls cross between the two with a
 * shift of one. An edit first changes the cell text and reaches the element when the cell is left,
 * on Enter or "$", or when the focus leaves the grid. Those same moments start the cursor rules,
 * directly or by a text message to the grid's helper element, and may send the focus to another
 * control by name. Columns have to exist before rows are filled, because cell texts are read
 * through the column descriptors.
 */
#include "sources/forms/entry_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <cmath>
#include <exception>

#include "codelists/designations.h"
#include "codelists/environment_helpers.h"
#include "framework/kadex_message.h"
#include "framework/object_handles.h"
#include "framework/property_access.h"
#include "framework/string_helpers.h"
#include "model/forest_set.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "sources/cursor_rules.h"
#include "sources/sources_messages.h"

namespace ruxa {

RUXA_DEFINE_CLASS(TStringGridMujElement, TOwnerElement, "U_Zobraz")

void TStringGridMujElement::DeclareProperties(ClassBuilder&) {}

// Takes text messages numbered 10 and leaves others unhandled. The text is split at its first
// comma: "PoExitu,Grid1#Name" gives the kind "PoExitu" and the field "Grid1#Name"; without a comma
// the whole text is the kind and the field is empty. For "PoEntruIExitu" the exit actions run
// before the enter actions.
void TStringGridMujElement::HandleMessage(TKadexMessage*& msg, bool& handled) {
    auto* text = dynamic_cast<TKadexTextMessage*>(msg);
    if (!text || text->Message != 10) return;
    handled = true;
    const size_t comma = text->Text.find(',');
    const std::string kind = text->Text.substr(0, comma);
    const std::string field = comma == std::string::npos ? "" : text->Text.substr(comma + 1);
    ExitActionsRan = EnterActionsRan = false;
    if (kind == "PoExitu" || kind == "PoEntruIExitu") RunExitActions(field, ExitActionsRan);
    if (kind == "PoEntru" || kind == "PoEntruIExitu") RunEnterActions(field, EnterActionsRan);
    // The parent is repainted only when some action ran, since an action may have changed what
    // neighbouring controls show.
    if ((ExitActionsRan || EnterActionsRan) && Grid && Grid->parentWidget()) Grid->parentWidget()->update();
}

// ---- Colours, fonts and text placement ----

namespace {

// The lowest byte is red, then green, then blue, so 0x00FF0000 gives pure blue. A top byte of 0xFF
// marks a system colour whose index is in the lowest byte; indexes not listed here come out gray.
QColor ToQColor(TColor colour) {
    const uint32_t c = static_cast<uint32_t>(colour);
    if ((c & 0xFF000000u) == 0xFF000000u) {
        // System colours of a standard workstation.
        switch (c & 0xFFu) {
        case 0x0F:
            return QColor(240, 240, 240); // button face
        case 0x16:
            return QColor(227, 227, 227); // 3D light
        case 0x18:
            return QColor(255, 255, 225); // info background
        default:
            return QColor(Qt::gray);
        }
    }
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                  static_cast<int>(c >> 16 & 0xFF));
}
} // namespace

// Fonts are requested by name through DrawnFontFamily, so a size set here applies to the family it
// returns, not necessarily to the one named.
QFont MappedFont(const std::string& name, int pointSize, bool bold) {
    QFont font(QString::fromStdString(DrawnFontFamily(name)));
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// Measures in the font now set on the canvas, so the font has to be set before measuring and kept
// until the text is drawn.
int textWidth(QPainter& canvas, const std::string& text) {
    return canvas.fontMetrics().horizontalAdvance(q(text));
}

// The text's top-left corner at (x, y).
void textOut(QPainter& canvas, int x, int y, const std::string& text) {
    // drawText expects the baseline, so the ascent is added to turn a top edge into one.
    canvas.drawText(x, y + canvas.fontMetrics().ascent(), q(text));
}

// Keeps empty parts: "a@$&@$&b" split at "@$&" gives "a", "" and "b", and an empty text gives one
// empty part. The marker must not be empty, or the search position would never advance.
std::vector<std::string> splitAt(const std::string& text, const std::string& marker) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(marker, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + marker.size();
    }
}

// Runs of spaces produce empty parts, which are dropped, so wrapped text is joined again with
// single spaces.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& w : splitAt(trim(text), " "))
        if (!w.empty()) out.push_back(w);
    return out;
}

// Draws so that the text ends one width of "I" before X.
void TextOutRightAligned(QPainter& canvas, int X, int Y, const std::string& text) {
    textOut(canvas, X - textWidth(canvas, "I") - textWidth(canvas, text), Y, text);
}

// Starts at (X1 + X2 - text width) / 2, rounded toward zero.
void TextOutCentered(QPainter& canvas, int X1, int X2, const std::string& text, int Y) {
    textOut(canvas, (X1 + X2 - textWidth(canvas, text)) / 2, Y, text);
}
} // namespace

// ---- The delegate and the title header ----

class EntryGridDelegate : public QStyledItemDelegate {
public:
    explicit EntryGridDelegate(TStringGridMuj* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // The model's row 0 is the grid's row 1, hence the shift here and in the other delegate
    // methods. DrawCell changes pen, brush and font, so the painter's state is saved around it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        grid_->DrawCell(*painter, index.column(), index.row() + 1, option.rect);
        painter->restore();
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setFont(grid_->font());
        // Remembered so that the grid can commit or close the editor itself when Enter is handled
        // or the focus leaves.
        editor_ = editor;
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(q(grid_->Cell(index.column(), index.row() + 1)));
    }
    // The result of SetEditText is not used: when a value is refused, the cell simply keeps its
    // former text.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        grid_->SetEditText(index.column(), index.row() + 1,
                           static_cast<QLineEdit*>(editor)->text().toStdString());
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }
    // The open editor, if any.
    QLineEdit* editor() const { return editor_; }
    // The signal makes the view call setModelData, so after this call the cell holds the typed
    // text if it was accepted. It has to come before close, which discards the editor.
    void commit() {
        if (editor_) emit commitData(editor_);
    }
    void close() {
        if (editor_) emit closeEditor(editor_, QAbstractItemDelegate::NoHint);
    }

protected:
    // The view installs the delegate as the editor's event filter, so keys arrive here before the
    // line edit sees them. Returning true swallows the key; otherwise the base class still handles
    // Tab, Enter and Escape in its own way.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched == editor_) {
            auto* key = static_cast<QKeyEvent*>(event);
            grid_->VybiraloSe = true;
            if (!key->text().isEmpty() && grid_->KeyPress(key->text().at(0), editor_)) return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    TStringGridMuj* grid_;
    // Mutable because createEditor is const in Qt. QPointer turns null by itself when the view
    // deletes the editor, so editor() never returns a dangling pointer.
    mutable QPointer<QLineEdit> editor_;
};

namespace {

class TitleHeader : public QHeaderView {
public:
    explicit TitleHeader(TStringGridMuj* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
        setSectionResizeMode(QHeaderView::Interactive);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->save();
        // Titles go through the same DrawCell as the cells, as row 0, so both share the text
        // fitting.
        grid_->DrawCell(*painter, logicalIndex, 0, rect);
        painter->restore();
    }

private:
    TStringGridMuj* grid_;
};

// The cast is unchecked and relies on the delegate set in the constructor; putting another kind of
// delegate on the grid would break the Enter and exit handling.
EntryGridDelegate* delegateOf(const TStringGridMuj* grid) {
    return static_cast<EntryGridDelegate*>(grid->itemDelegate());
}

// Focuses the form's first widget named as the target's control part (letter case ignored); an
// entry grid also moves to the row of its set's current element and the column of the target's
// part after "#"; a combo box opens its list with DropDown. Ends with StopwatchShow.
void FocusNamedControl(QWidget* form, const std::string& target, bool dropDown);

} // namespace

// ---- The grid ----

TStringGridMuj::TStringGridMuj(QWidget* owner) : QTableWidget(owner) {
    // The helper element lets the grid receive framework messages; the grid owns it and deletes it
    // in the destructor.
    element_ = new TStringGridMujElement;
    element_->Grid = this;
    setHorizontalHeader(new TitleHeader(this));
    verticalHeader()->hide();
    setItemDelegate(new EntryGridDelegate(this));
    setFont(MappedFont("Arial CE", 10, true));
    TitleFont = MappedFont("Small Fonts", 7);
    setMouseTracking(true);
    // A new grid starts without editing, until ApplyStandardLook or SetPouzeCteni(false) turns it
    // on.
    setEditing(false);
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The open editor is a descendant of the grid, so moving between grid and editor does not
        // count as leaving. A null new widget does count, as when the application loses the focus.
        auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        if (inside(old) && !inside(now)) onExit();
    });
}

TStringGridMuj::~TStringGridMuj() {
    // Children that go with the grid move the focus: no exit handling from here on.
    disconnect(focusConnection_);
    delete element_;
    element_ = nullptr;
}

// The flag is kept beside Qt's triggers because selectCell and onExit write cells back only while
// editing is on. An editor already open is not closed by this call.
void TStringGridMuj::setEditing(bool on) {
    editing_ = on;
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

void TStringGridMuj::ApplyStandardLook() {
    defaultRowHeight_ = 18;
    // The minimum is lowered first, since a style's own minimum section size could otherwise keep
    // the rows above 18 pixels.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(18);
    // Kept as a field because FillRows sets the title height again when it has changed; -1 there
    // means leave it alone.
    PrvniRadaHeigth = 12;
    horizontalHeader()->setFixedHeight(12);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setEditing(true);
    HighlightMode = 0;
    TitleColor = clBtnFace;
    TitleFont = MappedFont("Small Fonts", 7);
}

// ---- Cells ----

std::string TStringGridMuj::Cell(int col, int row) const {
    // Titles live in titles_ rather than in table items. A column out of range, or a cell that has
    // no item yet, reads as empty text.
    if (row == 0)
        return col >= 0 && col < static_cast<int>(titles_.size()) ? titles_[static_cast<size_t>(col)] : "";
    const QTableWidgetItem* it = item(row - 1, col);
    return it ? it->text().toStdString() : "";
}

// Changes the shown text and not the element; WriteBackAll carries it over. Positions outside the
// grid are ignored, and a missing item is created on first use.
void TStringGridMuj::SetCell(int col, int row, const std::string& text) {
    if (col < 0 || col >= columnCount()) return;
    if (row == 0) {
        if (static_cast<int>(titles_.size()) < columnCount())
            titles_.resize(static_cast<size_t>(columnCount()));
        titles_[static_cast<size_t>(col)] = text;
        horizontalHeader()->viewport()->update();
        return;
    }
    if (row < 1 || row > rowCount()) return;
    QTableWidgetItem* it = item(row - 1, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row - 1, col, it);
    }
    it->setText(q(text));
}

// Rows hold handles, resolved at each call, so no element pointer is stored between calls. The
// title row and rows out of range give null, which callers have to check.
TElement* TStringGridMuj::RowElement(int row) const {
    if (row < 1 || row > static_cast<int>(rowHandles_.size())) return nullptr;
    return ObjectFromHandle(rowHandles_[static_cast<size_t>(row - 1)]);
}

// The descriptor's handle sits in the header item's user data, put there by BuildColumns. A column
// set up in another way has no descriptor, so its cells are neither filled from elements nor
// written back.
TVlastnostiSloupcu* TStringGridMuj::ColumnDescriptor(int col) const {
    if (col < 0 || col >= columnCount()) return nullptr;
    QTableWidgetItem* header = horizontalHeaderItem(col);
    if (!header) return nullptr;
    return dynamic_cast<TVlastnostiSloupcu*>(ObjectFromHandle(header->data(Qt::UserRole).toLongLong()));
}

// Builds the name under which cursor rules know a cell, such as "Grid1#Name" for the column of
// property Name in the grid Grid1.
std::string TStringGridMuj::FieldName(int col) const {
    return objectName().toStdString() + "#" + TVlastnostiSloupcu::GetPropertyName(ColumnDescriptor(col));
}

int TStringGridMuj::RowHeight(int row) const {
    return row == 0 ? horizontalHeader()->height() : rowHeight(row - 1);
}

// Reads the element itself, not the shown text. A difference between this and Cell means an edit
// that has not been written back, which is the test selectCell and the Enter handling use.
std::string TStringGridMuj::elementValue(int col, int row) const {
    TElement* e = RowElement(row);
    TVlastnostiSloupcu* column = ColumnDescriptor(col);
    return e && column ? GetPropertyTextByIndex(*e, column->PropertyIndex) : "";
}

// ---- Columns and rows ----

void TStringGridMuj::BuildColumns() {
    if (!VlastnostiSloupcuMN) return;
    VlastnostiSloupcuMN->RenumberVisible();
    std::vector<TVlastnostiSloupcu*> visible;
    // Grid columns count visible descriptors only: with A visible, B hidden and C visible, grid
    // column 1 is C. Code must therefore go through ColumnDescriptor and not index the descriptor
    // set by column number.
    for (auto* column : RowsOf<TVlastnostiSloupcu>(VlastnostiSloupcuMN))
        if (column->Visible) visible.push_back(column);
    setColumnCount(static_cast<int>(visible.size()));
    titles_.assign(visible.size(), "");
    for (size_t c = 0; c < visible.size(); ++c) {
        const int col = static_cast<int>(c);
        auto* header = new QTableWidgetItem(q(visible[c]->Caption));
        header->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(visible[c]->Handle()));
        setHorizontalHeaderItem(col, header);
        titles_[c] = visible[c]->Caption;
        setColumnWidth(col, visible[c]->Width);
    }
}

void TStringGridMuj::EnsureColumns() {
    // A descriptor set given by the caller is kept. Otherwise one is made from the element class
    // and owned by ownColumns_, while VlastnostiSloupcuMN merely points to it.
    if (!VlastnostiSloupcuMN && ObLesMN) {
        ownColumns_ = TVlastnostiSloupcuMN::CreateForClass(ObLesMN->ElementClass());
        VlastnostiSloupcuMN = ownColumns_.get();
    }
    // Runs before BuildColumns so that the column settings it makes are the ones built.
    DefineColumns();
    BuildColumns();
}

void TStringGridMuj::FillRows() {
    if (!ObLesMN) {
        setRowCount(0);
        rowHandles_.clear();
        return;
    }
    std::vector<int32_t> handles;
    for (TElement* e : ObLesMN->Elements()) {
        auto* forest = dynamic_cast<TObecnyLesniPrvek*>(e);
        // Skipped elements get no row, so a row number is not an index into the set. Elements that
        // are not TObecnyLesniPrvek have no such switch and are always listed.
        if (ShownRowsOnly && forest && !forest->Zobrazovat) continue;
        handles.push_back(e->Handle());
    }
    setRowCount(static_cast<int>(handles.size()));
    // Has to be replaced before the loop below, because elementValue and RowElement find their
    // element through these handles.
    rowHandles_ = handles;
    if (PrvniRadaHeigth != -1 && horizontalHeader()->height() != PrvniRadaHeigth)
        horizontalHeader()->setFixedHeight(PrvniRadaHeigth);
    TElement* current = CurrentElement();
    for (int row = 1; row < RowCount(); ++row) {
        bool changed = false;
        for (int col = 0; col < columnCount(); ++col) {
            const std::string text = elementValue(col, row);
            // Only differing cells are written, which spares needless repaints. The item test
            // makes sure that a new cell gets its item even when its text is empty.
            if (Cell(col, row) != text || !item(row - 1, col)) {
                SetCell(col, row, text);
                changed = true;
            }
        }
        // DrawCell can only make a row taller, so a changed row first returns to the default
        // height and then grows again as its new text needs.
        if (changed && AutoRowHeight) setRowHeight(row - 1, defaultRowHeight_);
        if (current && RowElement(row) == current && GetLRow() != row) SetLRow(row);
    }
    // Asks for the current row to be scrolled into view; the next mouse move over the grid does it
    // and clears the flag.
    DrzetRowVOknePoMnozineDoGridu = true;
    dialogs().processMessages();
}

void TStringGridMuj::RefreshAll() {
    if (!ObLesMN) {
        setRowCount(0);
        rowHandles_.clear();
        return;
    }
    // The elements are prepared before FillRows reads their property texts.
    for (TElement* e : ObLesMN->Elements())
        if (auto* forest = dynamic_cast<TObecnyLesniPrvek*>(e)) forest->EnsureVlastnosti();
    FillRows();
    dialogs().processMessages();
}

void TStringGridMuj::FreeCurrentRowElement() {
    const int row = GetLRow();
    if (!ObLesMN || RowCount() <= 1 || row < 1) return;
    if (TElement* e = RowElement(row)) ObLesMN->FreeElement(e);
    FillRows();
    // Keeping the row number moves the cursor to the element that followed the freed one. With
    // three elements, freeing row 3 leaves RowCount() at 3 including the title, so the cursor goes
    // to row 2. When none is left the result is 0, which SetLRow ignores.
    SetLRow(std::min(row, RowCount() - 1));
}

// Writes the text of every cell that has an element and a descriptor, not just the edited ones.
// Hidden columns and elements without a row stay untouched.
void TStringGridMuj::WriteBackAll() {
    if (!ObLesMN) return;
    for (int row = 1; row < RowCount(); ++row) {
        TElement* e = RowElement(row);
        if (!e) continue;
        for (int col = 0; col < columnCount(); ++col)
            if (TVlastnostiSloupcu* column = ColumnDescriptor(col))
                SetPropertyTextByIndex(*e, column->PropertyIndex, Cell(col, row));
    }
}

// If several columns match, the last one wins; -1 means none.
int TStringGridMuj::ColumnIndexByName(const std::string& name) const {
    int found = -1;
    for (int col = 0; col < columnCount(); ++col)
        if (TVlastnostiSloupcu* column = ColumnDescriptor(col);
            column && sameText(column->PropertyName, name))
            found = col;
    return found;
}

// ExplicitCurrent takes precedence over the set's own current element. RowOfCurrentElement does
// not consult it and asks the set alone.
TElement* TStringGridMuj::CurrentElement() const {
    if (ExplicitCurrent) return ExplicitCurrent;
    return ObLesMN ? ObLesMN->AktualniPrvek() : nullptr;
}

// Returns 0 when there is no current element or it has no row; SetLRow then leaves the cursor
// where it is.
int TStringGridMuj::RowOfCurrentElement() const {
    TElement* current = ObLesMN ? ObLesMN->AktualniPrvek() : nullptr;
    int found = 0;
    if (current)
        for (int row = 1; row < RowCount(); ++row)
            if (RowElement(row) == current) found = row;
    return found;
}

void TStringGridMuj::KeepCurrentRowVisible() {
    if (!ObLesMN || rowCount() == 0) return;
    const int row = currentRow();
    if (row < 0) return;
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    const int last = rowAt(viewport()->height() - 1);
    // The last row at the bottom edge may be cut off, so it is not counted as visible. With top 5
    // and row 15 at the edge, rows 5 to 14 count, which is 10; a current row 17 then scrolls the
    // top to 8. A negative value means the rows end above the edge, so the table's last row
    // counts.
    const int visibleRows = std::max(1, (last < 0 ? rowCount() - 1 : last - 1) - top + 1);
    if (row >= top + visibleRows)
        bar->setValue(row - visibleRows + 1);
    else if (row < top)
        bar->setValue(row);
}

// Mode 1 marks the current cell, 2 the current row, 3 the current column, and other values
// nothing. DrawCell adds the condition that the focus is in the grid.
bool TStringGridMuj::IsHighlightedCell(int col, int row) const {
    switch (HighlightMode) {
    case 1:
        return col == Col() && row == GetLRow();
    case 2:
        return row == GetLRow();
    case 3:
        return col == Col();
    default:
        return false;
    }
}

void TStringGridMuj::Repaint() {
    if (!ObLesMN) viewport()->repaint();
}

int TStringGridMuj::GetLRow() const {
    // Qt reports -1 when there is no current cell, which becomes 0 here and matches no element
    // row.
    return currentRow() + 1;
}

void TStringGridMuj::SetLRow(int row) {
    // Moving the current cell ends up in selectCell. With the hook off it returns before writing
    // back or running exit actions, so a move made by code is not taken for the user leaving the
    // cell.
    SelectionHook = false;
    if (row >= 1 && row <= rowCount()) setCurrentCell(row - 1, std::max(currentColumn(), 0));
    SelectionHook = true;
}

bool TStringGridMuj::GetPouzeCteni() const {
    // A grid without a set counts as read-only.
    return ObLesMN ? ObLesMN->GetPouzeCteni() : true;
}

bool TStringGridMuj::GetKontrolovatSdileni() const {
    return ObLesMN && ObLesMN->KontrolovatSdileni;
}

void TStringGridMuj::SetKontrolovatSdileni(bool value) {
    if (ObLesMN) ObLesMN->KontrolovatSdileni = value;
}

void TStringGridMuj::SetPouzeCteni(bool value) {
    // The number records how far the switch got and goes into the message if a step throws.
    int mark = 10;
    try {
        if (!ObLesMN) {
            mark = 11;
            setEditing(false);
            mark = 12;
            return;
        }
        if (value) {
            mark = 21;
            ObLesMN->SetPouzeCteni(true);
            dialogs().processMessages();
            setEditing(false);
            mark = 22;
            if (currentColumn() > 1) {
                setCurrentCell(currentRow(), currentColumn() - 1);
                RefreshAll();
            }
        } else {
            mark = 14;
            dialogs().processMessages();
            mark = 16;
            ObLesMN->SetPouzeCteni(false);
            mark = 17;
            dialogs().processMessages();
            mark = 18;
            // The set is asked again rather than assumed to have agreed: editing comes on only if
            // it really left read-only mode.
            if (!ObLesMN->GetPouzeCteni()) setEditing(true);
        }
        mark = 31;
    } catch (const std::exception&) {
        dialogs().showMessage(sources_messages::ReadOnlySwitchFailed(mark));
    }
}

// ---- Drawing ----

bool TStringGridMuj::WrapTextOut(QPainter& canvas, int Left, int Right, bool& FitsWidth, bool Draw,
                                 const std::string& Text, int Alignment, int Bottom, int Top) {
    // One pixel is kept free: from 10 to 60 the text may be 49 pixels wide. With Draw false the
    // same steps run without painting, so measuring and drawing break lines at the same places.
    const int available = Right - Left - 1;
    const int lineHeight = canvas.fontMetrics().height();
    int y = Top;
    bool lastFits = true;
    // "@$&" in a cell text is a forced line break, and an empty paragraph still takes one line.
    for (const std::string& paragraph : splitAt(Text, "@$&")) {
        lastFits = textWidth(canvas, paragraph) <= available;
        if (lastFits) {
            if (Draw) {
                // Alignment applies to paragraphs that fit on one line; wrapped ones are drawn
                // from the left edge.
                if (Alignment == 1)
                    TextOutRightAligned(canvas, Right, y, paragraph);
                else if (Alignment == 2)
                    TextOutCentered(canvas, Left, Right, paragraph, y);
                else
                    textOut(canvas, Left, y, paragraph);
            }
        } else {
            std::string line;
            for (const std::string& word : words(paragraph)) {
                if (y > Bottom) break;
                const std::string longer = line.empty() ? word : line + " " + word;
                // A word wider than the cell is still accepted on an empty line, so the loop
                // always moves on and the word merely runs over the edge.
                if (line.empty() || textWidth(canvas, longer) <= available) {
                    line = longer;
                    continue;
                }
                if (Draw) textOut(canvas, Left, y, line);
                y += lineHeight;
                line = word;
            }
            if (!line.empty() && y <= Bottom && Draw) textOut(canvas, Left, y, line);
        }
        y += lineHeight;
    }
    // Tells whether the last paragraph fitted on one line without wrapping. Callers combine it
    // with the returned height test.
    FitsWidth = lastFits;
    return y < Bottom;
}

// Measures first, then lowers the font a point at a time down to 7 while the text does not fit,
// and draws once at the end. From size 10 it tries 9, 8 and 7 at most. The text is drawn even when
// it never fits, and the result tells the caller so.
bool TStringGridMuj::FitCellText(QPainter& canvas, int Left, int Right, const std::string& Text,
                                 int Alignment, bool Shrink, int Bottom, int Top, int* UsedSize) {
    const QFont kept = canvas.font();
    QFont font = kept;
    bool fitsWidth = true;
    bool fits = WrapTextOut(canvas, Left, Right, fitsWidth, false, Text, Alignment, Bottom, Top) && fitsWidth;
    if (Shrink)
        while (!fits && font.pointSize() > 7) {
            font.setPointSize(font.pointSize() - 1);
            canvas.setFont(font);
            fits =
                WrapTextOut(canvas, Left, Right, fitsWidth, false, Text, Alignment, Bottom, Top) && fitsWidth;
        }
    // Has to be read before the caller's font is restored below.
    if (UsedSize) *UsedSize = canvas.font().pointSize();
    WrapTextOut(canvas, Left, Right, fitsWidth, true, Text, Alignment, Bottom, Top);
    canvas.setFont(kept);
    return fits;
}

bool TStringGridMuj::DrawCellText(QPainter& canvas, int Left, int Right, const std::string& Text,
                                  int Alignment, int Bottom, int Top) {
    return FitCellText(canvas, Left, Right, Text, Alignment, true, Bottom, Top);
}

void TStringGridMuj::DrawCell(QPainter& canvas, int col, int row, QRect rect) {
    const int left = rect.x(), top = rect.y();
    // These edges lie one past the last pixel, unlike QRect::right() and bottom(): x 10 and width
    // 50 give 60, not 59.
    int right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
    TVlastnostiSloupcu* column = ColumnDescriptor(col);
    if (row == 0) {
        canvas.fillRect(rect, ToQColor(TitleColor));
        canvas.setFont(TitleFont);
        canvas.setPen(Qt::black);
        DrawCellText(canvas, left, right, Cell(col, 0), 2, bottom, top);
        return;
    }
    auto* element = dynamic_cast<TObecnyLesniPrvek*>(RowElement(row));
    // A row without a forest element or a column without a descriptor has no colours or alignment
    // to ask for, so it is just filled.
    if (!element || !column) {
        canvas.fillRect(rect, ToQColor(cl3DLight));
        return;
    }
    // This is the window's own focus widget, which Qt remembers while another window is active, so
    // the highlight stays then. An open editor counts as the grid through isAncestorOf.
    QWidget* active = window() ? window()->focusWidget() : nullptr;
    const bool highlighted =
        IsHighlightedCell(col, row) && active && (active == this || isAncestorOf(active));
    const QColor background =
        highlighted ? ToQColor(clNavy) : ToQColor(element->GetFieldColor(column->PropertyName));
    canvas.fillRect(rect, background);
    const int w = rect.width(), h = rect.height();
    if (int mark = element->GetFieldMark(column->PropertyName); mark > 0) {
        // The mark is a red shape at the right edge. A cell of 100 by 20 pixels puts its inner
        // side at x 80, from y 4 to y 16, with the number drawn at its upper inner corner.
        const int x8 = left + static_cast<int>(std::lround(0.8 * w));
        const int y2 = top + static_cast<int>(std::lround(0.2 * h)),
                  y8 = top + static_cast<int>(std::lround(0.8 * h));
        const QPoint corners[4] = {{right, top}, {x8, y2}, {x8, y8}, {right, bottom}};
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(ToQColor(clRed));
        canvas.drawPolygon(corners, 4);
        canvas.setBrush(Qt::NoBrush);
        canvas.setFont(MappedFont("Small Fonts", 7));
        canvas.setPen(Qt::black);
        textOut(canvas, x8, y2, std::to_string(mark));
    }
    // The mark may have left the small font on the canvas, so the grid's font is set again before
    // the text is measured.
    canvas.setFont(font());
    canvas.setPen(highlighted ? ToQColor(clYellow) : QColor(Qt::black));
    const std::string text = Cell(col, row);
    const int textLeft = left + 2, textTop = top + 2;
    bool fits = DrawCellText(canvas, textLeft, right, text, column->Alignment, bottom, textTop);
    if (AutoRowHeight && !fits) {
        // The row grows by 2 pixels until the text fits; the grown rectangle is drawn again. A
        // paragraph too wide even in the smallest font cannot fit by height: growing stops once
        // the text fits in height at that size.
        auto heightFitsAtSmallest = [&] {
            QFont smallest = font();
            smallest.setPointSize(std::min(7, smallest.pointSize()));
            const QFont kept = canvas.font();
            canvas.setFont(smallest);
            bool fitsWidth = true;
            const bool fitsHeight = WrapTextOut(canvas, textLeft, right, fitsWidth, false, text,
                                                column->Alignment, bottom, textTop);
            canvas.setFont(kept);
            return fitsHeight;
        };
        // The 2000 pixel limit ends the growing even if neither test is ever met.
        while (!fits && !heightFitsAtSmallest() && bottom - top < 2000) {
            bottom += 2;
            canvas.fillRect(QRect(left, top, w, bottom - top), background);
            fits = DrawCellText(canvas, textLeft, right, text, column->Alignment, bottom, textTop);
        }
        // The growth is added to the present row height instead of taking the height of the
        // rectangle, since the two can differ by the grid line.
        setRowHeight(row - 1, rowHeight(row - 1) + bottom - (rect.y() + rect.height()));
    }
}

// ---- Editing and keys ----

bool TStringGridMuj::SetEditText(int col, int row, const std::string& value) {
    auto* element = dynamic_cast<TObecnyLesniPrvek*>(RowElement(row));
    TVlastnostiSloupcu* column = ColumnDescriptor(col);
    if (value != Cell(col, row) && element && column) {
        element->SetFieldColor(column->PropertyName, clAqua);
        element->BylEditovan = true;
    }
    if (column) {
        // Counted in QString characters and not in UTF-8 bytes, so an accented letter does not use
        // up two places of MaxLength.
        const auto length = QString::fromStdString(value).size();
        // A MaxLength of 0 means no limit. The type checks below are skipped for an empty value,
        // so a cell can always be cleared.
        bool refused = column->MaxLength > 0 && length > column->MaxLength;
        if (!refused && !value.empty()) {
            switch (column->TypeLetter) {
            case 'I':
                refused = !IsDigitsText(value);
                break;
            case 'A':
                refused = !IsLettersText(value);
                break;
            case 'F': {
                refused = !IsFloatText(value);
                if (!refused && column->MaxDecimals > 0) {
                    // Decimals are counted after the last comma or, without one, the last dot:
                    // "12,345" has 6 - 2 - 1 = 3, so a MaxDecimals of 2 refuses it.
                    size_t separator = value.rfind(',');
                    if (separator == std::string::npos) separator = value.rfind('.');
                    if (separator != std::string::npos &&
                        value.size() - separator - 1 > static_cast<size_t>(column->MaxDecimals))
                        refused = true;
                }
                break;
            }
            default:
                break;
            }
        }
        if (refused) {
            BeepAlarm();
            return false;
        }
    }
    // The element gets the value later, from WriteBackAll.
    SetCell(col, row, value);
    return true;
}

// True means the key is used up and must not reach the editor or the table. The editor is null
// when the key was pressed on the grid itself; the length limit is then not checked here.
bool TStringGridMuj::KeyPress(QChar key, QLineEdit* editor) {
    const int col = Col(), row = GetLRow();
    TVlastnostiSloupcu* column = ColumnDescriptor(col);
    // Selected text will be replaced by the key, so it is not counted: with a limit of 5, five
    // characters and two selected, typing goes on. Codes below 48 pass this test, which lets
    // backspace, Enter and "$" work in a full field.
    if (column && column->MaxLength > 0 && editor &&
        editor->text().size() - editor->selectedText().size() >= column->MaxLength && key.unicode() >= 48)
        return true;
    if (key == QLatin1Char('$')) {
        if (auto* element = dynamic_cast<TObecnyLesniPrvek*>(RowElement(row)); element && column) {
            const TColor colour = element->GetFieldColor(column->PropertyName);
            // Switches the field between aqua, the colour SetEditText gives to edits, and yellow;
            // a field of some other colour becomes aqua first. The cursor then moves on as after
            // Enter.
            element->SetFieldColor(column->PropertyName, colour == clAqua ? clYellow : clAqua);
            element->BylEditovan = true;
            viewport()->update();
        }
        moveCursorAfterKey();
        return true;
    }
    if (key == QLatin1Char('\r') || key == QLatin1Char('\n')) {
        moveCursorAfterKey();
        return true;
    }
    return false;
}

void TStringGridMuj::moveCursorAfterKey() {
    StopwatchStart();
    // An open editor is committed first, so that the comparison and the write-back below see what
    // was typed.
    if (EntryGridDelegate* d = delegateOf(this); d->editor() && state() == QAbstractItemView::EditingState) {
        d->commit();
        d->close();
    }
    const int col = Col(), row = GetLRow();
    // Has to be worked out before WriteBackAll, after which cell and element normally agree.
    // selectCell reads it later to run the exit actions for a change that Enter has already saved.
    ChangedByEnter = RowElement(row) && ColumnDescriptor(col) && Cell(col, row) != elementValue(col, row);
    WriteBackAll();
    if (TElement* e = RowElement(row); e && ObLesMN) ObLesMN->SetAktualniPrvek(e);
    const std::string field = FieldName(col);
    std::string target;
    // The forward rules are asked first; the other rules are a fallback, tried after the immediate
    // actions and only if no target was found.
    FindJumpTarget(field, JumpRules::Forward, target);
    element_->PostTextMessage(10, "PoEntruIExitu," + field, element_);
    bool ran = false, refresh = false;
    RunImmediateEnterActions(field, ran, refresh);
    if (refresh) RefreshAll();
    if (target.empty()) FindJumpTarget(field, JumpRules::Other, target);
    // Without cursor rules the next column follows: from column 2 of 5 the target is column 3. In
    // the last column the target is empty and the focus stays.
    if (target == kNoCursorRules) target = col + 1 < columnCount() ? FieldName(col + 1) : "";
    FocusNamedControl(window(), target, true);
}

void TStringGridMuj::keyPressEvent(QKeyEvent* event) {
    VybiraloSe = true;
    // A key used by KeyPress stops here. Others go to the table, which may open an editor with
    // them while editing is on.
    if (!event->text().isEmpty() && KeyPress(event->text().at(0), nullptr)) return;
    QTableWidget::keyPressEvent(event);
}

void TStringGridMuj::mousePressEvent(QMouseEvent* event) {
    VybiraloSe = true;
    QTableWidget::mousePressEvent(event);
}

void TStringGridMuj::mouseMoveEvent(QMouseEvent* event) {
    // The flag set by FillRows is used once, so later mouse moves do not undo the user's own
    // scrolling.
    if (DrzetRowVOknePoMnozineDoGridu) {
        KeepCurrentRowVisible();
        DrzetRowVOknePoMnozineDoGridu = false;
    }
    QTableWidget::mouseMoveEvent(event);
}

void TStringGridMuj::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    // Passes on the cell being left, not the one entered; there is none when the grid gets its
    // first current cell.
    if (previous.isValid()) selectCell(previous.column(), previous.row() + 1);
}

void TStringGridMuj::selectCell(int col, int row) {
    int step = 1;
    try {
        const std::string text = Cell(col, row);
        step = 2;
        // The cell was changed if it differs from the element, or if Enter has already written it
        // back and left ChangedByEnter set. An unchanged cell runs no exit actions.
        if (text != elementValue(col, row) || ChangedByEnter) {
            step = 3;
            ChangedByEnter = false;
            step = 4;
            // The cursor was moved by SetLRow, so nothing is written and no action runs, though
            // ChangedByEnter has been cleared.
            if (!SelectionHook) return;
            step = 6;
            if (editing_) {
                step = 7;
                // Comes before the exit actions so that they work with the element's new values.
                WriteBackAll();
                step = 8;
            }
            step = 9;
            bool ran = false;
            RunExitActions(FieldName(col), ran);
            step = 10;
        }
    } catch (const std::exception&) {
        std::string info;
        if (step == 1) {
            TVlastnostiSloupcu* column = ColumnDescriptor(col);
            info = " colcount=" + std::to_string(columnCount()) + " rowcount=" + std::to_string(RowCount()) +
                   " col=" + std::to_string(col) + " row=" + std::to_string(row) +
                   " index=" + std::to_string(column ? column->PropertyIndex : -1);
        }
        dialogs().showMessage(sources_messages::SelectCellFailed(objectName().toStdString(), step, info));
    }
}

void TStringGridMuj::onExit() {
    // Committing the editor or running an action can move the focus again; the flag keeps that
    // from starting a second exit inside the first.
    if (inExit_ || !ObLesMN) return;
    inExit_ = true;
    if (EntryGridDelegate* d = delegateOf(this); d->editor() && state() == QAbstractItemView::EditingState)
        d->commit();
    if (TElement* e = RowElement(GetLRow())) ObLesMN->SetAktualniPrvek(e);
    if (editing_) WriteBackAll();
    // Two messages go out, first for the column, such as "Grid1#Name", then for the grid's name
    // alone, so rules may be tied to either.
    element_->PostTextMessage(10, "PoExitu," + FieldName(Col()), element_);
    element_->PostTextMessage(10, "PoExitu," + objectName().toStdString(), element_);
    inExit_ = false;
}

// ---- Focus by name ----

namespace {

void FocusNamedControl(QWidget* form, const std::string& target, bool dropDown) {
    // "Grid1#Name" splits into the control Grid1 and the column Name; without "#" the whole target
    // is the control and the column stays empty.
    const size_t hash = target.find('#');
    const std::string control = target.substr(0, hash);
    const std::string columnName = hash == std::string::npos ? "" : target.substr(hash + 1);
    QWidget* found = nullptr;
    // Every component of a form is named: an empty name focuses none.
    if (form && !control.empty())
        for (QObject* component : form->findChildren<QObject*>()) {
            if (!sameText(component->objectName().toStdString(), control)) continue;
            if (auto* widget = qobject_cast<QWidget*>(component)) {
                found = widget;
                break;
            }
            // A component of that name that is not a widget cannot take the focus; it is reported,
            // and the search goes on for a widget of the same name.
            dialogs().showMessage(sources_messages::ControlNotWinControl(upperCase(control)));
        }
    if (found) {
        // A hidden widget cannot receive the focus, so it is shown first.
        if (found->isHidden()) found->show();
        found->setFocus(Qt::OtherFocusReason);
        if (auto* grid = qobject_cast<TStringGridMuj*>(found)) {
            // The row is set before the column because setCurrentCell below keeps the current row.
            // If the set has no current element, the row stays, or becomes the first when there
            // was none.
            grid->SetLRow(grid->RowOfCurrentElement());
            const int col = grid->ColumnIndexByName(columnName);
            if (col >= 0 && grid->rowCount() > 0) grid->setCurrentCell(std::max(grid->currentRow(), 0), col);
        } else if (auto* combo = qobject_cast<QComboBox*>(found); combo && dropDown) {
            combo->showPopup();
        }
    }
    // Reached also when no control was found, so the stopwatch started in moveCursorAfterKey is
    // always shown.
    StopwatchShow();
}

} // namespace

} // namespace ruxa

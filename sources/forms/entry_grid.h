#pragma once
// The entry grid: one row per element of a typed set, one column per visible column descriptor.
// Cells show the elements' published properties as text and write edited texts back; each cell
// is painted in the field-status colour of its property with the red mark triangle when the
// property carries a mark. Typed values are checked by the column's type letter, length and
// decimals (a refusal beeps); '$' toggles "typed by hand". Enter and cell changes drive the
// cursor-movement rules (sources/cursor_rules.h) through messages posted to the grid's own
// framework element.
//
// Rows are numbered as the grid's users number them: row 0 is the title row (drawn in the
// header, so that it stays in place), data rows are 1 .. RowCount() - 1.

#include <QFont>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/element.h"
#include "model/field_status.h"

class QLineEdit;

namespace ruxa {

class TStringGridMuj;

// The grid's framework element: receives the field messages posted by the grid.
class TStringGridMujElement : public TOwnerElement {
    RUXA_CLASS(TStringGridMujElement)
    void HandleMessage(TKadexMessage*& msg, bool& handled) override;

    bool ExitActionsRan = false;
    bool EnterActionsRan = false;
    TStringGridMuj* Grid = nullptr;
};

// Colours of the desktop platform (0x00BBGGRR, or a system colour) as Qt colours.
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
inline constexpr TColor clNavy = 0x00800000;
inline constexpr TColor clRed = 0x000000FF;
// A font of the names the forms use, in the family DrawnFontFamily gives; the size in points.
QFont MappedFont(const std::string& name, int pointSize, bool bold = false);

class TStringGridMuj : public QTableWidget {
    Q_OBJECT
    Q_PROPERTY(bool VybiraloSe MEMBER VybiraloSe)
    Q_PROPERTY(int PrvniRadaHeigth MEMBER PrvniRadaHeigth)
    Q_PROPERTY(QFont TitleFont MEMBER TitleFont)
    Q_PROPERTY(int TitleColor MEMBER TitleColor)
    Q_PROPERTY(bool DrzetRowVOknePoMnozineDoGridu MEMBER DrzetRowVOknePoMnozineDoGridu)
    Q_PROPERTY(bool PouzeCteni READ GetPouzeCteni WRITE SetPouzeCteni)
    Q_PROPERTY(bool KontrolovatSdileni READ GetKontrolovatSdileni WRITE SetKontrolovatSdileni)
    Q_PROPERTY(int LRow READ GetLRow WRITE SetLRow)
public:
    explicit TStringGridMuj(QWidget* owner = nullptr);
    ~TStringGridMuj() override;

    // Descendants define their columns here.
    virtual void DefineColumns() {}
    virtual void EnsureColumns();

    void ApplyStandardLook();
    void BuildColumns();
    void FillRows();
    void RefreshAll();
    void FreeCurrentRowElement();
    void WriteBackAll();
    int ColumnIndexByName(const std::string& name) const;
    TElement* CurrentElement() const;
    int RowOfCurrentElement() const;
    void KeepCurrentRowVisible();
    bool IsHighlightedCell(int col, int row) const;
    // Repaints only a grid without a set (a bound grid repaints through its refills).
    void Repaint();

    int GetLRow() const;
    void SetLRow(int row);
    bool GetPouzeCteni() const;
    void SetPouzeCteni(bool value);
    bool GetKontrolovatSdileni() const;
    void SetKontrolovatSdileni(bool value);

    // The cell model: texts of the title row (row 0) and of the data rows.
    int RowCount() const { return rowCount() + 1; }
    int ColCount() const { return columnCount(); }
    std::string Cell(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);
    TElement* RowElement(int row) const;
    TVlastnostiSloupcu* ColumnDescriptor(int col) const;
    int Col() const { return currentColumn(); }
    // Editing is on (the grid's editor mode).
    bool EditingOn() const { return editing_; }
    // The field name of a column: the grid's name, "#" and the column's property name.
    std::string FieldName(int col) const;
    int RowHeight(int row) const;

    // Drawing, also for the printed views.
    void DrawCell(QPainter& canvas, int col, int row, QRect rect);
    // Draws (when Draw) the paragraphs of Text, separated by "@$&", from Top down, wrapping a
    // paragraph wider than Right - Left - 1 at blanks; FitsWidth: the last paragraph is not wider;
    // the result: the text ends above Bottom.
    static bool WrapTextOut(QPainter& canvas, int Left, int Right, bool& FitsWidth, bool Draw,
                            const std::string& Text, int Alignment, int Bottom, int Top);
    // Shrinks the font by points down to 7 (with Shrink) until the text fits, draws it and
    // restores the font; UsedSize, when given, gets the size it was drawn in.
    static bool FitCellText(QPainter& canvas, int Left, int Right, const std::string& Text, int Alignment,
                            bool Shrink, int Bottom, int Top, int* UsedSize = nullptr);
    static bool DrawCellText(QPainter& canvas, int Left, int Right, const std::string& Text, int Alignment,
                             int Bottom, int Top);

    // The checks of an edited cell; the value is stored when accepted (false: beeped).
    bool SetEditText(int col, int row, const std::string& value);
    // A typed character (the editor's text and selection when an editor is open); true when it
    // was consumed.
    bool KeyPress(QChar key, QLineEdit* editor);

    uint8_t HighlightMode = 0;
    QFont TitleFont;
    TColor TitleColor = clBtnFace;
    int32_t PrvniRadaHeigth = -1;
    TLesniMnozina* ObLesMN = nullptr;
    TVlastnostiSloupcuMN* VlastnostiSloupcuMN = nullptr;
    bool AutoRowHeight = false;
    bool ShownRowsOnly = false;
    TElement* ExplicitCurrent = nullptr;
    bool DrzetRowVOknePoMnozineDoGridu = false;
    bool VybiraloSe = false;
    bool ChangedByEnter = false;
    bool SelectionHook = true;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class EntryGridDelegate;
    void setEditing(bool on);
    void moveCursorAfterKey();
    void onExit();
    void selectCell(int col, int row);
    std::string elementValue(int col, int row) const;

    TStringGridMujElement* element_ = nullptr;
    std::unique_ptr<TVlastnostiSloupcuMN> ownColumns_;
    std::vector<int32_t> rowHandles_; // handles of the row elements, from row 1
    std::vector<std::string> titles_;
    bool editing_ = false;
    int defaultRowHeight_ = 18;
    bool inExit_ = false;
    QMetaObject::Connection focusConnection_;
};

} // namespace ruxa

#pragma once
// A spreadsheet workbook kept in memory and written as .xlsx through libxlsxwriter: named sheets
// of cells (text, number, or a SUM formula stored with its computed result), number formats and
// font sizes per cell, column widths. The book can be written any number of times; each write
// replaces the file through a temporary beside it. A file that cannot be written raises FileError.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ruxa {

struct SheetCell {
    enum Kind { Text, Number, Formula } kind = Text;
    std::string text; // the text, or the formula without "="
    double number = 0;
    std::string numberFormat; // "" for the general format
    int fontSize = 0;         // 0: the sheet's size
};

struct Sheet {
    std::string name;
    std::map<std::pair<int, int>, SheetCell> cells; // by (row, column), both 1-based
    std::map<int, double> columnWidths;             // in characters, by 1-based column
    std::string fontName = "Arial";
    int fontSize = 10;

    const SheetCell* cell(int row, int column) const;
    // A formula's result: the sum of the numbers in its range ("SUM(B6:B8)", any case); 0 for any
    // other formula.
    double formulaResult(const SheetCell& c) const;
    // The text a cell shows (numbers with a decimal point, in the cell's format).
    std::string shownText(const SheetCell& c) const;
};

// The reason a failure of the workbook library (its error code, and errno as the library left it)
// gives in a message: the system's reason where it gave one, else what the library was doing.
std::string WorkbookFailureReason(int libraryError, int systemError);

// What the workbook control's operations do, over the book's current sheet.
class SheetBook {
public:
    explicit SheetBook(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    int NumSheets() const { return static_cast<int>(sheets_.size()); }
    const std::string& SheetName(int index) const { return sheets_.at(static_cast<size_t>(index - 1)).name; }
    void SetSheetName(int index, const std::string& name) {
        sheets_.at(static_cast<size_t>(index - 1)).name = name;
    }
    // Inserts `count` empty sheets before sheet `position` (NumSheets() + 1 appends).
    void InsertSheets(int position, int count);
    void SetCurrentSheet(int index) { current_ = index; }
    const Sheet& sheet(int index) const { return sheets_.at(static_cast<size_t>(index - 1)); }
    const std::vector<Sheet>& sheets() const { return sheets_; }

    // The selection: rows and columns from 1; -1 in all four selects the whole sheet.
    void SetSelection(int row1, int column1, int row2, int column2);
    void ClearSelection();
    void SetSelectionFont(const std::string& name, int size);
    void SetSelectionNumberFormat(const std::string& format);

    void SetText(int row, int column, const std::string& text);
    void SetNumber(int row, int column, double value);
    void SetFormula(int row, int column, const std::string& formula);

    // Fits the widths of the range's columns to the texts of the range.
    void FitColumnWidths(int row1, int column1, int row2, int column2);

    // Writes every sheet in order into an .xlsx file, which replaces the old one only once it is
    // whole on disk (a StagedFile); FileError names the workbook and the reason in Czech.
    void WriteFile(const std::string& path) const;

private:
    Sheet& cur();
    bool inSelection(int row, int column) const;
    SheetCell& put(int row, int column, SheetCell::Kind kind);

    std::string name_;
    std::vector<Sheet> sheets_;
    int current_ = 0;
    int sel_[4] = {-1, -1, -1, -1};
};

// "B" for 2, "AA" for 27.
std::string ColumnLetters(int column);

} // namespace ruxa

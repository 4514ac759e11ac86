/*
 * Holds a workbook as sheets of sparse cells keyed by row and column, edits them through a current
 * sheet and a selection, and hands them to libxlsxwriter in one pass. The calls that change cells
 * go through cur(), so a sheet has to be inserted and chosen first. A range's font size, number
 * formats and column widths act on cells already stored, so the values are set before them. A
 * formula's result is not kept in its cell but worked out anew when a width is fitted or the file
 * is written. Writing leaves the book unchanged and reports a workbook that cannot be created or
 * closed as a FileError.
 */
#include "export/sheet_book.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "export/export_messages.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

std::string ColumnLetters(int column) {
    std::string s;
    // Column letters have no digit for zero, so 1 is taken off before each remainder and division.
    // For 28, 27 % 26 = 1 gives "B" and 27 / 26 = 1 leaves "A" to go in front: "AB"; 52 gives
    // "AZ". Zero or a negative column gives an empty string.
    for (int c = column; c > 0; c = (c - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
    return s;
}

namespace {

// "B6" into (row 6, column 2); false for anything else.
bool parseCellRef(std::string_view ref, int& row, int& column) {
    size_t i = 0;
    column = 0;
    // Reads the letters as base 26 with A as 1, the reverse of ColumnLetters: "AB" gives 1 * 26 +
    // 2 = 28.
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])))
        column = column * 26 + (std::toupper(static_cast<unsigned char>(ref[i++])) - 'A' + 1);
    // Refuses a reference without letters ("6") or with nothing after them ("B"). The digit test
    // below refuses forms such as "B$6", and the return refuses row 0, as rows count from 1.
    if (column == 0 || i == ref.size()) return false;
    row = 0;
    for (; i < ref.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(ref[i]))) return false;
        row = row * 10 + (ref[i] - '0');
    }
    return row > 0;
}

// Decimals of a "#0.00" format; -1 for the general format.
int formatDecimals(const std::string& format) {
    if (format.empty()) return -1;
    size_t dot = format.find('.');
    // In "#0.00" the point is at index 2 of 5 characters, so 5 - 2 - 1 = 2 decimals; "0" has no
    // point and gives 0. Every character after the point counts, so a format has to end with its
    // decimals.
    return dot == std::string::npos ? 0 : static_cast<int>(format.size() - dot - 1);
}

} // namespace

const SheetCell* Sheet::cell(int row, int column) const {
    // Looks the cell up without adding one; null means that nothing is stored there. The pointer
    // leads into the sheet's map, so it must not be kept after the cell is cleared.
    auto it = cells.find({row, column});
    return it == cells.end() ? nullptr : &it->second;
}

double Sheet::formulaResult(const SheetCell& c) const {
    std::string f = upperCase(trim(c.text));
    // The prefix test comes first and guarantees a non-empty string, which back() needs.
    if (f.rfind("SUM(", 0) != 0 || f.back() != ')') return 0;
    // Cuts off "SUM(" and the closing bracket: "SUM(B6:B8)" has 10 characters, so 5 are taken from
    // index 4, "B6:B8".
    std::string range = f.substr(4, f.size() - 5);
    size_t colon = range.find(':');
    int r1, c1, r2, c2;
    // Both corners are required: "SUM(B6)" has no colon and gives 0, as does a range with a space
    // next to the colon.
    if (colon == std::string::npos || !parseCellRef(range.substr(0, colon), r1, c1) ||
        !parseCellRef(range.substr(colon + 1), r2, c2))
        return 0;
    double sum = 0;
    // The corners may come in either order. Text and other formulas in the range add nothing, so a
    // subtotal is not counted twice and a formula whose range covers itself cannot recurse.
    for (const auto& [pos, v] : cells)
        if (pos.first >= std::min(r1, r2) && pos.first <= std::max(r1, r2) &&
            pos.second >= std::min(c1, c2) && pos.second <= std::max(c1, c2) && v.kind == SheetCell::Number)
            sum += v.number;
    return sum;
}

std::string Sheet::shownText(const SheetCell& c) const {
    if (c.kind == SheetCell::Text) return c.text;
    double v = c.kind == SheetCell::Number ? c.number : formulaResult(c);
    // The separator is changed in a local copy, so the program's own number settings stay as they
    // are.
    FormatSettings point = formatSettings();
    point.decimalSeparator = '.';
    int decimals = formatDecimals(c.numberFormat);
    return decimals < 0 ? FloatToStr(v, point) : formatFixed(v, decimals, point);
}

void SheetBook::InsertSheets(int position, int count) {
    // A position out of range is moved to the nearest end and a negative count inserts nothing.
    // The new sheets have empty names until SetSheetName. The current sheet is kept as a number,
    // so an insertion at or before it makes that number mean a different sheet.
    position = std::clamp(position, 1, NumSheets() + 1);
    sheets_.insert(sheets_.begin() + (position - 1), static_cast<size_t>(std::max(count, 0)), Sheet{});
}

Sheet& SheetBook::cur() {
    // The current sheet starts at 0, which is no sheet, and SetCurrentSheet does not check its
    // index; a wrong one comes to light here, at the first use.
    if (current_ < 1 || current_ > NumSheets())
        throw std::out_of_range(export_messages::NoCurrentSheet(name_));
    return sheets_[static_cast<size_t>(current_ - 1)];
}

void SheetBook::SetSelection(int row1, int column1, int row2, int column2) {
    sel_[0] = row1;
    sel_[1] = column1;
    sel_[2] = row2;
    sel_[3] = column2;
}

bool SheetBook::inSelection(int row, int column) const {
    // The whole sheet is meant when all four values are -1. Otherwise they are two opposite
    // corners in either order, both inside the selection.
    if (sel_[0] == -1 && sel_[1] == -1 && sel_[2] == -1 && sel_[3] == -1) return true;
    return row >= std::min(sel_[0], sel_[2]) && row <= std::max(sel_[0], sel_[2]) &&
           column >= std::min(sel_[1], sel_[3]) && column <= std::max(sel_[1], sel_[3]);
}

void SheetBook::ClearSelection() {
    Sheet& s = cur();
    // Removes the cells themselves, and with them their number formats and font sizes. The sheet's
    // font and its column widths stay.
    std::erase_if(s.cells, [&](const auto& e) { return inSelection(e.first.first, e.first.second); });
}

void SheetBook::SetSelectionFont(const std::string& name, int size) {
    Sheet& s = cur();
    // For the whole sheet the font becomes the sheet's default, and the cells' own sizes go back
    // to 0 so that they follow it, as do cells added later.
    if (sel_[0] == -1 && sel_[1] == -1 && sel_[2] == -1 && sel_[3] == -1) {
        s.fontName = name;
        s.fontSize = size;
        for (auto& [pos, c] : s.cells) c.fontSize = 0;
        return;
    }
    for (int r = std::min(sel_[0], sel_[2]); r <= std::max(sel_[0], sel_[2]); ++r)
        for (int c = std::min(sel_[1], sel_[3]); c <= std::max(sel_[1], sel_[3]); ++c) {
            // The font name is kept per sheet, so a range takes the size alone. find() passes over
            // empty positions, where operator[] would fill the range with blank cells.
            auto it = s.cells.find({r, c});
            if (it != s.cells.end()) it->second.fontSize = size;
        }
}

void SheetBook::SetSelectionNumberFormat(const std::string& format) {
    Sheet& s = cur();
    // Reaches stored cells only; a cell first written after this call has the general format.
    for (auto& [pos, c] : s.cells)
        if (inSelection(pos.first, pos.second)) c.numberFormat = format;
}

SheetCell& SheetBook::put(int row, int column, SheetCell::Kind kind) {
    // Adds the cell if it is missing. Text and number are both reset so that nothing of the former
    // kind is left behind, while number format and font size stay, so a value can be replaced
    // without formatting it again.
    SheetCell& c = cur().cells[{row, column}];
    c.kind = kind;
    c.text.clear();
    c.number = 0;
    return c;
}

void SheetBook::SetText(int row, int column, const std::string& text) {
    put(row, column, SheetCell::Text).text = text;
}

void SheetBook::SetNumber(int row, int column, double value) {
    put(row, column, SheetCell::Number).number = value;
}

void SheetBook::SetFormula(int row, int column, const std::string& formula) {
    put(row, column, SheetCell::Formula).text = formula;
}

void SheetBook::FitColumnWidths(int row1, int column1, int row2, int column2) {
    Sheet& s = cur();
    for (int col = std::min(column1, column2); col <= std::max(column1, column2); ++col) {
        size_t widest = 0;
        for (const auto& [pos, c] : s.cells)
            if (pos.second == col && pos.first >= std::min(row1, row2) && pos.first <= std::max(row1, row2)) {
                // Widths are counted in characters at 10 pt, so other sizes are scaled: 12
                // characters at 12 pt give 14.4, cut to 14, and with the 1 added below a width of
                // 15. A column without cells in these rows gets width 1.
                double scale = static_cast<double>(c.fontSize ? c.fontSize : s.fontSize) / 10.0;
                widest = std::max(
                    widest, static_cast<size_t>(static_cast<double>(charLength(s.shownText(c))) * scale));
            }
        s.columnWidths[col] = static_cast<double>(widest) + 1;
    }
}

namespace {

// A workbook being written into a staged file; one left without close() (an error on the way) is
// closed, and the staged file takes care of what it wrote.
class XlsxFile {
public:
    explicit XlsxFile(const std::string& path) : wb_(workbook_new(path.c_str())) {}
    ~XlsxFile() {
        if (wb_) workbook_close(wb_);
    }
    XlsxFile(const XlsxFile&) = delete;
    XlsxFile& operator=(const XlsxFile&) = delete;
    lxw_workbook* get() const { return wb_; }
    lxw_error close() {
        // workbook_close writes the file and frees the workbook even when it fails. The pointer is
        // cleared so that the destructor does not close it a second time.
        lxw_error e = workbook_close(wb_);
        wb_ = nullptr;
        return e;
    }

    lxw_format* format(const Sheet& sheet, const SheetCell& c) {
        int size = c.fontSize ? c.fontSize : sheet.fontSize;
        // Cells with equal font, size and number format share one format object, where a new one
        // per cell would swell the workbook. The formats belong to the workbook and must not be
        // used after close().
        auto key = std::make_tuple(sheet.fontName, size, c.numberFormat);
        auto it = formats_.find(key);
        if (it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(wb_);
        format_set_font_name(f, sheet.fontName.c_str());
        format_set_font_size(f, size);
        if (!c.numberFormat.empty()) format_set_num_format(f, c.numberFormat.c_str());
        formats_[key] = f;
        return f;
    }

private:
    lxw_workbook* wb_;
    std::map<std::tuple<std::string, int, std::string>, lxw_format*> formats_;
};

} // namespace

// The library's failure as the system's reason where the system gave one (a full disk, a failing
// disk), else what the library was doing, in Czech.
std::string WorkbookFailureReason(int libraryError, int systemError) {
    switch (static_cast<lxw_error>(libraryError)) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return export_messages::WorkbookOutOfMemory();
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        // These failures come from file operations, where errno may hold the real cause; 0 means
        // that the system gave none and the library's step is named instead.
        if (systemError != 0) return systemErrorReason(systemError);
        return libraryError == LXW_ERROR_CREATING_TMPFILE || libraryError == LXW_ERROR_READING_TMPFILE
                   ? export_messages::WorkbookScratchFileFailed()
                   : export_messages::WorkbookZipFailed();
    default:
        return export_messages::WorkbookLibraryError(libraryError);
    }
}

void SheetBook::WriteFile(const std::string& path) const {
    StagedFile staged(path, FileKind::Workbook);
    const std::string& target = staged.target();
    {
        // Cleared so that an error left by earlier, unrelated work is not reported as the reason.
        errno = 0;
        // Declared after the staged file and in an inner block, so the workbook is closed before
        // commit() and, when an exception is thrown, before the staged file is dropped.
        XlsxFile file(staged.temporary());
        if (!file.get())
            throw FileError(fileWriteError(FileKind::Workbook, target, errno ? errno : EIO), target);
        for (const Sheet& s : sheets_) {
            lxw_worksheet* ws = workbook_add_worksheet(file.get(), s.name.c_str());
            if (!ws) throw FileError(export_messages::BadSheetName(s.name, target), target);
            for (const auto& [col, width] : s.columnWidths)
                worksheet_set_column(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1),
                                     width, nullptr);
            for (const auto& [pos, c] : s.cells) {
                // The book counts rows and columns from 1 and the library from 0: row 6, column 2
                // is written as 5, 1.
                auto row = static_cast<lxw_row_t>(pos.first - 1);
                auto col = static_cast<lxw_col_t>(pos.second - 1);
                lxw_format* f = file.format(s, c);
                switch (c.kind) {
                case SheetCell::Text:
                    worksheet_write_string(ws, row, col, c.text.c_str(), f);
                    break;
                case SheetCell::Number:
                    worksheet_write_number(ws, row, col, c.number, f);
                    break;
                case SheetCell::Formula:
                    // The computed result is stored beside the formula, so a program that does not
                    // recalculate still shows the right sum.
                    worksheet_write_formula_num(ws, row, col, c.text.c_str(), f, s.formulaResult(c));
                    break;
                }
            }
        }
        // Cleared again because the file is put together in close(), and errno has to tell about
        // that step alone.
        errno = 0;
        if (lxw_error e = file.close(); e != LXW_NO_ERROR)
            throw FileError(export_messages::WorkbookNotWritten(target, WorkbookFailureReason(e, errno)),
                            target);
    }
    // Reached only after a close without error; any exception above skips it and the old workbook
    // stays in place.
    staged.commit();
}

} // namespace ruxa

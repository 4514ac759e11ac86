#pragma once
// The window that shows one table in a grid, for the data modules' table window
// (sources/table_window.h).

#include <QDialog>
#include <QModelIndex>

#include <memory>
#include <string>

#include "sources/table_window.h"

class QLabel;
class QTableView;

namespace ruxa {

namespace db {
class Table;
}

class TabulkaGridModel;

// "Tabulka": a label over an editable grid of one open table (not owned; it must outlive the
// window). The rows keep their places while the window is open. Values typed into a row are
// committed to that row's own record when the row is left, on Enter or as the window closes; the
// empty last row appends a record once every field has a value (the planner leaving it before is
// told so and brought back to its first empty field), and after a row is stored the current cell
// goes to the empty row's first field. Tab and Enter never take the current cell into another
// stored row. A value of blanks only, or a code not in decimal digits, is refused; the table is
// written when the window closes.
class TTabulkaForm : public QDialog {
    Q_OBJECT
public:
    explicit TTabulkaForm(QWidget* parent = nullptr);
    ~TTabulkaForm() override;
    void SetTable(db::Table* table);
    void done(int result) override;
    QLabel* Label1 = nullptr;
    QTableView* DBGrid1 = nullptr;

private:
    // Tab in the last field of `row` (`tab`), or Enter: commits the row and gives the cell to go
    // to: the empty row's first field once the row is stored (or, by Tab, left unchanged), a
    // new row's first empty field while it is not whole, else the current cell.
    QModelIndex FinishRow(int row, bool tab);
    // The current cell left new row `row` before it was whole: back to its first empty field,
    // and the planner is told when `tell`.
    void ReturnToHeldRow(int row, bool tell);
    std::unique_ptr<TabulkaGridModel> model_;
};

// The data modules' table window (sources/table_window.h) as a modal TTabulkaForm.
void ShowTabulkaForm(db::Table& table, const std::string& label);

} // namespace ruxa

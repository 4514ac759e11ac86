#pragma once
// The small windows of the loading code: the progress window, the login dialog of the SQL plan
// database, the general input dialog and the window that shows one table in a grid. Each window
// owns its controls; callers create, fill, show and free them.

#include <QDialog>
#include <QModelIndex>
#include <QWidget>

#include <memory>
#include <string>

#include "sources/progress_window.h"
#include "sources/table_window.h"

class QAbstractTableModel;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace ruxa {

namespace db {
class Table;
}

// A progress bar alone in a window of 461 × 19, centred; the hourglass while it is shown.
class TF_gaugeForm : public QWidget {
    Q_OBJECT
public:
    explicit TF_gaugeForm(QWidget* parent = nullptr);
    ~TF_gaugeForm() override; // closes a window still shown first

    int MaxValue() const;
    void SetMaxValue(int value);
    int Progress() const;
    void SetProgress(int value); // no effect while the maximum is 0 or less
    bool DoCloseQuery = false;

    QProgressBar* ProgressBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool cursorSet_ = false;
};

// The loading code's progress window (sources/progress_window.h) as a TF_gaugeForm: the caption,
// the maximum and, when given, the position; shown at once.
std::unique_ptr<ProgressWindow> ShowGaugeWindow(const ProgressWindowRequest& request);

// A dialog whose OK flag is cleared when it is shown, set by its OK button and cleared by its
// cancel button; both buttons close it.
class OkFlagDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    bool OK = false;

protected:
    void showEvent(QShowEvent* event) override;
    void confirm();
    void leave();
};

// "Vyběr database LHP :": alias, user name and a masked password.
class TFVybBase : public OkFlagDialog {
    Q_OBJECT
public:
    explicit TFVybBase(QWidget* parent = nullptr);
    QLineEdit* EAlias = nullptr;
    QLineEdit* EUserName = nullptr;
    QLineEdit* EPassword = nullptr;
    QPushButton* ButOK = nullptr;
    QPushButton* ButStorno = nullptr;
    void ButOKClick() { confirm(); }
    void ButStornoClick() { leave(); }
};

// The general input dialog: two labelled edits, a check box, "Aplikuj" and "Storno".
class TFdotazZad : public OkFlagDialog {
    Q_OBJECT
public:
    explicit TFdotazZad(QWidget* parent = nullptr);
    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    void OKBtnClick() { confirm(); }
    void CancelBtnClick() { leave(); }
};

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

#pragma once
// The small windows of the loading code: the progress window, the login dialog of the SQL plan
// database and the general input dialog (the window that shows one table in a grid stands in
// table_window_form.h). Each window owns its controls; callers create, fill, show and free them.

#include <QDialog>
#include <QWidget>

#include <memory>
#include <string>

#include "sources/progress_window.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ruxa {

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

} // namespace ruxa

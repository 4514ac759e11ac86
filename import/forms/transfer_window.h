#pragma once
// "Výběry": the modeless window of one source unit for copying, moving and deleting parts of it
// (compartments, stands, stand groups, non-forest and other land) into another unit of the same
// database, all in one transaction of the window's own connection that the user commits or rolls
// back at its end. Its control window shows the destination inside that same transaction. While
// a command runs, the window's commands are disabled; once the connection has broken they stay so,
// and the window only tells that it is to be closed. While a computation runs, neither its
// commands nor its close end or change the transaction; a commit that fails keeps it open.

#include <QWidget>

#include <memory>

#include "import/sql_transfer.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace ruxa {

class TFDtbVyb : public QWidget {
    Q_OBJECT
public:
    // The window of `unit` (named `name`) in a connection of its own, shown; nil after the
    // message when it cannot connect (a window of the unit is open, or the login failed).
    static TFDtbVyb* Open(const SqlConnection& list, SqlUnit unit, const std::string& name,
                          QWidget* parent = nullptr);
    ~TFDtbVyb() override;

    PartTransfer& Transfer() { return *transfer_; }

    QLabel *LLHC_KOD = nullptr, *LLHC_KOD_ID = nullptr, *LLHC_NAZ = nullptr;
    QLabel *LLHC_KODcopy = nullptr, *LLHC_KOD_IDCopy = nullptr, *LLHC_NAZcopy = nullptr;
    QLabel *LOdd = nullptr, *LODD_ID = nullptr, *LMazano = nullptr;
    QTableView* DBVyber = nullptr;
    QLineEdit* InfoEdit = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;
    QPushButton *ButODD = nullptr, *ButPOR = nullptr, *ButPSK = nullptr, *Button1 = nullptr,
                *Button2 = nullptr;
    QPushButton *ButCopy = nullptr, *ButMove = nullptr, *ButDelete = nullptr, *ButDeleteBezBZL = nullptr;
    QPushButton *ButTrans = nullptr, *ButDestinLHC = nullptr;
    TFDtbVyb* Control = nullptr; // the control window opened from here
    TFDtbVyb* Opener = nullptr;  // in a control window: the window that opened it

    void ButODDClick() { select(SelectionKind::Compartment); }
    void ButPORClick() { select(SelectionKind::Stand); }
    void ButPSKClick() { select(SelectionKind::StandGroup); }
    void Button1Click() { select(SelectionKind::NonForest); }
    void Button2Click() { select(SelectionKind::OtherLand); }
    void ButCopyClick();
    void ButMoveClick();
    void ButDeleteClick();
    void ButDeleteBezBZLClick();
    void ButTransClick();
    void ButDestinLHCClick();
    // The selection's current row (the grid's).
    void SetCurrentRow(int row);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TFDtbVyb(std::unique_ptr<PartTransfer> transfer, SqlUnit unit, const std::string& name, bool control,
             QWidget* parent);
    void select(SelectionKind kind);
    template <typename Work> void runCommand(Work&& work);
    void showState();
    void closeControl();
    std::vector<QPushButton*> commands() const;
    // A command's failure: told as it is, or, when the connection is gone with it, as the end of
    // what the window can do.
    void commandFailed(const SqlError& e);

    std::unique_ptr<PartTransfer> transfer_;
    std::unique_ptr<QStandardItemModel> model_;
    bool running_ = false;
    bool connectionLost_ = false;
};

} // namespace ruxa

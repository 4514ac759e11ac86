/*
 * Shows the parts of one forest unit held by a PartTransfer and lets the user copy, move or delete
 * them within a transaction. Button commands run through runCommand, which bars a second command,
 * catches SqlError and ends in showState, where labels and table are rebuilt from the transfer.
 * The transfer asks and reports back through callbacks set in the constructor. A second window of
 * the same class, the control window, shows the destination unit, and Control and Opener link the
 * two. Closing a window without an opener first ends the transaction.
 */
#include "import/forms/transfer_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "import/forms/maintenance_dialogs.h"
#include "import/import_messages.h"
#include "platform/dialogs.h"
#include "state/shell_state.h"

namespace ruxa {

namespace {
QString u(const std::string& s) {
    return QString::fromStdString(s);
}
QPushButton* button(QWidget* parent, QLayout* row, const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}
} // namespace

// Returns null when no transfer could be opened. The window frees itself on closing
// (WA_DeleteOnClose), so the pointer must not be used after that. The first selection goes through
// runCommand: during a computation the window opens with a message and no rows.
TFDtbVyb* TFDtbVyb::Open(const SqlConnection& list, SqlUnit unit, const std::string& name, QWidget* parent) {
    std::unique_ptr<PartTransfer> transfer = PartTransfer::Open(list, unit);
    if (!transfer) return nullptr;
    auto* window = new TFDtbVyb(std::move(transfer), unit, name, false, parent);
    window->setWindowTitle(
        u("Výběry " + std::to_string(unit.kod) + "-" + std::to_string(unit.id) + " " + name));
    window->select(SelectionKind::Compartment);
    window->show();
    return window;
}

TFDtbVyb::TFDtbVyb(std::unique_ptr<PartTransfer> transfer, SqlUnit unit, const std::string& name,
                   bool control, QWidget* parent)
    : QWidget(parent, Qt::Window), transfer_(std::move(transfer)),
      model_(std::make_unique<QStandardItemModel>()) {
    setObjectName(QStringLiteral("FDtbVyb"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* labels = new QGridLayout;
    // Puts the caption at `column` and its value label one to the right, so captions step by two:
    // label(0, 2) fills columns 2 and 3, and the next starts at 4.
    auto label = [&](int row, int column, const char* caption) {
        labels->addWidget(new QLabel(QString::fromUtf8(caption), this), row, column);
        auto* value = new QLabel(this);
        labels->addWidget(value, row, column + 1);
        return value;
    };
    LLHC_KOD = label(0, 0, "LHC_KOD :");
    LLHC_KOD_ID = label(0, 2, "LHC_KOD_ID:");
    LLHC_NAZ = label(0, 4, "LHC_NAZ:");
    LLHC_KODcopy = label(1, 0, "LHC do kterého se bude kopírovat :");
    LLHC_KOD_IDCopy = label(1, 2, "ID:");
    LLHC_NAZcopy = new QLabel(this);
    labels->addWidget(LLHC_NAZcopy, 1, 4, 1, 2);
    labels->addWidget(new QLabel(QStringLiteral("Přiřazení ODD_ID :"), this), 2, 0);
    LOdd = label(2, 1, "ODD:");
    LODD_ID = label(2, 3, "ODD_ID:");
    LMazano = new QLabel(QStringLiteral("Mazáno"), this);
    labels->addWidget(LMazano, 2, 5);
    layout->addLayout(labels);
    LLHC_KOD->setText(QString::number(unit.kod));
    LLHC_KOD_ID->setText(QString::number(unit.id));
    LLHC_NAZ->setText(u(name));

    auto* selections = new QHBoxLayout;
    ButODD = button(this, selections, "Výběr ODD", "ButODD");
    ButPOR = button(this, selections, "Výběr POR", "ButPOR");
    ButPSK = button(this, selections, "Výběr PSK", "ButPSK");
    Button1 = button(this, selections, "Výběr BZL", "Button1");
    Button2 = button(this, selections, "Výběr JP", "Button2");
    layout->addLayout(selections);
    auto* actions = new QHBoxLayout;
    ButCopy = button(this, actions, "Kopíruj do jiného LHC", "ButCopy");
    ButMove = button(this, actions, "Přesuň do jiného LHC", "ButMove");
    ButDelete = button(this, actions, "Smaž", "ButDelete");
    ButDeleteBezBZL = button(this, actions, "Smaž por.půdu", "ButDeleteBezBZL");
    ButTrans = button(this, actions, "Ukonči transakci", "ButTrans");
    ButDestinLHC = button(this, actions, "LHC do něhož se kopíruje", "ButDestinLHC");
    layout->addLayout(actions);

    DBVyber = new QTableView(this);
    DBVyber->setObjectName(QStringLiteral("DBVyber"));
    DBVyber->setModel(model_.get());
    DBVyber->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBVyber->setSelectionMode(QAbstractItemView::SingleSelection);
    DBVyber->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(DBVyber, 1);
    InfoEdit = new QLineEdit(this);
    InfoEdit->setObjectName(QStringLiteral("InfoEdit"));
    InfoEdit->setReadOnly(true);
    layout->addWidget(InfoEdit);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(RichEdit1);
    resize(700, 560);

    connect(ButODD, &QPushButton::clicked, this, &TFDtbVyb::ButODDClick);
    connect(ButPOR, &QPushButton::clicked, this, &TFDtbVyb::ButPORClick);
    connect(ButPSK, &QPushButton::clicked, this, &TFDtbVyb::ButPSKClick);
    connect(Button1, &QPushButton::clicked, this, &TFDtbVyb::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFDtbVyb::Button2Click);
    connect(ButCopy, &QPushButton::clicked, this, &TFDtbVyb::ButCopyClick);
    connect(ButMove, &QPushButton::clicked, this, &TFDtbVyb::ButMoveClick);
    connect(ButDelete, &QPushButton::clicked, this, &TFDtbVyb::ButDeleteClick);
    connect(ButDeleteBezBZL, &QPushButton::clicked, this, &TFDtbVyb::ButDeleteBezBZLClick);
    connect(ButTrans, &QPushButton::clicked, this, &TFDtbVyb::ButTransClick);
    connect(ButDestinLHC, &QPushButton::clicked, this, &TFDtbVyb::ButDestinLHCClick);

    // Set for both kinds of window, so that a control window's transfer, though built from the
    // opener's, asks and reports in its own window.
    PartTransfer& t = *transfer_;
    t.AskKey = [this](SqlUnit& key) { return TFVybLHCID::Ask(key, this); };
    t.AskOddId = [this](const std::string& odd, const std::vector<std::string>& ids, std::string& chosen) {
        return TFVyODDID::Ask(odd, ids, chosen, this);
    };
    t.AskCommit = [this] { return TFUkonTrans::Ask(this); };
    t.Status = [this](const std::string& text) {
        InfoEdit->setText(u(text));
        // Lets the new text appear while the command still runs. Clicks and closes can get in here
        // too, and running_ turns them away.
        dialogs().processMessages();
    };
    t.Report = [this](const std::string& line) {
        RichEdit1->appendPlainText(u(line));
        RichEdit1->verticalScrollBar()->setValue(RichEdit1->verticalScrollBar()->maximum());
    };
    if (control) {
        for (QPushButton* b : {ButTrans, ButMove, ButCopy, ButDestinLHC}) b->hide();
        // Deleting here would change the opener's transaction behind its back: kept visible, off.
        ButDelete->setEnabled(false);
        ButDeleteBezBZL->setEnabled(false);
    }
    showState();
}

TFDtbVyb::~TFDtbVyb() {
    // The control window has no Qt parent, so it is deleted here. Its Opener is cleared first, or
    // its destructor would write into this object during destruction.
    if (Control) {
        Control->Opener = nullptr;
        delete Control;
    }
    if (Opener) Opener->Control = nullptr;
}

// A command button left out of this list would stay clickable while another command runs.
std::vector<QPushButton*> TFDtbVyb::commands() const {
    return {ButODD,  ButPOR,    ButPSK,          Button1,  Button2,     ButCopy,
            ButMove, ButDelete, ButDeleteBezBZL, ButTrans, ButDestinLHC};
}

template <typename Work> void TFDtbVyb::runCommand(Work&& work) {
    if (running_) return;
    // A computation under way reads the database on the same connection, its walk between the
    // statements of a command: the selections and transfers wait for its end.
    if (glo().ComputationRunning) {
        dialogs().showMessage(import_messages::NotDuringComputation());
        return;
    }
    running_ = true;
    // Only the buttons enabled now are switched on again afterwards; switching on the whole list
    // would revive the delete buttons a control window keeps off.
    std::vector<QPushButton*> enabled;
    for (QPushButton* b : commands())
        if (b->isEnabled()) {
            enabled.push_back(b);
            b->setEnabled(false);
        }
    const std::optional<SqlUnit> destination = transfer_->Destination;
    // Tells a window shown before from one opened by the work itself. With no destination and no
    // control window, ButDestinLHC can set both: the destination differs, but Control is no longer
    // the null noted here, so the new window stays. Work that changes only the destination leaves
    // Control equal, and that window is closed.
    TFDtbVyb* const control = Control;
    // The row picked in the table wins; without one the transfer keeps its own. It is stored now
    // because showState clears the table and selects again from CurrentRow.
    const int row = DBVyber->currentIndex().isValid() ? DBVyber->currentIndex().row() : transfer_->CurrentRow;
    transfer_->CurrentRow = row;
    try {
        work();
    } catch (const SqlError& e) {
        commandFailed(e);
    }
    // A new destination or the end of the transaction closes the control window shown before.
    if (transfer_->Destination != destination && Control == control) closeControl();
    if (!connectionLost_)
        for (QPushButton* b : enabled) b->setEnabled(true);
    running_ = false;
    showState();
}

// While the connection is open only the command failed, and the window works on. Otherwise
// connectionLost_ keeps runCommand from switching the buttons on again and closeEvent from ending
// a transaction that is gone.
void TFDtbVyb::commandFailed(const SqlError& e) {
    if (transfer_->connection().isOpen()) {
        dialogs().showMessage(e.what());
        return;
    }
    // The server ended the connection and with it the transaction: nothing of it is stored, and
    // the window cannot connect again.
    connectionLost_ = true;
    for (QPushButton* b : commands()) b->setEnabled(false);
    transfer_->Status(import_messages::StatusConnectionLost());
    dialogs().showMessage(import_messages::TransferConnectionLost());
}

void TFDtbVyb::SetCurrentRow(int row) {
    transfer_->CurrentRow = row;
    showState();
}

void TFDtbVyb::select(SelectionKind kind) {
    runCommand([&] { transfer_->OpenSelection(kind); });
}

// Rebuilds the display from the transfer's state. An empty selection leaves the table without
// headers too, as they come from the first row's field names.
void TFDtbVyb::showState() {
    const PartTransfer& t = *transfer_;
    LLHC_KODcopy->setText(t.Destination ? QString::number(t.Destination->kod) : QString());
    LLHC_KOD_IDCopy->setText(t.Destination ? QString::number(t.Destination->id) : QString());
    LLHC_NAZcopy->setText(u(t.DestinationName));
    LOdd->setText(u(t.LOdd));
    LODD_ID->setText(u(t.LODD_ID));
    LMazano->setVisible(t.Mazano);
    model_->clear();
    if (!t.Rows().empty()) {
        const QSqlRecord& first = t.Rows().front();
        QStringList headers;
        for (int i = 0; i < first.count(); ++i) headers << first.fieldName(i);
        model_->setColumnCount(first.count());
        model_->setHorizontalHeaderLabels(headers);
        for (const QSqlRecord& r : t.Rows()) {
            QList<QStandardItem*> cells;
            for (int i = 0; i < r.count(); ++i) cells << new QStandardItem(r.value(i).toString());
            model_->appendRow(cells);
        }
        // clear() dropped the selection with the rows; a negative CurrentRow leaves none selected.
        if (t.CurrentRow >= 0) DBVyber->selectRow(t.CurrentRow);
    }
}

void TFDtbVyb::closeControl() {
    if (!Control) return;
    // Both links are cut before the close. The closed window is deleted only later, and its
    // destructor, still linked, would then set Control to null although it might already point to
    // a newer window.
    TFDtbVyb* control = Control;
    Control = nullptr;
    control->Opener = nullptr;
    control->close();
}

void TFDtbVyb::ButCopyClick() {
    runCommand([&] { transfer_->Copy(); });
}

void TFDtbVyb::ButMoveClick() {
    runCommand([&] { transfer_->Move(); });
}

void TFDtbVyb::ButDeleteClick() {
    runCommand([&] { transfer_->Delete(true); });
}

void TFDtbVyb::ButDeleteBezBZLClick() {
    runCommand([&] { transfer_->Delete(false); });
}

void TFDtbVyb::ButTransClick() {
    runCommand([&] {
        // Without an ended transaction the control window and the report stay.
        if (!transfer_->EndTransaction()) return;
        closeControl();
        RichEdit1->clear();
    });
}

void TFDtbVyb::ButDestinLHCClick() {
    if (Control) {
        // Clears only the minimized bit, so a maximized window comes back maximized.
        Control->setWindowState(Control->windowState() & ~Qt::WindowMinimized);
        Control->show();
        Control->raise();
        Control->activateWindow();
        return;
    }
    runCommand([&] {
        // A destination chosen earlier is used without asking; giving up the choice opens nothing.
        if (!transfer_->Destination && !transfer_->ChooseDestinationLHC()) return;
        const SqlUnit d = *transfer_->Destination;
        auto* control = new TFDtbVyb(std::make_unique<PartTransfer>(*transfer_, d), d,
                                     transfer_->DestinationName, true, nullptr);
        control->setWindowTitle(u("Kontrola " + std::to_string(d.kod) + "-" + std::to_string(d.id) + " " +
                                  transfer_->DestinationName));
        // Set before the window is shown, because closeEvent takes a window without an opener for
        // the one that has to end the transaction.
        control->Opener = this;
        control->transfer_->OpenSelection(SelectionKind::Compartment);
        control->showState();
        control->show();
        Control = control;
    });
}

void TFDtbVyb::closeEvent(QCloseEvent* event) {
    // A command under way, or the end of the transaction asked by an earlier close: the window stays.
    if (running_) {
        event->ignore();
        return;
    }
    if (!Opener) {
        // The transaction ends when the window closes, and a computation's snapshot holds the
        // database as its commands wait: the window stays until the computation ends.
        if (glo().ComputationRunning && !connectionLost_) {
            dialogs().showMessage(import_messages::NotDuringComputation());
            event->ignore();
            return;
        }
        // Stays true when the connection is lost: there is nothing left to end, and the window may
        // close.
        bool ended = true;
        if (!connectionLost_) {
            // EndTransaction can ask through AskCommit, whose dialog handles events: the flag
            // turns away a further close or command and the refresh in changeEvent.
            running_ = true;
            try {
                ended = transfer_->EndTransaction();
            } catch (const SqlError& e) {
                commandFailed(e);
            }
            running_ = false;
        }
        // A commit that failed keeps the window, and its transaction where the database kept it.
        if (!ended) {
            showState();
            event->ignore();
            return;
        }
        closeControl();
    }
    event->accept();
}

void TFDtbVyb::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event comes on gaining and on losing activation; only the gain rereads, since the other
    // window may have changed the data meanwhile. During a command its own dialogs hand activation
    // back, and a refresh would run in the middle of it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !running_ && !connectionLost_) {
        try {
            transfer_->RefreshSelection();
        } catch (const SqlError&) {
            // The old rows stay, without a message: its box would take activation and give it
            // back, which could start the same refresh again.
            return;
        }
        showState();
    }
}

} // namespace ruxa

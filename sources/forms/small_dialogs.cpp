/*
 * Builds the progress window and two dialogs in code, and keeps the wait cursor and the OK flag in
 * step with showing and closing them. ShowGaugeWindow wraps the progress window as a
 * ProgressWindow, which its caller owns. In the dialogs the buttons call confirm or leave, which
 * set OK before the dialog ends, so that callers can read the flag and the edits afterwards.
 */
#include "sources/forms/small_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/forms/dialog_keys.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {
void boldFont(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

// ---- Progress window ----

TF_gaugeForm::TF_gaugeForm(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("F_gaugeForm");
    setFixedSize(461, 19);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setGeometry(4, 2, 453, 16);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    // On a 1920 × 1080 screen at the origin this gives x = 959 - 230 = 729 and y = 539 - 9 = 530.
    if (QScreen* screen = QApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

TF_gaugeForm::~TF_gaugeForm() {
    // The close has to happen here, while this class's closeEvent can still run; it restores the
    // cursor and clears cursorSet_. The next line covers a window hidden without a close, whose
    // cursor is still set.
    if (isVisible()) close();
    if (cursorSet_) QApplication::restoreOverrideCursor();
}

int TF_gaugeForm::MaxValue() const {
    return ProgressBar->maximum();
}

void TF_gaugeForm::SetMaxValue(int value) {
    ProgressBar->setMaximum(value);
}

int TF_gaugeForm::Progress() const {
    return ProgressBar->value();
}

void TF_gaugeForm::SetProgress(int value) {
    // QProgressBar ignores a value outside its range: with a maximum of 100, a call with 101
    // leaves the bar where it was.
    if (ProgressBar->maximum() > 0) ProgressBar->setValue(value);
}

void TF_gaugeForm::showEvent(QShowEvent* event) {
    // Override cursors stack, so each push needs one restore; a window hidden and shown again must
    // not push a second.
    if (!cursorSet_) QApplication::setOverrideCursor(Qt::WaitCursor);
    cursorSet_ = true;
    QWidget::showEvent(event);
}

void TF_gaugeForm::closeEvent(QCloseEvent* event) {
    DoCloseQuery = true;
    if (cursorSet_) QApplication::restoreOverrideCursor();
    cursorSet_ = false;
    event->accept();
}

namespace {
class GaugeWindow : public ProgressWindow {
public:
    explicit GaugeWindow(const ProgressWindowRequest& request) {
        form_.setWindowTitle(QString::fromStdString(request.caption));
        form_.SetMaxValue(request.maximum);
        // Both coordinates must be 0 or more: left 100 with top -1 keeps the centred place from
        // the constructor.
        if (request.left >= 0 && request.top >= 0) form_.move(request.left, request.top);
        form_.show();
        QApplication::processEvents();
    }
    void SetProgress(int value) override { form_.SetProgress(value); }

private:
    TF_gaugeForm form_;
};
} // namespace

std::unique_ptr<ProgressWindow> ShowGaugeWindow(const ProgressWindowRequest& request) {
    return std::make_unique<GaugeWindow>(request);
}

// ---- Dialogs with an OK flag ----

void OkFlagDialog::showEvent(QShowEvent* event) {
    // A dialog shown again must not keep its earlier OK. Closing by the title bar also ends with
    // false, since that rejects without setting the flag.
    OK = false;
    QDialog::showEvent(event);
}

void OkFlagDialog::confirm() {
    OK = true;
    accept();
}

void OkFlagDialog::leave() {
    OK = false;
    reject();
}

// ---- Login dialog ----

TFVybBase::TFVybBase(QWidget* parent) : OkFlagDialog(parent) {
    setObjectName("FVybBase");
    setWindowTitle(QStringLiteral("Vyběr database LHP :"));
    resize(544, 184);
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Each tuple holds the address of a member pointer, so the loop fills EAlias, EUserName and
    // EPassword themselves. row ends at 3, the row the buttons then take.
    for (auto [caption, edit, name] :
         {std::tuple{"ALIAS :", &EAlias, "EAlias"}, std::tuple{"USER NAME :", &EUserName, "EUserName"},
          std::tuple{"PASSWORD :", &EPassword, "EPassword"}}) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        boldFont(label);
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(name);
        (*edit)->setFrame(false);
        boldFont(*edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(*edit, row++, 1);
    }
    EPassword->setEchoMode(QLineEdit::Password);
    ButOK = new QPushButton(QStringLiteral("OK"), this);
    ButStorno = new QPushButton(QStringLiteral("Storno"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButOK);
    buttons->addWidget(ButStorno);
    grid->addLayout(buttons, row, 0, 1, 2);
    connect(ButOK, &QPushButton::clicked, this, [this] { ButOKClick(); });
    connect(ButStorno, &QPushButton::clicked, this, [this] { ButStornoClick(); });
    setDialogKeys(this, ButOK);
}

// ---- Input dialog ----

TFdotazZad::TFdotazZad(QWidget* parent) : OkFlagDialog(parent) {
    setObjectName("FdotazZad");
    setFixedSize(505, 183);
    boldFont(this);
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Box);
    auto* outer = new QVBoxLayout(this);
    auto* inner = new QVBoxLayout(Bevel1);
    // Created in the order shown, because Qt's default tab order follows construction.
    Label1 = new QLabel(Bevel1);
    Label2 = new QLabel(Bevel1);
    Edit1 = new QLineEdit(Bevel1);
    Label3 = new QLabel(Bevel1);
    Label4 = new QLabel(Bevel1);
    Edit2 = new QLineEdit(Bevel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    CheckBox1 = new QCheckBox(Bevel1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label1, Label2, Edit1, Label3, Label4, Edit2, CheckBox1})
        inner->addWidget(w);
    outer->addWidget(Bevel1);
    OKBtn = new QPushButton(QStringLiteral("Aplikuj"), this);
    CancelBtn = new QPushButton(QStringLiteral("Storno"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);
    // Storno has the focus as the window opens and takes Enter there; from an edit Enter applies.
    setDialogKeys(this, OKBtn);
    CancelBtn->setFocus();
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // Needs the fixed size set above. An explicit move also keeps QDialog from placing the window
    // over its parent when shown.
    if (QScreen* screen = QApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

} // namespace ruxa

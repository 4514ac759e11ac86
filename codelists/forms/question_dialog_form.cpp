#include "codelists/forms/question_dialog_form.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "platform/forms/dialog_keys.h"

namespace ruxa {

namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

TdotazF1Form::TdotazF1Form(TdotazF1& state, QWidget* parent) : QDialog(parent), state_(state) {
    QFont font("Liberation Sans");
    font.setPointSize(8);
    font.setBold(true);
    setFont(font);
    setWindowTitle(qs(state.Caption));
    setFixedSize(499, 91);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 4, 483, 57);

    auto label = [&](const char* name, const std::string& text, int top) {
        auto* l = new QLabel(qs(text), this);
        l->setObjectName(name);
        l->setGeometry(16, top, 467, 15);
        return l;
    };
    Label1 = label("Label1", state.Label1, 8);
    Label2 = label("Label2", state.Label2, 24);
    Label3 = label("Label3", state.Label3, 40);

    auto button = [&](const char* name, int index, int left, void (TdotazF1::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(kQuestionButtonCaptions[index]), this);
        b->setObjectName(name);
        b->setGeometry(left, 64, 100, 23);
        connect(b, &QPushButton::clicked, this, [this, handler] { clicked(handler); });
        return b;
    };
    OKBtn = button("OKBtn", 0, 8, &TdotazF1::OKBtnClick);
    CancelBtn = button("CancelBtn", 1, 112, &TdotazF1::CancelBtnClick);
    ButAnoVsem = button("ButAnoVsem", 2, 283, &TdotazF1::ButAnoVsemClick);
    ButNeVsem = button("ButNeVsem", 3, 391, &TdotazF1::ButNeVsemClick);
    setDialogKeys(this, OKBtn);
    ButAnoVsem->setVisible(state.ButAnoVsemVisible);
    ButNeVsem->setVisible(state.ButNeVsemVisible);

    QPushButton* buttons[4] = {OKBtn, CancelBtn, ButAnoVsem, ButNeVsem};
    int focus = state.FocusedButton >= 0 && state.FocusedButton < 4 ? state.FocusedButton : 1;
    buttons[focus]->setFocus();
}

void TdotazF1Form::clicked(void (TdotazF1::*handler)()) {
    handled_ = true;
    (state_.*handler)();
    done(state_.Answer ? QDialog::Accepted : QDialog::Rejected);
}

void TdotazF1Form::showEvent(QShowEvent* event) {
    handled_ = false;
    state_.FormShow();
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TdotazF1Form::reject() {
    // Escape or the window's close button: both flags stay false.
    if (!handled_) state_.FormShow();
    QDialog::reject();
}

QuestionAnswer ShowQuestionForm(const QuestionRequest& request, QWidget* parent) {
    TdotazF1 state;
    state.Caption = request.caption;
    state.Label1 = request.lines[0];
    state.Label2 = request.lines[1];
    state.Label3 = request.lines[2];
    state.ButAnoVsemVisible = request.showForAllButtons && request.showYesToAll;
    state.ButNeVsemVisible = request.showForAllButtons && request.showNoToAll;
    state.FocusedButton = request.focusButton;
    TdotazF1Form form(state, parent);
    form.exec();
    return {state.Answer, state.ForAll};
}

} // namespace ruxa

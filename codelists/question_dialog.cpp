#include "codelists/question_dialog.h"

namespace ruxa {

const char* const kQuestionButtonCaptions[4] = {"Ano", "Ne", "Ano všem", "Ne všem"};

QuestionRequest TdotazF1::Request() const {
    QuestionRequest r;
    r.caption = Caption;
    r.lines[0] = Label1;
    r.lines[1] = Label2;
    r.lines[2] = Label3;
    r.showForAllButtons = ButAnoVsemVisible || ButNeVsemVisible;
    r.showYesToAll = ButAnoVsemVisible;
    r.showNoToAll = ButNeVsemVisible;
    r.focusButton = FocusedButton;
    return r;
}

bool TdotazF1::ShowModal() {
    FormShow();
    QuestionAnswer a = dialogs().question(Request());
    // A "for all" answer counts only when its buttons were shown; a window closed by other means
    // comes back as the plain "Ne".
    if (a.forAll && Request().showForAllButtons) {
        if (a.answer)
            ButAnoVsemClick();
        else
            ButNeVsemClick();
    } else if (a.answer) {
        OKBtnClick();
    } else {
        CancelBtnClick();
    }
    return Answer;
}

void TdotazF1::FormShow() {
    Answer = false;
    ForAll = false;
}

void TdotazF1::OKBtnClick() {
    Answer = true;
    ForAll = false;
    FormClose();
}

void TdotazF1::CancelBtnClick() {
    Answer = false;
    ForAll = false;
    FormClose();
}

void TdotazF1::ButAnoVsemClick() {
    Answer = true;
    ForAll = true;
    FormClose();
}

void TdotazF1::ButNeVsemClick() {
    Answer = false;
    ForAll = true;
    FormClose();
}

void TdotazF1::FormClose() {
    dialogs().processMessages();
}

} // namespace ruxa

#pragma once
// The question dialog of the forest model's actions: up to three lines of question and the answers
// "Ano", "Ne" and, when a question is asked for many items in a row, "Ano všem" and "Ne všem".
// The dialog's state lives here; it is shown through the dialogs port, whose Qt side shows the
// form of codelists/forms.

#include <string>

#include "platform/dialogs.h"

namespace ruxa {

class TdotazF1 {
public:
    std::string Caption;
    std::string Label1, Label2, Label3; // an empty text leaves its line blank
    bool ButAnoVsemVisible = false;     // "Ano všem" and "Ne všem" are hidden unless shown
    bool ButNeVsemVisible = false;
    int FocusedButton = 1; // 0 "Ano", 1 "Ne" (the initial focus), 2 "Ano všem", 3 "Ne všem"

    // The results: Answer for "Ano" and "Ano všem", ForAll for "Ano všem" and "Ne všem".
    bool Answer = false;
    bool ForAll = false;

    // Shows the dialog modally through the dialogs port and returns Answer.
    bool ShowModal();

    // The form's handlers: each button sets both results and closes the form.
    void FormShow();
    void OKBtnClick();
    void CancelBtnClick();
    void ButAnoVsemClick();
    void ButNeVsemClick();
    void FormClose();

    // The request the port is given for this dialog.
    QuestionRequest Request() const;
};

// The button captions in the order of QuestionRequest::focusButton.
extern const char* const kQuestionButtonCaptions[4];

} // namespace ruxa

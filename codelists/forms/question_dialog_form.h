#pragma once
// The form of the question dialog: a framed panel with three lines of question over the buttons
// "Ano", "Ne", "Ano všem" and "Ne všem". The Qt side of the dialogs port shows it for
// Dialogs::question.

#include <QDialog>

#include "codelists/question_dialog.h"

class QFrame;
class QLabel;
class QPushButton;

namespace ruxa {

class TdotazF1Form : public QDialog {
    Q_OBJECT
public:
    explicit TdotazF1Form(TdotazF1& state, QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* ButAnoVsem;
    QPushButton* ButNeVsem;

    // Escape or the window's close button: both results stay false.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void clicked(void (TdotazF1::*handler)());
    TdotazF1& state_;
    bool handled_ = false;
};

// Shows the form modally for the request and returns the answer (both flags false when the window
// is closed by other means).
QuestionAnswer ShowQuestionForm(const QuestionRequest& request, QWidget* parent = nullptr);

} // namespace ruxa

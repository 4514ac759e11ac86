#pragma once
// The listing window's yes/no dialog: a fixed 310 x 175 form titled "Dialog" with the question
// in a bold memo inside a framed bevel, over the buttons "&Ano" and "&Ne". The Qt side of the
// dialogs port shows it for Dialogs::askYesNo.

#include <QDialog>

#include <string>

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace ruxa {

class TAnoNeDialog : public QDialog {
    Q_OBJECT
public:
    // The memo holds one empty line at first.
    explicit TAnoNeDialog(QWidget* parent = nullptr);

    // Adds the text as a new last line of the memo.
    void AddLine(const std::string& text);

    QFrame* Bevel = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* BitBtn1 = nullptr; // "&Ano": accepted
    QPushButton* BitBtn2 = nullptr; // "&Ne": rejected

protected:
    // Centred on the screen.
    void showEvent(QShowEvent* event) override;
};

// Shows the dialog modally with the question as a line of its memo; true when "&Ano" was chosen
// (false for "&Ne" and for Escape).
bool ShowAnoNeDialog(const std::string& question, QWidget* parent = nullptr);

} // namespace ruxa

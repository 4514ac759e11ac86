#pragma once
// Everything core code says to or asks of the user leaves through this port: message boxes,
// questions, alarm beeps, the status line, progress and letting the message loop run. The Qt
// forms implement it; tests use ScriptedDialogs, which records every text and returns scripted
// answers.

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace ruxa {

enum class MessageKind { Plain, Information, Warning, Error, Confirmation };

// Buttons of a message box, as a bit set.
enum DialogButtons : unsigned {
    BtnOk = 1,
    BtnCancel = 2,
    BtnYes = 4,
    BtnNo = 8,
    BtnAbort = 16,
    BtnRetry = 32,
    BtnIgnore = 64,
    BtnAll = 128,
    BtnYesToAll = 256,
    BtnNoToAll = 512,
    BtnsOk = BtnOk,
    BtnsOkCancel = BtnOk | BtnCancel,
    BtnsYesNo = BtnYes | BtnNo,
    BtnsYesNoCancel = BtnYes | BtnNo | BtnCancel,
};

enum class DialogResult { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore, All, YesToAll, NoToAll };

// The answer of the question dialog with its four buttons "Ano", "Ne", "Ano všem", "Ne všem".
struct QuestionAnswer {
    bool answer = false; // Ano or Ano všem
    bool forAll = false; // Ano všem or Ne všem
};

struct QuestionRequest {
    std::string caption;
    std::string lines[3];
    bool showForAllButtons = false; // "Ano všem" or "Ne všem" is shown
    bool showYesToAll = true;       // with showForAllButtons: which of the two show
    bool showNoToAll = true;
    int focusButton = 0; // 0 Ano, 1 Ne, 2 Ano všem, 3 Ne všem
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // ShowMessage: a plain box with OK.
    virtual void showMessage(const std::string& text) = 0;
    // A box with a caption, a kind and buttons; returns the button chosen (None when closed).
    virtual DialogResult messageBox(const std::string& text, const std::string& caption, MessageKind kind,
                                    unsigned buttons, DialogResult defaultButton = DialogResult::None) = 0;
    virtual QuestionAnswer question(const QuestionRequest& request) = 0;
    // The small yes/no dialog: the question over the buttons "Ano" and "Ne"; true for "Ano".
    virtual bool askYesNo(const std::string& question) = 0;
    // A text the user types (InputBox); false when cancelled.
    virtual bool inputText(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // A password the user types: what is typed is not shown. False when cancelled.
    virtual bool inputPassword(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // A folder chosen by the user, starting at `start`; false when cancelled.
    virtual bool chooseFolder(const std::string& caption, const std::string& start, std::string& chosen) = 0;
    virtual void beep(unsigned kind = 0) = 0;
    virtual void setStatusText(const std::string& text) = 0;
    // Lets the window-message loop run (Application.ProcessMessages).
    virtual void processMessages() = 0;
};

// The port in use; a silent default that answers None/false until the program or a test sets one.
Dialogs& dialogs();
// Sets the port (not owned); nullptr restores the silent default.
void setDialogs(Dialogs* d);

// Gives up the rest of the time slice without running the message loop: no pending click or
// close can run inside the caller, unlike processMessages.
void yieldTimeSlice();

// Records what core code shows and answers from a script.
class ScriptedDialogs : public Dialogs {
public:
    struct Event {
        std::string kind; // "message", "box", "question", "yesno", "input", "password", "folder", "status"
        std::string caption;
        std::string text; // the message, or the question's lines joined by "\n"
        MessageKind messageKind = MessageKind::Plain;
        unsigned buttons = 0;
    };

    // Installs itself as the port for its lifetime and restores the previous one after.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void showMessage(const std::string& text) override;
    DialogResult messageBox(const std::string& text, const std::string& caption, MessageKind kind,
                            unsigned buttons, DialogResult defaultButton) override;
    QuestionAnswer question(const QuestionRequest& request) override;
    // Recorded as "yesno" with the question as its text.
    bool askYesNo(const std::string& question) override;
    bool inputText(const std::string& caption, const std::string& prompt, std::string& value) override;
    // Recorded as "password"; answered from inputAnswers like inputText.
    bool inputPassword(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool chooseFolder(const std::string& caption, const std::string& start, std::string& chosen) override;
    void beep(unsigned kind) override;
    void setStatusText(const std::string& text) override;
    void processMessages() override;

    // Scripted answers, taken in order; an empty queue answers the default button (or None),
    // a "no" question or yes/no, a cancelled input and a cancelled folder choice.
    std::deque<DialogResult> boxAnswers;
    std::deque<QuestionAnswer> questionAnswers;
    std::deque<bool> yesNoAnswers;
    std::deque<std::string> inputAnswers;  // each an accepted text
    std::deque<std::string> folderAnswers; // each a chosen folder

    std::vector<Event> events;
    std::vector<QuestionRequest> questions;
    int beeps = 0;
    int processMessagesCalls = 0;
    std::string statusText;
    // Called from processMessages (a test can drain a queue or set a cancel flag there).
    std::function<void()> onProcessMessages;

    // The texts of every message and box, in order.
    std::vector<std::string> texts() const;
    const std::string& lastText() const;

private:
    Dialogs* previous_;
};

} // namespace ruxa

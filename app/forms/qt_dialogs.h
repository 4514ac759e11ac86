#pragma once
// The dialogs port over Qt: message boxes, the question dialog's own form, the yes/no form, text
// input, the folder dialog, beeps, the status line and letting the event loop run.

#include <functional>

#include "platform/dialogs.h"

namespace ruxa {

class QtDialogs : public Dialogs {
public:
    void showMessage(const std::string& text) override;
    DialogResult messageBox(const std::string& text, const std::string& caption, MessageKind kind,
                            unsigned buttons, DialogResult defaultButton) override;
    QuestionAnswer question(const QuestionRequest& request) override;
    // The listing window's own yes/no form.
    bool askYesNo(const std::string& question) override;
    bool inputText(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool inputPassword(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool chooseFolder(const std::string& caption, const std::string& start, std::string& chosen) override;
    void beep(unsigned kind) override;
    void setStatusText(const std::string& text) override;
    void processMessages() override;

    // Where the status texts go. The program sets none: the loaders' status texts only let the
    // message loop run, and what the user must learn goes to a message box.
    std::function<void(const std::string&)> statusSink;
};

// Lets the Qt event loop drain the posted-message queue: a post into an empty queue schedules
// one drain from the loop.
void installMessageQueueWakeup();

} // namespace ruxa

/*
 * Keeps the one port through which core code reaches the user, and two implementations that need
 * no window. current starts at a silent object and is swapped by setDialogs, which ScriptedDialogs
 * calls from its constructor and destructor. A scripted call that asks something first records
 * what was shown, then takes the front of the matching answer queue, or gives a fallback when that
 * queue is empty.
 */
#include "platform/dialogs.h"

#include <thread>

namespace ruxa {

namespace {
// Answers nothing and shows nothing: the port before the program or a test installs one.
class SilentDialogs : public Dialogs {
public:
    void showMessage(const std::string&) override {}
    DialogResult messageBox(const std::string&, const std::string&, MessageKind, unsigned,
                            DialogResult d) override {
        return d;
    }
    QuestionAnswer question(const QuestionRequest&) override { return {}; }
    bool askYesNo(const std::string&) override { return false; }
    bool inputText(const std::string&, const std::string&, std::string&) override { return false; }
    bool inputPassword(const std::string&, const std::string&, std::string&) override { return false; }
    bool chooseFolder(const std::string&, const std::string&, std::string&) override { return false; }
    void beep(unsigned) override {}
    void setStatusText(const std::string&) override {}
    void processMessages() override {}
};

SilentDialogs silent;
// Not null at any time, since setDialogs turns null into silent; dialogs() dereferences it
// unchecked.
Dialogs* current = &silent;
} // namespace

Dialogs& dialogs() {
    return *current;
}
void setDialogs(Dialogs* d) {
    current = d ? d : &silent;
}

void yieldTimeSlice() {
    std::this_thread::yield();
}

// previous_ takes the port before setDialogs replaces it. Nested objects must end in reverse
// order, or a destroyed one is put back.
ScriptedDialogs::ScriptedDialogs() : previous_(current) {
    setDialogs(this);
}
ScriptedDialogs::~ScriptedDialogs() {
    // Restoring this object itself would leave current pointing at a dead object, so that case
    // goes to the silent port.
    setDialogs(previous_ == this ? nullptr : previous_);
}

void ScriptedDialogs::showMessage(const std::string& text) {
    events.push_back({"message", "", text, MessageKind::Plain, BtnOk});
}

DialogResult ScriptedDialogs::messageBox(const std::string& text, const std::string& caption,
                                         MessageKind kind, unsigned buttons, DialogResult defaultButton) {
    events.push_back({"box", caption, text, kind, buttons});
    // The scripted result is not compared with buttons, so a script can return one the box did not
    // offer.
    if (boxAnswers.empty()) return defaultButton;
    DialogResult r = boxAnswers.front();
    boxAnswers.pop_front();
    return r;
}

QuestionAnswer ScriptedDialogs::question(const QuestionRequest& request) {
    questions.push_back(request);
    // All three lines are joined, empty ones too: "Delete?" and two empty lines give "Delete?"
    // followed by two line breaks.
    events.push_back({"question", request.caption,
                      request.lines[0] + "\n" + request.lines[1] + "\n" + request.lines[2],
                      MessageKind::Confirmation, 0});
    if (questionAnswers.empty()) return {};
    QuestionAnswer a = questionAnswers.front();
    questionAnswers.pop_front();
    return a;
}

bool ScriptedDialogs::askYesNo(const std::string& question) {
    events.push_back({"yesno", "", question, MessageKind::Confirmation, BtnsYesNo});
    if (yesNoAnswers.empty()) return false;
    bool a = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return a;
}

bool ScriptedDialogs::inputText(const std::string& caption, const std::string& prompt, std::string& value) {
    events.push_back({"input", caption, prompt, MessageKind::Plain, 0});
    // On a cancel, value keeps what the caller put there.
    if (inputAnswers.empty()) return false;
    value = inputAnswers.front();
    inputAnswers.pop_front();
    return true;
}

bool ScriptedDialogs::inputPassword(const std::string& caption, const std::string& prompt,
                                    std::string& value) {
    bool ok = inputText(caption, prompt, value);
    // inputText has just added its event, on a cancel too, so the last one belongs to this call
    // and only its kind changes.
    events.back().kind = "password";
    return ok;
}

bool ScriptedDialogs::chooseFolder(const std::string& caption, const std::string& start,
                                   std::string& chosen) {
    events.push_back({"folder", caption, start, MessageKind::Plain, 0});
    if (folderAnswers.empty()) return false;
    chosen = folderAnswers.front();
    folderAnswers.pop_front();
    return true;
}

void ScriptedDialogs::beep(unsigned) {
    ++beeps;
}

void ScriptedDialogs::setStatusText(const std::string& text) {
    statusText = text;
    events.push_back({"status", "", text, MessageKind::Plain, 0});
}

void ScriptedDialogs::processMessages() {
    // Counted first, so the callback can see which call it is in; an empty std::function would
    // throw if called.
    ++processMessagesCalls;
    if (onProcessMessages) onProcessMessages();
}

std::vector<std::string> ScriptedDialogs::texts() const {
    std::vector<std::string> out;
    for (const Event& e : events)
        if (e.kind == "message" || e.kind == "box") out.push_back(e.text);
    return out;
}

const std::string& ScriptedDialogs::lastText() const {
    // Static, so the reference outlives the call. One into events lasts only until events grows or
    // is cleared.
    static const std::string empty;
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->kind == "message" || it->kind == "box") return it->text;
    return empty;
}

} // namespace ruxa

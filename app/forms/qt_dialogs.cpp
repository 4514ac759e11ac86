/*
 * Shows the program's dialogs as Qt boxes that block until answered and converts the strings
 * between std::string and QString on the way. The dialogs take the active window as their parent.
 * Message boxes translate the caller's button mask into Qt buttons and the clicked one back into a
 * DialogResult, both through buttonTable. The last function ties the program's message queue to
 * Qt's event loop.
 */
#include "app/forms/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include "codelists/forms/question_dialog_form.h"
#include "platform/message_queue.h"
#include "render/forms/ano_ne_dialog.h"

namespace ruxa {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Windows message boxes end lines with CR LF; Qt wants LF alone.
QString messageText(const std::string& s) {
    return q(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The application's title (the world's ApplicTitle).
QString applicationTitle() {
    return QApplication::applicationDisplayName();
}

// Ties one bit of the caller's mask to the Qt button shown for it and the result reported for it.
struct ButtonInfo {
    unsigned bit;
    QMessageBox::StandardButton qt;
    DialogResult result;
};
const ButtonInfo buttonTable[] = {
    {BtnOk, QMessageBox::Ok, DialogResult::Ok},
    {BtnCancel, QMessageBox::Cancel, DialogResult::Cancel},
    {BtnYes, QMessageBox::Yes, DialogResult::Yes},
    {BtnNo, QMessageBox::No, DialogResult::No},
    {BtnAbort, QMessageBox::Abort, DialogResult::Abort},
    {BtnRetry, QMessageBox::Retry, DialogResult::Retry},
    {BtnIgnore, QMessageBox::Ignore, DialogResult::Ignore},
    {BtnAll, QMessageBox::YesAll, DialogResult::All},
    {BtnYesToAll, QMessageBox::YesToAll, DialogResult::YesToAll},
    {BtnNoToAll, QMessageBox::NoToAll, DialogResult::NoToAll},
};
} // namespace

void QtDialogs::showMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), messageText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

DialogResult QtDialogs::messageBox(const std::string& text, const std::string& caption, MessageKind kind,
                                   unsigned buttons, DialogResult defaultButton) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case MessageKind::Plain:
        break;
    case MessageKind::Information:
        icon = QMessageBox::Information;
        break;
    case MessageKind::Warning:
        icon = QMessageBox::Warning;
        break;
    case MessageKind::Error:
        icon = QMessageBox::Critical;
        break;
    case MessageKind::Confirmation:
        icon = QMessageBox::Question;
        break;
    }
    // An empty caption falls back to the application's title. The box starts without buttons, as
    // the loop below adds those asked for.
    QMessageBox box(icon, caption.empty() ? applicationTitle() : q(caption), messageText(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    for (const ButtonInfo& b : buttonTable) {
        // BtnYes and BtnNo together add just these two; rows whose bit is not in the mask are
        // passed over.
        if (!(buttons & b.bit)) continue;
        box.addButton(b.qt);
        // A default that is not among the requested buttons is never set, and Qt then picks one
        // itself.
        if (b.result == defaultButton) box.setDefaultButton(b.qt);
    }
    // A mask without a known bit would leave the box with no button, so it gets OK.
    if (box.buttons().isEmpty()) box.addButton(QMessageBox::Ok);
    box.exec();
    // With no clicked button this is NoButton, which no row holds, and the answer is None.
    QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const ButtonInfo& b : buttonTable)
        if (b.qt == clicked) return b.result;
    return DialogResult::None;
}

QuestionAnswer QtDialogs::question(const QuestionRequest& request) {
    return ShowQuestionForm(request, QApplication::activeWindow());
}

bool QtDialogs::askYesNo(const std::string& question) {
    return ShowAnoNeDialog(question, QApplication::activeWindow());
}

namespace {
// The value is both the starting text and the result. It is written only on OK, so a cancel leaves
// it as it was, and ok tells a cancel from an accepted empty text.
bool askText(const std::string& caption, const std::string& prompt, std::string& value,
             QLineEdit::EchoMode echo) {
    bool ok = false;
    QString text =
        QInputDialog::getText(QApplication::activeWindow(), q(caption), q(prompt), echo, q(value), &ok);
    if (ok) value = text.toStdString();
    return ok;
}
} // namespace

bool QtDialogs::inputText(const std::string& caption, const std::string& prompt, std::string& value) {
    return askText(caption, prompt, value, QLineEdit::Normal);
}

bool QtDialogs::inputPassword(const std::string& caption, const std::string& prompt, std::string& value) {
    value.clear(); // never shown as a starting text
    return askText(caption, prompt, value, QLineEdit::Password);
}

bool QtDialogs::chooseFolder(const std::string& caption, const std::string& start, std::string& chosen) {
    QString dir = QFileDialog::getExistingDirectory(QApplication::activeWindow(), q(caption), q(start));
    // Qt returns an empty path on cancel; chosen then keeps its old content.
    if (dir.isEmpty()) return false;
    chosen = dir.toStdString();
    return true;
}

// Qt has a single beep, so the requested kind is ignored.
void QtDialogs::beep(unsigned) {
    QApplication::beep();
}

void QtDialogs::setStatusText(const std::string& text) {
    // Without a sink the text is dropped.
    if (statusSink) statusSink(text);
}

void QtDialogs::processMessages() {
    // Handlers of waiting events run inside this call, so the caller's state can have changed when
    // it returns.
    QApplication::processEvents();
}

void installMessageQueueWakeup() {
    // The zero timer leaves the draining to the event loop, so queued messages are not handled
    // inside the call that posted them.
    messageQueue().setWakeup([] { QTimer::singleShot(0, qApp, [] { messageQueue().drain(); }); });
}

} // namespace ruxa

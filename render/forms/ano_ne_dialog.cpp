/*
 * Asks a yes/no question in a small modal window and reduces the outcome to a bool.
 * ShowAnoNeDialog builds the dialog on the stack, adds the question to the memo and runs it until
 * a button's accept or reject ends the loop. Positioning waits for showEvent, which runs as the
 * window is about to appear.
 */
#include "render/forms/ano_ne_dialog.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/forms/dialog_keys.h"

namespace ruxa {

// With the customize hint only the title bar is asked for, so the window has no close button.
TAnoNeDialog::TAnoNeDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Dialog"));
    setFixedSize(310, 175);

    Bevel = new QFrame(this);
    Bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel->setGeometry(8, 8, 294, 121);

    Memo = new QPlainTextEdit(this);
    Memo->setGeometry(16, 16, 278, 105);
    QPalette palette = Memo->palette();
    // The memo's background takes the button colour, so that it looks like part of the form
    // instead of an input field.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    Memo->setPalette(palette);
    QFont font = Memo->font();
    font.setPixelSize(13);
    font.setBold(true);
    Memo->setFont(font);
    Memo->setPlainText(QString());

    BitBtn1 = new QPushButton(QStringLiteral("&Ano"), this);
    BitBtn1->setGeometry(64, 140, 81, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    BitBtn2 = new QPushButton(QStringLiteral("&Ne"), this);
    BitBtn2->setGeometry(165, 140, 81, 25);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setDialogKeys(this, BitBtn1);
}

void TAnoNeDialog::AddLine(const std::string& text) {
    // A new block after the last, also after the empty first line (which appendPlainText would
    // fill instead).
    QTextCursor cursor(Memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(QString::fromStdString(text));
}

void TAnoNeDialog::showEvent(QShowEvent* event) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame rectangle includes the title bar and borders, so the whole window is centred
        // in the area that task bars leave free.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

bool ShowAnoNeDialog(const std::string& question, QWidget* parent) {
    TAnoNeDialog dialog(parent);
    dialog.AddLine(question);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ruxa

#include "platform/forms/dialog_keys.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace ruxa {

namespace {
// Presses the button at an Escape that no control of the dialog took for itself (an open
// editor or list drops its own entry first).
class EscapePresses : public QObject {
public:
    EscapePresses(QDialog* dialog, QPushButton* button) : QObject(dialog), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !button_) return false;
        button_->click();
        return true;
    }

private:
    QPointer<QPushButton> button_;
};
} // namespace

void setDialogKeys(QDialog* dialog, QPushButton* enter, QPushButton* escape,
                   std::initializer_list<QPushButton*> clickOnly) {
    // A button that is no default of its own passes Enter on to the dialog, which presses the
    // default. Without a default the dialog would make its first button the default when it shows.
    for (QPushButton* b : clickOnly) b->setAutoDefault(false);
    if (enter) enter->setDefault(true);
    if (escape) dialog->installEventFilter(new EscapePresses(dialog, escape));
}

} // namespace ruxa

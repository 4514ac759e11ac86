#include "platform/forms/dialog_keys.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace ruxa {

namespace {
bool inItemView(QWidget* widget, const QWidget* dialog) {
    for (; widget && widget != dialog; widget = widget->parentWidget())
        if (qobject_cast<QAbstractItemView*>(widget)) return true;
    return false;
}

// The keys that reach the dialog from its controls. Enter from a list or grid, which answered it
// itself (a folder list opens the folder), presses nothing more. Escape that no control took for
// itself (an open editor or list drops its own entry first) presses the dialog's escape button.
class DialogKeyFilter : public QObject {
public:
    DialogKeyFilter(QDialog* dialog, QPushButton* escape)
        : QObject(dialog), dialog_(dialog), escape_(escape) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != dialog_ || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier) return false;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            inItemView(dialog_->focusWidget(), dialog_)) {
            key->accept();
            return true;
        }
        if (key->key() == Qt::Key_Escape && escape_) {
            escape_->click();
            return true;
        }
        return false;
    }

private:
    QDialog* dialog_;
    QPointer<QPushButton> escape_;
};
} // namespace

void setDialogKeys(QDialog* dialog, QPushButton* enter, QPushButton* escape,
                   std::initializer_list<QPushButton*> clickOnly) {
    // A button that is no default of its own passes Enter on to the dialog, which presses the
    // default. Without a default the dialog would make its first button the default when it shows.
    for (QPushButton* b : clickOnly) b->setAutoDefault(false);
    if (enter) enter->setDefault(true);
    dialog->installEventFilter(new DialogKeyFilter(dialog, escape));
}

} // namespace ruxa

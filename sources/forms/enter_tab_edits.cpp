#include "sources/forms/enter_tab_edits.h"

#include <QCoreApplication>

namespace ruxa {

bool EnterAsTab(QWidget& control, QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    if (event->modifiers() & ~Qt::KeypadModifier) return false;
    // The widget's own event handling moves the focus on a Tab, as it does for a typed one.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &tab);
    event->accept();
    return true;
}

} // namespace ruxa

/*
 * Ties a window to the application's component list for as long as its ComponentEntry lives, and
 * gives small windows their panel and fixed size.
 */
#include "state/forms/form_kit.h"

#include <QFrame>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "state/components.h"

namespace ruxa {

// The callback keeps the bare window pointer, so the entry must not outlive the window; a member
// of the window meets this.
ComponentEntry::ComponentEntry(const char* className, QWidget* window)
    : id_(applicationComponents().add(className, [window] { window->close(); })) {
    window->setObjectName(QString::fromLatin1(className));
}

ComponentEntry::~ComponentEntry() {
    applicationComponents().remove(id_);
}

QFrame* makePanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    // Becomes the parent's own layout, so the parent must not have one yet.
    auto* outer = new QVBoxLayout(parent);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    return panel;
}

void setClientSize(QWidget* window, int width, int height) {
    QSize size(width, height);
    // Each dimension grows on its own: 248 by 63 with a layout minimum of 260 by 50 gives 260 by
    // 63.
    if (QLayout* layout = window->layout()) size = size.expandedTo(layout->minimumSize());
    window->setFixedSize(size);
}

} // namespace ruxa

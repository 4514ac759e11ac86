/*
 * Builds a small window that stays on top, shows one centred line on a raised panel and must be
 * created with new, because closing it deletes it.
 */
#include "state/forms/print_notice.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace ruxa {

TFHlTisk::TFHlTisk() : entry_("TFHlTisk", this) {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    QFrame* panel = makePanel(this);
    auto* layout = new QVBoxLayout(panel);
    auto* text = new QLabel(QStringLiteral("Posílám sestavu na tiskárnu"), panel);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    // Comes last so that the label counts in the minimum size.
    setClientSize(this, 248, 63);
}

} // namespace ruxa

/*
 * Ties a view window's lifetime to the shell: construction enters it in the lookups, and closing
 * or destroying it clears the global pointer that names it. On this base it builds two page
 * layouts, a single scrolled image that ShowPage replaces and a notebook of such images above a
 * print button. Labels start empty and the notebook's button is returned unconnected, so both are
 * left to the caller.
 */
#include "views/forms/view_form.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ruxa {

ViewForm::ViewForm(const char* className, FormSlot slot) : slot_(std::move(slot)) {
    entry_.emplace(className, this);
    setAttribute(Qt::WA_DeleteOnClose);
}

// Also covers a form deleted without being closed. After a close, the global may already name a
// newer form, which clear leaves alone.
ViewForm::~ViewForm() {
    slot_.clear(this);
}

void ViewForm::closeEvent(QCloseEvent* e) {
    // The widget is freed later by the event loop, so it must leave the lookups now; otherwise
    // EnsureViewForm could hand out a form that is closing.
    entry_.reset();
    slot_.clear(this);
    e->accept();
}

PageViewForm::PageViewForm(const char* className, FormSlot slot) : ViewForm(className, std::move(slot)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Made without a parent because setWidget passes its ownership to the scroll box.
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox1->setWidget(Image1);
    layout->addWidget(ScrollBox1, 1);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    PanelLayout = new QHBoxLayout(Panel1);
    layout->addWidget(Panel1);
}

void PageViewForm::ShowPage(const QImage& image) {
    PageImage = image;
    Image1->setPixmap(QPixmap::fromImage(PageImage));
    // The scroll box does not resize its widget by default, so without this a larger new page
    // would be cut off.
    Image1->resize(PageImage.size());
}

QFont PageFormFont() {
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}

namespace {
// A notebook page of a drawn form: a scroll box holding the page image's label `imageName`.
QLabel* AddImagePage(QTabWidget& tabs, const QString& caption, const QString& imageName) {
    auto* scroll = new QScrollArea;
    auto* image = new QLabel;
    image->setObjectName(imageName);
    scroll->setWidget(image);
    tabs.addTab(scroll, caption);
    return image;
}

// The bottom panel of a drawn form with its print button "Tisk" and the button's hint.
QPushButton* AddPrintPanel(QWidget& form, QBoxLayout& layout) {
    auto* panel = new QWidget(&form);
    auto* bottom = new QHBoxLayout(panel);
    auto* button = new QPushButton(QStringLiteral("Tisk"), panel);
    button->setToolTip(QStringLiteral("Výstup na výchozí tiskárnu"));
    bottom->addWidget(button);
    bottom->addStretch(1);
    layout.addWidget(panel);
    return button;
}
} // namespace

PageNotebook AddPageNotebook(QWidget& form, const QFont& font,
                             const std::vector<std::pair<QString, QString>>& pages, int current) {
    form.setFont(font);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    PageNotebook n;
    n.notebook = new QTabWidget(&form);
    n.notebook->setObjectName(QStringLiteral("TabbedNotebook1"));
    // Labels are added in the order of `pages`, so images[i] shows pages[i].
    for (const auto& [caption, imageName] : pages)
        n.images.push_back(AddImagePage(*n.notebook, caption, imageName));
    n.notebook->setCurrentIndex(current);
    layout->addWidget(n.notebook, 1);
    n.print = AddPrintPanel(form, *layout);
    form.resize(900, 900);
    return n;
}

} // namespace ruxa

#pragma once
// The base of the view forms: a window the shell finds by its class name while it is open, which
// frees itself when closed and then clears its global reference (its FormSlot); and a drawn view's
// form: its page image in a scroll box over a bottom panel for the buttons.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include "state/forms/form_kit.h"

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QTabWidget;
class QLabel;
class QScrollArea;

namespace ruxa {

class ViewForm;

// The global reference through which the shell reaches a form while it is open. The form clears
// it when it closes or goes, unless it names another form by then; a default slot is no reference.
class FormSlot {
public:
    FormSlot() = default;
    template <class Form>
    FormSlot(Form*& slot) // NOLINT(google-explicit-constructor): forms pass their global as it stands
        : clear_([&slot](const ViewForm* form) {
              if (static_cast<const ViewForm*>(slot) == form) slot = nullptr;
          }) {}
    void clear(const ViewForm* form) const {
        if (clear_) clear_(form);
    }

private:
    std::function<void(const ViewForm*)> clear_;
};

class ViewForm : public QWidget {
    Q_OBJECT
public:
    ViewForm(const char* className, FormSlot slot);
    ~ViewForm() override;
    // Closed (and left the lookups) or about to be freed.
    bool closed() const { return !entry_; }

protected:
    // Gone for the lookups at once; the widget itself goes when the event loop frees it.
    void closeEvent(QCloseEvent* e) override;
    // The form's entry in the lookups while it is open, else nullptr.
    const ComponentEntry* entry() const { return entry_ ? &*entry_ : nullptr; }

private:
    std::optional<ComponentEntry> entry_;
    FormSlot slot_;
};

class PageViewForm : public ViewForm {
    Q_OBJECT
public:
    PageViewForm(const char* className, FormSlot slot);
    // The page drawn last, shown in Image1 at its size.
    void ShowPage(const QImage& image);

    QScrollArea* ScrollBox1;
    QLabel* Image1;
    QWidget* Panel1;
    QHBoxLayout* PanelLayout; // the buttons go here, left to right
    QImage PageImage;
};

// The font of the drawn forms and of their page images: Liberation Mono, 13 pixels, bold.
QFont PageFormFont();

// The layout of a drawn form of several pages, in `font`: a notebook "TabbedNotebook1" with one
// page image per (tab caption, image name), the tab `current` shown, and the print panel under it.
struct PageNotebook {
    QTabWidget* notebook = nullptr;
    std::vector<QLabel*> images;
    QPushButton* print = nullptr;
};
PageNotebook AddPageNotebook(QWidget& form, const QFont& font,
                             const std::vector<std::pair<QString, QString>>& pages, int current);

} // namespace ruxa

#pragma once
// What the shell's windows and the views' forms share: a window's entry in the application's
// component list, and the raised panel and client size of the small windows.

class QFrame;
class QWidget;

namespace ruxa {

// Keeps a window in the application's component list for its lifetime.
class ComponentEntry {
public:
    ComponentEntry(const char* className, QWidget* window);
    ~ComponentEntry();
    ComponentEntry(const ComponentEntry&) = delete;
    ComponentEntry& operator=(const ComponentEntry&) = delete;
    int id() const { return id_; }

private:
    int id_;
};

// A raised panel that fills the window.
QFrame* makePanel(QWidget* parent);
// The window's designed client size, grown where this desktop's fonts need more room so that no
// caption or button is cut off. Called once the window's contents are laid out.
void setClientSize(QWidget* window, int width, int height);

} // namespace ruxa

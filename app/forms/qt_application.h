#pragma once
// The Qt application as the framework's application object: the world's Applic... properties read
// and write the application's display name (the title of its windows and message boxes), its help
// file and current hint, whether tool tips show at all, their background colour and the pause
// before they show.

#include <QObject>
#include <QPointer>

#include "framework/world.h"

class QProxyStyle;

namespace ruxa {

class QtApplicationObject : public QObject, public ApplicationObject {
public:
    // Needs the QApplication; installs itself as the application object for its lifetime.
    QtApplicationObject();
    ~QtApplicationObject() override;

    std::string title() const override;
    void setTitle(const std::string& title) override;
    std::string helpFile() const override;
    void setHelpFile(const std::string& file) override;
    std::string hint() const override;
    void setHint(const std::string& hint) override;
    bool showHint() const override { return showHint_; }
    void setShowHint(bool show) override { showHint_ = show; }
    int32_t hintColor() const override;
    void setHintColor(int32_t color) override;
    int32_t hintPause() const override;
    void setHintPause(int32_t pause) override;

protected:
    // Swallows tool-tip events while hints are off.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool showHint_ = true;
    QPointer<QProxyStyle> style_; // answers the tool-tip pause; owned by the application
};

} // namespace ruxa

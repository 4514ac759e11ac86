/*
 * Connects the framework's application object to the running Qt application. The title is kept as
 * Qt's display name, help file and hint as dynamic properties of qApp, the hint colour in the
 * tool-tip palette and the pause in a style installed by the constructor. A filter on the whole
 * application stops tool tips while hints are off. The QApplication must exist before this object
 * is made.
 */
#include "app/forms/qt_application.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QToolTip>

namespace ruxa {

namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The application's style with the pause before a tool tip shows set by the program.
class HintPauseStyle : public QProxyStyle {
public:
    explicit HintPauseStyle(int pause) : pause_(pause) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        // Only the wake-up delay is answered here; every other hint goes on to the wrapped style.
        if (hint == SH_ToolTip_WakeUpDelay) return pause_;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
    int pause_;
};

// Colour values: 0x00BBGGRR, or a system colour (0x80000000 + its index), taken from the palette.
QColor colorOf(int32_t value) {
    // System colours have the top bit set and are negative as int32_t, so the masks work on the
    // unsigned value. 0x80000005 has 0x80 as its top byte and index 5, which gives the palette's
    // Base.
    uint32_t v = static_cast<uint32_t>(value);
    if ((v & 0xFF000000u) == 0x80000000u) {
        QPalette p = QApplication::style()->standardPalette();
        switch (v & 0xFF) {
        case 0x05:
            return p.color(QPalette::Base); // window background
        case 0x08:
            return p.color(QPalette::Text); // window text
        case 0x0F:
            return p.color(QPalette::Button); // button face
        case 0x12:
            return p.color(QPalette::ButtonText); // button text
        case 0x17:
            return p.color(QPalette::ToolTipText); // hint text
        default:
            return p.color(QPalette::ToolTipBase); // hint background and the rest
        }
    }
    // The lowest byte is red: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

constexpr const char* kHelpFile = "ruxaHelpFile";
constexpr const char* kHint = "ruxaHint";

} // namespace

QtApplicationObject::QtApplicationObject() {
    // Read before the style is replaced, so the pause starts at the value in force until then.
    int pause = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    auto* style = new HintPauseStyle(pause);
    QApplication::setStyle(style);
    style_ = style;
    qApp->installEventFilter(this);
    setApplicationObject(this);
}

QtApplicationObject::~QtApplicationObject() {
    setApplicationObject(nullptr);
    // qApp is null once the application is gone, and then there is no filter to remove.
    if (qApp) qApp->removeEventFilter(this);
}

std::string QtApplicationObject::title() const {
    return QGuiApplication::applicationDisplayName().toStdString();
}

void QtApplicationObject::setTitle(const std::string& title) {
    QGuiApplication::setApplicationDisplayName(qs(title));
}

std::string QtApplicationObject::helpFile() const {
    // A property never set reads as an empty string.
    return qApp->property(kHelpFile).toString().toStdString();
}

void QtApplicationObject::setHelpFile(const std::string& file) {
    qApp->setProperty(kHelpFile, qs(file));
}

std::string QtApplicationObject::hint() const {
    return qApp->property(kHint).toString().toStdString();
}

void QtApplicationObject::setHint(const std::string& hint) {
    qApp->setProperty(kHint, qs(hint));
}

int32_t QtApplicationObject::hintColor() const {
    QColor c = QToolTip::palette().color(QPalette::ToolTipBase);
    // Packs the colour back as 0x00BBGGRR. A system colour that was set comes back as the plain
    // colour it resolved to, not as its index.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

void QtApplicationObject::setHintColor(int32_t color) {
    QPalette p = QToolTip::palette();
    p.setColor(QPalette::ToolTipBase, colorOf(color));
    QToolTip::setPalette(p);
}

int32_t QtApplicationObject::hintPause() const {
    return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
}

void QtApplicationObject::setHintPause(int32_t pause) {
    // The constructor alone sets style_, so the cast holds; if Qt has deleted the style, the
    // pointer is null and the call does nothing.
    if (auto* s = static_cast<HintPauseStyle*>(style_.data())) s->pause_ = pause;
}

bool QtApplicationObject::eventFilter(QObject* watched, QEvent* event) {
    if (!showHint_ && event->type() == QEvent::ToolTip) return true;
    return QObject::eventFilter(watched, event);
}

} // namespace ruxa

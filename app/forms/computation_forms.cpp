/*
 * Lets a running computation drive the shell's progress window and main menu through one port
 * object. The window is looked up again at every call, so a call made while there is none does
 * nothing. Only the timer and its callback are kept in the port between calls.
 */
#include "app/forms/computation_forms.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>

#include "app/forms/main_window.h"
#include "app/forms/shell_forms.h"
#include "app/forms/shell_windows.h"
#include "compute/computation_ports.h"

namespace ruxa {

namespace {

class ProgressWindowPort : public ComputationProgress {
public:
    void Show(bool withBark, int maximum) override {
        if (TFHlaska1* w = window()) {
            w->LSKurou->setVisible(withBark);
            // A range of 0 to 0 would turn the bar into Qt's endless busy indicator, so a maximum
            // of 0 becomes 1.
            w->Gauge1->setRange(0, std::max(maximum, 1));
            w->Gauge1->setValue(0);
            w->show();
        }
    }
    void SetPosition(int done) override {
        if (TFHlaska1* w = window()) {
            // QProgressBar ignores a value beyond its range; capping it puts 12 of 10 at 10.
            w->Gauge1->setValue(std::min(done, w->Gauge1->maximum()));
            // Paints at once, without waiting for the event loop.
            w->repaint();
        }
    }
    void SetStatus(const std::string& text) override {
        if (TFHlaska1* w = window()) w->Edit1->setText(QString::fromStdString(text));
    }
    void Close() override {
        if (TFHlaska1* w = window()) w->close();
    }
    void StartTimer(std::function<void()> tick) override {
        tick_ = std::move(tick);
        if (!timer_) {
            timer_ = new QTimer(qApp);
            timer_->setInterval(2000);
            // Connected once: the slot reads tick_ at each timeout, so a later StartTimer only
            // swaps the callback.
            QObject::connect(timer_, &QTimer::timeout, [this] {
                if (tick_) tick_();
            });
        }
        timer_->start();
    }
    void StopTimer() override {
        if (timer_) timer_->stop();
        tick_ = nullptr;
    }
    void SetMainMenuEnabled(bool enabled) override {
        if (ShellWindows* w = shellWindows(); w && w->mainWindow)
            w->mainWindow->menuBar()->setEnabled(enabled);
    }

private:
    static TFHlaska1* window() {
        ShellWindows* w = shellWindows();
        return w ? w->progressWindow : nullptr;
    }
    QTimer* timer_ = nullptr;
    std::function<void()> tick_;
};

} // namespace

void registerProgressWindowWithComputation() {
    static ProgressWindowPort port;
    setComputationProgress(&port);
}

} // namespace ruxa

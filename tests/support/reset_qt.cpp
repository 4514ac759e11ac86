// The Qt application's shared state: a quit asked for while no event loop ran (the main window
// closed in a test) stays pending, and every event loop started later, a dialog's say, would
// return at once. An event loop that returns -1 without running tells so; the application's own
// loop, run once up to a quit of its own, takes the pending quit back.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "support/shared_state.h"

namespace ruxa::test {
namespace {

void dropPendingQuit() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QEventLoop probe;
    QTimer::singleShot(0, &probe, &QEventLoop::quit);
    if (probe.exec() != -1) return;
    QTimer::singleShot(0, app, &QCoreApplication::quit);
    QCoreApplication::exec();
}

[[maybe_unused]] const bool added = addStateReset(StateLayer::Qt, dropPendingQuit);

} // namespace
} // namespace ruxa::test

#pragma once
// The one Qt application of the offscreen form tests of this folder: made on first use, or the
// one that already runs.

#include <QApplication>

namespace ruxa::testing {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app ? *app : *static_cast<QApplication*>(QApplication::instance());
}

} // namespace ruxa::testing

#pragma once
// The one Qt application of the offscreen form tests of this folder.

#include <QApplication>

namespace ruxa::testing {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "test_sources";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace ruxa::testing

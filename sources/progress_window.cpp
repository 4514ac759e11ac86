/*
 * Hands a request to the installed maker, or else to a window that does nothing.
 */
#include "sources/progress_window.h"

namespace ruxa {

namespace {
class NoWindow : public ProgressWindow {
public:
    void SetProgress(int) override {}
};

ProgressWindowMaker& maker() {
    static ProgressWindowMaker m;
    return m;
}
} // namespace

void setProgressWindowMaker(ProgressWindowMaker m) {
    maker() = std::move(m);
}

std::unique_ptr<ProgressWindow> ShowProgressWindow(const ProgressWindowRequest& request) {
    if (maker())
        if (std::unique_ptr<ProgressWindow> shown = maker()(request)) return shown;
    // Reached without a maker and also when the maker returns null.
    return std::make_unique<NoWindow>();
}

} // namespace ruxa

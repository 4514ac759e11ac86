#pragma once
// The progress window of the loading code's long list builds and merges as core code sees it: a
// port that the Qt forms set at start (nothing set: no window is shown and the calls do nothing).
// A window lives as long as the object the caller holds; dropping it closes and frees the window.

#include <functional>
#include <memory>
#include <string>

namespace ruxa {

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void SetProgress(int value) = 0;
};

struct ProgressWindowRequest {
    std::string caption;
    int maximum = 0;
    int left = -1, top = -1; // -1: centred on the screen
};

using ProgressWindowMaker = std::function<std::unique_ptr<ProgressWindow>(const ProgressWindowRequest&)>;
// Sets the maker of the shown windows (an empty function: none is shown).
void setProgressWindowMaker(ProgressWindowMaker maker);

// Shows a progress window; the result is never null (without a maker, one that shows nothing).
std::unique_ptr<ProgressWindow> ShowProgressWindow(const ProgressWindowRequest& request);

} // namespace ruxa

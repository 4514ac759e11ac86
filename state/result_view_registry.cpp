#include "state/result_view_registry.h"

#include <map>

#include "state/shell_state.h"

namespace ruxa {

namespace {

// Ordered by key: the recomputation closes in the order of the keys.
std::map<ResultView, ResultViewActions>& views() {
    static std::map<ResultView, ResultViewActions> registered;
    return registered;
}

// A run of printResultViews going on, and whether the printer failed in it.
bool printing = false;
bool printerFailed = false;

const ResultViewActions* find(ResultView key) {
    auto it = views().find(key);
    return it == views().end() ? nullptr : &it->second;
}

} // namespace

bool registerResultView(ResultView key, ResultViewActions actions) {
    return views().try_emplace(key, std::move(actions)).second;
}

void removeResultView(ResultView key) {
    views().erase(key);
}

void clearResultViews() {
    views().clear();
}

void showResultView(ResultView key) {
    const ResultViewActions* view = find(key);
    if (view && view->show)
        view->show();
    else
        ShowNotComputedMessage();
}

void printResultView(ResultView key) {
    const ResultViewActions* view = find(key);
    if (view && view->print)
        view->print();
    else if (key != ResultView::Table4 && key != ResultView::Table5)
        ShowNotComputedMessage();
}

void printResultViews(const std::vector<ResultView>& keys) {
    // The guard ends the run also when a print fails with an error.
    struct Run {
        const bool outer = !printing;
        Run() { printing = true; }
        ~Run() {
            if (outer) printing = printerFailed = false;
        }
    } run;
    for (ResultView key : keys) {
        if (printerFailed) break;
        printResultView(key);
    }
}

bool printRunGoesOn() {
    return !printerFailed;
}

void printerCouldNotStart() {
    if (printing) printerFailed = true;
}

void closeResultView(ResultView key) {
    const ResultViewActions* view = find(key);
    if (view && view->close) view->close();
}

void closeResultViews() {
    for (const auto& [key, view] : views())
        if (view.close) view.close();
}

} // namespace ruxa

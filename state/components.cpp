#include "state/components.h"

#include <algorithm>
#include <set>

#include "platform/text.h"

namespace ruxa {

int ApplicationComponents::add(std::string className, std::function<void()> close, std::string reportId) {
    int id = nextId_++;
    items_.push_back({id, std::move(className), std::move(reportId), std::move(close)});
    return id;
}

void ApplicationComponents::remove(int id) {
    std::erase_if(items_, [id](const AppComponent& c) { return c.id == id; });
}

void ApplicationComponents::setReportId(int id, std::string reportId) {
    for (AppComponent& c : items_)
        if (c.id == id) c.reportId = std::move(reportId);
}

ApplicationComponents& applicationComponents() {
    static ApplicationComponents components;
    return components;
}

bool FormOfClassExists(const std::string& ClassName) {
    for (const AppComponent& c : applicationComponents().items())
        if (sameText(c.className, ClassName)) return true;
    return false;
}

bool CanvasReportOpen(const std::string& ReportId) {
    for (const AppComponent& c : applicationComponents().items())
        if (sameText(c.className, "TFSestCanvas") && c.reportId == ReportId) return true;
    return false;
}

void CloseCanvasReports() {
    // Closing may destroy a form and so change the list: the ids are collected first, last to
    // first. A close lets the message loop run, where another report may open: the ids are
    // collected again until a round finds no report it has not closed yet.
    std::set<int> closed;
    for (;;) {
        std::vector<int> ids;
        const auto& items = applicationComponents().items();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->className == "TFSestCanvas" && !closed.count(it->id)) ids.push_back(it->id);
        if (ids.empty()) return;
        for (int id : ids) {
            closed.insert(id);
            for (const AppComponent& c : applicationComponents().items()) {
                if (c.id != id) continue;
                std::function<void()> close = c.close;
                if (close) close();
                break;
            }
        }
    }
}

} // namespace ruxa

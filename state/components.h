#pragma once
// The application's components (its forms and data modules) as the shell's window lookups see
// them: each long-lived or view form enters itself when it is created and leaves when destroyed.

#include <functional>
#include <string>
#include <vector>

namespace ruxa {

struct AppComponent {
    int id = 0;
    std::string className;
    std::string reportId;        // canvas report forms only
    std::function<void()> close; // closes the form; may be empty
};

class ApplicationComponents {
public:
    // Returns the id to remove it with.
    int add(std::string className, std::function<void()> close = {}, std::string reportId = {});
    void remove(int id);
    void setReportId(int id, std::string reportId);
    // In creation order.
    const std::vector<AppComponent>& items() const { return items_; }
    void clear() { items_.clear(); }

private:
    std::vector<AppComponent> items_;
    int nextId_ = 1;
};

ApplicationComponents& applicationComponents();

// True when a component of that class name exists (compared without regard to case).
bool FormOfClassExists(const std::string& ClassName);
// True when an open canvas report form carries exactly that report id.
bool CanvasReportOpen(const std::string& ReportId);
// Closes every canvas report form, from the last created to the first, and then those opened
// while it closed them, until none is left; each is closed once.
void CloseCanvasReports();

} // namespace ruxa

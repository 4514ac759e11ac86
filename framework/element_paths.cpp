#include "framework/element_paths.h"

#include <string>

#include "framework/element.h"
#include "framework/framework_messages.h"
#include "framework/kadex_classes.h"
#include "framework/property_access.h"
#include "framework/string_helpers.h"
#include "platform/text.h"

namespace ruxa {

namespace {

const DelimiterSet& pathDelimiters() {
    static const DelimiterSet d("().");
    return d;
}

struct Step {
    std::string token;
    int next = 0;                                 // where the following step starts
    char delimiter = 0;                           // 0 at the end of the path
    int delimiterPos() const { return next - 1; } // the path length + 1 at the end
};

Step readStep(std::string_view path, int from) {
    Step s;
    ScanTokenTrimmed(path, pathDelimiters(), from, s.token, s.next, s.delimiter);
    if (path.empty()) s.next = from + 1;
    return s;
}

[[noreturn]] void notFound(const std::string& searched) {
    throw EPathError(framework_messages::PathObjectNotFound(searched));
}

[[noreturn]] void expected(int position, const char* what) {
    throw EPathError(framework_messages::PathExpected(position, what));
}

// The property read at the end of a path.
std::string readProperty(const TElement& object, const std::string& name) {
    return object.GetPropertyAsString(name);
}

struct SearchResult {
    Step after;       // the step that follows the ")"
    int closePos = 0; // the position of the ")"
};

// A search step: the keyword stood before the "(" that ends `open`. Reads the searched name and
// its ")"; the current object becomes the element found (nil when none).
SearchResult searchStep(std::string_view path, const Step& open, TElement*& current, std::string& searched) {
    auto* entity = dynamic_cast<TEntity*>(current);
    if (!entity) throw EPathError(framework_messages::PathNotSearchable(open.delimiterPos() - 1));
    Step name = readStep(path, open.next);
    if (name.delimiter != ')') expected(name.delimiterPos(), ")");
    searched = name.token;
    if (sameText(open.token, "FINDELEMENTBYNAME"))
        current = entity->ElementByName(name.token);
    else if (sameText(open.token, "FINDELEMENTBYCLASS"))
        current = entity->FirstOfClass(GetKadexClass(name.token));
    else
        current = nullptr;
    return SearchResult{readStep(path, name.next), name.delimiterPos()};
}

} // namespace

std::string TElement::GetPathValue(std::string_view path) {
    TElement* current = this;
    std::string searched;
    int pos = 1;
    while (current) {
        Step step = readStep(path, pos);
        if (step.delimiter == 0) return readProperty(*current, step.token);
        if (step.delimiter == '(') {
            SearchResult r = searchStep(path, step, current, searched);
            if (r.after.delimiter != '.') expected(r.closePos, ".");
            pos = r.after.next;
            continue;
        }
        if (step.delimiter == '.') current = GetObjectProperty(*current, step.token);
        pos = step.next;
    }
    notFound(searched);
}

TElement* TElement::GetPathElement(std::string_view path) {
    TElement* current = this;
    std::string searched;
    int pos = 1;
    for (;;) {
        if (!current) notFound(searched);
        Step step = readStep(path, pos);
        if (step.delimiter == 0) return GetObjectProperty(*current, step.token);
        if (step.delimiter == '(') {
            SearchResult r = searchStep(path, step, current, searched);
            if (r.after.delimiter == 0 && r.after.token.empty())
                return current; // the path ends with the search
            if (r.after.delimiter != '.') expected(r.closePos, ".");
            pos = r.after.next;
            continue;
        }
        if (step.delimiter == '.') current = GetObjectProperty(*current, step.token);
        pos = step.next;
    }
}

std::vector<std::string> TElement::GetPathValues(std::string_view path) {
    std::vector<std::string> lines;
    TElement* current = this;
    std::string searched;
    int pos = 1;
    while (current) {
        Step step = readStep(path, pos);
        if (step.delimiter == 0) {
            lines.push_back(readProperty(*current, step.token));
            return lines;
        }
        if (step.delimiter == '.' && sameText(step.token, "ELEMENT")) {
            auto* entity = dynamic_cast<TEntity*>(current);
            if (!entity) throw EPathError(framework_messages::PathLastNotEntity());
            Step last = readStep(path, step.next);
            if (last.delimiter != 0) throw EPathError(framework_messages::PathBadEnd(last.delimiter));
            for (TElement* e : entity->Elements())
                if (e) lines.push_back(readProperty(*e, last.token));
            return lines;
        }
        if (step.delimiter == '(') {
            SearchResult r = searchStep(path, step, current, searched);
            if (r.after.delimiter != '.') expected(r.closePos, ".");
            pos = r.after.next;
            continue;
        }
        if (step.delimiter == '.') current = GetObjectProperty(*current, step.token);
        pos = step.next;
    }
    notFound(searched);
}

} // namespace ruxa

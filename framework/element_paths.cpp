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

// Where a path walk ends: the last step and the object it stands on; for a path that ends with a
// search, the element found (nil when none).
struct PathEnd {
    TElement* object = nullptr;
    Step last;
    bool search = false;
};

// Walks a path from `start`: "." steps to an object property, "Keyword(name)" searches. The walk
// ends at the end of the path, at a step "ELEMENT" when `elementStepEnds`, and after a search that
// closes the path when `searchMayEnd` (else a search must be followed by "."). An object that is
// not there (a property or search that gives nil) ends it as not found.
PathEnd walkPath(TElement* start, std::string_view path, bool searchMayEnd, bool elementStepEnds) {
    TElement* current = start;
    std::string searched;
    int pos = 1;
    while (current) {
        Step step = readStep(path, pos);
        if (step.delimiter == 0 ||
            (elementStepEnds && step.delimiter == '.' && sameText(step.token, "ELEMENT")))
            return {current, step, false};
        if (step.delimiter == '(') {
            SearchResult r = searchStep(path, step, current, searched);
            if (searchMayEnd && r.after.delimiter == 0 && r.after.token.empty())
                return {current, r.after, true};
            if (r.after.delimiter != '.') expected(r.closePos, ".");
            pos = r.after.next;
            continue;
        }
        if (step.delimiter == '.') current = GetObjectProperty(*current, step.token);
        pos = step.next;
    }
    notFound(searched);
}

} // namespace

std::string TElement::GetPathValue(std::string_view path) {
    const PathEnd end = walkPath(this, path, false, false);
    return readProperty(*end.object, end.last.token);
}

TElement* TElement::GetPathElement(std::string_view path) {
    const PathEnd end = walkPath(this, path, true, false);
    if (end.search) return end.object; // the path ends with the search
    return GetObjectProperty(*end.object, end.last.token);
}

std::vector<std::string> TElement::GetPathValues(std::string_view path) {
    const PathEnd end = walkPath(this, path, false, true);
    if (end.last.delimiter == 0) return {readProperty(*end.object, end.last.token)};
    auto* entity = dynamic_cast<TEntity*>(end.object);
    if (!entity) throw EPathError(framework_messages::PathLastNotEntity());
    Step last = readStep(path, end.last.next);
    if (last.delimiter != 0) throw EPathError(framework_messages::PathBadEnd(last.delimiter));
    std::vector<std::string> lines;
    for (TElement* e : entity->Elements())
        if (e) lines.push_back(readProperty(*e, last.token));
    return lines;
}

} // namespace ruxa

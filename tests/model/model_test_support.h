#pragma once
// A readable dump of an element tree for the model tests: one line per element, indented by
// depth, with its class, its name and every stored property as text.

#include <string>
#include <vector>

#include "framework/element.h"
#include "framework/property_access.h"

namespace ruxa::testing {

inline void dumpTree(const TElement& e, int depth, std::string& out) {
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + e.ClassName() + " \"" + e.GetName() + "\"";
    for (const PropInfo* p : e.ClassType()->props) {
        if (p->name == "Name" || !p->isStoredOn(e) || !p->canRead() || !p->canWrite()) continue;
        out += " " + p->name + "=" + GetPropertyText(e, *p);
    }
    out += "\n";
    // A copy of the list: a getter read above may add a set to an owner being walked.
    if (auto* entity = dynamic_cast<const TEntity*>(&e))
        for (const TElement* child : std::vector<TElement*>(entity->Elements()))
            dumpTree(*child, depth + 1, out);
}

inline std::string dumpTree(const TElement& e) {
    std::string out;
    dumpTree(e, 0, out);
    return out;
}

} // namespace ruxa::testing

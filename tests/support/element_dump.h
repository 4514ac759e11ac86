#pragma once
// A readable dump of an element tree as the loader tests compare it: one line per element, indented
// by depth, with its class, its name and the stored properties whose text differs from that of a
// new element of its class; a stand's text lines follow it. The dump stays as it is when a class
// gains a property, and shows what a loader set.

#include <memory>
#include <string>
#include <vector>

#include "framework/element.h"
#include "framework/property_access.h"
#include "model/unit_levels.h"

namespace ruxa::testing {

inline void dumpLoaded(const TElement& e, int depth, std::string& out) {
    std::unique_ptr<TElement> fresh(e.ClassType()->Create());
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + e.ClassName() + " \"" + e.GetName() + "\"";
    for (const PropInfo* p : e.ClassType()->props) {
        if (p->name == "Name" || !p->isStoredOn(e) || !p->canRead() || !p->canWrite() ||
            p->kind == TypeKind::tkClass)
            continue;
        const std::string value = GetPropertyText(e, *p);
        if (value != GetPropertyText(*fresh, *p)) out += " " + p->name + "=" + value;
    }
    out += "\n";
    // The stand's text lines are kept out of model files, so they are no stored property.
    if (auto* stand = dynamic_cast<const TPorost*>(&e))
        for (const std::string& line : stand->POR_TEXT)
            out += std::string(static_cast<size_t>(depth + 1) * 2, ' ') + "POR_TEXT " + line + "\n";
    // A getter may make a set of an element above, so a copy of the list is walked.
    if (auto* entity = dynamic_cast<const TEntity*>(&e)) {
        const std::vector<TElement*> children = entity->Elements();
        for (const TElement* child : children) dumpLoaded(*child, depth + 1, out);
    }
}

inline std::string dumpLoaded(const TElement& e) {
    std::string out;
    dumpLoaded(e, 0, out);
    return out;
}

} // namespace ruxa::testing

#pragma once
// Shared by the tests of the field-data modules and loaders: a readable dump of a loaded tree and
// changes to a generated folder set before it is written.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/property_access.h"
#include "generators/field_data_generator.h"
#include "model/unit_levels.h"
#include "sources/forest_unit.h"

namespace ruxa::testing {

// One line per element: its path of names, then every stored property whose text differs from
// that of a new element of its class (and a stand's text lines).
inline void dumpElement(const TElement& e, const std::string& parent, std::string& out) {
    const std::string path = parent.empty() ? e.GetName() : parent + "/" + e.GetName();
    std::unique_ptr<TElement> fresh(e.ClassType()->Create());
    std::string line = path + " (" + e.ClassName() + ")";
    for (const PropInfo* p : e.ClassType()->props) {
        if (p->name == "Name" || !p->isStoredOn(e) || !p->canRead()) continue;
        const std::string value = GetPropertyText(e, *p);
        if (fresh && value == GetPropertyText(*fresh, *p)) continue;
        line += " " + p->name + "=" + value;
    }
    // The stand's text lines are kept out of model files, so they are no stored property.
    if (auto* stand = dynamic_cast<const TPorost*>(&e))
        for (const std::string& text : stand->POR_TEXT) line += " POR_TEXT+=" + text;
    out += line + "\n";
    if (auto* entity = dynamic_cast<const TEntity*>(&e))
        for (const TElement* child : entity->Elements()) dumpElement(*child, path, out);
}

// Drops a column from a data table of the set.
inline void dropColumn(FieldDataSet& set, const std::string& file, const std::string& column) {
    TableData& t = set.folders["DATA"][file];
    const int i = t.fieldIndex(column);
    ASSERT_GE(i, 0) << file << " " << column;
    t.fields.erase(t.fields.begin() + i);
    for (Record& r : t.records) r.erase(r.begin() + i);
}

} // namespace ruxa::testing

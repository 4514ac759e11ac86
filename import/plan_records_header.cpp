// The unit header of the 160-character records and the stand groups merged as the map blocks
// group them.

#include <algorithm>
#include <vector>

#include "codelists/number_helpers.h"
#include "import/import_messages.h"
#include "import/plan_records_loaders.h"
#include "import/plan_records_reader.h"
#include "model/stand_accessors.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"
#include "sources/load_messages.h"

namespace ruxa {

namespace msg = import_messages;

// ---- The unit header ----

std::string UnitListPath() {
    return joinPath(programDir(), "ciselnik", "SEZLHC00.DB");
}

// Fills the header with fallback values taken from the record, then lets the matching row of the
// unit list replace the name and both dates. A list without a matching row still returns true and
// leaves the fallbacks; only an exception while reading the list returns false, and tell decides
// just whether that is also reported.
bool NactiLHC_LHP(TLHC& header, TUnivStareLHP& reader, bool tell) {
    const std::string code = reader.Field(2) + reader.Field(3) + reader.Field(4) + reader.Field(5);
    header.LHC_KOD = DigitsToInt(code);
    header.LHC_NAZ = "Ze staré věty :" + code + "  " + reader.Field(1);
    header.LHP_OD = formatDate(today());
    // Cleared so that a header used before keeps no old end date when the list gives none.
    header.LHP_DO.clear();
    header.PUVOD_DAT = "LHP 160";
    // The unit list of the code-list folder: the row of the unit with an empty A.
    try {
        db::Table units("", UnitListPath());
        units.setExclusive(true);
        units.open();
        // The codes are compared as text, and to_string writes no leading zeros: fields joining to
        // "012" give the key "12".
        const std::string key = std::to_string(header.LHC_KOD);
        for (units.first(); !units.eof(); units.next()) {
            if (trim(units.field("LHC_KOD").asString()) != key || !trim(units.field("A").asString()).empty())
                continue;
            header.LHP_OD = units.field("LHP_OD").asString();
            header.LHP_DO = units.field("LHP_DO").asString();
            header.LHC_NAZ = units.field("LHC_NAZ").asString();
            break;
        }
        units.close();
    } catch (const std::exception&) {
        if (tell) loadMessages().add(msg::UnitHeaderNotCompleted());
        return false;
    }
    return true;
}

// Reads the whole table into memory and closes it before any merging. Nothing is caught here, so a
// table that cannot be opened or read raises its exception to the caller before the compartment is
// changed.
void LoadMapBlockGroups(const std::string& filePath, TOddeleni& compartment) {
    struct Row {
        int oddeleni;
        std::string porost, dilec, skupina;
    };
    std::vector<Row> rows;
    db::Table table("", filePath);
    table.setReadOnly(true);
    table.open();
    const bool hasPorost = table.hasField("POROST"), hasDilec = table.hasField("DILEC");
    for (table.first(); !table.eof(); table.next())
        rows.push_back({static_cast<int>(table.field("ODDELENI").asInteger()),
                        hasPorost ? trimRight(table.field("POROST").asString()) : std::string(),
                        hasDilec ? trimRight(table.field("DILEC").asString()) : std::string(),
                        table.field("SKUPINA").asString()});
    table.close();
    // By SKUPINA, in the table's order where equal; a missing column matches no sub-compartment.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.skupina < b.skupina; });

    TDilecMN* subCompartments = compartment.GetDilecMN();
    if (!subCompartments) return;
    for (int i = 0; i < subCompartments->GetCount(); ++i) {
        auto* dil = dynamic_cast<TDilec*>(subCompartments->GetElement(i));
        if (!dil) continue;
        const std::string code = trimRight(dil->GetDIL());
        // The has-column tests matter for an empty code: rows of a table without the column hold
        // an empty string there, which would otherwise equal it.
        auto matching = [&](bool byPorost) {
            // Pointers into rows stay valid because the vector is neither sorted nor resized after
            // this point.
            std::vector<const Row*> found;
            for (const Row& r : rows)
                if (r.oddeleni == compartment.GetODD() &&
                    (byPorost ? hasPorost && r.porost == code : hasDilec && r.dilec == code))
                    found.push_back(&r);
            return found;
        };
        std::vector<const Row*> found = matching(true);
        // DILEC counts only when no row matched by POROST; the two are never mixed. With code "A",
        // two rows with POROST "A" and a third with only DILEC "A", just the first two are merged.
        if (found.empty()) found = matching(false);
        // One call per row, repeated groups included, in text order: "10" comes before "9".
        for (const Row* r : found) MergeStandGroups(*dil, r->skupina);
    }
}

} // namespace ruxa

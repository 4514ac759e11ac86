// The soil-improving (MZD) species of a storey's management set from the code-list table
// TB_Mel_Drev, matched to the stand group's forest type in three passes; the forest-type rule of
// the management-set tables stands in when the table is missing, cannot be opened, is empty or
// cannot be ranged by its key.

#include <array>
#include <string>
#include <vector>

#include "codelists/ciselnik.h"
#include "codelists/management_sets.h"
#include "codelists/text_helpers.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "platform/db/db.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// The range of one management set's rows in TB_Mel_Drev, keyed by the set and the first species.
void rangeOfSet(db::Table& table, int64_t set) {
    table.setRange({Value(set), Value(std::string("AAA"))}, {Value(set), Value(std::string("ZZZ"))});
}

// The table TB_Mel_Drev of the code-list tables, opened and restricted to its whole key range,
// with its cursor on the first row; nil when there is none, it cannot be opened, it has no rows
// or it cannot be ranged by its key (no key, or another one): it gives no set's rows.
db::Table* soilImprovingTable(const TEtaz& storey) {
    tciselnik* lists = storey.GetCiselnik();
    db::Table* table = lists ? lists->Table(CodeTable::TB_Mel_Drev) : nullptr;
    if (!table) return nullptr;
    try {
        if (!table->active()) table->open();
        rangeOfSet(*table, storey.HS);
        table->cancelRange();
        table->first();
        return table->isEmpty() ? nullptr : table;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The columns of TB_Mel_Drev, found once per question rather than per row; -1 for a column the
// table lacks.
struct SoilImprovingColumns {
    int lt, mzd;
    std::array<int, 10> species{};
    explicit SoilImprovingColumns(const db::Table& table)
        : lt(table.fieldIndex("LT")), mzd(table.fieldIndex("MZD")) {
        for (size_t i = 0; i < species.size(); ++i)
            species[i] = table.fieldIndex("Mel_dr" + std::to_string(i + 1));
    }
};

std::string fieldText(db::Table& table, int column) {
    return column >= 0 ? table.fieldAt(column).asString() : std::string();
}

// The rows of the storey's management set whose forest types match the stand group's by pass 0
// (the group's type inside the row's), 1 (its first two characters and a blank) or 2 (a row for
// every type: empty or "X").
template <class Fn>
void forEachSoilImprovingRow(db::Table& table, const SoilImprovingColumns& columns, const TEtaz& storey,
                             int pass, Fn fn) {
    TPorostniSkupina* group = storey.OwnerPorostniSkupina();
    const std::string lt = group ? group->LT : std::string();
    try {
        rangeOfSet(table, storey.HS);
        for (table.first(); !table.eof(); table.next()) {
            const std::string rowLt = fieldText(table, columns.lt);
            const std::string bare = RemoveBlanks(rowLt);
            const bool match = pass == 0   ? rowLt.find(lt) != std::string::npos
                               : pass == 1 ? rowLt.find(lt.substr(0, 2) + " ") != std::string::npos
                                           : bare.empty() || bare == "X";
            if (match) fn();
        }
    } catch (const std::exception&) {
        // A table without the expected columns gives no rows.
    }
}

std::vector<std::string> soilImprovingSpeciesOfRow(db::Table& table, const SoilImprovingColumns& columns) {
    std::vector<std::string> codes;
    for (int column : columns.species) {
        const std::string code = upperCase(RemoveBlanks(fieldText(table, column)));
        if (!code.empty()) codes.push_back(code);
    }
    return codes;
}

} // namespace

int32_t TEtaz::GetMZDDleHS() {
    db::Table* table = soilImprovingTable(*this);
    if (!table) {
        TPorostniSkupina* group = OwnerPorostniSkupina();
        std::string species;
        int percent = 0;
        MzdRuleForForestType(group ? group->LT : std::string(), GetDrevinaSMaxZast(), species, percent);
        return percent;
    }
    const SoilImprovingColumns columns(*table);
    int64_t result = 999;
    for (int pass = 0; pass < 3 && result == 999; ++pass)
        forEachSoilImprovingRow(*table, columns, *this, pass, [&] {
            if (columns.mzd >= 0) result = table->fieldAt(columns.mzd).asInteger();
        });
    return result == 999 ? 0 : static_cast<int32_t>(result);
}

std::string TEtaz::GetVsechnyMZDr() {
    db::Table* table = soilImprovingTable(*this);
    std::string result;
    if (!table) return result;
    const SoilImprovingColumns columns(*table);
    for (int pass = 0; pass < 3; ++pass)
        forEachSoilImprovingRow(*table, columns, *this, pass, [&] {
            for (const std::string& code : soilImprovingSpeciesOfRow(*table, columns))
                result += (result.empty() ? "" : ",") + code;
        });
    return result;
}

bool TZalesneni::GetZAL_DRjeMelioracni() const {
    TEtaz* storey = OwnerEtaz();
    if (!storey) return false;
    db::Table* table = soilImprovingTable(*storey);
    if (!table) {
        TPorostniSkupina* group = storey->OwnerPorostniSkupina();
        return IsMzdSpecies(RemoveBlanks(GetZAL_DR()), group ? group->LT : std::string(),
                            storey->GetDrevinaSMaxZast());
    }
    const std::string species = RemoveBlanks(GetZAL_DR());
    const SoilImprovingColumns columns(*table);
    bool hit = false;
    for (int pass = 0; pass < 3 && !hit; ++pass)
        forEachSoilImprovingRow(*table, columns, *storey, pass, [&] {
            for (const std::string& code : soilImprovingSpeciesOfRow(*table, columns))
                if (code == species) hit = true;
        });
    return hit;
}

} // namespace ruxa

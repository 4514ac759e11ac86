#pragma once
// What the two database loaders share when they fill the forest model: the element of a code
// made current in its set, the organisational levels, the stand's special status and text line,
// and the office code of an areal element. Everything goes through the sets' and elements' own
// operations; nothing here talks to the user.

#include <cstdint>
#include <string>

#include "import/sql_connection.h"
#include "model/forest_set.h"

namespace ruxa {

class TPorost;
class TLesniPlosnyPrvek;
class TPorostniSkupina;
class TEtaz;
class TDrevina;
class TBezlesi;
class TJinyPozemek;

// Makes the element of that code current in the set, creating it when absent
// (NovyNeboAktualniPrvek), and returns it; nil when the set refused the code.
template <class T> T* CurrentWithCode(TLesniMnozina* set, const std::string& code) {
    if (!set) return nullptr;
    set->SetNovyNeboAktualniPrvek(code);
    return dynamic_cast<T*>(set->AktualniPrvek());
}

// For every row of the table whose key columns equal the values: the element of the row's code
// made current in the set that `setOf` gives (asked only when there is a row, as sets are made on
// first use), then `fill` (element, row).
template <class T, class GetSet, class F>
void ForEachRowEntry(SqlConnection& connection, const std::string& table,
                     const std::vector<std::string>& columns, const std::vector<SqlValue>& values,
                     GetSet&& setOf, const char* codeColumn, F&& fill) {
    ForEachRow(connection, table, columns, values, [&](const SqlRow& row) {
        if (T* element = CurrentWithCode<T>(setOf(), row.text(codeColumn))) fill(*element, row);
    });
}

// The columns that the storey, species, stand-group and land tables of both databases share, with
// the same meaning and the same targets (each reader adds the columns of its own table).
void ReadStoreyValues(TEtaz& storey, const SqlRow& row);
void ReadSpeciesValues(TDrevina& species, const SqlRow& row);
void ReadStandGroupValues(TPorostniSkupina& group, const SqlRow& row);
void ReadNonForestValues(TBezlesi& land, const SqlRow& row);
void ReadOtherLandValues(TJinyPozemek& land, const SqlRow& row);

// For n = 1, 2, 3: a new entry named by names[n-1] while the stand holds fewer than n, then
// entry n gets the level value values[n-1].
void SetOrganisationalLevels(TPorost& stand, const std::string (&names)[3], const int (&values)[3]);
// Appends one line to the stand's text lines.
void AppendStandTextLine(TPorost& stand, const std::string& line);
// The office code through the element's LES_URAD setter (the stored code when the model has no
// such setter).
void SetOfficeCode(TLesniPlosnyPrvek& element, int value);
// Writes a published property (through its setter when it has one); false when the class has no
// such writable property.
bool SetPublished(TElement& element, const char* property, const std::string& text);
bool SetPublished(TElement& element, const char* property, int64_t value);

} // namespace ruxa

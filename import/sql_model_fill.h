#pragma once
// What the two database loaders share when they fill the forest model: the element of a code
// made current in its set, the organisational levels, the stand's special status and text line,
// and the office code of an areal element, and the rows whose numbers are checked against the
// ranges their properties declare. Everything goes through the sets' and elements' own
// operations; what a row cannot give is told through the load's messages.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/class_info.h"
#include "framework/property_access.h"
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

// A row of a table being read into the model, with the columns that make its key: those its query
// selected by and the row's own. A number it cannot give is told with the table, the key, the
// column, its value and what the element keeps, and is not loaded. The readers hold their numeric
// columns as statics resolved for the class they fill (RangedColumn).
class DatabaseRow {
public:
    DatabaseRow(const SqlRow& row, const std::vector<std::string>& selectedBy,
                const std::vector<std::string>& own)
        : row_(row), selectedBy_(selectedBy), own_(own) {}
    const SqlRow& sql() const { return row_; }
    bool has(const std::string& column) const { return row_.has(column); }
    std::string text(const std::string& column) const { return row_.text(column); }

    // The value when it is a number that the column's property takes: a 32-bit whole number (a
    // decimal one rounded) for `integer`, a finite one for `decimal`, the text's digits for
    // `digits`, within the declared range; NULL and a text without digits read 0.
    std::optional<int32_t> integer(const RangedColumn& column, const TElement& e) const;
    std::optional<double> decimal(const RangedColumn& column, const TElement& e) const;
    std::optional<int32_t> digits(const RangedColumn& column, const TElement& e) const;
    // The same stored into a field.
    void into(int32_t& field, const RangedColumn& column, const TElement& e) const;
    void into(double& field, const RangedColumn& column, const TElement& e) const;

    // Tells the column's value as one that makes a value of its property out of range (a
    // difference of two columns, say).
    void tellOutOfRange(const RangedColumn& column, const TElement& e) const { tell(true, column, e); }

    // "Tabulka T_PSK (LHC_ID 7, ODD 1, …, PSK 01a)".
    std::string place() const;
    // The values of the row's own key columns, to tell a repeated row.
    std::string ownKey() const;

private:
    void tell(bool outOfRange, const RangedColumn& column, const TElement& e) const;
    const SqlRow& row_;
    const std::vector<std::string>& selectedBy_;
    const std::vector<std::string>& own_;
};

// The own key of a species row in both databases: its code.
inline const std::vector<std::string> kSpeciesKey = {"DR_ZKR"};

// Tells a row whose key an earlier row had.
void TellRepeatedRow(const DatabaseRow& row);

// Tells a species row of `table` that its storey holds already (`kept`): it is left out.
void TellRepeatedSpecies(const std::string& table, const TDrevina& kept);

// The species rows of a storey from `table` of either database: a row of a species the storey
// holds already (its code and kind; `deadWoodColumn` 100 is dead wood) is told and left out, as it
// would count twice; every other row makes its species, which `fill` reads.
template <class Storey, class F>
void ForEachSpeciesRow(SqlConnection& connection, const std::string& table, const char* deadWoodColumn,
                       const std::vector<std::string>& columns, const std::vector<SqlValue>& values,
                       Storey& storey, F&& fill) {
    ForEachRow(connection, table, columns, values, [&](const SqlRow& sqlRow) {
        const DatabaseRow row(sqlRow, columns, kSpeciesKey);
        const TDrevina* kept = nullptr;
        if (TDrevina* species =
                storey.NewSpeciesRow(row.text("DR_ZKR"), sqlRow.integer(deadWoodColumn) == 100, kept))
            fill(*species, row);
        else if (kept)
            TellRepeatedSpecies(table, *kept);
    });
}

// For every row of the table whose key columns equal the values: the element of the row's code
// made current in the set that `setOf` gives (asked only when there is a row, as sets are made on
// first use), then `fill` (element, row). With `once`, the columns that with the selected ones
// make a row's key: a row whose key came before in the query is told and not read (its element
// would be read twice, and one renamed by its setter made anew).
template <class T, class GetSet, class F>
void ForEachRowEntry(SqlConnection& connection, const std::string& table,
                     const std::vector<std::string>& columns, const std::vector<SqlValue>& values,
                     GetSet&& setOf, const char* codeColumn, F&& fill,
                     const std::vector<std::string>& once = {}) {
    const std::vector<std::string> own = once.empty() ? std::vector<std::string>{codeColumn} : once;
    std::set<std::string> seen;
    ForEachRow(connection, table, columns, values, [&](const SqlRow& sqlRow) {
        const DatabaseRow row(sqlRow, columns, own);
        if (!once.empty() && !seen.insert(row.ownKey()).second) {
            TellRepeatedRow(row);
            return;
        }
        if (T* element = CurrentWithCode<T>(setOf(), row.text(codeColumn))) fill(*element, row);
    });
}

// The columns that the storey, species, stand-group and land tables of both databases share, with
// the same meaning and the same targets (each reader adds the columns of its own table).
void ReadStoreyValues(TEtaz& storey, const DatabaseRow& row);
void ReadSpeciesValues(TDrevina& species, const DatabaseRow& row);
void ReadStandGroupValues(TPorostniSkupina& group, const DatabaseRow& row);
void ReadNonForestValues(TBezlesi& land, const DatabaseRow& row);
void ReadOtherLandValues(TJinyPozemek& land, const DatabaseRow& row);

// For n = 1, 2, 3: a new entry named by names[n-1] while the stand holds fewer than n, then
// entry n gets the level value values[n-1].
void SetOrganisationalLevels(TPorost& stand, const std::string (&names)[3], const int (&values)[3]);
// Appends one line to the stand's text lines.
void AppendStandTextLine(TPorost& stand, const std::string& line);
// The office code through the element's LES_URAD setter (the stored code when the model has no
// such setter).
void SetOfficeCode(TLesniPlosnyPrvek& element, int value);
// The office code of the row's column (an integer or, `digits`, the digits of a text), when it is a
// number the property takes; the cadastral code likewise (an integer) through its setter.
void ReadOfficeCode(TLesniPlosnyPrvek& element, const DatabaseRow& row, const RangedColumn& column,
                    bool digits);
void ReadCadastreCode(TLesniPlosnyPrvek& element, const DatabaseRow& row, const RangedColumn& column);
// Writes a published property (through its setter when it has one); false when the class has no
// such writable property.
bool SetPublished(TElement& element, const char* property, const std::string& text);
bool SetPublished(TElement& element, const char* property, int64_t value);

} // namespace ruxa

#pragma once
// Maintenance of whole units of the SQL plan database: delete, copy under a new key (into the
// same or another database) and renumber, each as one transaction that is rolled back when any
// part of it fails; the row copier that the part transfers use too; and the listing of stand
// groups whose text holds an apostrophe. Table names are the program's constants; column names
// of a copied row come from the source table and must be plain identifiers; every value is a
// bound parameter.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QSqlRecord>

#include "import/sql_connection.h"

namespace ruxa {

// A unit's key as numbers.
struct SqlUnit {
    int64_t kod = 0;
    int64_t id = 0;
    bool operator==(const SqlUnit&) const = default;
};

using SqlTextSink = std::function<void(const std::string&)>;

// The tables of a unit below its LHC row, in the order of each command (the LHC row goes last on
// delete and renumber, first on copy).
const std::vector<std::string>& DeleteOrder();
const std::vector<std::string>& RenumberOrder(); // ends with LHC

// A key typed as two texts: both trimmed (written back) and read as whole numbers; nothing when
// either is not one.
std::optional<SqlUnit> ParseUnitKey(std::string& kod, std::string& id);

bool UnitExists(SqlConnection& connection, SqlUnit unit);
// LHC_NAZ of the unit; empty when it has none.
std::string UnitName(SqlConnection& connection, SqlUnit unit);

enum class CopyMode { Part = 1, WholeUnit = 2 };

struct CopyCount {
    int copied = 0;
    int failed = 0;
    CopyCount& operator+=(const CopyCount& o) {
        copied += o.copied;
        failed += o.failed;
        return *this;
    }
};

// The rows of a statement read to the end, so that inserting (maybe into the same table, maybe on
// another connection) never runs beside an open cursor.
std::vector<QSqlRecord> ReadRows(SqlConnection& connection, const std::string& sql,
                                 const QVariantList& values);

// Copies every row of `rows` with InsertRowCopy inside the target's transaction (started unless
// one is active); never commits.
CopyCount CopyQueryRows(const std::string& table, CopyMode mode, const SqlTextSink& report,
                        SqlConnection& target, const SqlTextSink& status, const std::vector<QSqlRecord>& rows,
                        SqlUnit newKey, const std::optional<int64_t>& oddId);

// The whole unit copied under the new key, in one transaction of `target`: committed when every
// row went in, rolled back otherwise (the count tells how many failed). `source` must hold no
// transaction of its own (an SQLite writer waits for its readers). Any other failure rolls back
// and throws.
CopyCount CopyLHC(SqlConnection& source, SqlConnection& target, SqlUnit oldKey, SqlUnit newKey,
                  const SqlTextSink& report, const SqlTextSink& status);

// Every row of the unit, from the leaves to its LHC row, in one transaction: committed at the
// end, rolled back (and the error thrown on) when a statement fails. An open transaction of the
// connection is committed first.
void DeleteLHC(SqlConnection& connection, SqlUnit unit, const std::string& name, const SqlTextSink& status);

// Every table of the unit renumbered in one transaction, as DeleteLHC.
void RenumberLHC(SqlConnection& connection, SqlUnit oldKey, SqlUnit newKey, const SqlTextSink& status);

// The stand groups of units with LHC_KOD_ID 0 and LHC_KOD from 100000 to 1000099 whose PSK_TEXT
// holds an apostrophe, one line each to `report`, range by range of 100 codes.
void ApostropheListing(SqlConnection& connection, const SqlTextSink& status, const SqlTextSink& report);

// The index of the unit to make current in the list (ordered by key): the first row not smaller
// than the key, at most the last row; -1 for an empty list.
int LocateLHC(const std::vector<SqlUnit>& list, SqlUnit wanted);

} // namespace ruxa

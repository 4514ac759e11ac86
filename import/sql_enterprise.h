#pragma once
// The enterprise database (source kind 9): the T_* tables keyed by the enterprise's unit number
// LHC_ID, with the owner code MAJ_KOD in the stand key. The loaders fill the unit header and one
// compartment per ODD of T_ODD with everything below it; the raw PSK and ETAZ texts stay in the
// elements for the child keys and a stand group's designation is rebuilt from its storeys.
// Failures of the database throw SqlError.

#include <memory>
#include <string>

#include "import/sql_connection.h"

namespace ruxa {

class TLHC;
class TOddeleni;

// The alias of the enterprise database in the alias file.
inline constexpr const char* kEnterpriseAlias = "Qst";
// The unit list the planner picks the unit from: code, id and name of every row of T_LHC.
inline constexpr const char* kEnterpriseUnitListSql =
    "SELECT LHC_KOD, LHC_ID, LHC_NAZ FROM T_LHC ORDER BY LHC_KOD, LHC_ID";

// The header from T_LHC: LHC_KOD, LHC_KOD_ID := LHC_ID and LHC_NAZ, stored directly; false, the
// header untouched, when the unit is not in the table.
bool LoadOracleLHCHeader(TLHC& header, SqlConnection& connection, const std::string& lhcKod,
                         const std::string& lhcId);
// Opens the compartment rows of the unit: T_ODD with that LHC_ID and ODD not 0.
void OpenOracleCompartmentRows(SqlCursor& quOdd, SqlConnection& connection, const std::string& lhcId);
// A new compartment from the current row of `quOdd` (ODD 0 when it has none left); the rows stay on
// the first row of another ODD after it, further rows of its ODD told as repeated.
std::unique_ptr<TOddeleni> LoadOracleCompartment(SqlCursor& quOdd, SqlConnection& connection,
                                                 const std::string& lhcId);
// The distinct ODD of T_ODD of the unit whose digits give a number other than 0, as texts.
std::vector<std::string> OracleCompartmentNumbers(SqlConnection& connection, const std::string& lhcId);

} // namespace ruxa

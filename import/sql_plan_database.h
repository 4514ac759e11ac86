#pragma once
// The SQL plan database (source kind 5): many forest units side by side in one set of tables,
// every row keyed by the unit's LHC_KOD and LHC_KOD_ID. SqlPlanDatabase is the data side of the
// unit-list window: the connection of the alias "LHP" with its login and read transaction, the
// unit list and the query of the stand rows, which stays on the first row after the compartment
// loaded last. The loaders build the unit header and one compartment at a time with everything
// below it. The maintenance of units builds on the same connection (connection()) and key scheme.
// Failures of the database throw SqlError; the caller decides what the user sees.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import/sql_connection.h"

namespace ruxa {

class TLHC;
class TOddeleni;

// A unit of the plan database, both parts as texts (as the list gives them).
struct SqlUnitKey {
    std::string lhcKod;
    std::string lhcKodId;
};

class SqlPlanDatabase {
public:
    // The default alias of the plan database.
    static constexpr const char* kAlias = "LHP";
    // The unit list's statement: all columns of LHC, ordered by the key.
    static constexpr const char* kUnitListSql = "SELECT * FROM LHC ORDER BY LHC_KOD, LHC_KOD_ID";

    explicit SqlPlanDatabase(std::string aliasFile = aliasFilePath());
    // Commits an active transaction and disconnects, with the two status texts.
    ~SqlPlanDatabase();

    // Connected afterwards? Asks for the login (the alias's user name offered) until the
    // connection succeeds or the user cancels; each failure shows "Databázi nelze připojit. Zkuste
    // to znovu." with the driver's text after it in one box. The entries are kept between attempts.
    bool ConnectDatabase(const std::string& defaultUserName, const std::string& alias);
    // Connects the alias "LHP", starts a transaction unless one is active and opens the unit list;
    // false after "Databáze LHC nebude otevřena." when the login was cancelled.
    bool OpenLHCList();
    bool IsConnected() const { return connection_ && connection_->isOpen(); }
    // The open connection, nil when not connected (not owned by the caller).
    SqlConnection* connection() const { return connection_.get(); }
    // The units of the list (LHC_KOD, LHC_KOD_ID), in the list's order; empty when not connected.
    std::vector<SqlUnitKey> Units();

    // The stand rows of a unit, ordered so that the rows of one compartment come together.
    void OpenStandRows(const SqlUnitKey& unit);
    SqlCursor& QuPorost() { return quPorost_; }
    // The distinct ODD of POROST of the unit, as texts.
    std::vector<std::string> CompartmentNumbers(const SqlUnitKey& unit);

    // Where the status texts go: the window's status line while it is shown, else the unit's
    // progress (the status line of the dialogs port with a turn of the message loop).
    std::function<void(const std::string&)> Status;
    void status(const std::string& text) const;

private:
    std::string aliasFile_;
    std::unique_ptr<SqlConnection> connection_;
    SqlCursor quPorost_; // declared after the connection, so it goes first
};

// The unit header from table LHC: LHC_KOD, LHC_KOD_ID, LHP_OD, LHP_DO, LHC_NAZ, ETAT_TO and
// ETAT_TV := ETAT_TC - ETAT_TO, stored directly. A unit missing from the table leaves zeros and
// empty texts.
void LoadDatabaseLHCHeader(TLHC& header, SqlConnection& connection, const std::string& lhcKod,
                           const std::string& lhcKodId);
// A new compartment from the stand rows of `database.QuPorost()` from its current row on, while
// ODD and ODD_ID stay those of the compartment's first row (an empty compartment with ODD 0 when
// no row is left); a row of a stand read before is told and passed over. The rows stay on the
// first row after it. Nil without a connection.
std::unique_ptr<TOddeleni> LoadDatabaseCompartment(SqlPlanDatabase& database, const SqlUnitKey& unit);

} // namespace ruxa

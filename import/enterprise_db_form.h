#pragma once
// The data form of the enterprise database: the one connection "Qst_ORAC" to the alias "Qst" of
// the alias file and the queries through which the loaders of source kind 9 read it. The forest
// unit holds the form from its first request until it is destroyed, which closes the connection;
// the user is asked for the login once for it. The form is never shown.

#include <memory>
#include <string>

#include "import/sql_connection.h"
#include "sources/source_reader.h"

namespace ruxa {

// The connection name the form's queries refer to; fixed, never read from the alias file.
inline constexpr const char* kEnterpriseConnection = "Qst_ORAC";
// The user offered at the login when the alias names none.
inline constexpr const char* kEnterpriseDefaultUser = "LHP";

class TFOraQst : public SourceDataForm {
public:
    // Connects nothing yet: the connection opens on Connect().
    TFOraQst();
    ~TFOraQst() override;
    TFOraQst(const TFOraQst&) = delete;
    TFOraQst& operator=(const TFOraQst&) = delete;

    std::string caption() const { return "FOraQst"; }

    // Opens the connection unless it is open: the alias "Qst" of the alias file (Driver,
    // DatabaseName, HostName, Port, UserName), the user name and the password asked through the
    // login port, as the plan database asks them: a connection that fails is told and the login
    // asked again. False, told, when the login is cancelled.
    bool Connect();
    // Closes the queries and the connection.
    void Disconnect();
    bool connected() const;
    // The connection component; nil before Connect.
    SqlConnection* Qst_Database() const { return database_.get(); }

    // The identifier of the current unit in the enterprise database (its column LHC_ID).
    std::string LHC_ID;
    // The picked unit's header was read once.
    bool HeaderRead = false;

    // Name lookups on the code tables: the name of the first row, or "-" + code + "-" when none.
    std::string LookupForestManager(const std::string& code);
    std::string LookupOwner(const std::string& ownerCode, const std::string& ownerKind);
    std::string LookupOrgUnit(const std::string& code, const std::string& level);
    std::string LookupCadastre(const std::string& code);

    // The compartment rows of the unit (T_ODD), walked by the loader.
    SqlCursor Qu_ODD;

private:
    std::unique_ptr<SqlConnection> database_;
};

// Closes the connections of every form still alive: the program does it when its application
// object goes.
void DisconnectEnterpriseForms();

} // namespace ruxa

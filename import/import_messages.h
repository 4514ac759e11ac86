#pragma once
// The Czech texts of the SQL plan database and the enterprise database, in one place; code and
// tests call the same functions.

#include <string>

namespace ruxa::sql_messages {

std::string LoginCaption();                              // "Vyběr database LHP :"
std::string PasswordPrompt(const std::string& userName); // the stand-in login's prompt
std::string ConnectRetry();                              // "Databázi nelze připojit. Zkuste to znovu."
std::string ListNotOpened();                             // "Databáze LHC nebude otevřena."
// The unit list could not be read (no table LHC in the database, say).
std::string UnitListFailed(const std::string& error);
std::string DriverMissing(const std::string& driver);
// The SQLite file of an alias does not exist.
std::string DatabaseFileMissing(const std::string& path);
std::string UnknownDatabaseError();
std::string FieldNotFound(const std::string& table, const std::string& column);
// A failure of the database while loading, with the driver's text.
std::string LoadFailed(const std::string& error);
// The enterprise unit is not in T_LHC.
std::string EnterpriseUnitMissing(const std::string& lhcKod, const std::string& lhcId);
// The enterprise database could not be connected.
std::string EnterpriseNotConnected(const std::string& error);

// Status texts of the unit list and the loading.
std::string StatusLoggedIn();      // "Přihašení do databáze"
std::string StatusOpeningList();   // "Otvírám tabulku QuLHC"
std::string StatusListReady();     // "Tabulka LHC nastavena."
std::string StatusClosingCommit(); // "Zavíráni tabulky commit"
std::string StatusClosed();        // "Tabulky zavřeny"
std::string StatusBeforeLinks();   // "Před nastavením vazeb"
std::string StatusHeaderRead();    // "Z IDC načteny polozky LHC "

} // namespace ruxa::sql_messages

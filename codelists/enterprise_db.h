#pragma once
// The connection settings of the enterprise database and the name lookups on its code tables.
// The alias "Qst" names a connection: its driver (QODBC for the enterprise server through its ODBC
// driver, QPSQL, QSQLITE), database, host and user come from settings; the password is read from
// a file only its owner can read, or asked for when connecting. It is never kept in an ini file.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ruxa {

class IniFile;

struct EnterpriseDbSettings {
    std::string alias = "Qst";
    std::string databaseName = "Qst_ORAC"; // the name the queries refer to
    std::string driver = "QODBC";
    std::string database; // data source, database name or database file
    std::string host;
    int port = 0;
    std::string userName = "LHP";
    std::string passwordFile; // a file readable only by its owner; empty: ask
    std::string connectOptions;
};

// Reads the section named by the alias ("Qst") of an alias file: Driver, Database, Host, Port,
// User, PasswordFile, Options. Missing keys keep the defaults; a Password key is never read.
EnterpriseDbSettings ReadEnterpriseDbSettings(const IniFile& aliases, const std::string& alias = "Qst");

// The first line of a password file. nullopt, with the reason in `error`, when the file is missing
// or may be read or written by anyone but its owner.
std::optional<std::string> ReadProtectedPassword(const std::string& path, std::string* error = nullptr);
// The password for connecting: from the protected file when one is set, otherwise asked for
// through the dialogs port; nullopt when the file is unusable (reported) or the user cancels.
std::optional<std::string> EnterpriseDbPassword(const EnterpriseDbSettings& settings);

// One name lookup on a code table of the enterprise database: the name column of the first row
// whose key columns equal the values; "-" + code + "-" when there is no row.
struct EnterpriseNameLookup {
    std::string table;
    std::string nameColumn;
    std::vector<std::pair<std::string, std::string>> keys; // column, compared value
    std::string code;                                      // shown when nothing is found
};
// "select * from <table> where <key1> = ? and ...": the values go in as parameters.
std::string EnterpriseLookupSql(const EnterpriseNameLookup& lookup);
std::string EnterpriseMissingName(const std::string& code);

// Forest managers (C_054), owners (C_MAJ), organisational units (C_ORG_UR, level "1" or "2") and
// cadastral areas (C_KU).
EnterpriseNameLookup ForestManagerLookup(const std::string& lhcId, const std::string& code);
EnterpriseNameLookup OwnerLookup(const std::string& lhcId, const std::string& ownerCode,
                                 const std::string& ownerKind);
EnterpriseNameLookup OrgUnitLookup(const std::string& code, const std::string& lhcId,
                                   const std::string& level);
EnterpriseNameLookup CadastreLookup(const std::string& code);

} // namespace ruxa

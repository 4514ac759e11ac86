#include "codelists/enterprise_db.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace ruxa {

EnterpriseDbSettings ReadEnterpriseDbSettings(const IniFile& aliases, const std::string& alias) {
    EnterpriseDbSettings s;
    s.alias = alias;
    s.databaseName = aliases.readString(alias, "DatabaseName", s.databaseName);
    s.driver = aliases.readString(alias, "Driver", s.driver);
    s.database = aliases.readString(alias, "Database", s.database);
    s.host = aliases.readString(alias, "Host", s.host);
    s.port = aliases.readInteger(alias, "Port", s.port);
    s.userName = aliases.readString(alias, "User", s.userName);
    s.passwordFile = aliases.readString(alias, "PasswordFile", s.passwordFile);
    s.connectOptions = aliases.readString(alias, "Options", s.connectOptions);
    return s;
}

std::optional<std::string> ReadProtectedPassword(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::optional<std::string> resolved = resolvePath(path);
    struct stat st {};
    if (!resolved || ::stat(resolved->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail("Soubor s heslem " + path + " nebyl nalezen.");
    if (st.st_uid != ::getuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return fail("Soubor s heslem " + path + " smí číst jen jeho vlastník.");
    std::string text = readFile(*resolved);
    size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.resize(end);
    return text;
}

std::optional<std::string> EnterpriseDbPassword(const EnterpriseDbSettings& settings) {
    if (!settings.passwordFile.empty()) {
        std::string error;
        std::optional<std::string> password = ReadProtectedPassword(settings.passwordFile, &error);
        if (!password) dialogs().showMessage(error);
        return password;
    }
    std::string value;
    if (!dialogs().inputPassword(settings.databaseName, "Heslo uživatele " + settings.userName + ":", value))
        return std::nullopt;
    return value;
}

std::string EnterpriseLookupSql(const EnterpriseNameLookup& lookup) {
    std::string sql = "select * from " + lookup.table;
    for (size_t i = 0; i < lookup.keys.size(); ++i)
        sql += (i == 0 ? " where " : " and ") + lookup.keys[i].first + " = ?";
    return sql;
}

std::string EnterpriseMissingName(const std::string& code) {
    return "-" + code + "-";
}

EnterpriseNameLookup ForestManagerLookup(const std::string& lhcId, const std::string& code) {
    return {"C_054", "JMENO", {{"LHC_ID", lhcId}, {"KOD", code}}, code};
}

EnterpriseNameLookup OwnerLookup(const std::string& lhcId, const std::string& ownerCode,
                                 const std::string& ownerKind) {
    return {
        "C_MAJ", "MAJ_NAZ", {{"LHC_ID", lhcId}, {"MAJ_KOD", ownerCode}, {"MAJ_DRUH", ownerKind}}, ownerCode};
}

EnterpriseNameLookup OrgUnitLookup(const std::string& code, const std::string& lhcId,
                                   const std::string& level) {
    return {"C_ORG_UR", "POPIS", {{"KOD", code}, {"LHC_ID", lhcId}, {"PORADI", level}}, code};
}

EnterpriseNameLookup CadastreLookup(const std::string& code) {
    return {"C_KU", "POPIS", {{"KOD", code}}, code};
}

} // namespace ruxa

#include "import/import_messages.h"

namespace ruxa::sql_messages {

std::string LoginCaption() {
    return "Vyběr database LHP :";
}

std::string PasswordPrompt(const std::string& userName) {
    return "Heslo uživatele " + userName + ":";
}

std::string ConnectRetry() {
    return "Databázi nelze připojit. Zkuste to znovu.";
}

std::string ListNotOpened() {
    return "Databáze LHC nebude otevřena.";
}

std::string UnitListFailed(const std::string& error) {
    return "Seznam LHC nelze načíst: " + error;
}

std::string DriverMissing(const std::string& driver) {
    return "Ovladač databáze " + driver + " není k dispozici.";
}

std::string DatabaseFileMissing(const std::string& path) {
    return "Soubor databáze \"" + path + "\" neexistuje.";
}

std::string UnknownDatabaseError() {
    return "Neznámá chyba databáze.";
}

std::string FieldNotFound(const std::string& table, const std::string& column) {
    return "Tabulka " + table + ": pole " + column + " nenalezeno.";
}

std::string LoadFailed(const std::string& error) {
    return "Oddělení nebylo načteno: " + error;
}

std::string EnterpriseUnitMissing(const std::string& lhcKod, const std::string& lhcId) {
    return "LHC " + lhcKod + " (LHC_ID " + lhcId + ") v databázi není, nic se nenačte.";
}

std::string EnterpriseNotConnected(const std::string& error) {
    return "Databázi Qst nelze připojit: " + error;
}

std::string StatusLoggedIn() {
    return "Přihašení do databáze";
}

std::string StatusOpeningList() {
    return "Otvírám tabulku QuLHC";
}

std::string StatusListReady() {
    return "Tabulka LHC nastavena.";
}

std::string StatusClosingCommit() {
    return "Zavíráni tabulky commit";
}

std::string StatusClosed() {
    return "Tabulky zavřeny";
}

std::string StatusBeforeLinks() {
    return "Před nastavením vazeb";
}

std::string StatusHeaderRead() {
    return "Z IDC načteny polozky LHC ";
}

} // namespace ruxa::sql_messages

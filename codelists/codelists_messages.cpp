#include "codelists/codelists_messages.h"

#include "platform/format.h"

namespace ruxa::codelists_messages {

std::string MonthNotNumber(const std::string& month, const std::string& date) {
    return "Měsíc '" + month + "' v datu '" + date + "' není číslo.";
}

std::string DatabaseNotConnected() {
    return "Databázi nelze připojit";
}

std::string RulesCut(const std::string& fileName, int64_t rows, int64_t limit) {
    return Format("Tabulka %s má %d pravidel, načte se jen prvních %d.", {fileName, rows, limit});
}

std::string PhsFileNotFound(const std::string& path) {
    return "Soubor " + path + " nebyl nalezen.";
}

std::string PhsFormatWrong(const std::string& path, const std::string& what) {
    return Format("Soubor %s nemá správný formát: %s.", {path, what});
}

std::string SetNotListed(int set) {
    return "V seznamu neni soubor " + std::to_string(set);
}

std::string PhsEndInsideTable(int table) {
    return "soubor končí uprostřed tabulky " + std::to_string(table);
}

std::string PhsTableStartMissing(int table) {
    return "chybí úvodní řádek tabulky " + std::to_string(table);
}

std::string PhsBadNumber(const std::string& digits, const std::string& what) {
    return "chybné číslo \"" + digits + "\" (" + what + ")";
}

std::string PhsNumberNotByte(int64_t value, const std::string& what) {
    return "číslo " + std::to_string(value) + " je mimo rozsah 0 až 255 (" + what + ")";
}

std::string PhsTooManySets(int limit) {
    return "více než " + std::to_string(limit) + " hospodářských souborů v tabulce 1";
}

std::string PhsTooManyPairs(int limit, int32_t set) {
    return "více než " + std::to_string(limit) + " dvojic v řádku souboru " + std::to_string(set);
}

std::string PhsTooManyColumnCodes(int limit) {
    return "více než " + std::to_string(limit) + " kódů v tabulce 2";
}

std::string PhsTooManyColumns() {
    return "příliš mnoho sloupců v tabulce 2";
}

std::string PhsRowOutOfRange(int64_t row, int rows) {
    return "řádek " + std::to_string(row) + " tabulky 3 je mimo rozsah 1 až " + std::to_string(rows);
}

std::string PhsTooManyMatrixColumns(int limit, int64_t row) {
    return "více než " + std::to_string(limit) + " sloupců v řádku " + std::to_string(row) + " tabulky 3";
}

std::string PhsTooManySpeciesEntries(int limit) {
    return "více než " + std::to_string(limit) + " položek seznamu v tabulce 4";
}

std::string PhsSpeciesIndexOutOfRange() {
    return "index dřeviny mimo rozsah v tabulce 4";
}

std::string PhsWhatSetInTable1() {
    return "soubor v tabulce 1";
}

std::string PhsWhatValueInTable1() {
    return "tabulka 1";
}

std::string PhsWhatPairInTable1() {
    return "dvojice v tabulce 1";
}

std::string PhsWhatRowInTable3() {
    return "číslo řádku v tabulce 3";
}

std::string PhsWhatSetInTable3() {
    return "soubor v tabulce 3";
}

std::string PhsWhatRowInTable4() {
    return "číslo řádku v tabulce 4";
}

std::string NoRowsAfterAddingId(const std::string& table) {
    return "Po přidání ID nejsou v tabulce \"" + table + "\" žádné řádky.";
}

std::string WrongSpeciesCode() {
    return "Chybné zadání dřeviny";
}

} // namespace ruxa::codelists_messages

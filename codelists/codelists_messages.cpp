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

std::string NoRowsAfterAddingId(const std::string& table) {
    return "Po přidání ID nejsou v tabulce \"" + table + "\" žádné řádky.";
}

std::string WrongSpeciesCode() {
    return "Chybné zadání dřeviny";
}

} // namespace ruxa::codelists_messages

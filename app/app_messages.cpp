/*
 * Builds the Czech texts the shell shows to the user, each function returning a new string and
 * keeping no state. Names, paths and error texts are joined into the sentence exactly as they come
 * in, so an empty argument simply leaves a gap.
 */
#include "app/app_messages.h"

namespace ruxa::app_messages {

std::string CodeListFolderMissing() {
    return "Chybí adresář číselníků !  ";
}

std::string ValidityRepaired(const std::string& storedFrom, const std::string& storedTo,
                             const std::string& repairedFrom, const std::string& repairedTo) {
    // With "2010", "2019", "2011" and "2020" the first line ends in "!2010-2019" and the second
    // reads "Program ji opravil na 2011-2020". QtDialogs turns the CR LF into the plain LF that Qt
    // wants.
    return "Chybná platnost !" + storedFrom + "-" + storedTo + "\r\n" + "Program ji opravil na " +
           repairedFrom + "-" + repairedTo;
}

std::string SampleNotCopied(const std::string& folder) {
    return "Ukázkový lesní celek nelze zkopírovat do složky \"" + folder + "\".";
}

std::string NoDatabaseChosen() {
    return "Nebyla vybrána žádná databáze.";
}

std::string CannotRunProgram(const std::string& path) {
    return "Nelze spustit program " + path;
}

std::string HelpFileMissing(const std::string& path) {
    return "Soubor nápovědy " + path + " neexistuje.";
}

std::string NotClosedDuringComputation() {
    return "Probíhá výpočet. Program lze ukončit až po jeho skončení nebo přerušení tlačítkem Zruš.";
}

std::string PrintReportsReplaced() {
    return "Tiskové sestavy byly nahrazeny dokumenty Word a soubory RTF, které najdete v adresáři "
           "Tabulky v adresáři s daty.";
}

std::string CommandFailed(const std::string& error) {
    return "Příkaz skončil chybou: " + error;
}

std::string CommandFailedUnknown() {
    return "Příkaz skončil neznámou chybou.";
}

} // namespace ruxa::app_messages

/*
 * Builds the Czech message texts by plain joining, without shortening or escaping the values put
 * in, so each text is only as well formed as its arguments.
 */
#include "sources/exchange_messages.h"

namespace ruxa::exchange_messages {

std::string FolderMissing(const std::string& folder) {
    return "Adresář ISHÚL \"" + folder + "\" neexistuje.";
}

std::string LoadingCompartment(int number) {
    return "Z IS HÚL načítám oddělení " + std::to_string(number);
}

std::string IndexCaption() {
    return "Načítám seznam oddělení v ISHUL";
}

std::string MergeCaption(int number) {
    return "Načítám  z ISHUL98 oddělení " + std::to_string(number);
}

std::string SettingPP(const std::string& values) {
    // The quote opened here is not closed, and the same goes for the five status texts below: the
    // closing quote has to come at the end of values. Passing 7,A,1" gives PP "7,A,1".
    return "Z IS HÚL nastavuju PP \"" + values;
}
std::string LoadingPP(const std::string& values) {
    return "Z IS HÚL načítám PP \"" + values;
}
std::string SettingBZL(const std::string& values) {
    return "Z IS HÚL nastavuju BZL\"" + values;
}
std::string LoadingBZL(const std::string& values) {
    return "Z IS HÚL načítám BZL\"" + values;
}
std::string SettingJP(const std::string& values) {
    return "Z IS HÚL nastavuju JINY POZ \"" + values;
}
std::string LoadingJP(const std::string& values) {
    return "Z IS HÚL načítám JINY POZ \"" + values;
}

std::string BadLineLength(const std::string& lastValue) {
    // Unlike the status texts, this one adds both quotes itself, so the value is passed bare.
    return "Chybná délka řádku \"" + lastValue + "\"";
}

std::string DamageDegreeFailed(const std::string& value) {
    return "Chyba při načítání POSKOZ_R10.=\"" + value + "\"";
}

std::string NotIntegers(const std::string& file, int line, const std::string& values) {
    // The closing sentence says that the record's other values are loaded, so the text fits only a
    // caller that keeps the record and drops just the values listed.
    return "Soubor " + file + ", řádek " + std::to_string(line) + ": hodnota není celé číslo: " + values +
           ". Ostatní hodnoty záznamu jsou načteny.";
}

std::string CodeListUnreadable(const std::string& file, const std::string& reason) {
    return "Číselník " + file + " nelze načíst: " + reason;
}

} // namespace ruxa::exchange_messages

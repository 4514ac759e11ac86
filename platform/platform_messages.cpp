#include "platform/platform_messages.h"

namespace ruxa::platform_messages {

std::string FileUnreadable(const std::string& path) {
    return "Soubor " + path + " nelze přečíst.";
}

std::string IniWriteRefused(const std::string& path, const std::string& what) {
    return "Do souboru " + path + " nelze zapsat " + what + ".";
}

std::string IniFileBusy(const std::string& path) {
    return "Soubor " + path + " nelze zapsat: zapisuje do něj jiný proces programu.";
}

std::string AliasWithoutFolder(const std::string& alias) {
    return "Alias " + alias + " nemá nastavený adresář, tabulku nelze otevřít";
}

} // namespace ruxa::platform_messages

#include "export/export_messages.h"

namespace ruxa::export_messages {

std::string writingDocuments() { return "Probíhá zápis do dokumentu Word."; }
std::string mergingDocuments() { return "Spojuji tabulky do jednoho dokumentu."; }
std::string waitNotice() { return "Čekejte ! Nezasahujte do práce MS Wordu!"; }
std::string cancelNotice() { return "Zápis do Wordu bude ukončen !"; }
std::string cancelButton() { return "Přeruš"; }
std::string progressCaption() { return "MS Word"; }
std::string versionLabelPrefix() { return "Veze Wordu: "; }

std::string itemsSkipped(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& s : items) list += (list.empty() ? "" : ", ") + s;
    return "Tyto vybrané výstupy zatím nelze zapsat do dokumentu Word a byly vynechány: " + list + ".";
}

} // namespace ruxa::export_messages

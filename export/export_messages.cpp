#include "export/export_messages.h"

namespace ruxa::export_messages {

std::string writingDocuments() {
    return "Probíhá zápis do dokumentu Word.";
}
std::string mergingDocuments() {
    return "Spojuji tabulky do jednoho dokumentu.";
}
std::string waitNotice() {
    return "Čekejte ! Nezasahujte do práce MS Wordu!";
}
std::string cancelNotice() {
    return "Zápis do Wordu bude ukončen !";
}
std::string cancelButton() {
    return "Přeruš";
}
std::string progressCaption() {
    return "MS Word";
}
std::string versionLabelPrefix() {
    return "Veze Wordu: ";
}

std::string recordProgress(int record, int count) {
    return " Záznam č.:" + std::to_string(record) + " / " + std::to_string(count);
}

std::string reportUnfinished() {
    return "Sestava je nedokončená.";
}

std::string wrongTemplate(const std::string& templateName) {
    return "V programové složce je nesprávná šablona " + templateName + ".\r\nSestava bude bez sumáře.";
}

std::string phenotypeTableOutdated() {
    return "Sestava Fenotypově hodnotné porosty\r\nvyžaduje nové položky. \r\nJe nutno znovu provést "
           "výpočet.";
}

std::string listFieldMissing(const std::string& component, const std::string& field) {
    return component + ": pole '" + field + "' nebylo nalezeno.";
}

std::string listFieldWrongType(const std::string& component, const std::string& field,
                               const std::string& kind) {
    return component + ": pole '" + field + "' nemá očekávaný typ " + kind + ".";
}

std::string listTableClosed(const std::string& component) {
    return component + ": tabulka není otevřena.";
}

std::string noCurrentSheet(const std::string& book) {
    return "Sešit " + book + " nemá vybraný list.";
}

std::string badSheetName(const std::string& sheet, const std::string& path) {
    return "Sešit " + path + " nelze zapsat: neplatný název listu \"" + sheet + "\".";
}

std::string workbookNotWritten(const std::string& path, const std::string& reason) {
    return "Sešit " + path + " nelze zapsat: " + reason + ".";
}

} // namespace ruxa::export_messages

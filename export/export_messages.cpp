#include "export/export_messages.h"

namespace ruxa::export_messages {

std::string WritingDocuments() {
    return "Probíhá zápis do dokumentu Word.";
}
std::string MergingDocuments() {
    return "Spojuji tabulky do jednoho dokumentu.";
}
std::string WaitNotice() {
    return "Čekejte ! Nezasahujte do práce MS Wordu!";
}
std::string CancelNotice() {
    return "Zápis do Wordu bude ukončen !";
}
std::string CancelButton() {
    return "Přeruš";
}
std::string ProgressCaption() {
    return "MS Word";
}
std::string VersionLabelPrefix() {
    return "Veze Wordu: ";
}

std::string RecordProgress(int record, int count) {
    return " Záznam č.:" + std::to_string(record) + " / " + std::to_string(count);
}

std::string ReportUnfinished() {
    return "Sestava je nedokončená.";
}

std::string WrongTemplate(const std::string& templateName) {
    return "V programové složce je nesprávná šablona " + templateName + ".\r\nSestava bude bez sumáře.";
}

std::string PhenotypeTableOutdated() {
    return "Sestava Fenotypově hodnotné porosty\r\nvyžaduje nové položky. \r\nJe nutno znovu provést "
           "výpočet.";
}

std::string ListFieldMissing(const std::string& component, const std::string& field) {
    return component + ": pole '" + field + "' nebylo nalezeno.";
}

std::string ListFieldWrongType(const std::string& component, const std::string& field,
                               const std::string& kind) {
    return component + ": pole '" + field + "' nemá očekávaný typ " + kind + ".";
}

std::string ListTableClosed(const std::string& component) {
    return component + ": tabulka není otevřena.";
}

std::string NoCurrentSheet(const std::string& book) {
    return "Sešit " + book + " nemá vybraný list.";
}

std::string BadSheetName(const std::string& sheet, const std::string& path) {
    return "Sešit " + path + " nelze zapsat: neplatný název listu \"" + sheet + "\".";
}

std::string WorkbookNotWritten(const std::string& path, const std::string& reason) {
    return "Sešit " + path + " nelze zapsat: " + reason + ".";
}

} // namespace ruxa::export_messages

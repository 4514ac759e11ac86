#include "views/views_messages.h"

namespace ruxa::views_messages {

std::string PrinterBusyText() {
    return "Tiskárna je zaneprázdněna !";
}
std::string PrinterUnavailableText() {
    return "Tisk nelze zahájit: výchozí tiskárna není dostupná.";
}
std::string InvalidNumberText(const std::string& text) {
    return "'" + text + "' není platné číslo.";
}

std::string CannotStoreMaxFellingsText() {
    return "Tento zdroj dat neumožňuje uložit maximální výši těžeb; zadané hodnoty nebyly uloženy.";
}

std::string ReportNeedsNewFieldsText() {
    return "Sestava vyžaduje nové položky. \nJe nutno znovu provést výpočet.";
}

std::string DeleteRecordQuestionText() {
    return "Zrušit záznam?";
}

} // namespace ruxa::views_messages

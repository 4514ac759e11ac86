/*
 * Builds the Czech messages that the result views show, some fixed and some quoting the rejected
 * input. The functions only compose text: callers decide when a message applies, and the limits
 * named in the wording are not checked here.
 */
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

// Picks the wording by field type, so the user learns what the cell accepts. The three decimal
// types share InvalidNumberText to keep one phrase for a bad number, and types without a case of
// their own get the general refusal at the end.
std::string RefusedCellText(const std::string& text, FieldType type) {
    switch (type) {
    case FieldType::Short:
        return "'" + text + "' není celé číslo od -32767 do 32767.";
    case FieldType::Long:
    case FieldType::AutoInc:
        return "'" + text + "' není celé číslo od -2147483647 do 2147483647.";
    case FieldType::Number:
    case FieldType::Currency:
    case FieldType::Bcd:
        return InvalidNumberText(text);
    case FieldType::Logical:
        return "'" + text + "' není logická hodnota (True nebo False).";
    case FieldType::Date:
    case FieldType::Timestamp:
        return "'" + text + "' není platné datum.";
    case FieldType::Time:
        return "'" + text + "' není platný čas.";
    default:
        return "'" + text + "' nelze do tohoto pole zapsat.";
    }
}

// The sum arrives as 64 bits because it is reported exactly when it does not fit 32: 2000000000 +
// 500000000 must appear as 2500000000, not as a wrapped negative number. The flag only changes the
// opening words; the caller has already added the selection felling.
std::string FellingSumTooLargeText(int64_t sum, bool withSelectionFelling) {
    return std::string(withSelectionFelling ? "Součet zadaných těžeb s těžbou výběrnou ("
                                            : "Součet zadaných těžeb (") +
           std::to_string(sum) +
           ") je mimo rozsah, který pojme hlavička LHC (-2147483648 až 2147483647); zadejte menší "
           "hodnoty.";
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

std::string ChangeNotStoredText() {
    return "Změna se neuložila.";
}

} // namespace ruxa::views_messages

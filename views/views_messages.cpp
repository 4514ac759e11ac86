#include "views/views_messages.h"

namespace ruxa {

std::string PrinterBusyText() {
    return "Tiskárna je zaneprázdněna !";
}
std::string PrinterUnavailableText() {
    return "Tisk nelze zahájit: výchozí tiskárna není dostupná.";
}
std::string InvalidNumberText(const std::string& text) {
    return "'" + text + "' není platné číslo.";
}

} // namespace ruxa

#include "render/render_messages.h"

#include "platform/dialogs.h"

namespace ruxa::render_messages {

std::string tileMemoryCriticalText() {
    return "TILE... Zoufale kritický stav paměti ... uvolněte místo na swapovacím disku!";
}

std::string tileCountText(int32_t tileCount) {
    return "TILE... Počet dlaždic " + std::to_string(tileCount);
}

std::string breakInterpretText() {
    return "Konec intepretace";
}

std::string tileProgressName() {
    return "Interpretace Bitmapových Dlaždic";
}

std::string tileProgressStartText() {
    return "Inicializace....";
}

std::string tileProgressText(int32_t n, int32_t count) {
    return "Interpretace " + std::to_string(n) + ". dlaždice z " + std::to_string(count);
}

std::string listingModifiedQuestion() {
    return "Obsah souboru byl změněn ... uložit?";
}

std::string listingTextNotFoundText(const std::string& text) {
    return "Text " + text + " Nenalezen !";
}

std::string listingAbortedLine() {
    return "***** Přerušeno uživatelem !!!!!! *****";
}

std::string listingForeignRtfText(const std::string& fileName) {
    return "Soubor " + fileName +
           " není RTF soubor tohoto programu; otevřít lze jen výpisy, které program sám uložil.";
}

std::string listingCannotReadText(const std::string& fileName) {
    return "Soubor " + fileName + " nelze přečíst.";
}

std::string listingCannotWriteText(const std::string& fileName) {
    return "Soubor " + fileName + " nelze zapsat.";
}

bool AskYesNo(const std::string& question) {
    return dialogs().askYesNo(question);
}

std::string textFileErrorText(const std::string& fileName) {
    return "Chyba zápisu do souboru " + fileName;
}

} // namespace ruxa::render_messages

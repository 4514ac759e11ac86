/*
 * Composes the Czech texts of the drawing layer afresh at each call, splicing in counts, names and
 * search texts exactly as given, and keeps nothing between calls. AskYesNo is the one function
 * with an outside effect, as it hands its question to the dialogs port and returns the answer
 * unchanged.
 */
#include "render/render_messages.h"

#include "platform/dialogs.h"

namespace ruxa::render_messages {

std::string TileMemoryCriticalText() {
    return "TILE... Zoufale kritický stav paměti ... uvolněte místo na swapovacím disku!";
}

std::string TileCountText(int32_t tileCount) {
    return "TILE... Počet dlaždic " + std::to_string(tileCount);
}

std::string BreakInterpretText() {
    return "Konec intepretace";
}

std::string TileProgressName() {
    return "Interpretace Bitmapových Dlaždic";
}

std::string TileProgressStartText() {
    return "Inicializace....";
}

// Prints n as given, without shifting it from a zero-based index: n = 3 and count = 12 read
// "Interpretace 3. dlaždice z 12".
std::string TileProgressText(int32_t n, int32_t count) {
    return "Interpretace " + std::to_string(n) + ". dlaždice z " + std::to_string(count);
}

std::string ListingModifiedQuestion() {
    return "Obsah souboru byl změněn ... uložit?";
}

std::string ListingTextNotFoundText(const std::string& text) {
    return "Text " + text + " Nenalezen !";
}

std::string ListingAbortedLine() {
    return "***** Přerušeno uživatelem !!!!!! *****";
}

std::string ListingForeignRtfText(const std::string& fileName) {
    return "Soubor " + fileName +
           " není RTF soubor tohoto programu; otevřít lze jen výpisy, které program sám uložil.";
}

std::string ListingCannotReadText(const std::string& fileName) {
    return "Soubor " + fileName + " nelze přečíst.";
}

bool AskYesNo(const std::string& question) {
    return dialogs().askYesNo(question);
}

std::string TextFileErrorText(const std::string& fileName) {
    return "Chyba zápisu do souboru " + fileName;
}

std::string AreaNotComputed() {
    return "Plochu prvku nelze spočítat, jeho hranici chybí bod. Zkontrolujte souřadnice prvku. "
           "(GetCalculatedArea Error)";
}

// The rejected text is quoted at the end, so the user sees what was typed.
std::string BadHexNumber(const std::string& text) {
    return "Neplatné šestnáctkové číslo: " + text;
}

} // namespace ruxa::render_messages

/*
 * Composes the Czech texts of the computation run as plain strings; nothing here shows a message,
 * keeps state or depends on an order of calls. The callers decide that a condition holds and pass
 * in its values, and each function only words them. Lists go through a shared comma joiner or a
 * local loop, and full paths are split into file name and folder. Texts about data that went
 * missing, changed or could not be checked end with the stop sentence taken from sources_messages,
 * so that wording has one source.
 */
#include "compute/compute_messages.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "platform/files.h"
#include "sources/sources_messages.h"

namespace ruxa::compute_messages {

namespace {
// The separator depends on the text gathered so far, not on the index: {"SM", "BK"} gives "SM,
// BK", an empty list gives an empty string, and empty items at the front leave no comma behind.
std::string joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) s += (s.empty() ? "" : ", ") + i;
    return s;
}
} // namespace

std::string RunStatus() {
    return "Probíhá výpočet";
}

// Built on RunStatus, so a change of that text carries over to both phase captions.
std::string FirstPhaseStatus() {
    return RunStatus() + " - 1. fáze";
}

std::string SecondPhaseStatus() {
    return RunStatus() + " - 2. fáze";
}

std::string BadRotation(const std::string& designation, int rotation) {
    // The sizes of these pieces are bytes, not letters, which is what reserve needs; a piece added
    // to the appends belongs in that sum too, or the string may allocate again.
    static constexpr std::string_view head = "V etáži ", middle = " je chybný údaj obmýtí = ",
                                      tail = "!!!  Prozatím se použije 100.";
    const std::string number = std::to_string(rotation);
    std::string s;
    s.reserve(head.size() + designation.size() + middle.size() + number.size() + tail.size());
    s.append(head).append(designation).append(middle).append(number).append(tail);
    return s;
}

std::string FinishingStatus() {
    return "Dokončují se finální sestavy XLS a RTF";
}

std::string NoDocumentExport(bool xls, bool rtf) {
    // Expects at least one flag to be set: with both false the last branch still names the RTF
    // outputs.
    std::string what = xls && rtf ? "Sešity XLS ani sestavy RTF" : xls ? "Sešity XLS" : "Sestavy RTF";
    return what + " nebyly zapsány: export dokumentů není v programu k dispozici.";
}

std::string UnknownSpecies(const std::vector<std::string>& abbreviations) {
    return "Číselník dřevin Cis_drev.DB neobsahuje zkratky dřevin: " + joined(abbreviations) +
           ". Jejich řádky nejsou započteny do žádné skupiny dřevin.";
}

std::string SpeciesGroupOutOfRange(const std::vector<std::string>& rows) {
    return "V číselníku dřevin Cis_drev.DB mají tyto řádky skupinu dřevin mimo rozsah 1 až 26: " +
           joined(rows) + ". Jejich řádky nejsou započteny do žádné skupiny dřevin.";
}

std::string DuringRun() {
    return "Při výpočtu";
}

std::string RunFailed(const std::string& error) {
    return "Výpočet byl přerušen chybou: " + error +
           "\nVýsledné tabulky nejsou úplné a výpočet se nezaznamenal jako provedený.";
}

std::string TablesCompleteNotRecorded(const std::string& error) {
    return "Výpočet skončil chybou: " + error +
           "\nVýsledné tabulky jsou úplné, výpočet se však nezaznamenal jako provedený.";
}

std::string RecordNotCleared(const std::string& error, bool started) {
    // The std::string around the choice is needed because both branches are character literals,
    // which + cannot join with the next literal.
    return std::string(started ? "Výpočet byl zastaven" : "Výpočet se nespustil") +
           ", záznam o vypočteném celku nelze změnit: " + error +
           "\nVýsledné tabulky i záznam předchozího výpočtu zůstaly beze změny.";
}

std::string CadastreCodeCut(int64_t code, const std::string& shown) {
    return "Plochová tabulka: kód katastrálního území " + std::to_string(code) +
           " má víc než 9 znaků, které drží její sloupec Katastr; ukazuje z něj jen „" + shown + "“.";
}

std::string HeaderSumDoesNotFit(const std::string& field, double sum, int32_t kept) {
    // "%.0f" writes the sum as whole digits without an exponent, so 2147483648.0 reads
    // "2147483648"; snprintf keeps the text within the 32 bytes, terminator included.
    char number[32];
    std::snprintf(number, sizeof number, "%.0f", sum);
    return "Hlavička LHC: součet " + std::string(number) + " se do pole " + field +
           " nevejde (celé číslo nejvýše 2147483647); pole zůstává " + std::to_string(kept) + ".";
}

std::string StoreySumDoesNotFit(const std::string& storey, int64_t sum, const std::string& column,
                                const std::vector<std::string>& tables) {
    std::string in;
    // Czech enumeration: one table gives "A", two give "A a B", three give "A, B a C". The
    // first-item test comes before the last-item test, so a single table gets no " a ".
    for (size_t i = 0; i < tables.size(); ++i)
        in += (i == 0 ? "" : i + 1 == tables.size() ? " a " : ", ") + tables[i];
    return storey + ": součet " + std::to_string(sum) + " se do sloupce " + column + " v " + in +
           " nevejde (celé číslo nejvýše 2147483647); řádky etáže v nich chybí.";
}

std::string FirstCompartmentNotLoaded(const std::vector<std::string>& lostFiles) {
    std::vector<std::string> names;
    for (const std::string& path : lostFiles) names.push_back(extractFileName(path));
    // With no lost files the bracketed part is left out, and front() is not reached on the empty
    // list. The folder is read from the first path only, so the paths must share one folder.
    const std::string which =
        lostFiles.empty() ? std::string()
                          : std::string(lostFiles.size() == 1 ? " (soubor " : " (soubory ") + joined(names) +
                                " ve složce " + extractFileDir(lostFiles.front()) + ")";
    return "Oddělení celku se nepodařilo načíst, jeho data zmizela nebo se změnila" + which + ". " +
           sources_messages::RunStoppedNotRecorded();
}

std::string DataChanged(const std::string& name, bool database) {
    // A database name goes in as given; only a file's path is split.
    const std::string which =
        database ? name : "soubor " + extractFileName(name) + " ve složce " + extractFileDir(name);
    return "Data celku se během výpočtu změnila (" + which + "). " +
           sources_messages::RunStoppedNotRecorded();
}

std::string NoForestUnit() {
    return "Není načten žádný lesní celek, výpočet nelze provést.";
}

std::string ListDuplicates(const std::vector<std::string>& duplicates) {
    std::ostringstream text;
    text << "Některé řádky seznamů mají stejný klíč. Všechny řádky jsou zachovány, tyto tabulky jsou "
            "seřazeny podle klíče bez jedinečného indexu:";
    // At most ten keys are listed, and the total follows only when some were left out: 12 keys
    // give ten lines and "... (celkem 12)", exactly ten give no closing line.
    const size_t shown = std::min<size_t>(duplicates.size(), 10);
    for (size_t i = 0; i < shown; ++i) text << "\n" << duplicates[i];
    if (duplicates.size() > shown) text << "\n... (celkem " << duplicates.size() << ")";
    return text.str();
}

std::string DataStateUnreadable(const std::string& path, const std::string& reason) {
    return "Stav souboru " + extractFileName(path) + " ve složce " + extractFileDir(path) +
           " nelze zjistit (" + reason + "). " + sources_messages::RunStoppedNotRecorded();
}

} // namespace ruxa::compute_messages

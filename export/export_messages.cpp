/*
 * Builds the Czech texts that the document export shows to the user. The functions keep no state
 * and return a new string on each call, so they may be called in any order. Texts come in two
 * shapes: whole sentences, and lower-case fragments meant to be placed inside another text. A
 * .docx fragment carries its own full stop and goes into DocxFault, while a workbook reason has
 * none and goes into WorkbookNotWritten.
 */
#include "export/export_messages.h"

#include "platform/platform_messages.h"

namespace ruxa::export_messages {

namespace {

// The captions and progress texts of the output items, in item order.
const char* const kWordItemTexts[][2] = {
    {"Tabulka 0    Titulní list", "Zapisuji tabulku 0."},
    {"Tabulka 1    Základní údaje podle kategorií lesa", "Zapisuji tabulku 1."},
    {"Tabulka 2    Základní údaje podle kategorií a věkových stupňů", "Zapisuji tabulku 2."},
    {"Tabulka 3    Základní údaje podle dřevin", "Zapisuji tabulku 3."},
    {"Tabulka 4    Základní údaje dle kategorie lesa a obmýtí", "Zapisuji tabulku 4."},
    {"Tabulka 5    Základní údaje podle hospodářských způsobů, kategorií a tvarů lesa",
     "Zapisuji tabulku 5."},
    {"Tabulka 6    Výčet zaujatých katastrálních území", "Zapisuji tabulku 6."},
    {"Tabulka 7    Těžební ukazatelé", "Zapisuji tabulku 7."},
    {"Sestava 8    Meliorační dřeviny - podíl MZD nedodržen", "Zapisuji sestavu 8."},
    {"Sestava 9    Meliorační dřeviny - podíl MZD překročen", "Zapisuji sestavu 9."},
    {"Sestava 10   Odchylky těžby obnovní - jen umístěná těžba", "Zapisuji sestavu 10."},
    {"Sestava 11  Odchylky těžby obnovní - včetně neumístěné těžby", "Zapisuji sestavu 11."},
    {"Sestava 12  Plánované zalesnění", "Zapisuji sestavu 12."},
    {"Sestava 13  Zalesnění holin", "Zapisuji sestavu 13."},
    {"Sestava 14  Vylepšení", "Zapisuji sestavu 14."},
    {"Sestava 15  Zalesnění z těžby", "Zapisuji sestavu 15."},
    {"Sestava 16  Zalesnění po dřevinách", "Zapisuji sestavu 16."},
    {"Sestava 17  Fenotypové třídy", "Zapisuji sestavu 17."},
    {"Sestava 18  Minimální rozsah výchovy do 40 let", "Zapisuji sestavu 18."},
};

} // namespace

std::string WritingDocuments() {
    return "Probíhá zápis do dokumentu Word.";
}
std::string MergingDocuments() {
    return "Spojuji tabulky do jednoho dokumentu.";
}
std::string WaitNotice() {
    return "Čekejte ! Nezasahujte do práce MS Wordu!";
}
// Worded in the future tense because the press only asks for the end; the run is still going when
// this appears.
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

// The number indexes the table directly, with no range check, so it must be 0 to 18. As the
// caption is also the settings key, a change of wording or spacing stops it matching a saved
// choice. The spaces differ between rows: three follow "Sestava 10", two follow "Sestava 11".
std::string WordItemCaption(int item) {
    return kWordItemTexts[item][0];
}
// Reads the second column of the row WordItemCaption uses, under the same 0 to 18 limit; item 8
// gives "Zapisuji sestavu 8."
std::string WordItemProgress(int item) {
    return kWordItemTexts[item][1];
}

// The leading space lets the result be appended straight to an item's text: record 5 of 120 after
// item 3 reads "Zapisuji tabulku 3. Záznam č.:5 / 120". Both numbers are printed as passed.
std::string RecordProgress(int record, int count) {
    return " Záznam č.:" + std::to_string(record) + " / " + std::to_string(count);
}

std::string ReportUnfinished() {
    return "Sestava je nedokončená.";
}

// The second line tells the user that the report still comes out, only without its summary.
std::string WrongTemplate(const std::string& templateName) {
    return "V programové složce je nesprávná šablona " + templateName + ".\r\nSestava bude bez sumáře.";
}

std::string PhenotypeTableOutdated() {
    return "Sestava Fenotypově hodnotné porosty\r\nvyžaduje nové položky. \r\nJe nutno znovu provést "
           "výpočet.";
}

// The component leads the text so that the user can tell which list is meant: "A" and "B" give "A:
// pole 'B' nebylo nalezeno."
std::string ListFieldMissing(const std::string& component, const std::string& field) {
    return component + ": pole '" + field + "' nebylo nalezeno.";
}

// The kind goes into the sentence unchanged, so the caller passes a word the user can read.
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

// The sheet is the first argument but the path comes first in the text. Both are strings, so the
// compiler does not notice a swap.
std::string BadSheetName(const std::string& sheet, const std::string& path) {
    return "Sešit " + path + " nelze zapsat: neplatný název listu \"" + sheet + "\".";
}

// The wording is kept in the platform layer. The qualified name matters: without it the function
// would call itself.
std::string WorkbookNotWritten(const std::string& path, const std::string& reason) {
    return platform_messages::WorkbookNotWritten(path, reason);
}

// This and the next three texts are reasons for WorkbookNotWritten, hence the small first letter
// and no full stop.
std::string WorkbookOutOfMemory() {
    return "nedostatek paměti";
}

std::string WorkbookScratchFileFailed() {
    return "pracovní soubor sešitu nelze vytvořit ani číst";
}

std::string WorkbookZipFailed() {
    return "komprimovaný obsah sešitu nelze zapsat";
}

// Covers a failure known only by its number; code 7 gives "chyba knihovny sešitů (kód 7)".
std::string WorkbookLibraryError(int code) {
    return "chyba knihovny sešitů (kód " + std::to_string(code) + ")";
}

// Adds no full stop, since the fragment brings one: "a.docx" with DocxNoTable(3) gives "Dokument
// a.docx: tabulka 3 neexistuje."
std::string DocxFault(const std::string& file, const std::string& what) {
    return "Dokument " + file + ": " + what;
}
// Passed as the file to DocxFault, it gives a text such as "Dokument (nový): dokument nemá tělo."
std::string DocxUnsavedName() {
    return "(nový)";
}

std::string DocxFileMissing() {
    return "soubor neexistuje.";
}

std::string DocxNotDocument() {
    return "soubor nelze otevřít jako dokument.";
}

std::string DocxContentDamaged() {
    return "poškozený obsah dokumentu.";
}

std::string DocxMainPartMissing() {
    return "chybí hlavní část dokumentu.";
}

std::string DocxMainPartNotXml() {
    return "hlavní část dokumentu není platné XML.";
}

std::string DocxNoBody() {
    return "dokument nemá tělo.";
}

// The table number is shown as passed, here and in the two texts below, with no shift between
// counting from 0 and from 1.
std::string DocxNoTable(int table) {
    return "tabulka " + std::to_string(table) + " neexistuje.";
}

std::string DocxNoRow(int table, int row) {
    return "tabulka " + std::to_string(table) + " nemá řádek " + std::to_string(row) + ".";
}

// Row comes before column: (2, 5, 3) gives "tabulka 2 nemá buňku (5, 3)."
std::string DocxNoCell(int table, int row, int column) {
    return "tabulka " + std::to_string(table) + " nemá buňku (" + std::to_string(row) + ", " +
           std::to_string(column) + ").";
}

// The quotes keep an empty name or one with spaces visible in the text.
std::string DocxNoBookmark(const std::string& bookmark) {
    return "záložka \"" + bookmark + "\" neexistuje.";
}

std::string DocxPartNotXml(const std::string& part) {
    return "část " + part + " není platné XML.";
}

// Names the remedy as well as the fault, because the user can cure it by editing the template.
std::string DocxNotesNotMerged() {
    return "poznámky pod čarou, vysvětlivky a komentáře nelze převzít do spojeného dokumentu; "
           "odstraňte je ze šablony.";
}

// Concerns a prefix bound to one namespace in the first document and to another in a later one.
// Only the prefix is named, not the two namespaces.
std::string DocxNamespaceDiffers(const std::string& prefix) {
    return "jmenný prostor \"" + prefix + "\" je určen jinak než v prvním dokumentu.";
}

// The reference's id has no relationship at all; DocxReferredPartMissing is for a reference whose
// target part is absent.
std::string DocxReferenceUnrelated(const std::string& id) {
    return "odkaz \"" + id + "\" nemá v dokumentu svůj vztah.";
}

std::string DocxRefersToItself() {
    return "dokument odkazuje sám na sebe.";
}

std::string DocxReferredPartMissing(const std::string& part) {
    return "chybí část " + part + ", na kterou dokument odkazuje.";
}

std::string DocxStylesNotXml() {
    return "styly dokumentu nejsou platné XML.";
}

std::string DocxNumberingNotXml() {
    return "číslování dokumentu není platné XML.";
}

std::string DocxPictureBulletsNotMerged() {
    return "obrázkové odrážky nelze převzít do spojeného dokumentu; odstraňte je ze šablony.";
}

// Gives no cause, unlike WorkbookNotWritten, which takes one.
std::string DocxNotWritten() {
    return "soubor nelze zapsat.";
}

} // namespace ruxa::export_messages

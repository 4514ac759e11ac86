/*
 * Builds the Czech sentences, captions and fragments that the loading code shows the user. The
 * functions keep no state and decide nothing about the load: a caller finds the condition, picks
 * the text and passes the names and numbers to put in. Some results are whole sentences, others
 * are lower-case reasons without a full stop, made to stand inside a larger sentence, and a group
 * of heads returns literals that an error text follows. Whether an argument needs its own full
 * stop therefore depends on the function that takes it in.
 */
#include "sources/sources_messages.h"

#include "platform/files.h"

namespace ruxa::sources_messages {

// The reference code stands in the text twice, as one of the two units found and as the one that
// is loaded; `other` is only reported.
std::string TwoUnitCodes(const std::string& folder, int reference, int other) {
    const std::string ref = std::to_string(reference);
    return "V adresáři " + folder + "jsou data lhc č." + ref + " i lhc č." + std::to_string(other) +
           ". Načítám pouze lhc č." + ref + " .";
}

std::string NoPlanRecordFileOpened(const std::string& folder, int unitCode) {
    return "V adresáři \"" + folder + "\" se nepodařilo otevřít žádný soubor LHP160 celku " +
           std::to_string(unitCode) + ", celek nelze načíst.";
}

// `duringRun` adds the sentence that the computation stopped and was not recorded; without a
// computation there is nothing to stop, so it is left off. `reason` stands in parentheses in
// mid-sentence and comes without a full stop.
std::string DataFileNotRead(const std::string& path, const std::string& reason, bool duringRun) {
    return "Soubor " + extractFileName(path) + " ve složce \"" + extractFileDir(path) + "\" nelze přečíst (" +
           reason + "), celek se bez jeho záznamů nenačte." +
           (duringRun ? " " + RunStoppedNotRecorded() : "");
}

// For a file that opens but does not read to its end, where DataFileNotRead is for one that cannot
// be read. `what` is a phrase for the parentheses, of the sort PlanRecordCursor::notWhole gives.
std::string DataFileNotWhole(const std::string& path, const std::string& what, bool duringRun) {
    return "Soubor " + extractFileName(path) + " ve složce \"" + extractFileDir(path) +
           "\" nelze načíst celý (" + what + "), celek se bez jeho záznamů nenačte." +
           (duringRun ? " " + RunStoppedNotRecorded() : "");
}

std::string NotCompatible() {
    return "Data nejsou kompatibilní s vun2011.";
}

// Tells a decision along with the failure: the data are taken as IS 98 without the 2000 catalogue,
// so whoever shows this has to go on with kind 4 and not kind 8.
std::string CatalogueUnreadable(const std::string& file) {
    return "Soubor " + file + " chybí nebo jej nelze přečíst, data beru jako IS 98 bez katalogu 2000.";
}

std::string TableUnreadable(const std::string& table, const std::string& why) {
    return "Tabulky zdroje dat nelze přečíst: tabulku " + table + " nelze otevřít (" + why + ").";
}

std::string NoCompartmentList() {
    return "Neumím načíst seznam oddělení.";
}

// The number is joined to the word without a space: 97 gives "vunu97", where CompartmentLoaded
// writes "vunu 97".
std::string CompartmentListCaption(int structure) {
    return "Načítám  seznam oddělení z vunu" + std::to_string(structure);
}

// The sum is printed as it comes and is not tested here, so the caller compares it with 100 first.
// A sum of 130 gives "je 130 %, víc než 100".
std::string SpeciesSharesAboveHundred(const std::string& storey, int64_t sum) {
    return storey + ": součet zastoupení dřevin (ZAST) je " + std::to_string(sum) +
           " %, víc než 100; plochy dřevin se počítají víckrát.";
}
std::string CompartmentLoaded(int structure, int number) {
    return "Z vunu " + std::to_string(structure) + " načteno oddělení " + std::to_string(number);
}

std::string UnknownLoadWay() {
    return "Nevím jak byl načten lesní celek.";
}

namespace {
// The readable name of a source kind. The kind is the detected value the unit holds, so the name
// is looked up here rather than chosen by the caller; "žádný zdroj" for a kind without one.
std::string KindName(int kind) {
    // The numbers are the DataKind values of source_kinds.h written out, so a renumbering there
    // has to be repeated here. Kinds 6 and 7 have no case and take the default, as does a number
    // outside the enum.
    switch (kind) {
    case 0:
        return "záznamy LHP po 160 znacích";
    case 1:
        return "databáze VUN 97";
    case 2:
        return "databáze VUN 98";
    case 3:
        return "soubory IS 97";
    case 4:
        return "soubory IS 98";
    case 5:
        return "databáze LHP (ALIAS)";
    case 8:
        return "soubory IS 98 (katalog 2000)";
    case 9:
        return "databáze Oracle";
    default:
        return "žádný zdroj";
    }
}
} // namespace

// Names what was recognised although no loader reads it: kind 3 gives "Zdroj dat (soubory IS 97)",
// and a kind without a name gives "Zdroj dat (žádný zdroj)".
std::string NoLoaderForKind(int kind) {
    return "Zdroj dat (" + KindName(kind) + ") tato verze programu zatím neumí načíst, nic se nenačte.";
}

std::string ChooserCaption() {
    return "Vyhledávání souboru";
}

std::string DetectionCaption() {
    return "Obecné hledání";
}

std::string NewFolderCaption() {
    return "Vyhledání řetězce";
}

std::string NewFolderPrompt() {
    return "Zadej název nového adresáře:";
}

std::string OverwriteCaption() {
    return "Dotaz na přepsání zdroje";
}

// The statement of a two-part question; OverwriteLine2 asks it and makes no sense without this
// line before it.
std::string OverwriteLine1(const std::string& folder) {
    return "Adresář " + folder + " už obsahuje .DB soubory.";
}

std::string OverwriteLine2() {
    return "Mám je přepsat ?";
}

std::string PhsChooserCaption() {
    return "U nově založeného zdroje chybí adresář PHS. Vyhledej PHS";
}

std::string FolderNotCreated(const std::string& folder) {
    return "Adresář " + folder + " nelze vytvořit.";
}

// Says that the unit is not loaded, so it fits a table the load cannot do without.
// CodeListTablesNotUsed is for tables whose absence lets the load go on.
std::string FieldDataTableNotOpened(const std::string& table, const std::string& error) {
    return "Nelze otevřít tabulku " + table + " (" + error + "). Lesní celek se nenačte.";
}

std::string CodeListTablesNotUsed(const std::vector<std::string>& tables) {
    std::string text = "Tyto tabulky číselníků nelze otevřít, lesní celek se načte bez nich:";
    // The line break goes before the name, so the text does not end in an empty line. An empty
    // list leaves the bare heading, so there should be something to list.
    for (const std::string& t : tables) text += "\n" + t;
    return text;
}

std::string CodeListTableNotOpened(const std::string& file, const std::string& why) {
    return file + " (" + why + ")";
}

// Shared by DataFileNotRead, DataFileNotWhole and StandRecordsMissing, which put the separating
// space before it themselves. A change of wording here reaches those three messages too.
std::string RunStoppedNotRecorded() {
    return "Výpočet byl zastaven a nezaznamenal se jako provedený.";
}

// A reason, not a sentence: lower case and no full stop, like TableFileMissing, so that it fits
// the parentheses of a text such as TableUnreadable.
std::string TableFileDamaged() {
    return "soubor je poškozený";
}

std::string TableFileMissing() {
    return "soubor chybí";
}

// Joins two facts into one reason: the table is absent, and it could not be made in the folder
// either. `reason` ends the text and no full stop follows it, so the surrounding sentence has to
// close it.
std::string TableFileMissingNotMade(const std::string& folder, const std::string& reason) {
    return "soubor chybí a do složky " + folder + " jej nelze zapsat: " + reason;
}

// The load goes on here, only without the lacking columns; UpgradeFailed is the case in which the
// unit is not loaded. `tables` is one text with the names already joined.
std::string TablesWithSecondaryIndexes(const std::string& tables) {
    return "Tabulky " + tables +
           " mají vedlejší indexy programu Vantor a zůstaly beze změny; chybějící sloupce se nenačtou.";
}
std::string WorkTableNotCreated(const std::string& file) {
    return "nemuzu vytvorit tabulku \"" + file + "\"";
}

std::string FolderDialogCaption97() {
    return "Vyhledej adresář dat vunu97.";
}

std::string FolderNotChosen97() {
    return "Neuspěšné otevření souboru s údaji.";
}

// At least one of the two lists must be non-empty, or nothing follows the colon. Both are texts
// with the names already joined.
std::string DeclaredFieldsLacking97(const std::string& table, const std::string& missing,
                                    const std::string& mistyped) {
    std::string why;
    if (!missing.empty()) why = "chybí sloupce " + missing;
    // With missing "A, B" and mistyped "C" the reason reads "chybí sloupce A, B, nevhodný typ
    // sloupců C"; the comma appears only when the first part is there. The std::string() is needed
    // because the conditional gives a const char*, and two pointers cannot be added.
    if (!mistyped.empty()) why += (why.empty() ? "" : ", ") + std::string("nevhodný typ sloupců ") + mistyped;
    return "Tabulku " + table + " nelze otevřít: " + why + ". Lesní celek se nenačte.";
}

std::string FillNonForestUse97() {
    return "V tabulce bezlesí vyplňte kolonku Vyuziti. Použijte program Vantor.";
}

std::string FillOtherLandUse97() {
    return "V tabulce jiné vyplňte kolonku Vyuziti.Použijte program Vantor.";
}

std::string FillOtherLandCategory97() {
    return "V tabulce jiné vyplňte kolonku Katgorie. Použijte program Vantor.";
}

std::string FillOtherAreaUse97() {
    return "V tabulce ostatní vyplňte kolonku Vyuziti. Použijte program Vantor.";
}

std::string CompartmentInTwoBlocks(const std::string& oddeleni, const std::string& folder,
                                   const std::string& recorded) {
    return "Oddeleni " + oddeleni + " je zároveň v bloku " + folder + " i v bloku " + recorded;
}
std::string BlockTableUnreadable() {
    return "Nelze otevrit P0110.";
}
std::string MapBlockGroupsFailed(const std::string& table, const std::string& error) {
    return "Chyba při načítání skupin z mapového bloku \"" + table + "\": " + error;
}

std::string ConditionNotEvaluated(const std::string& condition) {
    return "Nedokážu vyhodnotit podminku \"" + condition + "\".";
}
std::string OlhTableNotOpened() {
    return "Nelze otevřít tabulku OLH";
}
// Level 1 asks for the list of administrations; every other value, not just 2, asks for the list
// of ranger districts.
std::string FillOrgLevelTable(int level) {
    return level == 1 ? "Zapiš čiselník správ( lesních závodů )." : "Zapiš čiselník revírů";
}

std::string TableValueRefused(const std::string& value, const std::string& field) {
    return "Hodnotu \"" + value + "\" nelze zapsat do pole " + field + ".";
}

std::string TableKeyTaken(const std::string& key) {
    return "Kód \"" + key + "\" už v tabulce je. Zadejte jiný.";
}

// Says that the row was not stored. TableRowIncomplete promises that the row will be stored once
// the field is filled in, so the choice between them must follow what the table really does with
// the row.
std::string TableRowWithoutKey(const std::string& fields) {
    return "Řádek bez vyplněného pole " + fields + " nebyl uložen.";
}

std::string TableRowIncomplete(const std::string& fields) {
    return "Řádek bez vyplněného pole " + fields + " zatím není uložen; uloží se, až pole vyplníte.";
}

// Tells the user whose rows stand: the other program's stay in the file and those typed in this
// window are not merged in. TableRowsNotStored is the text for a write that could not be made.
std::string TableRowsNotStoredChangedElsewhere(const std::string& file) {
    return "Tabulku " + file +
           " mezitím změnil jiný program. Řádky zapsané v tomto okně se do ní neuložily, seznam zůstává "
           "tak, jak jej zapsal ten program.";
}

// An empty `reason` gives "nelze zapsat."; a given one follows a colon and gets its full stop
// here, so it comes without one. A non-empty `onDisk` replaces the sentence that the program
// discarded the rows, so it has to be a whole sentence that says what became of them.
std::string TableRowsNotStored(const std::string& file, const std::string& reason,
                               const std::string& onDisk) {
    return "Tabulku " + file + " nelze zapsat" + (reason.empty() ? "." : ": " + reason + ".") + " " +
           (onDisk.empty() ? "Řádky zapsané v tomto okně se do ní neuložily a program je zahodil." : onDisk);
}

// The pronoun "ní" needs a table named earlier in the sentence, as TableRowsNotStored does before
// its `reason`.
std::string TableWrittenElsewhereNow() {
    return "právě do ní zapisuje jiný program";
}

std::string TempFolderNotCreated(const std::string& pattern) {
    return "Nelze vytvořit dočasnou složku " + pattern;
}
std::string TableInUse(const std::string& file) {
    return "Tabulku " + file + " právě používá jiný program";
}
// `error` must not be null, because appending a C string to a std::string reads it up to its
// closing zero. The same holds for the pointers given to HeaderColumnMissing, CompartmentNotLoaded
// and CodeListsReadFailed.
std::string UpgradeFailed(const std::string& tables, const char* error) {
    return "Tabulky " + tables + " nelze doplnit o chybějící sloupce (" + error +
           "). Tabulky zůstaly beze změny, lesní celek se nenačte.";
}

std::string HeaderReadFailed(const std::string& error) {
    return "Chyba při načítání hlavičky LHC : " + error;
}
std::string HeaderWriteFailed(const std::string& error) {
    return "Chyba při ukládání hlavičky LHC : " + error;
}
// `value` is the text as found, since it did not read as a number. The quotation marks make an
// empty or blank value visible: "je „“".
std::string HeaderValueNotInteger(const std::string& file, const std::string& column,
                                  const std::string& value) {
    return "Ve sloupci " + column + " tabulky " + file + " je „" + value +
           "“, což není celé číslo. Lesní celek se nenačte.";
}
// `why` stands between two sentences, so it has to be a whole one with its full stop.
// HeaderColumnMissing ends that way, while HeaderWriteFailed ends with the bare error text.
std::string HeaderTotalsNotWritten(const std::string& why) {
    return "Souhrnné údaje výpočtu se do hlavičky LHC nezapsaly. " + why +
           " Po odstranění příčiny proveďte výpočet znovu.";
}
std::string LhoNotAddedForIndexes() {
    return "Tabulka LHC má sekundární indexy, sloupec LHO se do ní nepřidá a neukládá.";
}
std::string LhoNotAdded(const std::string& reason) {
    return "Nejde přidat LHO do tabulky LHC : " + reason;
}
// Speaks of a header that was not stored whole, for the lack of one column; HeaderWriteFailed is
// for an error raised by the saving itself.
std::string HeaderColumnMissing(const char* column) {
    return "Hlavička LHC se neuložila celá: v tabulce LHC chybí sloupec " + std::string(column) + ".";
}
std::string CompartmentNotLoaded(const std::string& compartment, const char* error) {
    return "Oddělení " + compartment + " se nenačetlo: " + error;
}

std::string DuringLoad() {
    return "Při načítání dat";
}
// `count` is how many messages occurred and `listed` how many are shown. With 5 and 5 the line
// ends in a plain colon; with 40 and 10 it adds that the first of each kind are given, so a cut
// list is not taken for a full one. `during` opens the sentence and needs its capital, as in
// DuringLoad.
std::string LoadMessagesHead(std::string_view during, size_t count, size_t listed) {
    std::string text = std::string(during) + " se vyskytlo " + std::to_string(count) + " hlášení";
    text += count > listed ? ", z každého druhu jsou uvedena první:" : ":";
    return text;
}
// Does not compare the two numbers, so it belongs where `count` is the larger: 40 and 10 give
// "celkem 40, uvedeno je prvních 10".
std::string KindListedInPart(size_t count, size_t listed) {
    return "Hlášení tohoto druhu je celkem " + std::to_string(count) + ", uvedeno je prvních " +
           std::to_string(listed) + ".";
}

// This head and those down to SpecialStatusReadFailed return string literals, so the pointer stays
// valid for the whole run and is not to be freed. They end in " : ", so the error text can be
// appended directly.
const char* CategoryReadFailed() {
    return "Chyba při načítání kategorie : ";
}
const char* NonForestReadFailed() {
    return "Chyba při načítání bezlesí : ";
}
const char* OtherLandReadFailed() {
    return "Chyba při načítání jiného pozemku : ";
}
const char* OtherAreaReadFailed() {
    return "Chyba při načítání ostatní plochy : ";
}
const char* AfforestationReadFailed() {
    return "Chyba při načítání zalesnění : ";
}
const char* SpeciesReadFailed() {
    return "Chyba při načítání dřeviny : ";
}
const char* TendingReadFailed() {
    return "Chyba při načítání těžby výchovné : ";
}
const char* FellingReadFailed() {
    return "Chyba při načítání těžby obnovní : ";
}
const char* DamageReadFailed() {
    return "Chyba při načítání poškození : ";
}
const char* SpecialStatusReadFailed() {
    return "Chyba při načítání ZvlSt : ";
}
// Reports two things in one text, the marker and then the designation, each after the same head.
// The second head is written out, so a new wording in AfforestationReadFailed has to be repeated
// here.
std::string AfforestationMarkerFailed(const std::string& marker, const std::string& designation) {
    return std::string(AfforestationReadFailed()) + marker +
           "; Chyba při načítání zalesnění : " + designation;
}

// `byId` tells what `row` counts: true gives "ID 15", the table's own key, false gives "záznam
// 15", a record number. The full stop is added here, so `entry` comes without one, in the shape
// ColumnValue makes.
std::string ValueOutOfRange(const std::string& table, bool byId, int64_t row, const std::string& entry) {
    return "Tabulka " + table + ", " + (byId ? "ID " : "záznam ") + std::to_string(row) +
           ": hodnota je mimo rozsah svého údaje, není načtena: " + entry + ".";
}
// The earlier row wins: the text says that this row and what lies under it are left out. `byId`
// and `row` work as in ValueOutOfRange.
std::string CompartmentRepeated(const std::string& table, bool byId, int64_t row, const std::string& number) {
    return "Tabulka " + table + ", " + (byId ? "ID " : "záznam ") + std::to_string(row) + ": oddělení " +
           number + " je už načteno z dřívějšího řádku, tento řádek a vše pod ním se nenačte.";
}
std::string ColumnValue(const std::string& column, const std::string& value) {
    return column + " „" + value + "“";
}
std::string IdUnreadable() {
    return "ID nelze přečíst";
}
// Adds to the words of NotCompatible what the user has to do, namely convert the data.
std::string NotCompatible2011() {
    return "Data nejsou kompatibilní s vun2011. Je třeba provést konverzi.";
}
std::string FellingSpeciesMissing97(const std::string& designation) {
    return designation + "chybí v TO dřevina . Zruš TO a navrhni jej znovu.";
}
std::string FellingSpeciesMissing(const std::string& designation) {
    return designation + " chybí v TO dřevina. Zruš TO a navrhni jej znovu.";
}

std::string WrongNonForestDesignation(const std::string& designation) {
    return designation + " vyskytuje se chybné označení bezlesi.";
}
// Like the other duplicate reports below, begins with the place, so that the planner can find it.
// The space after it is part of the literal, so the designation is passed without one at its end.
std::string DuplicateSpecies(const std::string& designation) {
    return designation + " vyskytuje se duplicitní drevina.";
}
std::string DuplicateDamage(const std::string& designation) {
    return designation + " vyskytuje se duplicitní označení poškození.";
}
std::string DuplicateStorey(const std::string& designation) {
    return designation + " vyskytuje se duplicitní označení etáže.";
}
std::string DuplicateAfforestation(const std::string& designation) {
    return designation + " vyskytuje se duplicitní drevina k zalesnění.";
}
// Takes the stand and the category code apart and builds the place itself: stand "12A" with code
// "10" gives "12A KTG:"10"". DuplicateCategory expects one designation that already says both.
std::string DuplicateCategory97(const std::string& stand, const std::string& code) {
    return stand + " KTG:\"" + code + "\" vyskytuje se duplicitní označení kategorie v překryvu.";
}
std::string DuplicateCategory(const std::string& designation) {
    return designation + " vyskytuje se duplicitní označení kategorie v překryvu.";
}
std::string DuplicateGroup(const std::string& designation) {
    return designation + " vyskytuje se duplicitní označení porostní skupiny.";
}
std::string DuplicateStand(const std::string& designation) {
    return designation + " vyskytuje se duplicitní označení porostu.";
}
// The duplicate is the code, quoted at the end; the stand only tells where it was found.
std::string DuplicateSpecialStatus(const std::string& stand, const std::string& code) {
    return stand + " vyskytuje se duplicitní označení násobného zvl. statutu \"" + code + "\"";
}
std::string GroupItemsUnreadable(const std::string& stand, const std::string& row) {
    return "Nemohu nacist polozky skupiny " + stand + " " + row;
}

std::string CodeListsReadFailed(const char* error) {
    return std::string("Chyba při načítání číselníků : ") + error;
}
std::string SelectCellFailed(const std::string& grid, int step, const std::string& info) {
    return " V SelectCell " + grid + " je chyba číslo " + std::to_string(step) + " hláška:" + info;
}
std::string ControlNotWinControl(const std::string& control) {
    return "Nastavovaná kontrola \"" + control + "\" neni typu TWinControl";
}

std::string FolderMissing(const std::string& folder) {
    return "Adresář ISHÚL \"" + folder + "\" neexistuje.";
}

// For a folder that exists but lacks the file; FolderMissing covers the folder itself. The closing
// sentence about the stopped computation is added without a condition, unlike in DataFileNotRead,
// so the text suits a computation and not a plain load.
std::string StandRecordsMissing(const std::string& folder) {
    return "V adresáři ISHÚL \"" + folder + "\" chybí soubor PP.FST, nenačte se žádné oddělení. " +
           RunStoppedNotRecorded();
}

std::string LoadingCompartment(int number) {
    return "Z IS HÚL načítám oddělení " + std::to_string(number);
}

std::string IndexCaption() {
    return "Načítám seznam oddělení v ISHUL";
}

std::string MergeCaption(int number) {
    return "Načítám  z ISHUL98 oddělení " + std::to_string(number);
}

// The limit itself is already refused, as "není menší než" says: with a limit of 1000, number 1000
// is reported and 999 is not. The comparison is the caller's.
std::string CompartmentOutOfRange(const std::string& file, int line, int number, int limit) {
    return "Soubor " + file + ", řádek " + std::to_string(line) + ": číslo oddělení " +
           std::to_string(number) + " není menší než " + std::to_string(limit) +
           ". Záznamy tohoto oddělení nejsou načteny.";
}

// `named` may hold just the first of the numbers, while `count` is how many there are in all;
// `line` is where the first of them stands.
std::string CompartmentsOutOfRange(const std::string& file, int line, const std::vector<int32_t>& named,
                                   size_t count, int limit) {
    // A single number gets the sentence in the singular. The test for an empty list has to come
    // before front(), which is undefined on an empty vector.
    if (count == 1 && !named.empty()) return CompartmentOutOfRange(file, line, named.front(), limit);
    std::string numbers;
    for (int32_t n : named) numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
    // With 1001 and 1002 named and a count of 5 the list reads "1001, 1002, …"; the total stands
    // elsewhere in the sentence.
    if (count > named.size()) numbers += ", …";
    return "Soubor " + file + ", od řádku " + std::to_string(line) + ": čísla " + std::to_string(count) +
           " oddělení (" + numbers + ") nejsou menší než " + std::to_string(limit) +
           ". Záznamy těchto oddělení nejsou načteny.";
}

// A warning, not a refusal: it promises that the compartment is still loaded once with all its
// records, so the loader has to gather records that lie apart. Number 7 after an earlier 9 gives
// "oddělení 7 následuje po oddělení 9".
std::string CompartmentOutOfOrder(const std::string& file, int line, int number, int earlier) {
    return "Soubor " + file + ", řádek " + std::to_string(line) + ": oddělení " + std::to_string(number) +
           " následuje po oddělení " + std::to_string(earlier) +
           ". Záznamy souboru nejsou seřazeny podle oddělení nebo je některý záznam zkrácený; "
           "každé oddělení se přesto načte jednou, se všemi svými záznamy.";
}

namespace {
// "Soubor X ve složce Y: <what>: 7, 9." with the first numbers and, past them, the count.
std::string compartmentsOfFile(const std::string& path, const char* what, const std::vector<int32_t>& named,
                               size_t count) {
    std::string numbers;
    for (int32_t n : named) numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
    // The total joins the list because the sentence has no other place for it: 7 and 9 with a
    // count of 12 give "7, 9, … (celkem 12)", with a count of 2 just "7, 9".
    if (count > named.size()) numbers += ", … (celkem " + std::to_string(count) + ")";
    return "Soubor " + extractFileName(path) + " ve složce " + extractFileDir(path) + ": " + what + ": " +
           numbers + ".";
}
} // namespace

// Nothing of these compartments was taken from the file, whereas CompartmentsLoadedInPart is for
// those of which some records were. The phrase carries no colon, since compartmentsOfFile sets one
// on either side of it.
std::string CompartmentsNotLoadedFromFile(const std::string& path, const std::vector<int32_t>& named,
                                          size_t count) {
    return compartmentsOfFile(path, "záznamy těchto oddělení nebyly načteny", named, count);
}

std::string CompartmentsLoadedInPart(const std::string& path, const std::vector<int32_t>& named,
                                     size_t count) {
    return compartmentsOfFile(path, "záznamy těchto oddělení byly načteny jen zčásti", named, count);
}

// The texts from here to LoadingJP come in pairs, and the verb alone, "nastavuju" or "načítám",
// tells the two steps of a pair apart.
std::string SettingPP(const std::string& values) {
    return "Z IS HÚL nastavuju PP \"" + values;
}
std::string LoadingPP(const std::string& values) {
    return "Z IS HÚL načítám PP \"" + values;
}
std::string SettingBZL(const std::string& values) {
    return "Z IS HÚL nastavuju BZL\"" + values;
}
std::string LoadingBZL(const std::string& values) {
    return "Z IS HÚL načítám BZL\"" + values;
}
std::string SettingJP(const std::string& values) {
    return "Z IS HÚL nastavuju JINY POZ \"" + values;
}
std::string LoadingJP(const std::string& values) {
    return "Z IS HÚL načítám JINY POZ \"" + values;
}

// The method's name is part of the literal, so renaming the method does not change this text;
// `mark` closes it as a bare number.
std::string ReadOnlySwitchFailed(int mark) {
    return "Pozor v TStringGridMuj.SetPouzeCteni  " + std::to_string(mark);
}

} // namespace ruxa::sources_messages

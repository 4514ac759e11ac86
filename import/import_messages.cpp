/*
 * Composes the Czech texts that the database windows, the loaders, the maintenance commands and
 * the file readers show or log. The functions keep no state: they join their arguments into fixed
 * wording and return the result, and showing it is left to the caller. Some results are whole
 * sentences, others are pieces such as a reason, a row label or a list entry, which have to be
 * passed into another function here to become a sentence. Small helpers hold the shapes that
 * several messages share, so a change in one of them changes all the messages built on it.
 */
#include "import/import_messages.h"

#include "framework/framework_messages.h"
#include "platform/text.h"
#include "sources/sources_messages.h"

namespace ruxa::import_messages {

namespace {
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}
// The head has to end with the first column name and a blank, the tail has to begin with a blank.
// CopyKeyExists("12", "3") gives: Nelze zkopírovat. LHC_KOD "12", LHC_KOD_ID "3" již existuje.
// Zadej znovu.
std::string keyMessage(const char* head, const std::string& kod, const std::string& id, const char* tail) {
    return std::string(head) + "\"" + kod + "\", LHC_KOD_ID \"" + id + "\"" + tail;
}
// Puts the driver's own words last, after a sentence that introduces them. With no driver text the
// message stays as it was, so callers can pass an empty one without a test.
std::string withDriverText(std::string text, const std::string& driverText) {
    return driverText.empty() ? text : text + " Ovladač databáze hlásí: " + driverText;
}
} // namespace

std::string LoginCaption() {
    return "Vyběr database LHP :";
}

std::string PasswordPrompt(const std::string& userName) {
    return "Heslo uživatele " + userName + ":";
}

std::string ConnectRetry() {
    return "Databázi nelze připojit. Zkuste to znovu.";
}

// The flag tells whose words the reason is. A driver's text gets the introducing sentence; the
// program's own reason follows directly and so has to be a full sentence itself.
std::string ConnectFailed(const std::string& reason, bool byDriver) {
    return byDriver ? withDriverText(ConnectRetry(), reason) : ConnectRetry() + " " + reason;
}

std::string ListNotOpened() {
    return "Databáze LHC nebude otevřena.";
}

std::string UnitListFailed(const std::string& error) {
    return "Seznam LHC nelze načíst: " + error;
}

std::string DriverMissing(const std::string& driver) {
    return "Ovladač databáze " + driver + " není k dispozici.";
}

std::string DatabaseFileMissing(const std::string& path) {
    return "Soubor databáze \"" + path + "\" neexistuje.";
}

std::string UnknownDatabaseError() {
    return "Neznámá chyba databáze.";
}

std::string FieldNotFound(const std::string& table, const std::string& column) {
    return "Tabulka " + table + ": pole " + column + " nenalezeno.";
}

// A label without a full stop, to be passed as the row of the texts below, which put their colon
// right after it. With the key from DatabaseKeyPart("ODD", "12") it reads: Tabulka POROST (ODD
// 12).
std::string DatabaseRow(const std::string& table, const std::string& key) {
    return "Tabulka " + table + " (" + key + ")";
}

std::string DatabaseKeyPart(const std::string& column, const std::string& value) {
    return column + " " + value;
}

// The entry closes the sentence and gets its full stop here, so it must come without one;
// BadValueEntry() makes entries of that shape.
std::string DatabaseValueOutOfRange(const std::string& row, const std::string& entry) {
    return row + ": hodnota je mimo rozsah svého údaje, není načtena: " + entry + ".";
}

// Differs from the text above in the cause: there the value is a number beyond the range, here it
// cannot be taken as a fitting number.
std::string DatabaseValueNotNumber(const std::string& row, const std::string& entry) {
    return row + ": hodnota není číslo, které údaj pojme, není načtena: " + entry + ".";
}

// The row read first wins; the repeated one is left out.
std::string DatabaseRowRepeated(const std::string& row) {
    return row + ": řádek se stejným klíčem už je načten, tento se nenačte.";
}

namespace {
// "<lead>." or "<lead>: <reason>." (a reason that ends with a full stop keeps its own).
std::string ledBy(const std::string& lead, const std::string& reason) {
    if (reason.empty()) return lead + ".";
    // Reading the last character is allowed because an empty reason has already returned above.
    return lead + ": " + reason + (reason.back() == '.' ? "" : ".");
}
} // namespace

// The order is fixed: the failure with its reason, then the sentence about a stopped run if there
// was one, and the driver's words at the end.
std::string LoadFailed(const std::string& reason, const std::string& driverText, bool duringRun) {
    const std::string text = ledBy("Oddělení nebylo načteno", reason);
    return withDriverText(duringRun ? text + " " + sources_messages::RunStoppedNotRecorded() : text,
                          driverText);
}

// A reason for ledBy(), hence the small first letter and no full stop.
// LoadFailed(DatabaseLocked(false), "", false) reads: Oddělení nebylo načteno: databázi právě drží
// zamčenou jiný program nebo jiné spojení. The other case names this program's own transfer
// window, because there the user can end the lock himself.
std::string DatabaseLocked(bool byKeptTransaction) {
    return byKeptTransaction ? "databázi drží zamčenou neukončená transakce okna Výběry tohoto programu, "
                               "kterou je nutno nejdřív ukončit (zavřením okna Výběry)"
                             : "databázi právě drží zamčenou jiný program nebo jiné spojení";
}

// Also a reason without capital or full stop, to be led by one of the failure texts.
std::string TableNotInDatabase(const std::string& table) {
    return "v databázi chybí tabulka " + table;
}

// The broken connection is itself the reason, so this text takes none and does not go through
// ledBy(). The rest has the same order as LoadFailed().
std::string ConnectionBroken(const std::string& driverText, bool duringRun) {
    const std::string text = "Spojení s databází se přerušilo, oddělení nebylo načteno.";
    return withDriverText(duringRun ? text + " " + sources_messages::RunStoppedNotRecorded() : text,
                          driverText);
}

// The long form for a message; it also tells the user to close the window. StatusConnectionLost()
// is the short form for the status line.
std::string TransferConnectionLost() {
    return "Spojení okna s databází se přerušilo. Nedokončené výběry a přenosy tohoto okna (jeho neukončená "
           "transakce) se neuložily. Okno zavřete.";
}

std::string StatusConnectionLost() {
    return "Spojení s databází se přerušilo, nic z neukončené transakce okna se neuložilo.";
}

// Built like LoadFailed(), but without the sentence about a stopped run.
std::string HeaderNotRead(const std::string& reason, const std::string& driverText) {
    return withDriverText(ledBy("Hlavička LHC nebyla načtena", reason), driverText);
}

std::string NoUnitInDatabase() {
    return "Databáze LHP neobsahuje žádné LHC, nic se nenačte.";
}

// Names the second key LHC_ID, the column the enterprise unit list uses, and not LHC_KOD_ID as in
// keyMessage().
std::string EnterpriseUnitMissing(const std::string& lhcKod, const std::string& lhcId) {
    return "LHC " + lhcKod + " (LHC_ID " + lhcId + ") v databázi není, nic se nenačte.";
}

// This name and the next are noun phrases with a small first letter, made to stand inside a
// sentence such as ConnectionInUse().
std::string PlanDatabaseName() {
    return "databáze LHP";
}

std::string EnterpriseDatabaseName() {
    return "databáze Qst státního podniku";
}

std::string EnterpriseNotOpened() {
    return "Databáze Qst nebude otevřena.";
}

std::string ConnectionInUse(const std::string& name) {
    return "Spojení " + name + " je již otevřeno.";
}

std::string StatusLoggedIn() {
    return "Přihašení do databáze";
}

std::string StatusOpeningList() {
    return "Otvírám tabulku QuLHC";
}

std::string StatusListReady() {
    return "Tabulka LHC nastavena.";
}

std::string StatusClosingCommit() {
    return "Zavíráni tabulky commit";
}

std::string StatusClosed() {
    return "Tabulky zavřeny";
}

std::string StatusBeforeLinks() {
    return "Před nastavením vazeb";
}

std::string StatusHeaderRead() {
    return "Z IDC načteny polozky LHC ";
}

std::string CannotOpenRecordFile(const std::string& path) {
    return "Nemohu otevřít soubor LHP160 " + quoted(path);
}
std::string CannotOpenDescriptionFile(const std::string& path) {
    return "Nemohu otevřít textový soubor " + quoted(path);
}
// Tells the consequence as well: the stands after the point where the descriptions ran out are
// loaded, but without texts.
std::string ShortDescriptionFile(const std::string& path) {
    return "Nešel načíst popis file " + quoted(path) +
           ": popisný soubor má méně záznamů, než je dílců v souboru LHP160; další porosty zůstanou bez "
           "textů.";
}
std::string ReaderStepFailed(int stage) {
    return "chyba TUnivStareLHP.Next " + std::to_string(stage);
}

std::string LoadingCompartment(const std::string& d7) {
    return "Z lhp načítám oddělení " + d7;
}
std::string LoadingStand(const std::string& designation) {
    return "Z lhp načítám porost   " + designation;
}
std::string LoadingStandGroup(const std::string& designation) {
    return "Z lhp načítám porSkup    " + designation;
}
std::string LoadingStorey(const std::string& designation) {
    return "Z lhp načítám etáž      " + designation;
}
std::string LoadingSpecies(const std::string& designation) {
    return "Z lhp načítám drevinu  " + designation;
}
std::string LoadingAfforestation(const std::string& designation) {
    return "Z lhp načítám zalesnění  " + designation;
}
// The number of the pair stands directly before the word: pair 2 of "12A" gives: Z lhp načítám
// 2.poskozeni  12A.
std::string LoadingDamage(int pair, const std::string& designation) {
    return "Z lhp načítám " + std::to_string(pair) + ".poskozeni  " + designation;
}

// Begins with a blank, as do several texts below, so that it can be joined to a text before it
// without a separator.
std::string SubCompartmentFailed() {
    return " Bacha Bacha";
}
std::string RepeatedSubCompartment() {
    return "nelze přidat stejný dílec";
}
std::string StandNotCreated() {
    return " bacha tvorba dilec NactiPorost_LHP";
}
std::string StandMissing() {
    return " bacha porost je nil";
}
std::string StandTextsFailed() {
    return " bacha plnění textu dle TLH.";
}
std::string StandFailed() {
    return " bacha plnění NactiPorost_LHP";
}
std::string StandLoopFailed() {
    return " bacha cyklus NactiPorost_LHP";
}
// The value d16 follows the full stop directly, with no blank between them.
std::string DuplicateStandGroup(const std::string& stand, const std::string& d16) {
    return stand + " vyskytuje se duplicitní označení porostní skupiny." + d16;
}
std::string StandGroupFailed() {
    return " bacha NactiEtazSkupina";
}
// The stage number is the only part that tells one failure from another, for example chyb=3.
std::string SpeciesFailed(int stage) {
    return " bacha NactiDrevinaZalesneni chyb=" + std::to_string(stage);
}

std::string UnitHeaderNotCompleted() {
    return "Nebudou načteny položky LHP_OD,LHP_DO,LHC_NAZ z číselníku LHC";
}

std::string KeyInvalid() {
    return "Zadání není v pořádku.";
}

// askNewKey() receives this function and RenumberKeyExists() through one pointer type, so both
// have to keep the same two string parameters and the same result.
std::string CopyKeyExists(const std::string& kod, const std::string& id) {
    return keyMessage("Nelze zkopírovat. LHC_KOD ", kod, id, " již existuje. Zadej znovu.");
}

std::string RenumberKeyExists(const std::string& kod, const std::string& id) {
    return keyMessage("Nelze přejmenovat. LHC_KOD ", kod, id, " již existuje. Zadej znovu.");
}

// The opposite condition to the two above: here the key must already exist, because it names the
// unit that is copied into.
std::string DestinationMissing(const std::string& kod, const std::string& id) {
    return keyMessage("Nelze zkopírovat. LHC_KOD ", kod, id, " neexistuje. Zadej znovu.");
}

// First line of the deletion question, for example: LHC_KOD:12 ID:3  Les. The second line below
// completes the sentence, so the two have to be shown together.
std::string DeleteQuestion(const std::string& kod, const std::string& id, const std::string& name) {
    return "LHC_KOD:" + kod + " ID:" + id + "  " + name;
}

std::string DeleteQuestionLine2() {
    return "bude nenávratně smazán (bez možnosti rollbacku). Mám to opravdu učinit ?";
}

std::string StatusDeletingRows(const std::string& kod, const std::string& id, const std::string& name,
                               const std::string& table) {
    std::string text = "Mazání řádků LHC " + kod + "*" + name;
    // For this one table the text also carries the second key. With "12", "3" and "Les" it begins:
    // Mazání řádků LHC 12*Les 3; for another table the 3 is missing.
    if (table == "DREVINA") text += " " + id;
    return text + " v tabulce  " + table + " ";
}

std::string StatusRowsDeleted() {
    return "Mazání řádků LHC provedeno ";
}

std::string StatusDeletingUnitRow() {
    return "Mažu řádek tabulky LHC";
}

std::string StatusRefreshingList() {
    return "obnovuji seznam lhc";
}

std::string StatusUnitDeleted() {
    return "LHC smazáno";
}

// The text promises that nothing of the command remains, so it fits only where the work has been
// undone as a whole.
std::string CommandRolledBack(const std::string& error) {
    return "Příkaz se nepodařil, všechny jeho změny byly vráceny zpět: " + error;
}

std::string StatusCopyingUnitRow() {
    return "Kopíruju řádek LHC";
}

std::string StatusCopyingTable(const std::string& table) {
    return "Kopíruju tabulku " + table;
}

std::string StatusUnitCopied() {
    return "Hotovo - zkopírováno LHC";
}

// One failed row is enough for the whole copy to be taken back; the count says how many there
// were, and the listing shows which.
std::string UnitCopyRolledBack(int failed) {
    return "LHC nebylo zkopírováno: " + std::to_string(failed) +
           " řádků nešlo vložit (viz výpis). Všechny změny kopie byly vráceny zpět.";
}

std::string ReportCopyStarts(const std::string& table) {
    return "V tabulce " + table + " začínám kopírovat.";
}

std::string ReportCopyDone(const std::string& table) {
    return "V tabulce " + table + " jsem všechno zkopíroval.";
}

// The statement is put in as it is, with its own apostrophes left alone, because the text is for
// reading and not for running.
std::string ReportStatementFailed(const std::string& sql) {
    return "Nelze provést '" + sql + "'";
}

std::string ReportRetryMinusOne() {
    return "Zkusím to nahrát s ODD_ID=-1";
}

std::string ReportFailedCount(int failed) {
    return "Nezkopírováno řádků: " + std::to_string(failed);
}

// The type is given as its bare number, since a type that is not supported has no name to print
// here.
std::string UnsupportedField(const std::string& field, int type) {
    return "Bacha,Bacha fieldName \"" + field + "\"=" + std::to_string(type);
}

// An unusable column name refuses the whole row, not just the one value, and the text says so.
std::string UnsafeColumnName(const std::string& table, const std::string& column) {
    return "Sloupec \"" + column + "\" tabulky " + table + " nemá platné jméno, řádek nelze zkopírovat.";
}

// The count comes from the caller and stands at the end, so the same text can be repeated with a
// new number as the rows go on.
std::string StatusCopyingRows(const std::string& table, int count) {
    return "Kopiruju tabulku " + table + " " + std::to_string(count);
}

std::string StatusQueryCleared(const std::string& table) {
    return "SQL.clear tabulku " + table;
}

std::string StatusQueryAdded(const std::string& table) {
    return "SQL.add tabulku " + table;
}

std::string StatusBeforeCopyQuery(const std::string& table) {
    return "pred zkopirujCeleQuery tabulku " + table;
}

std::string StatusOpeningTable(const std::string& table) {
    return "otvirám tabulku " + table;
}

std::string StatusFirstRow(const std::string& table) {
    return "nedelam nic findfirst tabulku " + table;
}

std::string StatusClosingTable(const std::string& table) {
    return "zavírám tabulku " + table;
}

std::string StatusRenumberingTable(const std::string& table) {
    return "Přečíslovávám LHC v tabulce " + table;
}

std::string StatusLocatingRenumbered() {
    return "Nastavuju přečíslované LHC ";
}

std::string StatusRenumbered() {
    return "Přečíslování LHC provedeno ";
}

// Both ends are printed as passed: 1 and 500 give LHC 1-500.
std::string StatusListingRange(long long from, long long to) {
    return "LHC " + std::to_string(from) + "-" + std::to_string(to);
}

std::string CannotConnectUnit() {
    return "Nelze připojit databázi. Pravděpodobně se snažíš otevří podruhé stejný LHC.";
}

std::string SelectionError() {
    return "Chyba při výběru pole";
}

// The kinds are numbered 1 compartment, 2 stand, 3 stand group, 4 non-forest land, 5 other land,
// as CopyDone() and DeleteDone() show. A new kind has to be added in all these switches.
std::string AlreadyExists(int kind) {
    switch (kind) {
    case 2:
        return "Nelze kopírovat, porost už existuje.";
    case 3:
        return "Nelze kopírovat, PSK už existuje.";
    case 4:
        return "Nelze kopírovat, BZL už existuje.";
    case 5:
        return "Nelze kopírovat, JP už existuje.";
    // A compartment, kind 1, has no text of its own and comes here as well. The result is then
    // empty, which the caller has to take as nothing to show.
    default:
        return {};
    }
}

// Unlike AlreadyExists(), this has a text for the compartment too; a number outside 1 to 5 gives
// an empty text.
std::string CopyDone(int kind) {
    switch (kind) {
    case 1:
        return "Hotovo - Kopírování oddělění proběhlo.";
    case 2:
        return "Hotovo - Kopírování porostu proběhlo.";
    case 3:
        return "Hotovo - Kopírování porostní skupiny proběhlo.";
    case 4:
        return "Hotovo - Kopírování bezlesí proběhlo.";
    case 5:
        return "Hotovo - Kopírování jiného pozemku proběhlo.";
    default:
        return {};
    }
}

std::string DeleteDone(int kind) {
    switch (kind) {
    case 1:
        return "Hotovo - Mazání oddělění proběhlo.";
    case 2:
        return "Hotovo - Mazání porostu proběhlo.";
    case 3:
        return "Hotovo - Mazání porostní skupiny proběhlo.";
    case 4:
        return "Hotovo - Mazání bezlesí proběhlo.";
    case 5:
        return "Hotovo - Mazání jiného pozemku proběhlo.";
    default:
        return {};
    }
}

// Tests for kind 4 alone, so every other number reads as other land. It makes sense only for kinds
// 4 and 5.
std::string NotForestLand(int kind) {
    return kind == 4 ? "Bezlesí není porostní půda." : "Jiný pozemek není porostní půda.";
}

std::string StatusDeleting(const std::string& table) {
    return "Mažu " + table;
}

// The three parts are joined without separators: "12", "A" and "3" give 12A3. Any padding between
// them has to be in the parts themselves. The question itself is in the second line below.
std::string EmptyStandQuestion(const std::string& odd, const std::string& dil, const std::string& por) {
    return "Porost  " + odd + dil + por + "  neobsahuje žádnou POROST_SKUP,BEZLESI ani JINY_POZ.";
}

std::string EmptyStandQuestionLine2() {
    return "Mám jej smazat ?";
}

// Speaks of a write still to come, so it has to be shown before the commit; StatusCommitted() is
// its counterpart afterwards.
std::string CommitWarning() {
    return "Bude provedeno definitvní zapsání změn z poslední transakce. Pokud tomu chces zabránit, musíš "
           "ihned násilně přerusit aplikaci.";
}

std::string StatusCommitted() {
    return "provedeno definitvní zapsání změn z poslední transakce.";
}

std::string StatusRolledBack() {
    return "Změny z poslední transakce byly opět smazány.";
}

std::string NotDuringComputation() {
    return "Probíhá výpočet, který čte tuto databázi. Výběry a přenosy jsou možné až po jeho skončení.";
}

// Speaks of the whole transaction, so the number has to be the sum over its commands and not that
// of the last one.
std::string TransferFailedRows(int failed) {
    return "V této transakci nešlo zkopírovat " + std::to_string(failed) + " řádků (viz výpis).";
}

// In both cases nothing was written; they differ in what is left. With `kept` the transaction is
// still open and the user may try to end it again later, otherwise the database has dropped it and
// there is nothing to repeat. The window stays open either way.
std::string CommitFailed(const std::string& driverText, bool kept) {
    const std::string text =
        kept ? "Změny z poslední transakce se do databáze nezapsaly, nic z nich zapsáno není. Transakce "
               "trvá a okno zůstává otevřené: ukončete ji znovu později."
             : "Změny z poslední transakce se do databáze nezapsaly, databáze transakci zrušila. Okno "
               "zůstává otevřené.";
    return withDriverText(text, driverText);
}

std::string StatusCommitFailed() {
    return "Změny z poslední transakce se nezapsaly.";
}

std::string StatusCopyCancelled() {
    return "Kopírování zrušeno, nic nebylo zkopírováno.";
}

// A move is a copy followed by a deletion. When the copy is not complete the deletion is left out,
// so the source keeps its rows.
std::string MoveNotDeleted() {
    return "Kopírování se neprovedlo celé, výběr proto nebyl smazán.";
}

// The texts from here on mostly come in pairs around one loading step: the one before it names no
// part, the one after it gives the designation just loaded. If the status line stops at a "before"
// text, that step is where the loading stands.
std::string StatusBeforeStand() {
    return "před načtením porostu ";
}
std::string StatusStandLoaded(const std::string& stand) {
    return "načten porost " + stand;
}
std::string StatusStandItemsLoaded(const std::string& stand) {
    return "načteny polozky porostu " + stand;
}
std::string StatusBeforeGroup() {
    return "Před načtením porostní skupiny ";
}
std::string StatusGroupLoaded(const std::string& group) {
    return "načtena porostní skupina " + group;
}
std::string StatusBeforeCategory() {
    return "Před načtením kategorie ";
}
std::string StatusCategoryLoaded(const std::string& category) {
    return "načtena kategorie " + category;
}
std::string StatusBeforeNonForest() {
    return "Před načtením bezlesi ";
}
std::string StatusNonForestLoaded(const std::string& land) {
    return "načteno bezlesí " + land;
}
std::string StatusBeforeOtherLand() {
    return "Před načtením jiných pozemků ";
}
std::string StatusOtherLandLoaded(const std::string& land) {
    return "načten jiný pozemek " + land;
}
std::string StatusBeforeStorey() {
    return "pred načtením etáže ";
}
std::string StatusStoreyLoaded(const std::string& storey) {
    return "načtena etáž " + storey;
}
std::string StartOfValue(const std::string& text) {
    constexpr size_t kQuoted = 60;
    // A value of exactly 60 stays whole; one of 61 loses its last character and gets an ellipsis.
    // The length test and the cut have to count in the same unit, which is why both use the
    // platform's text functions and not size().
    return charLength(text) <= kQuoted ? text : charLeft(text, kQuoted) + "…";
}

// One entry for the messages that list bad values: the column, then the start of the value in
// Czech quotes, without a full stop. The pair "ODD", "1a2" gives: ODD „1a2“.
std::string BadValueEntry(const std::string& column, const std::string& value) {
    return column + " „" + StartOfValue(value) + "“";
}
namespace {
// "počet sloupců není celé číslo („x“)": what the count counts, what is wrong with it, its line.
std::string countIs(const char* what, const char* fault, const std::string& text) {
    // The count is passed as the text found in the file, so that even one that is not a number,
    // such as 12x, can be shown as it stands.
    return std::string("počet ") + what + " " + fault + " („" + text + "“)";
}
} // namespace
std::string ColumnCountNotInteger(const std::string& text) {
    return countIs("sloupců", "není celé číslo", text);
}
std::string RecordCountNotInteger(const std::string& text) {
    return countIs("záznamů", "není celé číslo", text);
}
// The parameters come in the opposite order to the sentence. With 10 announced and 4 found it
// reads: soubor končí v hlavičce po 4 z ohlášených 10 sloupců.
std::string HeaderEndsBeforeColumns(int announced, int found) {
    return "soubor končí v hlavičce po " + std::to_string(found) + " z ohlášených " +
           std::to_string(announced) + " sloupců";
}
// Wider than ColumnCountNegative(): a count of 0 is wrong here too, while it would not be
// negative.
std::string ColumnCountNotPositive(const std::string& text) {
    return countIs("sloupců", "není kladné celé číslo", text);
}
std::string ColumnCountTooLarge(const std::string& text) {
    return countIs("sloupců", "je příliš velký", text);
}
std::string RecordCountTooLarge(const std::string& text) {
    return countIs("záznamů", "je příliš velký", text);
}
std::string ColumnCountNegative(const std::string& text) {
    return countIs("sloupců", "je záporný", text);
}
std::string RecordCountNegative(const std::string& text) {
    return countIs("záznamů", "je záporný", text);
}
// The announced count is checked against what is left of the file, so a wrong header is refused
// for its size and not only for its form.
std::string ColumnsBeyondFile(int64_t count) {
    return "hlavička ohlašuje " + std::to_string(count) +
           " sloupců, ale zbytek souboru je na tolik názvů sloupců příliš krátký";
}
// Like the header texts around it, this is a reason without capital or full stop, to be placed
// after a colon.
std::string HeaderUnreadable() {
    return "hlavička chybí, je zkrácená nebo její řádky nekončí znaky CR LF";
}
std::string FileEmpty() {
    return "soubor je prázdný";
}
std::string NoRecord() {
    return "soubor neobsahuje žádný záznam";
}
// Takes its numbers in the order they are printed, held before announced, unlike
// HeaderEndsBeforeColumns(). With 8 and 10 it says that 8 records are fewer than the 10 of the
// header.
std::string FewerRecordsThanAnnounced(int64_t held, int64_t announced) {
    return "počet záznamů v souboru (" + std::to_string(held) + ") je menší, než ohlašuje jeho hlavička (" +
           std::to_string(announced) + ")";
}
// The missing column does not stop the loading, but all the records end up together in compartment
// 0, which is why the user has to be told.
std::string DataFileWithoutCompartments(const std::string& file) {
    return "Soubor " + file + " nemá v hlavičce sloupec ODD: všechny jeho záznamy se načtou do oddělení 0.";
}
std::string ExchangeFolderPrompt() {
    return "Vyhledej adresář IS HÚL .";
}

std::string BadLineLength(const std::string& lastValue, const std::string& file, int line) {
    return "Chybná délka řádku \"" + lastValue + "\" (soubor " + file + ", řádek " + std::to_string(line) +
           ")";
}

// The reverse of FewerRecordsThanAnnounced(): here the count in the header wins and the surplus is
// left unread.
std::string RecordsBeyondCount(const std::string& file, int32_t announced) {
    return "Soubor " + file + ": za počtem záznamů z hlavičky (" + std::to_string(announced) +
           ") následují další záznamy. Ty nejsou načteny.";
}

// The limit is printed twice, as the most allowed and as the length that was kept, so `most` has
// to be the length at which the value was really cut. With 40 the first 40 characters are loaded.
std::string ValueTooLong(const std::string& file, int line, const std::string& column, int most) {
    return "Soubor " + file + ", řádek " + std::to_string(line) + ", sloupec " + column +
           ": hodnota je delší než " + std::to_string(most) + " znaků. Načteno je jejích prvních " +
           std::to_string(most) + " znaků, zbytek hodnoty je vynechán.";
}

// The damage itself stays and only its degree is missing. The bad value is shortened by
// StartOfValue(), since it may be of any length.
std::string DamageDegreeFailed(const std::string& file, int line, const std::string& value) {
    return "Soubor " + file + ", řádek " + std::to_string(line) + ": Chyba při načítání POSKOZ_R10.=\"" +
           StartOfValue(value) +
           "\" – stupeň poškození, který není celé číslo, není načten (jeho poškození zůstává bez "
           "stupně); ostatní stupně záznamu jsou načteny.";
}

// Several entries fit into one message: the caller joins them, for instance from BadValueEntry(),
// and the closing full stop is added here.
std::string ValuesOutOfRange(const std::string& file, int line, const std::string& values) {
    return "Soubor " + file + ", řádek " + std::to_string(line) +
           ": hodnota je mimo rozsah svého údaje: " + values + ". Ostatní hodnoty záznamu jsou načteny.";
}

// The value becomes 0 here, whereas the text above says nothing about what is stored instead.
std::string NotNumbers(const std::string& file, int line, const std::string& values) {
    return "Soubor " + file + ", řádek " + std::to_string(line) +
           ": hodnota není číslo, načtena je jako 0: " + values + ".";
}

// Ends a shortened list of values, so it begins with a blank and has no full stop: 3 gives: a
// dalších 3.
std::string AndMore(int64_t more) {
    return " a dalších " + std::to_string(more);
}

// The area is not lost by an unknown category: it is counted in the row without one, so the totals
// of the table still contain it.
std::string CategoryWithoutRow(const std::string& file, int line, const std::string& code) {
    return "Soubor " + file + ", řádek " + std::to_string(line) + ": kategorie lesa „" + code +
           "“ není mezi kategoriemi tabulky 1. Plocha porostů s touto kategorií se počítá v řádku bez "
           "kategorie.";
}

// The wording comes from the framework's message and only the stored value is filled in, so the
// two cannot drift apart.
std::string StoredAsZero(const std::string& entry) {
    return framework_messages::StoredInstead(entry, "0");
}

// Gives the position as a record number and not as a line, as the other texts for these plan
// records do.
std::string PlanRecordValueOutOfRange(const std::string& file, long record, const std::string& entry) {
    return "Soubor " + file + ", záznam " + std::to_string(record) +
           ": hodnota je mimo rozsah svého údaje, není načtena: " + entry + ".";
}

// Nothing is calculated here: the four figures come as finished texts and have to agree with each
// other. A stock of 5000 on an area of 0.01, for example, belongs to 500000 per hectare. The last
// one is what the field holds in place of that result, and the total stock is not affected.
std::string PlanRecordStockPerHectareOutOfRange(const std::string& file, long record,
                                                const std::string& stock, const std::string& area,
                                                const std::string& perHectare, const std::string& stored) {
    return "Soubor " + file + ", záznam " + std::to_string(record) + ": zásoba na hektar " + perHectare +
           " m3/ha, vypočtená ze zásoby " + stock + " a plochy " + area +
           ", je mimo rozsah údaje DR_ZAS_HA, není načtena (uložena je " + stored +
           "); celková zásoba DR_ZAS_CEL je načtena.";
}

// Names both the numbered field and the property it fills, so an entry can be found in the record
// as well as in the program: 45, "DR_ZAS_HA" and "x" give: D45 (DR_ZAS_HA) „x“.
std::string PlanRecordFieldEntry(int field, const std::string& property, const std::string& value) {
    return "D" + std::to_string(field) + " (" + property + ") „" + value + "“";
}

std::string RecordNotImported(const std::string& file, int line, const std::string& error) {
    return "Soubor " + file + ", řádek " + std::to_string(line) + ": záznam se nepodařilo načíst celý (" +
           error + "). Načítání pokračuje dalším záznamem.";
}

// A reason without a full stop; the count is wider than the limit, so a huge announced number can
// still be printed as it is.
std::string TooManyColumns(int64_t count, int32_t most) {
    return "hlavička ohlašuje " + std::to_string(count) + " sloupců, soubor jich smí mít nejvýše " +
           std::to_string(most);
}

// Puts the place in front of a text made elsewhere and adds no full stop, so the ending is up to
// that text.
std::string InRecord(const std::string& file, long line, const std::string& text) {
    return "Soubor " + file + ", řádek " + std::to_string(line) + ": " + text;
}

namespace {
// Shared by the two functions below, so that lines and plan records are reported in the same
// words. It starts with the colon because it follows the line or record number directly.
constexpr const char* kNotDigits = ": údaj obsahuje jiné znaky než číslice a mezery, ty se vynechávají: ";
}
std::string NotDigits(const std::string& file, int line, const std::string& values) {
    return "Soubor " + file + ", řádek " + std::to_string(line) + kNotDigits + values + ".";
}
std::string PlanRecordNotDigits(const std::string& file, long record, const std::string& entries) {
    return "Soubor " + file + ", záznam " + std::to_string(record) + kNotDigits + entries + ".";
}
// Adds to an entry the number that is left once the other characters are dropped: ODD „1a2“ with
// 12 gives: ODD „1a2“ (čte se jako 12). The result goes into the list of NotDigits() or
// PlanRecordNotDigits().
std::string ReadAsDigits(const std::string& entry, int64_t number) {
    return entry + " (čte se jako " + std::to_string(number) + ")";
}

std::string InTable(const std::string& table, const std::string& text) {
    return "Tabulka " + table + ": " + text;
}

std::string CutLastRecord(int line, int values, int of) {
    return "poslední záznam na řádku " + std::to_string(line) + " je zkrácený (" + std::to_string(values) +
           " z " + std::to_string(of) + " hodnot)";
}

// A line that is too long means that two records have run together, for example 200 characters
// where a record has 100. Reading on would lose what follows the first one, and the text gives
// that as the reason.
std::string LineLongerThanRecord(int line, int length, int recordLength) {
    return "řádek " + std::to_string(line) + " má " + std::to_string(length) + " znaků, záznam jich má " +
           std::to_string(recordLength) + ": chybí v něm konec řádku a záznamy za ním by se nenačetly";
}

std::string MoreValuesThanColumns(int line, int columns) {
    return "záznam na řádku " + std::to_string(line) +
           " má více hodnot, než hlavička souboru uvádí sloupců (" + std::to_string(columns) + ")";
}

// All the values may be there, but without the line end it cannot be told whether the last one is
// whole. CutLastRecord() is for the case where values are plainly missing.
std::string LastRecordWithoutLineEnd(int line) {
    return "poslední záznam na řádku " + std::to_string(line) +
           " nekončí znaky CR LF, může tedy být zkrácený";
}

// For a number that has some text but no digit, such as "A"; an empty one has its own message
// below. Both end in compartment 0, like a file without the column.
std::string CompartmentNumberWithoutDigit(const std::string& file, int line, const std::string& number) {
    return "Soubor " + file + ", řádek " + std::to_string(line) + ": číslo oddělení „" +
           StartOfValue(number) + "“ nemá žádnou číslici, záznam se načte do oddělení 0.";
}

std::string CompartmentNumberEmpty(const std::string& file, int line) {
    return "Soubor " + file + ", řádek " + std::to_string(line) +
           ": číslo oddělení (ODD) je prázdné, záznam se načte do oddělení 0.";
}

// For values that may well be numbers but not whole ones. Unlike NotNumbers() it does not claim
// that 0 was stored, and it adds that the rest of the record was loaded.
std::string NotIntegers(const std::string& file, int line, const std::string& values) {
    return "Soubor " + file + ", řádek " + std::to_string(line) + ": hodnota není celé číslo: " + values +
           ". Ostatní hodnoty záznamu jsou načteny.";
}

} // namespace ruxa::import_messages

/*
 * Builds the Czech texts that go with deleting, copying and renumbering whole units and with
 * moving parts between them. Each function works only from its arguments and returns a new string,
 * so there is no shared state and no required order of calls. Arguments are inserted exactly as
 * given, without trimming or escaping. Texts that depend on the sort of part choose it by a
 * number, and several of them answer an unknown number with an empty string.
 */
#include "import/sql_maintenance_messages.h"

namespace ruxa::maintenance_messages {

namespace {
// Supplies the quotes around both key values, so a head has to end with the label of the first
// value and a tail has to start with its own space. With kod 12 and id 0 the middle reads "12",
// LHC_KOD_ID "0". An empty value shows as a pair of quotes with nothing between them.
std::string keyMessage(const char* head, const std::string& kod, const std::string& id, const char* tail) {
    return std::string(head) + "\"" + kod + "\", LHC_KOD_ID \"" + id + "\"" + tail;
}
} // namespace

std::string KeyInvalid() {
    return "Zadání není v pořádku.";
}

std::string CopyKeyExists(const std::string& kod, const std::string& id) {
    return keyMessage("Nelze zkopírovat. LHC_KOD ", kod, id, " již existuje. Zadej znovu.");
}

std::string RenumberKeyExists(const std::string& kod, const std::string& id) {
    return keyMessage("Nelze přejmenovat. LHC_KOD ", kod, id, " již existuje. Zadej znovu.");
}

std::string DestinationMissing(const std::string& kod, const std::string& id) {
    return keyMessage("Nelze zkopírovat. LHC_KOD ", kod, id, " neexistuje. Zadej znovu.");
}

// Only the subject of a sentence that DeleteQuestionLine2 finishes, so the two are to be shown
// together and in this order. An empty name leaves the two separating spaces at the end.
std::string DeleteQuestion(const std::string& kod, const std::string& id, const std::string& name) {
    return "LHC_KOD:" + kod + " ID:" + id + "  " + name;
}

std::string DeleteQuestionLine2() {
    return "bude nenávratně smazán (bez možnosti rollbacku). Mám to opravdu učinit ?";
}

std::string StatusDeletingRows(const std::string& kod, const std::string& id, const std::string& name,
                               const std::string& table) {
    std::string text = "Mazání řádků LHC " + kod + "*" + name;
    // Just this table gets the id after the name, and the comparison is case-sensitive. For kod 5,
    // id 0 and name Les the text has "5*Les 0" for DREVINA and "5*Les" for another table.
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

// The text states that the changes were taken back, so it is true only once the rollback has been
// done.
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

// Sends the reader to the listing for the rows that failed, so those have to be reported there as
// well. It also claims a finished rollback, unlike TransferFailedRows.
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

// The statement stands between apostrophes but its own apostrophes are not doubled: the result is
// meant for reading, not for running again.
std::string ReportStatementFailed(const std::string& sql) {
    return "Nelze provést '" + sql + "'";
}

std::string ReportRetryMinusOne() {
    return "Zkusím to nahrát s ODD_ID=-1";
}

std::string ReportFailedCount(int failed) {
    return "Nezkopírováno řádků: " + std::to_string(failed);
}

std::string UnsupportedField(const std::string& field, int type) {
    return "Bacha,Bacha fieldName \"" + field + "\"=" + std::to_string(type);
}

// A column name cannot be a bound parameter and has to be written into the statement itself, hence
// the demand for a plain identifier and the refusal of the row.
std::string UnsafeColumnName(const std::string& table, const std::string& column) {
    return "Sloupec \"" + column + "\" tabulky " + table + " nemá platné jméno, řádek nelze zkopírovat.";
}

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

// Both ends are printed as given; a range of 100 codes from 100000 reads "LHC 100000-100099".
std::string StatusListingRange(long long from, long long to) {
    return "LHC " + std::to_string(from) + "-" + std::to_string(to);
}

std::string CannotConnectUnit() {
    return "Nelze připojit databázi. Pravděpodobně se snažíš otevří podruhé stejný LHC.";
}

std::string SelectionError() {
    return "Chyba při výběru pole";
}

// Kind 1, which CopyDone and DeleteDone do know, has no text here and gives an empty string, as
// does a number outside 2 to 5. A caller has to be ready for the empty result.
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
    default:
        return {};
    }
}

// The numbers mean the same parts as in AlreadyExists, DeleteDone and NotForestLand, so a changed
// or added kind has to be carried through all four.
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

// Has no empty answer: whatever is not 4 gets the text for other land, so kinds 1 to 3 must not be
// passed.
std::string NotForestLand(int kind) {
    return kind == 4 ? "Bezlesí není porostní půda." : "Jiný pozemek není porostní půda.";
}

std::string StatusDeleting(const std::string& table) {
    return "Mažu " + table;
}

// The three parts of the name are joined without separators: 12, A and b read "12Ab". The question
// itself follows in EmptyStandQuestionLine2.
std::string EmptyStandQuestion(const std::string& odd, const std::string& dil, const std::string& por) {
    return "Porost  " + odd + dil + por + "  neobsahuje žádnou POROST_SKUP,BEZLESI ani JINY_POZ.";
}

std::string EmptyStandQuestionLine2() {
    return "Mám jej smazat ?";
}

// Speaks of the commit as still to come, so it belongs before it, and StatusCommitted after it.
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

std::string TransferFailedRows(int failed) {
    return "V této transakci nešlo zkopírovat " + std::to_string(failed) + " řádků (viz výpis).";
}

// A move is a copy followed by a delete of the selection; this tells that the second step was left
// out because the first was incomplete.
std::string MoveNotDeleted() {
    return "Kopírování se neprovedlo celé, výběr proto nebyl smazán.";
}

} // namespace ruxa::maintenance_messages

#pragma once
// The Czech texts of the maintenance of units and of the transfer of compartment parts, in one
// place; code and tests call the same functions.

#include <string>

namespace ruxa::maintenance_messages {

// The new-key dialog.
std::string KeyInvalid(); // "Zadání není v pořádku."
// A key that must not exist does, or one that must exist does not.
std::string CopyKeyExists(const std::string& kod, const std::string& id);
std::string RenumberKeyExists(const std::string& kod, const std::string& id);
std::string DestinationMissing(const std::string& kod, const std::string& id);

// Delete of a whole unit.
std::string DeleteQuestion(const std::string& kod, const std::string& id, const std::string& name);
std::string DeleteQuestionLine2();
std::string StatusDeletingRows(const std::string& kod, const std::string& id, const std::string& name,
                               const std::string& table);
std::string StatusRowsDeleted();     // "Mazání řádků LHC provedeno "
std::string StatusDeletingUnitRow(); // "Mažu řádek tabulky LHC"
std::string StatusRefreshingList();  // "obnovuji seznam lhc"
std::string StatusUnitDeleted();     // "LHC smazáno"
// A command failed and its transaction was rolled back.
std::string CommandRolledBack(const std::string& error);

// Copy of a whole unit.
std::string StatusCopyingUnitRow(); // "Kopíruju řádek LHC"
std::string StatusCopyingTable(const std::string& table);
std::string StatusUnitCopied(); // "Hotovo - zkopírováno LHC"
std::string UnitCopyRolledBack(int failed);
std::string ReportCopyStarts(const std::string& table);
std::string ReportCopyDone(const std::string& table);
std::string ReportStatementFailed(const std::string& sql);
std::string ReportRetryMinusOne(); // "Zkusím to nahrát s ODD_ID=-1"
std::string ReportFailedCount(int failed);
std::string UnsupportedField(const std::string& field, int type);
std::string UnsafeColumnName(const std::string& table, const std::string& column);
std::string StatusCopyingRows(const std::string& table, int count);
// The statement of a table's copy is built, then its rows are read, walked and closed.
std::string StatusQueryCleared(const std::string& table);    // "SQL.clear tabulku " + table
std::string StatusQueryAdded(const std::string& table);      // "SQL.add tabulku " + table
std::string StatusBeforeCopyQuery(const std::string& table); // "pred zkopirujCeleQuery tabulku " + table
std::string StatusOpeningTable(const std::string& table);    // "otvirám tabulku " + table
std::string StatusFirstRow(const std::string& table);        // "nedelam nic findfirst tabulku " + table
std::string StatusClosingTable(const std::string& table);    // "zavírám tabulku " + table

// Renumbering.
std::string StatusRenumberingTable(const std::string& table);
std::string StatusLocatingRenumbered(); // "Nastavuju přečíslované LHC "
std::string StatusRenumbered();         // "Přečíslování LHC provedeno "

// The apostrophe listing.
std::string StatusListingRange(long long from, long long to);

// The transfer window.
std::string
CannotConnectUnit(); // "Nelze připojit databázi. Pravděpodobně se snažíš otevří podruhé stejný LHC."
std::string SelectionError(); // "Chyba při výběru pole"
std::string AlreadyExists(int kind);
std::string CopyDone(int kind);
std::string DeleteDone(int kind);
std::string NotForestLand(int kind); // kinds 4 and 5
std::string StatusDeleting(const std::string& table);
std::string EmptyStandQuestion(const std::string& odd, const std::string& dil, const std::string& por);
std::string EmptyStandQuestionLine2(); // "Mám jej smazat ?"
std::string CommitWarning();
std::string StatusCommitted();
std::string StatusRolledBack();
std::string TransferFailedRows(int failed);
std::string MoveNotDeleted();

} // namespace ruxa::maintenance_messages

#pragma once
// The Czech texts of the import: the SQL plan database and the enterprise database, the
// 160-character plan records, the maintenance of units and the transfer of compartment parts,
// and the exchange files. Code and tests call the same functions, so a text is written once.

#include <cstdint>
#include <string>

namespace ruxa::import_messages {

// ---- The SQL plan database and the enterprise database ----

std::string LoginCaption();                              // "Vyběr database LHP :"
std::string PasswordPrompt(const std::string& userName); // the stand-in login's prompt
std::string ConnectRetry();                              // "Databázi nelze připojit. Zkuste to znovu."
// The login's connection failed: its box, the sentence above with the reason after it (the
// driver's text, `byDriver`, or the program's own).
std::string ConnectFailed(const std::string& reason, bool byDriver);
std::string ListNotOpened(); // "Databáze LHC nebude otevřena."
// The unit list could not be read (no table LHC in the database, say).
std::string UnitListFailed(const std::string& error);
std::string DriverMissing(const std::string& driver);
// The SQLite file of an alias does not exist.
std::string DatabaseFileMissing(const std::string& path);
std::string UnknownDatabaseError();
std::string FieldNotFound(const std::string& table, const std::string& column);
// A row of a database table named by its key: "Tabulka T_PSK (LHC_ID 7, ODD 1, …, PSK 01a)";
// `key` is "COLUMN value" pieces joined (DatabaseKeyPart).
std::string DatabaseRow(const std::string& table, const std::string& key);
std::string DatabaseKeyPart(const std::string& column, const std::string& value);
// A value of a row (`entry`: ColumnValue with what stays stored) outside the range its property
// declares, not loaded.
std::string DatabaseValueOutOfRange(const std::string& row, const std::string& entry);
// A value of a numeric column that is no number its property can take (a text, NaN, an
// infinity, a whole number beyond 32 bits), not loaded.
std::string DatabaseValueNotNumber(const std::string& row, const std::string& entry);
// A row whose key an earlier row of the same table had: the first one is loaded, this one is not.
std::string DatabaseRowRepeated(const std::string& row);
// A failure of the database while loading: why, when the program can say it (a sentence of its
// own, or one of the reasons below); then, `duringRun`, the sentence that ends a computation's
// stops; the driver's text after them (none when `driverText` is empty).
std::string LoadFailed(const std::string& reason, const std::string& driverText, bool duringRun);
// Reasons of LoadFailed and HeaderNotRead: the database locked by another program or connection,
// or by a transaction of the transfer window whose commit failed and which it keeps; a table the
// statement reads that the database does not hold.
std::string DatabaseLocked(bool byKeptTransaction);
std::string TableNotInDatabase(const std::string& table);
// The connection to the database broke while loading (the server ended it): a sentence of its
// own, then, `duringRun`, the sentence that ends a computation's stops, the driver's text after
// them (none when `driverText` is empty: the driver gave none).
std::string ConnectionBroken(const std::string& driverText, bool duringRun);
// The transfer window's connection broke: its box, which says all that the driver's text would, and
// its status line.
std::string TransferConnectionLost();
std::string StatusConnectionLost();
// The unit header of a database could not be read: why, as LoadFailed says it, and the driver's text.
std::string HeaderNotRead(const std::string& reason, const std::string& driverText);
// The plan database and the enterprise database as the planner knows them.
std::string PlanDatabaseName();
std::string EnterpriseDatabaseName();
// The plan database's unit list is empty.
std::string NoUnitInDatabase();
// The enterprise unit is not in T_LHC.
std::string EnterpriseUnitMissing(const std::string& lhcKod, const std::string& lhcId);
// The login of the enterprise database was cancelled.
std::string EnterpriseNotOpened(); // "Databáze Qst nebude otevřena."
// A connection of that fixed name is open already (the enterprise database of another unit).
std::string ConnectionInUse(const std::string& name);

// Status texts of the unit list and the loading.
std::string StatusLoggedIn();      // "Přihašení do databáze"
std::string StatusOpeningList();   // "Otvírám tabulku QuLHC"
std::string StatusListReady();     // "Tabulka LHC nastavena."
std::string StatusClosingCommit(); // "Zavíráni tabulky commit"
std::string StatusClosed();        // "Tabulky zavřeny"
std::string StatusBeforeLinks();   // "Před nastavením vazeb"
std::string StatusHeaderRead();    // "Z IDC načteny polozky LHC "
// Status texts of loading a compartment, before and after each element.
std::string StatusBeforeStand();
std::string StatusStandLoaded(const std::string& stand);
std::string StatusStandItemsLoaded(const std::string& stand);
std::string StatusBeforeGroup();
std::string StatusGroupLoaded(const std::string& group);
std::string StatusBeforeCategory();
std::string StatusCategoryLoaded(const std::string& category);
std::string StatusBeforeNonForest();
std::string StatusNonForestLoaded(const std::string& land);
std::string StatusBeforeOtherLand();
std::string StatusOtherLandLoaded(const std::string& land);
std::string StatusBeforeStorey();
std::string StatusStoreyLoaded(const std::string& storey);

// ---- The 160-character plan records: the record reader, the compartment loaders and the unit header ----

// Reader.
std::string CannotOpenRecordFile(const std::string& path);      // "Nemohu otevřít soubor LHP160 "..."
std::string CannotOpenDescriptionFile(const std::string& path); // "Nemohu otevřít textový soubor "..."
// A description file with fewer records than the sub-compartments of its data file (told once).
std::string ShortDescriptionFile(const std::string& path);
std::string ReaderStepFailed(int stage); // "chyba TUnivStareLHP.Next " + stage

// Status texts of the loaders (followed by the element's designation).
std::string LoadingCompartment(const std::string& d7);
std::string LoadingStand(const std::string& designation);
std::string LoadingStandGroup(const std::string& designation);
std::string LoadingStorey(const std::string& designation);
std::string LoadingSpecies(const std::string& designation);
std::string LoadingAfforestation(const std::string& designation);
std::string LoadingDamage(int pair, const std::string& designation); // pair 1 or 2

// Failures of the loaders.
// A message about one record, behind the record's file and line.
std::string InRecord(const std::string& file, long line, const std::string& text);
// Values of digits fields that hold other characters besides digits and blanks, which are left
// out: "Soubor PP.FST, řádek 7: ... DR_TV „1e309“ (čte se jako 1309)."; the entry of one value.
std::string NotDigits(const std::string& file, int line, const std::string& values);
std::string PlanRecordNotDigits(const std::string& file, long record, const std::string& entries);
std::string ReadAsDigits(const std::string& entry, int64_t number);
// A text of a database table's row, named by the table ("Tabulka DREVINA: ...").
std::string InTable(const std::string& table, const std::string& text);
std::string SubCompartmentFailed();   // " Bacha Bacha"
std::string RepeatedSubCompartment(); // "nelze přidat stejný dílec"
std::string StandNotCreated();        // " bacha tvorba dilec NactiPorost_LHP"
std::string StandMissing();           // " bacha porost je nil"
std::string StandTextsFailed();       // " bacha plnění textu dle TLH."
std::string StandFailed();            // " bacha plnění NactiPorost_LHP"
std::string StandLoopFailed();        // " bacha cyklus NactiPorost_LHP"
std::string DuplicateStandGroup(const std::string& stand, const std::string& d16);
std::string StandGroupFailed();       // " bacha NactiEtazSkupina"
std::string SpeciesFailed(int stage); // " bacha NactiDrevinaZalesneni chyb=" + stage

// Unit header.
std::string UnitHeaderNotCompleted(); // "Nebudou načteny položky LHP_OD,LHP_DO,LHC_NAZ z číselníku LHC"

// ---- The maintenance of units and the transfer of compartment parts ----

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
// One copy and one delete routine serve every level of the plan, so these take the level's kind
// (1 compartment, 2 stand, 3 stand group, 4 non-forest, 5 other land) and name it; empty for a
// kind that has no such text.
std::string AlreadyExists(int kind); // kinds 2 to 5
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
// The commit of the transfer window's transaction failed, the connection still open: nothing was
// written, the window stays; `kept`, its transaction stays with its work (another connection
// reading the database, say), else the database ended it. The driver's text after it.
std::string CommitFailed(const std::string& driverText, bool kept);
std::string StatusCommitFailed();
// The ODD_ID dialog left with Escape: the copy was not made.
std::string StatusCopyCancelled();
std::string MoveNotDeleted();
// A command of the transfer window while a computation walks the database: refused.
std::string NotDuringComputation();

// ---- The exchange files ----

// The start of a value read from a file, as a message quotes it: a long one cut to 60 characters,
// with "…" behind.
std::string StartOfValue(const std::string& text);
// A value that does not convert, as it is listed among the bad values: the column, the start of
// the raw text.
std::string BadValueEntry(const std::string& column, const std::string& value);
// A count line of the file head that is no whole number: the columns' count, the records' count.
std::string ColumnCountNotInteger(const std::string& text);
std::string RecordCountNotInteger(const std::string& text);
// A code-list header that ends before the column names it announces.
std::string HeaderEndsBeforeColumns(int announced, int found);
// A column count that gives no column (0, no digit), with the count line.
std::string ColumnCountNotPositive(const std::string& text);
// A count line whose number is too large for a count: the columns' count, the records' count.
std::string ColumnCountTooLarge(const std::string& text);
std::string RecordCountTooLarge(const std::string& text);
// A count line whose digits a minus sign stands before: the columns' count, the records' count.
std::string ColumnCountNegative(const std::string& text);
std::string RecordCountNegative(const std::string& text);
// A column count whose names the rest of the file is too short to hold.
std::string ColumnsBeyondFile(int64_t count);
// Why a file does not read whole, each a phrase: its header cannot be read (cut, or its lines
// not ended by CR LF); the file is empty; it holds no record; it ends before the records its
// header announces.
std::string HeaderUnreadable();
std::string FileEmpty();
std::string NoRecord();
std::string FewerRecordsThanAnnounced(int64_t held, int64_t announced);
// A stand, non-forest or other-land file whose header lacks the compartment column.
std::string DataFileWithoutCompartments(const std::string& file);
// The prompt of the folder choice for the exchange files.
std::string ExchangeFolderPrompt();
// A record of a code-list file that did not end at its line end: the value read last, the file and
// the line on which the record starts.
std::string BadLineLength(const std::string& lastValue, const std::string& file, int line);
// Records behind the number of records that the header of a data file announces.
std::string RecordsBeyondCount(const std::string& file, int32_t announced);
// A value longer than a value may be: its first `most` characters are kept, the rest of it up to
// its separator is passed over.
std::string ValueTooLong(const std::string& file, int line, const std::string& column, int most);
// "Chyba při načítání POSKOZ_R10.="<value>"" (the start of the value) with the file and the line, and
// what is loaded: the degrees that are no integers are not, the others are.
std::string DamageDegreeFailed(const std::string& file, int line, const std::string& value);
// The values of one record that are no integers ("VEK „x5“"), left out of the import.
std::string NotIntegers(const std::string& file, int line, const std::string& values);
// The values of one record that are out of the range of their fields ("ZAL_P „6E63“"), left out.
std::string ValuesOutOfRange(const std::string& file, int line, const std::string& values);
// The values of one record that are no numbers ("PSK_P „10,1x“"), read as 0.
std::string NotNumbers(const std::string& file, int line, const std::string& values);
// Behind the first entries of a list of bad values: how many more the record holds (" a dalších 5").
std::string AndMore(int64_t more);
// A stand category (as the computation derives it from KATEGORIE) for which table 1 has no row,
// with the line where it first came: the stands' areas count in the row without a category.
std::string CategoryWithoutRow(const std::string& file, int line, const std::string& code);
// An entry of NotIntegers or ValuesOutOfRange that is not left out but stored as 0 (a piece of a
// list, which its field takes as 0).
std::string StoredAsZero(const std::string& entry);
// A field of a plan record whose value is left out as outside the range of its property: the
// file, the record's number in it and the entry (PlanRecordFieldEntry, with what is stored).
std::string PlanRecordValueOutOfRange(const std::string& file, long record, const std::string& entry);
// A stock per hectare computed from a record's total stock and group area (the entries of D32 and
// D17) outside the range of DR_ZAS_HA: it is not loaded (`stored` is kept), the total stock is.
std::string PlanRecordStockPerHectareOutOfRange(const std::string& file, long record,
                                                const std::string& stock, const std::string& area,
                                                const std::string& perHectare, const std::string& stored);
// "D17 (PSK_P) „0000“": the field's number, the property it sets and the field's text.
std::string PlanRecordFieldEntry(int field, const std::string& property, const std::string& value);
// A record whose import failed part way with `error`; the load goes on with the next record.
std::string RecordNotImported(const std::string& file, int line, const std::string& error);
// A column count above the most columns a data file may have.
std::string TooManyColumns(int64_t count, int32_t most);
// The last record of a file that ends before its record does, as a phrase: `values` of `of`
// values are there.
std::string CutLastRecord(int line, int values, int of);
// A line of a record file longer than a record, as a phrase: its line end, and with it the
// records after it on the line, lost.
std::string LineLongerThanRecord(int line, int length, int recordLength);
// The last record of a file that ends inside its last value or behind it without the record's
// CR LF, as a phrase: it may be cut there.
std::string LastRecordWithoutLineEnd(int line);
// A record that holds more values than the header names columns, as a phrase.
std::string MoreValuesThanColumns(int line, int columns);
// A record whose compartment number holds no digit, so that it goes to compartment 0: a plan
// record's field (`number` as read), an exchange record's empty ODD.
std::string CompartmentNumberWithoutDigit(const std::string& file, int line, const std::string& number);
std::string CompartmentNumberEmpty(const std::string& file, int line);

} // namespace ruxa::import_messages

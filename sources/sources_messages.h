#pragma once
// The Czech texts that the forest unit, the detection, the walk, the chooser, the field-data
// readers and the exchange-standard loading show, in one place; code and tests call the same
// functions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ruxa::sources_messages {

// Record files of two unit codes in one folder.
std::string TwoUnitCodes(const std::string& folder, int reference, int other);
// The plan records of the unit: no record file of the unit in the folder opens.
std::string NoPlanRecordFileOpened(const std::string& folder, int unitCode);
// A data file of the unit (full path, named with its folder) is there but cannot be opened or its
// state read, for the system's reason: the unit is not loaded without its records; `duringRun`, the
// sentence that ends a computation's stops follows.
std::string DataFileNotRead(const std::string& path, const std::string& reason, bool duringRun);
// The same for a file that opens and does not read whole: `what` says what is wrong with it.
std::string DataFileNotWhole(const std::string& path, const std::string& what, bool duringRun);
// A field-data database without the storey column PODIL_ET.
std::string NotCompatible();
// KATALOG.FST missing or unreadable while JP.FST has the column POR.
std::string CatalogueUnreadable(const std::string& file);
// LHC.DB or ETAZ.DB (`table`) of a field-data folder could not be read, and why.
std::string TableUnreadable(const std::string& table, const std::string& why);
// The compartment list of a kind without a source.
std::string NoCompartmentList();
// The caption of the progress window while the compartment list of a field-data unit is built
// (structure 97 or 98).
std::string CompartmentListCaption(int structure);
// The status text after a step of the walk: structure 97 or 98 and the compartment's number.
std::string CompartmentLoaded(int structure, int number);
// A storey whose species' shares (ZAST) sum above 100 %: its full designation and the sum.
std::string SpeciesSharesAboveHundred(const std::string& storey, int64_t sum);
// A standard-field list read while the source is not a Paradox one.
std::string UnknownLoadWay();
// A detected kind whose loader this program does not have.
std::string NoLoaderForKind(int kind);
// A table of the field-data databases that must open did not: the loading of the unit stops.
std::string FieldDataTableNotOpened(const std::string& table, const std::string& error);
// The code-list tables of another kind's unit that cannot be opened, each as CodeListTableNotOpened
// gives it: the unit loads without them.
std::string CodeListTablesNotUsed(const std::vector<std::string>& tables);
// A table's file and why it did not open: "MAJETKY.DB (soubor je poškozený)"; the reasons.
std::string CodeListTableNotOpened(const std::string& file, const std::string& why);
std::string TableFileDamaged();
// The sentence that ends every stop of a computation, the loaders' that stop it too.
std::string RunStoppedNotRecorded();
std::string TableFileMissing();
// A missing table that the program could not make in its folder (by the folder's name), and why.
std::string TableFileMissingNotMade(const std::string& folder, const std::string& reason);
// Tables of a field-data folder that carry secondary index files and so were left without the
// columns they lack (the status line).
std::string TablesWithSecondaryIndexes(const std::string& tables);
// A work table of the 98 module could not be created.
std::string WorkTableNotCreated(const std::string& file);

// The data module of the 97 structure.
std::string FolderDialogCaption97(); // "Vyhledej adresář dat vunu97."
std::string FolderNotChosen97();     // "Neuspěšné otevření souboru s údaji."
// A data table without some declared fields or with some in a type that cannot carry them (the
// lists are names joined by ", ", either may be empty).
std::string DeclaredFieldsLacking97(const std::string& table, const std::string& missing,
                                    const std::string& mistyped);
// The repairs: a column was added and the user is asked to fill it.
std::string FillNonForestUse97();
std::string FillOtherLandUse97();
std::string FillOtherLandCategory97();
std::string FillOtherAreaUse97();

// The directory chooser.
std::string ChooserCaption();   // "Vyhledávání souboru"
std::string DetectionCaption(); // "Obecné hledání"
std::string NewFolderCaption(); // "Vyhledání řetězce"
std::string NewFolderPrompt();  // "Zadej název nového adresáře:"
std::string OverwriteCaption(); // "Dotaz na přepsání zdroje"
std::string OverwriteLine1(const std::string& folder);
std::string OverwriteLine2(); // "Mám je přepsat ?"
std::string PhsChooserCaption();
std::string FolderNotCreated(const std::string& folder);

// The map-block index.
std::string CompartmentInTwoBlocks(const std::string& oddeleni, const std::string& folder,
                                   const std::string& recorded);
std::string BlockTableUnreadable(); // "Nelze otevrit P0110."
std::string MapBlockGroupsFailed(const std::string& table, const std::string& error);

// The field-data loading: a condition of the cursor rules that cannot be evaluated.
std::string ConditionNotEvaluated(const std::string& condition);
// The code list OLH of a 98 folder does not open.
std::string OlhTableNotOpened();
// The label of the window in which the user fills a level code list made empty: level 1 (the
// offices) or 2 (the ranger districts).
std::string FillOrgLevelTable(int level);
// The table window: a value its field refuses, a key (the values of the key fields) that another
// row has, a new row closed without the fields `fields` named, which is not stored, and a new row
// left without them, which is not stored yet.
std::string TableValueRefused(const std::string& value, const std::string& field);
std::string TableKeyTaken(const std::string& key);
std::string TableRowWithoutKey(const std::string& fields);
std::string TableRowIncomplete(const std::string& fields);
// The table window could not write its table `file` because another program wrote it meanwhile.
std::string TableRowsNotStoredChangedElsewhere(const std::string& file);
// The table window could not write its table `file` for `reason` (empty: none known): its rows
// were dropped, or, where `onDisk` says so, they are kept on disk for the table's next open.
std::string TableRowsNotStored(const std::string& file, const std::string& reason, const std::string& onDisk);
// The reason of a write that waited in vain for another program's write of the table.
std::string TableWrittenElsewhereNow();
// The upgrade of the 98 tables: the private copy's folder, a table held by another program, and
// the failure that leaves the tables unchanged.
std::string TempFolderNotCreated(const std::string& pattern);
std::string TableInUse(const std::string& file);
std::string UpgradeFailed(const std::string& tables, const char* error);
// The unit header could not be read or written.
std::string HeaderReadFailed(const std::string& error);
std::string HeaderWriteFailed(const std::string& error);
// A header column that holds a text where a whole number is read.
std::string HeaderValueNotInteger(const std::string& file, const std::string& column,
                                  const std::string& value);
// The totals of a computation not written back into the header, with what to do: `why` is a
// sentence that names the table and what failed, without what to do in a window.
std::string HeaderTotalsNotWritten(const std::string& why);
// The 98 header table LHC: its column LHO and a column the header needs.
std::string LhoNotAddedForIndexes();
std::string LhoNotAdded(const std::string& reason);
std::string HeaderColumnMissing(const char* column);
// A compartment that stopped loading.
std::string CompartmentNotLoaded(const std::string& compartment, const char* error);
// What the collected load messages arose in, and the head of their box: "… se vyskytlo N hlášení"
// saying, when only `listed` of them are listed, that the first of each kind are; and the line
// after the listed messages of a kind of which more came.
std::string DuringLoad();
std::string LoadMessagesHead(std::string_view during, size_t count, size_t listed);
std::string KindListedInPart(size_t count, size_t listed);
// The prefixes of a reader's error, followed by the element's designation.
const char* CategoryReadFailed();
const char* NonForestReadFailed();
const char* OtherLandReadFailed();
const char* OtherAreaReadFailed();
const char* AfforestationReadFailed();
const char* SpeciesReadFailed();
const char* TendingReadFailed();
const char* FellingReadFailed();
const char* DamageReadFailed();
const char* SpecialStatusReadFailed();
// An afforestation row whose marker fails, with the row's designation.
std::string AfforestationMarkerFailed(const std::string& marker, const std::string& designation);
// A value of a field-data row left out as outside the range of its property: the table, the row
// (its ID, or its number in a table without IDs) and the entry (ColumnValue, with what is stored).
std::string ValueOutOfRange(const std::string& table, bool byId, int64_t row, const std::string& entry);
// A compartment row of a number that an earlier row of the walk loaded: the table, the row (as
// ValueOutOfRange gives it) and the number.
std::string CompartmentRepeated(const std::string& table, bool byId, int64_t row, const std::string& number);
// A column and its value as ValueOutOfRange lists it: "VEK „-1“".
std::string ColumnValue(const std::string& column, const std::string& value);
// Rows of the 98 tables: an ID that cannot be read; a storey table older than the 2011 structure.
std::string IdUnreadable();
std::string NotCompatible2011();
// A renewal felling whose species is not in the felling table (the 97 and the 98 wording).
std::string FellingSpeciesMissing97(const std::string& designation);
std::string FellingSpeciesMissing(const std::string& designation);
// Rows the walk leaves out: `designation` is the owner's designation (with the row's code where
// the structure gives it).
std::string WrongNonForestDesignation(const std::string& designation);
std::string DuplicateSpecies(const std::string& designation);
std::string DuplicateDamage(const std::string& designation);
std::string DuplicateStorey(const std::string& designation);
std::string DuplicateAfforestation(const std::string& designation);
std::string DuplicateCategory97(const std::string& stand, const std::string& code);
std::string DuplicateCategory(const std::string& designation);
std::string DuplicateGroup(const std::string& designation);
std::string DuplicateStand(const std::string& designation);
std::string DuplicateSpecialStatus(const std::string& stand, const std::string& code);
// A stand group whose row cannot be read: the stand's designation and the row's code and keys.
std::string GroupItemsUnreadable(const std::string& stand, const std::string& row);
// The unit shell: the code lists of a 98 folder could not be read.
std::string CodeListsReadFailed(const char* error);
// The entry grid: a failed step of selecting a cell, and a control of the wrong kind.
std::string SelectCellFailed(const std::string& grid, int step, const std::string& info);
std::string ControlNotWinControl(const std::string& control);

// ---- The exchange-standard loading: the folder check, the status texts of the merge and the
// report of a record whose value could not be read ----

// "Adresář ISHÚL "<folder>" neexistuje."
std::string FolderMissing(const std::string& folder);
// The stand records file PP.FST is not in the standard folder (it went after the folder was
// chosen): no compartment is loaded, and the run whose walk met it stopped (only a run walks).
std::string StandRecordsMissing(const std::string& folder);
std::string LoadingCompartment(int number);
// The captions of the progress windows of the index pass and of the merge of one compartment.
std::string IndexCaption();
std::string MergeCaption(int number);
// A record whose compartment number the walk cannot take (`limit` and above): left out.
std::string CompartmentOutOfRange(const std::string& file, int line, int number, int limit);
// All such compartments of one file in one line: the line of the first, the first numbers met
// (`named`) and how many there are (`count`); with one compartment, the line above.
std::string CompartmentsOutOfRange(const std::string& file, int line, const std::vector<int32_t>& named,
                                   size_t count, int limit);
// A compartment below one met earlier in the same file (out of order, or a cut record); the walk
// still loads each compartment once, with its records from everywhere in the file.
std::string CompartmentOutOfOrder(const std::string& file, int line, int number, int earlier);
// The compartments in the index of a data file (an exchange-standard file, a record file; its full
// path, named with its folder) whose records a whole walk did not load, and those of which it
// loaded fewer records than the index met: the first numbers (`named`) and how many there are.
std::string CompartmentsNotLoadedFromFile(const std::string& path, const std::vector<int32_t>& named,
                                          size_t count);
std::string CompartmentsLoadedInPart(const std::string& path, const std::vector<int32_t>& named,
                                     size_t count);
// The status texts of one record; `values` is the part after the first quote.
std::string SettingPP(const std::string& values);
std::string LoadingPP(const std::string& values);
std::string SettingBZL(const std::string& values);
std::string LoadingBZL(const std::string& values);
std::string SettingJP(const std::string& values);
std::string LoadingJP(const std::string& values);
// The entry grid's read-only switch failed after step `mark`.
std::string ReadOnlySwitchFailed(int mark);

} // namespace ruxa::sources_messages

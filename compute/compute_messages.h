#pragma once
// The Czech texts that the computation run shows, in one place; code and tests call the same
// functions.

#include <cstdint>
#include <string>
#include <vector>

namespace ruxa::compute_messages {

// "Probíhá výpočet"
std::string RunStatus();
// The status of the run's first and second pass.
std::string FirstPhaseStatus();
std::string SecondPhaseStatus();
// A storey rotation below 1; 100 is used.
std::string BadRotation(const std::string& designation, int rotation);
// "Dokončují se finální sestavy XLS a RTF"
std::string FinishingStatus();
// The spreadsheet or RTF outputs were asked for while the document export is not there. One
// sentence names what the run was asked for (xls, rtf or both), so the choice stands here.
std::string NoDocumentExport(bool xls, bool rtf);
// Species abbreviations that Cis_drev.DB does not hold: their rows go to no species group.
std::string UnknownSpecies(const std::vector<std::string>& abbreviations);
// Rows of Cis_drev.DB whose species group lies outside 1 to 26: their rows go to no group.
std::string SpeciesGroupOutOfRange(const std::vector<std::string>& rows);
// What the run's collected messages arose in: their box opens "Při výpočtu se vyskytlo N hlášení".
std::string DuringRun();
// The run stopped on an error before every result table was written; nothing of it is recorded
// as computed.
std::string RunFailed(const std::string& error);
// The run failed after every result table was written (the workbook, an RTF file, the record).
std::string TablesCompleteNotRecorded(const std::string& error);
// The run did not start, or `started` stopped before its first table: the record of the earlier
// one could not be changed, so that and its tables stay.
std::string RecordNotCleared(const std::string& error, bool started);
// A cadastral territory code longer than the area tables' Katastr holds, and what they show of it.
std::string CadastreCodeCut(int64_t code, const std::string& shown);
// A walk of the run gave no compartment although the unit lists some: its data went or changed
// during the run, which stopped and recorded nothing. The data files that the walk found gone or
// emptied (full paths, of one folder) are named with their folder.
std::string FirstCompartmentNotLoaded(const std::vector<std::string>& lostFiles = {});
// A sum of the run that the unit header's 32-bit field cannot hold: the field keeps what it held.
std::string HeaderSumDoesNotFit(const std::string& field, double sum, int32_t kept);
// A storey's sum that a 32-bit column of list tables cannot take: the storey's rows are left out
// of them.
std::string StoreySumDoesNotFit(const std::string& storey, int64_t sum, const std::string& column,
                                const std::vector<std::string>& tables);
// The unit's data changed during the run (a data file, full path, named with its folder; or the
// database, as the planner knows it: "databáze LHP"): the run stopped and recorded nothing.
std::string DataChanged(const std::string& name, bool database);
// There is no forest unit to compute.
std::string NoForestUnit();
// List rows of equal keys: all are kept, their tables sorted without a unique index; the first ten
// keys are listed, then the count.
std::string ListDuplicates(const std::vector<std::string>& duplicates);
// The state of a data file of the unit (full path, named with its folder) could not be read, for
// the system's reason: the run stopped and recorded nothing.
std::string DataStateUnreadable(const std::string& path, const std::string& reason);

} // namespace ruxa::compute_messages

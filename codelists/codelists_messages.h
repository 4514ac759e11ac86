#pragma once
// The Czech texts of the code lists and management-set tables, one function each, used by the code
// and by the tests that assert them.

#include <cstdint>
#include <string>

namespace ruxa::codelists_messages {

// A date of the SQL texts whose month part is not a number.
std::string MonthNotNumber(const std::string& month, const std::string& date);
// A read-only database whose folder does not exist.
std::string DatabaseNotConnected();
// A rule table of more rows than are read.
std::string RulesCut(const std::string& fileName, int64_t rows, int64_t limit);
// The management-set file PHS.POM: not found, a format fault (`what` says which), a set of the
// matrix that its list lacks.
std::string PhsFileNotFound(const std::string& path);
std::string PhsFormatWrong(const std::string& path, const std::string& what);
std::string SetNotListed(int set);
// The format faults of PHS.POM that PhsFormatWrong names: the file ends inside a table, a table's
// separator line is missing, a number that is not one or not a byte (`what` says which number),
// more sets, pairs, codes, columns or list entries than are held, a matrix row or species index
// out of range.
std::string PhsEndInsideTable(int table);
std::string PhsTableStartMissing(int table);
std::string PhsBadNumber(const std::string& digits, const std::string& what);
std::string PhsNumberNotByte(int64_t value, const std::string& what);
std::string PhsTooManySets(int limit);
std::string PhsTooManyPairs(int limit, int32_t set);
std::string PhsTooManyColumnCodes(int limit);
std::string PhsTooManyColumns();
std::string PhsRowOutOfRange(int64_t row, int rows);
std::string PhsTooManyMatrixColumns(int limit, int64_t row);
std::string PhsTooManySpeciesEntries(int limit);
std::string PhsSpeciesIndexOutOfRange();
// Which number of PHS.POM is wrong, for PhsBadNumber and PhsNumberNotByte.
std::string PhsWhatSetInTable1();
std::string PhsWhatValueInTable1();
std::string PhsWhatPairInTable1();
std::string PhsWhatRowInTable3();
std::string PhsWhatSetInTable3();
std::string PhsWhatRowInTable4();
// A table that has no rows after its ID column was added.
std::string NoRowsAfterAddingId(const std::string& table);
// A species code of fewer than three characters.
std::string WrongSpeciesCode();

} // namespace ruxa::codelists_messages

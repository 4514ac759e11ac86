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
// A table that has no rows after its ID column was added.
std::string NoRowsAfterAddingId(const std::string& table);
// A species code of fewer than three characters.
std::string WrongSpeciesCode();

} // namespace ruxa::codelists_messages

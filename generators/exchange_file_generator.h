#pragma once
// Exchange-standard files made in code for the tests and the benchmark: a data file from its
// columns and rows, a code-list file, and a synthetic unit of a given number of compartments.
// Texts are given in UTF-8 and written in cp852, as the DOS programs of the standard wrote them;
// records end with CR LF; the separator is ";" and the multi-value separator "$".

#include <string>
#include <vector>

namespace ruxa::testing {

using ExchangeRow = std::vector<std::string>;

// The bytes of a data file: the two separator lines, the column count, the names, the record
// count and the records (values joined by the separator, CR LF at the end).
std::string exchangeDataFile(const std::vector<std::string>& columns, const std::vector<ExchangeRow>& rows);

// The bytes of a code-list file: name, column count, names, separator, record count, records
// with every value ended by the separator except the last, which ends at CR LF.
std::string exchangeCodeList(const std::string& name, const std::vector<std::string>& columns,
                             const std::vector<ExchangeRow>& rows);

// Writes the bytes to dir/name as they stand.
void writeBytes(const std::string& dir, const std::string& name, const std::string& bytes);

// A unit of `compartments` compartments in the order the files are sorted: each with
// `subCompartments` sub-compartments (at least two, at most 26) of five stands with one stand group
// of 9 to 12 ha each, 1.5 storeys per group and two species per storey; one non-forest record in
// sub-compartment a and one other-land record in b per compartment.
void writeSyntheticExchangeUnit(const std::string& dir, unsigned seed, int compartments,
                                int subCompartments = 2);

} // namespace ruxa::testing

#pragma once
// Texts for SQL statements, made from the values placed into them.

#include <string>
#include <string_view>

namespace ruxa {

// Every value placed into a statement goes through one of these, so that no value can change the
// statement: a text between apostrophes has its apostrophes doubled, a number that is no number
// becomes null.

std::string DoubleApostrophes(std::string_view text);
std::string CommaToDot(std::string_view text);
// A number text with the decimal comma as an SQL number ("2,5" gives "2.5"); "null" for an empty
// text and for a text that is not a plain number.
std::string NumberTextToSql(std::string_view text);
// "5.3.2004" gives 'the date literal 05-BŘE-2004'; "null" for a text with fewer than two dots or
// a month outside 1..12. A month that is not a number raises EConvertError.
std::string DateToOracleLiteral(std::string_view text);

} // namespace ruxa

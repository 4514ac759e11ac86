#pragma once
// Lexical layer of the expression and condition language: the syntax exception, the keyword table
// and the scanning helpers. Positions are 1-based byte positions in the scanned text; 0 means past
// the end. (The compiler turns them into character positions before an error leaves it.)

#include <stdexcept>
#include <string>
#include <string_view>

namespace ruxa {

// Bad expression text: a Czech message without diacritics and the 1-based position of the fault.
class SyntaxExcept : public std::runtime_error {
public:
    SyntaxExcept(const std::string& message, int position)
        : std::runtime_error(message), Position(position) {}
    int Position;
};

// The keyword table, numbered from 1.
enum KeywordCode : int {
    kwNone = 0,
    kwContainsText = 1,
    kwStartsText,
    kwEndsText,
    kwFindToLevel,
    kwClass,
    kwAncestor,
    kwExistsProp,
    kwRound,
    kwTrunc,
    kwCos,
    kwSin,
    kwArcTan,
    kwExp,
    kwFrac,
    kwLn,
    kwSqr,
    kwSqrt,
    kwOdd,
    kwAbs,
    kwNot,
    kwAnd,
    kwOr,
    kwMod,
    kwDiv,
    kwLess,
    kwGreater,
    kwEqual,
    kwLessEqual,
    kwGreaterEqual,
    kwNotEqual,
    kwPlus,
    kwMinus,
    kwTimes,
    kwDivide,
    kwToBoolean,
    kwToChar,
    kwToByte,
    kwToFloat,
    kwToString,
    kwToInteger,
    kwIs,
    kwNil,
    kwCount = kwNil
};

// The number of Word (upper-cased) in the keyword table; 0 when it is none.
int ParseKeyword(std::string_view word);
// The word of a keyword code; empty outside 1 .. 42.
std::string_view KeywordText(int code);

// Moves Pos over blanks (code 32 only); Pos := 0 when nothing but blanks is left or Pos was 0 or
// past the end.
void SkipBlanks(std::string_view text, int& pos);
// Only blanks (or nothing) from Pos on.
bool IsRestBlank(std::string_view text, int pos);
// The position of the first non-blank character from Pos on; 0 when there is none.
int FirstNonBlank(std::string_view text, int pos);
// Skips blanks, then takes the longest run of A-Z, a-z, 0-9, '_' and '.'; Pos stops on the first
// other character, or becomes 0 at the end.
std::string ReadName(std::string_view text, int& pos);
// The same with the characters 0-9 and '.'.
std::string ReadNumberText(std::string_view text, int& pos);
// Skips blanks, expects an apostrophe and takes everything up to the next one; Pos goes past the
// closing apostrophe. Without one the literal runs to the end of the text.
std::string ReadQuoted(std::string_view text, int& pos);
// Skips blanks, expects '(' and returns the text up to the matching ')'; Pos goes past it (0 at the
// end). Raises "Ocekavam: (" when no '(' is there and "Ocekavam: )" when it is not closed.
std::string ReadGroup(std::string_view text, int& pos);

// Finds the loosest two-operand operator outside literals and parentheses, the last of its group.
// Operator is its text upper-cased, Start its first position, Pos the position just after it (0
// past the end).
bool FindSplitOperator(std::string_view text, int& pos, std::string& op, int& start);

} // namespace ruxa

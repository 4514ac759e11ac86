#pragma once
// Lexical layer of the expression and condition language: the syntax exception, the keyword table
// and the scanning helpers. Positions are 1-based byte positions in the scanned text; 0 means past
// the end. (The compiler turns them into character positions before an error leaves it.)

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// Only blanks (or nothing) from Pos on.
bool IsRestBlank(std::string_view text, int pos);
// Skips blanks, then takes the longest run of A-Z, a-z, 0-9, '_' and '.'; Pos stops on the first
// other character, or becomes 0 at the end.
std::string ReadName(std::string_view text, int& pos);
// The same with the characters 0-9 and '.'.
std::string ReadNumberText(std::string_view text, int& pos);
// Skips blanks, expects an apostrophe and takes everything up to the next one; Pos goes past the
// closing apostrophe. Without one the literal runs to the end of the text.
std::string ReadQuoted(std::string_view text, int& pos);

// The operators, groups and literals of one text, found in one pass over it, so that compiling a
// text costs about its length however deeply it nests. A walk is what one scan of the text sees:
// walk 0 is the text itself, every other walk the inside of one parenthesised group that a walk
// reaches (outside literals). Positions are 1-based positions in the text. The text is not copied:
// it must outlive the index.
class SplitIndex {
public:
    explicit SplitIndex(std::string_view text);

    struct Split {
        int start = 0;  // first position of the operator
        int length = 0; // 0 when there is none
    };
    // The loosest two-operand operator in First .. Last of a walk, outside literals and groups, the
    // last of its group. Raises "Ocekavam: )" (at Last + 1) where the scan meets a group that is
    // never closed.
    Split find(int first, int last, int walk) const;
    // The ')' that closes the '(' at Open (parentheses counted, literals not skipped); 0 for none.
    int groupEnd(int open) const { return match_[static_cast<size_t>(open)]; }
    // The walk inside the group that opens at Open; -1 when no walk reaches it.
    int groupWalk(int open) const { return groupWalk_[static_cast<size_t>(open)]; }
    // The first non-blank position in Pos .. Last; 0 when there is none.
    int firstNonBlank(int pos, int last) const;
    std::string_view text() const { return text_; }

private:
    struct Candidate {
        int walk, pos, length;
        int before; // the additive group: the non-blank position before the sign
        bool operator<(const Candidate& o) const { return walk != o.walk ? walk < o.walk : pos < o.pos; }
    };
    void addCandidates(int pos, int last, int walk);
    const Candidate* lastIn(int group, int walk, int first, int last) const;

    std::string_view text_;
    std::vector<int> match_, groupWalk_, nextNonBlank_, prevNonBlank_;
    std::vector<int> unclosed_;        // per walk: the '(' at which it stops unclosed (0: none)
    std::vector<Candidate> groups_[5]; // AND OR; comparisons; word operators; + -; * /
    int comparisonSkip_ = 0;
};

} // namespace ruxa

/*
 * Holds the lexical side of the expression language: the keyword table, the readers that take a
 * name, number or literal from a position, and an index that finds the operator to split at
 * without rescanning the text. The index constructor matches parentheses, then passes through the
 * text, giving the top level and each group it enters a walk number and collecting the operators
 * into five lists, from loosest to tightest binding. Once these are sorted, find can answer for
 * any part of a walk by binary search. Positions are 1-based, and 0 means none or end reached.
 */
#include "framework/expr_syntax.h"

#include <algorithm>
#include <array>

#include "framework/framework_messages.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// A keyword's code is its index here plus one, so the order must follow the kw codes: CONTAINSTEXT
// at index 0 has code 1. Entries must be upper case, because ParseKeyword upper-cases only its
// argument.
constexpr std::array<std::string_view, kwCount> kKeywords = {
    "CONTAINSTEXT", "STARTSTEXT", "ENDSTEXT", "FINDTOLEVEL", "CLASS",     "ANCESTOR", "EXISTSPROP",
    "ROUND",        "TRUNC",      "COS",      "SIN",         "ARCTAN",    "EXP",      "FRAC",
    "LN",           "SQR",        "SQRT",     "ODD",         "ABS",       "NOT",      "AND",
    "OR",           "MOD",        "DIV",      "<",           ">",         "=",        "<=",
    ">=",           "<>",         "+",        "-",           "*",         "/",        "TOBOOLEAN",
    "TOCHAR",       "TOBYTE",     "TOFLOAT",  "TOSTRING",    "TOINTEGER", "IS",       "NIL",
};

int len(std::string_view t) {
    return static_cast<int>(t.size());
}
char at(std::string_view t, int pos) {
    return t[static_cast<size_t>(pos - 1)];
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameChar(char c) {
    return isAsciiLetter(c) || isDigit(c) || c == '_' || c == '.';
}
bool isNumberChar(char c) {
    return isDigit(c) || c == '.';
}

// Moves Pos over blanks (code 32 only); Pos := 0 when nothing but blanks is left or Pos was 0 or
// past the end.
void SkipBlanks(std::string_view text, int& pos) {
    if (pos <= 0 || pos > len(text)) {
        pos = 0;
        return;
    }
    while (pos <= len(text) && at(text, pos) == ' ') ++pos;
    if (pos > len(text)) pos = 0;
}

// Skips blanks, then takes the longest run that pred accepts. Pos ends just after the run, or at 0
// when the run reaches the end: "ab (" read from 1 gives "ab" and pos 3. If the first non-blank
// character is refused, the run is empty and pos stays on it.
template <class Pred> std::string readRun(std::string_view text, int& pos, Pred pred) {
    SkipBlanks(text, pos);
    if (pos == 0) return {};
    int start = pos;
    while (pos <= len(text) && pred(at(text, pos))) ++pos;
    std::string run(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(pos - start)));
    if (pos > len(text)) pos = 0;
    return run;
}

bool sameWordAt(std::string_view text, int pos, std::string_view word) {
    if (pos + len(word) - 1 > len(text)) return false;
    for (int k = 0; k < len(word); ++k) {
        char c = at(text, pos + k);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != word[static_cast<size_t>(k)]) return false;
    }
    return true;
}

// A word operator at Pos: no ASCII letter right before it, no ASCII letter right after it (for IS
// neither a digit nor '_').
bool wordOperatorAt(std::string_view text, int pos, std::string_view word) {
    if (!sameWordAt(text, pos, word)) return false;
    // The letter tests keep names whole: the OR in "COLOR" or "ORDER" is no operator. A digit in
    // front is allowed, so "5MOD 2" does split.
    if (pos > 1 && isAsciiLetter(at(text, pos - 1))) return false;
    int after = pos + len(word);
    if (after <= len(text)) {
        char c = at(text, after);
        if (isAsciiLetter(c)) return false;
        if (word == "IS" && (isDigit(c) || c == '_')) return false;
    }
    return true;
}

bool isSignOrFactor(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/';
}

constexpr std::string_view kLogicalWords[] = {"AND", "OR"};
constexpr std::string_view kTextWords[] = {"CONTAINSTEXT", "STARTSTEXT", "ENDSTEXT", "IS", "MOD", "DIV"};

template <size_t N>
int wordOperatorLength(std::string_view text, int pos, const std::string_view (&words)[N]) {
    for (std::string_view w : words)
        if (wordOperatorAt(text, pos, w)) return len(w);
    return 0;
}

} // namespace

int ParseKeyword(std::string_view word) {
    std::string upper = upperAscii(word);
    for (size_t k = 0; k < kKeywords.size(); ++k)
        if (kKeywords[k] == upper) return static_cast<int>(k) + 1;
    return kwNone;
}

namespace {
// The position of the first non-blank character from Pos on; 0 when there is none.
int FirstNonBlank(std::string_view text, int pos) {
    SkipBlanks(text, pos);
    return pos;
}
} // namespace

bool IsRestBlank(std::string_view text, int pos) {
    return FirstNonBlank(text, pos) == 0;
}

std::string ReadName(std::string_view text, int& pos) {
    return readRun(text, pos, isNameChar);
}

std::string ReadNumberText(std::string_view text, int& pos) {
    return readRun(text, pos, isNumberChar);
}

std::string ReadQuoted(std::string_view text, int& pos) {
    SkipBlanks(text, pos);
    if (pos == 0 || at(text, pos) != '\'') return {};
    size_t from = static_cast<size_t>(pos); // just after the opening apostrophe (0-based)
    size_t close = text.find('\'', from);
    if (close == std::string_view::npos) {
        pos = 0;
        return std::string(text.substr(from));
    }
    // close is 0-based, so one step makes it 1-based and another passes the apostrophe: in "'ab'
    // x" close is 3 and pos becomes 5.
    pos = static_cast<int>(close) + 2;
    if (pos > len(text)) pos = 0;
    return std::string(text.substr(from, close - from));
}

SplitIndex::SplitIndex(std::string_view text) : text_(text) {
    const int n = len(text);
    // Index 0 stands for no position, and entry n + 1 stays 0 as the end mark that the backward
    // loop reads for i = n.
    const size_t size = static_cast<size_t>(n) + 2;
    match_.assign(size, 0);
    groupWalk_.assign(size, -1);
    nextNonBlank_.assign(size, 0);
    prevNonBlank_.assign(size, 0);
    std::vector<int> open;
    for (int i = 1; i <= n; ++i) {
        prevNonBlank_[static_cast<size_t>(i)] =
            i > 1 && at(text, i - 1) != ' ' ? i - 1 : (i > 1 ? prevNonBlank_[static_cast<size_t>(i - 1)] : 0);
        if (at(text, i) == '(') {
            open.push_back(i);
        } else if (at(text, i) == ')' && !open.empty()) {
            match_[static_cast<size_t>(open.back())] = i;
            open.pop_back();
        }
    }
    for (int i = n; i >= 1; --i)
        nextNonBlank_[static_cast<size_t>(i)] =
            at(text, i) != ' ' ? i : nextNonBlank_[static_cast<size_t>(i + 1)];

    // The walks, as the scans go: literals and groups are jumped over, a group's inside is a walk
    // of its own. A stack instead of recursion: groups may nest without limit here.
    struct Frame {
        int pos, last, walk;
    };
    std::vector<Frame> stack{{1, n, 0}};
    // There is one entry per walk, so the size of unclosed_ is also the number of the next walk.
    unclosed_.push_back(0);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.pos > f.last) {
            stack.pop_back();
            continue;
        }
        const int i = f.pos;
        const char c = at(text, i);
        if (c == '\'') {
            size_t close = text.substr(0, static_cast<size_t>(f.last)).find('\'', static_cast<size_t>(i));
            if (close == std::string_view::npos) {
                stack.pop_back(); // the literal runs to the end
                continue;
            }
            f.pos = static_cast<int>(close) + 2;
            continue;
        }
        if (c == '(') {
            int end = match_[static_cast<size_t>(i)];
            if (end == 0 || end > f.last) {
                // The walk ends here and keeps the place, so that find can refuse the parts
                // containing it.
                unclosed_[static_cast<size_t>(f.walk)] = i;
                stack.pop_back();
                continue;
            }
            const int walk = static_cast<int>(unclosed_.size());
            unclosed_.push_back(0);
            groupWalk_[static_cast<size_t>(i)] = walk;
            // For "(a)+b" the outer walk resumes at 4 and the inner one covers 2 to 2.
            f.pos = end + 1;
            stack.push_back({i + 1, end - 1, walk}); // f is not used after this
            continue;
        }
        f.pos = i + 1;
        addCandidates(i, f.last, f.walk);
    }
    // A group's operators are collected before the outer walk resumes, so the lists are not yet in
    // the order that the binary search in lastIn needs.
    for (auto& g : groups_) std::sort(g.begin(), g.end());
}

// Files the operators starting at i by binding level: 0 for AND and OR, 1 for comparisons, 2 for
// the other words, 3 for plus and minus, 4 for times and divide.
void SplitIndex::addCandidates(int i, int last, int walk) {
    const std::string_view text = text_;
    if (int n = wordOperatorLength(text, i, kLogicalWords)) groups_[0].push_back({walk, i, n, 0});
    const char c = at(text, i);
    const char next = i < last ? at(text, i + 1) : '\0';
    if (i != comparisonSkip_) {
        int n = 0;
        if (c == '<') n = (next == '=' || next == '>') ? 2 : 1;
        if (c == '>') n = next == '=' ? 2 : 1;
        if (c == '=') n = 1;
        if (n > 0) groups_[1].push_back({walk, i, n, 0});
        if (n == 2) comparisonSkip_ = i + 1; // "<=" is one operator, not "<" and "="
    }
    if (int n = wordOperatorLength(text, i, kTextWords)) groups_[2].push_back({walk, i, n, 0});
    if (c == '+' || c == '-') {
        // A sign after another sign or factor operator belongs to its operand.
        int before = prevNonBlank_[static_cast<size_t>(i)];
        // In "a*-b" the '-' follows '*' and is not recorded, so the split falls at '*' and the
        // right side is "-b".
        if (before > 0 && !isSignOrFactor(at(text, before))) groups_[3].push_back({walk, i, 1, before});
    }
    if (c == '*' || c == '/') groups_[4].push_back({walk, i, 1, 0});
}

const SplitIndex::Candidate* SplitIndex::lastIn(int group, int walk, int first, int last) const {
    const auto& g = groups_[group];
    auto it = std::upper_bound(g.begin(), g.end(), Candidate{walk, last, 0, 0});
    // In "a = -b" the right part starts at 4 and the '-' has before = 3, the '=', so it is a sign
    // and no split. The search can end there: only blanks lie between first and that sign, so no
    // earlier candidate exists in the part.
    while (it != g.begin()) {
        --it;
        if (it->walk != walk || it->pos < first) return nullptr;
        if (it->pos + it->length - 1 > last) continue;
        // A sign with nothing before it in the part is the sign of its first operand.
        if (group == 3 && it->before < first) return nullptr;
        return &*it;
    }
    return nullptr;
}

SplitIndex::Split SplitIndex::find(int first, int last, int walk) const {
    // The scans of the word groups stop before the last character; the others reach it.
    const int unclosed = unclosed_[static_cast<size_t>(walk)];
    const bool meetsUnclosed = unclosed >= first && unclosed <= last;
    if (meetsUnclosed && unclosed < last)
        throw SyntaxExcept(framework_messages::ExprClosingParenthesisExpected(), last + 1);
    // The loosest level comes first, so "1*2+3" splits at '+' and the '*' ends up lower in the
    // tree.
    for (int group = 0; group < 5; ++group) {
        // At this point the unclosed '(' is the last character of the part. AND and OR have been
        // tried already, so "a AND (" is split first and the error comes at 8 when the right part
        // is compiled.
        if (group == 1 && meetsUnclosed)
            throw SyntaxExcept(framework_messages::ExprClosingParenthesisExpected(), last + 1);
        if (const Candidate* c = lastIn(group, walk, first, last)) return {c->pos, c->length};
    }
    return {};
}

int SplitIndex::firstNonBlank(int pos, int last) const {
    if (pos < 1 || pos > last) return 0;
    // The table spans the whole text, so a hit beyond last means the part is blank from pos on.
    int p = nextNonBlank_[static_cast<size_t>(pos)];
    return p != 0 && p <= last ? p : 0;
}

} // namespace ruxa

#include "framework/expr_syntax.h"

#include <array>

#include "platform/text.h"

namespace ruxa {

namespace {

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
    if (pos > 1 && isAsciiLetter(at(text, pos - 1))) return false;
    int after = pos + len(word);
    if (after <= len(text)) {
        char c = at(text, after);
        if (isAsciiLetter(c)) return false;
        if (word == "IS" && (isDigit(c) || c == '_')) return false;
    }
    return true;
}

struct Found {
    int start = 0;
    int length = 0;
};

// Walks the text, jumping over literals and parenthesised groups, and lets Match look at every
// other position. Match returns the length of an operator found there (0 for none).
template <class Match> Found scan(std::string_view text, int last, Match match) {
    Found found;
    int i = 1;
    while (i <= last) {
        char c = at(text, i);
        if (c == '\'') {
            size_t close = text.find('\'', static_cast<size_t>(i));
            if (close == std::string_view::npos) break;
            i = static_cast<int>(close) + 2;
            continue;
        }
        if (c == '(') {
            int p = i;
            ReadGroup(text, p);
            if (p == 0) break;
            i = p;
            continue;
        }
        int n = match(i);
        if (n > 0) {
            found = {i, n};
            i += n;
        } else {
            ++i;
        }
    }
    return found;
}

Found scanWords(std::string_view text, std::initializer_list<std::string_view> words) {
    // The word groups do not look at the last character of the text.
    return scan(text, len(text) - 1, [&](int i) {
        for (std::string_view w : words)
            if (wordOperatorAt(text, i, w)) return len(w);
        return 0;
    });
}

Found scanComparisons(std::string_view text) {
    return scan(text, len(text), [&](int i) {
        char c = at(text, i);
        char next = i < len(text) ? at(text, i + 1) : '\0';
        if (c == '<') return (next == '=' || next == '>') ? 2 : 1;
        if (c == '>') return next == '=' ? 2 : 1;
        if (c == '=') return 1;
        return 0;
    });
}

Found scanAdditive(std::string_view text) {
    return scan(text, len(text), [&](int i) {
        char c = at(text, i);
        if (c != '+' && c != '-') return 0;
        int j = i - 1;
        while (j >= 1 && at(text, j) == ' ') --j;
        if (j < 1) return 0; // a leading sign
        char before = at(text, j);
        if (before == '+' || before == '-' || before == '*' || before == '/') return 0;
        return 1;
    });
}

Found scanMultiplicative(std::string_view text) {
    return scan(text, len(text), [&](int i) {
        char c = at(text, i);
        return (c == '*' || c == '/') ? 1 : 0;
    });
}

} // namespace

int ParseKeyword(std::string_view word) {
    std::string upper = upperAscii(word);
    for (size_t k = 0; k < kKeywords.size(); ++k)
        if (kKeywords[k] == upper) return static_cast<int>(k) + 1;
    return kwNone;
}

std::string_view KeywordText(int code) {
    if (code < 1 || code > kwCount) return {};
    return kKeywords[static_cast<size_t>(code - 1)];
}

void SkipBlanks(std::string_view text, int& pos) {
    if (pos <= 0 || pos > len(text)) {
        pos = 0;
        return;
    }
    while (pos <= len(text) && at(text, pos) == ' ') ++pos;
    if (pos > len(text)) pos = 0;
}

bool IsRestBlank(std::string_view text, int pos) {
    return FirstNonBlank(text, pos) == 0;
}

int FirstNonBlank(std::string_view text, int pos) {
    SkipBlanks(text, pos);
    return pos;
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
    pos = static_cast<int>(close) + 2;
    if (pos > len(text)) pos = 0;
    return std::string(text.substr(from, close - from));
}

std::string ReadGroup(std::string_view text, int& pos) {
    int started = pos;
    SkipBlanks(text, pos);
    if (pos == 0) throw SyntaxExcept("Ocekavam: (", started > 0 ? started : len(text) + 1);
    if (at(text, pos) != '(') throw SyntaxExcept("Ocekavam: (", pos);
    int open = pos;
    int depth = 0;
    for (int i = open; i <= len(text); ++i) {
        char c = at(text, i);
        if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            pos = i + 1 > len(text) ? 0 : i + 1;
            return std::string(text.substr(static_cast<size_t>(open), static_cast<size_t>(i - open - 1)));
        }
    }
    throw SyntaxExcept("Ocekavam: )", len(text) + 1);
}

bool FindSplitOperator(std::string_view text, int& pos, std::string& op, int& start) {
    Found f = scanWords(text, {"AND", "OR"});
    if (f.length == 0) f = scanComparisons(text);
    if (f.length == 0) f = scanWords(text, {"CONTAINSTEXT", "STARTSTEXT", "ENDSTEXT", "IS", "MOD", "DIV"});
    if (f.length == 0) f = scanAdditive(text);
    if (f.length == 0) f = scanMultiplicative(text);
    if (f.length == 0) return false;
    op = upperAscii(text.substr(static_cast<size_t>(f.start - 1), static_cast<size_t>(f.length)));
    start = f.start;
    pos = f.start + f.length;
    if (pos > len(text)) pos = 0;
    return true;
}

} // namespace ruxa

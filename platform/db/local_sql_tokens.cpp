// Local SQL reads a statement: its tokens, and the tables it names with their spans.

#include <cctype>

#include "platform/db/local_sql_parts.h"
#include "platform/text.h"

namespace ruxa::db::sql {

// ---- tokens ----------------------------------------------------------------------------------

namespace {
// Bytes from 0x80 up count as word characters, so a name with national letters stays one token
// whatever its encoding. Digits count too, which makes a number a Word token as well.
bool wordChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}
} // namespace

// Splits the statement in one pass. Each token keeps its half-open byte range in sql, so a caller
// can find the exact source text even where the token's text differs from it. White space yields
// no token, and a character that fits no other kind becomes a Punct of its own.
std::vector<Token> tokenize(std::string_view sql) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < sql.size()) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '\'' || c == '"') {
            // The span includes both quotes while the text leaves them out. For 'a''b' at offset 0
            // the span is 0 to 6 and the text is a'b.
            size_t b = i++;
            std::string text;
            for (;;) {
                if (i >= sql.size())
                    throw DbError("Unterminated quoted text in the SQL statement", std::string());
                if (sql[i] == static_cast<char>(c)) {
                    // A doubled quote stands for one quote inside the text, so this test must come
                    // before the one that ends the token.
                    if (i + 1 < sql.size() && sql[i + 1] == static_cast<char>(c)) {
                        text += static_cast<char>(c);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql[i++];
            }
            out.push_back({c == '\'' ? Tok::String : Tok::Quoted, text, b, i});
        } else if (wordChar(c)) {
            size_t b = i;
            while (i < sql.size() && wordChar(static_cast<unsigned char>(sql[i]))) ++i;
            out.push_back({Tok::Word, std::string(sql.substr(b, i - b)), b, i});
        } else {
            out.push_back({Tok::Punct, std::string(1, static_cast<char>(c)), i, i + 1});
            ++i;
        }
    }
    return out;
}

bool isWord(const Token& t, std::string_view w) {
    return t.kind == Tok::Word && sameText(t.text, w);
}
// Reading text[0] needs no length check, because tokenize gives a Punct token exactly one
// character.
bool isPunct(const Token& t, char c) {
    return t.kind == Tok::Punct && t.text[0] == c;
}

namespace {
// These words can directly follow a table name, so they must not be taken for a table or for its
// alias.
bool isClauseKeyword(const Token& t) {
    static const char* words[] = {"WHERE", "GROUP", "ORDER", "HAVING", "JOIN",     "INNER", "LEFT",
                                  "RIGHT", "OUTER", "FULL",  "CROSS",  "NATURAL",  "ON",    "UNION",
                                  "LIMIT", "SET",   "USING", "EXCEPT", "INTERSECT"};
    if (t.kind != Tok::Word) return false;
    for (const char* w : words)
        if (sameText(t.text, w)) return true;
    return false;
}
} // namespace

// ---- table references ------------------------------------------------------------------------

namespace {
// Reads a table reference at tokens[i]: a quoted path, or a name with an optional extension.
bool readTableRef(const std::vector<Token>& t, size_t& i, TableRef& ref) {
    // On failure neither i nor ref is changed, and collectRefs relies on that to resume at the
    // right token.
    if (i >= t.size()) return false;
    if (t[i].kind == Tok::String || t[i].kind == Tok::Quoted) {
        ref = {t[i].begin, t[i].end, t[i].text};
        ++i;
        return true;
    }
    if (t[i].kind != Tok::Word || isClauseKeyword(t[i]) || isWord(t[i], "SELECT")) return false;
    ref = {t[i].begin, t[i].end, t[i].text};
    ++i;
    // Here i is already past the name, so t[i - 1] is the name itself and the dot must touch it.
    // For orders.db at offset 0, the name ends at 6 where the dot begins, and the reference
    // becomes orders.db with the span 0 to 9.
    if (i + 1 < t.size() && isPunct(t[i], '.') && t[i + 1].kind == Tok::Word && t[i].begin == t[i - 1].end) {
        ref.name += "." + t[i + 1].text;
        ref.end = t[i + 1].end;
        i += 2;
    }
    return true;
}
} // namespace

void collectRefs(Statement& st) {
    const auto& t = st.tokens;
    std::vector<bool> groups; // open parentheses: true for a subquery, false for a function call
    for (size_t i = 0; i < t.size(); ++i) {
        if (isPunct(t[i], '(')) {
            // Only the innermost open group decides whether FROM counts, so a subquery inside a
            // function call is still searched for tables.
            groups.push_back(i + 1 < t.size() && isWord(t[i + 1], "SELECT"));
            continue;
        }
        if (isPunct(t[i], ')')) {
            if (!groups.empty()) groups.pop_back();
            continue;
        }
        if (!groups.empty() && !groups.back()) continue; // FROM inside TRIM(... FROM x) names no table
        bool single = (isWord(t[i], "UPDATE")) || (isWord(t[i], "JOIN")) || (isWord(t[i], "INTO")) ||
                      (isWord(t[i], "TABLE") && i > 0 && isWord(t[i - 1], "ALTER"));
        bool list = isWord(t[i], "FROM");
        if (!single && !list) continue;
        size_t j = i + 1;
        for (;;) {
            TableRef ref;
            if (!readTableRef(t, j, ref)) break;
            if (j < t.size() && isWord(t[j], "AS")) ++j;
            // A word or double-quoted text after the name is its alias unless it begins the next
            // part of the statement. In UPDATE t SET x = 1, the word SET therefore leaves hasAlias
            // unset.
            if (j < t.size() && (t[j].kind == Tok::Word || t[j].kind == Tok::Quoted) &&
                !isClauseKeyword(t[j]) && !isWord(t[j], "SET") && !isWord(t[j], "ADD") &&
                !isWord(t[j], "DROP")) {
                ref.hasAlias = true;
                ++j;
            }
            st.refs.push_back(ref);
            if (!list || j >= t.size() || !isPunct(t[j], ',')) break;
            ++j;
        }
        // The loop's own increment then lands on token j, the first one not consumed. If no
        // reference was read, j is still i + 1, so the parenthesis of a subquery after FROM is
        // seen by the group tracking above.
        i = j - 1;
    }
}

// Doubles the quotes inside the name, so tokenize reads the result back as the same text: a"b
// becomes "a""b".
std::string quoteIdent(std::string_view s) {
    return "\"" + replaceAll(std::string(s), "\"", "\"\"") + "\"";
}
} // namespace ruxa::db::sql

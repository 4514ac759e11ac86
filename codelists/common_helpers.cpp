/*
 * Gathers free functions for text, SQL fragments, letter conversion, short codes, numbers and the
 * program's environment. The text functions mostly take a view and return a new string; the
 * normalisers that return void rewrite their argument instead. Larger ones build on smaller ones:
 * a designation path is split and each part goes through the single-designation normaliser, and
 * both code page converters share one lookup loop over maps built at first use. The last group has
 * side effects: it reaches the disk, the database session and the dialogs.
 */
#include "codelists/common_helpers.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "codelists/codelists_messages.h"
#include "framework/string_helpers.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace ruxa {

namespace {

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Works on code points, so the size of the result counts characters and not UTF-8 bytes. Only the
// plain space goes; tabs stay.
std::u32string noBlanks(std::u32string_view t) {
    std::u32string r;
    for (char32_t c : t)
        if (c != U' ') r += c;
    return r;
}

} // namespace

// ---- Texts ----

std::string RemoveBlanks(std::string_view text) {
    std::string r;
    r.reserve(text.size());
    for (char c : text)
        if (c != ' ') r += c;
    return r;
}

// An empty or all-blank text gives "0", so the result is never empty.
std::string RemoveBlanksOrZero(std::string_view text) {
    std::string r = RemoveBlanks(text);
    return r.empty() ? "0" : r;
}

// Digits from anywhere in the text are joined: "12a-3" gives "123", and signs and decimal
// separators are lost, so "-1,5" gives "15". With no digit at all the result is "0".
std::string DigitsOnly(std::string_view text) {
    std::string r;
    for (char c : text)
        if (c >= '0' && c <= '9') r += c;
    return r.empty() ? "0" : r;
}

// Zeros are dropped as well, so "1020" gives "12"; unlike DigitsOnly, the result may be empty.
std::string NonZeroDigits(std::string_view text) {
    std::string r;
    for (char c : trim(text))
        if (c >= '1' && c <= '9') r += c;
    return r;
}

// When ch does not occur, this and the three functions after it return the whole text, so the
// result alone does not tell whether ch was found.
std::string TextBeforeFirstChar(std::string_view text, char ch) {
    size_t p = text.find(ch);
    return std::string(p == std::string_view::npos ? text : text.substr(0, p));
}

std::string TextAfterFirstChar(std::string_view text, char ch) {
    size_t p = text.find(ch);
    return std::string(p == std::string_view::npos ? text : text.substr(p + 1));
}

std::string TextBeforeLastChar(std::string_view text, char ch) {
    size_t p = text.rfind(ch);
    return std::string(p == std::string_view::npos ? text : text.substr(0, p));
}

std::string TextAfterLastChar(std::string_view text, char ch) {
    size_t p = text.rfind(ch);
    return std::string(p == std::string_view::npos ? text : text.substr(p + 1));
}

// Cuts at the first separator, which lands in neither half. The text must not be a view into
// before, because before is assigned while text is still to be read for after.
void SplitAtFirst(std::string_view text, std::string_view separator, std::string& before,
                  std::string& after) {
    // An empty separator would be found at position 0, so it is treated as not found and the whole
    // text goes to before.
    size_t p = separator.empty() ? std::string_view::npos : text.find(separator);
    if (p == std::string_view::npos) {
        before = std::string(text);
        after.clear();
        return;
    }
    before = std::string(text.substr(0, p));
    after = std::string(text.substr(p + separator.size()));
}

// The insert goes in front of ch, which is kept: "a.b" with '.' and "_1" gives "a_1.b". Without ch
// the insert is appended.
std::string InsertBeforeLastChar(std::string_view text, char ch, std::string_view insert) {
    size_t p = text.rfind(ch);
    if (p == std::string_view::npos) return std::string(text) + std::string(insert);
    return std::string(text.substr(0, p)) + std::string(insert) + std::string(text.substr(p));
}

// Takes off one character at most, where RemoveTrailingChars takes off the whole run.
std::string RemoveTrailingChar(std::string_view text, char ch) {
    if (!text.empty() && text.back() == ch) text.remove_suffix(1);
    return std::string(text);
}

std::string RemoveTrailingChars(std::string_view text, char ch) {
    while (!text.empty() && text.back() == ch) text.remove_suffix(1);
    return std::string(text);
}

bool ContainsText(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string PadLeft(std::string_view text, int width, char32_t ch) {
    // A negative width becomes 0 first, since the cast to size_t would turn it into a huge one.
    return padLeft(text, width < 0 ? 0 : static_cast<size_t>(width), ch);
}

std::string PadRight(std::string_view text, int width, char32_t ch) {
    return padRight(text, width < 0 ? 0 : static_cast<size_t>(width), ch);
}

void SplitAtLineBreakMarks(std::vector<std::string>& list, std::string_view text) {
    static constexpr std::string_view kMark = "@$&";
    list.clear();
    for (;;) {
        size_t p = text.find(kMark);
        if (p == std::string_view::npos) break;
        list.emplace_back(text.substr(0, p));
        text.remove_prefix(p + kMark.size());
    }
    // The remainder is added even when empty, so the list has at least one entry and a text ending
    // in the mark yields an empty last line: "a@$&" gives "a" and "".
    list.emplace_back(text);
}

// Keeps the first occurrence of each part in its original order: "b, a,b," with ',' gives "b,a".
// Blanks inside a part are removed before comparing, so "a b" and "ab" count as the same part.
std::string RemoveDuplicateParts(char sep, std::string_view text) {
    if (text.empty()) return {};
    std::string_view t = text;
    if (t.back() == sep) t.remove_suffix(1);
    std::vector<std::string> parts;
    for (const std::string& raw : splitString(t, sep)) {
        std::string part = RemoveBlanks(raw);
        if (part.empty()) continue;
        bool seen = false;
        for (const std::string& p : parts) seen = seen || p == part;
        if (!seen) parts.push_back(part);
    }
    std::string r;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) r += sep;
        r += parts[i];
    }
    return r;
}

// ---- Texts for SQL statements ----

std::string DoubleApostrophes(std::string_view text) {
    return replaceAll(std::string(text), "'", "''");
}

std::string CommaToDot(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c == ',') c = '.';
    return r;
}

namespace {

// A plain number: blanks around, optional sign, digits with at most one '.', optional exponent.
bool isPlainNumber(std::string_view t) {
    std::string s = trim(t);
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false, dot = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digits = true;
        else if (s[i] == '.' && !dot)
            dot = true;
        else
            break;
    }
    // At least one digit must have been seen, so "-" and "." are refused while "5." and ".5" pass.
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool expDigits = false;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) expDigits = true;
        if (!expDigits) return false;
    }
    // Whatever stopped the scan early, such as a second dot or a letter, leaves i short of the end
    // and refuses the text.
    return i == s.size();
}

} // namespace

// Gives text that can stand unquoted in a statement: " 3,5 " becomes "3.5", while "3,5 m" and
// "1,234,5" become "null", the latter because two commas turn into two dots.
std::string NumberTextToSql(std::string_view text) {
    if (text.empty()) return "null";
    std::string r = CommaToDot(text);
    // Anything but a number would become part of the statement itself.
    return isPlainNumber(r) ? trim(r) : "null";
}

// Turns day.month.year into a quoted literal with a Czech month abbreviation: "5.3.2020" gives
// '05-BŘE-2020'. Fewer than two dots or a month outside 1 to 12 gives the unquoted word null, but
// a month that is no number throws EConvertError. Day and year are not checked as numbers.
std::string DateToOracleLiteral(std::string_view text) {
    static const char* const kMonths[12] = {"LED", "ÚNO", "BŘE", "DUB", "KVĚ", "ČER",
                                            "ČVC", "SRP", "ZÁŘ", "ŘÍJ", "LIS", "PRO"};
    size_t d1 = text.find('.');
    if (d1 == std::string_view::npos) return "null";
    size_t d2 = text.find('.', d1 + 1);
    if (d2 == std::string_view::npos) return "null";
    std::string day = RemoveBlanks(text.substr(0, d1));
    std::string monthText = RemoveBlanks(text.substr(d1 + 1, d2 - d1 - 1));
    std::optional<int32_t> month = parseInt(monthText);
    if (!month) throw EConvertError(codelists_messages::MonthNotNumber(monthText, std::string(text)));
    // This test also guards the index into kMonths below.
    if (*month < 1 || *month > 12) return "null";
    if (charLength(day) == 1) day = "0" + day;
    std::string year(text.substr(d2 + 1));
    // Day and year are copied from the input, so apostrophes in them are doubled to keep the
    // literal closed where it should be.
    return "'" + DoubleApostrophes(day + "-" + kMonths[*month - 1] + "-" + year) + "'";
}

// ---- Letters between code pages ----

namespace {

// The Czech and Slovak letters in the order that all four tables share.
constexpr std::u32string_view kLetters1250 = U"ÁÉÍĹÓŔÚÝáéíĺóŕúýČĎĚĽŇÖŘŠŤŮŽčďěľňöřšťůž";
// Position k here and in both byte tables belongs to the letter at position k of kLetters1250;
// reordering or extending one table alone would pair the wrong letters.
constexpr std::u32string_view kLettersPlain = U"AEILORUYaeiloruyCDELNORSTUZcdelnorstuz";
constexpr std::array<unsigned char, 38> kBytes852 = {
    0xB5, 0x90, 0xD6, 0x91, 0xE0, 0xE8, 0xE9, 0xED, 0xA0, 0x82, 0xA1, 0x92, 0xA2,
    0xEA, 0xA3, 0xEC, 0xAC, 0xD2, 0xB7, 0x95, 0xD5, 0xE2, 0xFC, 0xE6, 0x9B, 0xDE,
    0xA6, 0x9F, 0xD4, 0xD8, 0x96, 0xE5, 0x93, 0xFD, 0xE7, 0x9C, 0x85, 0xA7};
// Some bytes occur twice: 0xC5 stands at positions 0 and 3, and emplace in mapFromBytes keeps the
// letter of position 0.
constexpr std::array<unsigned char, 38> kBytesAlt = {
    0xC5, 0xC9, 0xEF, 0xC5, 0xD3, 0xC0, 0xF9, 0xA5, 0xE1, 0xE9, 0xED, 0xE5, 0xF3,
    0xE0, 0xFA, 0xFF, 0xC7, 0xE0, 0xEB, 0xBC, 0xD1, 0xD6, 0xD8, 0xA2, 0xE5, 0xAA,
    0xC6, 0xE7, 0xE2, 0xEA, 0xBE, 0xF1, 0xF6, 0x80, 0xBF, 0x9D, 0xFB, 0xE6};
// The loops index two tables with one k, so unequal lengths would read past the end of the shorter
// one.
static_assert(kLetters1250.size() == 38 && kLettersPlain.size() == 38);

using LetterMap = std::unordered_map<char32_t, char32_t>;

// The table bytes as the characters that a text read as cp1250 holds at their place. A byte that
// cp1250 leaves undefined (90, the É of cp852) arrives as the replacement character, or as the
// control character of the same number where a reader passes such bytes through. The first
// position wins where a byte occurs twice in the source table.
LetterMap mapFromBytes(const std::array<unsigned char, 38>& bytes) {
    LetterMap m;
    for (size_t k = 0; k < bytes.size(); ++k) {
        std::u32string u = toUtf32(decodeText(std::string(1, static_cast<char>(bytes[k])), CodePage::Cp1250));
        if (u.size() == 1 && u[0] != 0xFFFD) {
            m.emplace(u[0], kLetters1250[k]);
        } else {
            m.emplace(static_cast<char32_t>(bytes[k]), kLetters1250[k]);
            m.emplace(char32_t{0xFFFD}, kLetters1250[k]);
        }
    }
    return m;
}

// Looks up each original character once and leaves those without an entry alone. Replacing letter
// by letter over the whole text would go wrong, because a result letter can itself be a key and
// would be converted again.
std::string convertLetters(std::string_view text, const LetterMap& map) {
    std::u32string u = toUtf32(text);
    for (char32_t& c : u) {
        auto it = map.find(c);
        if (it != map.end()) c = it->second;
    }
    return fromUtf32(u);
}

} // namespace

// Covers just the 38 letters of the table: "Žďár" gives "Zdar", and any other accented letter
// stays as it is.
std::string RemoveCzechDiacritics(std::string_view text) {
    static const LetterMap map = [] {
        LetterMap m;
        for (size_t k = 0; k < kLetters1250.size(); ++k) m.emplace(kLetters1250[k], kLettersPlain[k]);
        return m;
    }();
    return convertLetters(text, map);
}

// Expects UTF-8 text whose cp852 bytes were earlier decoded as cp1250. Run it once only: some
// letters it produces are also keys, so a second run would change them again.
std::string Cp852LettersToCp1250(std::string_view text) {
    static const LetterMap map = mapFromBytes(kBytes852);
    return convertLetters(text, map);
}

std::string AltCodePageLettersToCp1250(std::string_view text) {
    static const LetterMap map = mapFromBytes(kBytesAlt);
    return convertLetters(text, map);
}

// ---- Codes and designations ----

void NormalizeDesignation(std::string& text) {
    // The length without blanks decides the layout: "7" gives " 7 ", "7a" gives " 7a" and "17"
    // gives "17 ". With any other length the lower-cased text keeps its own blanks, and an empty
    // text stays empty.
    std::u32string lower = toUtf32(lowerCase(text));
    std::u32string t = noBlanks(lower);
    if (t.size() == 1)
        lower = U" " + t + U" ";
    else if (t.size() == 2)
        lower = isDigit(t[1]) ? t + U" " : U" " + t;
    text = fromUtf32(lower);
}

std::string NormalizedDesignation(std::string_view text) {
    std::string t(text);
    NormalizeDesignation(t);
    return t;
}

std::string DesignationNoLeadingZero(std::string_view text) {
    std::string t = NormalizedDesignation(text);
    // Normalising leaves an empty text empty, so this must come before t[0] is read.
    if (t.empty()) return " ";
    if (t[0] == '0') t[0] = ' ';
    return t;
}

std::string NormalizeDesignationPath(std::string_view text) {
    std::string r, part;
    // Ends one part: normalises it, appends it with '/' if a separator followed, and empties it
    // for the next. The last part is flushed without one, so "5a\12" gives " 5a/12 ".
    auto flush = [&](bool sep) {
        NormalizeDesignation(part);
        r += part;
        if (sep) r += '/';
        part.clear();
    };
    for (char c : text) {
        if (c == '\\' || c == '/')
            flush(true);
        else
            part += c;
    }
    flush(false);
    return r;
}

// Expects the normalised form: " 5a" and "12 " pass, but "5a" fails on its length and " a " on its
// middle character.
bool IsValidDesignation(std::string_view text) {
    if (text.size() != 3) return false;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return (text[0] == ' ' || digit(text[0])) && digit(text[1]) &&
           (text[2] == ' ' || (text[2] >= 'a' && text[2] <= 'z'));
}

bool IsValidDesignationPath(std::string_view text) {
    std::string rest(text), part, after;
    // The body runs before the test, so an empty text is checked as one empty part and refused.
    // One trailing slash after a valid part leaves an empty rest and is accepted.
    do {
        SplitAtFirst(rest, "/", part, after);
        if (!IsValidDesignation(part)) return false;
        rest = after;
    } while (!rest.empty());
    return true;
}

void NormalizeCodeRight(std::string& code) {
    std::u32string t = noBlanks(toUtf32(code));
    // Two characters are shifted right only when the second is no digit, so "5a" gives " 5a" but
    // "12" stays in place.
    if (t.size() == 1 || (t.size() == 2 && !isDigit(t[1]))) code = " " + fromUtf32(t);
    if (code != "XXX") code = lowerCase(code);
}

void NormalizeCodeRight3(std::string& code) {
    NormalizeCodeRight(code);
    code = PadRight(code, 3, U' ');
}

void NormalizeCode3(std::string& code) {
    // Blanks go before the padding, so " b k" ends up as "BK ".
    code = PadRight(RemoveBlanks(upperCase(code)), 3, U' ');
}

// Blanks are ignored wherever they stand, so "4 K 1" passes; the letter must be an upper-case
// ASCII one, so "4k1" does not.
bool IsForestTypeCode(std::string_view text) {
    std::string t = RemoveBlanks(text);
    return t.size() == 3 && t[0] >= '0' && t[0] <= '9' && t[1] >= 'A' && t[1] <= 'Z' && t[2] >= '0' &&
           t[2] <= '9';
}

// An empty text passes here, unlike in the two digit tests below. Accented letters fail, since
// their UTF-8 bytes lie outside the ASCII ranges.
bool IsLettersText(std::string_view text) {
    for (char c : trim(text))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '-')) return false;
    return true;
}

bool IsDigitsText(std::string_view text) {
    std::string t = trim(text);
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsDigitsOrSlash(std::string_view text) {
    std::string t = trim(text);
    if (t.empty()) return false;
    for (char c : t)
        if ((c < '0' || c > '9') && c != '/') return false;
    return true;
}

// ---- Numbers ----

int32_t DigitsToInt(std::string_view text) {
    // DigitsOnly drops the sign, so "-12" gives 12. Digits that parseInt refuses give 0.
    return parseInt(DigitsOnly(text)).value_or(0);
}

double TextToFloatOrZero(std::string_view text) {
    std::string t = RemoveBlanks(text);
    return t.empty() ? 0.0 : ParseFloatAnySep(t);
}

// Compares the values as scaled and rounded integers: at 1 decimal, 2.34 and 2.31 both become 23
// and are the same, while 2.36 becomes 24. More than 6 decimals count as 6; zero or fewer compare
// whole numbers.
bool SameAtDecimals(int decimals, double a, double b) {
    int d = decimals > 6 ? 6 : decimals;
    if (d <= 0) return roundHalfEvenInt(a) == roundHalfEvenInt(b);
    double scale = std::pow(10.0, d);
    return roundHalfEvenInt(a * scale) == roundHalfEvenInt(b * scale);
}

double RoundTo6Decimals(double x) {
    return static_cast<double>(roundHalfEvenInt(x * 1000000.0)) / 1000000.0;
}

// Rounds to a multiple of 10^n, halves away from zero: n = 2 and x = 1250 give 12.5 + 0.50000001,
// cut to 13, so 1300. The offset slightly above one half also lifts quotients that floating point
// leaves just under the half.
double RoundToPowerOf10(int8_t n, double x) {
    double p = std::pow(10.0, n);
    if (x >= 0) return p * std::trunc(x / p + 0.50000001);
    return p * std::trunc(x / p - 0.500000001);
}

double RealPower(double base, double exponent) {
    // These exponents are multiplied out, which also works for a zero or negative base: -2 to the
    // 3rd gives -8.
    if (exponent == 2 || exponent == 3 || exponent == 4 || exponent == 5) {
        double r = base;
        for (int i = 1; i < static_cast<int>(exponent); ++i) r *= base;
        return r;
    }
    if (base > 1) return std::exp(exponent * std::log(base));
    // The logarithm needs a positive base, so zero and negative ones throw here, even with
    // exponent 0.
    if (base <= 0) throw std::domain_error("Invalid floating point operation");
    // For a base in (0, 1], l is the negated logarithm of the result. Large l means a tiny result,
    // returned as 0: base 0.5 and exponent 200 give l of about 138.6. A strongly negative l,
    // possible only with a negative exponent, returns the fixed 1e30.
    double l = exponent * std::log(1.0 / base);
    if (l > 80) return 0;
    if (l < -75) return 1e30;
    return 1.0 / std::exp(l);
}

// Positive for past dates and negative for future ones. The parameters run day, month, year, but
// encodeDate takes the year first.
int32_t DaysSinceDate(int day, int month, int year) {
    std::optional<DateTime> d = encodeDate(year, month, day);
    if (!d) throw std::invalid_argument("Invalid argument to date encode");
    return static_cast<int32_t>(roundHalfEvenInt(today() - *d));
}

// ---- Files, ini files and the user interface ----

void IniWriteValue(const std::string& fileName, std::string_view section, std::string_view ident,
                   std::string_view value) {
    IniFile ini(fileName);
    ini.writeString(section, ident, value);
}

void IniReadValue(const std::string& fileName, std::string_view section, std::string_view ident,
                  std::string_view def, std::string& value) {
    IniFile ini(fileName);
    value = ini.readString(section, ident, def);
}

std::string GetComputerNameText() {
    // The zeroed buffer and the length one short keep a terminator at the end even if the name is
    // cut to fit.
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

void DeleteParadoxLockFiles(std::string_view dataFolder) {
    std::string data = toNativeSeparators(dataFolder);
    std::string folders[3] = {data, TextBeforeLastChar(data, '/') + "/PHS",
                              joinPath(programDir(), "ciselnik")};
    for (const std::string& folder : folders) {
        for (const char* name : {"Pdoxusrs.lck", "Paradox.lck"}) {
            // The try encloses a single deletion, so a failure on one file does not keep the
            // others from being tried.
            try {
                deleteFileIfExists(joinPath(folder, name));
            } catch (...) {
            }
        }
    }
}

bool IsFolderWritable(std::string_view folder) {
    try {
        std::string path = toNativeSeparators(std::string(folder) + "testZapi.pok");
        IniWriteValue(path, "Test", "Zapis", "1");
        deleteFileIfExists(path);
        return true;
    } catch (...) {
        return false;
    }
}

void PrepareReadOnlyDatabase(const std::string& alias) {
    db::Database d = db::session().resolveDatabase(alias);
    // Checked before addDatabase, so a failure leaves the registration unchanged.
    if (d.folder.empty() || !directoryExists(d.folder))
        throw db::DbError(codelists_messages::DatabaseNotConnected(), alias);
    // The flag is what marks the folder read-only for the table layer: nothing opened through
    // this database writes its tables there.
    db::session().addDatabase(d.name, d.folder, true);
}

void ShowStatusText(const std::string& text) {
    dialogs().setStatusText(text);
    dialogs().processMessages();
}

void BeepAlarm() {
    for (int i = 0; i < 32; ++i) dialogs().beep(0);
}

void BeepAndShowMessage(const std::string& text) {
    BeepAlarm();
    dialogs().showMessage(text);
}

} // namespace ruxa

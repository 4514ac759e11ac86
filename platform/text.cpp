/*
 * Converts text between 8-bit code pages and UTF-8, and does case mapping, comparison, hashing and
 * slicing on the UTF-8 form. Conversions go through a two-way table per code page, built with
 * iconv on first use and shared by all threads behind a mutex. Code that needs whole characters
 * steps through the bytes with nextCodePoint, which turns bad input into U+FFFD instead of
 * failing. Equality, case-insensitive byte order and the hash all fold case with upperChar, so a
 * change there moves them together. TextCollation chooses between code page order and an ICU
 * collator cached per thread.
 */
#include "platform/text.h"

#include <iconv.h>
#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace ruxa {

namespace {

// Doubles as the mark for "no character here" in the code page tables, so it is kept out of the
// reverse maps and encoding U+FFFD yields the replacement character.
constexpr char32_t kReplacementChar = 0xFFFD;

// Single-byte code pages that iconv converts. 895 (Kamenický) is built on 437 below.
const char* iconvName(int codePage) {
    switch (codePage) {
    case 437:
    case 895:
        return "CP437";
    case 737:
        return "CP737";
    case 850:
        return "CP850";
    case 852:
        return "CP852";
    case 857:
        return "CP857";
    case 860:
        return "CP860";
    case 861:
        return "CP861";
    case 862:
        return "CP862";
    case 863:
        return "CP863";
    case 864:
        return "CP864";
    case 865:
        return "CP865";
    case 866:
        return "CP866";
    case 869:
        return "CP869";
    case 874:
        return "CP874";
    case 1250:
        return "CP1250";
    case 1251:
        return "CP1251";
    case 1252:
        return "CP1252";
    case 1253:
        return "CP1253";
    case 1254:
        return "CP1254";
    case 1255:
        return "CP1255";
    case 1256:
        return "CP1256";
    case 1257:
        return "CP1257";
    case 28591:
        return "ISO-8859-1";
    case 28592:
        return "ISO-8859-2";
    default:
        // The null return travels through buildTable and table, and is how isSupportedCodePage
        // learns that a page is unknown.
        return nullptr;
    }
}

// The Kamenický code page is 437 with the Czech and Slovak letters in place of 0x80-0xAD.
constexpr char32_t kKamenicky80[46] = {
    0x010C, 0x00FC, 0x00E9, 0x010F, 0x00E4, 0x010E, 0x0164, 0x010D, 0x011B, 0x011A, 0x0139, 0x00CD,
    0x013E, 0x013A, 0x00C4, 0x00C1, 0x00C9, 0x017E, 0x017D, 0x00F4, 0x00F6, 0x00D3, 0x016F, 0x00DA,
    0x00FD, 0x00D6, 0x00DC, 0x0160, 0x013D, 0x00DD, 0x0158, 0x0165, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x0148, 0x0147, 0x016E, 0x00D4, 0x0161, 0x0159, 0x0155, 0x0154, 0x00BC, 0x00A7};

// A single-byte code page as two tables, built once from iconv.
struct CodePageTable {
    // Indexed by the byte; U+FFFD stands where the page defines nothing. The reverse map has no
    // entry for such bytes.
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;
};

// Converts each of the 256 byte values on its own through one iconv descriptor, then inverts the
// result. Returns null for a page without an iconv name or one that the installed iconv cannot
// open.
std::unique_ptr<CodePageTable> buildTable(int codePage) {
    const char* name = iconvName(codePage);
    if (!name) return nullptr;
    // Naming the byte order keeps iconv from writing a byte order mark and lets the four output
    // bytes be put together the same way on any machine.
    iconv_t cd = iconv_open("UTF-32LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    auto t = std::make_unique<CodePageTable>();
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[8] = {};
        char* inp = &in;
        size_t inLeft = 1;
        char* outp = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        // Resets the shared descriptor, so that a letter held back or an error from the previous
        // byte cannot leak into this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Stays U+FFFD unless both iconv calls succeed and leave 4 of the 8 output bytes free,
        // that is, unless the byte gave exactly one code point.
        char32_t cp = kReplacementChar;
        // Pages with combining marks (1255) hold a letter back until the state is flushed.
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) &&
            iconv(cd, nullptr, nullptr, &outp, &outLeft) != static_cast<size_t>(-1) && outLeft == 4)
            cp = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
        // Overrides the 437 result for the 46 bytes 0x80 to 0xAD: byte 0x87 takes entry 7, U+010D.
        // It has to happen before the reverse map is built, or encoding would still follow 437.
        if (codePage == 895 && b >= 0x80 && b < 0x80 + int(std::size(kKamenicky80)))
            cp = kKamenicky80[b - 0x80];
        t->toUnicode[b] = cp;
    }
    iconv_close(cd);
    // Going upwards and skipping code points already present means that, if two bytes decode to
    // the same character, the lower byte is the one used for encoding.
    for (int b = 0; b < 256; ++b)
        if (t->toUnicode[b] != kReplacementChar && !t->fromUnicode.count(t->toUnicode[b]))
            t->fromUnicode[t->toUnicode[b]] = static_cast<unsigned char>(b);
    return t;
}

// Returns the shared table of a page, or null if it cannot be converted. The pointer stays good
// after the lock is released: entries are never erased, and the table sits behind a unique_ptr, so
// a rehash of the map does not move it.
const CodePageTable* table(int codePage) {
    static std::mutex mu;
    static std::unordered_map<int, std::unique_ptr<CodePageTable>> tables;
    std::lock_guard<std::mutex> lock(mu);
    auto it = tables.find(codePage);
    // A null result is stored too, so an unsupported page is tried once and not on every call. The
    // lock is held while building, so two threads cannot build the same page.
    if (it == tables.end()) it = tables.emplace(codePage, buildTable(codePage)).first;
    return it->second.get();
}

// Decodes one UTF-8 sequence at s[i]; advances i. Invalid bytes give U+FFFD and advance by one.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    // Requires i < s.size(); callers test this in their loops.
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = 0;
    char32_t cp = 0;
    // The lead byte gives the length and the top bits. For C4 8D, 0xC4 & 0x1F is 4, and the loop
    // below makes (4 << 6) | 0x0D = U+010D.
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        // A stray continuation byte (0x80-0xBF) or a lead byte of 0xF8 and above.
        ++i;
        return kReplacementChar;
    }
    // A sequence cut off by the end of the text. Only the lead byte is consumed, so a final E2 82
    // gives two U+FFFD, one for each byte.
    if (i + len > s.size()) {
        ++i;
        return kReplacementChar;
    }
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return kReplacementChar;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point that needs each length. Overlong forms fall below it: C0 80 decodes to
    // 0, under the 0x80 required of two bytes. Surrogates and values above U+10FFFF are refused as
    // well.
    static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacementChar;
    }
    i += len;
    return cp;
}

// Byte offset of the character with index `count` (or the end).
size_t byteOffsetOfChar(std::string_view s, size_t count) {
    size_t i = 0;
    while (count > 0 && i < s.size()) {
        nextCodePoint(s, i);
        --count;
    }
    return i;
}

// Upper/lower case kept inside the cp1250 repertoire, as the Windows program's case mapping was.
bool inCp1250(char32_t c) {
    // ASCII is answered without table(), which takes a lock on each call.
    if (c < 0x80) return true;
    const CodePageTable* t = table(1250);
    return t && t->fromUnicode.count(c);
}

} // namespace

std::string decodeText(std::string_view bytes, int codePage) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    // Fetched once for the whole text, since each lookup locks. With a null table the ASCII bytes
    // still pass and every byte from 0x80 up becomes U+FFFD.
    const CodePageTable* t = table(codePage);
    for (unsigned char b : bytes) {
        if (b < 0x80)
            out.push_back(static_cast<char>(b));
        else
            appendUtf8(out, t ? t->toUnicode[b] : kReplacementChar);
    }
    return out;
}

std::string decodeText(std::string_view bytes, CodePage cp) {
    return decodeText(bytes, static_cast<int>(cp));
}

std::string encodeText(std::string_view utf8, int codePage, char replacement, bool* lossless) {
    std::string out;
    out.reserve(utf8.size());
    const CodePageTable* t = table(codePage);
    // Cleared by the first character that has to be replaced. Malformed UTF-8 counts as well,
    // because it decodes to U+FFFD, which no reverse map holds.
    bool ok = true;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        char32_t cp = nextCodePoint(utf8, i);
        // Without a table there is no end() to ask for, so a default iterator fills the type; the
        // test of t on the next line keeps it from being used.
        auto it = t ? t->fromUnicode.find(cp) : decltype(t->fromUnicode.end()){};
        if (t && it != t->fromUnicode.end()) {
            out.push_back(static_cast<char>(it->second));
        } else {
            out.push_back(replacement);
            ok = false;
        }
    }
    if (lossless) *lossless = ok;
    return out;
}

std::string encodeText(std::string_view utf8, CodePage cp, char replacement, bool* lossless) {
    return encodeText(utf8, static_cast<int>(cp), replacement, lossless);
}

bool isSupportedCodePage(int codePage) {
    // Builds and caches the table as a side effect, so a true answer also means that iconv opened
    // the page.
    return table(codePage) != nullptr;
}

// Writes one to four bytes by the size of cp: U+010D gives 0xC0 | 4 and 0x80 | 0x0D, that is C4
// 8D. Nothing is range-checked; cp must not exceed U+10FFFF, and a surrogate would be written as
// three bytes that nextCodePoint refuses.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Matches the whole name without regard to case, so "ARIAL" is mapped while "Arial Black" comes
// back unchanged.
std::string DrawnFontFamily(std::string_view windowsFont) {
    for (const char* sans : {"Arial", "Arial CE", "Small Fonts"})
        if (sameText(windowsFont, sans)) return "Liberation Sans";
    if (sameText(windowsFont, "Courier New")) return "Liberation Mono";
    return std::string(windowsFont);
}

std::string cp1250CharText(unsigned char c) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    return cp1250ToUtf8(std::string(1, static_cast<char>(c)));
}

unsigned char cp1250CharOf(std::string_view text) {
    if (text.empty()) return 0;
    unsigned char first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) return first;
    // Only the first character is encoded again. One character always encodes to exactly one byte,
    // the replacement included, so index 0 exists.
    std::string one;
    size_t i = 0;
    appendUtf8(one, nextCodePoint(text, i));
    return static_cast<unsigned char>(utf8ToCp1250(one)[0]);
}

std::u32string toUtf32(std::string_view utf8) {
    std::u32string out;
    // The byte count is an upper bound, as each code point takes at least one byte.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) out.push_back(nextCodePoint(utf8, i));
    return out;
}

std::string fromUtf32(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) appendUtf8(out, c);
    return out;
}

bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        size_t before = i;
        char32_t cp = nextCodePoint(s, i);
        // U+FFFD may also be genuine text. The real character advances by three bytes, a decoding
        // failure by one, and this tells them apart.
        if (cp == kReplacementChar && !(i - before == 3 && s.substr(before, 3) == "\xEF\xBF\xBD"))
            return false;
    }
    return true;
}

// Changes c only if both it and its upper case exist in cp1250. The micro sign U+00B5 is in the
// page but its capital, Greek U+039C, is not, so it stays as it is. ASCII is done by arithmetic
// and never reaches the table.
char32_t upperChar(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    char32_t u = static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
    return (u != c && inCp1250(c) && inCp1250(u)) ? u : c;
}

namespace {

char32_t lowerChar(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    char32_t l = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
    return (l != c && inCp1250(c) && inCp1250(l)) ? l : c;
}

// Applies f to each character and encodes the result again. Malformed bytes do not survive: each
// comes out as the three bytes of U+FFFD.
template <typename F> std::string mapChars(std::string_view s, F f) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(f(c)));
            ++i;
        } else {
            appendUtf8(out, f(nextCodePoint(s, i)));
        }
    }
    return out;
}
} // namespace

std::string upperCase(std::string_view s) {
    return mapChars(s, upperChar);
}
std::string lowerCase(std::string_view s) {
    return mapChars(s, lowerChar);
}

// Works byte by byte, yet leaves other UTF-8 characters intact, since their bytes are all 0x80 or
// above and fall outside the letter range.
std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// Walks both texts with separate offsets, because two characters that match may differ in byte
// length. Keep it in step with TextHashNoCase: texts equal here must hash alike.
bool sameText(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80 && cb < 0x80) {
            if (ca != cb && upperChar(ca) != upperChar(cb)) return false;
            ++i;
            ++j;
            continue;
        }
        if (upperChar(nextCodePoint(a, i)) != upperChar(nextCodePoint(b, j))) return false;
    }
    // Equal only if both ran out together; otherwise one is a mere prefix of the other.
    return i == a.size() && j == b.size();
}

namespace {
// Byte of a character in a code page for ordering; characters outside it sort after, by code point.
uint32_t codePageOrder(char32_t c, const CodePageTable* t) {
    if (c < 0x80) return c;
    if (t) {
        auto it = t->fromUnicode.find(c);
        if (it != t->fromUnicode.end()) return it->second;
    }
    // The offset lifts these above the highest byte, 0xFF: U+4E00 sorts as 0x4F00. A null table
    // puts all characters beyond ASCII here, leaving plain code point order.
    return 0x100 + c;
}

// Compares character by character by codePageOrder and returns -1, 0 or 1. Folding comes before
// the order lookup, so with ignoreCase the byte of the capital decides the place.
int compareBy(std::string_view a, std::string_view b, bool ignoreCase, int codePage = 1250) {
    const CodePageTable* t = table(codePage);
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t ca = nextCodePoint(a, i), cb = nextCodePoint(b, j);
        if (ignoreCase) {
            ca = upperChar(ca);
            cb = upperChar(cb);
        }
        uint32_t oa = codePageOrder(ca, t), ob = codePageOrder(cb, t);
        if (oa != ob) return oa < ob ? -1 : 1;
    }
    // All characters matched up to the end of one text; the shorter sorts first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// One collator per locale, strength and thread (collators are not shared between threads).
icu::Collator* collatorFor(const std::string& localeName, bool ignoreCase) {
    // Keys compare many times in a row with the same collation: the last one is kept at hand (by
    // the address of its name, which lives as long as the program: a collation's or czechLocale()).
    thread_local const std::string* lastName[2] = {nullptr, nullptr};
    // Both arrays are indexed by ignoreCase: 0 for the exact collator, 1 for the one that ignores
    // case.
    thread_local icu::Collator* last[2] = {nullptr, nullptr};
    if (lastName[ignoreCase] == &localeName) return last[ignoreCase];
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::Collator>> exact, folded;
    auto& collators = ignoreCase ? folded : exact;
    auto it = collators.find(localeName);
    if (it == collators.end()) {
        UErrorCode err = U_ZERO_ERROR;
        icu::Locale loc = localeName.empty() ? icu::Locale::getRoot() : icu::Locale(localeName.c_str());
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(loc, err));
        // A failed creation is cached as null and sends callers to the cp1250 order. Secondary
        // strength drops case differences but keeps accents: "a" equals "A" but not "á".
        if (U_FAILURE(err))
            c.reset();
        else if (ignoreCase)
            c->setStrength(icu::Collator::SECONDARY);
        it = collators.emplace(localeName, std::move(c)).first;
    }
    lastName[ignoreCase] = &localeName;
    last[ignoreCase] = it->second.get();
    return it->second.get();
}

// A function static, because collatorFor recognises the name by its address and a temporary string
// would not keep one.
const std::string& czechLocale() {
    static const std::string name = "cs";
    return name;
}

int compareWithCollator(std::string_view a, std::string_view b, bool ignoreCase,
                        const std::string& localeName = czechLocale()) {
    icu::Collator* c = collatorFor(localeName, ignoreCase);
    // Without a collator, or when ICU reports an error, the order falls back to that of cp1250
    // instead of failing.
    if (!c) return compareBy(a, b, ignoreCase);
    UErrorCode err = U_ZERO_ERROR;
    UCollationResult r = c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                        icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), err);
    if (U_FAILURE(err)) return compareBy(a, b, ignoreCase);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}
} // namespace

int compareText(std::string_view a, std::string_view b) {
    return compareBy(a, b, true);
}
int compareCp1250(std::string_view a, std::string_view b) {
    return compareBy(a, b, false);
}

const TextCollation& TextCollation::czech() {
    // Keeping the reference spares later calls the lock and map lookup in internCollation.
    static const TextCollation& c = locale(czechLocale());
    return c;
}

namespace {
// Collations live as long as the program; one object per kind.
const TextCollation& internCollation(bool byteOrder, int codePage, const std::string& locale) {
    static std::mutex mu;
    static std::map<std::tuple<bool, int, std::string>, std::unique_ptr<TextCollation>> all;
    std::lock_guard<std::mutex> lock(mu);
    // The same three values give the same object each time. It lives on the heap and is never
    // removed, so the address of its locale name, which collatorFor remembers, stays valid.
    auto& slot = all[{byteOrder, codePage, locale}];
    if (!slot) slot = std::make_unique<TextCollation>(byteOrder, codePage, locale);
    return *slot;
}
} // namespace

const TextCollation& TextCollation::byteOrder(int codePage) {
    return internCollation(true, codePage, std::string());
}

const TextCollation& TextCollation::locale(const std::string& icuLocale) {
    return internCollation(false, 0, icuLocale);
}

int TextCollation::compare(std::string_view a, std::string_view b) const {
    int c = byteOrder_ ? compareBy(a, b, false, codePage_) : compareWithCollator(a, b, false, locale_);
    // ICU can rate different strings as equal, for instance when they differ only in characters it
    // ignores. The last step compares raw bytes and so returns 0 only for identical texts.
    if (c == 0 && !byteOrder_) c = compareCp1250(a, b);
    if (c == 0) c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Has no tie-breaks, so 0 here means equal apart from case, not identical. In byte order, folding
// still follows cp1250 even if codePage_ names another page.
int TextCollation::compareNoCase(std::string_view a, std::string_view b) const {
    int c = byteOrder_ ? compareBy(a, b, true, codePage_) : compareWithCollator(a, b, true, locale_);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

size_t TextHashNoCase::operator()(std::string_view s) const {
    // FNV-1a over the upper-cased code points.
    uint64_t h = 1469598103934665603ull;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        if (c < 0x80) {
            // Must give the same result as upperChar does for ASCII; it is written out to save the
            // call.
            cp = (c >= 'a' && c <= 'z') ? c - 32 : c;
            ++i;
        } else {
            cp = upperChar(nextCodePoint(s, i));
        }
        h = (h ^ cp) * 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

size_t charLength(std::string_view s) {
    size_t n = 0;
    // Counts the bytes that are not continuation bytes (10xxxxxx), which is one for each character
    // of well-formed UTF-8.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string charLeft(std::string_view s, size_t count) {
    return std::string(s.substr(0, byteOffsetOfChar(s, count)));
}

std::string charMid(std::string_view s, size_t start, size_t count) {
    // A start past the end gives s.size(), for which substr returns an empty view instead of
    // throwing.
    size_t from = byteOffsetOfChar(s, start);
    std::string_view rest = s.substr(from);
    if (count == std::string::npos) return std::string(rest);
    // The count is measured from the start of rest, not of s.
    return std::string(rest.substr(0, byteOffsetOfChar(rest, count)));
}

std::string padRight(std::string_view s, size_t width, char32_t fill) {
    std::string out(s);
    for (size_t n = charLength(s); n < width; ++n) appendUtf8(out, fill);
    return out;
}

std::string padLeft(std::string_view s, size_t width, char32_t fill) {
    std::string out;
    for (size_t n = charLength(s); n < width; ++n) appendUtf8(out, fill);
    out.append(s);
    return out;
}

std::string trimLeft(std::string_view s) {
    // The cast matters: with a signed char, the bytes of non-ASCII letters would be negative, pass
    // the <= ' ' test and be cut away. Tabs, line ends and other control characters are trimmed
    // too.
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    return std::string(s.substr(i));
}

std::string trimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
    return std::string(s.substr(0, n));
}

std::string trim(std::string_view s) {
    return trimRight(trimLeft(s));
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    // Takes as many characters of s as the prefix has, not as many bytes, since case variants may
    // differ in length. If s is shorter, all of it is taken and sameText says no.
    size_t n = byteOffsetOfChar(s, charLength(prefix));
    return sameText(s.substr(0, n), prefix);
}

// Gives one part more than there are separators and keeps empty ones: "a;;b" yields "a", "" and
// "b", and an empty text yields a single empty part.
std::vector<std::string> splitString(std::string_view s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            break;
        }
        parts.emplace_back(s.substr(start, p - start));
        start = p + 1;
    }
    return parts;
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    // An empty pattern is found at every position, so the loop below would never end.
    if (from.empty()) return s;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // Skips the inserted text, so a replacement containing the pattern is not replaced again:
        // "a" to "aa" turns "a" into "aa" and stops.
        pos += to.size();
    }
    return s;
}

} // namespace ruxa

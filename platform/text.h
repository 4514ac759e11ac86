#pragma once
// Text at the border with the Windows side: strings are UTF-8 inside the program; files written
// on Windows are converted when read and written. Case, comparison and widths follow what the
// Windows program did over its 8-bit code page (cp1250).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ruxa {

// Code pages met in the planners' files (numbers as Windows names them).
enum class CodePage : int {
    Cp1250 = 1250, // Windows Central European: the program's own
    Cp852 = 852,   // DOS Latin 2: PHS.POM, DOS exports, older tables
    Cp1252 = 1252,
    Cp437 = 437,
    Cp850 = 850,
    Cp866 = 866,     // DOS Cyrillic
    Kamenicky = 895, // the Czech DOS code page of the Kamenický brothers (also numbered 867)
    Iso8859_2 = 28592,
};

// Decode 8-bit text into UTF-8. Unknown bytes (undefined in the code page) become U+FFFD.
std::string decodeText(std::string_view bytes, CodePage cp);
// Encode UTF-8 into 8-bit text. Characters the code page lacks become `replacement`.
// `lossless`, when given, is set false if any character had to be replaced.
std::string encodeText(std::string_view utf8, CodePage cp, char replacement = '?', bool* lossless = nullptr);
// Decode/encode by numeric code page (from a file header); false for a code page we cannot convert.
// Supported: the single-byte DOS pages 437, 737, 850, 852, 857, 860-866, 869, 874, 895 (Kamenický),
// the Windows pages 1250-1257 and ISO 8859-1 and 8859-2 (28591, 28592).
bool isSupportedCodePage(int codePage);
std::string decodeText(std::string_view bytes, int codePage);
std::string encodeText(std::string_view utf8, int codePage, char replacement = '?', bool* lossless = nullptr);

inline std::string cp1250ToUtf8(std::string_view b) {
    return decodeText(b, CodePage::Cp1250);
}
inline std::string utf8ToCp1250(std::string_view s) {
    return encodeText(s, CodePage::Cp1250);
}
inline std::string cp852ToUtf8(std::string_view b) {
    return decodeText(b, CodePage::Cp852);
}
inline std::string utf8ToCp852(std::string_view s) {
    return encodeText(s, CodePage::Cp852);
}
// The text of one cp1250 character, and back: the cp1250 character of a text's first character
// (0 for an empty text, '?' for a character outside the code page).
std::string cp1250CharText(unsigned char c);
unsigned char cp1250CharOf(std::string_view text);

// Code points of a UTF-8 text; invalid sequences yield U+FFFD per byte.
std::u32string toUtf32(std::string_view utf8);
std::string fromUtf32(std::u32string_view text);
void appendUtf8(std::string& out, char32_t cp);
bool isValidUtf8(std::string_view s);

// Upper and lower case over the cp1250 repertoire (ASCII and the Central European letters);
// other characters stay as they are.
std::string upperCase(std::string_view utf8);
std::string lowerCase(std::string_view utf8);
// Upper and lower case of ASCII letters only (name lookups of the framework).
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);
char32_t upperChar(char32_t c);

// Case-insensitive equality and comparison over the cp1250 repertoire (AnsiSameText, AnsiCompareText
// by code page order of the upper-cased texts).
bool sameText(std::string_view a, std::string_view b);
int compareText(std::string_view a, std::string_view b);
// Case-sensitive comparison in cp1250 byte order (how the Windows program compared byte by byte).
int compareCp1250(std::string_view a, std::string_view b);

// The font family a Windows font that the forms and pages name is drawn in: "Arial", "Arial CE"
// and "Small Fonts" in Liberation Sans, "Courier New" in Liberation Mono, any other as named.
std::string DrawnFontFamily(std::string_view windowsFont);

// How a table orders its text keys: in the byte order of the code page its text is stored in, or
// by the collation of a locale (ICU; "cs" is the Czech one, "" the root collation that serves the
// international sort orders). compare() never calls distinct texts equal: ties of the locale are
// broken by the cp1250 byte order and then by the UTF-8 bytes. compareNoCase() ignores letter case.
class TextCollation {
public:
    static const TextCollation& czech(); // the default of tables that name no other
    static const TextCollation& byteOrder(int codePage);
    static const TextCollation& locale(const std::string& icuLocale);

    int compare(std::string_view a, std::string_view b) const;
    int compareNoCase(std::string_view a, std::string_view b) const;
    int codePage() const { return codePage_; }                // of the byte order
    const std::string& localeName() const { return locale_; } // of the locale collation

    TextCollation(bool byteOrder, int codePage, std::string locale)
        : byteOrder_(byteOrder), codePage_(codePage), locale_(std::move(locale)) {}

private:
    bool byteOrder_;
    int codePage_;
    std::string locale_;
};

// Hash consistent with sameText (for case-insensitive hash maps).
struct TextHashNoCase {
    size_t operator()(std::string_view s) const;
};
struct TextEqualNoCase {
    bool operator()(std::string_view a, std::string_view b) const { return sameText(a, b); }
};

// Widths and positions in characters, never in bytes. Positions are 0-based here.
size_t charLength(std::string_view utf8);
std::string charLeft(std::string_view utf8, size_t count);
std::string charMid(std::string_view utf8, size_t start, size_t count = std::string::npos);
// Pads with blanks on the right (or left) to `width` characters; longer texts stay as they are.
std::string padRight(std::string_view utf8, size_t width, char32_t fill = U' ');
std::string padLeft(std::string_view utf8, size_t width, char32_t fill = U' ');

// Trimming of characters <= ' ' (Trim, TrimLeft, TrimRight).
std::string trim(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);

bool startsWithNoCase(std::string_view s, std::string_view prefix);
std::vector<std::string> splitString(std::string_view s, char sep);
std::string replaceAll(std::string s, std::string_view from, std::string_view to);

} // namespace ruxa

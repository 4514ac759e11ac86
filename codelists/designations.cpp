/*
 * Brings short codes into a fixed layout and tests texts for their form. The normalisers returning
 * void rewrite their argument; the path functions cut a text at its separators and hand each part
 * to the function for a single designation. The validity tests do not normalise first, so a raw
 * text should go through the normaliser before them.
 */
#include "codelists/designations.h"

#include <algorithm>

#include "codelists/text_helpers.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

std::u32string noBlanks(std::u32string_view t) {
    std::u32string r;
    for (char32_t c : t)
        if (c != U' ') r += c;
    return r;
}

} // namespace

void NormalizeDesignation(std::string& text) {
    // Lower-casing comes first, so every branch below yields lower-case text. One character is
    // centred ("3" gives " 3 "); of two, a second digit puts the pair on the left ("13" gives "13
    // "), anything else on the right ("3b" gives " 3b").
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
    if (t.empty()) return " ";
    if (t[0] == '0') t[0] = ' ';
    return t;
}

std::string NormalizeDesignationPath(std::string_view text) {
    std::string r, part;
    auto flush = [&](bool sep) {
        NormalizeDesignation(part);
        r += part;
        if (sep) r += '/';
        part.clear();
    };
    // Going byte by byte is sound in UTF-8, because neither separator can occur inside a
    // multi-byte character. Both kinds come out as '/'.
    for (char c : text) {
        if (c == '\\' || c == '/')
            flush(true);
        else
            part += c;
    }
    flush(false);
    return r;
}

bool IsValidDesignation(std::string_view text) {
    if (text.size() != 3) return false;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return (text[0] == ' ' || digit(text[0])) && digit(text[1]) &&
           (text[2] == ' ' || (text[2] >= 'a' && text[2] <= 'z'));
}

bool IsValidDesignationPath(std::string_view text) {
    std::string rest(text), part, after;
    do {
        SplitAtFirst(rest, "/", part, after);
        if (!IsValidDesignation(part)) return false;
        rest = after;
    } while (!rest.empty());
    return true;
}

void NormalizeCodeRight(std::string& code) {
    std::u32string t = noBlanks(toUtf32(code));
    if (t.size() == 1 || (t.size() == 2 && !isDigit(t[1]))) code = " " + fromUtf32(t);
    // The exception matches exactly "XXX"; "xxx" or a padded "XXX " takes the lower-casing path.
    if (code != "XXX") code = lowerCase(code);
}

void NormalizeCodeRight3(std::string& code) {
    NormalizeCodeRight(code);
    code = PadRight(code, 3, U' ');
}

void NormalizeCode3(std::string& code) {
    // A code of ASCII letters (nearly every one a loader reads) is changed in place: the walks
    // normalize every species row's code.
    if (std::all_of(code.begin(), code.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // In pure ASCII one byte is one character, so size() below can serve as the width.
        std::erase(code, ' ');
        for (char& c : code)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        // The test keeps 3 - code.size() from wrapping around; a longer code is left at its full
        // length.
        if (code.size() < 3) code.append(3 - code.size(), ' ');
        return;
    }
    code = PadRight(RemoveBlanks(upperCase(code)), 3, U' ');
}

bool IsForestTypeCode(std::string_view text) {
    std::string t = RemoveBlanks(text);
    return t.size() == 3 && t[0] >= '0' && t[0] <= '9' && t[1] >= 'A' && t[1] <= 'Z' && t[2] >= '0' &&
           t[2] <= '9';
}

bool IsLettersText(std::string_view text) {
    for (char c : trim(text))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '-')) return false;
    return true;
}

bool IsDigitsText(std::string_view text) {
    std::string t = trim(text);
    // Without this test the loop would have nothing to refuse and a blank text would pass.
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

} // namespace ruxa

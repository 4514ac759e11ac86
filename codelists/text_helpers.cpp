/*
 * Filters, cuts, pads and splits short texts. The functions share no state and leave the input
 * view alone, returning new strings or filling the caller's outputs. Searches go byte by byte,
 * which works in UTF-8 for ASCII characters because the bytes of longer characters all lie above
 * 127.
 */
#include "codelists/text_helpers.h"

#include "platform/text.h"

namespace ruxa {

std::string RemoveBlanks(std::string_view text) {
    std::string r;
    r.reserve(text.size());
    for (char c : text)
        if (c != ' ') r += c;
    return r;
}

std::string RemoveBlanksOrZero(std::string_view text) {
    std::string r = RemoveBlanks(text);
    return r.empty() ? "0" : r;
}

std::string DigitsOnly(std::string_view text) {
    std::string r;
    for (char c : text)
        if (c >= '0' && c <= '9') r += c;
    // "12a/3" gives "123" and "abc" gives "0", so the result is never empty.
    return r.empty() ? "0" : r;
}

bool OnlyDigitsAndBlanks(std::string_view text) {
    // An empty text passes, as no character refuses it.
    for (char c : text)
        if (c != ' ' && (c < '0' || c > '9')) return false;
    return true;
}

std::string NonZeroDigits(std::string_view text) {
    std::string r;
    for (char c : trim(text))
        if (c >= '1' && c <= '9') r += c;
    return r;
}

std::string TextBeforeFirstChar(std::string_view text, char ch) {
    size_t p = text.find(ch);
    // Without the character all four cutting functions return the whole text. "a/b/c" with '/'
    // gives "a" before the first, "b/c" after the first, "a/b" before the last and "c" after the
    // last.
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

void SplitAtFirst(std::string_view text, std::string_view separator, std::string& before,
                  std::string& after) {
    // find would report an empty separator at position 0 and put the whole text into After, so it
    // is treated as not found.
    size_t p = separator.empty() ? std::string_view::npos : text.find(separator);
    if (p == std::string_view::npos) {
        before = std::string(text);
        after.clear();
        return;
    }
    before = std::string(text.substr(0, p));
    after = std::string(text.substr(p + separator.size()));
}

std::string InsertBeforeLastChar(std::string_view text, char ch, std::string_view insert) {
    size_t p = text.rfind(ch);
    if (p == std::string_view::npos) return std::string(text) + std::string(insert);
    // The found character stays behind the insert: "a.b.txt" with '.' and "_1" gives "a.b_1.txt".
    return std::string(text.substr(0, p)) + std::string(insert) + std::string(text.substr(p));
}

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
    // A negative width turned into size_t would become a huge one, so it counts as 0.
    return padLeft(text, width < 0 ? 0 : static_cast<size_t>(width), ch);
}

std::string PadRight(std::string_view text, int width, char32_t ch) {
    return padRight(text, width < 0 ? 0 : static_cast<size_t>(width), ch);
}

void SplitAtLineBreakMarks(std::vector<std::string>& list, std::string_view text) {
    static constexpr std::string_view kMark = "@$&";
    // The old items go before the text is read, so the text must not be a view into one of them.
    list.clear();
    for (;;) {
        size_t p = text.find(kMark);
        if (p == std::string_view::npos) break;
        list.emplace_back(text.substr(0, p));
        text.remove_prefix(p + kMark.size());
    }
    // The rest is added even when empty: "a@$&" gives "a" and an empty item.
    list.emplace_back(text);
}

std::string RemoveDuplicateParts(char sep, std::string_view text) {
    if (text.empty()) return {};
    std::string_view t = text;
    if (t.back() == sep) t.remove_suffix(1);
    std::vector<std::string> parts;
    for (const std::string& raw : splitString(t, sep)) {
        // Blanks go before the comparison, so "21 a" and "21a" are duplicates; the first one keeps
        // its place.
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

} // namespace ruxa

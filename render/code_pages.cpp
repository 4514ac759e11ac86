/*
 * Derives three parallel letter tables from one master string and answers questions about 8-bit
 * text by looking its bytes up in them. Because a place in one table corresponds to the same place
 * in the others, cp852 text can be translated by position alone. The two listing conversions rest
 * on a separate 256-entry table, and the reverse map is built from that table so that both
 * directions agree. The tables are made on first use and then kept.
 */
#include "render/code_pages.h"

#include <algorithm>
#include <unordered_map>

#include "platform/text.h"

namespace ruxa {

namespace {

// The order matters: the two indexes below count places in this string from 0, and the translation
// pairs letters by place.
constexpr const char* kLetters = "ÁÉÍĹÓŔÚÝáéíĺóŕúýČĎĚĽŇÖŘŠŤŮŽčďěňöřšťůžľ";
constexpr size_t kSecondO = 21; // Ö in cp1250, Ô in the other two lists
constexpr size_t kLAcute = 3;   // Ĺ

LetterList letterList(CodePage cp) {
    std::string utf8 = kLetters;
    std::string bytes = encodeText(utf8, cp, '?');
    LetterList list{};
    // The copy stops at the shorter of the two lengths; places that got no byte stay 0.
    std::copy_n(bytes.begin(), std::min(bytes.size(), list.size()), list.begin());
    if (cp != CodePage::Cp1250) list[kSecondO] = static_cast<unsigned char>(encodeText("Ô", cp, '?')[0]);
    if (cp == CodePage::Kamenicky) list[kLAcute] = 'L';
    return list;
}

bool inList(const LetterList& list, unsigned char c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

// The UTF-8 text of each byte read as cp1250, undefined bytes as the control character.
const std::array<std::string, 256>& byteTexts() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) {
            std::string one(1, static_cast<char>(b));
            std::string text = decodeText(one, CodePage::Cp1250);
            // Giving an undefined byte its own control character keeps the texts distinct, which
            // the reverse map needs.
            if (text == "\xEF\xBF\xBD" || text.empty()) {
                text.clear();
                appendUtf8(text, static_cast<char32_t>(b));
            }
            t[static_cast<size_t>(b)] = text;
        }
        return t;
    }();
    return table;
}

} // namespace

const LetterList& Cp1250Letters() {
    static const LetterList list = letterList(CodePage::Cp1250);
    return list;
}
const LetterList& Cp852Letters() {
    static const LetterList list = letterList(CodePage::Cp852);
    return list;
}
const LetterList& KamenickyLetters() {
    static const LetterList list = letterList(CodePage::Kamenicky);
    return list;
}

// Text without bytes above 128, the empty text included, also gives true.
bool IsCp852Text(std::string_view bytes) {
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c > 128 && !inList(Cp852Letters(), c)) return false;
    }
    return true;
}

// Works by elimination: a code page drops out at the first byte missing from its list and never
// returns. As soon as one is left it is the answer, and later bytes are not read. For example 0xE1
// is á in cp1250 but ß in the other two, so it gives 1250 at once.
int32_t GuessCodePage(std::string_view bytes) {
    const LetterList* lists[3] = {&Cp1250Letters(), &Cp852Letters(), &KamenickyLetters()};
    const int32_t answers[3] = {1250, 852, 1};
    bool possible[3] = {true, true, true};
    int32_t result = 2;
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 128) continue;
        int left = 0, last = -1;
        for (int i = 0; i < 3; ++i) {
            if (possible[i] && !inList(*lists[i], c)) possible[i] = false;
            if (possible[i]) {
                ++left;
                last = i;
            }
        }
        result = 3;
        if (left == 1) return answers[last];
    }
    return result;
}

std::string Cp852ToCp1250(std::string_view bytes) {
    std::string out(bytes);
    const LetterList& from = Cp852Letters();
    const LetterList& to = Cp1250Letters();
    for (char& ch : out) {
        // For example á is 0xA0 in cp852 and stands at index 8, where the cp1250 list has 0xE1.
        // The length of the text does not change.
        auto it = std::find(from.begin(), from.end(), static_cast<unsigned char>(ch));
        if (it != from.end()) ch = static_cast<char>(to[static_cast<size_t>(it - from.begin())]);
    }
    return out;
}

std::string ListingBytesToText(std::string_view bytes) {
    const auto& table = byteTexts();
    std::string out;
    out.reserve(bytes.size());
    // The cast keeps bytes from 128 up from becoming negative indexes where char is signed.
    for (char ch : bytes) out += table[static_cast<unsigned char>(ch)];
    return out;
}

std::string ListingTextToBytes(std::string_view utf8) {
    static const std::unordered_map<std::string, char> reverse = [] {
        std::unordered_map<std::string, char> m;
        const auto& table = byteTexts();
        for (int b = 0; b < 256; ++b) m.emplace(table[static_cast<size_t>(b)], static_cast<char>(b));
        return m;
    }();
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : toUtf32(utf8)) {
        std::string one;
        appendUtf8(one, c);
        auto it = reverse.find(one);
        // A character without a cp1250 byte becomes a question mark, so each character still gives
        // one byte.
        out += it != reverse.end() ? it->second : '?';
    }
    return out;
}

} // namespace ruxa

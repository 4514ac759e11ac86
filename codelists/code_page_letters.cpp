#include "codelists/code_page_letters.h"

#include <array>
#include <unordered_map>

#include "platform/text.h"

namespace ruxa {

namespace {

// The Czech and Slovak letters in the order that all four tables share.
constexpr std::u32string_view kLetters1250 = U"ÁÉÍĹÓŔÚÝáéíĺóŕúýČĎĚĽŇÖŘŠŤŮŽčďěľňöřšťůž";
constexpr std::u32string_view kLettersPlain = U"AEILORUYaeiloruyCDELNORSTUZcdelnorstuz";
constexpr std::array<unsigned char, 38> kBytes852 = {
    0xB5, 0x90, 0xD6, 0x91, 0xE0, 0xE8, 0xE9, 0xED, 0xA0, 0x82, 0xA1, 0x92, 0xA2,
    0xEA, 0xA3, 0xEC, 0xAC, 0xD2, 0xB7, 0x95, 0xD5, 0xE2, 0xFC, 0xE6, 0x9B, 0xDE,
    0xA6, 0x9F, 0xD4, 0xD8, 0x96, 0xE5, 0x93, 0xFD, 0xE7, 0x9C, 0x85, 0xA7};
constexpr std::array<unsigned char, 38> kBytesAlt = {
    0xC5, 0xC9, 0xEF, 0xC5, 0xD3, 0xC0, 0xF9, 0xA5, 0xE1, 0xE9, 0xED, 0xE5, 0xF3,
    0xE0, 0xFA, 0xFF, 0xC7, 0xE0, 0xEB, 0xBC, 0xD1, 0xD6, 0xD8, 0xA2, 0xE5, 0xAA,
    0xC6, 0xE7, 0xE2, 0xEA, 0xBE, 0xF1, 0xF6, 0x80, 0xBF, 0x9D, 0xFB, 0xE6};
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

std::string convertLetters(std::string_view text, const LetterMap& map) {
    std::u32string u = toUtf32(text);
    for (char32_t& c : u) {
        auto it = map.find(c);
        if (it != map.end()) c = it->second;
    }
    return fromUtf32(u);
}

} // namespace

std::string RemoveCzechDiacritics(std::string_view text) {
    static const LetterMap map = [] {
        LetterMap m;
        for (size_t k = 0; k < kLetters1250.size(); ++k) m.emplace(kLetters1250[k], kLettersPlain[k]);
        return m;
    }();
    return convertLetters(text, map);
}

std::string Cp852LettersToCp1250(std::string_view text) {
    static const LetterMap map = mapFromBytes(kBytes852);
    return convertLetters(text, map);
}

std::string AltCodePageLettersToCp1250(std::string_view text) {
    static const LetterMap map = mapFromBytes(kBytesAlt);
    return convertLetters(text, map);
}

} // namespace ruxa

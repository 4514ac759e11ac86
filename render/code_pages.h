#pragma once
// The code-page tools of the listing window: the 38 Czech and Slovak letters coded in cp1250,
// cp852 and the Kamenický code page, a guess which of the three a text is coded in, and the
// conversion of cp852 letters to cp1250. The texts here are 8-bit: the bytes of the listing as
// the window holds it (its text read as cp1250), so that cp852 bytes shown as cp1250 letters can
// be recognised and turned back. Only bytes above 128 count.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ruxa {

using LetterList = std::array<unsigned char, 38>;

// Á É Í Ĺ Ó Ŕ Ú Ý á é í ĺ ó ŕ ú ý Č Ď Ě Ľ Ň Ö Ř Š Ť Ů Ž č ď ě ň ö ř š ť ů ž ľ in cp1250; in the
// cp852 and Kamenický lists the 22nd letter is Ô, and the Kamenický list has a plain L for Ĺ.
const LetterList& Cp1250Letters();
const LetterList& Cp852Letters();
const LetterList& KamenickyLetters();

// Every byte above 128 is in the cp852 list.
bool IsCp852Text(std::string_view bytes);
// 1250, 852, 1 (Kamenický), 2 (no byte above 128) or 3 (none or several of the three fit).
int32_t GuessCodePage(std::string_view bytes);
// Each byte of the cp852 list becomes the cp1250 letter at its place; others stay.
std::string Cp852ToCp1250(std::string_view bytes);

// The listing's bytes as UTF-8 text and back, by cp1250; the bytes that cp1250 leaves undefined
// become the control characters of the same number, so that no byte is lost on the way.
std::string ListingBytesToText(std::string_view bytes);
std::string ListingTextToBytes(std::string_view utf8);

} // namespace ruxa

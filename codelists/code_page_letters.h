#pragma once
// Czech and Slovak letters between code pages, and the letters without their diacritics.

#include <string>
#include <string_view>

namespace ruxa {

// Czech and Slovak letters without their diacritics.
std::string RemoveCzechDiacritics(std::string_view text);
// Texts of DOS files that were read as cp1250: the letters in cp852 positions become the letters.
std::string Cp852LettersToCp1250(std::string_view text);
// The same for the letters as a second 8-bit code page places them.
std::string AltCodePageLettersToCp1250(std::string_view text);

} // namespace ruxa

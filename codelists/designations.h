#pragma once
// The normalisation and tests of the short codes and designations in the forest data. Texts are
// UTF-8; widths and positions count characters.

#include <string>
#include <string_view>

namespace ruxa {

// A normalised designation (of a stand group or storey) has three characters: blank or digit,
// digit, blank or lower-case letter.

void NormalizeDesignation(std::string& text);
std::string NormalizedDesignation(std::string_view text);
std::string DesignationNoLeadingZero(std::string_view text);
std::string NormalizeDesignationPath(std::string_view text);
bool IsValidDesignation(std::string_view text);
bool IsValidDesignationPath(std::string_view text);
// Forest-region and sub-region codes: "5" gives " 5", "5a" gives " 5a"; lower case except "XXX".
void NormalizeCodeRight(std::string& code);
void NormalizeCodeRight3(std::string& code);
// Species codes: upper case, no blanks, three characters ("bk" gives "BK ").
void NormalizeCode3(std::string& code);
bool IsForestTypeCode(std::string_view text);
bool IsLettersText(std::string_view text);
bool IsDigitsText(std::string_view text);
bool IsDigitsOrSlash(std::string_view text);

} // namespace ruxa

#pragma once
// Free helpers of the forest code for texts: trimming, filling and splitting. Texts are UTF-8;
// widths and positions count characters. The separators and marks these helpers look for are ASCII
// characters.

#include <string>
#include <string_view>
#include <vector>

namespace ruxa {

std::string RemoveBlanks(std::string_view text);       // every blank (code 32) removed
std::string RemoveBlanksOrZero(std::string_view text); // "0" when nothing remains
std::string DigitsOnly(std::string_view text);         // '0'..'9' in order; "0" when none
// True when the text holds nothing but digits and blanks (code 32): DigitsOnly drops no character
// of it that means something.
bool OnlyDigitsAndBlanks(std::string_view text);
// The trimmed text's characters '1'..'9' in order; empty when the code holds no non-zero digit.
std::string NonZeroDigits(std::string_view text);

std::string TextBeforeFirstChar(std::string_view text, char ch);
std::string TextAfterFirstChar(std::string_view text, char ch);
std::string TextBeforeLastChar(std::string_view text, char ch);
std::string TextAfterLastChar(std::string_view text, char ch);
// Splits at the first occurrence of `separator`; without one Before = text and After is empty.
void SplitAtFirst(std::string_view text, std::string_view separator, std::string& before, std::string& after);
// Inserts before the last `ch` (before a file extension with '.'); appends when there is none.
std::string InsertBeforeLastChar(std::string_view text, char ch, std::string_view insert);
std::string RemoveTrailingChar(std::string_view text, char ch);
std::string RemoveTrailingChars(std::string_view text, char ch);
// Whether `part` stands anywhere in the text (an empty part always does).
bool ContainsText(std::string_view text, std::string_view part);
// Fills with `ch` to `width` characters; longer texts stay as they are.
std::string PadLeft(std::string_view text, int width, char32_t ch);
std::string PadRight(std::string_view text, int width, char32_t ch);
// The pieces of the text between the markers "@$&" (at least one item).
void SplitAtLineBreakMarks(std::vector<std::string>& list, std::string_view text);
// "21a/ 32/21a/" with '/' gives "21a/32": blanks removed from the parts, empty parts and later
// duplicates dropped.
std::string RemoveDuplicateParts(char sep, std::string_view text);

} // namespace ruxa

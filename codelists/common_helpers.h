#pragma once
// Free helpers of the forest code: trimming, filling and splitting of texts, the normalisation of
// the short codes and designations in the forest data, numbers read, compared and rounded, texts
// for SQL statements, Czech and Slovak letters between code pages, one-call ini access, Paradox
// lock files, the writable-folder test, the status line and the alarm beeps.
//
// Texts are UTF-8; widths and positions count characters. The separators and marks these helpers
// look for are ASCII characters.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ruxa {

// ---- Texts ----

std::string RemoveBlanks(std::string_view text);       // every blank (code 32) removed
std::string RemoveBlanksOrZero(std::string_view text); // "0" when nothing remains
std::string DigitsOnly(std::string_view text);         // '0'..'9' in order; "0" when none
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

// ---- Texts for SQL statements ----
// Every value placed into a statement goes through one of these, so that no value can change the
// statement: a text between apostrophes has its apostrophes doubled, a number that is no number
// becomes null.

std::string DoubleApostrophes(std::string_view text);
std::string CommaToDot(std::string_view text);
// A number text with the decimal comma as an SQL number ("2,5" gives "2.5"); "null" for an empty
// text and for a text that is not a plain number.
std::string NumberTextToSql(std::string_view text);
// "5.3.2004" gives 'the date literal 05-BŘE-2004'; "null" for a text with fewer than two dots or
// a month outside 1..12. A month that is not a number raises EConvertError.
std::string DateToOracleLiteral(std::string_view text);

// ---- Letters between code pages ----

// Czech and Slovak letters without their diacritics.
std::string RemoveCzechDiacritics(std::string_view text);
// Texts of DOS files that were read as cp1250: the letters in cp852 positions become the letters.
std::string Cp852LettersToCp1250(std::string_view text);
// The same for the letters as a second 8-bit code page places them.
std::string AltCodePageLettersToCp1250(std::string_view text);

// ---- Codes and designations ----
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

// ---- Numbers ----

int32_t DigitsToInt(std::string_view text);
double TextToFloatOrZero(std::string_view text);
inline int32_t IntMax(int32_t a, int32_t b) {
    return a > b ? a : b;
}
inline int32_t IntMin(int32_t a, int32_t b) {
    return a < b ? a : b;
}
// Equal after scaling by 10^Decimals (at most 6) and rounding halves to even.
bool SameAtDecimals(int decimals, double a, double b);
double RoundTo6Decimals(double x);
// Rounds halves away from zero to a multiple of 10^n (n = -2: hundredths).
double RoundToPowerOf10(int8_t n, double x);
// Base^Exponent, with the guarded ranges of the forestry functions (0 and 1e30 at the extremes).
double RealPower(double base, double exponent);
// Today minus the date, in whole days; throws std::invalid_argument for an invalid date.
int32_t DaysSinceDate(int day, int month, int year);

// ---- Files, ini files and the user interface ----

void IniWriteValue(const std::string& fileName, std::string_view section, std::string_view ident,
                   std::string_view value);
void IniReadValue(const std::string& fileName, std::string_view section, std::string_view ident,
                  std::string_view def, std::string& value);
std::string GetComputerNameText();
// Removes "Pdoxusrs.lck" and "Paradox.lck" from the data folder, the folder "PHS" beside it and
// the code-list folder "ciselnik" of the program folder; failures are ignored.
void DeleteParadoxLockFiles(std::string_view dataFolder);
// Writes and removes the test file folder + "testZapi.pok" (the folder text is the prefix as it
// stands, so it ends with a separator); false when any step fails.
bool IsFolderWritable(std::string_view folder);
// Marks the table layer's database of that alias (or folder) read-only. Throws db::DbError
// when its folder does not exist.
void PrepareReadOnlyDatabase(const std::string& alias);
// The status line, then one turn of the message loop.
void ShowStatusText(const std::string& text);
void BeepAlarm(); // 32 system beeps
void BeepAndShowMessage(const std::string& text);

} // namespace ruxa

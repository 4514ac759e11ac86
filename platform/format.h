#pragma once
// Numbers and dates as a Czech Windows workstation formats them: decimal comma, short date
// "d.m.yyyy"; FloatToStr and Format as the Windows program had them; the two named roundings; dates
// as day numbers.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ruxa {

struct FormatSettings {
    char decimalSeparator = ',';
    std::string thousandSeparator = "\u00a0"; // Czech grouping: no-break space
    std::string shortDateFormat = "d.m.yyyy";
    char dateSeparator = '.';
};
// The process-wide settings (a Czech workstation by default). Tests may change them.
FormatSettings& formatSettings();

// FloatToStr: general format with 15 significant digits; fixed notation while the integer part has
// at most 15 digits and the magnitude is at least 1e-5, scientific ("1,5E20", "1E-6") otherwise.
std::string FloatToStr(double value);
std::string FloatToStr(double value, const FormatSettings& fs);
// FloatToStrF ffFixed / %.Nf: fixed notation with `decimals` digits, rounding halves away from zero
// on the decimal digits as printed.
std::string formatFixed(double value, int decimals);
std::string formatFixed(double value, int decimals, const FormatSettings& fs);

// Format: %d %u %x %s %f %e %g %n %m %%, with optional index "n:", "-" left alignment, width
// and precision (also "*"). Widths count characters. A bad format or argument throws FormatError.
using FormatArg = std::variant<int64_t, double, std::string>;
std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args);
std::string Format(std::string_view fmt, const std::vector<FormatArg>& args, const FormatSettings& fs);
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Tolerant number parsing: blanks around, optional sign, digits with one decimal separator ("," or
// "." both accepted), optional exponent. No thousand separators. nullopt when the text is no number.
std::optional<double> parseNumber(std::string_view text);
// Strict StrToFloat/TryStrToFloat with the given decimal separator only.
std::optional<double> parseFloatStrict(std::string_view text, char decimalSeparator);
// StrToInt/TryStrToInt: optional blanks, sign, decimal digits or $hex; whole text; 32-bit range.
std::optional<int32_t> parseInt(std::string_view text);
std::optional<int64_t> parseInt64(std::string_view text);

// Pieces of integer reading shared by the strict and the tolerant readers: the radix prefix ("$",
// "x", "0x"; advances i past it and returns 16, else 10) and the value of one digit (-1 when none).
int readRadixPrefix(std::string_view s, size_t& i);
inline int digitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The two named roundings of the program: halves to the even neighbour (Round), halves away from
// zero.
double roundHalfEven(double x);
// As whole numbers: a value no 64-bit integer holds (infinite, not a number, beyond about 9.2e18)
// throws IntegerRangeError, as the platform's Round raises an invalid operation.
int64_t roundHalfEvenInt(double x);
int64_t roundHalfAwayFromZeroInt(double x);
struct IntegerRangeError : std::range_error {
    using std::range_error::range_error;
};
// A whole number as a 32-bit integer; one that does not fit throws IntegerRangeError.
int32_t checkedInt32(int64_t whole);

// Dates as day numbers: day 0 is 30.12.1899 (the Windows date epoch); fractions are the time of day.
using DateTime = double;
std::optional<DateTime> encodeDate(int year, int month, int day);
// decodeDate and decodeTime throw IntegerRangeError for infinities, NaN and (the date) day numbers
// beyond 2e9, whose year no integer holds.
void decodeDate(DateTime d, int& year, int& month, int& day);
DateTime encodeTime(int hour, int minute, int second, int msec = 0);
void decodeTime(DateTime d, int& hour, int& minute, int& second, int& msec);
DateTime now();
DateTime today();
int yearOf(DateTime d);
// "d.m.yyyy" by default (the settings' short date format: d, dd, m, mm, yy, yyyy and separators).
std::string formatDate(DateTime d);
std::string formatDate(DateTime d, std::string_view pattern);
std::string formatDateTime(DateTime d); // short date, blank, "h:nn:ss"
// Reads a date in the short date order (day, month, year), separators "." "/" "-"; two-digit
// years go to 1950-2049.
std::optional<DateTime> parseDate(std::string_view text);

} // namespace ruxa

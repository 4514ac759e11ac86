#pragma once
// Numbers read, compared and rounded as the forest code needs them.

#include <cstdint>
#include <string_view>

namespace ruxa {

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

} // namespace ruxa

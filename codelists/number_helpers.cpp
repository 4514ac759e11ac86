#include "codelists/number_helpers.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "codelists/text_helpers.h"
#include "framework/string_helpers.h"
#include "platform/format.h"

namespace ruxa {

int32_t DigitsToInt(std::string_view text) {
    return parseInt(DigitsOnly(text)).value_or(0);
}

double TextToFloatOrZero(std::string_view text) {
    std::string t = RemoveBlanks(text);
    return t.empty() ? 0.0 : ParseFloatAnySep(t);
}

bool SameAtDecimals(int decimals, double a, double b) {
    int d = decimals > 6 ? 6 : decimals;
    if (d <= 0) return roundHalfEvenInt(a) == roundHalfEvenInt(b);
    double scale = std::pow(10.0, d);
    return roundHalfEvenInt(a * scale) == roundHalfEvenInt(b * scale);
}

double RoundTo6Decimals(double x) {
    // A value whose millionths no integer holds (infinity, or beyond 9.2e12, where a double keeps
    // no millionths anyway) is given as it is, for the range of its use to judge.
    const double millionths = x * 1000000.0;
    if (!(std::fabs(millionths) < 9223372036854775808.0)) return x;
    return static_cast<double>(roundHalfEvenInt(millionths)) / 1000000.0;
}

double RoundToPowerOf10(int8_t n, double x) {
    double p = std::pow(10.0, n);
    if (x >= 0) return p * std::trunc(x / p + 0.50000001);
    return p * std::trunc(x / p - 0.500000001);
}

double RealPower(double base, double exponent) {
    if (exponent == 2 || exponent == 3 || exponent == 4 || exponent == 5) {
        double r = base;
        for (int i = 1; i < static_cast<int>(exponent); ++i) r *= base;
        return r;
    }
    if (base > 1) return std::exp(exponent * std::log(base));
    if (base <= 0) throw std::domain_error("Invalid floating point operation");
    double l = exponent * std::log(1.0 / base);
    if (l > 80) return 0;
    if (l < -75) return 1e30;
    return 1.0 / std::exp(l);
}

int32_t DaysSinceDate(int day, int month, int year) {
    std::optional<DateTime> d = encodeDate(year, month, day);
    if (!d) throw std::invalid_argument("Invalid argument to date encode");
    return static_cast<int32_t>(roundHalfEvenInt(today() - *d));
}

} // namespace ruxa

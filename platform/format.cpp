/*
 * Prints numbers as text and reads them back, with the separators taken from FormatSettings. Fixed
 * and general notation first turn the double into a Decimal, a digit string plus an exponent, so
 * rounding and placing the separator work on printed digits and not on binary fractions; the
 * scientific form edits printf output directly. Format walks its pattern once and hands each value
 * to these same helpers, throwing FormatError when pattern and arguments disagree. The parsers
 * report bad text as nullopt, while the integer roundings at the end throw IntegerRangeError when
 * a result does not fit.
 */
#include "platform/format.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/text.h"

namespace ruxa {

// The object is created on the first call and handed out by mutable reference, so a change made
// through it affects every later call of the overloads that take no settings.
FormatSettings& formatSettings() {
    static FormatSettings settings;
    return settings;
}

namespace {

// A finite non-zero value as decimal digits (no leading zeros) and the exponent of the first digit:
// value = 0.d1d2d3... * 10^(exp10 + 1), i.e. d1 stands at 10^exp10. `digits` significant digits.
struct Decimal {
    bool negative = false;
    std::string digits; // empty for zero
    int exp10 = 0;
};

// Lets printf do the binary to decimal rounding, then collects the digits and drops trailing
// zeros. 1234.5 prints as 1.2345...e+03 and becomes digits "12345" with exp10 3. The value must be
// finite, because "inf" or "nan" holds no digits.
Decimal toDecimal(double v, int significant) {
    Decimal d;
    d.negative = std::signbit(v);
    // Negative zero leaves here with `negative` set but no digits; the printing functions test for
    // empty digits so that no "-0" appears.
    if (v == 0) return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    // buf: d.dddde[+-]xx
    const char* p = buf;
    // Copying only digit characters skips the decimal mark, whichever one the C locale makes
    // printf write.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    d.exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exp10 = 0;
    return d;
}

// Rounds a decimal to `decimals` digits after the point (negative: to tens, hundreds ...), halves
// away from zero.
Decimal roundDecimal(Decimal d, int decimals) {
    if (d.digits.empty()) return d;
    // Number of digits kept: those standing at 10^-decimals or above.
    int keep = d.exp10 + decimals + 1;
    // Every digit present is kept, so there is nothing to round. This also keeps the index
    // digits[keep] below within the string.
    if (keep >= static_cast<int>(d.digits.size())) return d;
    // Even the first digit stands more than one place below the last kept one, so the value is
    // under half a unit: 0.05 to 0 decimals has exp10 -2 and keep -1, and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        return d;
    }
    // keep may be 0 here, when the first digit alone decides: 0.5 to 0 decimals has keep 0, its
    // "5" rounds up, and the carry below produces 1.
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        // The carry ran through all kept digits, so the number gains a place. 9.995 to 2 decimals
        // keeps "999", turns it into "000", then "1000" with exp10 1, which prints as 10,00.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exp10 += 1;
        } else {
            d.digits[i] += 1;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exp10 = 0;
    return d;
}

// Fixed notation of a decimal with exactly `decimals` digits after the separator.
std::string fixedText(const Decimal& d, int decimals, char sep, const std::string& thousands) {
    std::string intPart, fracPart;
    if (d.digits.empty() || d.exp10 < 0) {
        intPart = "0";
    } else {
        // Places past the stored digits are zeros that toDecimal or roundDecimal stripped: "12"
        // with exp10 3 gives 1200.
        for (int k = 0; k <= d.exp10; ++k)
            intPart.push_back(k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0');
    }
    for (int k = 1; k <= decimals; ++k) {
        int idx = d.exp10 + k; // digit standing at 10^-k
        // A negative index means a zero between the point and the first digit. For 0.05 (digits
        // "5", exp10 -2), k = 1 gives index -1 and '0', k = 2 gives index 0 and '5'.
        fracPart.push_back(
            !d.digits.empty() && idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[idx] : '0');
    }
    if (!thousands.empty() && intPart.size() > 3) {
        std::string grouped;
        int n = static_cast<int>(intPart.size());
        for (int k = 0; k < n; ++k) {
            // A separator goes in where the number of digits still to come is a multiple of three:
            // with 7 digits that is before k = 1 and k = 4, as in 1 234 567.
            if (k > 0 && (n - k) % 3 == 0) grouped += thousands;
            grouped.push_back(intPart[k]);
        }
        intPart = grouped;
    }
    // A value rounded down to nothing loses its sign: -0.001 with 2 decimals prints 0,00.
    bool zero = d.digits.empty();
    std::string out = (d.negative && !zero) ? "-" : "";
    out += intPart;
    if (decimals > 0) {
        out.push_back(sep);
        out += fracPart;
    }
    return out;
}

// NaN has to be tested first, since it compares false with everything and would otherwise come out
// as "INF".
std::string specialText(double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// General format with `precision` significant digits, as the Windows program printed numbers.
std::string generalText(double v, int precision, char sep) {
    if (!std::isfinite(v)) return specialText(v);
    if (precision < 1) precision = 1;
    // The upper limit also keeps the printf output well inside the 64-byte buffer of toDecimal.
    if (precision > 18) precision = 18;
    Decimal d = toDecimal(v, precision);
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    // The test uses the exponent after rounding to `precision` digits. With 15 digits,
    // 123456789012345 (exp10 14) stays in fixed notation and 1e15 becomes 1E15; at the small end
    // 0.00001 (exp10 -5) is still fixed and 0.000001 becomes 1E-6.
    if (d.exp10 >= -5 && d.exp10 < precision) {
        if (d.exp10 < 0) {
            out += "0";
            out.push_back(sep);
            // exp10 -1 puts the first digit right after the separator, so only lower exponents
            // need zeros: -3 gives two, as in 0,001.
            out.append(static_cast<size_t>(-d.exp10 - 1), '0');
            out += d.digits;
        } else {
            int intDigits = d.exp10 + 1;
            for (int k = 0; k < intDigits; ++k)
                out.push_back(k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0');
            if (static_cast<int>(d.digits.size()) > intDigits) {
                out.push_back(sep);
                out += d.digits.substr(intDigits);
            }
        }
        return out;
    }
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
        out.push_back(sep);
        out += d.digits.substr(1);
    }
    out += "E";
    if (d.exp10 < 0) out += "-";
    out += std::to_string(std::abs(d.exp10));
    return out;
}

// "%e": -d.ddd...E+ddd with `precision` significant digits.
std::string scientificText(double v, int precision, char sep) {
    if (!std::isfinite(v)) return specialText(v);
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", precision - 1, v);
    std::string s = buf;
    size_t dot = s.find('.');
    if (dot != std::string::npos) s[dot] = sep;
    size_t e = s.find('E');
    std::string mant = s.substr(0, e), ex = s.substr(e + 1);
    char sign = ex[0];
    // printf writes at least two exponent digits, and this form has at least three. Unlike
    // generalText it keeps trailing zeros in the mantissa: 1234.5 with precision 3 gives
    // 1,23E+003.
    std::string digits = ex.substr(1);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return mant + "E" + sign + digits;
}

std::string fixedFormat(double v, int decimals, const FormatSettings& fs, bool grouped) {
    if (!std::isfinite(v)) return specialText(v);
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    // Rounding happens twice on purpose of the result: first to 15 significant digits, which
    // removes binary noise, then to `decimals`. 1.005 is stored slightly below that value, but its
    // 15 digits read 1.00500000000000, so 2 decimals give 1,01.
    Decimal d = roundDecimal(toDecimal(v, 15), decimals);
    return fixedText(d, decimals, fs.decimalSeparator, grouped ? fs.thousandSeparator : std::string());
}

} // namespace

std::string FloatToStr(double value, const FormatSettings& fs) {
    return generalText(value, 15, fs.decimalSeparator);
}
std::string FloatToStr(double value) {
    return FloatToStr(value, formatSettings());
}
std::string formatFixed(double value, int decimals, const FormatSettings& fs) {
    return fixedFormat(value, decimals, fs, false);
}
std::string formatFixed(double value, int decimals) {
    return formatFixed(value, decimals, formatSettings());
}

std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args) {
    return Format(fmt, std::vector<FormatArg>(args), formatSettings());
}

// Scans the pattern with `i` while `argIndex` points at the next argument; the lambdas share and
// advance both. The arguments are read by reference and must match the exact variant type: an
// int64_t is not accepted for %f, nor a double for %d.
std::string Format(std::string_view fmt, const std::vector<FormatArg>& args, const FormatSettings& fs) {
    std::string out;
    size_t argIndex = 0;
    size_t i = 0;
    auto nextArg = [&]() -> const FormatArg& {
        if (argIndex >= args.size())
            throw FormatError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
        return args[argIndex++];
    };
    auto intArg = [&]() -> int64_t {
        const FormatArg& a = nextArg();
        if (auto p = std::get_if<int64_t>(&a)) return *p;
        throw FormatError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
    };
    // Reads a number from the pattern, or for "*" takes it from the next argument. `target` keeps
    // its earlier value when neither is there, which is how callers see "not given".
    auto readNumber = [&](int& target) -> bool {
        if (i < fmt.size() && fmt[i] == '*') {
            target = static_cast<int>(intArg());
            ++i;
            return true;
        }
        bool any = false;
        int n = 0;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
            n = n * 10 + (fmt[i] - '0');
            // Stops long before the int could overflow, and rejects absurd widths, precisions and
            // indexes written in the pattern.
            if (n > 100000) throw FormatError("Format '" + std::string(fmt) + "' invalid");
            ++i;
            any = true;
        }
        if (any) target = n;
        return any;
    };
    while (i < fmt.size()) {
        char c = fmt[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        ++i;
        if (i < fmt.size() && fmt[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // [index:] [-] [width] [.prec] type
        size_t save = i;
        int index = -1;
        // A number here is an index only if ":" follows; in "%10d" it is the width, so the scan
        // returns to `save` and reads it again. "*" is excluded because reading it would consume
        // an argument that going back does not restore.
        if (i < fmt.size() && fmt[i] != '*' && readNumber(index) && i < fmt.size() && fmt[i] == ':') {
            // Later specifiers continue from the new position: "%1:s %s" prints arguments 1 and 2,
            // counted from 0. An index past the end is caught by nextArg.
            argIndex = static_cast<size_t>(index);
            ++i;
        } else {
            i = save;
        }
        bool left = false;
        if (i < fmt.size() && fmt[i] == '-') {
            left = true;
            ++i;
        }
        int width = -1, prec = -1;
        readNumber(width);
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            // A point without digits means precision 0, while -1 stands for no precision and
            // selects the default of each type.
            prec = 0;
            readNumber(prec);
        }
        // Catches a pattern that ends inside a specifier, such as "50%" or "%5".
        if (i >= fmt.size()) throw FormatError("Format '" + std::string(fmt) + "' invalid");
        // Setting bit 0x20 lowers an ASCII letter, so %D and %d are the same.
        char type = static_cast<char>(fmt[i] | 0x20);
        ++i;
        std::string piece;
        // Taken only after width and precision, so "%*.*f" consumes its arguments in the order
        // width, precision, value.
        const FormatArg& a = nextArg();
        auto asDouble = [&]() -> double {
            if (auto p = std::get_if<double>(&a)) return *p;
            throw FormatError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
        };
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            auto p = std::get_if<int64_t>(&a);
            if (!p)
                throw FormatError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
            int64_t v = *p;
            std::string digits;
            bool neg = false;
            if (type == 'x') {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
                digits = buf;
            } else if (type == 'u') {
                // Only the low 32 bits are printed, so -1 gives 4294967295, whereas %x shows all
                // 64 bits.
                digits = std::to_string(static_cast<uint32_t>(v));
            } else {
                neg = v < 0;
                digits = std::to_string(v);
                // Dropping the sign from the text instead of negating the number also works for
                // INT64_MIN, which has no positive counterpart. Zeros from the precision then land
                // after the sign: %.3d of -5 gives -005.
                if (neg) digits.erase(0, 1);
            }
            if (prec > 0 && static_cast<int>(digits.size()) < prec)
                digits.insert(0, prec - digits.size(), '0');
            piece = (neg ? "-" : "") + digits;
            break;
        }
        case 's': {
            if (auto p = std::get_if<std::string>(&a))
                piece = *p;
            else
                throw FormatError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
            if (prec >= 0) piece = charLeft(piece, static_cast<size_t>(prec));
            break;
        }
        case 'f':
            piece = fixedFormat(asDouble(), prec < 0 ? 2 : prec, fs, false);
            break;
        case 'n':
            piece = fixedFormat(asDouble(), prec < 0 ? 2 : prec, fs, true);
            break;
        case 'm':
            // The currency suffix is part of the piece before padding, so it counts towards the
            // width.
            piece = fixedFormat(asDouble(), prec < 0 ? 2 : prec, fs, true) + " Kč";
            break;
        case 'g':
            piece = generalText(asDouble(), prec < 0 ? 15 : prec, fs.decimalSeparator);
            break;
        case 'e':
            piece = scientificText(asDouble(), prec < 0 ? 15 : prec, fs.decimalSeparator);
            break;
        default:
            throw FormatError("Format '" + std::string(fmt) + "' invalid");
        }
        // A zero or negative width, which "*" can supply, means no padding.
        if (width > 0)
            piece = left ? padRight(piece, static_cast<size_t>(width))
                         : padLeft(piece, static_cast<size_t>(width));
        out += piece;
    }
    return out;
}

namespace {
// Parses [blanks] [sign] digits [sep digits] [e [sign] digits] [blanks]; `seps` are accepted separators.
std::optional<double> parseDecimal(std::string_view s, std::string_view seps, bool trailingBlanks) {
    size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ') ++i;
    std::string buf;
    if (i < n && (s[i] == '+' || s[i] == '-')) buf.push_back(s[i++]);
    size_t digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        buf.push_back(s[i++]);
        ++digits;
    }
    if (i < n && seps.find(s[i]) != std::string_view::npos) {
        buf.push_back('.');
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            buf.push_back(s[i++]);
            ++digits;
        }
    }
    // One digit on either side of the separator is enough, so ",5" and "5," are numbers but a lone
    // "," is not.
    if (digits == 0) return std::nullopt;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        buf.push_back('e');
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) buf.push_back(s[i++]);
        size_t ed = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            buf.push_back(s[i++]);
            ++ed;
        }
        if (ed == 0) return std::nullopt;
    }
    if (trailingBlanks)
        while (i < n && s[i] == ' ') ++i;
    // Anything left over makes the whole text invalid; a numeric beginning such as "12abc" is not
    // accepted.
    if (i != n) return std::nullopt;
    errno = 0;
    double v = std::strtod(buf.c_str(), nullptr);
    // A value too large for a double, such as 1e999, comes back from strtod as infinity and is
    // rejected here.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}
} // namespace

std::optional<double> parseNumber(std::string_view text) {
    std::string t = trim(text);
    return parseDecimal(t, ",.", true);
}

std::optional<double> parseFloatStrict(std::string_view text, char decimalSeparator) {
    return parseDecimal(text, std::string_view(&decimalSeparator, 1), true);
}

int readRadixPrefix(std::string_view s, size_t& i) {
    if (i < s.size() && s[i] == '$') {
        ++i;
        return 16;
    }
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        i += 2;
        return 16;
    }
    if (i < s.size() && (s[i] == 'x' || s[i] == 'X')) {
        ++i;
        return 16;
    }
    return 10;
}

// Gathers the magnitude unsigned and applies the sign last. Leading blanks are skipped, trailing
// ones make the text invalid.
std::optional<int64_t> parseInt64(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ') ++i;
    bool neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    // The prefix comes after the sign, so "-$10" is -16.
    int base = readRadixPrefix(s, i);
    // Covers empty text as well as a sign or radix prefix with no digits after it.
    if (i >= n) return std::nullopt;
    uint64_t v = 0;
    for (; i < n; ++i) {
        int d = digitValue(s[i], base);
        if (d < 0) return std::nullopt;
        // Tests before multiplying that v * base + d still fits, because unsigned overflow would
        // wrap silently.
        if (v > (UINT64_MAX - d) / base) return std::nullopt;
        v = v * base + d;
    }
    // The negative range reaches one further: 9223372036854775808 is accepted only with a minus
    // sign.
    if (v > static_cast<uint64_t>(INT64_MAX) + (neg ? 1 : 0)) return std::nullopt;
    // Subtracting in unsigned arithmetic avoids the signed overflow that negating the magnitude
    // 2^63 would cause.
    return neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

std::optional<int32_t> parseInt(std::string_view text) {
    auto v = parseInt64(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*v);
}

double roundHalfEven(double x) {
    if (!std::isfinite(x)) return x;
    double f = std::floor(x), diff = x - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    // On an exact half, f is the lower neighbour and is taken if even: 2.5 gives 2 and 3.5 gives
    // 4. For -2.5, f is -3 and the remainder -1, so the result is -2.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

namespace {
// Expects an already rounded value. The range is checked before the cast, since converting an
// out-of-range double is undefined behaviour; the negated condition also sends NaN to the
// exception.
int64_t wholeToInt64(double whole) {
    // 2^63 itself is out of range; every double below it converts exactly.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        throw IntegerRangeError(FloatToStr(whole) + " is out of the range of an integer");
    return static_cast<int64_t>(whole);
}
} // namespace

int64_t roundHalfEvenInt(double x) {
    return wholeToInt64(roundHalfEven(x));
}
// std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3, where roundHalfEvenInt
// gives 2 and -2.
int64_t roundHalfAwayFromZeroInt(double x) {
    return wholeToInt64(std::round(x));
}

int32_t checkedInt32(int64_t whole) {
    if (whole < INT32_MIN || whole > INT32_MAX)
        throw IntegerRangeError(std::to_string(whole) + " is out of the range of an integer");
    return static_cast<int32_t>(whole);
}

} // namespace ruxa

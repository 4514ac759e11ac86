// The dates of format.h: day numbers and their parts, the clock, the short date form.

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// Dates: day numbers counted from 30.12.1899 (day 0).
bool isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool isValidDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes days; after that only the day's upper bound is left
    // to test, 29 for February 2024.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    int dm = days[m - 1] + ((m == 2 && isLeapYear(y)) ? 1 : 0);
    return d <= dm;
}

// Days from 1.1.1970 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so the leap day falls at its end and January and February
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day within the March-based year, from 0. The month term gives the days before the month:
    // March 0, April (153 + 2) / 5 = 31. The -3 wraps in unsigned arithmetic and still comes out
    // right.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 is the count from 1.3.0000 to 1.1.1970. For that
    // last date era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365: the last day of an era, 146096, becomes
    // 145999 and gives year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t kEpochOffset = 25569; // day number of 1.1.1970
} // namespace

std::optional<DateTime> encodeDate(int y, int m, int d) {
    if (!isValidDate(y, m, d)) return std::nullopt;
    return static_cast<double>(daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) +
                               kEpochOffset);
}

void decodeDate(DateTime dt, int& y, int& m, int& d) {
    // Beyond some five million years the year no longer fits; infinities and NaN are no day.
    if (!(std::fabs(dt) < 2e9)) throw IntegerRangeError(FloatToStr(dt) + " is not a valid date");
    // Floor, not truncation, keeps times before day 0 in step with decodeTime: -0.25 is 29.12.1899
    // at 18:00.
    civilFromDays(static_cast<int64_t>(std::floor(dt)) - kEpochOffset, y, m, d);
}

DateTime encodeTime(int h, int mi, int s, int ms) {
    return (((h * 60.0 + mi) * 60.0 + s) * 1000.0 + ms) / 86400000.0;
}

void decodeTime(DateTime dt, int& h, int& mi, int& s, int& ms) {
    if (!std::isfinite(dt)) throw IntegerRangeError(FloatToStr(dt) + " is not a valid time");
    double frac = dt - std::floor(dt);
    int64_t total = static_cast<int64_t>(std::llround(frac * 86400000.0));
    // Rounding can reach a full day, which would read as hour 24; it is held at 23:59:59.999
    // because decodeDate still gives the earlier day.
    if (total >= 86400000) total = 86399999;
    ms = static_cast<int>(total % 1000);
    total /= 1000;
    s = static_cast<int>(total % 60);
    total /= 60;
    mi = static_cast<int>(total % 60);
    h = static_cast<int>(total / 60);
}

DateTime now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return *encodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           encodeTime(local.tm_hour, local.tm_min, local.tm_sec);
}

DateTime today() {
    return std::floor(now());
}

int yearOf(DateTime d) {
    int y, m, dd;
    decodeDate(d, y, m, dd);
    return y;
}

// Writes runs of d, m and y in either case as numbers and copies other characters as they stand;
// three or more m still give the number, not a name. For 5.3.2024, dd.mm.yyyy gives 05.03.2024 and
// d.m.yy gives 5.3.24.
std::string formatDate(DateTime dt, std::string_view pattern) {
    int y, m, d;
    decodeDate(dt, y, m, d);
    std::string out;
    size_t i = 0;
    auto run = [&](char c) {
        size_t n = 0;
        while (i < pattern.size() && (pattern[i] | 0x20) == c) {
            ++i;
            ++n;
        }
        return n;
    };
    while (i < pattern.size()) {
        char c = static_cast<char>(pattern[i] | 0x20);
        if (c == 'd') {
            size_t n = run('d');
            out += (n >= 2 && d < 10 ? "0" : "") + std::to_string(d);
        } else if (c == 'm') {
            size_t n = run('m');
            out += (n >= 2 && m < 10 ? "0" : "") + std::to_string(m);
        } else if (c == 'y') {
            size_t n = run('y');
            if (n <= 2) {
                int yy = y % 100;
                out += (yy < 10 ? "0" : "") + std::to_string(yy);
            } else {
                std::string ys = std::to_string(y);
                while (ys.size() < 4) ys.insert(ys.begin(), '0');
                out += ys;
            }
        } else {
            out.push_back(pattern[i++]);
        }
    }
    return out;
}

std::string formatDate(DateTime d) {
    return formatDate(d, formatSettings().shortDateFormat);
}

std::string formatDateTime(DateTime d) {
    int h, mi, s, ms;
    decodeTime(d, h, mi, s, ms);
    char buf[32];
    std::snprintf(buf, sizeof buf, " %d:%02d:%02d", h, mi, s);
    return formatDate(d) + buf;
}

// Reads day, month and optional year in that order, whatever the short date format is; "5.3."
// takes the current year.
std::optional<DateTime> parseDate(std::string_view text) {
    std::string t = trim(text);
    int parts[3] = {0, 0, 0};
    int count = 0;
    size_t i = 0;
    while (i < t.size() && count < 3) {
        // At most five digits are read for a part, which keeps v at 99999 or less. A sixth digit
        // then stands where a separator or the end is expected and gives nullopt.
        size_t start = i;
        int v = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 5) v = v * 10 + (t[i++] - '0');
        if (i == start) return std::nullopt;
        parts[count++] = v;
        if (i < t.size()) {
            if (count == 3) return std::nullopt;
            char sep = t[i];
            if (sep != '.' && sep != '/' && sep != '-') return std::nullopt;
            ++i;
            while (i < t.size() && t[i] == ' ') ++i;
        }
    }
    if (count < 2) return std::nullopt;
    int year = count == 3 ? parts[2] : yearOf(today());
    if (count == 3 && t.size() > 0) {
        // Two-digit years: 1950 to 2049.
        size_t lastSep = t.find_last_of("./-");
        // The length as typed decides, not the value: 5.3.24 becomes 2024, while 5.3.0024 stays
        // year 24.
        if (lastSep != std::string::npos && t.size() - lastSep - 1 <= 2) year += year < 50 ? 2000 : 1900;
    }
    // Ranges are left to encodeDate, so 31.2.2024 is read as three numbers but gives nullopt.
    return encodeDate(year, parts[1], parts[0]);
}

} // namespace ruxa

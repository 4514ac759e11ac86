#include <gtest/gtest.h>

#include <cmath>

#include "platform/format.h"

using namespace ruxa;

TEST(Format, FloatToStr) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0.1, "0,1"},
        {1.0 / 3.0, "0,333333333333333"},
        {2.0 / 3.0, "0,666666666666667"},
        {1e15, "1E15"},
        {999999999999999.0, "999999999999999"},
        {1e-5, "0,00001"},
        {1e-6, "1E-6"},
        {123456789012345678.0, "1,23456789012346E17"},
        {-2.5, "-2,5"},
        {0.0, "0"},
        {100.0, "100"},
        {1.5e20, "1,5E20"},
    };
    for (auto& c : cases) EXPECT_EQ(FloatToStr(c.v), c.text) << c.v;
    EXPECT_EQ(FloatToStr(NAN), "NAN");
}

TEST(Format, FormatSpecifiers) {
    struct Case {
        const char* fmt;
        std::vector<FormatArg> args;
        const char* text;
    } cases[] = {
        {"%d", {int64_t(-42)}, "-42"},
        {"%5d|%-5d|", {int64_t(42), int64_t(7)}, "   42|7    |"},
        {"%.3d", {int64_t(7)}, "007"},
        {"%9.9s", {std::string("Žluťoučký kůň")}, "Žluťoučký"},
        {"%9.9s", {std::string("kůň")}, "      kůň"},
        {"%-6s|", {std::string("ěšč")}, "ěšč   |"},
        {"%.2f", {2.675}, "2,68"},
        {"%.2f", {0.125}, "0,13"},
        {"%.2f", {-0.125}, "-0,13"},
        {"%.0f", {0.5}, "1"},
        {"%8.1f", {12.34}, "    12,3"},
        {"%f", {1.0}, "1,00"},
        {"%*.*f", {int64_t(7), int64_t(1), 3.14159}, "    3,1"},
        {"%x", {int64_t(255)}, "FF"},
        {"%g", {0.5}, "0,5"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"%n", {1234567.891}, "1\u00a0234\u00a0567,89"},
        {"%1:s %0:s", {std::string("a"), std::string("b")}, "b a"},
        {"100%%", {}, "100%"},
    };
    for (auto& c : cases) EXPECT_EQ(Format(c.fmt, c.args, formatSettings()), c.text) << c.fmt;
    EXPECT_THROW(Format("%d", {2.5}), FormatError);
    EXPECT_THROW(Format("%s %s", {std::string("x")}), FormatError);
}

TEST(Format, Roundings) {
    struct Case {
        double x, even, away;
    } cases[] = {
        {0.5, 0, 1},    {1.5, 2, 2},    {2.5, 2, 3},    {-0.5, 0, -1},
        {-1.5, -2, -2}, {-2.5, -2, -3}, {2.4999, 2, 2}, {3.7, 4, 4},
    };
    for (auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.x), c.even) << c.x;
        EXPECT_EQ(roundHalfEvenInt(c.x), c.even) << c.x;
        EXPECT_EQ(roundHalfAwayFromZeroInt(c.x), c.away) << c.x;
    }
}

// Whole numbers from values no 64-bit integer holds are an error, never an undefined conversion.
TEST(Format, RoundingsToIntegersRefuseWhatNoIntegerHolds) {
    for (double x :
         {1e300, -1e300, 9223372036854775808.0, double(INFINITY), double(-INFINITY), double(NAN)}) {
        EXPECT_THROW(roundHalfEvenInt(x), IntegerRangeError) << x;
        EXPECT_THROW(roundHalfAwayFromZeroInt(x), IntegerRangeError) << x;
    }
    EXPECT_EQ(roundHalfEvenInt(-9223372036854775808.0), INT64_MIN);
    EXPECT_EQ(roundHalfEvenInt(9223372036854774784.0), 9223372036854774784);
    EXPECT_EQ(roundHalfAwayFromZeroInt(-2.5), -3);
    int y, m, d, h, mi, sec, ms;
    for (double day : {1e300, -3e9, double(INFINITY), double(NAN)}) {
        EXPECT_THROW(decodeDate(day, y, m, d), IntegerRangeError) << day;
        EXPECT_THROW(formatDateTime(day), IntegerRangeError) << day;
    }
    EXPECT_THROW(decodeTime(double(NAN), h, mi, sec, ms), IntegerRangeError);
    decodeTime(1e300, h, mi, sec, ms); // a whole day number: midnight
    EXPECT_EQ(h * 3600 + mi * 60 + sec + ms, 0);
}

TEST(Format, Parsing) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {" 2 ", 2.0},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-3,25e2", -325.0},
        {"1.234,5", std::nullopt},
        {"1 000", std::nullopt},
        {",5", 0.5},
        {"5,", 5.0},
    };
    for (auto& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << c.text;
    EXPECT_EQ(parseFloatStrict("1.5", ','), std::nullopt);
    EXPECT_EQ(parseInt(" 12"), 12);
    EXPECT_EQ(parseInt("$1F"), 31);
    EXPECT_EQ(parseInt("12 "), std::nullopt);
    EXPECT_EQ(parseInt("2147483648"), std::nullopt);
    EXPECT_EQ(parseInt("-2147483648"), INT32_MIN);
}

TEST(Format, DatesAsDayNumbers) {
    EXPECT_EQ(*encodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(*encodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(*encodeDate(2000, 1, 1), 36526.0);
    EXPECT_FALSE(encodeDate(2023, 2, 29));
    EXPECT_TRUE(encodeDate(2024, 2, 29));
    int y, m, d;
    decodeDate(45000.75, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20230315);
    EXPECT_EQ(formatDate(*encodeDate(2024, 3, 5)), "5.3.2024");
    EXPECT_EQ(formatDate(*encodeDate(2024, 3, 5), "dd.mm.yy"), "05.03.24");
    EXPECT_EQ(parseDate("5.3.2024"), encodeDate(2024, 3, 5));
    EXPECT_EQ(parseDate("31.12.49"), encodeDate(2049, 12, 31));
    EXPECT_EQ(parseDate("1.1.50"), encodeDate(1950, 1, 1));
    EXPECT_EQ(parseDate("31.2.2024"), std::nullopt);
    EXPECT_EQ(parseDate("abc"), std::nullopt);
    int h, mi, s, ms;
    decodeTime(encodeTime(13, 45, 10, 500), h, mi, s, ms);
    EXPECT_EQ(h * 10000000 + mi * 100000 + s * 1000 + ms, 134510500);
}

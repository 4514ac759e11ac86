#include <gtest/gtest.h>

#include "framework/string_helpers.h"
#include "platform/files.h"

using namespace ruxa;

namespace {
struct ProgramDirGuard {
    explicit ProgramDirGuard(const std::string& dir) { setProgramDir(dir); }
    ~ProgramDirGuard() { setProgramDir(""); }
};
} // namespace

TEST(StringHelpers, Paths) {
    ProgramDirGuard guard("/opt/ruxa");
    EXPECT_EQ(ApplicationDir(), "/opt/ruxa/");
    struct Case {
        const char* name;
        bool relative;
        const char* resolved;
    } cases[] = {
        {"data\\a.ini", true, "/opt/ruxa/data\\a.ini"},
        {"data/a.ini", true, "/opt/ruxa/data/a.ini"},
        {"C:\\lhp\\a.ini", false, "C:\\lhp\\a.ini"},
        {"\\\\server\\share\\a.ini", false, "\\\\server\\share\\a.ini"},
        {"//server/share/a.ini", false, "//server/share/a.ini"},
        {"\\a.ini", true, "/opt/ruxa/\\a.ini"},
        {"/etc/a.ini", false, "/etc/a.ini"}, // absolute on this system
        {"", true, "/opt/ruxa/"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(IsRelativePath(c.name), c.relative) << c.name;
        EXPECT_EQ(ResolveAppPath(c.name), c.resolved) << c.name;
    }
    struct Backslash {
        const char* in;
        const char* path;
        const char* result;
    } bs[] = {
        {"C:\\data", "C:\\data\\", "C:\\data\\"},  {"C:\\data\\", "C:\\data\\", "C:\\data\\"}, {"", "", "\\"},
        {"/lhp/data", "/lhp/data/", "/lhp/data/"}, {"/lhp/data/", "/lhp/data/", "/lhp/data/"},
    };
    for (auto& c : bs) {
        std::string p = c.in, r;
        IncludeBackslash(p, r);
        EXPECT_EQ(p, c.path) << c.in;
        EXPECT_EQ(r, c.result) << c.in;
    }
}

TEST(StringHelpers, Numbers) {
    struct IntCase {
        const char* text;
        int value;
    } ints[] = {{" 12abc", 12},
                {"$1F", 31},
                {"0x1f", 31},
                {"X10", 16},
                {"abc", 0},
                {"", 0},
                {"-7", -7},
                {"+3", 3},
                {"2147483647", 2147483647},
                {"21474836479", 2147483647}};
    for (auto& c : ints) EXPECT_EQ(ParseIntOrZero(c.text), c.value) << c.text;
    EXPECT_TRUE(IsWholeInteger("-12"));
    EXPECT_FALSE(IsWholeInteger("12a"));
    EXPECT_FALSE(IsWholeInteger(""));

    struct FloatCase {
        const char* text;
        bool isFloat;
        double value;
    } floats[] = {{"2,5", true, 2.5}, {"2.5", true, 2.5},     {"abc", false, 0},    {"1e3", true, 1000},
                  {"", false, 0},     {" -1,5 ", true, -1.5}, {"1.234,5", false, 0}};
    for (auto& c : floats) {
        EXPECT_EQ(IsFloatText(c.text), c.isFloat) << c.text;
        EXPECT_DOUBLE_EQ(ParseFloatAnySep(c.text), c.value) << c.text;
    }
    // Every character counts, however long the form.
    EXPECT_FALSE(IsFloatText(std::string(63, '1') + "x"));
    EXPECT_FALSE(IsFloatText(std::string(62, '1') + "x"));
    EXPECT_DOUBLE_EQ(ParseFloatAnySep(std::string(1998, '0') + "7"), 7);
    EXPECT_DOUBLE_EQ(ParseFloatAnySep("6," + std::string(80, '0') + "1"), 6);
    EXPECT_EQ(FormatFixed(8, 2, 3.14159), "    3,14");
}

TEST(StringHelpers, TextForms) {
    EXPECT_EQ(BoolToText(true), "TRUE");
    EXPECT_EQ(BoolToText(false), "FALSE");
    EXPECT_TRUE(ParseBoolLetter("true"));
    EXPECT_TRUE(ParseBoolLetter("T"));
    EXPECT_FALSE(ParseBoolLetter("ano"));
    EXPECT_FALSE(ParseBoolLetter(""));
    EXPECT_EQ(EnsureClassPrefix("Element"), "TElement");
    EXPECT_EQ(EnsureClassPrefix("tree"), "tree");
    EXPECT_EQ(EnsureClassPrefix(""), "");
    std::string s = "1.234,5";
    SwapDecimalChar(s, '.', ',');
    EXPECT_EQ(s, "1,234,5");
    s = "abc";
    SwapDecimalChar(s, '.', ',');
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(TrimBlanks(std::string(" \0a\tb\t \0", 9)), "a\tb\t");
    EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(StringHelpers, Splitting) {
    struct Case {
        const char* text;
        char ch;
        const char* head;
        const char* tail;
        bool found;
    } cases[] = {
        {"A = 1 = 2", '=', "A", "1 = 2", true},
        {"A", '=', "A", "", false},
        {"x,", ',', "x", "", true},
        {" a , b,c", ',', "a", "b,c", true},
    };
    for (auto& c : cases) {
        std::string h = "stale", t = "stale";
        EXPECT_EQ(SplitAtChar(c.text, c.ch, h, t), c.found) << c.text;
        EXPECT_EQ(h, c.head) << c.text;
        EXPECT_EQ(t, c.tail) << c.text;
    }
    std::string n, v;
    EXPECT_TRUE(SplitNameValue("A = 1 = 2", n, v));
    EXPECT_EQ(n + "|" + v, "A|1 = 2");
    std::string far = std::string(300, 'a') + ";b";
    EXPECT_TRUE(SplitAtChar(far, ';', n, v));
    EXPECT_EQ(v, "b");
}

TEST(StringHelpers, ScanToken) {
    DelimiterSet delims("().");
    std::string text = "a.b(c)";
    std::vector<std::pair<std::string, char>> got;
    int pos = 1;
    while (true) {
        std::string token;
        int next;
        char d;
        ScanToken(text, delims, pos, token, next, d);
        got.emplace_back(token, d);
        if (d == '\0') break;
        pos = next;
    }
    std::vector<std::pair<std::string, char>> want = {{"a", '.'}, {"b", '('}, {"c", ')'}, {"", '\0'}};
    EXPECT_EQ(got, want);

    std::string token = "x";
    int next = 0;
    char d = 'x';
    ScanToken("", delims, 1, token, next, d);
    EXPECT_EQ(token, "");
    EXPECT_EQ(next, 1);
    EXPECT_EQ(d, '\0');
    ScanTokenTrimmed(" a b ,c", DelimiterSet(","), 1, token, next, d);
    EXPECT_EQ(token, "a b");
    EXPECT_EQ(next, 7);
    // Characters outside blank..DEL never delimit.
    DelimiterSet tabs("\t");
    EXPECT_FALSE(tabs.contains('\t'));
}

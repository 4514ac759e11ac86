#include <gtest/gtest.h>

#include "platform/text.h"

using namespace ruxa;

TEST(Text, CzechLettersCaseInsensitive) {
    const char* lower = "áčďéěíňóřšťúůýž";
    const char* upper = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";
    EXPECT_EQ(upperCase(lower), upper);
    EXPECT_EQ(lowerCase(upper), lower);
    EXPECT_TRUE(sameText(lower, upper));
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Žluťoučký kůň", "ŽLUŤOUČKÝ KŮŇ", true},
        {"lhc", "LHC", true},
        {"č", "c", false},
        {"ů", "ú", false},
        {"abc", "abcd", false},
        {"", "", true},
    };
    for (auto& c : cases) EXPECT_EQ(sameText(c.a, c.b), c.same) << c.a << " / " << c.b;
    // Characters outside the code page keep their case (the Windows program could not hold them).
    EXPECT_EQ(upperCase("ß"), "ß");
    EXPECT_EQ(upperAscii("žluť a"), "žLUť A");
}

TEST(Text, Cp1250ByteOrder) {
    // A < Z < a < z < Š(8A) < Ž(8E) < š(9A) < á(E1) < č(E8)
    const char* ordered[] = {"A", "Z", "a", "z", "Š", "Ž", "š", "á", "č"};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(compareCp1250(ordered[i], ordered[i + 1]), 0) << ordered[i] << " < " << ordered[i + 1];
        EXPECT_GT(compareCp1250(ordered[i + 1], ordered[i]), 0);
    }
    EXPECT_EQ(compareCp1250("abc", "abc"), 0);
    EXPECT_LT(compareCp1250("ab", "abc"), 0);
    EXPECT_EQ(compareText("ŽÁK", "žák"), 0);
}

TEST(Text, CzechLocaleOrder) {
    // The locale puts č after c and before d, ch after h, unlike the byte order.
    EXPECT_LT(compareLocale("cesta", "čas"), 0);
    EXPECT_LT(compareLocale("čas", "dub"), 0);
    EXPECT_LT(compareLocale("hrab", "chata"), 0);
    EXPECT_GT(compareCp1250("čas", "dub"), 0);
    EXPECT_EQ(compareLocaleText("Buk", "buk"), 0);
}

TEST(Text, CodePageRoundTrips) {
    // Every letter the two code pages share survives both round trips.
    std::string shared;
    for (int b = 0x80; b < 0x100; ++b) {
        std::string u = decodeText(std::string(1, static_cast<char>(b)), CodePage::Cp852);
        bool lossless = false;
        std::string back = encodeText(u, CodePage::Cp1250, '?', &lossless);
        if (lossless) shared += u;
    }
    ASSERT_GT(charLength(shared), 60u);
    for (char32_t c : toUtf32(shared)) {
        std::string u;
        appendUtf8(u, c);
        EXPECT_EQ(decodeText(encodeText(u, CodePage::Cp1250), CodePage::Cp1250), u);
        EXPECT_EQ(decodeText(encodeText(u, CodePage::Cp852), CodePage::Cp852), u);
    }
    EXPECT_EQ(utf8ToCp1250("Řež"), "\xD8"
                                   "e\x9E");
    EXPECT_EQ(utf8ToCp852("Řež"), "\xFC"
                                  "e\xA7");
    EXPECT_EQ(cp852ToUtf8("\xAC\xD8"), "Čě");
    bool lossless = true;
    EXPECT_EQ(encodeText("a€b", CodePage::Cp852, '?', &lossless), "a?b");
    EXPECT_FALSE(lossless);
    EXPECT_FALSE(isSupportedCodePage(12345));
}

TEST(Text, WidthsInCharacters) {
    EXPECT_EQ(charLength("Žluťoučký"), 9u);
    EXPECT_EQ(charLeft("Žluťoučký", 4), "Žluť");
    EXPECT_EQ(charRight("Žluťoučký", 2), "ký");
    EXPECT_EQ(charMid("Žluťoučký", 3, 3), "ťou");
    EXPECT_EQ(padLeft("ěš", 4), "  ěš");
    EXPECT_EQ(padRight("ěš", 3), "ěš ");
    EXPECT_EQ(trim("  a b \t"), "a b");
    EXPECT_EQ(findNoCase("Porost Č1", "č1"), 7u);
    EXPECT_TRUE(startsWithNoCase("Číselník", "čís"));
    EXPECT_TRUE(endsWithNoCase("TABULKA.db", ".DB"));
}

TEST(Text, HashAgreesWithSameText) {
    TextHashNoCase h;
    EXPECT_EQ(h("Plocha_Ž"), h("PLOCHA_ž"));
    EXPECT_NE(h("abc"), h("abd"));
}

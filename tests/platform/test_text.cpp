/*
 * Checks the text helpers, which take UTF-8 and follow the rules of single-byte code pages. The
 * cases cover letter case and comparison without case, ordering by cp1250 byte and by locale,
 * conversion to and from the supported code pages, and widths counted in characters instead of
 * bytes. The conversion tests walk the upper half of a page byte by byte, so they cover a whole
 * table without listing it.
 */
#include <gtest/gtest.h>

#include "platform/text.h"

using namespace ruxa;

TEST(Text, CzechLettersCaseInsensitive) {
    const char* lower = "áčďéěíňóřšťúůýž";
    const char* upper = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";
    EXPECT_EQ(upperCase(lower), upper);
    EXPECT_EQ(lowerCase(upper), lower);
    EXPECT_TRUE(sameText(lower, upper));
    // Only case is ignored, never accents: č and c differ, and so do ů and ú.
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
    // Only a to z change here, so ž and ť stay small between the raised letters.
    EXPECT_EQ(upperAscii("žluť a"), "žLUť A");
}

TEST(Text, Cp1250ByteOrder) {
    // A < Z < a < z < Š(8A) < Ž(8E) < š(9A) < á(E1) < č(E8)
    const char* ordered[] = {"A", "Z", "a", "z", "Š", "Ž", "š", "á", "č"};
    // Each neighbouring pair is compared both ways, so a comparison that gives the same sign for
    // either order fails.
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
    const TextCollation& czech = TextCollation::czech();
    // The first letters decide: č is a letter of its own after c, although the second letters, e
    // and a, would order the words the other way.
    EXPECT_LT(czech.compare("cesta", "čas"), 0);
    EXPECT_LT(czech.compare("čas", "dub"), 0);
    EXPECT_LT(czech.compare("hrab", "chata"), 0);
    // By bytes č is 0xE8 and d is 0x64, so the result is the reverse of the locale's.
    EXPECT_GT(compareCp1250("čas", "dub"), 0);
    EXPECT_EQ(czech.compareNoCase("Buk", "buk"), 0);
}

TEST(Text, CodePageRoundTrips) {
    // Every letter the two code pages share survives both round trips.
    std::string shared;
    for (int b = 0x80; b < 0x100; ++b) {
        std::string u = decodeText(std::string(1, static_cast<char>(b)), CodePage::Cp852);
        bool lossless = false;
        std::string back = encodeText(u, CodePage::Cp1250, '?', &lossless);
        // Keeps only characters cp1250 can hold; box drawing, for example, would come back as a
        // question mark.
        if (lossless) shared += u;
    }
    // Without this floor an empty or tiny set would let the loop below pass while checking next to
    // nothing.
    ASSERT_GT(charLength(shared), 60u);
    for (char32_t c : toUtf32(shared)) {
        std::string u;
        appendUtf8(u, c);
        EXPECT_EQ(decodeText(encodeText(u, CodePage::Cp1250), CodePage::Cp1250), u);
        EXPECT_EQ(decodeText(encodeText(u, CodePage::Cp852), CodePage::Cp852), u);
    }
    // The literal is split because a hex escape takes in every hex digit after it: \xD8 followed
    // directly by e would be read as one longer number.
    EXPECT_EQ(utf8ToCp1250("Řež"), "\xD8"
                                   "e\x9E");
    EXPECT_EQ(utf8ToCp852("Řež"), "\xFC"
                                  "e\xA7");
    EXPECT_EQ(cp852ToUtf8("\xAC\xD8"), "Čě");
    // Starts as true so that the false expected below must have been set by the call.
    bool lossless = true;
    EXPECT_EQ(encodeText("a€b", CodePage::Cp852, '?', &lossless), "a?b");
    EXPECT_FALSE(lossless);
    EXPECT_FALSE(isSupportedCodePage(12345));
}

TEST(Text, WidthsInCharacters) {
    // The word is 13 bytes long in UTF-8, as Ž, ť, č and ý take two each.
    EXPECT_EQ(charLength("Žluťoučký"), 9u);
    EXPECT_EQ(charLeft("Žluťoučký", 4), "Žluť");
    // Positions count from 0: Ž is 0, l is 1, u is 2, so 3 starts at ť.
    EXPECT_EQ(charMid("Žluťoučký", 3, 3), "ťou");
    EXPECT_EQ(padLeft("ěš", 4), "  ěš");
    EXPECT_EQ(padRight("ěš", 3), "ěš ");
    EXPECT_EQ(trim("  a b \t"), "a b");
    EXPECT_TRUE(startsWithNoCase("Číselník", "čís"));
}

TEST(Text, HashAgreesWithSameText) {
    TextHashNoCase h;
    // Texts that sameText calls equal must hash alike, or a hash table keyed without case would
    // miss its entries.
    EXPECT_EQ(h("Plocha_Ž"), h("PLOCHA_ž"));
    EXPECT_NE(h("abc"), h("abd"));
}

TEST(Text, EveryCodePageOfTheTableDriversConverts) {
    // Each page's own characters survive a round trip, and each decodes at least 60 upper bytes.
    for (int cp : {437, 737, 850,  852,  857,  860,  861,  862,  863,  864,  865,   866,  869,
                   874, 895, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 28591, 28592}) {
        SCOPED_TRACE(cp);
        ASSERT_TRUE(isSupportedCodePage(cp));
        int defined = 0;
        for (int b = 0x80; b < 0x100; ++b) {
            std::string u = decodeText(std::string(1, static_cast<char>(b)), cp);
            // These three bytes are U+FFFD, which stands for a byte the page does not define. Such
            // bytes are neither counted nor expected to survive the round trip.
            if (u == "\xEF\xBF\xBD") continue;
            ++defined;
            EXPECT_EQ(decodeText(encodeText(u, cp), cp), u) << b;
        }
        EXPECT_GT(defined, 60);
    }
    EXPECT_FALSE(isSupportedCodePage(936));
    // Kamenický: the letters in place of 437's accented ones, 437's box drawing kept.
    EXPECT_EQ(decodeText("\x80\x87\x9E\xA7\xAD\xC4", CodePage::Kamenicky), "ČčŘÔ§─");
    EXPECT_EQ(encodeText("Žluťoučký kůň", CodePage::Kamenicky), "\x92lu\x9Fou\x87k\x98 k\x96\xA4");
    EXPECT_EQ(decodeText("\x8F\xE0", CodePage::Cp866), "Пр");
}

TEST(Text, CollationsOfTables) {
    const TextCollation& czech = TextCollation::czech();
    const TextCollation& root = TextCollation::locale("");
    const TextCollation& bytes852 = TextCollation::byteOrder(852);
    EXPECT_LT(czech.compare("hz", "cha"), 0); // ch is a letter after h
    // Here c and h are two letters, so c sorts before h and "cha" comes first.
    EXPECT_GT(root.compare("hz", "cha"), 0);
    EXPECT_LT(bytes852.compare("é", "á"), 0); // 82 < A0 in cp852, E9 > E1 in cp1250
    EXPECT_GT(TextCollation::byteOrder(1250).compare("é", "á"), 0);
    for (const TextCollation* c : {&czech, &root, &bytes852}) {
        EXPECT_NE(c->compare("Buk", "buk"), 0); // distinct texts are never equal
        EXPECT_EQ(c->compareNoCase("Buk", "buk"), 0);
        EXPECT_EQ(c->compare("buk", "buk"), 0);
    }
    // Compares addresses: asking for the locale by name gives the same shared object, not an equal
    // copy.
    EXPECT_EQ(&TextCollation::locale("cs"), &czech);
}

TEST(Text, OneCp1250CharacterAndBack) {
    const struct {
        std::string text;
        unsigned char byte;
    } cases[] = {{"", 0}, {"A", 'A'}, {"Řeka", 0xD8}, {"€", 0x80}, {"中", '?'}};
    // Only the first character counts, so "Řeka" gives the byte of Ř, and a character the page
    // lacks gives a question mark.
    for (const auto& c : cases) EXPECT_EQ(cp1250CharOf(c.text), c.byte) << c.text;
    EXPECT_EQ(cp1250CharText(0xD8), "Ř");
    EXPECT_EQ(cp1250CharText('x'), "x");
}

TEST(Text, WindowsFontsAreDrawnInOneFamilyEach) {
    // Matching ignores case and accepts the "ce" variant of Arial; Times New Roman comes back
    // under its own name.
    const std::pair<const char*, const char*> cases[] = {{"Arial", "Liberation Sans"},
                                                         {"arial ce", "Liberation Sans"},
                                                         {"Small Fonts", "Liberation Sans"},
                                                         {"Courier New", "Liberation Mono"},
                                                         {"Times New Roman", "Times New Roman"}};
    for (const auto& [font, family] : cases) EXPECT_EQ(DrawnFontFamily(font), family) << font;
}

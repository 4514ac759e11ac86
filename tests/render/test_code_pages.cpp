/*
 * Checks how the code page of a Czech text is guessed from its bytes, and the letter lists and
 * conversions that go with it. Samples are written in UTF-8 and encoded to the page under test
 * first.
 */
#include <gtest/gtest.h>

#include "platform/text.h"
#include "render/code_pages.h"

namespace ruxa {
namespace {

std::string in(const char* utf8, CodePage cp) {
    return encodeText(utf8, cp, '?');
}

TEST(CodePages, GuessesTheCodePageOfATextByItsLetters) {
    struct Case {
        const char* name;
        std::string bytes;
        int32_t expected;
    };
    // The result is 1250 or 852 for those pages, 1 for Kamenický, 2 when no byte above 127 counts,
    // and 3 when the letters fit several lists or none.
    const Case cases[] = {
        {"pure ASCII", "Porost 12a", 2},
        {"empty", "", 2},
        {"čeština in cp1250", in("čeština", CodePage::Cp1250), 1250},
        {"čeština in cp852", in("čeština", CodePage::Cp852), 852},
        {"ž in cp1250 (also a Kamenický letter)", in("ž", CodePage::Cp1250), 3},
        {"ž in cp852 (also a Kamenický letter)", in("ž", CodePage::Cp852), 3},
        {"Kamenický: ř and ů", in("řů", CodePage::Kamenicky), 1},
        {"in none of the lists", "\xB0\xB1", 3},
        // byte 128 does not count
        {"byte 128 only", "\x80", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(GuessCodePage(c.bytes), c.expected) << c.name;
}

TEST(CodePages, TheListsAndTheCp852Conversion) {
    EXPECT_EQ(Cp1250Letters()[21], 0xD6);  // Ö
    EXPECT_EQ(Cp852Letters()[21], 0xE2);   // Ô
    EXPECT_EQ(KamenickyLetters()[3], 'L'); // no Ĺ
    EXPECT_EQ(Cp852Letters()[1], 0x90);    // É, a byte that cp1250 leaves undefined

    std::string dos = in("Žluťoučký kůň úpěl ďábelské ódy", CodePage::Cp852);
    EXPECT_TRUE(IsCp852Text(dos));
    EXPECT_FALSE(IsCp852Text(in("čeština", CodePage::Cp1250)));
    EXPECT_EQ(cp1250ToUtf8(Cp852ToCp1250(dos)), "Žluťoučký kůň úpěl ďábelské ódy");
    EXPECT_EQ(Cp852ToCp1250("ASCII only"), "ASCII only");

    // The window's text keeps every byte, also those that cp1250 does not define.
    std::string all;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(ListingTextToBytes(ListingBytesToText(all)), all);
    // É is byte 0x90 in cp852; it becomes the character U+0090, which UTF-8 writes as C2 90.
    EXPECT_EQ(ListingBytesToText(in("Éva", CodePage::Cp852)), "\xC2\x90va");
}

} // namespace
} // namespace ruxa

/*
 * Checks the RTF writer and reader as a pair. One sample document with Czech letters, tab stops,
 * colours and characters outside cp1250 is written and searched for the exact control words, then
 * read back and compared through a plain text description of its paragraphs and runs. The reader
 * accepts only files that carry the program's own generator mark and are complete, and a refusal
 * must leave the caller's document as it was.
 */
#include <gtest/gtest.h>

#include "platform/rich_text.h"

namespace ruxa {
namespace {

// Every paragraph and run with its attributes, one line each.
std::string describe(const RichDocument& d) {
    std::string s;
    for (const RichParagraph& p : d.paragraphs) {
        s += "P";
        if (p.centred) s += " centred";
        for (int32_t t : p.tabStops) s += " tab" + std::to_string(t);
        s += "\n";
        for (const RichRun& r : p.runs) {
            s += "  [" + r.text + "] " + std::to_string(r.fontSize) + "pt";
            if (r.bold) s += " bold";
            if (r.underline) s += " ul";
            // A negative colour means none was set and prints nothing. The value appears in
            // decimal, so 0xFF0000 shows as 16711680.
            if (r.color >= 0) s += " color" + std::to_string(r.color);
            s += "\n";
        }
    }
    return s;
}

RichDocument sampleDocument() {
    RichDocument d;
    // Finish with each returned reference before the next AddParagraph, since growing the list may
    // move the paragraphs.
    RichParagraph& title = d.AddParagraph("Přehled porostů {2026}", 14, true);
    title.centred = true;
    RichParagraph& row = d.AddParagraph("Odd\tDíl\\Por", 10);
    row.tabStops = {36, 120};
    RichRun red;
    red.text = " červeně";
    // Red sits in the lowest byte and blue in the highest: 0x0000FF is written as
    // \red255\green0\blue0.
    red.color = 0x0000FF;
    red.underline = true;
    row.runs.push_back(red);
    RichRun blue;
    blue.text = "€ ž ☃ 𝄞";
    blue.color = 0xFF0000;
    row.runs.push_back(blue);
    d.AddParagraph("", 10);
    d.AddParagraph("řádek\ndruhý", 8);
    return d;
}

TEST(RichText, WritesAsciiWithUnicodeEscapesCp1250FallbacksAndAColourTable) {
    std::string rtf = WriteRtf(sampleDocument());
    for (char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80u);
    EXPECT_NE(rtf.find("\\fcharset238 Arial;"), std::string::npos);
    EXPECT_NE(rtf.find("{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"), std::string::npos);
    // ř is U+0159 and cp1250 0xF8; € is U+20AC and cp1250 0x80; ☃ has no cp1250 byte.
    EXPECT_NE(rtf.find("P\\u345\\'f8ehled"), std::string::npos);
    EXPECT_NE(rtf.find("\\u8364\\'80"), std::string::npos);
    EXPECT_NE(rtf.find("\\u9731?"), std::string::npos);
    EXPECT_NE(rtf.find("\\u-10188?\\u-8930?"), std::string::npos); // the surrogate pair of U+1D11E
    // \fs counts half points, so 14 pt becomes 28.
    EXPECT_NE(rtf.find("\\pard\\qc{\\f0\\fs28\\b "), std::string::npos);
    // Tab stops are kept in points and written in twips, 20 to a point: 36 gives 720 and 120 gives
    // 2400.
    EXPECT_NE(rtf.find("\\pard\\tx720\\tx2400{"), std::string::npos);
    EXPECT_NE(rtf.find("Odd\\tab D\\u237\\'edl\\\\Por"), std::string::npos);
    EXPECT_NE(rtf.find("\\{2026\\}"), std::string::npos);
    EXPECT_NE(rtf.find("{\\f0\\fs20 }\\fs20\\par"), std::string::npos); // an empty line of 10 pt
    EXPECT_EQ(rtf.find("\\paperw"), std::string::npos);                 // no page asked for: the reader's own
}

TEST(RichText, ReadsBackWhatItWrote) {
    RichDocument original = sampleDocument();
    // Neighbouring margins differ by one, so a reader that swaps left with right or top with
    // bottom fails.
    original.page = {16838, 11906, 850, 851, 1134, 1135, true}; // landscape A4
    const std::string rtf = WriteRtf(original);
    EXPECT_NE(rtf.find("\\paperw16838\\paperh11906\\margl850\\margr851\\margt1134\\margb1135\\landscape\n"
                       "\\pard"),
              std::string::npos);
    RichDocument read;
    ASSERT_TRUE(ReadOwnRtf(rtf, read));
    EXPECT_EQ(std::vector<int32_t>({read.page.width, read.page.height, read.page.marginLeft,
                                    read.page.marginRight, read.page.marginTop, read.page.marginBottom}),
              std::vector<int32_t>({16838, 11906, 850, 851, 1134, 1135}));
    EXPECT_TRUE(read.page.landscape);
    // A newline inside a run comes back within the same run and does not split the paragraph,
    // which is why the last run spans two lines here.
    EXPECT_EQ(describe(read),
              "P centred\n"
              "  [Přehled porostů {2026}] 14pt bold\n"
              "P tab36 tab120\n"
              "  [Odd\tDíl\\Por] 10pt\n"
              "  [ červeně] 10pt ul color255\n"
              "  [€ ž ☃ 𝄞] 10pt color16711680\n"
              "P\n" // an empty paragraph reads back without runs
              "P\n"
              "  [řádek\ndruhý] 8pt\n");
    EXPECT_EQ(read.PlainText(), original.PlainText());
}

TEST(RichText, RefusesRtfOfOtherWritersAndLeavesTheDocument) {
    RichDocument d;
    d.AddParagraph("zůstává");
    const char* foreign[] = {
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Hello\\par}",
        "plain text, not RTF",
        "",
        // our mark, but the file breaks off inside the document group
        "{\\rtf1\\ansi{\\*\\generator ruxa;}\\pard text",
    };
    for (const char* text : foreign) {
        EXPECT_FALSE(ReadOwnRtf(text, d)) << text;
        // Stops the test if the paragraph is gone, as the next line indexes it.
        ASSERT_EQ(d.paragraphs.size(), 1u);
        EXPECT_EQ(d.paragraphs[0].Text(), "zůstává");
    }
    // Being RTF and being our RTF are separate questions: the first sample passes this test but
    // was refused above for lacking the mark.
    EXPECT_TRUE(LooksLikeRtf(foreign[0]));
    EXPECT_FALSE(LooksLikeRtf(foreign[1]));
}

} // namespace
} // namespace ruxa

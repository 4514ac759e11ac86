#pragma once
// A small RTF writer and the reader of what it writes. A document is a list of paragraphs, each
// a list of runs of text with their own size, weight, underline and colour; a paragraph may be
// centred and carry tab stops; the document may ask for a page. The font is Arial with the
// Central European character set; every character outside ASCII is written as \uN with a cp1250
// fallback. The reader takes only RTF that this writer wrote (it carries the generator mark); any
// other RTF is refused.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ruxa {

struct RichRun {
    std::string text;      // UTF-8; "\t" is a tab, "\n" a line break within the paragraph
    int32_t fontSize = 10; // points
    bool bold = false;
    bool underline = false;
    int32_t color = -1; // 0x00BBGGRR, or -1 for the automatic colour
};

struct RichParagraph {
    std::vector<RichRun> runs;
    std::vector<int32_t> tabStops; // points from the left margin, ascending
    bool centred = false;

    // The paragraph's text, runs joined.
    std::string Text() const;
};

// The page a document asks for, in twentieths of a point. A width of 0 asks for none: the reader
// lays the document out on its own default page.
struct RichPage {
    int32_t width = 0, height = 0;
    int32_t marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    bool landscape = false;
};

struct RichDocument {
    std::vector<RichParagraph> paragraphs;
    RichPage page;

    // Appends a paragraph of one run.
    RichParagraph& AddParagraph(const std::string& text, int32_t fontSize = 10, bool bold = false);
    // The paragraphs' texts, each followed by "\n".
    std::string PlainText() const;
};

// The RTF text (ASCII only) of the document; the colour table lists the run colours in the order
// they first occur.
std::string WriteRtf(const RichDocument& document);

// Reads RTF that WriteRtf wrote. False, with `document` left as it was, for any other text.
bool ReadOwnRtf(std::string_view rtf, RichDocument& document);

// The text starts as an RTF file does ("{\rtf").
bool LooksLikeRtf(std::string_view text);

// The width in points of a text set in the documents' font at `fontSize` points, regular or bold,
// from the font's advance widths (the letters of ASCII and of Czech); any other character counts
// as a full em, wider than every letter, so that a measure never falls short.
double RichTextWidth(std::string_view utf8, int32_t fontSize, bool bold);

} // namespace ruxa

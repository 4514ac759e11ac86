/*
 * Converts a RichDocument to RTF and back, and estimates text widths from built-in tables of
 * advance widths. WriteRtf renders the paragraphs first, collecting colours on the way, and then
 * puts the header with the finished colour table and a generator mark in front of them. ReadOwnRtf
 * accepts only text with that mark and walks it once with OwnRtfReader, which understands the
 * control words the writer emits and ignores those it does not know. Writer and reader share their
 * conventions for units, colour packing and Unicode fallbacks, so a change to one side needs the
 * same change on the other.
 */
#include "platform/rich_text.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "platform/text.h"

namespace ruxa {

namespace {

// Written by WriteRtf and searched for byte by byte in OwnRtfReader::Read. If this text changes,
// documents stored with the former mark are no longer accepted. The \* tells RTF readers that they
// may skip the group if they do not know it.
constexpr const char* kGeneratorMark = "{\\*\\generator ruxa;}";

// Writes exactly two hex digits, as RTF requires after \', so 0xE8 becomes \'e8 and 0x0A would
// become \'0a.
void appendHexByte(std::string& out, unsigned char b) {
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[b >> 4];
    out += digits[b & 15];
}

// One character outside ASCII: \uN (a signed 16-bit number) and its cp1250 byte, or "?".
void appendUnicode(std::string& out, char32_t c) {
    auto unit = [&](uint16_t u, unsigned char fallback) {
        out += "\\u" + std::to_string(static_cast<int16_t>(u));
        if (fallback >= 0x80)
            appendHexByte(out, fallback);
        else
            out += static_cast<char>(fallback);
    };
    if (c > 0xFFFF) {
        char32_t v = c - 0x10000;
        unit(static_cast<uint16_t>(0xD800 + (v >> 10)), '?');
        unit(static_cast<uint16_t>(0xDC00 + (v & 0x3FF)), '?');
        return;
    }
    std::string utf8;
    appendUtf8(utf8, c);
    std::string cp = encodeText(utf8, CodePage::Cp1250, '?');
    unsigned char fallback = cp.size() == 1 ? static_cast<unsigned char>(cp[0]) : '?';
    // A bare backslash or brace as the fallback would be read as RTF syntax and upset the group
    // structure.
    if (fallback == '\\' || fallback == '{' || fallback == '}') fallback = '?';
    unit(static_cast<uint16_t>(c), fallback);
}

void appendText(std::string& out, std::string_view utf8) {
    for (char32_t c : toUtf32(utf8)) {
        // These three characters are RTF syntax, so they are escaped with a backslash to be read
        // as text.
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            // The space ends the control word and is not text. Without it a following "le" would
            // turn \tab into the unknown word \table.
            out += "\\tab ";
        } else if (c == '\n') {
            // A line break inside a run stays within its paragraph as \line. The branch below
            // drops '\r', so a CR LF pair yields a single break.
            out += "\\line ";
        } else if (c == '\r' || c < 0x20) {
            // other control characters have no place in a paragraph
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            appendUnicode(out, c);
        }
    }
}

// Returns the 1-based index for \cf, adding the colour at its first use. Index 0 stands for the
// automatic colour, which is what a negative value means, and matches the empty first entry that
// WriteRtf puts into the colour table.
int colorIndex(std::vector<int32_t>& table, int32_t color) {
    if (color < 0) return 0;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == color) return static_cast<int>(i) + 1;
    table.push_back(color);
    return static_cast<int>(table.size());
}

} // namespace

std::string RichParagraph::Text() const {
    std::string s;
    for (const RichRun& r : runs) s += r.text;
    return s;
}

// Returns the paragraph inside the document, so that the caller can go on to set its alignment,
// tab stops or further runs before adding the next one.
RichParagraph& RichDocument::AddParagraph(const std::string& text, int32_t fontSize, bool bold) {
    RichParagraph& p = paragraphs.emplace_back();
    RichRun run;
    run.text = text;
    run.fontSize = fontSize;
    run.bold = bold;
    p.runs.push_back(std::move(run));
    return p;
}

// Every paragraph, the last one included, ends in a newline. A run may hold newlines of its own,
// so the number of lines can exceed the number of paragraphs.
std::string RichDocument::PlainText() const {
    std::string s;
    for (const RichParagraph& p : paragraphs) s += p.Text() + "\n";
    return s;
}

// The signature has to be the very first bytes; leading white space makes the test fail. Text
// shorter than five bytes is compared as it is and simply does not match.
bool LooksLikeRtf(std::string_view text) {
    return text.substr(0, 5) == "{\\rtf";
}

namespace {

// Advance widths of the font in its units of 2048 to the em: the printable ASCII characters from
// the space on, regular and bold, then the Czech letters and the section sign.
constexpr int32_t kUnitsPerEm = 2048;
// Indexed by the character code minus 0x20, so the order and the 95 entries must stay as they are:
// 'A' is 0x41, index 33, width 1366.
constexpr uint16_t kAsciiRegular[95] = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,  569,  569,  961,  1139,
    682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706, 1139, 1139,
    1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196};
// Uses the same index as kAsciiRegular, so that advance can choose between the two tables by
// weight alone.
constexpr uint16_t kAsciiBold[95] = {
    569,  682,  971,  1139, 1139, 1821, 1479, 487,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 682,  682,  1196, 1196, 1196, 1251,
    1997, 1479, 1479, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1139, 1479, 1251, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 682,  569,  682,  1196, 1139,
    682,  1139, 1251, 1139, 1251, 1139, 682,  1251, 1251, 569,  569,  1139, 569,  1821, 1251, 1251,
    1251, 1251, 797,  1139, 682,  1251, 1139, 1593, 1139, 1139, 1024, 797,  573,  797,  1196};
struct LetterWidth {
    char32_t c;
    uint16_t regular, bold;
};
constexpr LetterWidth kCzechWidths[] = {
    {U'Á', 1366, 1479}, {U'Č', 1479, 1479}, {U'Ď', 1479, 1479}, {U'É', 1366, 1366}, {U'Ě', 1366, 1366},
    {U'Í', 569, 569},   {U'Ň', 1479, 1479}, {U'Ó', 1593, 1593}, {U'Ř', 1479, 1479}, {U'Š', 1366, 1366},
    {U'Ť', 1251, 1251}, {U'Ú', 1479, 1479}, {U'Ů', 1479, 1479}, {U'Ý', 1366, 1366}, {U'Ž', 1251, 1251},
    {U'á', 1139, 1139}, {U'č', 1024, 1139}, {U'ď', 1259, 1472}, {U'é', 1139, 1139}, {U'ě', 1139, 1139},
    {U'í', 569, 569},   {U'ň', 1139, 1251}, {U'ó', 1139, 1251}, {U'ř', 682, 797},   {U'š', 1024, 1139},
    {U'ť', 768, 981},   {U'ú', 1139, 1251}, {U'ů', 1139, 1251}, {U'ý', 1024, 1139}, {U'ž', 1024, 1024},
    {U'§', 1139, 1139}};

// A character in neither table counts as a full em of 2048 units. That covers control characters
// too, so a tab or line break in measured text adds a whole em rather than its real effect.
int32_t advance(char32_t c, bool bold) {
    if (c >= 0x20 && c < 0x7F) return (bold ? kAsciiBold : kAsciiRegular)[c - 0x20];
    for (const LetterWidth& w : kCzechWidths)
        if (w.c == c) return bold ? w.bold : w.regular;
    return kUnitsPerEm;
}

} // namespace

// The result is in the unit of `fontSize`. "Ab" in regular at size 10 is (1366 + 1139) * 10 /
// 2048, about 12.23. Widths are summed as integers and scaled once at the end, so rounding does
// not build up from letter to letter; kerning is not considered.
double RichTextWidth(std::string_view utf8, int32_t fontSize, bool bold) {
    int64_t units = 0;
    for (char32_t c : toUtf32(utf8)) units += advance(c, bold);
    return static_cast<double>(units) * fontSize / kUnitsPerEm;
}

std::string WriteRtf(const RichDocument& document) {
    std::vector<int32_t> colors;
    std::string body;
    for (const RichParagraph& p : document.paragraphs) {
        // Paragraph settings carry over past \par in RTF, so each paragraph starts with a reset;
        // otherwise centring and tab stops would leak into the following ones.
        body += "\\pard";
        if (p.centred) body += "\\qc";
        // Tab stops are kept in points and RTF wants twips, 20 to the point: a stop at 72 is
        // written \tx1440.
        for (int32_t stop : p.tabStops) body += "\\tx" + std::to_string(stop * 20);
        for (const RichRun& r : p.runs) {
            // Each run is a group of its own, so its bold, underline and colour end with the
            // closing brace and need no switching off. \fs counts half-points, so size 10 becomes
            // \fs20.
            body += "{\\f0\\fs" + std::to_string(r.fontSize * 2);
            if (r.bold) body += "\\b";
            if (r.underline) body += "\\ul";
            int ci = colorIndex(colors, r.color);
            if (ci > 0) body += "\\cf" + std::to_string(ci);
            // Ends the last control word. Without this space a run "12" after \fs20 would be read
            // as \fs2012.
            body += ' ';
            appendText(body, r.text);
            body += '}';
        }
        // The paragraph mark takes the size of the paragraph's last run, so that a line of small
        // text (or an empty line of that size) is no taller than its text.
        body += "\\fs" + std::to_string((p.runs.empty() ? 10 : p.runs.back().fontSize) * 2) + "\\par\n";
    }
    // The header is assembled after the body because the colour table is complete only once every
    // run has passed through colorIndex.
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\n";
    // The first semicolon closes an empty entry, index 0, the automatic colour. The colours after
    // it therefore count from 1, as colorIndex numbers them.
    out += "{\\colortbl;";
    // A colour holds red in the lowest byte, then green, then blue: 0x008000 is written
    // \red0\green128\blue0. readColorTable packs the parts in the same order.
    for (int32_t c : colors)
        out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
               std::to_string((c >> 16) & 0xFF) + ";";
    out += "}\n";
    out += kGeneratorMark;
    out += "\n";
    // A page without a positive width writes no page settings at all. The sizes go out unscaled,
    // so they are already in twips, unlike tab stops and font sizes.
    if (const RichPage& page = document.page; page.width > 0) {
        out += "\\paperw" + std::to_string(page.width) + "\\paperh" + std::to_string(page.height) +
               "\\margl" + std::to_string(page.marginLeft) + "\\margr" + std::to_string(page.marginRight) +
               "\\margt" + std::to_string(page.marginTop) + "\\margb" + std::to_string(page.marginBottom);
        if (page.landscape) out += "\\landscape";
        out += "\n";
    }
    out += body;
    out += "}\n";
    return out;
}

// The reader: control words, control symbols, groups and text, with the character state kept per
// group, as the writer sets it.
namespace {

// Holds a view of the text, which must outlive the reader. Position, colours and the open
// paragraph are members that Read does not reset, so one object serves one call.
class OwnRtfReader {
public:
    explicit OwnRtfReader(std::string_view rtf) : s_(rtf) {}

    std::optional<RichDocument> Read() {
        // Refusing text without the mark confines the reader to the subset of RTF that WriteRtf
        // produces.
        if (!LooksLikeRtf(s_) || s_.find(kGeneratorMark) == std::string_view::npos) return std::nullopt;
        RichDocument doc;
        std::vector<State> stack;
        State st;
        int depth = 0;
        bool ended = false;
        int skipFallback = 0;
        while (pos_ < s_.size() && !ended) {
            char c = s_[pos_];
            if (c == '{') {
                ++pos_;
                // Saves the character state for the closing brace, which restores it; this is how
                // a run's formatting ends.
                stack.push_back(st);
                ++depth;
                // Groups that hold no document text are consumed whole here, closing brace
                // included. The main loop never sees that brace, so the state and depth are
                // restored on the spot.
                if (s_.substr(pos_, 2) == "\\*" || startsWithWord("fonttbl") || startsWithWord("colortbl")) {
                    if (startsWithWord("colortbl")) {
                        if (!readColorTable()) return std::nullopt;
                    } else if (!skipGroup()) {
                        return std::nullopt;
                    }
                    st = stack.back();
                    stack.pop_back();
                    --depth;
                }
                continue;
            }
            if (c == '}') {
                ++pos_;
                if (stack.empty()) return std::nullopt;
                st = stack.back();
                stack.pop_back();
                // The brace that closes the outermost group ends the document, and whatever
                // follows it is ignored.
                if (--depth == 0) ended = true;
                continue;
            }
            // Raw line breaks only lay out the RTF source, such as the one written after each
            // \par; real breaks come as \par or \line.
            if (c == '\r' || c == '\n') {
                ++pos_;
                continue;
            }
            if (c == '\\') {
                ++pos_;
                if (pos_ >= s_.size()) return std::nullopt;
                char n = s_[pos_];
                if (n == '\\' || n == '{' || n == '}') {
                    ++pos_;
                    if (!consumeFallback(skipFallback)) addChar(doc, st, static_cast<unsigned char>(n));
                    continue;
                }
                if (n == '\'') {
                    if (pos_ + 3 > s_.size()) return std::nullopt;
                    unsigned v = 0;
                    if (std::sscanf(std::string(s_.substr(pos_ + 1, 2)).c_str(), "%2x", &v) != 1)
                        return std::nullopt;
                    pos_ += 3;
                    if (!consumeFallback(skipFallback)) {
                        std::string b(1, static_cast<char>(v));
                        addUtf8(doc, st, decodeText(b, CodePage::Cp1250));
                    }
                    continue;
                }
                std::string word;
                while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_])))
                    word += s_[pos_++];
                if (word.empty()) {
                    ++pos_; // another control symbol: ignored
                    continue;
                }
                bool hasParam = false;
                long param = 0;
                size_t numStart = pos_;
                if (pos_ < s_.size() &&
                    (s_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(s_[pos_])))) {
                    ++pos_;
                    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
                    param = std::stol(std::string(s_.substr(numStart, pos_ - numStart)));
                    hasParam = true;
                }
                // One space belongs to the control word as its delimiter; a second one would be
                // text.
                if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
                skipFallback = 0;
                if (!controlWord(doc, st, word, hasParam, param, skipFallback)) return std::nullopt;
                continue;
            }
            ++pos_;
            if (!consumeFallback(skipFallback)) addChar(doc, st, static_cast<unsigned char>(c));
        }
        // Input that runs out before the outermost group closes is refused rather than returned in
        // part.
        if (!ended) return std::nullopt;
        // Keeps text after the last \par. WriteRtf ends each paragraph with \par, so for its
        // output nothing is left over here and no empty paragraph is added.
        if (!current_.runs.empty()) doc.paragraphs.push_back(std::move(current_));
        return doc;
    }

private:
    // Character formatting that braces save and restore. Paragraph settings are kept in the reader
    // itself and last until \pard, whatever groups close in between. A colour of -1 means
    // automatic.
    struct State {
        int32_t fontSize = 12;
        bool bold = false;
        bool underline = false;
        int32_t color = -1;
    };

    // Looks for a backslash and the word at the current position without moving it.
    bool startsWithWord(std::string_view w) const {
        return s_.substr(pos_, 1 + w.size()) == "\\" + std::string(w);
    }

    // Skips to the end of the group just opened.
    bool skipGroup() {
        int depth = 1;
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '\\') {
                // Steps over the character after a backslash, so that \{ and \} do not count as
                // group braces.
                ++pos_;
            } else if (c == '{') {
                ++depth;
            } else if (c == '}' && --depth == 0) {
                return true;
            }
        }
        return false;
    }

    // Takes everything up to the next closing brace, and consumes the brace as skipGroup does.
    // Must run before the text that uses the colours, because \cf is resolved as soon as it is
    // met.
    bool readColorTable() {
        size_t end = s_.find('}', pos_);
        if (end == std::string_view::npos) return false;
        std::string_view table = s_.substr(pos_, end - pos_);
        pos_ = end + 1;
        colors_.clear();
        int r = 0, g = 0, b = 0;
        // The entry before the first semicolon is the automatic colour and is not stored, so \cf1
        // finds its colour at colors_[0].
        size_t i = table.find(';');
        if (i == std::string_view::npos) return true;
        for (++i; i < table.size();) {
            if (table[i] == ';') {
                colors_.push_back(r | (g << 8) | (b << 16));
                r = g = b = 0;
                ++i;
                continue;
            }
            // On a match moves `i` past the name and its digits and stores the number, or 0 if
            // there are no digits. On no match `i` stays put, so the next name can be tried.
            auto take = [&](std::string_view name, int& v) {
                if (table.substr(i, name.size()) != name) return false;
                i += name.size();
                size_t j = i;
                while (j < table.size() && std::isdigit(static_cast<unsigned char>(table[j]))) ++j;
                v = j > i ? std::stoi(std::string(table.substr(i, j - i))) : 0;
                i = j;
                return true;
            };
            if (!take("\\red", r) && !take("\\green", g) && !take("\\blue", b)) ++i;
        }
        return true;
    }

    bool consumeFallback(int& skip) {
        if (skip <= 0) return false;
        --skip;
        return true;
    }

    bool controlWord(RichDocument& doc, State& st, const std::string& w, bool hasParam, long param,
                     int& skip) {
        if (w == "par") {
            doc.paragraphs.push_back(std::move(current_));
            // The next paragraph inherits centring and tab stops until a \pard clears them, as RTF
            // prescribes.
            current_ = RichParagraph{};
            current_.centred = paraCentred_;
            current_.tabStops = paraTabs_;
        } else if (w == "pard") {
            paraCentred_ = false;
            paraTabs_.clear();
            current_.centred = false;
            current_.tabStops.clear();
        } else if (w == "qc") {
            paraCentred_ = current_.centred = true;
        } else if (w == "tx") {
            paraTabs_.push_back(static_cast<int32_t>(param / 20));
            current_.tabStops = paraTabs_;
        } else if (w == "fs") {
            st.fontSize = static_cast<int32_t>(param / 2);
        } else if (w == "b") {
            st.bold = !hasParam || param != 0;
        } else if (w == "ul") {
            st.underline = !hasParam || param != 0;
        } else if (w == "ulnone") {
            st.underline = false;
        } else if (w == "cf") {
            // An index of 0 or one beyond the table falls back to the automatic colour.
            st.color = param > 0 && static_cast<size_t>(param) <= colors_.size()
                           ? colors_[static_cast<size_t>(param - 1)]
                           : -1;
        } else if (w == "plain") {
            st = State{};
        } else if (w == "tab") {
            addUtf8(doc, st, "\t");
        } else if (w == "line") {
            addUtf8(doc, st, "\n");
        } else if (w == "u") {
            // Undoes the signed 16-bit form: -10179 becomes 55357, which is 0xD83D.
            long v = param < 0 ? param + 65536 : param;
            char32_t c = static_cast<char32_t>(v);
            if (c >= 0xD800 && c < 0xDC00) {
                // The first half of a pair adds no text and waits for its partner. With 0xD83D
                // held, 0xDE00 completes 0x10000 + (0x3D << 10) + 0x200, which is U+1F600.
                highSurrogate_ = c;
            } else if (c >= 0xDC00 && c < 0xE000 && highSurrogate_) {
                std::string u;
                appendUtf8(u, 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00));
                highSurrogate_ = 0;
                addUtf8(doc, st, u);
            } else {
                std::string u;
                appendUtf8(u, c);
                addUtf8(doc, st, u);
            }
            // Set for both halves of a pair, since each carries its own fallback.
            skip = uc_;
        } else if (w == "uc") {
            uc_ = static_cast<int>(param);
        } else if (w == "paperw") {
            doc.page.width = static_cast<int32_t>(param);
        } else if (w == "paperh") {
            doc.page.height = static_cast<int32_t>(param);
        } else if (w == "margl") {
            doc.page.marginLeft = static_cast<int32_t>(param);
        } else if (w == "margr") {
            doc.page.marginRight = static_cast<int32_t>(param);
        } else if (w == "margt") {
            doc.page.marginTop = static_cast<int32_t>(param);
        } else if (w == "margb") {
            doc.page.marginBottom = static_cast<int32_t>(param);
        } else if (w == "landscape") {
            doc.page.landscape = true;
        }
        // rtf1, ansi, ansicpg, deff, f and the like carry nothing for the text
        return true;
    }

    void addChar(RichDocument& doc, State& st, unsigned char c) {
        addUtf8(doc, st, std::string(1, static_cast<char>(c)));
    }

    // Extends the last run while the formatting is unchanged and otherwise starts a new one.
    // Neighbouring runs of equal formatting thus come back as one, and a run without text leaves
    // no trace.
    void addUtf8(RichDocument&, State& st, const std::string& u) {
        auto& runs = current_.runs;
        if (runs.empty() || runs.back().fontSize != st.fontSize || runs.back().bold != st.bold ||
            runs.back().underline != st.underline || runs.back().color != st.color) {
            RichRun r;
            r.fontSize = st.fontSize;
            r.bold = st.bold;
            r.underline = st.underline;
            r.color = st.color;
            runs.push_back(std::move(r));
        }
        runs.back().text += u;
    }

    std::string_view s_;
    size_t pos_ = 0;
    std::vector<int32_t> colors_;
    RichParagraph current_;
    bool paraCentred_ = false;
    std::vector<int32_t> paraTabs_;
    int uc_ = 1;
    char32_t highSurrogate_ = 0;
};

} // namespace

// `document` is assigned only after a complete read, so a return of false leaves it as it was.
bool ReadOwnRtf(std::string_view rtf, RichDocument& document) {
    std::optional<RichDocument> doc = OwnRtfReader(rtf).Read();
    if (!doc) return false;
    document = std::move(*doc);
    return true;
}

} // namespace ruxa

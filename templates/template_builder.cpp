#include "templates/template_builder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string_view>

namespace ruxa::templates {

namespace {

// ---- text widths in the templates' font ----------------------------------------------------------

// The left and the right margin of every table cell, in twentieths of a point.
constexpr int kCellMargin = 108;

// The advance widths of Arial (as of its metric twin Liberation Sans) in thousandths of an em,
// rounded up: the printable ASCII characters from the blank on, regular and bold.
constexpr short kArialWidths[2][95] = {
    {278, 278, 355, 557, 557, 890, 667, 191, 333, 333, 390, 584, 278, 333,  278, 278, 557, 557, 557,
     557, 557, 557, 557, 557, 557, 557, 278, 278, 584, 584, 584, 557, 1016, 667, 667, 723, 723, 667,
     611, 778, 723, 278, 500, 667, 557, 833, 723, 778, 667, 778, 723, 667,  611, 723, 667, 944, 667,
     667, 611, 278, 278, 278, 470, 557, 333, 557, 557, 500, 557, 557, 278,  557, 557, 223, 223, 500,
     223, 833, 557, 557, 557, 557, 333, 500, 278, 557, 500, 723, 500, 500,  500, 334, 260, 334, 584},
    {278, 333, 475, 557, 557, 890, 723, 238, 333, 333, 390, 584, 278, 333, 278, 278, 557, 557, 557,
     557, 557, 557, 557, 557, 557, 557, 333, 333, 584, 584, 584, 611, 976, 723, 723, 723, 723, 667,
     611, 778, 723, 278, 557, 723, 611, 833, 723, 778, 667, 778, 723, 667, 611, 723, 667, 944, 667,
     667, 611, 333, 278, 333, 584, 557, 333, 557, 611, 557, 611, 557, 333, 611, 611, 278, 278, 557,
     278, 890, 611, 611, 611, 611, 390, 557, 333, 611, 557, 778, 557, 557, 500, 390, 280, 390, 584}};

// The width of one character; a Czech letter is as wide as its letter without the accent (but
// ď and ť, whose caron stands beside them), a character not known here as wide as an em.
int charWidth(char32_t c, bool bold) {
    // The accented letters with the letter they are as wide as.
    static constexpr std::u32string_view accented = U"áÁčČĎéÉěĚíÍňŇóÓřŘšŠŤúÚůŮýÝžŽ";
    static constexpr std::u32string_view plain = U"aAcCDeEeEiInNoOrRsSTuUuUyYzZ";
    const size_t at = accented.find(c);
    if (at != std::u32string_view::npos) c = plain[at];
    if (c >= 32 && c < 127) return kArialWidths[bold ? 1 : 0][c - 32];
    switch (c) {
    case U'ď':
        return bold ? 719 : 615;
    case U'ť':
        return bold ? 479 : 375;
    case U'³':
        return 333;
    case U'×':
        return 584;
    case U'§':
        return 557;
    case U'°':
        return 400;
    default:
        return 1000;
    }
}

// The characters of a UTF-8 text.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(n);
    }
    return out;
}

// The width of the widest word of a text (words end at blanks and line breaks) at `halfPoints`,
// in twentieths of a point, rounded up.
int longestWordWidth(const std::string& text, bool bold, int halfPoints) {
    int widest = 0, word = 0;
    for (char32_t c : decodeUtf8(text) + U" ") {
        if (c == U' ' || c == U'\n') {
            widest = std::max(widest, word);
            word = 0;
        } else {
            word += charWidth(c, bold);
        }
    }
    // Thousandths of an em at halfPoints / 2 points, 20 twentieths a point.
    return (widest * halfPoints + 99) / 100;
}

// ---- the XML of a paragraph and of the blocks between tables ------------------------------------

std::string esc(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '&')
            o += "&amp;";
        else if (c == '<')
            o += "&lt;";
        else if (c == '>')
            o += "&gt;";
        else if (c == '"')
            o += "&quot;";
        else
            o += c;
    }
    return o;
}

// "\n" in a text becomes a line break.
std::string lineBreaks(const std::string& s) {
    std::string o;
    for (char c : s)
        o += c == '\n' ? std::string("</w:t><w:br/><w:t xml:space=\"preserve\">") : std::string(1, c);
    return o;
}

std::string runProps(bool bold, int size) {
    return std::string("<w:rPr>") + (bold ? "<w:b/>" : "") + "<w:sz w:val=\"" + std::to_string(size) +
           "\"/></w:rPr>";
}

// An empty paragraph of 1 pt that keeps two tables apart; word processors join a table to the
// one right after it, and to the section properties it stands before, into one table.
std::string tableSeparator() {
    return paragraph("", false, 2);
}

bool isTable(const std::string& block) {
    return block.rfind("<w:tbl>", 0) == 0;
}

} // namespace

std::string paragraph(const std::string& text, bool bold, int size, const char* jc) {
    std::string p = "<w:p><w:pPr>";
    if (jc) p += std::string("<w:jc w:val=\"") + jc + "\"/>";
    p += runProps(bold, size) + "</w:pPr>";
    if (!text.empty())
        p += "<w:r>" + runProps(bold, size) + "<w:t xml:space=\"preserve\">" + lineBreaks(esc(text)) +
             "</w:t></w:r>";
    return p + "</w:p>";
}

std::vector<int> fittedGrid(const Table& t) {
    struct Need {
        size_t first, count;
        int width;
    };
    std::vector<Need> needs;
    for (const Row& row : t.rows) {
        size_t g = 0;
        for (const Cell& c : row) {
            const size_t count =
                std::min(static_cast<size_t>(c.span), t.grid.size() - std::min(g, t.grid.size()));
            if (!c.text.empty() && count > 0) {
                const int word = longestWordWidth(c.text, c.bold, c.size);
                needs.push_back({g, count, word + wordSlack(word) + 2 * kCellMargin});
            }
            g += static_cast<size_t>(c.span);
        }
    }
    std::vector<int> w = t.grid;
    const int total = std::accumulate(t.grid.begin(), t.grid.end(), 0);
    std::vector<bool> widened(w.size(), false);
    for (size_t round = 0; round <= w.size(); ++round) {
        for (const Need& n : needs) {
            const int have =
                std::accumulate(w.begin() + long(n.first), w.begin() + long(n.first + n.count), 0);
            const int deficit = n.width - have;
            for (size_t k = 0; deficit > 0 && k < n.count; ++k) {
                w[n.first + k] += deficit / int(n.count) + (int(k) < deficit % int(n.count) ? 1 : 0);
                widened[n.first + k] = true;
            }
        }
        int excess = std::accumulate(w.begin(), w.end(), 0) - total;
        if (excess == 0) return w;
        int room = 0;
        for (size_t c = 0; c < w.size(); ++c)
            if (!widened[c]) room += w[c];
        if (room <= excess) break;
        const int cut = excess;
        for (size_t c = 0; c < w.size(); ++c)
            if (!widened[c]) {
                const int part = static_cast<int>(int64_t(cut) * w[c] / room);
                w[c] -= part;
                excess -= part;
            }
        for (size_t c = 0; excess > 0 && c < w.size(); ++c)
            if (!widened[c]) --w[c], --excess;
    }
    throw std::logic_error("the words of a table's cells need more than its width");
}

std::string table(const Table& t) {
    std::string x = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/>";
    if (t.borders) {
        x += "<w:tblBorders>";
        for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            x +=
                std::string("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>";
        x += "</w:tblBorders>";
    }
    const std::string margin = std::to_string(kCellMargin);
    x += "<w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:left w:w=\"" + margin +
         "\" w:type=\"dxa\"/><w:right w:w=\"" + margin +
         "\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:tblGrid>";
    const std::vector<int> grid = fittedGrid(t);
    for (int w : grid) x += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
    x += "</w:tblGrid>";
    for (const Row& row : t.rows) {
        x += "<w:tr>";
        size_t g = 0;
        for (const Cell& c : row) {
            int width = 0;
            for (int i = 0; i < c.span && g + i < grid.size(); ++i) width += grid[g + i];
            g += c.span;
            x += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(width) + "\" w:type=\"dxa\"/>";
            if (c.span > 1) x += "<w:gridSpan w:val=\"" + std::to_string(c.span) + "\"/>";
            if (c.vmerge == 1) x += "<w:vMerge w:val=\"restart\"/>";
            if (c.vmerge == 2) x += "<w:vMerge/>";
            if (!c.top.empty() || !c.bottom.empty()) {
                x += "<w:tcBorders>";
                auto border = [&](const char* side, const std::string& b) {
                    size_t sp = b.find(' ');
                    x += std::string("<w:") + side + " w:val=\"" + b.substr(0, sp) + "\" w:sz=\"" +
                         b.substr(sp + 1) + "\" w:space=\"0\" w:color=\"000000\"/>";
                };
                if (!c.top.empty()) border("top", c.top);
                if (!c.bottom.empty()) border("bottom", c.bottom);
                x += "</w:tcBorders>";
            }
            x += "<w:vAlign w:val=\"center\"/></w:tcPr>";
            x += paragraph(c.text, c.bold, c.size, c.right ? "right" : c.center ? "center" : nullptr);
            x += "</w:tc>";
        }
        x += "</w:tr>";
    }
    return x + "</w:tbl>";
}

std::string document(const std::vector<std::string>& blocks, bool landscape) {
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    for (size_t i = 0; i < blocks.size(); ++i) {
        x += blocks[i];
        if (isTable(blocks[i]) && (i + 1 == blocks.size() || isTable(blocks[i + 1]))) x += tableSeparator();
    }
    if (landscape)
        x += "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>";
    else
        x += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>";
    x += "<w:pgMar w:top=\"720\" w:right=\"720\" w:bottom=\"720\" w:left=\"720\" w:header=\"0\" "
         "w:footer=\"0\" "
         "w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
    return x;
}

} // namespace ruxa::templates

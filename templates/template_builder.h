#pragma once
// The building blocks of the document templates: tables laid out cell for cell (a cell spanning
// grid columns or continuing a vertical merge is still one cell), paragraphs and the document
// around them, written as the main part's XML.

#include <string>
#include <utility>
#include <vector>

namespace ruxa::templates {

struct Cell {
    std::string text;
    int span = 1;
    int vmerge = 0; // 1 starts a vertical merge, 2 continues it
    bool bold = false;
    bool right = false;
    bool center = false;
    int size = 20; // half-points
    // Borders of the cell's own, "single 12" style and width in eighths of a point; empty: the table's.
    std::string top, bottom;
};
using Row = std::vector<Cell>;

struct Table {
    std::vector<int> grid; // column widths in twentieths of a point
    std::vector<Row> rows;
    bool borders = true;
};

inline std::string esc(const std::string& s) {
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
inline std::string lineBreaks(const std::string& s) {
    std::string o;
    for (char c : s)
        o += c == '\n' ? std::string("</w:t><w:br/><w:t xml:space=\"preserve\">") : std::string(1, c);
    return o;
}

inline std::string runProps(bool bold, int size) {
    return std::string("<w:rPr>") + (bold ? "<w:b/>" : "") + "<w:sz w:val=\"" + std::to_string(size) +
           "\"/></w:rPr>";
}

inline std::string paragraph(const std::string& text, bool bold = false, int size = 20,
                             const char* jc = nullptr) {
    std::string p = "<w:p><w:pPr>";
    if (jc) p += std::string("<w:jc w:val=\"") + jc + "\"/>";
    p += runProps(bold, size) + "</w:pPr>";
    if (!text.empty())
        p += "<w:r>" + runProps(bold, size) + "<w:t xml:space=\"preserve\">" + lineBreaks(esc(text)) +
             "</w:t></w:r>";
    return p + "</w:p>";
}

inline std::string table(const Table& t) {
    std::string x = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/>";
    if (t.borders) {
        x += "<w:tblBorders>";
        for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            x +=
                std::string("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>";
        x += "</w:tblBorders>";
    }
    x += "<w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>";
    for (int w : t.grid) x += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
    x += "</w:tblGrid>";
    for (const Row& row : t.rows) {
        x += "<w:tr>";
        size_t g = 0;
        for (const Cell& c : row) {
            int width = 0;
            for (int i = 0; i < c.span && g + i < t.grid.size(); ++i) width += t.grid[g + i];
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

// An empty paragraph of 1 pt that keeps two tables apart; word processors join a table to the
// one right after it, and to the section properties it stands before, into one table.
inline std::string tableSeparator() {
    return paragraph("", false, 2);
}

inline bool isTable(const std::string& block) {
    return block.rfind("<w:tbl>", 0) == 0;
}

// The document of the blocks. A table followed by another table or ending the body gets a
// separator after it; the writers count tables, not paragraphs, so their numbers stay.
inline std::string document(const std::vector<std::string>& blocks, bool landscape) {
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

inline Cell label(std::string text, int span = 1) {
    Cell c;
    c.text = std::move(text);
    c.span = span;
    return c;
}
inline Cell head(std::string text, int span = 1, int vmerge = 0) {
    Cell c;
    c.text = std::move(text);
    c.span = span;
    c.vmerge = vmerge;
    c.bold = true;
    c.center = true;
    c.size = 16;
    return c;
}
inline Cell value(int span = 1) {
    Cell c;
    c.span = span;
    c.right = true;
    return c;
}
inline Cell merged(std::string text, int vmerge) {
    Cell c;
    c.text = std::move(text);
    c.vmerge = vmerge;
    c.bold = true;
    return c;
}
inline Row values(Row row, int n) {
    for (int i = 0; i < n; ++i) row.push_back(value());
    return row;
}

// The templates of tables 2 to 6 and of the list reports, by file name.
std::vector<std::pair<std::string, std::string>> summaryTableTemplates();
std::vector<std::pair<std::string, std::string>> listReportTemplates();

} // namespace ruxa::templates

#pragma once
// The building blocks of the document templates: tables laid out cell for cell (a cell spanning
// grid columns or continuing a vertical merge is still one cell), paragraphs and the document
// around them, written as the main part's XML.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ruxa::templates {

// The room a word needs in a cell beyond its own width and the cell's margins: a word processor
// draws the borders inside the cell and rounds the advances, and one that wraps a word coming
// within a fraction of a point of its cell breaks it. 20 twentieths of a point, or 3 % of the
// word's width where that is less.
inline int wordSlack(int wordWidth) {
    return std::min(20, (wordWidth * 3 + 99) / 100);
}

// ---- tables --------------------------------------------------------------------------------------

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

// A paragraph of the text ("\n" a line break) in bold or not, at `size` half-points, aligned as `jc`
// ("right", "center") says, else as the style does.
std::string paragraph(const std::string& text, bool bold = false, int size = 20, const char* jc = nullptr);

// The grid of a table with every cell at least as wide as its longest word, that word's slack
// and the cell's margins: a column too narrow is widened, and the width is taken from the columns
// that were not, in proportion to their widths, so that the table keeps its width. Throws
// std::logic_error when the words need more than the table's width.
std::vector<int> fittedGrid(const Table& t);

// The table's XML, its grid fitted to the words of its cells.
std::string table(const Table& t);

// The document of the blocks. A table followed by another table or ending the body gets a
// separator after it; the writers count tables, not paragraphs, so their numbers stay.
std::string document(const std::vector<std::string>& blocks, bool landscape);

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

#pragma once
// A .docx document held in memory: the package's parts as bytes and its main part
// (word/document.xml) as an XML tree. Tables are addressed the way the writers count them: the
// body's tables in document order, rows of a table, and the cells (w:tc) of a row, all 1-based.
// Every failure (a damaged package, a missing table, row or cell or bookmark, a file that cannot
// be written) throws DocxError with a Czech sentence naming the file.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace ruxa {

class DocxError : public std::runtime_error {
public:
    DocxError(const std::string& file, const std::string& what);
};

class DocxDocument {
public:
    // Reads a package from disk.
    static std::unique_ptr<DocxDocument> open(const std::string& path);
    // A new package around the given main part, with our content types, relations and styles.
    static std::unique_ptr<DocxDocument> create(std::string_view documentXml);
    // A blank document with the model's parts (styles) and page layout, its body one empty paragraph.
    static std::unique_ptr<DocxDocument> createLike(const DocxDocument& model);

    const std::string& fileName() const { return path_; }
    int tableCount() const;
    int rowCount(int table) const;

    // Replaces the cell's text, keeping its first paragraph and the formatting of its first run
    // (or of the paragraph mark when the cell has no run). "\r\n", "\r" or "\n" become line breaks.
    void setCellText(int table, int row, int column, std::string_view text);
    // The cell's text; line breaks read as "\n", paragraphs after the first start with "\n".
    std::string cellText(int table, int row, int column) const;

    // Inserts n rows above the given row, each a copy of it (row and cell properties, borders and
    // run formatting) with its texts emptied.
    void insertRowsAbove(int table, int row, int n);
    // Removes a whole row.
    void deleteRow(int table, int row);
    // Copies row `from` (with its properties, borders and texts) to stand just above row `before`;
    // `before` = row count + 1 appends it at the end of the table.
    void copyRow(int table, int from, int before);

    // Appends copies of rows fromRow to toRow of another document's table (texts and formatting)
    // at the end of the table, as rows pasted right after a table join it.
    void appendRows(int table, const DocxDocument& other, int otherTable, int fromRow, int toRow);

    // Appends a run with the text at the end of the cell, in the formatting of its last run with
    // bold and size (half-points) set as given.
    void appendCellText(int table, int row, int column, std::string_view text, bool bold, int halfPoints);
    // Sets the size (half-points) of every run and paragraph mark of the cell.
    void setCellFontSize(int table, int row, int column, int halfPoints);
    // Sets the alignment of the cell's paragraphs ("left", "center", "right").
    void setCellAlignment(int table, int row, int column, const char* alignment);

    // A row's border on one side, as every cell of the row draws it: a line style ("single",
    // "double", "nil" for none ...) and a width in eighths of a point.
    enum class Side { Top, Bottom };
    struct Border {
        std::string style;
        int width = 0;
        bool operator==(const Border&) const = default;
    };
    // The border of the row's first cell, else what the table's borders give that row.
    Border rowBorder(int table, int row, Side side) const;
    void setRowBorder(int table, int row, Side side, const Border& border);

    // Pastes the other document's body (without its page layout) before this body's final
    // paragraph, after a page break when asked; the pasted tables take the next table numbers.
    void pasteBody(const DocxDocument& other, bool pageBreak);
    // Pastes one table of the other document before the final paragraph.
    void pasteTable(const DocxDocument& other, int otherTable);
    // Appends the text to the end of the document's content (its final paragraph).
    void appendText(std::string_view text);

    bool hasBookmark(std::string_view name) const;
    // Replaces what lies between the bookmark's start and end in its paragraph by the text, in the
    // formatting of the first run there.
    void setBookmarkText(std::string_view name, std::string_view text);

    // Appends the body of another document after a section break that starts a new page; the
    // appended part keeps its own page layout. What the appended body refers to comes along:
    // the parts of its relations (headers, footers, pictures, objects, with their own relations)
    // under names of their own, hyperlinks, the namespaces of its root, the styles this document
    // lacks, and its numbering (renumbered). A body with footnotes, endnotes or comments is
    // refused with DocxError before anything is changed.
    void appendDocument(const DocxDocument& other);

    // The body's text, paragraphs and table rows on lines of their own, cells split by tabs.
    std::string plainText() const;

    // Writes the package under the name (to a temporary file renamed over the target).
    void saveAs(const std::string& path);
    void save() { saveAs(path_); }
    // The name that save() writes under and errors name; nothing is written yet.
    void setPath(const std::string& path) { path_ = path; }

private:
    friend class DocxMerge;
    DocxDocument() = default;
    std::string* findPart(std::string_view name);
    const std::string* findPart(std::string_view name) const;
    pugi::xml_node body() const;
    pugi::xml_node tableNode(int table) const;
    pugi::xml_node rowNode(int table, int row) const;
    pugi::xml_node cellNode(int table, int row, int column) const;
    pugi::xml_node finalParagraph();
    [[noreturn]] void fail(const std::string& what) const;

    std::string path_;
    std::vector<std::pair<std::string, std::string>> parts_; // every part but the main one
    pugi::xml_document xml_;
};

} // namespace ruxa

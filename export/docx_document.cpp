/*
 * Opens, builds, edits and saves Word documents. A document lives in memory as an XML tree of its
 * main part plus the other package parts as raw bytes, and nothing reaches the disk before saveAs
 * packs both together. The editing methods address tables, rows and cells by numbers from 1,
 * resolved on each call through tableNode, rowNode and cellNode, which throw a DocxError when the
 * number does not exist. Inserting or deleting a row therefore renumbers the rows below it. New
 * content goes in ahead of the final paragraph, which serves as the anchor for pasting.
 */
#include "export/docx_document.h"
#include "export/docx_parts.h"

#include "export/export_messages.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>

#include <zip.h>

namespace ruxa {

namespace {

// The parts of a package that create() makes beside the main part: content types, the package
// relation to the main part, the main part's relation to the styles, and styles in Arial 10.
const char* const kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(</Types>)";
// The target is relative to the package root here and to the folder word in kDocumentRels, so both
// must agree with the part names that create lists.
const char* const kPackageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";
const char* const kDocumentRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";
// Sizes are in half points, so 20 is 10 point; the cell margins are in twentieths of a point, so
// 60 is 3 point.
const char* const kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:cs="Arial"/>)"
    R"(<w:sz w:val="20"/><w:lang w:val="cs-CZ"/></w:rPr></w:rPrDefault>)"
    R"(<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault>)"
    R"(</w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
    R"(<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/>)"
    R"(<w:tblPr><w:tblCellMar><w:left w:w="60" w:type="dxa"/><w:right w:w="60" w:type="dxa"/></w:tblCellMar></w:tblPr>)"
    R"(</w:style></w:styles>)";

// Collects the output of pugixml, which may call write several times for one document, so each
// piece is appended.
struct XmlText : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// Takes direct children only, so a table inside a cell is not counted with the outer ones. The
// result is a list made beforehand, which lets callers remove nodes while they walk through it.
std::vector<pugi::xml_node> children(pugi::xml_node parent, const char* name) {
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node n = parent.child(name); n; n = n.next_sibling(name)) nodes.push_back(n);
    return nodes;
}

// Appends the text as runs in the given run formatting, line breaks as w:br.
void appendRuns(pugi::xml_node paragraph, pugi::xml_node runFormat, std::string_view text) {
    pugi::xml_node run = paragraph.append_child("w:r");
    // The format goes in before any text, because the schema wants w:rPr as the first child of a
    // run.
    if (runFormat) run.append_copy(runFormat);
    size_t start = 0;
    while (true) {
        size_t end = text.find_first_of("\r\n", start);
        std::string piece(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!piece.empty()) {
            pugi::xml_node t = run.append_child("w:t");
            // Without this attribute Word drops spaces at the start and end of the text.
            t.append_attribute("xml:space") = "preserve";
            t.text().set(piece.c_str());
        }
        if (end == std::string_view::npos) break;
        run.append_child("w:br");
        start = end + 1;
        // A CR followed by LF is one break: "a\r\nb" gives the text a, one w:br and the text b,
        // while "\n\n" gives two breaks.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}

// Walks down through runs and any wrappers around them. The property nodes are skipped because a
// w:tab in a paragraph's properties defines a tab stop and is no character of the text.
void appendNodeText(pugi::xml_node node, std::string& out) {
    for (pugi::xml_node n : node.children()) {
        std::string_view name = n.name();
        if (name == "w:t")
            out += n.text().get();
        else if (name == "w:br" || name == "w:cr")
            out += '\n';
        else if (name == "w:tab")
            out += '\t';
        else if (name != "w:rPr" && name != "w:pPr" && name != "w:tcPr" && name != "w:trPr")
            appendNodeText(n, out);
    }
}

// Empties the texts of a copied row, keeping the first run's formatting of every cell.
void emptyRow(pugi::xml_node row) {
    for (pugi::xml_node tc : children(row, "w:tc")) {
        std::vector<pugi::xml_node> paragraphs = children(tc, "w:p");
        for (size_t i = 1; i < paragraphs.size(); ++i) tc.remove_child(paragraphs[i]);
        if (paragraphs.empty()) {
            // A cell must hold at least one paragraph, or Word does not accept the table.
            tc.append_child("w:p");
            continue;
        }
        pugi::xml_node p = paragraphs[0];
        pugi::xml_node rPr = p.child("w:r").child("w:rPr");
        pugi::xml_node keep;
        // The format sits inside a run that the loop below removes, so a copy is parked in the
        // cell, copied into the new empty run and then taken out again. setCellText later finds it
        // there.
        if (rPr) keep = tc.append_copy(rPr);
        for (pugi::xml_node n = p.first_child(); n;) {
            // The next sibling is read first, since a removed node no longer leads to it.
            pugi::xml_node next = n.next_sibling();
            if (std::string_view(n.name()) != "w:pPr") p.remove_child(n);
            n = next;
        }
        if (keep) {
            pugi::xml_node run = p.append_child("w:r");
            run.append_copy(keep);
            tc.remove_child(keep);
        }
    }
}

// The child of that name, inserted when missing before the first of the children that the
// schema puts after it.
pugi::xml_node childInOrder(pugi::xml_node parent, const char* name,
                            std::initializer_list<const char*> after) {
    if (pugi::xml_node n = parent.child(name)) return n;
    // Runs through the children in document order and stops at the first one named in `after`. For
    // w:sz in a format with w:rFonts and w:lang, the new node lands between the two. A present
    // child that belongs later but is missing from the list would end up in front of the new node.
    for (pugi::xml_node c : parent.children())
        for (const char* f : after)
            if (std::string_view(c.name()) == f) return parent.insert_child_before(name, c);
    return parent.append_child(name);
}

// An existing attribute is overwritten, so none appears twice.
void setAttr(pugi::xml_node n, const char* name, const char* value) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) a = n.append_attribute(name);
    a.set_value(value);
}

pugi::xml_node runFormatOf(pugi::xml_node run) {
    if (pugi::xml_node r = run.child("w:rPr")) return r;
    // Placed at the front because the schema requires the format to come before the content of the
    // run; paragraphFormatOf does the same for paragraphs.
    return run.prepend_child("w:rPr");
}

// Only w:sz changes; w:szCs, the size for complex scripts, keeps its value. A halfPoints of 17
// means 8.5 point.
void setSize(pugi::xml_node rPr, int halfPoints) {
    pugi::xml_node sz = childInOrder(rPr, "w:sz",
                                     {"w:szCs", "w:highlight", "w:u", "w:effect", "w:bdr", "w:shd",
                                      "w:fitText", "w:vertAlign", "w:rtl", "w:cs", "w:em", "w:lang",
                                      "w:eastAsianLayout", "w:specVanish", "w:oMath"});
    setAttr(sz, "w:val", std::to_string(halfPoints).c_str());
}

pugi::xml_node paragraphFormatOf(pugi::xml_node p) {
    if (pugi::xml_node r = p.child("w:pPr")) return r;
    return p.prepend_child("w:pPr");
}

const char* sideName(DocxDocument::Side side) {
    return side == DocxDocument::Side::Top ? "w:top" : "w:bottom";
}

} // namespace

std::string xmlBytes(const pugi::xml_document& d) {
    XmlText t;
    // Raw format adds no indentation, which would put white space between the nodes. pugixml
    // writes a declaration of its own when the tree has none, so the flag suppresses that and only
    // a declaration in the tree is written.
    d.save(t, "",
           pugi::format_raw |
               (d.first_child().type() == pugi::node_declaration ? 0u : pugi::format_no_declaration),
           pugi::encoding_utf8);
    return t.out;
}

DocxError::DocxError(const std::string& file, const std::string& what)
    : std::runtime_error(export_messages::DocxFault(file, what)) {}

void DocxDocument::fail(const std::string& what) const {
    throw DocxError(path_.empty() ? export_messages::DocxUnsavedName() : path_, what);
}

std::unique_ptr<DocxDocument> DocxDocument::open(const std::string& path) {
    std::unique_ptr<DocxDocument> doc(new DocxDocument);
    // Set before anything can fail, so that the error names the file as the caller gave it.
    doc->path_ = path;
    // The shell's folders come from ini values in any letter case: the file on disk is opened.
    const std::string onDisk = resolvePath(path).value_or(path);
    int err = 0;
    zip_t* zip = zip_open(onDisk.c_str(), ZIP_RDONLY, &err);
    if (!zip)
        doc->fail(err == ZIP_ER_NOENT ? export_messages::DocxFileMissing()
                                      : export_messages::DocxNotDocument());
    std::string main;
    bool haveMain = false;
    zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_file_t* f = nullptr;
        // fail throws and the archive handle has no owner that would release it, so it is
        // discarded by hand before each fail inside the loop.
        if (zip_stat_index(zip, i, 0, &st) != 0 || !(f = zip_fopen_index(zip, i, 0))) {
            zip_discard(zip);
            doc->fail(export_messages::DocxContentDamaged());
        }
        std::string bytes(static_cast<size_t>(st.size), '\0');
        // An empty entry is not read at all and counts as complete. For the others, fewer bytes
        // than the directory states means a damaged document.
        zip_int64_t got = bytes.empty() ? 0 : zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        if (got != static_cast<zip_int64_t>(st.size)) {
            zip_discard(zip);
            doc->fail(export_messages::DocxContentDamaged());
        }
        // The main part goes into the tree and not into parts_; otherwise saveAs would add it a
        // second time. The other parts keep their order in the archive.
        if (std::string_view(st.name) == kMainPart) {
            main = std::move(bytes);
            haveMain = true;
        } else {
            doc->parts_.emplace_back(st.name, std::move(bytes));
        }
    }
    zip_discard(zip);
    if (!haveMain) doc->fail(export_messages::DocxMainPartMissing());
    // The white-space option keeps a text that consists only of spaces, such as a w:t holding one
    // blank. The declaration is kept as a node so that saving writes it again.
    if (!doc->xml_.load_buffer(main.data(), main.size(),
                               pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single))
        doc->fail(export_messages::DocxMainPartNotXml());
    if (!doc->body()) doc->fail(export_messages::DocxNoBody());
    return doc;
}

// The document has no path until the first saveAs, so errors before that use the name for an
// unsaved document. The XML given must contain w:document with w:body.
std::unique_ptr<DocxDocument> DocxDocument::create(std::string_view documentXml) {
    std::unique_ptr<DocxDocument> doc(new DocxDocument);
    doc->parts_ = {{"[Content_Types].xml", kContentTypes},
                   {"_rels/.rels", kPackageRels},
                   {"word/_rels/document.xml.rels", kDocumentRels},
                   {"word/styles.xml", kStyles}};
    if (!doc->xml_.load_buffer(documentXml.data(), documentXml.size(),
                               pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single))
        doc->fail(export_messages::DocxMainPartNotXml());
    if (!doc->body()) doc->fail(export_messages::DocxNoBody());
    return doc;
}

pugi::xml_node DocxDocument::body() const {
    // If either node is missing the result is an empty node. open and create refuse such a
    // document, so the other methods can count on a body.
    return xml_.child("w:document").child("w:body");
}

int DocxDocument::tableCount() const {
    return static_cast<int>(children(body(), "w:tbl").size());
}

pugi::xml_node DocxDocument::tableNode(int table) const {
    std::vector<pugi::xml_node> tables = children(body(), "w:tbl");
    // Numbers start at 1, so 0 fails like a number past the end; the list itself starts at 0.
    if (table < 1 || table > static_cast<int>(tables.size())) fail(export_messages::DocxNoTable(table));
    return tables[table - 1];
}

int DocxDocument::rowCount(int table) const {
    return static_cast<int>(children(tableNode(table), "w:tr").size());
}

pugi::xml_node DocxDocument::rowNode(int table, int row) const {
    std::vector<pugi::xml_node> rows = children(tableNode(table), "w:tr");
    if (row < 1 || row > static_cast<int>(rows.size())) fail(export_messages::DocxNoRow(table, row));
    return rows[row - 1];
}

pugi::xml_node DocxDocument::cellNode(int table, int row, int column) const {
    // Columns count the w:tc elements of this row. A cell merged across three grid columns is one
    // cell, so the same column number can stand at a different place in another row.
    std::vector<pugi::xml_node> cells = children(rowNode(table, row), "w:tc");
    if (column < 1 || column > static_cast<int>(cells.size()))
        fail(export_messages::DocxNoCell(table, row, column));
    return cells[column - 1];
}

void DocxDocument::setCellText(int table, int row, int column, std::string_view text) {
    pugi::xml_node tc = cellNode(table, row, column);
    std::vector<pugi::xml_node> paragraphs = children(tc, "w:p");
    pugi::xml_node p = paragraphs.empty() ? tc.append_child("w:p") : paragraphs[0];
    // The cell is reduced to one paragraph; breaks in the new text become w:br inside it.
    for (size_t i = 1; i < paragraphs.size(); ++i) tc.remove_child(paragraphs[i]);
    // The formatting of the cell's first run, else of its paragraph mark.
    pugi::xml_document format;
    pugi::xml_node rPr = p.child("w:r").child("w:rPr");
    if (!rPr) rPr = p.child("w:pPr").child("w:rPr");
    // The copy lives in a document of its own because the loop below removes the run that holds
    // the original.
    pugi::xml_node kept = rPr ? format.append_copy(rPr) : pugi::xml_node();
    for (pugi::xml_node n = p.first_child(); n;) {
        pugi::xml_node next = n.next_sibling();
        // The paragraph properties stay, and with them alignment and spacing.
        if (std::string_view(n.name()) != "w:pPr") p.remove_child(n);
        n = next;
    }
    appendRuns(p, kept, text);
}

// Paragraphs are joined with a line break and none follows the last, so a break inside a paragraph
// and the end of a paragraph look the same in the result.
std::string DocxDocument::cellText(int table, int row, int column) const {
    std::string out;
    bool first = true;
    for (pugi::xml_node p : children(cellNode(table, row, column), "w:p")) {
        if (!first) out += '\n';
        first = false;
        appendNodeText(p, out);
    }
    return out;
}

void DocxDocument::insertRowsAbove(int table, int row, int n) {
    pugi::xml_node tr = rowNode(table, row);
    // Each copy lands directly above the original, which moves down: with n = 3 above row 2, the
    // new rows are 2 to 4 and the old one is row 5. The copies keep height, borders and run
    // formats and lose only their text. An n of 0 or less does nothing.
    for (int i = 0; i < n; ++i) emptyRow(tr.parent().insert_copy_before(tr, tr));
}

void DocxDocument::deleteRow(int table, int row) {
    pugi::xml_node tr = rowNode(table, row);
    tr.parent().remove_child(tr);
}

void DocxDocument::copyRow(int table, int from, int before) {
    pugi::xml_node src = rowNode(table, from);
    pugi::xml_node tbl = tableNode(table);
    // Both numbers refer to the table before the copy. One past the last row means the end of the
    // table: with 5 rows, before = 6 appends.
    if (before == rowCount(table) + 1)
        tbl.append_copy(src);
    else
        tbl.insert_copy_before(src, rowNode(table, before));
}

std::unique_ptr<DocxDocument> DocxDocument::createLike(const DocxDocument& model) {
    std::unique_ptr<DocxDocument> doc(new DocxDocument);
    // The parts come along so that style and relation ids used by rows or tables copied from the
    // model still resolve here.
    doc->parts_ = model.parts_;
    pugi::xml_node decl = doc->xml_.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc->xml_.append_child("w:document");
    // The root's attributes declare the namespace prefixes; a copied node whose prefix is
    // undeclared would make the part invalid.
    for (pugi::xml_attribute a : model.xml_.child("w:document").attributes())
        root.append_attribute(a.name()) = a.value();
    if (!root.attribute("xmlns:w"))
        root.append_attribute("xmlns:w") = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    pugi::xml_node b = root.append_child("w:body");
    // This empty paragraph is what finalParagraph returns first, so pasted content goes in before
    // it. The section properties follow because they must be the last child of the body.
    b.append_child("w:p");
    if (pugi::xml_node sect = model.body().child("w:sectPr")) b.append_copy(sect);
    return doc;
}

void DocxDocument::appendRows(int table, const DocxDocument& other, int otherTable, int fromRow, int toRow) {
    pugi::xml_node tbl = tableNode(table);
    std::vector<pugi::xml_node> rows;
    // All rows are looked up before the first is appended, so a missing row throws with the table
    // unchanged, and copying a table's rows onto itself does not run into the new ones. A fromRow
    // above toRow appends nothing.
    for (int r = fromRow; r <= toRow; ++r) rows.push_back(other.rowNode(otherTable, r));
    for (pugi::xml_node r : rows) tbl.append_copy(r);
}

void DocxDocument::appendCellText(int table, int row, int column, std::string_view text, bool bold,
                                  int halfPoints) {
    pugi::xml_node tc = cellNode(table, row, column);
    // Searches backwards for the last paragraph, so the text continues where the cell's content
    // ends.
    pugi::xml_node p = tc.last_child();
    while (p && std::string_view(p.name()) != "w:p") p = p.previous_sibling();
    if (!p) p = tc.append_child("w:p");
    pugi::xml_document format;
    pugi::xml_node rPr = format.append_child("w:rPr");
    pugi::xml_node lastRun = p.last_child();
    while (lastRun && std::string_view(lastRun.name()) != "w:r") lastRun = lastRun.previous_sibling();
    // The new run starts from the format of the last run, or of the paragraph mark when there is
    // no run; with neither, it starts from the empty w:rPr made above. Bold and size are then
    // changed on this copy, so the existing runs stay as they are.
    pugi::xml_node from = lastRun ? lastRun.child("w:rPr") : p.child("w:pPr").child("w:rPr");
    if (from) {
        format.remove_child(rPr);
        rPr = format.append_copy(from);
    }
    if (!bold) {
        rPr.remove_child("w:b");
        rPr.remove_child("w:bCs");
    } else {
        childInOrder(
            rPr, "w:b",
            {"w:bCs", "w:i", "w:iCs", "w:caps", "w:strike", "w:color", "w:sz", "w:szCs", "w:u", "w:lang"});
    }
    setSize(rPr, halfPoints);
    appendRuns(p, rPr, text);
}

void DocxDocument::setCellFontSize(int table, int row, int column, int halfPoints) {
    for (pugi::xml_node p : children(cellNode(table, row, column), "w:p")) {
        // The paragraph mark gets the size too, since it sets the line height of an empty
        // paragraph, which would otherwise keep the cell tall.
        setSize(childInOrder(paragraphFormatOf(p), "w:rPr", {"w:sectPr", "w:pPrChange"}), halfPoints);
        for (pugi::xml_node r : children(p, "w:r")) setSize(runFormatOf(r), halfPoints);
    }
}

// The value is written as given, so it must be one that w:jc knows, such as "center". It applies
// to all paragraphs directly in the cell.
void DocxDocument::setCellAlignment(int table, int row, int column, const char* alignment) {
    for (pugi::xml_node p : children(cellNode(table, row, column), "w:p"))
        setAttr(childInOrder(paragraphFormatOf(p), "w:jc",
                             {"w:textDirection", "w:textAlignment", "w:textboxTightWrap", "w:outlineLvl",
                              "w:divId", "w:cnfStyle", "w:rPr", "w:sectPr", "w:pPrChange"}),
                "w:val", alignment);
}

DocxDocument::Border DocxDocument::rowBorder(int table, int row, Side side) const {
    // The first cell stands for the whole row. Its own border wins; only without one are the
    // table's borders asked.
    pugi::xml_node tc = rowNode(table, row).child("w:tc");
    pugi::xml_node b = tc.child("w:tcPr").child("w:tcBorders").child(sideName(side));
    if (!b) {
        // In a table of 5 rows the bottom of row 5 is the table's w:bottom, while the bottom of
        // row 4 is w:insideH. Borders that come from a table style are not looked up, and "nil" is
        // returned then.
        bool outer = side == Side::Top ? row == 1 : row == rowCount(table);
        b = tableNode(table)
                .child("w:tblPr")
                .child("w:tblBorders")
                .child(outer ? sideName(side) : "w:insideH");
    }
    if (!b) return {"nil", 0};
    return {b.attribute("w:val").value(), b.attribute("w:sz").as_int()};
}

void DocxDocument::setRowBorder(int table, int row, Side side, const Border& border) {
    // Word keeps borders on cells and has none for a row, so each cell of the row gets the same
    // one.
    for (pugi::xml_node tc : children(rowNode(table, row), "w:tc")) {
        pugi::xml_node tcPr = tc.child("w:tcPr");
        if (!tcPr) tcPr = tc.prepend_child("w:tcPr");
        pugi::xml_node borders = childInOrder(
            tcPr, "w:tcBorders",
            {"w:shd", "w:noWrap", "w:tcMar", "w:textDirection", "w:tcFitText", "w:vAlign", "w:hideMark"});
        pugi::xml_node b =
            side == Side::Top
                ? childInOrder(borders, "w:top",
                               {"w:start", "w:left", "w:bottom", "w:end", "w:right", "w:insideH", "w:insideV",
                                "w:tl2br", "w:tr2bl"})
                : childInOrder(borders, "w:bottom",
                               {"w:end", "w:right", "w:insideH", "w:insideV", "w:tl2br", "w:tr2bl"});
        setAttr(b, "w:val", border.style.c_str());
        // The width is in eighths of a point, as rowBorder returns it: 4 is half a point.
        setAttr(b, "w:sz", std::to_string(border.width).c_str());
        setAttr(b, "w:space", "0");
        // A colour already present is kept; black is only the default for a new border.
        if (!b.attribute("w:color")) setAttr(b, "w:color", "000000");
    }
}

pugi::xml_node DocxDocument::finalParagraph() {
    pugi::xml_node b = body();
    pugi::xml_node last = b.last_child();
    // The section properties close the body, so the last content stands just before them. When
    // that is a table, a new paragraph is made between the two.
    if (last && std::string_view(last.name()) == "w:sectPr") last = last.previous_sibling();
    if (last && std::string_view(last.name()) == "w:p") return last;
    pugi::xml_node sect = b.child("w:sectPr");
    return sect ? b.insert_child_before("w:p", sect) : b.append_child("w:p");
}

void DocxDocument::pasteBody(const DocxDocument& other, bool pageBreak) {
    pugi::xml_node anchor = finalParagraph();
    pugi::xml_node b = body();
    if (pageBreak) {
        // The break sits in a paragraph of its own ahead of the pasted content.
        pugi::xml_node br = b.insert_child_before("w:p", anchor).append_child("w:r").append_child("w:br");
        br.append_attribute("w:type") = "page";
    }
    // The other document's section properties are left out, so this document keeps its page setup
    // and only one such node at its end. Only nodes are copied: styles and relation ids in them
    // are resolved against the parts of this document.
    for (pugi::xml_node n : other.body().children())
        if (std::string_view(n.name()) != "w:sectPr") b.insert_copy_before(n, anchor);
}

void DocxDocument::pasteTable(const DocxDocument& other, int otherTable) {
    pugi::xml_node anchor = finalParagraph();
    // Inserting before the final paragraph keeps a paragraph after the table, which Word needs at
    // the end of a body.
    body().insert_copy_before(other.tableNode(otherTable), anchor);
}

void DocxDocument::appendText(std::string_view text) {
    pugi::xml_node p = finalParagraph();
    pugi::xml_node lastRun = p.last_child();
    while (lastRun && std::string_view(lastRun.name()) != "w:r") lastRun = lastRun.previous_sibling();
    // The new text looks like the text before it; an empty paragraph supplies the format of its
    // mark.
    appendRuns(p, lastRun ? lastRun.child("w:rPr") : p.child("w:pPr").child("w:rPr"), text);
}

bool DocxDocument::hasBookmark(std::string_view name) const {
    std::string n(name);
    // Searches the whole body, table cells included, and compares the name exactly, letter case
    // too.
    return static_cast<bool>(body().find_node([&](pugi::xml_node x) {
        return std::string_view(x.name()) == "w:bookmarkStart" && n == x.attribute("w:name").value();
    }));
}

void DocxDocument::setBookmarkText(std::string_view name, std::string_view text) {
    std::string n(name);
    pugi::xml_node start = body().find_node([&](pugi::xml_node x) {
        return std::string_view(x.name()) == "w:bookmarkStart" && n == x.attribute("w:name").value();
    });
    if (!start) fail(export_messages::DocxNoBookmark(n));
    // Only the start node carries the name; the end is matched by the id.
    std::string id = start.attribute("w:id").value();
    pugi::xml_node p = start.parent();
    pugi::xml_node end;
    // The end is looked for among the siblings only. If it lies in another paragraph, `end` stays
    // empty and the loop below removes the runs up to the end of this paragraph.
    for (pugi::xml_node x = start.next_sibling(); x; x = x.next_sibling())
        if (std::string_view(x.name()) == "w:bookmarkEnd" && id == x.attribute("w:id").value()) {
            end = x;
            break;
        }
    pugi::xml_document format;
    pugi::xml_node kept;
    for (pugi::xml_node x = start.next_sibling(); x && x != end;) {
        pugi::xml_node next = x.next_sibling();
        if (std::string_view(x.name()) == "w:r") {
            // Keeps the format of the first run that has one, copied out before its run is
            // removed.
            if (!kept && x.child("w:rPr")) kept = format.append_copy(x.child("w:rPr"));
            p.remove_child(x);
        }
        x = next;
    }
    pugi::xml_document runs;
    // appendRuns can only add at the end of a paragraph, so the runs are built in a separate one
    // and copied behind the start node. Moving `after` along keeps their order, and both bookmark
    // nodes remain, so the text can be set again.
    pugi::xml_node holder = runs.append_child("w:p");
    appendRuns(holder, kept, text);
    pugi::xml_node after = start;
    for (pugi::xml_node r : holder.children()) after = p.insert_copy_after(r, after);
}

// The pointer leads into parts_ and holds only as long as that list does not change. The main part
// is not found here, because it lives in the tree.
std::string* DocxDocument::findPart(std::string_view name) {
    for (auto& [n, bytes] : parts_)
        if (n == name) return &bytes;
    return nullptr;
}

const std::string* DocxDocument::findPart(std::string_view name) const {
    for (const auto& [n, bytes] : parts_)
        if (n == name) return &bytes;
    return nullptr;
}

// One line per paragraph and per table row, with tabs between cells. Unlike cellText, the
// paragraphs of one cell follow each other without a separator.
std::string DocxDocument::plainText() const {
    std::string out;
    for (pugi::xml_node n : body().children()) {
        std::string_view name = n.name();
        if (name == "w:p") {
            appendNodeText(n, out);
            out += '\n';
        } else if (name == "w:tbl") {
            for (pugi::xml_node tr : children(n, "w:tr")) {
                bool first = true;
                for (pugi::xml_node tc : children(tr, "w:tc")) {
                    if (!first) out += '\t';
                    first = false;
                    std::string cell;
                    appendNodeText(tc, cell);
                    out += cell;
                }
                out += '\n';
            }
        }
    }
    return out;
}

namespace {
// The bytes of a package built in memory: the archive is closed into its buffer source, which is
// then read whole; empty on failure.
std::optional<std::string> closedArchiveBytes(zip_t* zip, zip_source_t* buffer) {
    if (zip_close(zip) != 0) {
        // A failed close leaves the archive open, so it still has to be discarded.
        zip_discard(zip);
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    if (zip_source_open(buffer) == 0) {
        // The length is found by seeking to the end; the second seek goes back to the start before
        // reading. A short read leaves the result empty.
        if (zip_source_seek(buffer, 0, SEEK_END) == 0) {
            const zip_int64_t size = zip_source_tell(buffer);
            std::string content(size > 0 ? static_cast<size_t>(size) : 0, '\0');
            if (size >= 0 && zip_source_seek(buffer, 0, SEEK_SET) == 0 &&
                zip_source_read(buffer, content.data(), content.size()) == size)
                bytes = std::move(content);
        }
        zip_source_close(buffer);
    }
    return bytes;
}
} // namespace

void DocxDocument::saveAs(const std::string& path) {
    const std::string main = xmlBytes(xml_);
    // The package is built in memory and written through a staged temporary beside the target, in
    // the folder as it stands on disk whatever letter case the path gives it: the old document
    // stays until the new one is whole and synced, and what a killed writer left goes with the next
    // save.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip) {
        // An archive that could not be opened has not taken over the buffer, so it is freed here.
        if (buffer) zip_source_free(buffer);
        throw DocxError(path, export_messages::DocxNotWritten());
    }
    zip_source_keep(buffer); // outlives the archive's close, which writes into it
    // From here the buffer has two references: the archive drops one when it is closed or
    // discarded, and this pointer drops the other on every way out, exceptions included.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> kept(buffer, zip_source_free);
    // The parts keep their order with the main part after the content types; fixed times keep
    // a document written twice byte for byte the same.
    std::vector<std::pair<const std::string*, const std::string*>> order;
    static const std::string mainName = kMainPart;
    for (const auto& [name, bytes] : parts_) {
        order.emplace_back(&name, &bytes);
        if (name == "[Content_Types].xml") order.emplace_back(&mainName, &main);
    }
    // Equal counts mean that no content types part was met and the main part is not in the list
    // yet, so it goes to the end.
    if (order.size() == parts_.size()) order.emplace_back(&mainName, &main);
    for (const auto& [name, bytes] : order) {
        // The 0 means that libzip neither copies nor frees the bytes. It reads them when the
        // archive is closed, so `main` and parts_ must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(zip, bytes->data(), bytes->size(), 0);
        zip_int64_t idx =
            src ? zip_file_add(zip, name->c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            // The archive owns the source only after a successful add; before that it must be
            // freed here.
            if (src) zip_source_free(src);
            zip_discard(zip);
            throw DocxError(path, export_messages::DocxNotWritten());
        }
        zip_file_set_mtime(zip, static_cast<zip_uint64_t>(idx), 315532800 + 86400, 0);
    }
    const std::optional<std::string> package = closedArchiveBytes(zip, buffer);
    if (!package) throw DocxError(path, export_messages::DocxNotWritten());
    StagedFile staged(path);
    staged.write(*package);
    staged.commit();
    // The path changes only after the commit, so after a failed save the document still goes by
    // its former name.
    path_ = path;
}

} // namespace ruxa

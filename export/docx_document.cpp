#include "export/docx_document.h"

#include "export/export_messages.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <sstream>

#include <zip.h>

namespace ruxa {

namespace {

constexpr const char* kMainPart = "word/document.xml";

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

struct XmlText : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

std::vector<pugi::xml_node> children(pugi::xml_node parent, const char* name) {
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node n = parent.child(name); n; n = n.next_sibling(name)) nodes.push_back(n);
    return nodes;
}

// Appends the text as runs in the given run formatting, line breaks as w:br.
void appendRuns(pugi::xml_node paragraph, pugi::xml_node runFormat, std::string_view text) {
    pugi::xml_node run = paragraph.append_child("w:r");
    if (runFormat) run.append_copy(runFormat);
    size_t start = 0;
    while (true) {
        size_t end = text.find_first_of("\r\n", start);
        std::string piece(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!piece.empty()) {
            pugi::xml_node t = run.append_child("w:t");
            t.append_attribute("xml:space") = "preserve";
            t.text().set(piece.c_str());
        }
        if (end == std::string_view::npos) break;
        run.append_child("w:br");
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}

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
            tc.append_child("w:p");
            continue;
        }
        pugi::xml_node p = paragraphs[0];
        pugi::xml_node rPr = p.child("w:r").child("w:rPr");
        pugi::xml_node keep;
        if (rPr) keep = tc.append_copy(rPr);
        for (pugi::xml_node n = p.first_child(); n;) {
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
    for (pugi::xml_node c : parent.children())
        for (const char* f : after)
            if (std::string_view(c.name()) == f) return parent.insert_child_before(name, c);
    return parent.append_child(name);
}

void setAttr(pugi::xml_node n, const char* name, const char* value) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) a = n.append_attribute(name);
    a.set_value(value);
}

pugi::xml_node runFormatOf(pugi::xml_node run) {
    if (pugi::xml_node r = run.child("w:rPr")) return r;
    return run.prepend_child("w:rPr");
}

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

DocxError::DocxError(const std::string& file, const std::string& what)
    : std::runtime_error(export_messages::DocxFault(file, what)) {}

void DocxDocument::fail(const std::string& what) const {
    throw DocxError(path_.empty() ? export_messages::DocxUnsavedName() : path_, what);
}

std::unique_ptr<DocxDocument> DocxDocument::open(const std::string& path) {
    std::unique_ptr<DocxDocument> doc(new DocxDocument);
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
        if (zip_stat_index(zip, i, 0, &st) != 0 || !(f = zip_fopen_index(zip, i, 0))) {
            zip_discard(zip);
            doc->fail(export_messages::DocxContentDamaged());
        }
        std::string bytes(static_cast<size_t>(st.size), '\0');
        zip_int64_t got = bytes.empty() ? 0 : zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        if (got != static_cast<zip_int64_t>(st.size)) {
            zip_discard(zip);
            doc->fail(export_messages::DocxContentDamaged());
        }
        if (std::string_view(st.name) == kMainPart) {
            main = std::move(bytes);
            haveMain = true;
        } else {
            doc->parts_.emplace_back(st.name, std::move(bytes));
        }
    }
    zip_discard(zip);
    if (!haveMain) doc->fail(export_messages::DocxMainPartMissing());
    if (!doc->xml_.load_buffer(main.data(), main.size(),
                               pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single))
        doc->fail(export_messages::DocxMainPartNotXml());
    if (!doc->body()) doc->fail(export_messages::DocxNoBody());
    return doc;
}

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
    return xml_.child("w:document").child("w:body");
}

int DocxDocument::tableCount() const {
    return static_cast<int>(children(body(), "w:tbl").size());
}

pugi::xml_node DocxDocument::tableNode(int table) const {
    std::vector<pugi::xml_node> tables = children(body(), "w:tbl");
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
    std::vector<pugi::xml_node> cells = children(rowNode(table, row), "w:tc");
    if (column < 1 || column > static_cast<int>(cells.size()))
        fail(export_messages::DocxNoCell(table, row, column));
    return cells[column - 1];
}

void DocxDocument::setCellText(int table, int row, int column, std::string_view text) {
    pugi::xml_node tc = cellNode(table, row, column);
    std::vector<pugi::xml_node> paragraphs = children(tc, "w:p");
    pugi::xml_node p = paragraphs.empty() ? tc.append_child("w:p") : paragraphs[0];
    for (size_t i = 1; i < paragraphs.size(); ++i) tc.remove_child(paragraphs[i]);
    // The formatting of the cell's first run, else of its paragraph mark.
    pugi::xml_document format;
    pugi::xml_node rPr = p.child("w:r").child("w:rPr");
    if (!rPr) rPr = p.child("w:pPr").child("w:rPr");
    pugi::xml_node kept = rPr ? format.append_copy(rPr) : pugi::xml_node();
    for (pugi::xml_node n = p.first_child(); n;) {
        pugi::xml_node next = n.next_sibling();
        if (std::string_view(n.name()) != "w:pPr") p.remove_child(n);
        n = next;
    }
    appendRuns(p, kept, text);
}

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
    for (int i = 0; i < n; ++i) emptyRow(tr.parent().insert_copy_before(tr, tr));
}

void DocxDocument::deleteRow(int table, int row) {
    pugi::xml_node tr = rowNode(table, row);
    tr.parent().remove_child(tr);
}

void DocxDocument::copyRow(int table, int from, int before) {
    pugi::xml_node src = rowNode(table, from);
    pugi::xml_node tbl = tableNode(table);
    if (before == rowCount(table) + 1)
        tbl.append_copy(src);
    else
        tbl.insert_copy_before(src, rowNode(table, before));
}

std::unique_ptr<DocxDocument> DocxDocument::createLike(const DocxDocument& model) {
    std::unique_ptr<DocxDocument> doc(new DocxDocument);
    doc->parts_ = model.parts_;
    pugi::xml_node decl = doc->xml_.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc->xml_.append_child("w:document");
    for (pugi::xml_attribute a : model.xml_.child("w:document").attributes())
        root.append_attribute(a.name()) = a.value();
    if (!root.attribute("xmlns:w"))
        root.append_attribute("xmlns:w") = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    pugi::xml_node b = root.append_child("w:body");
    b.append_child("w:p");
    if (pugi::xml_node sect = model.body().child("w:sectPr")) b.append_copy(sect);
    return doc;
}

void DocxDocument::appendRows(int table, const DocxDocument& other, int otherTable, int fromRow, int toRow) {
    pugi::xml_node tbl = tableNode(table);
    std::vector<pugi::xml_node> rows;
    for (int r = fromRow; r <= toRow; ++r) rows.push_back(other.rowNode(otherTable, r));
    for (pugi::xml_node r : rows) tbl.append_copy(r);
}

void DocxDocument::appendCellText(int table, int row, int column, std::string_view text, bool bold,
                                  int halfPoints) {
    pugi::xml_node tc = cellNode(table, row, column);
    pugi::xml_node p = tc.last_child();
    while (p && std::string_view(p.name()) != "w:p") p = p.previous_sibling();
    if (!p) p = tc.append_child("w:p");
    pugi::xml_document format;
    pugi::xml_node rPr = format.append_child("w:rPr");
    pugi::xml_node lastRun = p.last_child();
    while (lastRun && std::string_view(lastRun.name()) != "w:r") lastRun = lastRun.previous_sibling();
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
        setSize(childInOrder(paragraphFormatOf(p), "w:rPr", {"w:sectPr", "w:pPrChange"}), halfPoints);
        for (pugi::xml_node r : children(p, "w:r")) setSize(runFormatOf(r), halfPoints);
    }
}

void DocxDocument::setCellAlignment(int table, int row, int column, const char* alignment) {
    for (pugi::xml_node p : children(cellNode(table, row, column), "w:p"))
        setAttr(childInOrder(paragraphFormatOf(p), "w:jc",
                             {"w:textDirection", "w:textAlignment", "w:textboxTightWrap", "w:outlineLvl",
                              "w:divId", "w:cnfStyle", "w:rPr", "w:sectPr", "w:pPrChange"}),
                "w:val", alignment);
}

DocxDocument::Border DocxDocument::rowBorder(int table, int row, Side side) const {
    pugi::xml_node tc = rowNode(table, row).child("w:tc");
    pugi::xml_node b = tc.child("w:tcPr").child("w:tcBorders").child(sideName(side));
    if (!b) {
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
        setAttr(b, "w:sz", std::to_string(border.width).c_str());
        setAttr(b, "w:space", "0");
        if (!b.attribute("w:color")) setAttr(b, "w:color", "000000");
    }
}

pugi::xml_node DocxDocument::finalParagraph() {
    pugi::xml_node b = body();
    pugi::xml_node last = b.last_child();
    if (last && std::string_view(last.name()) == "w:sectPr") last = last.previous_sibling();
    if (last && std::string_view(last.name()) == "w:p") return last;
    pugi::xml_node sect = b.child("w:sectPr");
    return sect ? b.insert_child_before("w:p", sect) : b.append_child("w:p");
}

void DocxDocument::pasteBody(const DocxDocument& other, bool pageBreak) {
    pugi::xml_node anchor = finalParagraph();
    pugi::xml_node b = body();
    if (pageBreak) {
        pugi::xml_node br = b.insert_child_before("w:p", anchor).append_child("w:r").append_child("w:br");
        br.append_attribute("w:type") = "page";
    }
    for (pugi::xml_node n : other.body().children())
        if (std::string_view(n.name()) != "w:sectPr") b.insert_copy_before(n, anchor);
}

void DocxDocument::pasteTable(const DocxDocument& other, int otherTable) {
    pugi::xml_node anchor = finalParagraph();
    body().insert_copy_before(other.tableNode(otherTable), anchor);
}

void DocxDocument::appendText(std::string_view text) {
    pugi::xml_node p = finalParagraph();
    pugi::xml_node lastRun = p.last_child();
    while (lastRun && std::string_view(lastRun.name()) != "w:r") lastRun = lastRun.previous_sibling();
    appendRuns(p, lastRun ? lastRun.child("w:rPr") : p.child("w:pPr").child("w:rPr"), text);
}

bool DocxDocument::hasBookmark(std::string_view name) const {
    std::string n(name);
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
    std::string id = start.attribute("w:id").value();
    pugi::xml_node p = start.parent();
    pugi::xml_node end;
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
            if (!kept && x.child("w:rPr")) kept = format.append_copy(x.child("w:rPr"));
            p.remove_child(x);
        }
        x = next;
    }
    pugi::xml_document runs;
    pugi::xml_node holder = runs.append_child("w:p");
    appendRuns(holder, kept, text);
    pugi::xml_node after = start;
    for (pugi::xml_node r : holder.children()) after = p.insert_copy_after(r, after);
}

namespace {

constexpr const char* kOfficeRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kVmlOfficeNs = "urn:schemas-microsoft-com:office:office";
constexpr const char* kPackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kStylesRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kNumberingRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";

std::string folderOf(const std::string& part) {
    size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relations of a part: "word/header1.xml" has "word/_rels/header1.xml.rels".
std::string relsNameOf(const std::string& part) {
    std::string folder = folderOf(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// The part a relation's target names, seen from the folder of the part that holds the relation.
std::string resolveTarget(const std::string& folder, const std::string& target) {
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string s = path.substr(start, end - start);
        if (s == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!s.empty() && s != ".") {
            segments.push_back(s);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& s : segments) out += (out.empty() ? "" : "/") + s;
    return out;
}

// The target that names the part from the folder: relative below it, else from the package root.
std::string targetFrom(const std::string& folder, const std::string& part) {
    if (!folder.empty() && part.compare(0, folder.size(), folder) == 0) return part.substr(folder.size());
    return "/" + part;
}

bool sameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string xmlBytes(const pugi::xml_document& d) {
    XmlText t;
    d.save(t, "",
           pugi::format_raw |
               (d.first_child().type() == pugi::node_declaration ? 0u : pugi::format_no_declaration),
           pugi::encoding_utf8);
    return t.out;
}

bool loadXml(pugi::xml_document& d, const std::string* bytes) {
    return bytes &&
           d.load_buffer(bytes->data(), bytes->size(),
                         pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single);
}

// Calls f on the node and every element below it.
template <class F> void eachElement(pugi::xml_node n, const F& f) {
    if (n.type() == pugi::node_element) f(n);
    for (pugi::xml_node c : n.children()) eachElement(c, f);
}

std::string prefixOf(std::string_view name) {
    size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon));
}

std::string localOf(std::string_view name) {
    size_t colon = name.find(':');
    return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

} // namespace

// Appends one document's body to another together with what the body refers to. Works on the
// target's tree and parts; the caller restores both when it throws.
class DocxMerge {
public:
    DocxMerge(DocxDocument& to, const DocxDocument& from) : to_(to), from_(from) {}

    void run() {
        refuseWhatCannotCome();
        loadOrMake(toRels_, to_.findPart(relsNameOf(kMainPart)), "Relationships", kPackageRelNs);
        loadOrMake(fromRels_, from_.findPart(relsNameOf(kMainPart)), "Relationships", kPackageRelNs);
        loadOrMake(toTypes_, to_.findPart("[Content_Types].xml"), "Types", kContentTypesNs);
        loadOrMake(fromTypes_, from_.findPart("[Content_Types].xml"), "Types", kContentTypesNs);
        takeNamespaces();

        std::vector<pugi::xml_node> copied = appendBody();
        for (pugi::xml_node n : copied) eachElement(n, [&](pugi::xml_node e) { mapRelations(e); });
        // Headers and footers that came along refer to styles and numbering as the body does.
        std::vector<std::pair<std::string, pugi::xml_document>> stories;
        for (const std::string& name : copiedStories_) {
            auto& [n, d] = stories.emplace_back(name, pugi::xml_document());
            if (!loadXml(d, to_.findPart(n))) from_.fail(export_messages::DocxPartNotXml(n));
        }
        std::vector<pugi::xml_node> roots = copied;
        for (auto& s : stories) roots.push_back(s.second.document_element());

        std::vector<pugi::xml_node> styles = takeStyles(roots);
        roots.insert(roots.end(), styles.begin(), styles.end());
        takeNumbering(roots);

        for (auto& [name, d] : stories) setPart(name, xmlBytes(d));
        if (!stylesPart_.empty()) setPart(stylesPart_, xmlBytes(styles_));
        setPart(relsNameOf(kMainPart), xmlBytes(toRels_));
        setPart("[Content_Types].xml", xmlBytes(toTypes_));
    }

private:
    DocxDocument& to_;
    const DocxDocument& from_;
    pugi::xml_document toRels_, fromRels_, toTypes_, fromTypes_;
    std::vector<std::string> relPrefixes_, relidPrefixes_;
    std::map<std::string, std::string> partNames_; // the appended package's part -> ours
    std::map<std::string, std::string> mainIds_;   // its main relation id -> ours
    std::vector<std::string> copiedStories_;       // headers and footers copied, by our name
    int nextId_ = 1;

    static void loadOrMake(pugi::xml_document& d, const std::string* bytes, const char* root,
                           const char* ns) {
        if (loadXml(d, bytes) && d.child(root)) return;
        d.reset();
        pugi::xml_node decl = d.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        decl.append_attribute("standalone") = "yes";
        d.append_child(root).append_attribute("xmlns") = ns;
    }

    void setPart(const std::string& name, std::string bytes) {
        if (std::string* p = to_.findPart(name))
            *p = std::move(bytes);
        else
            to_.parts_.emplace_back(name, std::move(bytes));
    }

    // Footnotes, endnotes and comments live in parts of their own that are numbered through the
    // whole document; they are not taken over.
    void refuseWhatCannotCome() {
        static const char* const kRefused[] = {"w:footnoteReference", "w:endnoteReference",
                                               "w:commentReference", "w:commentRangeStart",
                                               "w:commentRangeEnd"};
        pugi::xml_node found = from_.body().find_node([](pugi::xml_node n) {
            for (const char* r : kRefused)
                if (std::string_view(n.name()) == r) return true;
            return false;
        });
        if (found) from_.fail(export_messages::DocxNotesNotMerged());
    }

    // The appended root's namespace declarations that ours lacks; a prefix bound otherwise here
    // would change the meaning of the copied elements.
    void takeNamespaces() {
        pugi::xml_node toRoot = to_.xml_.child("w:document");
        pugi::xml_node fromRoot = from_.xml_.child("w:document");
        for (pugi::xml_attribute a : fromRoot.attributes()) {
            std::string name = a.name();
            if (name.rfind("xmlns:", 0) == 0) {
                if (std::string_view(a.value()) == kOfficeRelNs) relPrefixes_.push_back(name.substr(6));
                if (std::string_view(a.value()) == kVmlOfficeNs) relidPrefixes_.push_back(name.substr(6));
            }
            if (name.rfind("xmlns", 0) != 0) continue;
            if (pugi::xml_attribute mine = toRoot.attribute(a.name())) {
                if (std::string_view(mine.value()) != a.value())
                    from_.fail(export_messages::DocxNamespaceDiffers(name));
            } else {
                toRoot.append_attribute(a.name()) = a.value();
            }
        }
        // The ignorable namespaces of both.
        if (pugi::xml_attribute ign = fromRoot.attribute("mc:Ignorable")) {
            pugi::xml_attribute mine = toRoot.attribute("mc:Ignorable");
            if (!mine) mine = toRoot.append_attribute("mc:Ignorable");
            std::string list = mine.value();
            std::istringstream words(ign.value());
            for (std::string w; words >> w;) {
                std::istringstream have(list);
                bool known = false;
                for (std::string h; have >> h;) known = known || h == w;
                if (!known) list += (list.empty() ? "" : " ") + w;
            }
            mine.set_value(list.c_str());
        }
    }

    // The appended body after a section break; the copied nodes in order.
    std::vector<pugi::xml_node> appendBody() {
        pugi::xml_node b = to_.body();
        pugi::xml_node last = b.child("w:sectPr");
        // The section that ends here keeps this document's page layout.
        pugi::xml_node breakPara = last ? b.insert_child_before("w:p", last) : b.append_child("w:p");
        pugi::xml_node pPr = breakPara.append_child("w:pPr");
        if (last)
            pPr.append_copy(last);
        else
            pPr.append_child("w:sectPr");
        std::vector<pugi::xml_node> copied;
        pugi::xml_node otherSect;
        for (pugi::xml_node n : from_.body().children()) {
            if (std::string_view(n.name()) == "w:sectPr") {
                otherSect = n;
                continue;
            }
            copied.push_back(last ? b.insert_copy_before(n, last) : b.append_copy(n));
        }
        if (otherSect) {
            if (last) b.remove_child(last);
            copied.push_back(b.append_copy(otherSect));
        }
        return copied;
    }

    // Rewrites the element's references to relations of the appended main part into ours.
    void mapRelations(pugi::xml_node e) {
        for (pugi::xml_attribute a : e.attributes()) {
            std::string prefix = prefixOf(a.name());
            if (prefix.empty()) continue;
            bool rel = std::find(relPrefixes_.begin(), relPrefixes_.end(), prefix) != relPrefixes_.end();
            bool relid =
                localOf(a.name()) == "relid" &&
                std::find(relidPrefixes_.begin(), relidPrefixes_.end(), prefix) != relidPrefixes_.end();
            if (rel || relid) a.set_value(mainRelation(a.value()).c_str());
        }
    }

    std::string freshId() {
        while (true) {
            std::string id = "rIdM" + std::to_string(nextId_++);
            if (!toRels_.child("Relationships").find_child_by_attribute("Relationship", "Id", id.c_str()))
                return id;
        }
    }

    // Our relation for one of the appended main part's, made with its part on first use.
    std::string mainRelation(const std::string& id) {
        if (auto it = mainIds_.find(id); it != mainIds_.end()) return it->second;
        pugi::xml_node src =
            fromRels_.child("Relationships").find_child_by_attribute("Relationship", "Id", id.c_str());
        if (!src) from_.fail(export_messages::DocxReferenceUnrelated(id));
        std::string mine = freshId();
        pugi::xml_node r = toRels_.child("Relationships").append_copy(src);
        r.attribute("Id").set_value(mine.c_str());
        if (!sameTextAscii(src.attribute("TargetMode").value(), "External")) {
            std::string part = copyPart(resolveTarget(folderOf(kMainPart), src.attribute("Target").value()));
            r.attribute("Target").set_value(targetFrom(folderOf(kMainPart), part).c_str());
        }
        mainIds_[id] = mine;
        return mine;
    }

    std::string contentTypeOf(const pugi::xml_document& types, const std::string& part) const {
        pugi::xml_node root = types.child("Types");
        for (pugi::xml_node o : root.children("Override"))
            if (sameTextAscii(o.attribute("PartName").value(), "/" + part))
                return o.attribute("ContentType").value();
        size_t dot = part.rfind('.');
        std::string ext = dot == std::string::npos ? std::string() : part.substr(dot + 1);
        for (pugi::xml_node d : root.children("Default"))
            if (sameTextAscii(d.attribute("Extension").value(), ext))
                return d.attribute("ContentType").value();
        return {};
    }

    // Gives our copy of the part the content type that the appended package gives the original.
    void takeContentType(const std::string& fromName, const std::string& toName) {
        std::string type = contentTypeOf(fromTypes_, fromName);
        if (type.empty() || contentTypeOf(toTypes_, toName) == type) return;
        pugi::xml_node o = toTypes_.child("Types").append_child("Override");
        o.append_attribute("PartName") = ("/" + toName).c_str();
        o.append_attribute("ContentType") = type.c_str();
    }

    // Copies a part of the appended package, with the parts its own relations name, and returns
    // its name here: the same name where that is free, a numbered one otherwise; a picture that
    // is already here byte for byte is shared.
    std::string copyPart(const std::string& name) {
        if (auto it = partNames_.find(name); it != partNames_.end()) return it->second;
        const std::string* bytes = from_.findPart(name);
        if (name == kMainPart) from_.fail(export_messages::DocxRefersToItself());
        if (!bytes) from_.fail(export_messages::DocxReferredPartMissing(name));
        const std::string* rels = from_.findPart(relsNameOf(name));
        std::string mine = name;
        if (const std::string* here = to_.findPart(name)) {
            if (*here == *bytes && !rels && !to_.findPart(relsNameOf(name))) {
                partNames_[name] = name;
                return name;
            }
            size_t slash = name.rfind('/');
            size_t dot = name.rfind('.');
            if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = name.size();
            for (int n = 2;; ++n) {
                mine = name.substr(0, dot) + "_" + std::to_string(n) + name.substr(dot);
                if (!to_.findPart(mine) && !to_.findPart(relsNameOf(mine))) break;
            }
        }
        partNames_[name] = mine;
        to_.parts_.emplace_back(mine, *bytes);
        takeContentType(name, mine);
        std::string type = contentTypeOf(fromTypes_, name);
        if (type.find("header+xml") != std::string::npos || type.find("footer+xml") != std::string::npos)
            copiedStories_.push_back(mine);
        if (rels) {
            pugi::xml_document d;
            if (!loadXml(d, rels)) from_.fail(export_messages::DocxPartNotXml(relsNameOf(name)));
            for (pugi::xml_node r : d.child("Relationships").children("Relationship")) {
                if (sameTextAscii(r.attribute("TargetMode").value(), "External")) continue;
                std::string target = copyPart(resolveTarget(folderOf(name), r.attribute("Target").value()));
                r.attribute("Target").set_value(targetFrom(folderOf(mine), target).c_str());
            }
            setPart(relsNameOf(mine), xmlBytes(d));
        }
        return mine;
    }

    // The part that the main part's relation of that type names, in one package.
    static std::string partOfType(const pugi::xml_document& rels, const char* type) {
        for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
            if (std::string_view(r.attribute("Type").value()) == type)
                return resolveTarget(folderOf(kMainPart), r.attribute("Target").value());
        return {};
    }

    void addMainRelation(const char* type, const std::string& part) {
        pugi::xml_node r = toRels_.child("Relationships").append_child("Relationship");
        r.append_attribute("Id") = freshId().c_str();
        r.append_attribute("Type") = type;
        r.append_attribute("Target") = targetFrom(folderOf(kMainPart), part).c_str();
    }

    // The styles the copied content names that ours lacks, copied with the styles they are based
    // on, continue with or are linked to. Returns the copies (in styles_, written at the end).
    std::vector<pugi::xml_node> takeStyles(const std::vector<pugi::xml_node>& roots) {
        std::vector<std::string> wanted;
        for (pugi::xml_node root : roots)
            eachElement(root, [&](pugi::xml_node e) {
                std::string_view n = e.name();
                if (n == "w:pStyle" || n == "w:rStyle" || n == "w:tblStyle")
                    wanted.push_back(e.attribute("w:val").value());
            });
        std::vector<pugi::xml_node> copies;
        std::string fromPart = partOfType(fromRels_, kStylesRel);
        if (wanted.empty() || fromPart.empty() || !from_.findPart(fromPart)) return copies;
        std::string toPart = partOfType(toRels_, kStylesRel);
        if (toPart.empty() || !to_.findPart(toPart)) {
            addMainRelation(kStylesRel, copyPart(fromPart));
            return copies;
        }
        pugi::xml_document fromStyles;
        if (!loadXml(fromStyles, from_.findPart(fromPart)) || !loadXml(styles_, to_.findPart(toPart)))
            from_.fail(export_messages::DocxStylesNotXml());
        pugi::xml_node toRoot = styles_.child("w:styles");
        auto find = [](pugi::xml_node root, const std::string& id) {
            return root.find_child_by_attribute("w:style", "w:styleId", id.c_str());
        };
        while (!wanted.empty()) {
            std::string id = wanted.back();
            wanted.pop_back();
            if (find(toRoot, id)) continue;
            pugi::xml_node style = find(fromStyles.child("w:styles"), id);
            if (!style) continue;
            pugi::xml_node copy = toRoot.append_copy(style);
            copy.remove_attribute("w:default");
            copies.push_back(copy);
            for (const char* link : {"w:basedOn", "w:next", "w:link"})
                if (pugi::xml_node l = style.child(link)) wanted.push_back(l.attribute("w:val").value());
        }
        if (!copies.empty()) stylesPart_ = toPart;
        return copies;
    }
    pugi::xml_document styles_; // our styles with the copies, when there are any
    std::string stylesPart_;

    // The numbering of the appended document where the copied content uses it: the whole part
    // when ours has none, nothing when both are the same, else its lists appended to ours under
    // new numbers and the copied references renumbered.
    void takeNumbering(const std::vector<pugi::xml_node>& roots) {
        std::vector<pugi::xml_attribute> uses;
        for (pugi::xml_node root : roots)
            eachElement(root, [&](pugi::xml_node e) {
                if (std::string_view(e.name()) == "w:numId" &&
                    std::string_view(e.attribute("w:val").value()) != "0")
                    uses.push_back(e.attribute("w:val"));
            });
        std::string fromPart = partOfType(fromRels_, kNumberingRel);
        if (uses.empty() || fromPart.empty() || !from_.findPart(fromPart)) return;
        std::string toPart = partOfType(toRels_, kNumberingRel);
        if (toPart.empty() || !to_.findPart(toPart)) {
            addMainRelation(kNumberingRel, copyPart(fromPart));
            return;
        }
        if (*to_.findPart(toPart) == *from_.findPart(fromPart)) return;
        pugi::xml_document fromNum, toNum;
        if (!loadXml(fromNum, from_.findPart(fromPart)) || !loadXml(toNum, to_.findPart(toPart)))
            from_.fail(export_messages::DocxNumberingNotXml());
        pugi::xml_node fromRoot = fromNum.child("w:numbering"), toRoot = toNum.child("w:numbering");
        if (fromRoot.child("w:numPicBullet")) from_.fail(export_messages::DocxPictureBulletsNotMerged());
        // Lists count from 1 (0 is no list), abstract lists from 0.
        int absOffset = 0, numOffset = 0;
        for (pugi::xml_node a : toRoot.children("w:abstractNum"))
            absOffset = std::max(absOffset, a.attribute("w:abstractNumId").as_int() + 1);
        for (pugi::xml_node n : toRoot.children("w:num"))
            numOffset = std::max(numOffset, n.attribute("w:numId").as_int());
        pugi::xml_node firstNum = toRoot.child("w:num");
        pugi::xml_node cleanup = toRoot.child("w:numIdMacAtCleanup");
        for (pugi::xml_node a : fromRoot.children("w:abstractNum")) {
            pugi::xml_node before = firstNum ? firstNum : cleanup;
            pugi::xml_node c = before ? toRoot.insert_copy_before(a, before) : toRoot.append_copy(a);
            c.attribute("w:abstractNumId").set_value(c.attribute("w:abstractNumId").as_int() + absOffset);
        }
        for (pugi::xml_node n : fromRoot.children("w:num")) {
            pugi::xml_node c = cleanup ? toRoot.insert_copy_before(n, cleanup) : toRoot.append_copy(n);
            c.attribute("w:numId").set_value(c.attribute("w:numId").as_int() + numOffset);
            pugi::xml_attribute abs = c.child("w:abstractNumId").attribute("w:val");
            abs.set_value(abs.as_int() + absOffset);
        }
        setPart(toPart, xmlBytes(toNum));
        for (pugi::xml_attribute a : uses) a.set_value(a.as_int() + numOffset);
    }
};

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

void DocxDocument::appendDocument(const DocxDocument& other) {
    // A refused or damaged document leaves this one as it was.
    pugi::xml_document tree;
    tree.reset(xml_);
    std::vector<std::pair<std::string, std::string>> parts = parts_;
    try {
        DocxMerge(*this, other).run();
    } catch (...) {
        xml_.reset(tree);
        parts_ = std::move(parts);
        throw;
    }
}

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

void DocxDocument::saveAs(const std::string& path) {
    XmlText main;
    xml_.save(main, "",
              pugi::format_raw |
                  (xml_.first_child().type() == pugi::node_declaration ? 0u : pugi::format_no_declaration),
              pugi::encoding_utf8);
    // Written into the folder as it stands on disk, whatever letter case the path gives it.
    const std::string target = resolvePathForWrite(path);
    std::string temp = target + ".tmp~";
    std::remove(temp.c_str());
    int err = 0;
    zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!zip) throw DocxError(path, export_messages::DocxNotWritten());
    // The parts keep their order with the main part after the content types; fixed times keep
    // a document written twice byte for byte the same.
    std::vector<std::pair<const std::string*, const std::string*>> order;
    static const std::string mainName = kMainPart;
    for (const auto& [name, bytes] : parts_) {
        order.emplace_back(&name, &bytes);
        if (name == "[Content_Types].xml") order.emplace_back(&mainName, &main.out);
    }
    if (order.size() == parts_.size()) order.emplace_back(&mainName, &main.out);
    for (const auto& [name, bytes] : order) {
        zip_source_t* src = zip_source_buffer(zip, bytes->data(), bytes->size(), 0);
        zip_int64_t idx =
            src ? zip_file_add(zip, name->c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (src) zip_source_free(src);
            zip_discard(zip);
            std::remove(temp.c_str());
            throw DocxError(path, export_messages::DocxNotWritten());
        }
        zip_file_set_mtime(zip, static_cast<zip_uint64_t>(idx), 315532800 + 86400, 0);
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        std::remove(temp.c_str());
        throw DocxError(path, export_messages::DocxNotWritten());
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw DocxError(path, export_messages::DocxNotWrittenBecause(ec.message()));
    }
    path_ = path;
}

} // namespace ruxa

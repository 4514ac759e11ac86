#pragma once
// Reads a written .docx apart from the document layer: the package is unzipped with libzip and
// the main part's tables are walked with pugixml, so the tests check what a reader of the file
// finds, not what the layer believes it wrote.

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>
#include <zip.h>

namespace ruxa::testing {

// The bytes of one part of the package; empty when the file or the part is missing.
inline std::string unzipPart(const std::string& path, const char* part) {
    int err = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!zip) return {};
    std::string bytes;
    zip_stat_t st;
    if (zip_stat(zip, part, 0, &st) == 0)
        if (zip_file_t* f = zip_fopen(zip, part, 0)) {
            bytes.resize(st.size);
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
    zip_discard(zip);
    return bytes;
}

// tables[t][r][c]: the text of every cell, 0-based; w:br reads as "\n".
using DocTables = std::vector<std::vector<std::vector<std::string>>>;

inline void collectText(pugi::xml_node n, std::string& out) {
    for (pugi::xml_node c : n.children()) {
        std::string_view name = c.name();
        if (name == "w:t")
            out += c.text().get();
        else if (name == "w:br")
            out += '\n';
        else
            collectText(c, out);
    }
}

inline DocTables unzipTables(const std::string& path) {
    std::string xml = unzipPart(path, "word/document.xml");
    pugi::xml_document doc;
    doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    DocTables tables;
    for (pugi::xml_node tbl : doc.child("w:document").child("w:body").children("w:tbl")) {
        auto& rows = tables.emplace_back();
        for (pugi::xml_node tr : tbl.children("w:tr")) {
            auto& cells = rows.emplace_back();
            for (pugi::xml_node tc : tr.children("w:tc")) {
                std::string text;
                collectText(tc, text);
                cells.push_back(text);
            }
        }
    }
    return tables;
}

// The cell (table, row, column), 1-based as the writers address it; "<none>" when missing.
inline std::string cellOf(const DocTables& t, size_t table, size_t row, size_t column) {
    if (table < 1 || table > t.size() || row < 1 || row > t[table - 1].size() || column < 1 ||
        column > t[table - 1][row - 1].size())
        return "<none>";
    return t[table - 1][row - 1][column - 1];
}

// The places where a table of the body is followed by another table or ends the body (with or
// without the section properties after it), which word processors join into one table: the
// 1-based numbers of those tables.
inline std::vector<int> joinedTables(const std::string& path) {
    std::string xml = unzipPart(path, "word/document.xml");
    pugi::xml_document doc;
    doc.load_buffer(xml.data(), xml.size());
    std::vector<int> joined;
    int table = 0;
    for (pugi::xml_node n : doc.child("w:document").child("w:body").children()) {
        if (std::string_view(n.name()) != "w:tbl") continue;
        ++table;
        pugi::xml_node next = n.next_sibling();
        while (next && next.type() != pugi::node_element) next = next.next_sibling();
        if (!next || std::string_view(next.name()) == "w:tbl" || std::string_view(next.name()) == "w:sectPr")
            joined.push_back(table);
    }
    return joined;
}

// Writes the parts into the package (a part already there is replaced), creating the file when
// it is missing. Returns false when the package cannot be written.
inline bool putParts(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts) {
    int err = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE, &err);
    if (!zip) return false;
    for (const auto& [name, bytes] : parts) {
        zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        if (!src || zip_file_add(zip, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (src) zip_source_free(src);
            zip_discard(zip);
            return false;
        }
    }
    return zip_close(zip) == 0;
}

inline std::vector<std::string> partNames(const std::string& path) {
    std::vector<std::string> names;
    int err = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!zip) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) names.push_back(zip_get_name(zip, i, 0));
    zip_discard(zip);
    return names;
}

// What a reader of the package finds broken: a relation id used in a part that the part's
// relations lack, a relation whose target part is missing, a part without a content type. Each
// as one line; empty when the package is whole.
inline std::vector<std::string> brokenReferences(const std::string& path) {
    std::vector<std::string> problems;
    std::vector<std::string> names = partNames(path);
    auto has = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    pugi::xml_document types;
    std::string typesXml = unzipPart(path, "[Content_Types].xml");
    types.load_buffer(typesXml.data(), typesXml.size());
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const std::string& n : names) {
        if (n == "[Content_Types].xml" || n.back() == '/') continue;
        bool typed = false;
        for (pugi::xml_node o : types.child("Types").children("Override"))
            typed = typed || lower(o.attribute("PartName").value()) == lower("/" + n);
        std::string ext = lower(n.substr(n.rfind('.') + 1));
        for (pugi::xml_node d : types.child("Types").children("Default"))
            typed = typed || lower(d.attribute("Extension").value()) == ext;
        if (!typed) problems.push_back(n + ": no content type");
    }
    auto resolve = [](const std::string& folder, const std::string& target) {
        std::string p = target[0] == '/' ? target.substr(1) : folder + target;
        std::vector<std::string> seg;
        size_t s = 0;
        while (s <= p.size()) {
            size_t e = std::min(p.find('/', s), p.size());
            std::string x = p.substr(s, e - s);
            if (x == "..") {
                if (!seg.empty()) seg.pop_back();
            } else if (!x.empty() && x != ".") {
                seg.push_back(x);
            }
            s = e + 1;
        }
        std::string out;
        for (const std::string& x : seg) out += (out.empty() ? "" : "/") + x;
        return out;
    };
    for (const std::string& n : names) {
        if (n.size() < 4 || n.compare(n.size() - 4, 4, ".xml") != 0) continue;
        std::string folder = n.substr(0, n.rfind('/') + 1);
        std::string relsName = folder + "_rels/" + n.substr(folder.size()) + ".rels";
        pugi::xml_document rels;
        std::string relsXml = unzipPart(path, relsName.c_str());
        rels.load_buffer(relsXml.data(), relsXml.size());
        std::map<std::string, bool> ids;
        for (pugi::xml_node r : rels.child("Relationships").children("Relationship")) {
            ids[r.attribute("Id").value()] = true;
            if (std::string_view(r.attribute("TargetMode").value()) == "External") continue;
            std::string target = resolve(folder, r.attribute("Target").value());
            if (!has(target))
                problems.push_back(relsName + ": " + r.attribute("Id").value() + " -> missing " + target);
        }
        pugi::xml_document part;
        std::string xml = unzipPart(path, n.c_str());
        part.load_buffer(xml.data(), xml.size());
        pugi::xml_node root = part.document_element();
        std::vector<std::string> prefixes;
        for (pugi::xml_attribute a : root.attributes())
            if (std::string_view(a.value()) ==
                    "http://schemas.openxmlformats.org/officeDocument/2006/relationships" &&
                std::string_view(a.name()).rfind("xmlns:", 0) == 0)
                prefixes.push_back(std::string(a.name()).substr(6));
        std::vector<pugi::xml_node> stack = {root};
        while (!stack.empty()) {
            pugi::xml_node e = stack.back();
            stack.pop_back();
            for (pugi::xml_attribute a : e.attributes()) {
                std::string name = a.name();
                size_t colon = name.find(':');
                if (colon == std::string::npos || name.compare(0, 5, "xmlns") == 0) continue;
                if (std::find(prefixes.begin(), prefixes.end(), name.substr(0, colon)) != prefixes.end() &&
                    !ids.count(a.value()))
                    problems.push_back(n + ": " + name + "=\"" + a.value() + "\" has no relation");
            }
            for (pugi::xml_node c : e.children())
                if (c.type() == pugi::node_element) stack.push_back(c);
        }
    }
    return problems;
}

} // namespace ruxa::testing

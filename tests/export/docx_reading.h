#pragma once
// Reads a written .docx apart from the document layer: the package is unzipped with libzip and
// the main part's tables are walked with pugixml, so the tests check what a reader of the file
// finds, not what the layer believes it wrote.

#include <string>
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
        if (name == "w:t") out += c.text().get();
        else if (name == "w:br") out += '\n';
        else collectText(c, out);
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

} // namespace ruxa::testing

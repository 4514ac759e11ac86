#include <gtest/gtest.h>

#include "export/docx_document.h"
#include "export/docx_reading.h"
#include "fixtures/temp_dir.h"

namespace ruxa {
namespace {

using testing::cellOf;
using testing::unzipPart;
using testing::unzipTables;

const char* const kHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                          R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";

std::string bordered(const std::string& text, const std::string& rPr = "") {
    return "<w:tc><w:tcPr><w:tcBorders><w:top w:val=\"single\"/></w:tcBorders></w:tcPr><w:p>" +
           (text.empty() ? "<w:pPr>" + rPr + "</w:pPr>"
                         : "<w:r>" + rPr + "<w:t>" + text + "</w:t></w:r>") +
           "</w:p></w:tc>";
}

// One table of two rows: a bold "A" and "B" above an empty cell and one whose mark is 8 pt.
std::string smallDocument(const char* orientation = "") {
    return std::string(kHead) + "<w:p><w:r><w:t>Nadpis</w:t></w:r></w:p><w:tbl>" + "<w:tr>" +
           bordered("A", "<w:rPr><w:b/></w:rPr>") + bordered("B") + "</w:tr><w:tr>" + bordered("") +
           bordered("", "<w:rPr><w:sz w:val=\"16\"/></w:rPr>") + "</w:tr></w:tbl>" +
           "<w:p><w:r><w:t>Celek: </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"Nazev\"/>"
           "<w:r><w:rPr><w:i/></w:rPr><w:t>staré</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>" +
           "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"" + orientation + "/></w:sectPr></w:body></w:document>";
}

TEST(DocxDocument, CellTextsKeepTheirFormattingAndLineBreaksThroughSaving) {
    testing::TempDir dir;
    auto doc = DocxDocument::create(smallDocument());
    doc->setCellText(1, 1, 1, "Les hospodářský\r\n  a zvl. určení");
    doc->setCellText(1, 2, 2, "1 245,30");
    doc->setCellText(1, 2, 1, "x\ny");
    std::string path = dir.file("a.docx");
    doc->saveAs(path);

    testing::DocTables t = unzipTables(path);
    EXPECT_EQ(cellOf(t, 1, 1, 1), "Les hospodářský\n  a zvl. určení");
    EXPECT_EQ(cellOf(t, 1, 1, 2), "B");
    EXPECT_EQ(cellOf(t, 1, 2, 1), "x\ny");
    EXPECT_EQ(cellOf(t, 1, 2, 2), "1 245,30");
    std::string xml = unzipPart(path, "word/document.xml");
    // The bold run and the 8 pt paragraph mark carry over into the new runs.
    EXPECT_NE(xml.find("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Les hospodářský</w:t><w:br/>"
                       "<w:t xml:space=\"preserve\">  a zvl. určení</w:t></w:r>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<w:r><w:rPr><w:sz w:val=\"16\"/></w:rPr><w:t xml:space=\"preserve\">1 245,30"),
              std::string::npos);
    // The package opens again with our layer, content types first.
    auto again = DocxDocument::open(path);
    EXPECT_EQ(again->cellText(1, 1, 1), "Les hospodářský\n  a zvl. určení");
    EXPECT_FALSE(unzipPart(path, "[Content_Types].xml").empty());
    EXPECT_FALSE(unzipPart(path, "word/styles.xml").empty());
}

TEST(DocxDocument, RowsAreInsertedAsEmptyCopiesCopiedWithTextsAndDeleted) {
    auto doc = DocxDocument::create(smallDocument());
    doc->insertRowsAbove(1, 1, 2);
    ASSERT_EQ(doc->rowCount(1), 4);
    EXPECT_EQ(doc->cellText(1, 1, 1), "");
    EXPECT_EQ(doc->cellText(1, 2, 2), "");
    EXPECT_EQ(doc->cellText(1, 3, 1), "A");
    doc->setCellText(1, 1, 1, "nový");
    doc->copyRow(1, 3, 5); // appended at the end
    ASSERT_EQ(doc->rowCount(1), 5);
    EXPECT_EQ(doc->cellText(1, 5, 1), "A");
    doc->deleteRow(1, 2);
    ASSERT_EQ(doc->rowCount(1), 4);
    EXPECT_EQ(doc->cellText(1, 1, 1), "nový");
    EXPECT_EQ(doc->cellText(1, 2, 1), "A");

    testing::TempDir dir;
    doc->saveAs(dir.file("r.docx"));
    std::string xml = unzipPart(dir.file("r.docx"), "word/document.xml");
    // Every row keeps the cells' borders; the inserted row keeps the bold formatting.
    size_t borders = 0;
    for (size_t p = xml.find("<w:tcBorders>"); p != std::string::npos; p = xml.find("<w:tcBorders>", p + 1))
        ++borders;
    EXPECT_EQ(borders, 8u);
    EXPECT_NE(xml.find("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">nový</w:t></w:r>"),
              std::string::npos);
}

TEST(DocxDocument, ABookmarkTakesTheTextInItsRunsFormatting) {
    auto doc = DocxDocument::create(smallDocument());
    EXPECT_TRUE(doc->hasBookmark("Nazev"));
    EXPECT_FALSE(doc->hasBookmark("Jiny"));
    doc->setBookmarkText("Nazev", "LHC Horka");
    EXPECT_NE(doc->plainText().find("Celek: LHC Horka\n"), std::string::npos) << doc->plainText();
    testing::TempDir dir;
    doc->saveAs(dir.file("b.docx"));
    EXPECT_NE(unzipPart(dir.file("b.docx"), "word/document.xml")
                  .find("<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">LHC Horka</w:t></w:r>"),
              std::string::npos);
}

TEST(DocxDocument, AnAppendedDocumentFollowsASectionBreakAndKeepsItsPageLayout) {
    auto portrait = DocxDocument::create(smallDocument());
    auto landscape = DocxDocument::create(smallDocument(" w:orient=\"landscape\""));
    landscape->setCellText(1, 1, 1, "druhý");
    portrait->appendDocument(*landscape);
    EXPECT_EQ(portrait->tableCount(), 2);
    EXPECT_EQ(portrait->cellText(2, 1, 1), "druhý");
    testing::TempDir dir;
    portrait->saveAs(dir.file("m.docx"));
    std::string xml = unzipPart(dir.file("m.docx"), "word/document.xml");
    // The first part ends with its own (portrait) section; the last section is the appended one's.
    size_t breakAt = xml.find("<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:pPr></w:p>");
    ASSERT_NE(breakAt, std::string::npos) << xml;
    EXPECT_LT(breakAt, xml.find("druhý"));
    EXPECT_NE(xml.find("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\" w:orient=\"landscape\"/></w:sectPr></w:body>"),
              std::string::npos);
}

TEST(DocxDocument, FailuresNameTheFileAndWhatIsMissing) {
    testing::TempDir dir;
    std::string path = dir.file("x.docx");
    DocxDocument::create(smallDocument())->saveAs(path);
    auto doc = DocxDocument::open(path);
    std::string notZip = dir.write("poskozeny.docx", "není to zip");
    struct Case {
        std::function<void()> action;
        std::string message;
    } cases[] = {
        {[&] { doc->setCellText(3, 1, 1, "x"); }, "Dokument " + path + ": tabulka 3 neexistuje."},
        {[&] { doc->setCellText(1, 3, 1, "x"); }, "Dokument " + path + ": tabulka 1 nemá řádek 3."},
        {[&] { doc->cellText(1, 2, 3); }, "Dokument " + path + ": tabulka 1 nemá buňku (2, 3)."},
        {[&] { doc->setBookmarkText("Jiny", "x"); }, "Dokument " + path + ": záložka \"Jiny\" neexistuje."},
        {[&] { DocxDocument::open(dir.file("chybi.docx")); }, "Dokument " + dir.file("chybi.docx") + ": soubor neexistuje."},
        {[&] { DocxDocument::open(notZip); }, "Dokument " + notZip + ": soubor nelze otevřít jako dokument."},
        {[&] { doc->saveAs(dir.file("neni/y.docx")); }, "Dokument " + dir.file("neni/y.docx") + ": soubor nelze zapsat."},
    };
    for (const Case& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << "no error, expected: " << c.message;
        } catch (const DocxError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

} // namespace
} // namespace ruxa

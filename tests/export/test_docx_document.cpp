/*
 * Checks the docx document layer by making a document, changing it through the layer's calls,
 * saving it, and reading the saved package back. Two kinds of input feed the tests: a one-table
 * document built from a string, and full packages written part by part with headers, pictures,
 * styles and numbering. The reading back goes mostly through the helpers in docx_reading.h, which
 * use libzip and pugixml directly, so a mistake made alike in the layer's writing and reading
 * still shows. Table, row and cell numbers are 1-based throughout. Each test works in its own
 * temporary folder, and the save test also injects a file fault that it must reset before it saves
 * again.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <pugixml.hpp>

#include "export/docx_document.h"
#include "export/docx_reading.h"
#include "fixtures/temp_dir.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"

namespace ruxa {
namespace {

using testing::cellOf;
using testing::unzipPart;
using testing::unzipTables;

// Leaves w:document and w:body open, so whoever appends to it must close both. It declares the
// prefix w alone, which the refusal test relies on when it looks for a stray xmlns:r in the saved
// target.
const char* const kHead =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";

// The run properties go where the cell's formatting can live: into the run when there is text,
// into the paragraph mark when there is none. The text is inserted unescaped, so it must not hold
// XML special characters.
std::string bordered(const std::string& text, const std::string& rPr = "") {
    return "<w:tc><w:tcPr><w:tcBorders><w:top w:val=\"single\"/></w:tcBorders></w:tcPr><w:p>" +
           (text.empty() ? "<w:pPr>" + rPr + "</w:pPr>" : "<w:r>" + rPr + "<w:t>" + text + "</w:t></w:r>") +
           "</w:p></w:tc>";
}

// One table of two rows: a bold "A" and "B" above an empty cell and one whose mark is 8 pt.
std::string smallDocument(const char* orientation = "") {
    // The orientation is pasted straight after the w:h attribute, so a value needs its own leading
    // space, as in " w:orient=\"landscape\"". The bookmark encloses just the italic run, which
    // leaves "Celek: " outside what a bookmark replacement may touch.
    return std::string(kHead) + "<w:p><w:r><w:t>Nadpis</w:t></w:r></w:p><w:tbl>" + "<w:tr>" +
           bordered("A", "<w:rPr><w:b/></w:rPr>") + bordered("B") + "</w:tr><w:tr>" + bordered("") +
           bordered("", "<w:rPr><w:sz w:val=\"16\"/></w:rPr>") + "</w:tr></w:tbl>" +
           "<w:p><w:r><w:t>Celek: </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"Nazev\"/>"
           "<w:r><w:rPr><w:i/></w:rPr><w:t>staré</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>" +
           "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"" + orientation +
           "/></w:sectPr></w:body></w:document>";
}

// Three kinds of target cell are filled: one with a formatted run, one with formatting on its
// paragraph mark alone, and one with no formatting. The neighbour "B" must stay as it was.
TEST(DocxDocument, CellTextsKeepTheirFormattingAndLineBreaksThroughSaving) {
    testing::TempDir dir;
    auto doc = DocxDocument::create(smallDocument());
    // The line end is \r\n here and must come back as a single break. The two spaces that start
    // the second line would be open to trimming by a reader without xml:space="preserve".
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
    // Cell (2, 2) had no run to copy from, so the size 16, counted in half-points, can come only
    // from its paragraph mark.
    EXPECT_NE(xml.find("<w:r><w:rPr><w:sz w:val=\"16\"/></w:rPr><w:t xml:space=\"preserve\">1 245,30"),
              std::string::npos);
    // The package opens again with our layer, content types first.
    auto again = DocxDocument::open(path);
    EXPECT_EQ(again->cellText(1, 1, 1), "Les hospodářský\n  a zvl. určení");
    // The document was created from the main part's XML alone, so the content types and the styles
    // part have to be supplied by the layer.
    EXPECT_FALSE(unzipPart(path, "[Content_Types].xml").empty());
    EXPECT_FALSE(unzipPart(path, "word/styles.xml").empty());
}

// The rows run through these states, by first cell: "A", "" at the start; "", "", "A", "" after
// the insertion; "nový", "", "A", "", "A" after the copy; "nový", "A", "", "A" after the deletion.
TEST(DocxDocument, RowsAreInsertedAsEmptyCopiesCopiedWithTextsAndDeleted) {
    auto doc = DocxDocument::create(smallDocument());
    // Arguments are the table, the row to insert above, and the number of rows. The old row 1
    // becomes row 3, and its cells serve as the pattern for the new ones without their texts.
    doc->insertRowsAbove(1, 1, 2);
    ASSERT_EQ(doc->rowCount(1), 4);
    EXPECT_EQ(doc->cellText(1, 1, 1), "");
    EXPECT_EQ(doc->cellText(1, 2, 2), "");
    EXPECT_EQ(doc->cellText(1, 3, 1), "A");
    doc->setCellText(1, 1, 1, "nový");
    // Row 3 is copied to stand at position 5, one past the last of the 4 rows, which is how a copy
    // at the end is asked for.
    doc->copyRow(1, 3, 5); // appended at the end
    ASSERT_EQ(doc->rowCount(1), 5);
    EXPECT_EQ(doc->cellText(1, 5, 1), "A");
    // Deleting moves the later rows up by one, so "A" goes from row 3 to row 2.
    doc->deleteRow(1, 2);
    ASSERT_EQ(doc->rowCount(1), 4);
    EXPECT_EQ(doc->cellText(1, 1, 1), "nový");
    EXPECT_EQ(doc->cellText(1, 2, 1), "A");

    testing::TempDir dir;
    doc->saveAs(dir.file("r.docx"));
    std::string xml = unzipPart(dir.file("r.docx"), "word/document.xml");
    // Every row keeps the cells' borders; the inserted row keeps the bold formatting.
    size_t borders = 0;
    // Searching on from p + 1 steps past the start of the match just counted, so each opening tag
    // counts once.
    for (size_t p = xml.find("<w:tcBorders>"); p != std::string::npos; p = xml.find("<w:tcBorders>", p + 1))
        ++borders;
    // Four rows of two cells give 8. A copied or inserted row that lost its cell properties would
    // lower the count.
    EXPECT_EQ(borders, 8u);
    EXPECT_NE(xml.find("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">nový</w:t></w:r>"),
              std::string::npos);
}

// The bookmark's old run is italic while the label before it is not, so the saved XML shows which
// run the new text took its formatting from.
TEST(DocxDocument, ABookmarkTakesTheTextInItsRunsFormatting) {
    auto doc = DocxDocument::create(smallDocument());
    EXPECT_TRUE(doc->hasBookmark("Nazev"));
    EXPECT_FALSE(doc->hasBookmark("Jiny"));
    doc->setBookmarkText("Nazev", "LHC Horka");
    // The label and the new text must stand on one line with nothing of the old "staré" between
    // them; the line break stands for the end of the paragraph.
    EXPECT_NE(doc->plainText().find("Celek: LHC Horka\n"), std::string::npos) << doc->plainText();
    testing::TempDir dir;
    doc->saveAs(dir.file("b.docx"));
    EXPECT_NE(unzipPart(dir.file("b.docx"), "word/document.xml")
                  .find("<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">LHC Horka</w:t></w:r>"),
              std::string::npos);
}

// The two inputs differ in page orientation and in one cell text, and these two marks tell below
// which half of the merged file came from which document.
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
    size_t breakAt =
        xml.find("<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:pPr></w:p>");
    // In WordprocessingML a section other than the last keeps its properties in the paragraph that
    // ends it. The first document's w:sectPr must therefore move from the end of the body into a
    // paragraph of its own, ahead of the appended content.
    ASSERT_NE(breakAt, std::string::npos) << xml;
    EXPECT_LT(breakAt, xml.find("druhý"));
    // The closing body tag is part of the searched text, so the landscape properties must be the
    // body's last element and not inside a paragraph.
    EXPECT_NE(
        xml.find(
            "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\" w:orient=\"landscape\"/></w:sectPr></w:body>"),
        std::string::npos);
}

// A package as a word processor saves an edited template: a header with a picture, the picture
// again in the body beside a logo and a hyperlink, a style based on another, a numbered
// paragraph and a table. Two such packages use the same part names with other contents.
const char* const kEditedNs =
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")";

// The id is a relation id, looked up in the relations of the part the picture stands in. The same
// image1.png is therefore rId10 in the body and rId1 in the header. The part must declare the
// prefixes of kEditedNs.
std::string picture(const std::string& id) {
    return "<w:r><w:drawing><wp:inline><wp:extent cx=\"360000\" cy=\"360000\"/><wp:docPr id=\"1\" "
           "name=\"obr\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
           "picture\"><pic:pic><pic:nvPicPr><pic:cNvPr id=\"1\" name=\"obr\"/><pic:cNvPicPr/></pic:nvPicPr>"
           "<pic:blipFill><a:blip r:embed=\"" +
           id +
           "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
           "<a:ext cx=\"360000\" cy=\"360000\"/></a:xfrm><a:prstGeom prst=\"rect\"/></pic:spPr></pic:pic>"
           "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

// These bytes are the same in both packages, unlike image1.png, whose bytes carry the tag. That
// difference is what separates sharing a part from copying it under a new name. The hex escape
// ends before P, which is not a hex digit.
const std::string kLogo = "\x89PNG logo";

// The tag marks the contents, while part names, relation ids and list numbers stay equal, so
// packages "A" and "B" collide wherever a merge has to renumber or rename. It returns void because
// ASSERT_TRUE needs that; a failed assertion leaves this helper but not the calling test.
void writeEditedPackage(const std::string& path, const std::string& tag) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const std::string decl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    // The body refers to the heading style, list 1, both pictures, the link and the header, so
    // each kind of reference has to be followed in a merge. The empty paragraph after the table
    // keeps it from standing directly before the section properties, a place that joinedTables
    // reports.
    const std::string main =
        decl + "<w:document" + kEditedNs + "><w:body>" + "<w:p><w:pPr><w:pStyle w:val=\"Nadpis" + tag +
        "\"/></w:pPr><w:r><w:t>Nadpis " + tag + "</w:t></w:r></w:p>" +
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>bod " +
        tag + "</w:t></w:r></w:p>" + "<w:p>" + picture("rId10") + picture("rId13") +
        "<w:hyperlink r:id=\"rId11\"><w:r><w:t>odkaz</w:t></w:r></w:hyperlink></w:p>" +
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>tabulka " + tag +
        "</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>" +
        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId12\"/>"
        "<w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";
    // Here rId1 means the picture, while in the main part's relations rId1 means the styles.
    // Relation ids hold within one part, so a merge must not mix the two lists.
    const std::string header = decl + "<w:hdr" + kEditedNs + "><w:p><w:r><w:t>Záhlaví " + tag +
                               "</w:t></w:r></w:p><w:p>" + picture("rId1") + "</w:p></w:hdr>";
    // The body uses just the Nadpis style; the Zaklad style is reachable only through basedOn.
    // Normal has the same id in both packages.
    const std::string styles =
        decl +
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
        "w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Zaklad" +
        tag + "\"><w:name w:val=\"Zaklad " + tag +
        "\"/></w:style><w:style w:type=\"paragraph\" w:styleId=\"Nadpis" + tag +
        "\"><w:name w:val=\"Nadpis " + tag + "\"/><w:basedOn w:val=\"Zaklad" + tag +
        "\"/><w:rPr><w:b/></w:rPr></w:style></w:styles>";
    // Both packages number their definition 0 and their list 1, so the bullet text, which is the
    // tag, is the one sign of where a list came from.
    const std::string numbering =
        decl +
        "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/><w:lvlText "
        "w:val=\"" +
        tag +
        "\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId "
        "w:val=\"0\"/></w:num></w:numbering>";
    // The two pictures are addressed in both allowed ways: image1.png relative to the folder of
    // the main part, the logo by a path from the package root. The link is External, so no part
    // has to exist for it.
    const std::string rels =
        decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
        "<Relationship Id=\"rId1\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>" +
        "<Relationship Id=\"rId2\" Type=\"" + rel + "numbering\" Target=\"numbering.xml\"/>" +
        "<Relationship Id=\"rId10\" Type=\"" + rel + "image\" Target=\"media/image1.png\"/>" +
        "<Relationship Id=\"rId11\" Type=\"" + rel + "hyperlink\" Target=\"https://example.org/" + tag +
        "\" TargetMode=\"External\"/>" + "<Relationship Id=\"rId12\" Type=\"" + rel +
        "header\" Target=\"header1.xml\"/>" + "<Relationship Id=\"rId13\" Type=\"" + rel +
        "image\" Target=\"/word/media/logo.png\"/></Relationships>";
    const std::string headerRels =
        decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
        "<Relationship Id=\"rId1\" Type=\"" + rel + "image\" Target=\"media/image1.png\"/></Relationships>";
    const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    // Pictures get their type by extension. The xml default is generic, so the four
    // WordprocessingML parts state their own types in overrides.
    const std::string types =
        decl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">" +
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>" +
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"png\" "
        "ContentType=\"image/png\"/>" +
        "<Override PartName=\"/word/document.xml\" ContentType=\"" + wml + "document.main+xml\"/>" +
        "<Override PartName=\"/word/styles.xml\" ContentType=\"" + wml + "styles+xml\"/>" +
        "<Override PartName=\"/word/numbering.xml\" ContentType=\"" + wml + "numbering+xml\"/>" +
        "<Override PartName=\"/word/header1.xml\" ContentType=\"" + wml + "header+xml\"/></Types>";
    // The parts are added in this order, content types first. The commas inside the braces do not
    // split the macro's argument because they lie within the parentheses of the putParts call.
    ASSERT_TRUE(testing::putParts(
        path, {{"[Content_Types].xml", types},
               {"_rels/.rels", decl +
                                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                   "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                                   rel + "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
               {"word/document.xml", main},
               {"word/_rels/document.xml.rels", rels},
               {"word/header1.xml", header},
               {"word/_rels/header1.xml.rels", headerRels},
               {"word/styles.xml", styles},
               {"word/numbering.xml", numbering},
               {"word/media/image1.png", "\x89PNG obrázek " + tag},
               {"word/media/logo.png", kLogo}}));
}

// The main part's relations as id -> target, and the part a target names.
std::map<std::string, std::string> mainRelations(const std::string& path) {
    // A missing relations part reads as an empty string and gives an empty map, so the checks that
    // look up an id then fail on their contents.
    std::string xml = unzipPart(path, "word/_rels/document.xml.rels");
    pugi::xml_document d;
    d.load_buffer(xml.data(), xml.size());
    std::map<std::string, std::string> out;
    for (pugi::xml_node r : d.child("Relationships").children("Relationship"))
        out[r.attribute("Id").value()] = r.attribute("Target").value();
    return out;
}

std::string partOf(const std::string& target) {
    // For example "media/image1.png" becomes "word/media/image1.png", and "/word/media/logo.png"
    // becomes "word/media/logo.png". Steps such as ".." are not resolved. An empty target, which a
    // lookup of an unknown id yields, becomes "word/".
    return target[0] == '/' ? target.substr(1) : "word/" + target;
}

// The attribute values of the elements of that name in a part, in document order.
std::vector<std::string> valuesOf(const std::string& path, const char* part, const char* element,
                                  const char* attribute) {
    std::string xml = unzipPart(path, part);
    pugi::xml_document d;
    d.load_buffer(xml.data(), xml.size());
    std::vector<std::string> out;
    // The element is put behind "//" in an XPath, so it may be a short path:
    // "w:num/w:abstractNumId" takes that element only directly under w:num. An element without the
    // attribute adds an empty string and so still counts.
    for (pugi::xpath_node n : d.select_nodes((std::string("//") + element).c_str()))
        out.push_back(n.node().attribute(attribute).value());
    return out;
}

// Both packages use the same part names, relation ids and list numbers, so each check below
// follows a reference to its contents instead of trusting the id.
TEST(DocxDocument, AnAppendedDocumentBringsItsHeadersPicturesLinksStylesAndNumbering) {
    testing::TempDir dir;
    writeEditedPackage(dir.file("a.docx"), "A");
    writeEditedPackage(dir.file("b.docx"), "B");
    auto a = DocxDocument::open(dir.file("a.docx"));
    // The second document is a temporary that is gone when this statement ends, so the save below
    // must work from what the first one has taken over.
    a->appendDocument(*DocxDocument::open(dir.file("b.docx")));
    const std::string m = dir.file("m.docx");
    a->saveAs(m);
    EXPECT_EQ(testing::brokenReferences(m), std::vector<std::string>{});
    EXPECT_EQ(cellOf(unzipTables(m), 2, 1, 1), "tabulka B");

    std::map<std::string, std::string> rels = mainRelations(m);
    // Each section keeps its own header, each header and body its own picture.
    std::vector<std::string> headers = valuesOf(m, "word/document.xml", "w:headerReference", "r:id");
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_NE(unzipPart(m, partOf(rels[headers[0]]).c_str()).find("Záhlaví A"), std::string::npos);
    const std::string headerB = partOf(rels[headers[1]]);
    // The name header1.xml is already taken by A's header, so B's gets the suffix _2 before its
    // extension.
    EXPECT_EQ(headerB, "word/header1_2.xml");
    EXPECT_NE(unzipPart(m, headerB.c_str()).find("Záhlaví B"), std::string::npos);
    std::vector<std::string> pictures = valuesOf(m, "word/document.xml", "a:blip", "r:embed");
    // In document order these are A's image, A's logo, B's image and B's logo. The header pictures
    // are not among them, as they lie in their own parts.
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_EQ(unzipPart(m, partOf(rels[pictures[0]]).c_str()), "\x89PNG obrázek A");
    EXPECT_EQ(unzipPart(m, partOf(rels[pictures[2]]).c_str()), "\x89PNG obrázek B");
    // B's header needs its own relations part under the new name, and the target in it must follow
    // the picture's new name, or the header would show A's picture.
    EXPECT_NE(unzipPart(m, "word/_rels/header1_2.xml.rels").find("Target=\"media/image1_2.png\""),
              std::string::npos);
    // The picture of B's header and body is copied once; the logo both have alike is shared.
    std::vector<std::string> names = testing::partNames(m);
    EXPECT_EQ(std::count(names.begin(), names.end(), "word/media/image1_2.png"), 1);
    // B's logo has the same name and the same bytes as A's, so its relation leads to the part
    // already there.
    EXPECT_EQ(partOf(rels[pictures[3]]), "word/media/logo.png");
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.find("logo") != std::string::npos; }),
              1);
    std::vector<std::string> links = valuesOf(m, "word/document.xml", "w:hyperlink", "r:id");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(rels[links[1]], "https://example.org/B");

    // B's heading style and the style it is based on join A's styles once each.
    std::vector<std::string> styles = valuesOf(m, "word/styles.xml", "w:style", "w:styleId");
    // The style the paragraph uses comes first and its base after it, the reverse of their order
    // in B. Normal is already present and is not added again.
    EXPECT_EQ(styles, (std::vector<std::string>{"Normal", "ZakladA", "NadpisA", "NadpisB", "ZakladB"}));
    // B's list is appended under new numbers and its paragraph follows it.
    EXPECT_EQ(valuesOf(m, "word/numbering.xml", "w:num", "w:numId"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(valuesOf(m, "word/numbering.xml", "w:lvlText", "w:val"), (std::vector<std::string>{"A", "B"}));
    // B's list 2 must point to definition 1. Left at 0 it would show A's bullet.
    EXPECT_EQ(valuesOf(m, "word/numbering.xml", "w:num/w:abstractNumId", "w:val"),
              (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(valuesOf(m, "word/document.xml", "w:numId", "w:val"), (std::vector<std::string>{"1", "2"}));
}

// A document whose body cannot come along whole is refused and the merged one stays as it was.
TEST(DocxDocument, AnAppendedDocumentWithFootnotesOrADanglingReferenceIsRefused) {
    testing::TempDir dir;
    auto target = DocxDocument::create(smallDocument());
    const std::string before = target->plainText();
    // Each body holds one thing the merge must refuse: a footnote reference, the start of a
    // comment range, and a link whose rId99 has no relation.
    struct Case {
        const char* body;
        const char* message;
    } cases[] = {
        {"<w:p><w:r><w:t>text</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>",
         "poznámky pod čarou, vysvětlivky a komentáře nelze převzít do spojeného dokumentu; odstraňte je ze "
         "šablony."},
        {"<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>text</w:t></w:r></w:p>",
         "poznámky pod čarou, vysvětlivky a komentáře nelze převzít do spojeného dokumentu; odstraňte je ze "
         "šablony."},
        {"<w:p><w:hyperlink r:id=\"rId99\"><w:r><w:t>text</w:t></w:r></w:hyperlink></w:p>",
         "odkaz \"rId99\" nemá v dokumentu svůj vztah."},
    };
    for (const Case& c : cases) {
        // The same file name serves each round, so the save replaces the document of the round
        // before.
        const std::string path = dir.file("odmitnuty.docx");
        // The table ahead of the refused content would raise the target's table count from 1 to 2
        // if the body were taken over piece by piece before the refusal.
        DocxDocument::create(std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") +
                             "<w:document" + kEditedNs +
                             "><w:body><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>" + c.body +
                             "</w:body></w:document>")
            ->saveAs(path);
        try {
            target->appendDocument(*DocxDocument::open(path));
            ADD_FAILURE() << "no error for " << c.body;
        } catch (const DocxError& e) {
            // The message names the appended document, not the target it was meant for.
            EXPECT_EQ(e.what(), "Dokument " + path + ": " + c.message);
        }
        EXPECT_EQ(target->tableCount(), 1);
        EXPECT_EQ(target->plainText(), before);
        target->saveAs(dir.file("cil.docx"));
        EXPECT_EQ(testing::brokenReferences(dir.file("cil.docx")), std::vector<std::string>{});
        // The target declares only the prefix w, so xmlns:r in its root would be a trace of the
        // refused document.
        EXPECT_EQ(unzipPart(dir.file("cil.docx"), "word/document.xml").find("xmlns:r"), std::string::npos);
    }
}

// A save replaces the document only once the new one is whole: a save that fails leaves the old
// bytes, and what a killed writer left beside the document goes with the next save, whatever case
// the folder is spelt in.
TEST(DocxDocument, ASaveReplacesTheDocumentOnlyWhenItIsWholeAndTidiesAKilledWritersTemporary) {
    testing::TempDir dir;
    const std::string path = dir.file("Slozka/x.docx");
    // Saving does not create folders: the last case of the failures test expects ENOENT for a
    // missing one.
    std::filesystem::create_directories(dir.file("Slozka"));
    DocxDocument::create(smallDocument())->saveAs(path);
    const std::string before = readFile(path);
    // Stands for a half-written temporary: the document's name followed by .tmp- and six
    // characters.
    dir.write("Slozka/x.docx.tmp-Ab12Cd", "half");
    auto doc = DocxDocument::open(path);
    doc->setCellText(1, 1, 1, "nový");
    // The first rename from here on fails with ENOSPC, so the save breaks off at the step that
    // would have put the new document in place.
    file_faults::failNth(file_faults::Op::Rename, 1, ENOSPC);
    EXPECT_THROW(doc->saveAs(dir.file("SLOZKA/x.docx")), FileError);
    // The fault is cleared here so that the second save below runs without it.
    file_faults::reset();
    EXPECT_EQ(readFile(path), before);
    // Neither the planted temporary nor one of the failed save itself may remain.
    EXPECT_EQ(listFolder(dir.file("Slozka")), std::vector<std::string>{"x.docx"});
    doc->saveAs(dir.file("SLOZKA/x.docx"));
    // Reading through the first spelling shows that the save under SLOZKA replaced this very
    // document and did not make a second one.
    EXPECT_EQ(DocxDocument::open(path)->cellText(1, 1, 1), "nový");
}

TEST(DocxDocument, FailuresNameTheFileAndWhatIsMissing) {
    testing::TempDir dir;
    std::string path = dir.file("x.docx");
    DocxDocument::create(smallDocument())->saveAs(path);
    // The document is opened from the file so that the messages of its later failures can carry
    // this path.
    auto doc = DocxDocument::open(path);
    std::string notZip = dir.write("poskozeny.docx", "není to zip");
    // The actions run one after another on the same open document, which has one table of two rows
    // and two columns. Table 3, row 3 and cell (2, 3) therefore each miss at a different level,
    // and each level has its own message.
    struct Case {
        std::function<void()> action;
        std::string message;
    } cases[] = {
        {[&] { doc->setCellText(3, 1, 1, "x"); }, "Dokument " + path + ": tabulka 3 neexistuje."},
        {[&] { doc->setCellText(1, 3, 1, "x"); }, "Dokument " + path + ": tabulka 1 nemá řádek 3."},
        {[&] { doc->cellText(1, 2, 3); }, "Dokument " + path + ": tabulka 1 nemá buňku (2, 3)."},
        {[&] { doc->setBookmarkText("Jiny", "x"); }, "Dokument " + path + ": záložka \"Jiny\" neexistuje."},
        {[&] { DocxDocument::open(dir.file("chybi.docx")); },
         "Dokument " + dir.file("chybi.docx") + ": soubor neexistuje."},
        {[&] { DocxDocument::open(notZip); }, "Dokument " + notZip + ": soubor nelze otevřít jako dokument."},
        // A document that cannot be saved is told as every file the program writes, with the reason.
        {[&] { doc->saveAs(dir.file("neni/y.docx")); },
         fileWriteError(FileKind::File, dir.file("neni/y.docx"), ENOENT)},
    };
    for (const Case& c : cases) {
        try {
            c.action();
            // Reached only when the action did not throw. It records the failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error, expected: " << c.message;
        } catch (const std::runtime_error& e) {
            // Caught by the standard base class, because the failed save reports a general file
            // error while the other cases concern the document. The whole text is compared, path
            // included.
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

} // namespace
} // namespace ruxa

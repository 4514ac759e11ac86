// The generated document templates as a word processor lays them out: every word of a table cell
// with its slack (room for the borders and rounding) fits the cell less its margins, measured in
// the templates' font (Arial, here its metric twin Liberation Sans) at the cell's size and
// weight, so that no heading breaks inside a word.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "docx_reading.h"
#include "platform/text.h"
#include "templates/template_builder.h"

namespace ruxa {
namespace {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "test_export_forms";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// A word's width in twentieths of a point at `halfPoints`.
double wordWidth(const QString& word, bool bold, int halfPoints) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(1000); // an em of 1000 pixels: the advances in thousandths of an em
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).horizontalAdvance(word) / 1000.0 * halfPoints / 2.0 * 20.0;
}

int intAttribute(pugi::xml_node n, const char* name, int fallback) {
    const pugi::xml_attribute a = n.attribute(name);
    return a ? a.as_int() : fallback;
}

TEST(Templates, EveryWordOfACellFitsTheCellWithItsSlack) {
    ensureApplication();
    QFont probe(QStringLiteral("Liberation Sans"));
    ASSERT_EQ(QFontInfo(probe).family(), QStringLiteral("Liberation Sans"));
    int templates = 0, words = 0;
    for (const auto& e : std::filesystem::directory_iterator(RUXA_TEMPLATE_DIR)) {
        if (e.path().extension() != ".docx") continue;
        const std::string file = e.path().filename().string();
        ++templates;
        EXPECT_NE(testing::unzipPart(e.path().string(), "word/styles.xml").find("w:ascii=\"Arial\""),
                  std::string::npos)
            << file;
        const std::string xml = testing::unzipPart(e.path().string(), "word/document.xml");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(xml.data(), xml.size())) << file;
        for (pugi::xpath_node tbl : doc.select_nodes("//w:tbl")) {
            const pugi::xml_node margins = tbl.node().child("w:tblPr").child("w:tblCellMar");
            ASSERT_TRUE(margins) << file;
            const int sides = intAttribute(margins.child("w:left"), "w:w", 0) +
                              intAttribute(margins.child("w:right"), "w:w", 0);
            for (pugi::xpath_node tc : tbl.node().select_nodes(".//w:tc")) {
                const int width = intAttribute(tc.node().child("w:tcPr").child("w:tcW"), "w:w", 0);
                for (pugi::xpath_node r : tc.node().select_nodes(".//w:r")) {
                    const pugi::xml_node props = r.node().child("w:rPr");
                    const bool bold = static_cast<bool>(props.child("w:b"));
                    const int size = intAttribute(props.child("w:sz"), "w:val", 20);
                    std::string text;
                    testing::collectText(r.node(), text);
                    for (const std::string& word : splitString(text, ' ')) {
                        for (const std::string& line : splitString(word, '\n')) {
                            if (line.empty()) continue;
                            ++words;
                            const double need = wordWidth(QString::fromStdString(line), bold, size);
                            EXPECT_LE(need + templates::wordSlack(static_cast<int>(std::ceil(need))),
                                      width - sides)
                                << file << ": \"" << line << "\" in a cell of " << width;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(templates, 19);
    EXPECT_GT(words, 500);
}

} // namespace
} // namespace ruxa

#pragma once
// Pages as data turned into text: one line per drawing step (the golden dumps beside the
// fixtures), and the texts of one line of a page.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "support/golden_file.h"
#include "views/page_item.h"

namespace ruxa::testing {

// Positions with a decimal point.
inline std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

inline std::string describe(const PageItem& it) {
    std::ostringstream s;
    if (it.kind == PageItem::Text) {
        s << (it.vertical ? "V "
              : it.right  ? "R "
                          : "T ")
          << num(it.col) << " " << num(it.line) << " " << (it.bold ? "b" : "") << (it.italic ? "i" : "")
          << it.size << " '" << it.text << "'";
    } else {
        s << "L ";
        switch (it.pen) {
        case PenKind::OnePixel:
            s << "thin";
            break;
        case PenKind::Scaled2:
            s << "double";
            break;
        case PenKind::Scaled4:
            s << "heavy";
            break;
        case PenKind::DeviceThin:
            s << "device";
            break;
        case PenKind::Columns:
            s << "cols" << num(it.penColumns);
            break;
        case PenKind::TwoPixels:
            s << "two";
            break;
        }
        s << (it.dotted ? " dotted" : "");
        for (const auto& [c, l] : it.points) s << " " << num(c) << ";" << num(l);
    }
    return s.str();
}

// The texts on one line, "column:text" in drawing order.
inline std::string textsOn(const std::vector<PageItem>& items, double line) {
    std::string out;
    for (const PageItem& it : items)
        if (it.kind == PageItem::Text && it.line == line)
            out += (out.empty() ? "" : " | ") + num(it.col) + ":" + trim(it.text);
    return out;
}

// Compares the page's dump with the golden file of that name in tests/fixtures/results/;
// RUXA_UPDATE_GOLDEN=1 rewrites the file.
inline void expectGoldenPage(const std::vector<PageItem>& items, const std::string& name) {
    std::string dump;
    for (const PageItem& it : items) dump += describe(it) + "\n";
    EXPECT_TRUE(matchesGoldenFile(dump, std::string(RUXA_SOURCE_DIR) + "/tests/fixtures/results/" + name));
}

} // namespace ruxa::testing

#pragma once
// Collects the drawing steps of a page (PageItem) in drawing order: texts at a column and line,
// right-aligned or turned, and polylines with their pen.

#include <string>
#include <utility>
#include <vector>

#include "views/page_item.h"

namespace ruxa {

class PageBuilder {
public:
    std::vector<PageItem> items;

    PageItem& text(double col, double line, std::string s, int size = 10, bool bold = false,
                   bool vertical = false) {
        PageItem it;
        it.col = col;
        it.line = line;
        it.text = std::move(s);
        it.size = size;
        it.bold = bold;
        it.vertical = vertical;
        items.push_back(std::move(it));
        return items.back();
    }
    PageItem& rightText(double col, double line, std::string s, int size, bool bold) {
        PageItem& it = text(col, line, std::move(s), size, bold);
        it.right = true;
        return it;
    }
    PageItem& line(double c1, double l1, double c2, double l2, PenKind pen, bool dotted = false) {
        return poly({{c1, l1}, {c2, l2}}, pen, dotted);
    }
    PageItem& poly(std::vector<std::pair<double, double>> pts, PenKind pen, bool dotted = false) {
        PageItem it;
        it.kind = PageItem::Line;
        it.points = std::move(pts);
        it.pen = pen;
        it.dotted = dotted;
        items.push_back(std::move(it));
        return items.back();
    }
};

} // namespace ruxa

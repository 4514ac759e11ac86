#pragma once
// Paints a page given as texts and rulings in columns and lines (views/page_item.h) on any
// painter, through the form's page measure; and the table-1 page itself.

#include <vector>

#include "views/page_item.h"
#include "views/page_measure.h"
#include "views/table1_page.h"

class QPainter;

namespace ruxa {

// Texts in `fontName` at their sizes (vertical ones turned by 90 degrees), lines with the pens of
// their kind; the measure must already be set for this painter.
void PaintPageItems(QPainter& canvas, const TTableMeasure& measure, const std::vector<PageItem>& items,
                    const char* fontName = "Arial");

// The table-1 page: "Courier New" 10 sets the measure and the line scale, margins 0.9 and 1.0
// inch, lines at 0.9 of the font height, every text in "Arial".
void PaintTable1(QPainter& canvas, TTableMeasure& measure, const Table1Data& data,
                 const Table1Captions& captions);

} // namespace ruxa

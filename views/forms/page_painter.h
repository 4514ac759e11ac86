#pragma once
// Paints a page given as texts and rulings in columns and lines (views/page_item.h) on any
// painter, through the form's page measure.

#include <vector>

#include "views/page_item.h"
#include "views/page_measure.h"

class QPainter;

namespace ruxa {

// Texts in `fontName` at their sizes (vertical ones turned by 90 degrees), lines with the pens of
// their kind; the measure must already be set for this painter.
void PaintPageItems(QPainter& canvas, const TTableMeasure& measure, const std::vector<PageItem>& items,
                    const char* fontName = "Arial");

} // namespace ruxa

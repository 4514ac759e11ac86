/*
 * Paints a list of page items in their given order, turning columns and lines into pixels through
 * the measure. A text gets its own font and one of three ways of output; anything else becomes a
 * polyline with a pen built for it.
 */
#include "views/forms/page_painter.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include "platform/format.h"
#include "views/forms/canvas_text.h"

namespace ruxa {

void PaintPageItems(QPainter& canvas, const TTableMeasure& m, const std::vector<PageItem>& items,
                    const char* fontName) {
    for (const PageItem& it : items) {
        if (it.kind == PageItem::Text) {
            SetCanvasFont(canvas, fontName, it.size, it.bold);
            if (it.italic) {
                QFont f = canvas.font();
                f.setItalic(true);
                canvas.setFont(f);
            }
            const int32_t x = m.XCol(it.col), y = m.YRow(it.line);
            // Vertical is tested first, so a text marked both vertical and right is turned, not
            // right-aligned.
            if (it.vertical)
                TextOutAngle(canvas, x, y, 900, it.text);
            else if (it.right)
                TextOutRight(canvas, x, y, it.text);
            else
                TextOut(canvas, x, y, it.text);
            continue;
        }
        QPen pen(Qt::black);
        switch (it.pen) {
        case PenKind::OnePixel:
            SetPenOnePixel(pen);
            break;
        case PenKind::Scaled2:
            SetPenScaled2(pen);
            break;
        case PenKind::Scaled4:
            SetPenScaled4(pen);
            break;
        case PenKind::DeviceThin:
            // The width follows the resolution: 600 pixels per inch give 4.8, rounded to 5, and 96
            // give 1.
            pen.setWidth(static_cast<int>(roundHalfEvenInt(CanvasPixelsPerInch(canvas) / 125.0)));
            break;
        case PenKind::Columns:
            // A difference of two positions, so the offset of column 0 drops out.
            pen.setWidth(m.XCol(it.penColumns) - m.XCol(0));
            break;
        case PenKind::TwoPixels:
            pen.setWidth(2);
            break;
        }
        pen.setStyle(it.dotted ? Qt::DotLine : Qt::SolidLine);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        canvas.setPen(pen);
        QPolygon poly;
        for (const auto& [col, line] : it.points) poly << QPoint(m.XCol(col), m.YRow(line));
        canvas.drawPolyline(poly);
    }
}

} // namespace ruxa

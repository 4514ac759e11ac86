/*
 * Drawing and reading helpers for callbacks that paint a report with QPainter: the font and page
 * measure a header starts with, black rules whose thickness is given in inches, text widths in
 * pixels, and typed reads of the query's current record. Nothing is kept between calls; each
 * function works on the canvas, measure or table passed to it.
 */
#include "views/forms/report_canvas_kit.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <functional>

#include "platform/text.h"
#include "views/forms/canvas_text.h"

namespace ruxa::report_kit {

void StartHeader(QPainter& c, TOMira& m) {
    SetCanvasFont(c, "Arial", 10);
    // The metrics are read after the font is set; a later SetFont leaves m as it is.
    m.InitFromCanvas(MetricsOf(c));
    m.SetMargins(0, 0);
}

void SetFont(QPainter& c, int size, bool bold, bool underline) {
    SetCanvasFont(c, "Arial", size, bold);
    if (underline) {
        QFont f = c.font();
        f.setUnderline(true);
        c.setFont(f);
    }
}

namespace {
void withPen(QPainter& c, const TOMira& m, double penInches, const std::function<void()>& draw) {
    const QPen saved = c.pen();
    QPen pen(Qt::black);
    // At least one pixel: Qt takes width 0 as a cosmetic pen that ignores scaling.
    pen.setWidth(std::max(1, m.Inches(penInches)));
    // Flat caps end the rule at its end points; Qt's default square cap would add half the pen
    // width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    c.setPen(pen);
    draw();
    c.setPen(saved);
}
} // namespace

void HRule(QPainter& c, const TOMira& m, int32_t x1, int32_t x2, int32_t y, double penInches) {
    withPen(c, m, penInches, [&] { c.drawLine(x1, y, x2, y); });
}

void VRule(QPainter& c, const TOMira& m, int32_t x, int32_t y1, int32_t y2, double penInches) {
    withPen(c, m, penInches, [&] { c.drawLine(x, y1, x, y2); });
}

int32_t W(QPainter& c, const std::string& text, double factor) {
    return roundPixel(TextWidth(c, text) * factor);
}

std::string Str(db::Table& q, const char* name) {
    db::Field f = q.field(name);
    return f.isNull() ? std::string() : f.asString();
}

double Num(db::Table& q, const char* name) {
    return q.field(name).asFloat();
}

int32_t Int(db::Table& q, const char* name) {
    return static_cast<int32_t>(q.field(name).asInteger());
}

std::string OptStr(db::Table& q, const char* name) {
    return q.hasField(name) ? Str(q, name) : std::string();
}

double OptNum(db::Table& q, const char* name) {
    return q.hasField(name) ? Num(q, name) : 0.0;
}

bool Blank(db::Table& q, const char* name) {
    return trim(Str(q, name)).empty();
}

} // namespace ruxa::report_kit

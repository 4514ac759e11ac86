/*
 * Turns inches, character columns and text lines into whole device pixels. Canvas metrics must be
 * taken before the margins are set, since SetMargins multiplies by the stored resolution.
 */
#include "views/page_measure.h"

#include <cmath>
#include <limits>

#include "platform/format.h"
#include "state/shell_state.h"

namespace ruxa {

// NaN gives 0 and values outside the 32-bit range stop at its ends, as casting them would be
// undefined; 2.5 gives 2 and 3.5 gives 4.
int32_t roundPixel(double v) {
    double r = roundHalfEven(v);
    if (std::isnan(r)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r < lo ? lo : r > hi ? hi : r);
}

void TOMira::InitFromCanvas(const CanvasMetrics& m) {
    CharWidth = m.charWidth;
    LineHeight = std::fabs(m.fontHeight);
    PixelsPerInch = m.pixelsPerInch;
}

void TOMira::SetMargins(double Left, double Top) {
    LeftMargin = roundPixel(PixelsPerInch * Left);
    TopMargin = roundPixel(PixelsPerInch * Top);
}

int32_t TOMira::Inches(double Value) const {
    return roundPixel(PixelsPerInch * Value);
}
int32_t TOMira::X(double Value) const {
    return roundPixel(PixelsPerInch * Value + LeftMargin);
}
int32_t TOMira::Y(double Value) const {
    return roundPixel(PixelsPerInch * Value + TopMargin);
}
// Rounds once, after the sum: column 3 at 7.2 pixels with margin 10 is 31.6, giving 32.
int32_t TOMira::XCol(double Column) const {
    return roundPixel(Column * CharWidth + LeftMargin);
}
int32_t TOMira::YRow(double Line) const {
    return roundPixel(Line * LineHeight + TopMargin);
}

void TTableMeasure::InitMeasure(const CanvasMetrics& m) {
    InitFromCanvas(m);
    SetMargins(glo().PageMargins[0], glo().PageMargins[1]);
    XOffset = YOffset = 0;
}
// Hides the base's non-virtual XCol, so a call through a TOMira reference leaves the offset out.
int32_t TTableMeasure::XCol(double Column) const {
    return roundPixel(Column * CharWidth + LeftMargin + XOffset);
}
int32_t TTableMeasure::YRow(double Line) const {
    return roundPixel(Line * LineHeight + TopMargin + YOffset);
}

} // namespace ruxa

#pragma once
// The image a drawn view paints its page into: a white page of the given size in inches at the
// screen's resolution, which its fonts are sized for.

#include <QImage>

namespace ruxa {

int ScreenPixelsPerInch();
QImage NewPageImage(double widthInches, double heightInches);

} // namespace ruxa

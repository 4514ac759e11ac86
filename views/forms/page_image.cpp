/*
 * Makes blank white pages sized in inches at the primary screen's resolution, or at 96 pixels per
 * inch when there is no screen.
 */
#include "views/forms/page_image.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/format.h"

namespace ruxa {

int ScreenPixelsPerInch() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? static_cast<int>(roundHalfEvenInt(s->logicalDotsPerInchY())) : 96;
}

QImage NewPageImage(double widthInches, double heightInches) {
    const int ppi = ScreenPixelsPerInch();
    QImage image(static_cast<int>(roundHalfEvenInt(ppi * widthInches)),
                 static_cast<int>(roundHalfEvenInt(ppi * heightInches)), QImage::Format_RGB32);
    // An inch is 0.0254 metres: 96 pixels per inch become 3780 per metre.
    image.setDotsPerMeterX(static_cast<int>(roundHalfEvenInt(ppi / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    image.fill(Qt::white);
    return image;
}

} // namespace ruxa

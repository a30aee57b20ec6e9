/*
 * Builds the rounded-rectangle region used to mask windows and tells whether the current platform
 * shapes windows at all.
 */
#include "WindowShape.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>

namespace WindowShape {

QRegion Rounded(const QSize& size, int corner) {
    QPainterPath path;
    // addRoundedRect takes radii, so a corner of 20 gives radii of 10.
    path.addRoundedRect(QRectF(0, 0, size.width(), size.height()), corner / 2.0, corner / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

bool Supported() {
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

} // namespace WindowShape

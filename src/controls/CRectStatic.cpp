/*
 * Fills the control white and draws a 2-pixel error-coloured rounded frame inset by 3 pixels.
 */
#include "CRectStatic.h"

#include "Skin.h"

#include <QPainter>

CRectStatic::CRectStatic(QWidget* parent, int id) : CSkinControl(parent, id) {}

void CRectStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PreparePainter(painter);
    painter.setPen(QPen(Skin::kError, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 1, 1);
}

/*
 * Paints a rounded, filled frame with an optional left-aligned line of text. DrawFrame is static,
 * so other controls can draw the same frame in their own paint code.
 */
#include "CRoundBack.h"

#include "SkinFont.h"

#include <QPainter>

CRoundBack::CRoundBack(QWidget* parent, int id) : CSkinControl(parent, id) {}

void CRoundBack::SetColors(QRgb fill, QRgb border) {
    m_fill = fill;
    m_border = border;
    update();
}

void CRoundBack::SetBorderColor(QRgb border) {
    m_border = border;
    update();
}

void CRoundBack::SetBorder(int width, int radius) {
    // Negative widths and radii become 0; a width of 0 draws no border.
    m_nWidth = width < 0 ? 0 : width;
    m_nRadius = radius < 0 ? 0 : radius;
    update();
}

void CRoundBack::SetText(const QString& text, const QString& family, int pixelSize, QRgb color) {
    VQR_ASSERT_UI_THREAD();
    m_strText = text;
    Lettering().family = family;
    Lettering().pixelSize = pixelSize;
    Lettering().bold = false;
    Lettering().color = color;
    // The text counts as present from the first call on, even when it is empty, and this changes
    // the control's accessibility role.
    m_bHasText = true;
    update();
}

void CRoundBack::DrawFrame(QPainter& painter, const QRectF& box, QRgb fill, QRgb border, int width,
                           int radius) {
    // The border lies inside the box, so a frame never spills over its neighbours.
    const qreal half = width / 2.0;
    // The shape is inset by half the pen width, so the stroke ends exactly at the box edge.
    const QRectF shape = box.adjusted(half, half, -half, -half);
    // The corner radius shrinks by the same half width, so the stroke's outer edge keeps the
    // requested radius: width 1 and radius 3 draw a path with radius 2.5.
    const qreal r = std::max<qreal>(0, radius - half);
    painter.save();
    painter.setBrush(QColor::fromRgba(fill));
    if (width > 0)
        painter.setPen(QPen(QColor::fromRgba(border), width));
    else
        painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(shape, r, r);
    painter.restore();
}

void CRoundBack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    DrawFrame(painter, rect(), m_fill, m_border, m_nWidth, m_nRadius);
    if (!m_bHasText) return;
    painter.setFont(Lettering().Font());
    painter.setPen(QColor::fromRgba(Lettering().color));
    painter.drawText(rect().adjusted(5, 0, -5, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_strText);
}

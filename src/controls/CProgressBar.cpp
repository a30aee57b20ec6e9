/*
 * Keeps a percentage in 0..100 and paints it as a filled part of a rounded track. Each change
 * triggers a repaint and a ValueChanged notice to screen readers.
 */
#include "CProgressBar.h"

#include "Skin.h"
#include "SkinAccessible.h"

#include <QPainter>

CProgressBar::CProgressBar(QWidget* parent, int id) : CSkinControl(parent, id) {}

void CProgressBar::SetValue(int percent) {
    VQR_ASSERT_UI_THREAD();
    const int value = std::clamp(percent, 0, 100);
    // A value that is unchanged after clamping causes neither a repaint nor an accessibility
    // event.
    if (value == m_nValue) return;
    m_nValue = value;
    update();
    SkinAccessible::Notify(this, QAccessible::ValueChanged);
}

void CProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Skin::kLine);
    painter.drawRoundedRect(track, radius, radius);
    if (m_nValue <= 0) return;
    // Never narrower than its own rounded ends, so 1 % still shows as a dot.
    const qreal w = std::max(track.height(), track.width() * m_nValue / 100.0);
    painter.setBrush(Skin::kAccent);
    painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(w, track.height())), radius, radius);
}

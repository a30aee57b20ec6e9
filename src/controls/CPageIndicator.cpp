/*
 * Paints a row of step dots, the first filledCount of them filled and the rest drawn as rings, and
 * reports the filled count out of the total to screen readers. The dot positions from DotRect
 * drive both the painting and the size hint.
 */
#include "CPageIndicator.h"

#include "Skin.h"

#include <QPainter>

#include <algorithm>

CPageIndicator::CPageIndicator(QWidget* parent, int id) : CSkinControl(parent, id) {}

void CPageIndicator::SetSteps(int dotCount, int filledCount) {
    VQR_ASSERT_UI_THREAD();
    m_nDotCount = dotCount;
    m_nFilledCount = filledCount;
    update();
}

QString CPageIndicator::ReaderName() const {
    // The filled count is clamped into 0..dotCount for reading, so 8 of 6 is read as "6 / 6". A
    // count above the total still fills every dot when painted.
    return QStringLiteral("%1 / %2").arg(std::clamp(m_nFilledCount, 0, m_nDotCount)).arg(m_nDotCount);
}

void CPageIndicator::SetDotGeometry(int radius, int gap) {
    m_nRadius = std::max(0, radius);
    m_nGap = std::max(0, gap);
    update();
}

QRectF CPageIndicator::DotRect(int i) const {
    const qreal d = 2.0 * m_nRadius;
    // Dots are a diameter plus the gap apart: with radius 5 and gap 10, dot 2 starts at x = 40.
    return {i * (d + m_nGap), 0, d, d};
}

QSize CPageIndicator::sizeHint() const {
    if (m_nDotCount < 1) return {0, 0};
    const QRectF last = DotRect(m_nDotCount - 1);
    // With 3 dots of radius 5 and gap 10, the last dot's right edge is 50, so the hint is 51 by
    // 11.
    return {int(last.right()) + 1, int(last.bottom()) + 1};
}

void CPageIndicator::paintEvent(QPaintEvent*) {
    if (m_nDotCount < 1) return;
    QPainter painter(this);
    PreparePainter(painter);
    for (int i = 0; i < m_nDotCount; ++i) {
        const QRectF dot = DotRect(i);
        if (i < m_nFilledCount) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Skin::kDot);
            painter.drawEllipse(dot);
        } else {
            // The ring lies inside the dot's square, thick enough to read as a step.
            painter.setPen(QPen(Skin::kDotRing, 1.5));
            painter.setBrush(Qt::white);
            // The 0.75 inset is half the 1.5 pen width, which keeps the ring's stroke inside the
            // dot's square.
            painter.drawEllipse(dot.adjusted(0.75, 0.75, -0.75, -0.75));
        }
    }
}

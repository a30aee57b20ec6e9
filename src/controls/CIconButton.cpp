/*
 * Paints a button face with its state picture, at the picture's own size, beside the caption,
 * either centred as a pair or starting at the left edge.
 */
#include "CIconButton.h"

#include <QFontMetricsF>
#include <QPainter>

CIconButton::CIconButton(QWidget* parent, int id) : CDirivButton(parent, id) {
    // A caption-only style by default, so DrawFace paints no gradient background unless another
    // style is set.
    SetStyle(kStyleCaptionOnly);
}

void CIconButton::SetContentLeft(bool left) {
    m_bLeft = left;
    update();
}

// The 8-pixel gap counts only when there is an icon. The caption width is capped to the room left
// over. Example: a 200-wide button with a 24-pixel icon and a 100-pixel caption starts at (200 -
// 32 - 100) / 2 = 34. The text box covers all of that room, so a long caption wraps.
void CIconButton::DrawFace(QPainter& painter, int state) {
    if (Style() == kStyleGradient) DrawBackground(painter, state, rect());
    qreal opacity = 1.0;
    const QImage& icon = StateImage(state, &opacity);
    const QSizeF iconSize = icon.isNull() ? QSizeF() : icon.deviceIndependentSize();
    const qreal iconWidth = iconSize.width() > 0 ? iconSize.width() + kIconGap : 0;

    const QFont font = CaptionFont();
    const QFontMetricsF fm(font);
    const qreal room = std::max<qreal>(0, width() - iconWidth);
    const qreal captionWidth = std::min(room, fm.horizontalAdvance(Caption()));
    const qreal x0 = m_bLeft ? 0 : std::max<qreal>(0, (width() - iconWidth - captionWidth) / 2);

    if (!icon.isNull()) {
        const QRectF target(x0, (height() - iconSize.height()) / 2, iconSize.width(), iconSize.height());
        DrawPicture(painter, icon, target, opacity);
    }
    if (Caption().isEmpty()) return;
    painter.setFont(font);
    painter.setPen(CaptionColor(state));
    const QRectF textBox(x0 + iconWidth, 0, room, height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, Caption());
}

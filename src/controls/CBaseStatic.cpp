#include "CBaseStatic.h"

#include "Skin.h"
#include "SkinFont.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

CBaseStatic::CBaseStatic(QWidget* parent, int id)
    : CSkinControl(parent, id), m_strFamily(SkinFont::DefaultFamily()), m_color(Skin::kText.rgba()) {}

void CBaseStatic::SetText(const QString& text) {
    m_strText = text;
    update();
}

void CBaseStatic::SetFont(int pixelSize, QRgb color) {
    m_nSize = pixelSize;
    m_color = color;
    update();
}

void CBaseStatic::SetFontFamily(const QString& family) {
    m_strFamily = family;
    update();
}

void CBaseStatic::SetBold(bool bold) {
    m_bBold = bold;
    update();
}

void CBaseStatic::SetTextColor(QRgb color) {
    m_color = color;
    update();
}

void CBaseStatic::SetAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void CBaseStatic::SetClickable(bool on) {
    m_bClickable = on;
    SetHandCursor(on);
    update();
}

QFont CBaseStatic::TextFont() const {
    QFont font = SkinFont::Make(m_strFamily, m_nSize, m_bBold);
    font.setUnderline(m_bUnderlineOnHover && m_bClickable && m_bHover);
    return font;
}

int CBaseStatic::Flags() const {
    return int(m_alignment) | Qt::TextWordWrap;
}

int CBaseStatic::TextHeight() const {
    return QFontMetrics(TextFont()).boundingRect(QRect(0, 0, width(), 100000), Flags(), m_strText).height();
}

void CBaseStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    painter.setFont(TextFont());
    painter.setPen(QColor::fromRgba(m_color));
    painter.drawText(rect(), Flags(), m_strText);
}

void CBaseStatic::mousePressEvent(QMouseEvent* event) {
    if (!m_bClickable || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_bDown = true;
}

void CBaseStatic::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_bClickable || !m_bDown || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_bDown = false;
    if (rect().contains(event->position().toPoint())) Notify(WM_LINK_CLICKED, 0, 0);
}

void CBaseStatic::enterEvent(QEnterEvent*) {
    m_bHover = true;
    if (m_bUnderlineOnHover && m_bClickable) update();
}

void CBaseStatic::leaveEvent(QEvent*) {
    m_bHover = false;
    if (m_bUnderlineOnHover && m_bClickable) update();
}

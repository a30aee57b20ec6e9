/*
 * Implements the plain one-style text control. Each setter stores into the shared lettering or its
 * own fields and repaints. Painting draws the whole text, word-wrapped, into the control's
 * rectangle. When the text is clickable, a left press followed by a left release inside the
 * control posts WM_LINK_CLICKED. The hover flag matters only for the optional underline.
 */
#include "CBaseStatic.h"

#include "Skin.h"
#include "SkinFont.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

CBaseStatic::CBaseStatic(QWidget* parent, int id) : CSkinControl(parent, id) {
    // Starts in the skin's text colour; SetFont or SetTextColor replace it.
    Lettering().color = Skin::kText.rgba();
}

void CBaseStatic::SetText(const QString& text) {
    VQR_ASSERT_UI_THREAD();
    m_strText = text;
    update();
    // ReaderName returns the text itself, so screen readers are told the name changed.
    ReaderNameChanged();
}

void CBaseStatic::SetFont(int pixelSize, QRgb color) {
    VQR_ASSERT_UI_THREAD();
    Lettering().pixelSize = pixelSize;
    Lettering().color = color;
    update();
}

void CBaseStatic::SetFontFamily(const QString& family) {
    VQR_ASSERT_UI_THREAD();
    Lettering().family = family;
    update();
}

void CBaseStatic::SetBold(bool bold) {
    VQR_ASSERT_UI_THREAD();
    Lettering().bold = bold;
    update();
}

void CBaseStatic::SetTextColor(QRgb color) {
    VQR_ASSERT_UI_THREAD();
    Lettering().color = color;
    update();
}

void CBaseStatic::SetAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void CBaseStatic::SetClickable(bool on) {
    m_bClickable = on;
    SetHandCursor(on);
    // A clickable text joins the tab order with a hand cursor, so the keyboard can reach it and
    // Activate it.
    SetTabStop(on);
    update();
}

QAccessible::Role CBaseStatic::ReaderRole() const {
    return m_bClickable ? QAccessible::Link : QAccessible::StaticText;
}

bool CBaseStatic::Activate() {
    if (!CanActivate()) return false;
    Notify(WM_LINK_CLICKED, 0, 0);
    return true;
}

QFont CBaseStatic::TextFont() const {
    QFont font = Lettering().Font();
    // The underline needs all three: hover underlining switched on, the text clickable, and the
    // pointer over it.
    font.setUnderline(m_bUnderlineOnHover && m_bClickable && m_bHover);
    return font;
}

int CBaseStatic::Flags() const {
    // Word wrap is always added to whatever alignment the page set.
    return int(m_alignment) | Qt::TextWordWrap;
}

int CBaseStatic::TextHeight() const {
    // The 100000-pixel height only leaves room, so the width alone decides where lines wrap; the
    // result is the wrapped text's full height.
    return QFontMetrics(TextFont()).boundingRect(QRect(0, 0, width(), 100000), Flags(), m_strText).height();
}

void CBaseStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    painter.setFont(TextFont());
    painter.setPen(QColor::fromRgba(Lettering().color));
    painter.drawText(rect(), Flags(), m_strText);
}

void CBaseStatic::mousePressEvent(QMouseEvent* event) {
    // Ignored presses pass on to the parent; a press only arms the click, and the release
    // completes it.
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
    // A release outside the control cancels the click, yet the press is still disarmed.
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

/*
 * Tracks whether the pointer is over the hot area and shows the hand cursor and underline there. A
 * left press and release inside that area, or a keyboard activation, becomes a WM_PAGE_OVERLAY
 * notice with the selector. A selector of -1 makes the control plain text: no tab stop, no hot
 * state and no notice.
 */
#include "CLinkStatic.h"

#include "Skin.h"

#include <QMouseEvent>

CLinkStatic::CLinkStatic(QWidget* parent, int id) : CBaseStatic2(parent, id) {
    setMouseTracking(true);
    SetFont(14, Skin::kAccent.rgba());
    SetTabStop(true);
}

// A selector of -1 removes the tab stop, since the control then opens nothing.
void CLinkStatic::SetOverlaySelector(int selector) {
    m_nSelector = selector;
    SetTabStop(selector != -1);
}

QAccessible::Role CLinkStatic::ReaderRole() const {
    return m_nSelector != -1 ? QAccessible::Link : QAccessible::StaticText;
}

bool CLinkStatic::Activate() {
    if (!CanActivate()) return false;
    Notify(WM_PAGE_OVERLAY, m_nSelector, 0);
    return true;
}

QRectF CLinkStatic::FocusRingRect() const {
    // Around the words (and the icon), a little clear of them, inside the control.
    return HotArea().adjusted(-4, -3, 4, 3).intersected(QRectF(rect()));
}

// In icon mode the text moves right by the 20-pixel square plus the 6-pixel gap, 26 pixels in all.
void CLinkStatic::SetIconMode(bool on) {
    m_bIconMode = on;
    SetTextLeft(on ? kIconSize + kIconGap : 0);
}

// The union of the text bounds and the square also covers the gap between them.
QRectF CLinkStatic::HotArea() const {
    QRectF area = TextBounds();
    if (m_bIconMode) area |= QRectF(0, 0, kIconSize, kIconSize);
    return area;
}

// The underline shows whenever the pointer is over the link or the link is always underlined;
// SetHot applies the same rule.
void CLinkStatic::SetAlwaysUnderlined(bool on) {
    m_bAlwaysUnderlined = on;
    SetUnderline(on || m_bHot);
}

void CLinkStatic::SetHot(bool hot) {
    if (hot == m_bHot) return;
    m_bHot = hot;
    SetHandCursor(hot);
    SetUnderline(hot || m_bAlwaysUnderlined);
}

// The move is ignored so the page still receives it.
void CLinkStatic::mouseMoveEvent(QMouseEvent* event) {
    SetHot(m_nSelector != -1 && HotArea().contains(event->position()));
    event->ignore();
}

void CLinkStatic::leaveEvent(QEvent*) {
    SetHot(false);
}

void CLinkStatic::mousePressEvent(QMouseEvent* event) {
    // Outside the hot area the page gets the press (it drags the wizard).
    if (event->button() != Qt::LeftButton || !HotArea().contains(event->position())) {
        event->ignore();
        return;
    }
    m_bDown = true;
}

// A click needs both the press and the release inside the hot area. A release with no press
// recorded here goes on to the page.
void CLinkStatic::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_bDown) {
        event->ignore();
        return;
    }
    m_bDown = false;
    if (m_nSelector != -1 && HotArea().contains(event->position())) Notify(WM_PAGE_OVERLAY, m_nSelector, 0);
}

/*
 * Turns a left press or a keyboard activation into the same WM_PAGE_OVERLAY notice with the
 * selector. Other buttons are ignored and go on to the parent.
 */
#include "CImageButton.h"

#include <QMouseEvent>

CImageButton::CImageButton(QWidget* parent, int id) : CImageBox(parent, id) {
    SetHandCursor(true);
    SetTabStop(true);
}

bool CImageButton::Activate() {
    Notify(WM_PAGE_OVERLAY, m_nSelector, 0);
    return true;
}

void CImageButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    Notify(WM_PAGE_OVERLAY, m_nSelector, 0);
}

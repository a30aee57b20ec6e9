/*
 * Holds four pictures and paints the one the state selects into the control's whole rect; any
 * other state paints nothing.
 */
#include "CGroupImageBox.h"

#include <QPainter>

CGroupImageBox::CGroupImageBox(QWidget* parent, int id) : CSkinControl(parent, id) {}

// A slot outside 0..3 returns false without loading.
bool CGroupImageBox::LoadImage(int slot, int id) {
    if (slot < 0 || slot >= kSlots) return false;
    return LoadInto(m_images[size_t(slot)], id);
}

void CGroupImageBox::SetImage(int slot, const QImage& image) {
    if (slot < 0 || slot >= kSlots) return;
    m_images[size_t(slot)] = image;
    // Repaints only when the changed slot is the one being shown.
    if (slot == m_nState) update();
}

// Any value is stored; paintEvent draws nothing outside 0..3.
void CGroupImageBox::SetState(int state) {
    m_nState = state;
    update();
}

void CGroupImageBox::paintEvent(QPaintEvent*) {
    if (m_nState < 0 || m_nState >= kSlots) return;
    QPainter painter(this);
    PreparePainter(painter);
    DrawPicture(painter, m_images[size_t(m_nState)], rect());
}

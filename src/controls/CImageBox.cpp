/*
 * Shows one picture drawn into the control's whole rect, loaded by resource number or set
 * directly.
 */
#include "CImageBox.h"

#include <QPainter>

CImageBox::CImageBox(QWidget* parent, int id) : CSkinControl(parent, id) {}

// Returns false when the picture is not loaded.
bool CImageBox::LoadImage(int id) {
    return LoadInto(m_image, id);
}

void CImageBox::SetImage(const QImage& image) {
    VQR_ASSERT_UI_THREAD();
    m_image = image;
    update();
}

void CImageBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    DrawPicture(painter, m_image, rect());
}

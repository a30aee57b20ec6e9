/*
 * Keeps the link in icon mode and paints its picture into the 20 x 20 hot square, over whatever
 * the base class has drawn.
 */
#include "CLinkStatic2.h"

#include <QPainter>

CLinkStatic2::CLinkStatic2(QWidget* parent, int id) : CLinkStatic(parent, id) {
    SetIconMode(true);
}

bool CLinkStatic2::LoadImage(int id) {
    return LoadInto(m_image, id);
}

void CLinkStatic2::SetImage(const QImage& image) {
    VQR_ASSERT_UI_THREAD();
    m_image = image;
    update();
}

void CLinkStatic2::paintEvent(QPaintEvent* event) {
    CLinkStatic::paintEvent(event);
    QPainter painter(this);
    PreparePainter(painter);
    DrawPicture(painter, m_image, QRectF(0, 0, kIconSize, kIconSize));
}

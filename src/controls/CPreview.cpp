/*
 * Holds the latest preview frame and paints it scaled with its aspect ratio kept and centred on a
 * dark ground. A new frame replaces the old one and triggers a repaint.
 */
#include "CPreview.h"

#include <QPainter>

CPreview::CPreview(QWidget* parent, int id) : CSkinControl(parent, id) {
    // paintEvent fills the whole rectangle itself, so Qt can skip clearing the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPreview::ShowFrame(const QImage& frame) {
    VQR_ASSERT_UI_THREAD();
    if (frame.isNull()) return;
    m_frame = frame;
    ++m_nShown;
    update();
}

void CPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kGround));
    if (m_frame.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize size = m_frame.size();
    size.scale(this->size(), Qt::KeepAspectRatio);
    // A 640x480 frame in a 400x400 control is scaled to 400x300 and placed at y = 50.
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, m_frame);
}

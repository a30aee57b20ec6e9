#include "CSkinControl.h"

#include "Resource.h"

#include <QPainter>

CSkinControl::CSkinControl(QWidget* parent, int id) : QWidget(parent), m_nId(id) {
    // Nothing but the control's own drawing: the page shows through the rest.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

QObject* CSkinControl::Owner() const {
    return m_owner ? m_owner.data() : parent();
}

void CSkinControl::PreparePainter(QPainter& painter) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
}

QImage CSkinControl::LoadPicture(int id) {
    return Resource::Image(id);
}

bool CSkinControl::LoadInto(QImage& slot, int id) {
    slot = LoadPicture(id);
    update();
    return !slot.isNull();
}

void CSkinControl::DrawPicture(QPainter& painter, const QImage& image, const QRectF& target, qreal opacity) {
    if (image.isNull()) return;
    const qreal old = painter.opacity();
    painter.setOpacity(old * opacity);
    painter.drawImage(target, image);
    painter.setOpacity(old);
}

bool CSkinControl::Notify(unsigned msg, WPARAM wParam, LPARAM lParam) const {
    return PostWindowMessage(Owner(), msg, wParam, lParam);
}

bool CSkinControl::NotifyCommand(int code) const {
    return Notify(WM_COMMAND, m_nId, code);
}

void CSkinControl::SetHandCursor(bool on) {
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

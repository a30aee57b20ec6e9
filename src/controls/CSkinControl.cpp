#include "CSkinControl.h"

#include "Resource.h"
#include "SkinFont.h"

#include <QCoreApplication>
#include <QThread>

#include <QPainter>

QFont TextStyle::Font() const {
    return SkinFont::Make(family, pixelSize, bold);
}

QFont TextStyle::Font(bool withBold) const {
    return SkinFont::Make(family, pixelSize, withBold);
}

void CSkinControl::AssertInterfaceThread(const char* where) {
    Q_ASSERT_X(!QCoreApplication::instance() ||
                   QThread::currentThread() == QCoreApplication::instance()->thread(),
               where, "a control touched from a job thread");
    Q_UNUSED(where);
}

CSkinControl::CSkinControl(QWidget* parent, int id) : QWidget(parent), m_nId(id) {
    m_style.family = SkinFont::DefaultFamily();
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
    VQR_ASSERT_UI_THREAD();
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

/*
 * The shared base for the skinned controls. It keeps the control's id and owner, and messages
 * posted through Notify go to the owner, or to the parent when no owner is set. Besides painting
 * and keyboard handling, it provides helpers for painters, pictures and interface-thread checks.
 * event() draws the focus ring after the control's own paint, and the key handlers turn Enter and
 * Space into Activate when CanActivate allows it. Screen-reader names come from a linked label
 * when one is set.
 */
#include "CSkinControl.h"

#include "Resource.h"
#include "Skin.h"
#include "SkinAccessible.h"
#include "SkinFont.h"


#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QThread>

#include <algorithm>

QFont TextStyle::Font() const {
    return SkinFont::Make(family, pixelSize, bold);
}

QFont TextStyle::Font(bool withBold) const {
    return SkinFont::Make(family, pixelSize, withBold);
}

void CSkinControl::AssertInterfaceThread(const char* where) {
    // The check passes when no application object exists yet.
    Q_ASSERT_X(!QCoreApplication::instance() ||
                   QThread::currentThread() == QCoreApplication::instance()->thread(),
               where, "a control touched from a job thread");
    // Q_ASSERT_X expands to nothing in release builds, which would leave the parameter unused.
    Q_UNUSED(where);
}

CSkinControl::CSkinControl(QWidget* parent, int id) : QWidget(parent), m_nId(id) {
    m_style.family = SkinFont::DefaultFamily();
    // Nothing but the control's own drawing: the page shows through the rest.
    setAutoFillBackground(false);
    // Controls take no focus unless SetTabStop turns it on.
    setFocusPolicy(Qt::NoFocus);
    SkinAccessible::Install();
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
    // The control repaints even when loading fails, which leaves the slot as a null image.
    update();
    return !slot.isNull();
}

void CSkinControl::DrawPicture(QPainter& painter, const QImage& image, const QRectF& target, qreal opacity) {
    if (image.isNull()) return;
    const qreal old = painter.opacity();
    // The opacity multiplies the painter's current opacity and is restored afterwards, so the
    // caller's setting survives.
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

void CSkinControl::SetTabStop(bool on) {
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

QString CSkinControl::ReaderName() const {
    // A linked label that provides its own reader name wins; otherwise the label's accessible name
    // is used, and without a label the control's own name.
    if (m_label) {
        if (const auto* source = dynamic_cast<const AccessibleSource*>(m_label.data()))
            return source->ReaderName();
        return m_label->accessibleName();
    }
    return accessibleName();
}

void CSkinControl::ReaderNameChanged() {
    SkinAccessible::Notify(this, QAccessible::NameChanged);
}

int CSkinControl::LineAfterKey(int key, int at, int count, int pageLines) {
    int to = -1;
    switch (key) {
    case Qt::Key_Up:
        to = at - 1;
        break;
    case Qt::Key_Down:
        to = at + 1;
        break;
    case Qt::Key_PageUp:
        to = at - pageLines;
        break;
    case Qt::Key_PageDown:
        to = at + pageLines;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count - 1;
        break;
    default:
        return -1;
    }
    // The result is clamped into the list: at 8 of 10 with pages of 5, PageDown gives 13 and then
    // 9. An empty list gives 0, and keys not handled here give -1 before clamping.
    return count > 0 ? std::clamp(to, 0, count - 1) : 0;
}

void CSkinControl::DrawFocusRing(QPainter& painter, const QRectF& area, qreal radius) {
    // Areas narrower or lower than 4 pixels get no ring.
    if (area.width() < 4 || area.height() < 4) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF outer = area.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(Skin::kFocusRing, 2));
    painter.drawRoundedRect(outer, radius, radius);
    const QRectF inner = outer.adjusted(1.5, 1.5, -1.5, -1.5);
    // A near-opaque white line inside the 2-pixel ring keeps the ring visible on dark backgrounds.
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
    painter.drawRoundedRect(inner, std::max<qreal>(0, radius - 1.5), std::max<qreal>(0, radius - 1.5));
    painter.restore();
}

bool CSkinControl::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusOut:
        // Clearing the pressed-Space state when focus leaves means a Space released elsewhere does
        // not activate this control.
        m_bKeyDown = false;
        update();
        break;
    case QEvent::FocusIn:
        update();
        break;
    default:
        break;
    }
    const bool handled = QWidget::event(event);
    // The ring goes over whatever the control drew, so no control draws it itself.
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        DrawFocusRing(painter, FocusRingRect(), FocusRingRadius());
    }
    return handled;
}

void CSkinControl::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is ignored with Ctrl or Alt held and is then handled by the base class.
    if (enter && CanActivate() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Enter presses the control at once; a held key does not press it again.
        if (!event->isAutoRepeat()) Activate();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space && CanActivate() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!event->isAutoRepeat()) {
            // Space only marks the control as pressed, so it can be drawn that way; the action
            // waits for the release.
            m_bKeyDown = true;
            update();
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CSkinControl::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && m_bKeyDown) {
        if (!event->isAutoRepeat()) {
            // As a click: the action runs when the key comes up.
            m_bKeyDown = false;
            update();
            Activate();
        }
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

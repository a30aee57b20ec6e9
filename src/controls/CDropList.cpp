#include "CDropList.h"

#include "Skin.h"
#include "SkinAccessible.h"
#include "SkinFont.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimerEvent>
#include <QWheelEvent>

CDropList::CDropList(QWidget* owner) : CSkinControl(owner) {
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // Rounded corners: what lies outside them stays see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

void CDropList::AddRow(const QString& text, int value, int kind) {
    m_rows.append({text, value, kind});
}

void CDropList::SetRows(const QStringList& texts) {
    VQR_ASSERT_UI_THREAD();
    m_rows.clear();
    for (const QString& t : texts)
        AddRow(t);
}

void CDropList::SetVisibleRows(int count) {
    m_nVisible = std::max(1, count);
}

void CDropList::SetTextSize(int pixelSize) {
    Lettering().pixelSize = pixelSize;
}

int CDropList::VisibleCount() const {
    return std::min(m_nVisible, int(m_rows.size()));
}

void CDropList::Popup(const QPoint& topLeft, int width) {
    m_bDone = false;
    const int rows = std::max(1, VisibleCount());
    QRect place(topLeft, QSize(width, rows * kRowHeight + 2 * kBorder));
    // Kept on the screen: a list that would run off the bottom opens above its opener.
    if (const QScreen* screen = QGuiApplication::screenAt(topLeft)) {
        const QRect room = screen->availableGeometry();
        if (place.bottom() > room.bottom()) {
            const int above = m_openerRect.isValid() ? m_openerRect.top() - 2 - place.height()
                                                     : room.bottom() + 1 - place.height();
            place.moveTop(std::max(room.top(), above));
        }
    }
    setGeometry(place);
    // The hovered row (the current choice) starts in view.
    if (m_nHover >= 0) ScrollTo(m_nHover - VisibleCount() / 2);
    show();
    m_timer.start(200, this);
}

void CDropList::SetHoverRow(int row) {
    VQR_ASSERT_UI_THREAD();
    const int clamped = (row >= 0 && row < int(m_rows.size())) ? row : -1;
    if (clamped == m_nHover) return;
    m_nHover = clamped;
    if (m_nHover >= 0 && isVisible()) {
        if (m_nHover < m_nFirst) ScrollTo(m_nHover);
        if (m_nHover >= m_nFirst + VisibleCount()) ScrollTo(m_nHover - VisibleCount() + 1);
    }
    setCursor(m_nHover >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void CDropList::ScrollTo(int first) {
    const int last = std::max(0, int(m_rows.size()) - VisibleCount());
    m_nFirst = std::clamp(first, 0, last);
    update();
}

int CDropList::RowAtPoint(const QPoint& p) const {
    if (!rect().contains(p)) return -1;
    const int visible = (p.y() - kBorder) / kRowHeight;
    if (p.y() < kBorder || visible >= VisibleCount()) return -1;
    return m_nFirst + visible;
}

void CDropList::Pick(int index) {
    if (index < 0 || index >= int(m_rows.size()) || m_bDone) return;
    m_bDone = true;
    OnPick(index);
    close();
}

void CDropList::mouseMoveEvent(QMouseEvent* event) {
    SetHoverRow(RowAtPoint(event->position().toPoint()));
}

void CDropList::mousePressEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint())) return;
    // A click on the face that opened the list only closes it.
    if (m_openerRect.contains(event->globalPosition().toPoint())) setAttribute(Qt::WA_NoMouseReplay);
    close();
}

void CDropList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    Pick(RowAtPoint(event->position().toPoint()));
}

void CDropList::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) ScrollTo(m_nFirst - steps);
    SetHoverRow(RowAtPoint(event->position().toPoint()));
}

void CDropList::leaveEvent(QEvent*) {
    SetHoverRow(-1);
}

void CDropList::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) return;
    // Resting on the first or last visible row shows the next hidden one.
    if (m_nHover < 0 || int(m_rows.size()) <= VisibleCount()) return;
    if (m_nHover == m_nFirst && m_nFirst > 0) {
        ScrollTo(m_nFirst - 1);
        SetHoverRow(m_nFirst);
    } else if (m_nHover == m_nFirst + VisibleCount() - 1 && m_nHover + 1 < int(m_rows.size())) {
        ScrollTo(m_nFirst + 1);
        SetHoverRow(m_nFirst + VisibleCount() - 1);
    }
}

void CDropList::hideEvent(QHideEvent* event) {
    m_timer.stop();
    if (!m_bDone) {
        m_bDone = true;
        OnCancel();
    }
    CSkinControl::hideEvent(event);
}

void CDropList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    const QRectF outer =
        QRectF(rect()).adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0);
    QPainterPath shape;
    shape.addRoundedRect(outer, 6, 6);
    painter.fillPath(shape, Qt::white);

    painter.save();
    painter.setClipPath(shape);
    painter.setFont(Lettering().Font());
    const int count = VisibleCount();
    for (int i = 0; i < count; ++i) {
        const int index = m_nFirst + i;
        const QRect row(0, kBorder + i * kRowHeight, width(), kRowHeight);
        const bool hot = (index == m_nHover);
        if (hot) painter.fillRect(row, Skin::kAccent);
        if (i > 0 && !hot && index - 1 != m_nHover) {
            painter.setPen(Skin::kRowLine);
            painter.drawLine(QPointF(kBorder + 6, row.top() + 0.5),
                             QPointF(width() - kBorder - 6, row.top() + 0.5));
        }
        painter.setPen(hot ? QColor(Qt::white) : index == m_nCurrent ? Skin::kAccent : Skin::kText);
        const QString text =
            painter.fontMetrics().elidedText(m_rows[index].text, Qt::ElideRight, width() - 24);
        painter.drawText(row.adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    // More rows than fit: a slim thumb shows where the visible ones lie.
    if (int(m_rows.size()) > count && count > 0) {
        const qreal track = height() - 2 * kBorder - 8;
        const qreal thumb = std::max<qreal>(16, track * count / m_rows.size());
        const qreal top = kBorder + 4 + (track - thumb) * m_nFirst / (m_rows.size() - count);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 60));
        painter.drawRoundedRect(QRectF(width() - kBorder - 5, top, 3, thumb), 1.5, 1.5);
    }
    painter.restore();

    painter.setPen(QPen(Skin::kLine, kBorder));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outer, 6, 6);
}

void CDropList::keyPressEvent(QKeyEvent* event) {
    const int last = RowCount() - 1;
    const int at = HoverRow();
    const int page = std::max(1, VisibleCount() - 1);
    const bool alt = event->modifiers() & Qt::AltModifier;
    int to = at;
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (alt) {
            Pick(at);
            if (!m_bDone) close();
            return;
        }
        to = event->key() == Qt::Key_Down ? (at < 0 ? 0 : at + 1) : (at < 0 ? 0 : at - 1);
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = last;
        break;
    case Qt::Key_PageDown:
        to = at < 0 ? 0 : at + page;
        break;
    case Qt::Key_PageUp:
        to = at < 0 ? 0 : at - page;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F4:
        Pick(at);
        if (!m_bDone) close(); // nothing highlighted: the list closes without a pick
        return;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        close();
        return;
    default:
        CSkinControl::keyPressEvent(event);
        return;
    }
    if (last < 0) return;
    SetHoverRow(std::clamp(to, 0, last));
    SkinAccessible::Notify(this, QAccessible::Focus, HoverRow());
}

void CDropList::showEvent(QShowEvent* event) {
    CSkinControl::showEvent(event);
    // A reader hears the row the list opens on.
    if (m_nHover >= 0) SkinAccessible::Notify(this, QAccessible::Focus, m_nHover);
}

QString CDropList::ReaderName() const {
    if (const auto* owner = dynamic_cast<const AccessibleSource*>(parentWidget())) return owner->ReaderName();
    return CSkinControl::ReaderName();
}

QString CDropList::ReaderItemName(int item) const {
    return item >= 0 && item < RowCount() ? m_rows[item].text : QString();
}

void CDropList::ReaderItemState(int item, QAccessible::State& state) const {
    state.selectable = true;
    state.focusable = true;
    state.selected = item == m_nCurrent;
    state.focused = item == m_nHover && isVisible();
    state.hotTracked = item == m_nHover;
    if (item < m_nFirst || item >= m_nFirst + VisibleCount()) state.offscreen = true;
}

QRect CDropList::ReaderItemRect(int item) const {
    if (item < m_nFirst || item >= m_nFirst + VisibleCount()) return {};
    return QRect(0, kBorder + (item - m_nFirst) * kRowHeight, width(), kRowHeight);
}

bool CDropList::ActivateItem(int item) {
    if (item < 0 || item >= RowCount() || m_bDone) return false;
    Pick(item);
    return true;
}

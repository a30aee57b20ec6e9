/*
 * Implements a pop-up list of text rows that places itself on screen and tracks a hovered row and
 * a first visible row. It scrolls by wheel, by keys, or by timed strips at its edges. m_nHover is
 * an absolute row index or -1, and m_nFirst is the top visible row, clamped by ScrollTo. Painting,
 * hit-testing and the reader methods map between the two through VisibleRowRect. m_bDone lets each
 * Popup end only once: Pick sets it before calling OnPick and closing, and hideEvent reports
 * OnCancel only while it is still clear. Derived lists supply OnPick and may override OnCancel.
 */
#include "CDropList.h"

#include "Compositing.h"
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
    // As a Qt::Popup, the list gets mouse and keyboard input while it is open, so a press outside
    // it still arrives at mousePressEvent.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // Rounded corners where the desktop shows what lies outside them; square ones where
    // see-through corners would show black.
    m_nCorner = Compositing::Available() ? kCorner : 0;
    // The background is see-through only when corners are rounded, so the area outside the rounded
    // path shows the desktop.
    if (m_nCorner > 0) setAttribute(Qt::WA_TranslucentBackground);
    // Mouse tracking lets the hover follow the pointer with no button held.
    setMouseTracking(true);
}

// Rows are appended without any check, so duplicates are kept. value and kind are stored for
// derived lists; nothing in this file reads them.
void CDropList::AddRow(const QString& text, int value, int kind) {
    m_rows.append({text, value, kind});
}

// Replaces all rows, leaving value and kind at 0 for each.
void CDropList::SetRows(const QStringList& texts) {
    VQR_ASSERT_UI_THREAD();
    m_rows.clear();
    for (const QString& t : texts)
        AddRow(t);
}

// At least one row is always shown, so a count of 0 or less becomes 1.
void CDropList::SetVisibleRows(int count) {
    m_nVisible = std::max(1, count);
}

void CDropList::SetTextSize(int pixelSize) {
    Lettering().pixelSize = pixelSize;
}

// The smaller of the requested count and the number of rows: 8 requested with 3 rows gives 3.
int CDropList::VisibleCount() const {
    return std::min(m_nVisible, int(m_rows.size()));
}

// Clearing m_bDone lets a reopened list pick or cancel again. Height is rows times 30, plus two
// 12-pixel strips when some rows are hidden, plus a 2-pixel border at top and bottom. Example: 20
// rows with 8 visible gives 240 + 24 + 4 = 268. An empty list still gets one row's height.
void CDropList::Popup(const QPoint& topLeft, int width) {
    m_bDone = false;
    const int rows = std::max(1, VisibleCount());
    const int strips = HasScrollStrips() ? 2 * kScrollStrip : 0;
    QRect place(topLeft, QSize(width, rows * kRowHeight + strips + 2 * kBorder));
    // Kept on the screen: a list that would run off the bottom opens above its opener.
    if (const QScreen* screen = QGuiApplication::screenAt(topLeft)) {
        const QRect room = screen->availableGeometry();
        // The list moves up so its bottom sits 2 pixels above the opener's top, mirroring the gap
        // below. Without an opener rect it moves to the screen's bottom. It is never placed above
        // the screen's top.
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
}

// The first visible row starts below the border and, when there are strips, below the top strip:
// top = 2 + 12 + visible * 30.
QRect CDropList::VisibleRowRect(int visible) const {
    const int top = kBorder + (HasScrollStrips() ? kScrollStrip : 0) + visible * kRowHeight;
    return QRect(0, top, width(), kRowHeight);
}

// With no strips the rect is empty, so contains() is false for every point.
QRect CDropList::ScrollStripRect(bool bottom) const {
    if (!HasScrollStrips()) return {};
    return QRect(0, bottom ? height() - kBorder - kScrollStrip : kBorder, width(), kScrollStrip);
}

// A row outside the list becomes -1. While the list is shown, a hovered row out of view scrolls
// just far enough to sit at the top or bottom edge. While it is hidden nothing scrolls, because
// Popup centres the row instead.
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

// Clamped to 0 .. rows - visible, so the last page is always full: with 20 rows and 8 visible, the
// first row ranges from 0 to 12.
void CDropList::ScrollTo(int first) {
    const int last = std::max(0, int(m_rows.size()) - VisibleCount());
    m_nFirst = std::clamp(first, 0, last);
    update();
}

// Points in the border, in the strips or below the last visible row give -1. Example: with strips,
// y = 50 gives 50 - 14 = 36, which is view row 1, so the result is m_nFirst + 1.
int CDropList::RowAtPoint(const QPoint& p) const {
    if (!rect().contains(p)) return -1;
    const int y = p.y() - VisibleRowRect(0).top();
    if (y < 0 || y / kRowHeight >= VisibleCount()) return -1;
    return m_nFirst + y / kRowHeight;
}

// A strip counts only while there is more to scroll that way, so the timer never starts at an end.
int CDropList::StripDirection(const QPoint& p) const {
    if (!HasScrollStrips() || !rect().contains(p)) return 0;
    if (ScrollStripRect(false).contains(p) && m_nFirst > 0) return -1;
    if (ScrollStripRect(true).contains(p) && m_nFirst + VisibleCount() < int(m_rows.size())) return 1;
    return 0;
}

// The timer restarts only when the direction changes, so moving inside the same strip keeps the
// delay already running.
void CDropList::TrackPointer(const QPoint& p) {
    SetHoverRow(RowAtPoint(p));
    const int direction = StripDirection(p);
    if (direction == m_nScrollDir) return;
    m_nScrollDir = direction;
    // Scrolling starts only after the pointer has stayed in a strip for a moment, so
    // that passing over one on the way to a row moves nothing.
    if (direction != 0)
        m_timer.start(kScrollDelayMs, this);
    else
        m_timer.stop();
    update();
}

// The first pick is final: later calls, and the cancel in hideEvent, then do nothing. An invalid
// index, such as -1 for no hover, is ignored.
void CDropList::Pick(int index) {
    if (index < 0 || index >= int(m_rows.size()) || m_bDone) return;
    m_bDone = true;
    OnPick(index);
    close();
}

void CDropList::mouseMoveEvent(QMouseEvent* event) {
    TrackPointer(event->position().toPoint());
}

void CDropList::mousePressEvent(QMouseEvent* event) {
    // A press inside the list does nothing here; the release picks. For a press outside,
    // WA_NoMouseReplay keeps Qt from delivering the press again to the widget under the pointer,
    // so a press on the opening face only closes the list.
    if (rect().contains(event->position().toPoint())) return;
    // A click on the face that opened the list only closes it.
    if (m_openerRect.contains(event->globalPosition().toPoint())) setAttribute(Qt::WA_NoMouseReplay);
    close();
}

void CDropList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The row under the pointer now, whatever was highlighted before.
    Pick(RowAtPoint(event->position().toPoint()));
}

void CDropList::wheelEvent(QWheelEvent* event) {
    // One notch of 120 units scrolls one row, and a positive delta (wheel up) moves toward the
    // top. Smaller deltas scroll nothing. The hover is worked out again because the rows moved
    // under a pointer that stayed still.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) ScrollTo(m_nFirst - steps);
    TrackPointer(event->position().toPoint());
}

void CDropList::leaveEvent(QEvent*) {
    // Leaving clears the hover and stops any strip scrolling already under way.
    SetHoverRow(-1);
    m_nScrollDir = 0;
    m_timer.stop();
    update();
}

// The first tick comes after kScrollDelayMs, and each later tick after kScrollStepMs, because the
// timer is restarted with the shorter delay. At an end, or with no direction, scrolling stops and
// the strip's tint is redrawn away.
void CDropList::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) return;
    const int last = std::max(0, int(m_rows.size()) - VisibleCount());
    const int first = std::clamp(m_nFirst + m_nScrollDir, 0, last);
    if (m_nScrollDir == 0 || first == m_nFirst) {
        m_nScrollDir = 0;
        m_timer.stop();
        update();
        return;
    }
    ScrollTo(first);
    m_timer.start(kScrollStepMs, this);
}

// Any hide without a pick counts as a cancel, whether it came from Escape, Tab, an outside press
// or the owner closing the list.
void CDropList::hideEvent(QHideEvent* event) {
    m_timer.stop();
    m_nScrollDir = 0;
    if (!m_bDone) {
        m_bDone = true;
        OnCancel();
    }
    CSkinControl::hideEvent(event);
}

// Drawn in three layers: the white rounded fill, then the rows, thumb and strips clipped to that
// shape, then the border on top. The outline is inset by half the border width, so the 2-pixel
// stroke stays inside the widget.
void CDropList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    const QRectF outer =
        QRectF(rect()).adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0);
    QPainterPath shape;
    shape.addRoundedRect(outer, m_nCorner, m_nCorner);
    painter.fillPath(shape, Qt::white);

    painter.save();
    painter.setClipPath(shape);
    painter.setFont(Lettering().Font());
    const int count = VisibleCount();
    for (int i = 0; i < count; ++i) {
        const int index = m_nFirst + i;
        const QRect row = VisibleRowRect(i);
        const bool hot = (index == m_nHover);
        if (hot) painter.fillRect(row, Skin::kAccent);
        // The separator above a row is left out when that row or the one above it is highlighted,
        // so no line cuts across the edges of the accent block.
        if (i > 0 && !hot && index - 1 != m_nHover) {
            painter.setPen(Skin::kRowLine);
            painter.drawLine(QPointF(kBorder + 6, row.top() + 0.5),
                             QPointF(width() - kBorder - 6, row.top() + 0.5));
        }
        // Hovered text is white; the owner's current choice is drawn in the accent colour when it
        // is not hovered.
        painter.setPen(hot ? QColor(Qt::white) : index == m_nCurrent ? Skin::kAccent : Skin::kText);
        const QString text =
            painter.fontMetrics().elidedText(m_rows[index].text, Qt::ElideRight, width() - 24);
        painter.drawText(row.adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    // More rows than fit: a slim thumb shows where the visible ones lie, and the strips
    // above and below scroll.
    if (HasScrollStrips() && count > 0) {
        // The thumb track is the row area less 4 pixels at each end. The thumb's length matches
        // the visible share, with 16 pixels at least, and its top moves with m_nFirst. Example: 8
        // of 20 rows gives a track of 232 and a thumb of 92.8. With first row 12, the thumb's top
        // is at rows.top + 143.2, which puts it at the bottom of the track.
        const QRect rows = VisibleRowRect(0).united(VisibleRowRect(count - 1));
        const qreal track = rows.height() - 8;
        const qreal thumb = std::max<qreal>(16, track * count / m_rows.size());
        const qreal top = rows.top() + 4 + (track - thumb) * m_nFirst / (m_rows.size() - count);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 60));
        painter.drawRoundedRect(QRectF(width() - kBorder - 5, top, 3, thumb), 1.5, 1.5);
        DrawStrip(painter, false);
        DrawStrip(painter, true);
    }
    painter.restore();

    painter.setPen(QPen(Skin::kLine, kBorder));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outer, m_nCorner, m_nCorner);
}

// Only the strip that is scrolling is tinted. The chevron is drawn in the line colour when there
// is nothing more that way, in the accent colour while scrolling, and grey otherwise. dy flips it:
// the bottom chevron points down, the top one up.
void CDropList::DrawStrip(QPainter& painter, bool bottom) const {
    const QRect strip = ScrollStripRect(bottom);
    const bool more = bottom ? m_nFirst + VisibleCount() < int(m_rows.size()) : m_nFirst > 0;
    const bool active = m_nScrollDir == (bottom ? 1 : -1);
    if (active) painter.fillRect(strip, Skin::kTint);
    // A small chevron pointing the way the strip scrolls; faint when there is no more.
    const QPointF c = QRectF(strip).center();
    const qreal dy = bottom ? 2 : -2;
    painter.setPen(QPen(!more    ? Skin::kLine
                        : active ? Skin::kAccent
                                 : Skin::kGrey,
                        1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF{c + QPointF(-5, -dy), c + QPointF(0, dy), c + QPointF(5, -dy)});
}

// Page Up and Page Down move one row less than the visible count, so one row stays in view across
// pages: with 8 visible, a page is 7. With nothing hovered, any move lands on row 0. The target is
// clamped to the rows, and the reader is told the newly focused row.
void CDropList::keyPressEvent(QKeyEvent* event) {
    const int last = RowCount() - 1;
    const int at = HoverRow();
    const int page = std::max(1, VisibleCount() - 1);
    const bool alt = event->modifiers() & Qt::AltModifier;
    int to = at;
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Alt+Up and Alt+Down pick like Enter; with nothing highlighted the list closes without a
        // pick.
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
    // An empty list ignores keys that move the highlight.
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
    // When the owner provides reader information, the pop-up takes the owner's name, so it reads
    // as that control's list.
    if (const auto* owner = dynamic_cast<const AccessibleSource*>(parentWidget())) return owner->ReaderName();
    return CSkinControl::ReaderName();
}

QString CDropList::ReaderItemName(int item) const {
    return item >= 0 && item < RowCount() ? m_rows[item].text : QString();
}

// The owner's choice is marked selected. The hovered row is marked focused only while the list is
// shown. Rows scrolled out of view are flagged offscreen.
void CDropList::ReaderItemState(int item, QAccessible::State& state) const {
    state.selectable = true;
    state.focusable = true;
    state.selected = item == m_nCurrent;
    state.focused = item == m_nHover && isVisible();
    state.hotTracked = item == m_nHover;
    if (item < m_nFirst || item >= m_nFirst + VisibleCount()) state.offscreen = true;
}

QRect CDropList::ReaderItemRect(int item) const {
    // Rows out of view get an empty rect.
    if (item < m_nFirst || item >= m_nFirst + VisibleCount()) return {};
    return QRect(0, kBorder + (item - m_nFirst) * kRowHeight, width(), kRowHeight);
}

bool CDropList::ActivateItem(int item) {
    // Returns false for an invalid row or a list that has already ended, and true after a pick.
    if (item < 0 || item >= RowCount() || m_bDone) return false;
    Pick(item);
    return true;
}

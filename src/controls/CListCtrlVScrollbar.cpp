/*
 * Draws a thumb sized and placed from the served list's vertical QScrollBar and writes mouse input
 * back into that bar, so the list's scroll position is the only state. SetList hides the list's
 * own bar and repaints this control whenever that bar's value or range changes. A press chooses
 * between dragging the thumb and a track click, and the release finishes either one.
 */
#include "CListCtrlVScrollbar.h"

#include "Skin.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

CListCtrlVScrollbar::CListCtrlVScrollbar(QWidget* parent, int id) : CSkinControl(parent, id) {}

void CListCtrlVScrollbar::SetList(QAbstractScrollArea* list) {
    // Disconnects the previous list's bar so it no longer repaints this control.
    if (m_list) disconnect(m_list->verticalScrollBar(), nullptr, this, nullptr);
    m_list = list;
    if (list) {
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QScrollBar* bar = list->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        connect(bar, &QScrollBar::rangeChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

bool CListCtrlVScrollbar::LoadTrackImage(int id) {
    return LoadInto(m_track, id);
}

QScrollBar* CListCtrlVScrollbar::Bar() const {
    return m_list ? m_list->verticalScrollBar() : nullptr;
}

// The thumb's height is the page's share of range plus page step, at least 20 pixels and at most
// the track height; its top moves linearly with the value. Example: range 0 to 300, page step 100
// and height 200 give total 400 and thumb 50; at value 150 the top is 150 * 150 / 300 = 75.
QRectF CListCtrlVScrollbar::ThumbRect() const {
    const QScrollBar* bar = Bar();
    // With no bar, or nothing to scroll, the rect is empty, which hides the thumb and makes
    // presses do nothing.
    if (!bar || bar->maximum() <= bar->minimum()) return {};
    const qreal range = bar->maximum() - bar->minimum();
    const qreal total = range + bar->pageStep();
    const qreal track = height();
    const qreal thumb = std::min(track, std::max<qreal>(kMinThumb, track * bar->pageStep() / total));
    const qreal top = (track - thumb) * (bar->value() - bar->minimum()) / range;
    return {0, top, qreal(width()), thumb};
}

void CListCtrlVScrollbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PreparePainter(painter);
    if (!m_track.isNull()) {
        DrawPicture(painter, m_track, rect());
    } else {
        const qreal groove = 4;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Skin::kLine);
        painter.drawRoundedRect(QRectF((width() - groove) / 2, 2, groove, height() - 4), groove / 2,
                                groove / 2);
    }
    const QRectF thumb = ThumbRect();
    if (thumb.isEmpty()) return;
    // The drawn thumb is inset 3 pixels on each side and 1 at each end, with fully rounded ends.
    const QRectF shape = thumb.adjusted(3, 1, -3, -1);
    painter.setBrush(m_bDragging ? Skin::kThumb.darker(120) : Skin::kThumb);
    painter.drawRoundedRect(shape, shape.width() / 2, shape.width() / 2);
}

void CListCtrlVScrollbar::mousePressEvent(QMouseEvent* event) {
    QScrollBar* bar = Bar();
    if (event->button() != Qt::LeftButton || !bar) return;
    const QRectF thumb = ThumbRect();
    if (thumb.isEmpty()) return;
    // The press y and the bar's value at the press anchor a drag.
    m_nPressY = event->position().toPoint().y();
    if (thumb.contains(event->position())) {
        m_bDragging = true;
        m_nPressValue = bar->value();
        update();
    } else {
        m_bTrackClick = true;
    }
}

void CListCtrlVScrollbar::mouseMoveEvent(QMouseEvent* event) {
    QScrollBar* bar = Bar();
    if (!m_bDragging || !bar) return;
    // The thumb follows the pointer: pixels on the track map to the list's range.
    const QRectF thumb = ThumbRect();
    // free is how far the thumb can travel, and each pixel moved is worth range / free values.
    // Continuing the example: free is 150, so a 30-pixel drag moves the value by 30 * 300 / 150 =
    // 60.
    const qreal free = height() - thumb.height();
    if (free <= 0) return;
    const qreal dy = event->position().y() - m_nPressY;
    const qreal range = bar->maximum() - bar->minimum();
    bar->setValue(m_nPressValue + qRound(dy * range / free));
}

// A track click scrolls one page, on release, toward the side of the thumb where the press landed.
// The side is judged against the thumb's position at release.
void CListCtrlVScrollbar::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar* bar = Bar();
    if (event->button() != Qt::LeftButton) return;
    if (m_bTrackClick && bar) {
        const QRectF thumb = ThumbRect();
        if (m_nPressY < thumb.top())
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        else if (m_nPressY >= thumb.bottom())
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    }
    m_bTrackClick = false;
    m_bDragging = false;
    update();
}

// The wheel event goes to the list's bar, so it scrolls by that bar's own steps.
void CListCtrlVScrollbar::wheelEvent(QWheelEvent* event) {
    if (m_list) QApplication::sendEvent(m_list->verticalScrollBar(), event);
}

#pragma once
// A slim vertical scroll bar the page places directly right of a report list (whose
// own scroll bar it hides). It follows the list's vertical scroll position; dragging
// the thumb scrolls the list with it, a click on the track above or below the thumb
// scrolls a page up or down, and the wheel scrolls as over the list.

#include "CSkinControl.h"

#include <QPointer>

class QAbstractScrollArea;
class QScrollBar;

class CListCtrlVScrollbar : public CSkinControl {
    Q_OBJECT

public:
    static constexpr int kWidth = 14;
    static constexpr int kMinThumb = 20;

    explicit CListCtrlVScrollbar(QWidget* parent = nullptr, int id = 0);

    // The list served; its own vertical scroll bar is hidden.
    void SetList(QAbstractScrollArea* list);
    // An optional track picture (the default track is a flat rounded groove).
    bool LoadTrackImage(int id);

    // The thumb in the control's coordinates; empty when the list cannot scroll.
    QRectF ThumbRect() const;

    // A scroll bar beside its list; a reader moves through the list itself.
    QAccessible::Role ReaderRole() const override { return QAccessible::ScrollBar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QScrollBar* Bar() const;

    QPointer<QAbstractScrollArea> m_list;
    QImage m_track;
    bool m_bDragging = false;
    bool m_bTrackClick = false;
    int m_nPressY = 0;
    int m_nPressValue = 0;
};

#pragma once
// The drop-down list both combo lists share: a pop-up of text rows under the control
// that opened it. White with a rounded border, rows centred and separated by fine
// lines, the row under the pointer in the accent colour with white text. Rows beyond
// the visible count scroll with the wheel, or by themselves while the pointer stays in
// the thin strip with an arrow at the top or bottom edge; a pointer resting on a row
// never sees the list move under it, so a click picks the row it points at. A click
// outside closes it without a pick.
// Keys: Up, Down, Home, End, Page Up and Page Down move the highlighted row; Enter,
// Space, F4 or Alt+Up/Down pick it; Escape or Tab closes the list without a pick.

#include "CSkinControl.h"

#include <QBasicTimer>
#include <QString>

class CDropList : public CSkinControl {
    Q_OBJECT

public:
    struct Row {
        QString text;
        int value = 0;
        int kind = 0;
    };

    static constexpr int kRowHeight = 30;
    static constexpr int kBorder = 2;
    static constexpr int kCorner = 6;
    // The scroll strips above and below the rows of a list with hidden rows: the list
    // starts scrolling kScrollDelayMs after the pointer entered one, then moves a row
    // every kScrollStepMs while it stays there.
    static constexpr int kScrollStrip = 12;
    static constexpr int kScrollDelayMs = 300;
    static constexpr int kScrollStepMs = 120;

    explicit CDropList(QWidget* owner);

    void AddRow(const QString& text, int value = 0, int kind = 0);
    void SetRows(const QStringList& texts);
    int RowCount() const { return int(m_rows.size()); }
    const Row& RowAt(int index) const { return m_rows[index]; }
    void SetVisibleRows(int count);
    void SetTextSize(int pixelSize);

    // Opens under a control: the list's top-left at topLeft (screen), width pixels wide.
    void Popup(const QPoint& topLeft, int width);
    // The rows scrolled away above the first visible one.
    int FirstRow() const { return m_nFirst; }
    // Where the visible row (0 = the first shown) lies in the list.
    QRect VisibleRowRect(int visible) const;
    // Whether the list has hidden rows, and so its scroll strips.
    bool HasScrollStrips() const { return int(m_rows.size()) > VisibleCount(); }
    QRect ScrollStripRect(bool bottom) const;
    // The corner radius: 0 (square) where the desktop cannot show see-through corners.
    int Corner() const { return m_nCorner; }
    // The row under the pointer (counted from the first row of the list), -1 for none.
    int HoverRow() const { return m_nHover; }
    void SetHoverRow(int row);
    // The owner's current choice, drawn in the accent colour (-1: none).
    void SetCurrentRow(int row) { m_nCurrent = row; }
    // The screen rectangle whose clicks should not reopen the list once it closed
    // (the face that opened it).
    void SetOpenerRect(const QRect& screenRect) { m_openerRect = screenRect; }

    // A list named after its owner; its rows are items, the highlighted one focused and
    // the owner's choice selected.
    QAccessible::Role ReaderRole() const override { return QAccessible::List; }
    QString ReaderName() const override;
    int ReaderItemCount() const override { return RowCount(); }
    QString ReaderItemName(int item) const override;
    void ReaderItemState(int item, QAccessible::State& state) const override;
    QRect ReaderItemRect(int item) const override;
    bool ActivateItem(int item) override;

protected:
    // A row was picked: index = visible row + first row.
    virtual void OnPick(int index) = 0;
    // The list closed without a pick.
    virtual void OnCancel() {}
    // Picks a row and closes the list.
    void Pick(int index);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int VisibleCount() const;
    int RowAtPoint(const QPoint& p) const;
    void ScrollTo(int first);
    // -1 / +1 while the pointer is in the top / bottom strip and there is more that way.
    int StripDirection(const QPoint& p) const;
    void TrackPointer(const QPoint& p);
    void DrawStrip(QPainter& painter, bool bottom) const;

    QList<Row> m_rows;
    int m_nVisible = 8;
    int m_nFirst = 0;
    int m_nHover = -1;
    int m_nCurrent = -1;
    int m_nCorner = kCorner;
    bool m_bDone = false;
    QRect m_openerRect;
    int m_nScrollDir = 0;
    QBasicTimer m_timer;
};

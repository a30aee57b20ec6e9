/*
 * An owner-drawn list that keeps column definitions and rows of cells, paints the visible rows
 * into the viewport and paints the header through a small child widget placed in the top viewport
 * margin. Every row always holds exactly one cell per column: SetColumns and AddRow resize the
 * cells to match. The vertical scroll bar stays hidden, but its value is the scroll offset that
 * CellRect, HitTest and painting all read, and UpdateScrollRange keeps its range in step with the
 * rows and the viewport height. Mouse handling maps a press and a release to cells and raises
 * OnCellClicked only when both land on the same cell.
 */
#include "COwnerDrawnList.h"

#include "CSkinControl.h"
#include "SkinFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

// The header row, in the margin above the viewport: the list draws it.
class COwnerDrawnList::Header : public QWidget {
public:
    explicit Header(COwnerDrawnList* list) : QWidget(list), m_list(list) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The header widget draws nothing of its own; the list paints the captions.
        m_list->PaintHeader(painter);
    }

private:
    COwnerDrawnList* m_list;
};

// The header height becomes the top viewport margin, so row 0 starts right below the header; the
// Header child covers that margin once resizeEvent sizes it.
COwnerDrawnList::COwnerDrawnList(QWidget* parent, int id) : QAbstractScrollArea(parent), m_nId(id) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setViewportMargins(0, m_nHeaderHeight, 0, 0);
    m_pHeader = new Header(this);
}

QObject* COwnerDrawnList::Owner() const {
    // Falls back to the parent whenever no owner is set or the owner has been destroyed.
    return m_owner ? m_owner.data() : parent();
}

void COwnerDrawnList::SetColumns(const std::vector<Column>& columns) {
    m_columns = columns;
    // Existing rows are cut down or padded with empty cells to the new column count, so cell
    // indexing stays in range.
    for (Row& row : m_rows)
        row.cells.resize(m_columns.size());
    viewport()->update();
    m_pHeader->update();
}

void COwnerDrawnList::SetColumnCaption(int column, const QString& caption) {
    if (column < 0 || column >= ColumnCount()) return;
    m_columns[size_t(column)].caption = caption;
    m_pHeader->update();
}

void COwnerDrawnList::SetRowHeight(int height) {
    // Clamped to at least 1, because the scroll and hit-test code divide by the row height.
    m_nRowHeight = std::max(1, height);
    UpdateScrollRange();
    viewport()->update();
}

void COwnerDrawnList::SetHeaderHeight(int height) {
    m_nHeaderHeight = std::max(0, height);
    setViewportMargins(0, m_nHeaderHeight, 0, 0);
    // The header's geometry is set here as well, because resizeEvent only runs when the list
    // itself changes size.
    m_pHeader->setGeometry(0, 0, width(), m_nHeaderHeight);
    UpdateScrollRange();
    m_pHeader->update();
}

void COwnerDrawnList::SetRowFont(int pixelSize, QRgb color, QRgb greyedColor) {
    m_nRowPixels = pixelSize;
    m_rowColor = color;
    m_greyedColor = greyedColor;
    viewport()->update();
}

void COwnerDrawnList::SetHeaderFont(int pixelSize, QRgb color, QRgb fill) {
    m_nHeaderPixels = pixelSize;
    m_headerColor = color;
    m_headerFill = fill;
    m_pHeader->update();
}

void COwnerDrawnList::Clear() {
    VQR_ASSERT_UI_THREAD();
    m_rows.clear();
    // The pending press is forgotten, so a release after the list is cleared cannot click a row
    // that is gone.
    m_nPressRow = m_nPressColumn = -1;
    verticalScrollBar()->setValue(0);
    UpdateScrollRange();
    viewport()->update();
}

int COwnerDrawnList::AddRow(const std::vector<Cell>& cells) {
    VQR_ASSERT_UI_THREAD();
    Row row;
    row.cells = cells;
    // Extra cells are dropped and missing ones added empty, to match the column count.
    row.cells.resize(m_columns.size());
    m_rows.push_back(std::move(row));
    UpdateScrollRange();
    viewport()->update();
    return int(m_rows.size()) - 1;
}

void COwnerDrawnList::SetCellText(int row, int column, const QString& text) {
    VQR_ASSERT_UI_THREAD();
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return;
    m_rows[size_t(row)].cells[size_t(column)].text = text;
    viewport()->update();
}

void COwnerDrawnList::SetCellImage(int row, int column, const QImage& image) {
    VQR_ASSERT_UI_THREAD();
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return;
    m_rows[size_t(row)].cells[size_t(column)].image = image;
    viewport()->update();
}

COwnerDrawnList::Cell COwnerDrawnList::CellAt(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return {};
    return m_rows[size_t(row)].cells[size_t(column)];
}

void COwnerDrawnList::SetRowGreyed(int row, bool greyed) {
    VQR_ASSERT_UI_THREAD();
    // An unchanged state returns before the repaint.
    if (row < 0 || row >= RowCount() || m_rows[size_t(row)].greyed == greyed) return;
    m_rows[size_t(row)].greyed = greyed;
    viewport()->update();
}

bool COwnerDrawnList::RowGreyed(int row) const {
    return row >= 0 && row < RowCount() && m_rows[size_t(row)].greyed;
}

// The sum of the widths of the columns before this one; for widths 80 and 120, column 2 starts at
// 200. Indexes past the end stop at the total width.
int COwnerDrawnList::ColumnLeft(int column) const {
    int x = 0;
    for (int c = 0; c < column && c < ColumnCount(); ++c)
        x += m_columns[size_t(c)].width;
    return x;
}

QRect COwnerDrawnList::CellRect(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return {};
    // The rectangle is in list coordinates: with a header of 30, rows of 40 and a scroll of 20,
    // row 1 starts at 30 + 40 - 20 = 50.
    const int top = m_nHeaderHeight + row * m_nRowHeight - verticalScrollBar()->value();
    return {ColumnLeft(column), top, m_columns[size_t(column)].width, m_nRowHeight};
}

bool COwnerDrawnList::HitTest(const QPoint& at, int* row, int* column) const {
    if (at.y() < m_nHeaderHeight || at.x() < 0) return false;
    // With a header of 30, rows of 40 and no scroll, y = 95 gives (95 - 30) / 40 = row 1.
    const int r = (at.y() - m_nHeaderHeight + verticalScrollBar()->value()) / m_nRowHeight;
    if (r < 0 || r >= RowCount()) return false;
    int x = 0;
    // The columns' right edges are summed until one passes x; with widths 80 and 120, x = 100 is
    // column 1. Points to the right of the last column miss.
    for (int c = 0; c < ColumnCount(); ++c) {
        x += m_columns[size_t(c)].width;
        if (at.x() < x) {
            *row = r;
            *column = c;
            return true;
        }
    }
    return false;
}

void COwnerDrawnList::EnsureVisible(int row) {
    if (row < 0 || row >= RowCount()) return;
    QScrollBar* bar = verticalScrollBar();
    const int top = row * m_nRowHeight;
    const int room = viewport()->height();
    // The list scrolls only as far as needed: with rows of 40 and a viewport 170 high, row 4 (top
    // 160, bottom 200) sets the value to 200 - 170 = 30.
    if (top < bar->value())
        bar->setValue(top);
    else if (top + m_nRowHeight > bar->value() + room)
        bar->setValue(top + m_nRowHeight - room);
}

void COwnerDrawnList::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const int room = std::max(0, viewport()->height());
    // The page step is the viewport height rounded down to whole rows, and at least one row: a
    // height of 170 with rows of 40 gives 160.
    bar->setPageStep(std::max(m_nRowHeight, room - room % m_nRowHeight));
    bar->setSingleStep(m_nRowHeight);
    // The maximum is the part of the rows that does not fit, so 5 rows of 40 in a height of 170
    // scroll by up to 30; rows that fit give 0.
    bar->setRange(0, std::max(0, RowCount() * m_nRowHeight - room));
}

void COwnerDrawnList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The header follows the list's width; the scroll range follows the new viewport height.
    m_pHeader->setGeometry(0, 0, width(), m_nHeaderHeight);
    UpdateScrollRange();
}

void COwnerDrawnList::DrawCell(QPainter& painter, const QRect& rect, const Cell& cell, const Column& column,
                               bool greyed) const {
    if (!cell.image.isNull()) {
        const QSizeF size = cell.image.deviceIndependentSize();
        // The picture is centred on the cell at its own device-independent size, shifted one pixel
        // right and down, and is not clipped to the cell.
        const QRectF target(rect.center().x() + 1 - size.width() / 2,
                            rect.center().y() + 1 - size.height() / 2, size.width(), size.height());
        CSkinControl::DrawPicture(painter, cell.image, target);
        return;
    }
    // A cell with a picture never draws its text.
    if (cell.text.isEmpty()) return;
    painter.setPen(QColor::fromRgba(greyed ? m_greyedColor : m_rowColor));
    // Left-aligned text gets a 2-pixel inset on the left; all text keeps 2 pixels on the right and
    // is cut with an ellipsis to the remaining width.
    const QRect inner = rect.adjusted(column.alignment & Qt::AlignLeft ? 2 : 0, 0, -2, 0);
    const QString shown = painter.fontMetrics().elidedText(cell.text, Qt::ElideRight, inner.width());
    painter.drawText(inner, int(column.alignment) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void COwnerDrawnList::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    CSkinControl::PreparePainter(painter);
    painter.fillRect(viewport()->rect(), Qt::white);
    painter.setFont(SkinFont::Make(SkinFont::DefaultFamily(), m_nRowPixels));
    const int offset = verticalScrollBar()->value();
    // Painting starts at the first row the scroll offset reaches, and the loop stops at the first
    // row below the viewport.
    const int first = offset / m_nRowHeight;
    for (int r = first; r < RowCount(); ++r) {
        const int top = r * m_nRowHeight - offset;
        if (top >= viewport()->height()) break;
        const Row& row = m_rows[size_t(r)];
        painter.save();
        // Each row is clipped to its own band, so a picture may spread into the cells beside it
        // but never into the rows above or below.
        painter.setClipRect(QRect(0, top, viewport()->width(), m_nRowHeight));
        for (int c = 0; c < ColumnCount(); ++c)
            DrawCell(painter, QRect(ColumnLeft(c), top, m_columns[size_t(c)].width, m_nRowHeight),
                     row.cells[size_t(c)], m_columns[size_t(c)], row.greyed);
        painter.restore();
        // A faint line between rows.
        painter.setPen(QColor(238, 238, 238));
        // The separator is drawn after restore, outside the clip, on the last pixel line of the
        // row.
        painter.drawLine(0, top + m_nRowHeight - 1, viewport()->width(), top + m_nRowHeight - 1);
    }
}

void COwnerDrawnList::PaintHeader(QPainter& painter) const {
    CSkinControl::PreparePainter(painter);
    painter.fillRect(QRect(0, 0, width(), m_nHeaderHeight), QColor::fromRgba(m_headerFill));
    painter.setFont(SkinFont::Make(SkinFont::DefaultFamily(), m_nHeaderPixels));
    painter.setPen(QColor::fromRgba(m_headerColor));
    for (int c = 0; c < ColumnCount(); ++c) {
        const Column& column = m_columns[size_t(c)];
        // Columns without a caption leave only the header fill.
        if (column.caption.isEmpty()) continue;
        const QRect cell(ColumnLeft(c), 0, column.width, m_nHeaderHeight);
        painter.drawText(cell.adjusted(2, 0, -2, 0),
                         int(column.alignment) | Qt::AlignVCenter | Qt::TextSingleLine, column.caption);
    }
}

void COwnerDrawnList::OnCellClicked(int row, int column) {
    PostWindowMessage(Owner(), WM_LIST_CELL_CLICK, WPARAM(row), LPARAM(column));
}

bool COwnerDrawnList::IsCellClickable(int, int) const {
    // No cell is clickable by default, so the hand cursor never shows unless a subclass says
    // otherwise; clicks are still reported.
    return false;
}

void COwnerDrawnList::mousePressEvent(QMouseEvent* event) {
    // Any press, including a press with another button, first clears the earlier pending press.
    m_nPressRow = m_nPressColumn = -1;
    if (event->button() != Qt::LeftButton) return;
    int row = -1, column = -1;
    // Viewport coordinates to the list's: the header lies above the viewport.
    if (HitTest(event->position().toPoint() + QPoint(0, m_nHeaderHeight), &row, &column)) {
        m_nPressRow = row;
        m_nPressColumn = column;
    }
}

void COwnerDrawnList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    int row = -1, column = -1;
    const bool hit = HitTest(event->position().toPoint() + QPoint(0, m_nHeaderHeight), &row, &column);
    // A click counts only when the release is over the same cell as the press; a drag to another
    // cell, or a release with no press, does nothing.
    const bool same = hit && row == m_nPressRow && column == m_nPressColumn;
    m_nPressRow = m_nPressColumn = -1;
    if (same) OnCellClicked(row, column);
}

void COwnerDrawnList::mouseMoveEvent(QMouseEvent* event) {
    int row = -1, column = -1;
    // The hand cursor goes on the viewport, where the mouse events arrive.
    const bool hot = HitTest(event->position().toPoint() + QPoint(0, m_nHeaderHeight), &row, &column) &&
                     IsCellClickable(row, column);
    if (hot)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void COwnerDrawnList::leaveEvent(QEvent* event) {
    // The cursor is reset on leave because no further move event arrives to clear it.
    viewport()->unsetCursor();
    QAbstractScrollArea::leaveEvent(event);
}

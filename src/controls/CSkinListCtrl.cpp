/*
 * Holds rows of cells in plain vectors and draws them itself on the viewport of a scroll area
 * whose scroll bar is hidden but still holds the scroll offset in pixels. Every place computed
 * here (HitTest, CellRect, RedrawRow, the paint) is row times m_nRowHeight minus that offset, with
 * columns placed by summing fixed widths from the left. A keyboard position (current row and
 * column) is kept by MoveCurrent, which clamps the row and keeps the column among that row's
 * acting cells. A mouse click on one cell, Space, and a reader's press all end in the overridable
 * OnCellClicked.
 */
#include "CSkinListCtrl.h"

#include "SkinAccessible.h"
#include "SkinFont.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

CSkinListCtrl::CSkinListCtrl(QWidget* parent, int id) : QAbstractScrollArea(parent), m_nId(id) {
    m_style.family = SkinFont::DefaultFamily();
    m_style.pixelSize = 17;
    m_style.color = 0xFF606060;
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tracking lets mouseMoveEvent switch to the hand cursor without a button held.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // As every skinned control: the keyboard gives the focus, a click does not, so the
    // ring always means the keyboard.
    setFocusPolicy(Qt::TabFocus);
    SkinAccessible::Install();
}

// Example: captions "", "No." and "IP Address" give "No., IP Address".
QString CSkinListCtrl::ReaderName() const {
    QStringList captions;
    for (const Column& c : m_columns)
        if (!c.caption.isEmpty()) captions << c.caption;
    return captions.join(QStringLiteral(", "));
}

QString CSkinListCtrl::ReaderItemName(int row) const {
    QStringList texts;
    for (int c = 0; c < ColumnCount(); ++c)
        if (const Cell* cell = CellAt(row, c); cell && !cell->text.isEmpty()) texts << cell->text;
    return texts.join(QStringLiteral(", "));
}

// Example: with rows 32 px high and a scroll of 100, row 2 spans 64..96, so top is -36, its bottom
// -4 is at or above 0, and it is offscreen.
void CSkinListCtrl::ReaderItemState(int row, QAccessible::State& state) const {
    state.focusable = true;
    state.focused = hasFocus() && row == m_nCurrentRow;
    const int top = row * m_nRowHeight - verticalScrollBar()->value();
    if (top + m_nRowHeight <= 0 || top >= viewport()->height()) state.offscreen = true;
}

// Only the visible part of the row is returned, moved into the list widget's coordinates by the
// viewport's offset; a row scrolled fully away gives an empty rectangle.
QRect CSkinListCtrl::ReaderItemRect(int row) const {
    if (row < 0 || row >= RowCount()) return {};
    const QRect line(0, row * m_nRowHeight - verticalScrollBar()->value(), viewport()->width(), m_nRowHeight);
    const QRect shown = line.intersected(viewport()->rect());
    return shown.isEmpty() ? QRect() : shown.translated(viewport()->geometry().topLeft());
}

// Gives false for a row with no acting cell, which includes an out-of-range row. The current cell
// is moved before the click so the ring and the reader's focus follow the press.
bool CSkinListCtrl::ActivateItem(int row) {
    const QList<int> acting = ActingColumns(row);
    if (acting.isEmpty()) return false;
    MoveCurrent(row, acting.first());
    OnCellClicked(row, acting.first(), CellRect(row, acting.first()));
    return true;
}

QObject* CSkinListCtrl::Owner() const {
    // Held in a QPointer, so an owner that has been destroyed falls back to the parent.
    return m_owner ? m_owner.data() : parent();
}

bool CSkinListCtrl::Notify(unsigned msg, WPARAM wParam, LPARAM lParam) const {
    return PostWindowMessage(Owner(), msg, wParam, lParam);
}

void CSkinListCtrl::SetColumns(const std::vector<Column>& columns) {
    VQR_ASSERT_UI_THREAD();
    m_columns = columns;
    viewport()->update();
    // Lets an attached CSkinHeaderCtrl repaint its captions.
    emit ColumnsChanged();
}

const CSkinListCtrl::Column& CSkinListCtrl::ColumnAt(int column) const {
    // An out-of-range index, including -1 from a HitTest miss, returns a default Column (no
    // caption, width 0, hand off) instead of indexing the vector.
    static const Column none;
    return column >= 0 && column < ColumnCount() ? m_columns[size_t(column)] : none;
}

void CSkinListCtrl::SetColumnCaption(int column, const QString& caption) {
    VQR_ASSERT_UI_THREAD();
    if (column < 0 || column >= ColumnCount()) return;
    m_columns[size_t(column)].caption = caption;
    // Only the header and the reader name show captions, so the viewport is not redrawn.
    emit ColumnsChanged();
}

// Example: widths 60, 40, 40 give ColumnLeft(2) = 100. An index past the last column gives the
// total width of all columns.
int CSkinListCtrl::ColumnLeft(int column) const {
    int x = 0;
    for (int c = 0; c < column && c < ColumnCount(); ++c)
        x += m_columns[size_t(c)].width;
    return x;
}

void CSkinListCtrl::SetRowHeight(int pixels) {
    VQR_ASSERT_UI_THREAD();
    // At least 1 px, since HitTest, paintEvent and keyPressEvent divide by the row height.
    m_nRowHeight = std::max(1, pixels);
    UpdateScrollRange();
    viewport()->update();
}

void CSkinListCtrl::SetListFont(const QString& family, int pixelSize, bool bold) {
    VQR_ASSERT_UI_THREAD();
    m_style.family = family;
    m_style.pixelSize = pixelSize;
    m_style.bold = bold;
    viewport()->update();
}

QFont CSkinListCtrl::ListFont() const {
    return m_style.Font();
}

void CSkinListCtrl::SetTextColor(QRgb color) {
    VQR_ASSERT_UI_THREAD();
    m_style.color = color;
    viewport()->update();
}

void CSkinListCtrl::SetGridColor(QRgb color) {
    VQR_ASSERT_UI_THREAD();
    m_grid = color;
    viewport()->update();
}

int CSkinListCtrl::AddRow(const QStringList& texts) {
    VQR_ASSERT_UI_THREAD();
    Row row;
    for (const QString& text : texts)
        row.cells.push_back({text, {}, {}, {}});
    m_rows.push_back(std::move(row));
    UpdateScrollRange();
    viewport()->update();
    return RowCount() - 1;
}

void CSkinListCtrl::DeleteAllRows() {
    VQR_ASSERT_UI_THREAD();
    m_rows.clear();
    // A pending press is forgotten, so a release after the clear cannot match a hit on the emptied
    // rows.
    m_pressed = {};
    m_nCurrentRow = -1;
    m_nCurrentColumn = -1;
    // Scrolling to the top before the range shrinks to 0 leaves the offset at a valid value.
    verticalScrollBar()->setValue(0);
    UpdateScrollRange();
    viewport()->update();
}

// Null for a cell never created, so the read accessors return empty values for it.
const CSkinListCtrl::Cell* CSkinListCtrl::CellAt(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0) return nullptr;
    const Row& r = m_rows[size_t(row)];
    return size_t(column) < r.cells.size() ? &r.cells[size_t(column)] : nullptr;
}

// Grows the row's cells up to column: setting column 3 on a row of 2 cells adds empty cells 2 and
// 3. The column count is not checked, so cells beyond the last column can be stored but are not
// drawn.
CSkinListCtrl::Cell* CSkinListCtrl::MutableCell(int row, int column) {
    if (row < 0 || row >= RowCount() || column < 0) return nullptr;
    Row& r = m_rows[size_t(row)];
    if (size_t(column) >= r.cells.size()) r.cells.resize(size_t(column) + 1);
    return &r.cells[size_t(column)];
}

void CSkinListCtrl::SetText(int row, int column, const QString& text) {
    VQR_ASSERT_UI_THREAD();
    if (Cell* cell = MutableCell(row, column)) {
        cell->text = text;
        RedrawCell(row, column);
    }
}

QString CSkinListCtrl::Text(int row, int column) const {
    const Cell* cell = CellAt(row, column);
    return cell ? cell->text : QString();
}

void CSkinListCtrl::SetCellImage(int row, int column, const QImage& image, const QSize& size) {
    VQR_ASSERT_UI_THREAD();
    if (Cell* cell = MutableCell(row, column)) {
        cell->image = image;
        cell->imageSize = size;
        RedrawCell(row, column);
    }
}

QImage CSkinListCtrl::CellImage(int row, int column) const {
    const Cell* cell = CellAt(row, column);
    return cell ? cell->image : QImage();
}

void CSkinListCtrl::SetCellToolTip(int row, int column, const QString& text) {
    VQR_ASSERT_UI_THREAD();
    // No redraw: the tip is read only when a tool-tip event arrives.
    if (Cell* cell = MutableCell(row, column)) cell->toolTip = text;
}

QString CSkinListCtrl::CellToolTip(int row, int column) const {
    const Cell* cell = CellAt(row, column);
    return cell ? cell->toolTip : QString();
}

void CSkinListCtrl::SetRowTextColor(int row, QRgb color) {
    VQR_ASSERT_UI_THREAD();
    if (row < 0 || row >= RowCount()) return;
    m_rows[size_t(row)].textColor = color;
    RedrawRow(row);
}

void CSkinListCtrl::SetRowBackground(int row, QRgb color) {
    VQR_ASSERT_UI_THREAD();
    if (row < 0 || row >= RowCount()) return;
    m_rows[size_t(row)].background = color;
    RedrawRow(row);
}

void CSkinListCtrl::SetRowData(int row, const QVariant& value) {
    if (row >= 0 && row < RowCount()) m_rows[size_t(row)].data = value;
}

QVariant CSkinListCtrl::RowData(int row) const {
    return row >= 0 && row < RowCount() ? m_rows[size_t(row)].data : QVariant();
}

// Example: rows 32 px high, scroll 40, point y 10 gives content y 50 and row 1. A point right of
// the last column gives {row, -1}; one below the last row gives {-1, -1}.
CSkinListCtrl::Hit CSkinListCtrl::HitTest(const QPoint& p) const {
    if (p.x() < 0 || p.y() < 0 || p.x() >= viewport()->width() || p.y() >= viewport()->height()) return {};
    const int y = p.y() + verticalScrollBar()->value();
    const int row = y / m_nRowHeight;
    if (row >= RowCount()) return {};
    int left = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
        const int w = m_columns[size_t(c)].width;
        if (p.x() >= left && p.x() < left + w) return {row, c};
        left += w;
    }
    return {row, -1};
}

QRect CSkinListCtrl::CellRect(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return {};
    // The top can be negative or past the viewport when the row is scrolled away.
    return QRect(ColumnLeft(column), row * m_nRowHeight - verticalScrollBar()->value(),
                 m_columns[size_t(column)].width, m_nRowHeight);
}

// Scrolls by as little as needed. Example: viewport 100 px high, rows 32 px, scroll 0: row 3 spans
// 96..128, so the scroll becomes 28. The scroll bar keeps the value within its range.
void CSkinListCtrl::EnsureVisible(int row) {
    if (row < 0 || row >= RowCount()) return;
    QScrollBar* bar = verticalScrollBar();
    const int top = row * m_nRowHeight;
    if (top < bar->value())
        bar->setValue(top);
    else if (top + m_nRowHeight > bar->value() + viewport()->height())
        bar->setValue(top + m_nRowHeight - viewport()->height());
}

bool CSkinListCtrl::CellActs(int row, int column) const {
    const Cell* c = CellAt(row, column);
    return c && ColumnAt(column).hand && (!c->image.isNull() || !c->text.isEmpty());
}

QList<int> CSkinListCtrl::ActingColumns(int row) const {
    QList<int> columns;
    for (int c = 0; c < ColumnCount(); ++c)
        if (CellActs(row, c)) columns << c;
    return columns;
}

void CSkinListCtrl::SetCurrentRow(int row) {
    MoveCurrent(row, m_nCurrentColumn);
}

// Example: with 5 rows, row 7 clamps to 4; the requested column is kept only if it acts in that
// row, else the row's first acting column, else -1. An empty list sets both to -1.
void CSkinListCtrl::MoveCurrent(int row, int column) {
    if (RowCount() == 0) {
        row = -1;
        column = -1;
    } else {
        row = std::clamp(row, 0, RowCount() - 1);
        const QList<int> acting = ActingColumns(row);
        if (!acting.contains(column)) column = acting.isEmpty() ? -1 : acting.first();
    }
    if (row == m_nCurrentRow && column == m_nCurrentColumn) return;
    // The old row is redrawn before the indices change, so both the old and the new ring areas are
    // repainted.
    RedrawRow(m_nCurrentRow);
    m_nCurrentRow = row;
    m_nCurrentColumn = column;
    EnsureVisible(row);
    RedrawRow(row);
    // Readers hear the focus move only while the list holds the keyboard focus.
    if (hasFocus() && row >= 0) SkinAccessible::Notify(this, QAccessible::Focus, row);
}

void CSkinListCtrl::keyPressEvent(QKeyEvent* event) {
    const int row = m_nCurrentRow;
    // Example: a viewport 100 px high with rows 32 px high gives 3 rows to a page; never fewer
    // than 1.
    const int pageRows = std::max(1, viewport()->height() / m_nRowHeight);
    if (const int to = CSkinControl::LineAfterKey(event->key(), row, RowCount(), pageRows); to >= 0) {
        MoveCurrent(to, m_nCurrentColumn);
        event->accept();
        return;
    }
    const QList<int> acting = ActingColumns(row);
    // -1 when the current column does not act, so Left and Right then do nothing.
    const qsizetype at = acting.indexOf(m_nCurrentColumn);
    switch (event->key()) {
    case Qt::Key_Left:
        if (at > 0) MoveCurrent(row, acting[at - 1]);
        break;
    case Qt::Key_Right:
        if (at >= 0 && at + 1 < acting.size()) MoveCurrent(row, acting[at + 1]);
        break;
    case Qt::Key_Space:
        // As a click on the current cell.
        if (!event->isAutoRepeat() && row >= 0 && m_nCurrentColumn >= 0)
            OnCellClicked(row, m_nCurrentColumn, CellRect(row, m_nCurrentColumn));
        break;
    default:
        // Enter, Escape, Tab and the rest are the page's.
        event->ignore();
        return;
    }
    event->accept();
}

// The first time focus arrives without a current row, row 0 is chosen, which on an empty list
// stays -1. Otherwise readers are told of the existing row again. The whole viewport repaints
// because the ring is drawn in paintEvent.
void CSkinListCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (m_nCurrentRow < 0)
        MoveCurrent(0, -1);
    else
        SkinAccessible::Notify(this, QAccessible::Focus, m_nCurrentRow);
    viewport()->update();
}

void CSkinListCtrl::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CSkinListCtrl::RedrawCell(int row, int column) {
    const QRect cell = CellRect(row, column);
    // The area is widened by 2 px on every side; an out-of-range cell gives an invalid rectangle
    // and redraws nothing.
    if (cell.isValid()) viewport()->update(cell.adjusted(-2, -2, 2, 2));
}

void CSkinListCtrl::RedrawRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    viewport()->update(
        QRect(0, row * m_nRowHeight - verticalScrollBar()->value(), viewport()->width(), m_nRowHeight));
}

// The range runs up to the content height minus the viewport height, never below 0. Example: 10
// rows of 32 px in a 200 px viewport give 0..120, and one scroll step is one row. It is recomputed
// on resize, row height change and row count change.
void CSkinListCtrl::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const int page = viewport()->height();
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(m_nRowHeight);
    bar->setRange(0, std::max(0, RowCount() * m_nRowHeight - page));
}

// Mouse releases, Space and reader presses all end here; a derived list overrides it to react.
void CSkinListCtrl::OnCellClicked(int, int, const QRect&) {}

// Example: a 40x32 cell with a 25x25 picture, centred, gives x = left + 7 and y = top + 3. Left or
// right alignment places the picture kTextPadding from that edge.
QRect CSkinListCtrl::PictureIn(const Cell& c, Qt::Alignment h, const QRect& cell) {
    // A 2x picture is 2x the pixels of its place: the place is its logical size, never
    // more than the cell (a larger one is drawn down to fit, keeping its shape).
    QSize size = c.imageSize.isEmpty() ? c.image.deviceIndependentSize().toSize() : c.imageSize;
    if (size.width() > cell.width() || size.height() > cell.height())
        size = size.scaled(cell.size(), Qt::KeepAspectRatio);
    int x = cell.left() + (cell.width() - size.width()) / 2;
    if (h & Qt::AlignLeft) x = cell.left() + kTextPadding;
    if (h & Qt::AlignRight) x = cell.right() + 1 - kTextPadding - size.width();
    return QRect(QPoint(x, cell.top() + (cell.height() - size.height()) / 2), size);
}

QRect CSkinListCtrl::PictureRect(int row, int column) const {
    const Cell* c = CellAt(row, column);
    if (!c || c->image.isNull()) return {};
    return PictureIn(*c, ColumnAt(column).alignment & Qt::AlignHorizontal_Mask, CellRect(row, column));
}

void CSkinListCtrl::DrawCell(QPainter& painter, int row, int column, const QRect& cell) const {
    const Cell* c = CellAt(row, column);
    if (!c) return;
    const Qt::Alignment h = ColumnAt(column).alignment & Qt::AlignHorizontal_Mask;
    if (!c->image.isNull()) CSkinControl::DrawPicture(painter, c->image, PictureIn(*c, h, cell));
    if (!c->text.isEmpty()) {
        // A row text colour of 0 means the list's own colour.
        const QRgb rgb = m_rows[size_t(row)].textColor ? m_rows[size_t(row)].textColor : m_style.color;
        painter.setPen(QColor::fromRgba(rgb));
        const QRect box = (h & Qt::AlignHCenter) ? cell : cell.adjusted(kTextPadding, 0, -kTextPadding, 0);
        // Text wider than the box is cut with an ellipsis at the right.
        const QString shown = painter.fontMetrics().elidedText(c->text, Qt::ElideRight, box.width());
        painter.drawText(box, int(h | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    }
}

// Only rows crossing the dirty rectangle are painted. Example: dirty area 0..99, scroll 40, rows
// 32 px high give first = 40/32 = 1 and last = 139/32 = 4, capped at the last row. The white fill
// comes first, so the list's ground is always white.
void CSkinListCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    CSkinControl::PreparePainter(painter);
    painter.fillRect(event->rect(), Qt::white);
    painter.setFont(ListFont());
    const int scroll = verticalScrollBar()->value();
    const int first = std::max(0, (event->rect().top() + scroll) / m_nRowHeight);
    const int last = std::min(RowCount() - 1, (event->rect().bottom() + scroll) / m_nRowHeight);
    const int width = viewport()->width();
    for (int row = first; row <= last; ++row) {
        const QRect line(0, row * m_nRowHeight - scroll, width, m_nRowHeight);
        if (m_rows[size_t(row)].background)
            painter.fillRect(line, QColor::fromRgba(m_rows[size_t(row)].background));
        if (m_grid) {
            painter.setPen(QColor::fromRgba(m_grid));
            // Drawn on the row's last pixel line at its centre (+0.5), so the anti-aliased line
            // stays one pixel sharp.
            painter.drawLine(QPointF(0, line.bottom() + 0.5), QPointF(width, line.bottom() + 0.5));
        }
        for (int column = 0; column < ColumnCount(); ++column)
            DrawCell(painter, row, column, CellRect(row, column));
    }
    // The keyboard's place: the row ringed, and in a row with several cells that act,
    // the current one as well. An empty list rings itself.
    if (hasFocus()) {
        if (m_nCurrentRow < 0) {
            CSkinControl::DrawFocusRing(painter, viewport()->rect(), 4);
        } else {
            const QRect line(0, m_nCurrentRow * m_nRowHeight - scroll, width, m_nRowHeight);
            CSkinControl::DrawFocusRing(painter, line, 4);
            // The inner cell ring is drawn only when the row has more than one acting cell, drawn
            // 4 px shorter at top and bottom and 3 px wider at each side than the cell.
            if (m_nCurrentColumn >= 0 && ActingColumns(m_nCurrentRow).size() > 1)
                CSkinControl::DrawFocusRing(painter, CellRect(m_nCurrentRow, m_nCurrentColumn).adjusted(-3, 4, 3, -4), 4);
        }
    }
}

void CSkinListCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void CSkinListCtrl::scrollContentsBy(int, int) {
    // Every position is derived from the scroll value at paint time, so the whole viewport is
    // repainted instead of moving pixels.
    viewport()->update();
}

void CSkinListCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The press only remembers its cell; the click is decided on release.
    m_pressed = HitTest(event->position().toPoint());
}

void CSkinListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Hit pressed = m_pressed;
    m_pressed = {};
    const Hit released = HitTest(event->position().toPoint());
    // A release outside any row or column, or on a cell other than the pressed one, clicks
    // nothing. A click moves the current cell but does not give the keyboard focus.
    if (released.row < 0 || released.column < 0 || !(released == pressed)) return;
    MoveCurrent(released.row, released.column);
    OnCellClicked(released.row, released.column, CellRect(released.row, released.column));
}

void CSkinListCtrl::mouseMoveEvent(QMouseEvent* event) {
    const Hit hit = HitTest(event->position().toPoint());
    // The hand is shown over any existing row in a hand column, even where the cell is empty and
    // CellActs would say no.
    if (hit.row >= 0 && ColumnAt(hit.column).hand)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void CSkinListCtrl::leaveEvent(QEvent* event) {
    viewport()->unsetCursor();
    QAbstractScrollArea::leaveEvent(event);
}

void CSkinListCtrl::wheelEvent(QWheelEvent* event) {
    // One wheel notch of 120 scrolls one row; a delta of -240 moves down two rows. A delta below
    // 120 gives 0 steps and does nothing.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) return;
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() - steps * m_nRowHeight);
    event->accept();
}

bool CSkinListCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const Hit hit = HitTest(help->pos());
        // A miss gives row or column -1, so CellToolTip returns empty and any shown tip is hidden.
        const QString tip = CellToolTip(hit.row, hit.column);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), CellRect(hit.row, hit.column));
        // Returning true consumes the tool-tip event so the scroll area does not handle it again.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

#pragma once
// An owner-drawn report list: a header row of captions over rows of cells, each cell a
// text or a picture, in columns of fixed widths. White background, one text face for
// the rows and one for the header, rows that can be greyed. The list scrolls
// vertically (its own scroll bar stays hidden; a page pairs it with a
// CListCtrlVScrollbar). A click on a cell posts WM_LIST_CELL_CLICK (row, column) to the
// owner, unless a subclass takes it; the page decides what a click means.
//
// Generic: the page (or a page-side subclass) sets the columns, the pictures and the
// texts. Pictures are drawn at their own size, centred on their cell, and may reach
// into the empty cells beside it.

#include "ControlMessages.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QString>

#include <vector>

class QPainter;

class COwnerDrawnList : public QAbstractScrollArea {
    Q_OBJECT

public:
    struct Column {
        QString caption;
        int width = 80;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    struct Cell {
        QString text;
        QImage image; // drawn instead of the text when set
    };

    explicit COwnerDrawnList(QWidget* parent = nullptr, int id = 0);

    int ControlId() const { return m_nId; }
    // The window that receives the list's messages; the parent by default.
    void SetOwner(QObject* owner) { m_owner = owner; }
    QObject* Owner() const;

    void SetColumns(const std::vector<Column>& columns);
    int ColumnCount() const { return int(m_columns.size()); }
    void SetColumnCaption(int column, const QString& caption);
    void SetRowHeight(int height);
    int RowHeight() const { return m_nRowHeight; }
    void SetHeaderHeight(int height);
    int HeaderHeight() const { return m_nHeaderHeight; }
    // Row text: pixel size and colours (normal and greyed); the family is the skin's.
    void SetRowFont(int pixelSize, QRgb color, QRgb greyedColor);
    // Header: pixel size, text colour and fill.
    void SetHeaderFont(int pixelSize, QRgb color, QRgb fill);

    void Clear();
    // Appends a row; returns its index.
    int AddRow(const std::vector<Cell>& cells);
    int RowCount() const { return int(m_rows.size()); }
    void SetCellText(int row, int column, const QString& text);
    void SetCellImage(int row, int column, const QImage& image);
    Cell CellAt(int row, int column) const;
    void SetRowGreyed(int row, bool greyed);
    bool RowGreyed(int row) const;

    // A cell's rectangle in the list's coordinates (header included), as scrolled now.
    QRect CellRect(int row, int column) const;
    // The cell under a point of the list's coordinates: false for the header or nothing.
    bool HitTest(const QPoint& at, int* row, int* column) const;
    // Scrolls so that the row is in view.
    void EnsureVisible(int row);

protected:
    // A click on a cell; by default posts WM_LIST_CELL_CLICK (row, column) to the owner.
    virtual void OnCellClicked(int row, int column);
    // Whether a cell reacts to the mouse (the hand cursor shows over it).
    virtual bool IsCellClickable(int row, int column) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class Header;
    struct Row {
        std::vector<Cell> cells;
        bool greyed = false;
    };
    int ColumnLeft(int column) const;
    void PaintHeader(QPainter& painter) const;
    void UpdateScrollRange();
    void DrawCell(QPainter& painter, const QRect& rect, const Cell& cell, const Column& column,
                  bool greyed) const;

    int m_nId;
    QPointer<QObject> m_owner;
    Header* m_pHeader = nullptr;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    int m_nRowHeight = 40;
    int m_nHeaderHeight = 30;
    int m_nRowPixels = 15;
    QRgb m_rowColor = 0xFF000000;
    QRgb m_greyedColor = 0xFF7F7F7F;
    int m_nHeaderPixels = 13;
    QRgb m_headerColor = 0xFFFFFFFF;
    QRgb m_headerFill = 0xFF2AA9D1;
    int m_nPressRow = -1;
    int m_nPressColumn = -1;
};

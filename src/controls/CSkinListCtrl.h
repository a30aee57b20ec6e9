#pragma once
// An owner-drawn report list: columns of fixed widths, rows of one height, and in each
// cell a text and/or a picture, drawn on white in one font. The list knows nothing of
// what its rows mean: a list of the wizard derives from it, sets its columns, pictures
// and fonts, and reacts to clicks by overriding OnCellClicked (the sub-item hit test is
// done here). Its own scroll bar is hidden; the page places a CListCtrlVScrollbar beside
// it, and a CSkinHeaderCtrl above it for the column captions.
//
// The keyboard: the list is one Tab stop with a current row (the ring shows it). Up, Down,
// Page Up, Page Down, Home and End move the row; in a row with more than one cell that
// reacts to clicks (a hand column with something in it), Left and Right move between
// those cells, and the current one is ringed as well. Space acts as a click on the current
// cell. Enter goes on to the page (its default button).
//
// Screen readers read it as a list (named by the page, else by its column captions) whose
// items are the rows, each read as its texts; a derived list says more of a row (its
// state) through the AccessibleSource items.
//
//   list->SetColumns({{"", 60}, {"", 40}, {"No.", 40}, {"IP Address", 200, Qt::AlignLeft}});
//   const int row = list->AddRow({"", "", "1", "192.0.2.20"});
//   list->SetCellImage(row, 1, picture, QSize(25, 25));

#include "CSkinControl.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class CSkinListCtrl : public QAbstractScrollArea, public AccessibleSource {
    Q_OBJECT

public:
    struct Column {
        QString caption; // what the header shows
        int width = 0;
        // Horizontal placement of the cell's text and picture, and of the caption.
        Qt::Alignment alignment = Qt::AlignHCenter;
        bool hand = false; // the pointing hand over this column's cells (they react to clicks)
    };
    // Where a point lies: a row and a column, -1 for none.
    struct Hit {
        int row = -1;
        int column = -1;
        bool operator==(const Hit&) const = default;
    };
    static constexpr int kDefaultRowHeight = 32;
    static constexpr int kTextPadding = 6; // left- and right-aligned text keeps this much from the edge

    explicit CSkinListCtrl(QWidget* parent = nullptr, int id = 0);

    int ControlId() const { return m_nId; }
    // The window that hears from the list (a derived list's messages); the parent by default.
    void SetOwner(QObject* owner) { m_owner = owner; }
    QObject* Owner() const;

    // Columns. Setting them keeps the rows (cells past the last column are not drawn).
    void SetColumns(const std::vector<Column>& columns);
    int ColumnCount() const { return int(m_columns.size()); }
    const Column& ColumnAt(int column) const;
    void SetColumnCaption(int column, const QString& caption);
    // The column's left edge, in the list's coordinates.
    int ColumnLeft(int column) const;

    // Look.
    void SetRowHeight(int pixels);
    int RowHeight() const { return m_nRowHeight; }
    // Family ("Arial" when not installed) and size in pixels of every cell's text.
    void SetListFont(const QString& family, int pixelSize, bool bold = false);
    QFont ListFont() const;
    QString FontFamily() const { return m_style.family; }
    void SetTextColor(QRgb color);
    QRgb TextColor() const { return m_style.color; }
    // The line under each row; 0 draws none.
    void SetGridColor(QRgb color);

    // Rows.
    int AddRow(const QStringList& texts = {});
    void DeleteAllRows();
    int RowCount() const { return int(m_rows.size()); }
    void SetText(int row, int column, const QString& text);
    QString Text(int row, int column) const;
    // A picture in a cell, placed like the column's text and centred vertically, at size
    // (the picture's own size when empty). A null picture clears the slot.
    void SetCellImage(int row, int column, const QImage& image, const QSize& size = {});
    QImage CellImage(int row, int column) const;
    // The tool tip shown over a cell; empty for none.
    void SetCellToolTip(int row, int column, const QString& text);
    QString CellToolTip(int row, int column) const;
    // A row's text colour and background; 0 for the list's own (white background).
    void SetRowTextColor(int row, QRgb color);
    void SetRowBackground(int row, QRgb color);
    // Whatever the derived list keeps with a row.
    void SetRowData(int row, const QVariant& value);
    QVariant RowData(int row) const;

    // The cell under a point of the viewport (the list's inner area, scroll applied).
    Hit HitTest(const QPoint& viewportPoint) const;
    // A cell's rectangle in the viewport's coordinates (scroll applied).
    QRect CellRect(int row, int column) const;
    // Where a cell's picture is drawn, in the same coordinates: its logical size (or the
    // size it was set with), whatever the screen's pixel ratio; empty without a picture.
    QRect PictureRect(int row, int column) const;
    void EnsureVisible(int row);
    void RedrawCell(int row, int column);
    // The keyboard's row and cell (-1 when there is none); setting the row scrolls it into view.
    int CurrentRow() const { return m_nCurrentRow; }
    int CurrentColumn() const { return m_nCurrentColumn; }
    void SetCurrentRow(int row);
    // Whether a click on the cell does something: a hand column with a picture or text in it.
    bool CellActs(int row, int column) const;
    void RedrawRow(int row);

    // What a screen reader hears.
    QAccessible::Role ReaderRole() const override { return QAccessible::List; }
    QString ReaderName() const override;
    int ReaderItemCount() const override { return RowCount(); }
    // The row's texts, left to right.
    QString ReaderItemName(int row) const override;
    void ReaderItemState(int row, QAccessible::State& state) const override;
    QRect ReaderItemRect(int row) const override;
    // A reader's press on a row: a click on its first cell that acts.
    bool ActivateItem(int row) override;

signals:
    void ColumnsChanged();

protected:
    // A left click, pressed and released on the same cell. Nothing by default.
    virtual void OnCellClicked(int row, int column, const QRect& cell);
    // Draws one cell (background and line are drawn before): the picture, then the text.
    virtual void DrawCell(QPainter& painter, int row, int column, const QRect& cell) const;
    // Posts msg to the owner; false when there is none.
    bool Notify(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0) const;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Cell {
        QString text;
        QImage image;
        QSize imageSize;
        QString toolTip;
    };
    struct Row {
        std::vector<Cell> cells;
        QRgb textColor = 0;
        QRgb background = 0;
        QVariant data;
    };
    const Cell* CellAt(int row, int column) const;
    static QRect PictureIn(const Cell& c, Qt::Alignment h, const QRect& cell);
    Cell* MutableCell(int row, int column);
    void UpdateScrollRange();
    // The cells of a row a click acts on, left to right.
    QList<int> ActingColumns(int row) const;
    // Moves the keyboard's cell to (row, column), keeping a column that acts in the new row.
    void MoveCurrent(int row, int column);

    int m_nId;
    QPointer<QObject> m_owner;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    TextStyle m_style;
    int m_nRowHeight = kDefaultRowHeight;
    QRgb m_grid = 0xFFEEEEEE;
    Hit m_pressed;
    int m_nCurrentRow = -1;
    int m_nCurrentColumn = -1;
};

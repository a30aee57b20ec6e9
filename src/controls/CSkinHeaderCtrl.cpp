/*
 * Paints the caption bar that sits above a CSkinListCtrl: a filled bar, rounded at the top only,
 * with each column's caption laid over the same horizontal span the list gives that column.
 * SetList connects to the list's ColumnsChanged signal, so changes to column widths or captions
 * repaint the bar. The other setters store a style value and repaint. Each paint reads the list's
 * columns, font family and viewport position afresh, so nothing about the columns is cached here.
 */
#include "CSkinHeaderCtrl.h"

#include "CSkinListCtrl.h"

#include <QPainter>
#include <QPainterPath>

CSkinHeaderCtrl::CSkinHeaderCtrl(QWidget* parent, int id) : CSkinControl(parent, id) {
    Lettering().pixelSize = 13;
    Lettering().color = 0xFFFFFFFF;
}

void CSkinHeaderCtrl::SetList(CSkinListCtrl* list) {
    VQR_ASSERT_UI_THREAD();
    // Dropping the previous list's connections stops a replaced list from still repainting this
    // bar.
    if (m_list) disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (list) connect(list, &CSkinListCtrl::ColumnsChanged, this, qOverload<>(&QWidget::update));
    update();
}

CSkinListCtrl* CSkinHeaderCtrl::List() const {
    return m_list;
}

void CSkinHeaderCtrl::SetCaptionFont(int pixelSize, QRgb color, bool bold) {
    VQR_ASSERT_UI_THREAD();
    Lettering().pixelSize = pixelSize;
    Lettering().color = color;
    Lettering().bold = bold;
    update();
}

void CSkinHeaderCtrl::SetFontFamily(const QString& family) {
    VQR_ASSERT_UI_THREAD();
    Lettering().family = family;
    m_bOwnFamily = true;
    update();
}

void CSkinHeaderCtrl::SetFill(QRgb fill, int radius) {
    VQR_ASSERT_UI_THREAD();
    m_fill = fill;
    m_nRadius = std::max(0, radius);
    update();
}

void CSkinHeaderCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreparePainter(painter);
    // Rounded at the top, square where the list begins.
    QPainterPath bar;
    // The rounded rectangle reaches one radius below the bar and is clipped to the bar, so the
    // bottom corners are cut off square; a radius of 0 gives a plain filled rectangle.
    bar.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, m_nRadius), m_nRadius, m_nRadius);
    painter.setClipRect(rect());
    painter.fillPath(bar, QColor::fromRgba(m_fill));
    if (!m_list) return;
    TextStyle style = Lettering();
    // Until SetFontFamily is called, captions follow whatever family the list has at paint time.
    if (!m_bOwnFamily) style.family = m_list->FontFamily();
    painter.setFont(style.Font());
    painter.setPen(QColor::fromRgba(style.color));
    // The header lies over the list's left edge: columns start where the list's viewport does.
    const int origin = m_list->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
    for (int c = 0; c < m_list->ColumnCount(); ++c) {
        const CSkinListCtrl::Column& column = m_list->ColumnAt(c);
        if (column.caption.isEmpty()) continue;
        QRect box(origin + m_list->ColumnLeft(c), 0, column.width, height());
        const Qt::Alignment h = column.alignment & Qt::AlignHorizontal_Mask;
        // Centred captions use the whole column width; left- or right-aligned ones keep the same
        // padding as the cell text in DrawCell.
        if (!(h & Qt::AlignHCenter))
            box.adjust(CSkinListCtrl::kTextPadding, 0, -CSkinListCtrl::kTextPadding, 0);
        painter.drawText(box, int(h | Qt::AlignVCenter) | Qt::TextSingleLine, column.caption);
    }
}

/*
 * Wraps the summary table in a scroll area whose standard scroll bars are hidden. The hidden
 * vertical bar still holds the range and the offset, which the wheel, the skinned bar and
 * LineShown change. scrollContentsBy passes the offset on to the table, which draws its content
 * shifted up instead of being moved itself. UpdateTable must run after the sections change and on
 * each resize.
 */
#include "CSummaryScrollView.h"

#include "CListCtrlVScrollbar.h"
#include "CSummaryTable.h"
#include "PageArt.h"

#include <QScrollBar>

namespace {
constexpr int kBarGap = 6;
constexpr int kStep = 20;
} // namespace

CSummaryScrollView::CSummaryScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("summaryView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // The page's picture shows around and between the boxes.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_pTable = new CSummaryTable(viewport(), kId);
    m_pTable->setObjectName(QStringLiteral("summaryTable"));
    // The keyboard's line comes into sight.
    connect(m_pTable, &CSummaryTable::LineShown, this, [this](int top, int bottom) {
        QScrollBar* bar = verticalScrollBar();
        if (top < bar->value())
            bar->setValue(top);
        else if (bottom > bar->value() + viewport()->height())
            bar->setValue(bottom - viewport()->height());
    });
    m_pBar = new CListCtrlVScrollbar(this);
    m_pBar->setObjectName(QStringLiteral("summaryScrollBar"));
    m_pBar->LoadTrackImage(Art::kScrollTrack);
    // The skinned bar is given this area.
    m_pBar->SetList(this);
    verticalScrollBar()->setSingleStep(kStep);
}

bool CSummaryScrollView::CanScroll() const {
    return verticalScrollBar()->maximum() > 0;
}

void CSummaryScrollView::UpdateTable() {
    const int content = m_pTable->ContentHeight();
    // Compares with the whole area's height, before any margin is taken for the bar.
    const bool scroll = content > height();
    // While the bar shows, the viewport leaves room at the right for the bar and a 6-pixel gap.
    setViewportMargins(0, 0, scroll ? CListCtrlVScrollbar::kWidth + kBarGap : 0, 0);
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(height());
    // Content 500 high in a 340-high area gives offsets 0 to 160; content that fits gives 0 to 0.
    bar->setRange(0, std::max(0, content - height()));
    m_pTable->setGeometry(viewport()->rect());
    // The table's offset is set again here, since setRange can clamp the bar's value.
    m_pTable->SetScroll(bar->value());
    m_pBar->setGeometry(width() - CListCtrlVScrollbar::kWidth, 0, CListCtrlVScrollbar::kWidth, height());
    m_pBar->setVisible(scroll);
    m_pBar->update();
}

void CSummaryScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateTable();
}

void CSummaryScrollView::scrollContentsBy(int, int) {
    // The deltas are ignored; the bar's absolute value is the offset.
    m_pTable->SetScroll(verticalScrollBar()->value());
    m_pBar->update();
}

#pragma once
// The summary's scrolling area (control 400): a CSummaryTable filling its viewport, which
// draws its sections as far scrolled as the wheel or the skin's slim scroll bar at the
// right edge say; the bar shows only when the sections are taller than the area.

#include <QAbstractScrollArea>

class CListCtrlVScrollbar;
class CSummaryTable;

class CSummaryScrollView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kId = 400;

    explicit CSummaryScrollView(QWidget* parent = nullptr);

    CSummaryTable* Table() const { return m_pTable; }
    CListCtrlVScrollbar* ScrollBar() const { return m_pBar; }
    // Fits the scroll range to the sections (after they change) and shows the bar if needed.
    void UpdateTable();
    bool CanScroll() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    CSummaryTable* m_pTable;
    CListCtrlVScrollbar* m_pBar;
};

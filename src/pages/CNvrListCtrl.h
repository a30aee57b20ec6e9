#pragma once
// The recorder list of the search page: the owner-drawn list set up with the recorder
// columns (row number, address, MAC), the row choice ring in column 1 and a warning mark
// in column 4 for a recorder this computer cannot reach. A click on the ring (or Space on
// the keyboard's row) chooses that row (one at most) and tells the page with
// WM_NVR_ROW_SELECTED; clicks elsewhere change nothing.

#include "CSkinListCtrl.h"

#include <QImage>

// 1137: a row was chosen; the page enables Next.
constexpr unsigned WM_NVR_ROW_SELECTED = WM_USER + 113;

class CNvrListCtrl : public CSkinListCtrl {
    Q_OBJECT

public:
    enum Column : int {
        kRingColumn = 1,
        kNumberColumn = 3,
        kWarningColumn = 4,
        kAddressColumn = 5,
        kMacColumn = 7,
    };
    static constexpr int kRowHeight = 32;

    explicit CNvrListCtrl(QWidget* parent = nullptr, int id = 0);

    // The captions in the current language.
    void SetCaptions(const QString& number, const QString& address, const QString& mac);
    // A row numbered from 1, not chosen.
    int AddRecorder(const QString& address, const QString& mac);
    // The warning mark, with the tool tip that says what it means.
    void SetWarning(int row, const QString& toolTip);
    bool HasWarning(int row) const;

    void SelectRow(int row);
    // The chosen row, -1 for none.
    int SelectedRow() const;

    // A screen reader hears each row as a choice (number, address, MAC), checked when
    // chosen, with the warning's words when this computer cannot reach it.
    QAccessible::Role ReaderItemRole() const override { return QAccessible::RadioButton; }
    void ReaderItemState(int row, QAccessible::State& state) const override;
    QString ReaderItemDescription(int row) const override { return CellToolTip(row, kWarningColumn); }

protected:
    void OnCellClicked(int row, int column, const QRect& cell) override;

private:
    QImage m_ring;
    QImage m_chosen;
    QImage m_warning;
};

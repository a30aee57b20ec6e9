/*
 * Sets up the skin list for the recorder search. Each row keeps its choice in its row data, 1 when
 * chosen and 0 when not. AddRecorder appends a row that is not chosen. SelectRow keeps at most one
 * row chosen and swaps the ring images to match. A click on a ring calls SelectRow and then
 * notifies the owner.
 */
#include "CNvrListCtrl.h"

#include "PageArt.h"
#include "Resource.h"
#include "Skin.h"
#include "SkinFont.h"

namespace {
constexpr QSize kRingSize(25, 25);
constexpr QSize kWarningSize(20, 20);
constexpr int kChosen = 1;
} // namespace

CNvrListCtrl::CNvrListCtrl(QWidget* parent, int id)
    : CSkinListCtrl(parent, id), m_ring(Resource::Image(Art::kRowRing)),
      m_chosen(Resource::Image(Art::kRowRingChosen)), m_warning(Resource::Image(Art::kWarningIcon)) {
    setObjectName(QStringLiteral("recorderList"));
    // There are eight columns, indexed 0 to 7 to match the Column enum. Columns 0, 2 and 6 only
    // get a width and no content here. Only the number, address and MAC columns get a caption,
    // which SetCaptions replaces.
    SetColumns({{{}, 60},
                {{}, 40, Qt::AlignHCenter, true},
                {{}, 25},
                {QStringLiteral("No."), 40},
                {{}, 30},
                {QStringLiteral("IP Address"), 200},
                {{}, 20},
                {QStringLiteral("Mac Address"), 210}});
    SetRowHeight(kRowHeight);
    SetListFont(SkinFont::DefaultFamily(), 17);
    SetTextColor(Skin::kGrey.rgba());
}

void CNvrListCtrl::SetCaptions(const QString& number, const QString& address, const QString& mac) {
    SetColumnCaption(kNumberColumn, number);
    SetColumnCaption(kAddressColumn, address);
    SetColumnCaption(kMacColumn, mac);
}

int CNvrListCtrl::AddRecorder(const QString& address, const QString& mac) {
    const int row = AddRow();
    // Rows count from 0, so the shown number is row + 1: the third row added shows 3.
    SetText(row, kNumberColumn, QString::number(row + 1));
    SetText(row, kAddressColumn, address);
    SetText(row, kMacColumn, mac);
    SetCellImage(row, kRingColumn, m_ring, kRingSize);
    SetRowData(row, 0);
    return row;
}

void CNvrListCtrl::SetWarning(int row, const QString& toolTip) {
    SetCellImage(row, kWarningColumn, m_warning, kWarningSize);
    SetCellToolTip(row, kWarningColumn, toolTip);
    SetCellToolTip(row, kAddressColumn, toolTip);
}

bool CNvrListCtrl::HasWarning(int row) const {
    return !CellImage(row, kWarningColumn).isNull();
}

void CNvrListCtrl::SelectRow(int row) {
    for (int r = 0; r < RowCount(); ++r) {
        const bool chosen = r == row;
        // Rows that already have the wanted state are skipped, so only the old and the new chosen
        // row change. For example, choosing row 2 while row 0 is chosen resets row 0, sets row 2
        // and leaves row 1 alone. A row out of range, such as -1, clears every choice and keeps
        // the current row.
        if ((RowData(r).toInt() == kChosen) == chosen) continue;
        SetRowData(r, chosen ? kChosen : 0);
        SetCellImage(r, kRingColumn, chosen ? m_chosen : m_ring, kRingSize);
        SetRowBackground(r, chosen ? 0xFFEEF8FC : 0);
    }
    // The keyboard goes on from the chosen recorder.
    if (row >= 0 && row < RowCount()) SetCurrentRow(row);
}

void CNvrListCtrl::ReaderItemState(int row, QAccessible::State& state) const {
    CSkinListCtrl::ReaderItemState(row, state);
    state.checkable = true;
    state.checked = RowData(row).toInt() == kChosen;
}

int CNvrListCtrl::SelectedRow() const {
    for (int r = 0; r < RowCount(); ++r)
        if (RowData(r).toInt() == kChosen) return r;
    return -1;
}

void CNvrListCtrl::OnCellClicked(int row, int column, const QRect&) {
    // Only the ring column chooses a row; clicks on other columns are ignored.
    if (column != kRingColumn) return;
    SelectRow(row);
    Notify(WM_NVR_ROW_SELECTED, WPARAM(row), 0);
}

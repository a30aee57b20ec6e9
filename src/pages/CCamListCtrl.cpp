#include "CCamListCtrl.h"

#include "CSkinControl.h"
#include "CameraMessages.h"
#include "LanguageCatalog.h"
#include "Overlays.h"
#include "PageArt.h"
#include "Skin.h"

CCamListCtrl::CCamListCtrl(QWidget* parent) : COwnerDrawnList(parent) {
    m_tickOn = CSkinControl::LoadPicture(Art::kTickBoxOn);
    m_tickOff = CSkinControl::LoadPicture(Art::kTickBoxOff);
    m_camera = CSkinControl::LoadPicture(Art::kCameraIcon);
    SetRowHeight(kRowHeight);
    SetHeaderHeight(kHeaderHeight);
    SetRowFont(kTextPixels, 0xFF000000, kGreyedText);
    SetHeaderFont(kHeaderPixels, 0xFFFFFFFF, Skin::kAccent.rgba());
    SetColumns({{{}, 86, Qt::AlignHCenter},
                {{}, 32, Qt::AlignHCenter},
                {{}, 32, Qt::AlignHCenter},
                {{}, 46, Qt::AlignHCenter},
                {{}, 47, Qt::AlignHCenter},
                {{}, 149, Qt::AlignLeft},
                {{}, 26, Qt::AlignHCenter},
                {{}, 72, Qt::AlignHCenter},
                {{}, 176, Qt::AlignHCenter}});
    Retranslate();
}

void CCamListCtrl::Retranslate() {
    SetColumnCaption(kNumberColumn, Tr(QStringLiteral("APP_NO"), QStringLiteral("No.")));
    SetColumnCaption(kModelColumn, Tr(QStringLiteral("Model Name"), QStringLiteral("Model Name")));
    SetColumnCaption(kAddressColumn, Tr(QStringLiteral("IP Address"), QStringLiteral("IP Address")));
}

void CCamListCtrl::AddCamera(const QString& model, const QString& address) {
    const int number = RowCount() + 1;
    std::vector<Cell> cells(static_cast<size_t>(ColumnCount()));
    cells[kTickColumn].image = m_tickOff;
    cells[kNumberColumn].text = QString::number(number);
    cells[kModelColumn].text = model;
    cells[kAddressColumn].text = address;
    AddRow(cells);
    m_states.resize(size_t(RowCount()));
}

void CCamListCtrl::SetRowState(int row, bool ticked, bool verified, bool greyed) {
    if (row < 0 || row >= RowCount()) return;
    m_states.resize(size_t(RowCount()));
    m_states[size_t(row)] = {ticked, verified};
    SetCellImage(row, kTickColumn, ticked ? m_tickOn : m_tickOff);
    SetCellImage(row, kIconColumn, verified ? m_camera : QImage());
    SetRowGreyed(row, greyed);
}

bool CCamListCtrl::RowTicked(int row) const {
    return row >= 0 && size_t(row) < m_states.size() && m_states[size_t(row)].ticked;
}

bool CCamListCtrl::RowVerified(int row) const {
    return row >= 0 && size_t(row) < m_states.size() && m_states[size_t(row)].verified;
}

bool CCamListCtrl::IsCellClickable(int row, int column) const {
    return column == kTickColumn || (column == kIconColumn && RowVerified(row));
}

void CCamListCtrl::OnCellClicked(int row, int column) {
    if (column == kTickColumn) {
        PostWindowMessage(Owner(), RowTicked(row) ? WM_CAM_UNCHECK_CLICK : WM_CAM_CHECK_CLICK, WPARAM(row),
                          0);
    } else if (column == kIconColumn && RowVerified(row)) {
        const QRect cell = CellRect(row, column);
        m_ptAnchor = mapToGlobal(QPoint(cell.right() + 1 - 5, cell.center().y() + 2));
        PostWindowMessage(Owner(), WM_PAGE_OVERLAY, Overlays::kPreview, LPARAM(row));
    }
}

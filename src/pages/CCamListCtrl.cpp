/*
 * Lists found cameras in nine fixed columns, with per-row images and a marker for cameras the
 * recorder already holds. A vector of flags runs parallel to the rows and lets each update redraw
 * only cells whose flag changed. Clicks only send messages to the page, which then calls
 * SetRowState, so the vector and cells change only through that call. Row state is also reported
 * to screen readers.
 */
#include "CCamListCtrl.h"

#include "CameraMessages.h"
#include "LanguageCatalog.h"
#include "Overlays.h"
#include "PageArt.h"
#include "Skin.h"
#include "SkinAccessible.h"
#include "SkinFont.h"

// The header uses white captions on the skin's accent colour.
CCamHeaderCtrl::CCamHeaderCtrl(QWidget* parent) : CSkinHeaderCtrl(parent) {
    SetCaptionFont(kCaptionPixels, 0xFFFFFFFF);
    SetFill(Skin::kAccent.rgba(), 4);
}

CCamListCtrl::CCamListCtrl(QWidget* parent) : CSkinListCtrl(parent) {
    // The three images are loaded once and shared by every row.
    m_tickOn = CSkinControl::LoadPicture(Art::kTickBoxOn);
    m_tickOff = CSkinControl::LoadPicture(Art::kTickBoxOff);
    m_camera = CSkinControl::LoadPicture(Art::kCameraIcon);
    SetRowHeight(kRowHeight);
    SetListFont(SkinFont::DefaultFamily(), kTextPixels);
    SetTextColor(kText);
    // Nine entries, one per ColumnIndex value in order; the widths add up to 666 px.
    SetColumns({{{}, 86},
                {{}, 32, Qt::AlignHCenter, true},
                {{}, 32},
                {{}, 46},
                {{}, 47},
                {{}, 149, Qt::AlignLeft},
                {{}, 26, Qt::AlignHCenter, true},
                {{}, 72},
                {{}, 176}});
    // Called last so the captions exist before the first rows are added.
    Retranslate();
}

// Only the number, model and address columns have captions; rows already marked as on the recorder
// get their marker and tooltip again in the new language.
void CCamListCtrl::Retranslate() {
    SetColumnCaption(kNumberColumn, Tr(QStringLiteral("APP_NO"), QStringLiteral("No.")));
    SetColumnCaption(kModelColumn, Tr(QStringLiteral("Model Name"), QStringLiteral("Model Name")));
    SetColumnCaption(kAddressColumn, Tr(QStringLiteral("IP Address"), QStringLiteral("IP Address")));
    for (int row = 0; row < RowCount(); ++row)
        if (RowOnRecorder(row)) {
            SetText(row, kSpacer7, OnRecorderMark());
            SetCellToolTip(row, kSpacer7, OnRecorderTip());
        }
}

// Rows and states are cleared together so row indices keep matching the vector.
void CCamListCtrl::Clear() {
    DeleteAllRows();
    m_states.clear();
}

void CCamListCtrl::AddCamera(const QString& model, const QString& address) {
    QStringList texts;
    for (int c = 0; c < ColumnCount(); ++c)
        texts << QString();
    // The number is taken before the row is added, so a list of two rows numbers the new one "3".
    texts[kNumberColumn] = QString::number(RowCount() + 1);
    texts[kModelColumn] = model;
    texts[kAddressColumn] = address;
    const int row = AddRow(texts);
    // A new row always starts with the empty tick box; the vector grows to match with all four
    // flags false.
    SetCellImage(row, kTickColumn, m_tickOff);
    m_states.resize(size_t(RowCount()));
}

// Rows outside the list are ignored. The resize covers rows added without AddCamera.
void CCamListCtrl::SetRowState(int row, bool ticked, bool verified, bool greyed, bool onRecorder) {
    if (row < 0 || row >= RowCount()) return;
    m_states.resize(size_t(RowCount()));
    State& s = m_states[size_t(row)];
    // Each cell is redrawn only when its flag changes or its image or text is missing, so repeated
    // calls with the same state cost nothing.
    if (s.ticked != ticked || CellImage(row, kTickColumn).isNull())
        SetCellImage(row, kTickColumn, ticked ? m_tickOn : m_tickOff);
    if (s.verified != verified || (verified && CellImage(row, kIconColumn).isNull()))
        SetCellImage(row, kIconColumn, verified ? m_camera : QImage());
    if (s.greyed != greyed) SetRowTextColor(row, greyed ? kGreyedText : 0);
    if (s.onRecorder != onRecorder || (onRecorder && Text(row, kSpacer7).isEmpty())) {
        SetText(row, kSpacer7, onRecorder ? OnRecorderMark() : QString());
        SetCellToolTip(row, kSpacer7, onRecorder ? OnRecorderTip() : QString());
    }
    // Read before the assignment below, which would otherwise hide the change and suppress the
    // screen-reader notice.
    const bool tickChanged = s.ticked != ticked;
    s = {ticked, verified, greyed, onRecorder};
    if (tickChanged) SkinAccessible::Notify(this, QAccessible::StateChanged, row);
}

// A greyed row that is still ticked stays enabled for a reader, so it can be unticked.
void CCamListCtrl::ReaderItemState(int row, QAccessible::State& state) const {
    CSkinListCtrl::ReaderItemState(row, state);
    state.checkable = true;
    state.checked = RowTicked(row);
    if (RowGreyed(row) && !RowTicked(row)) state.disabled = true;
}

// An index outside the vector reads as false, as in the three accessors below.
bool CCamListCtrl::RowOnRecorder(int row) const {
    return row >= 0 && size_t(row) < m_states.size() && m_states[size_t(row)].onRecorder;
}

QString CCamListCtrl::OnRecorderMark() {
    return Tr(QStringLiteral("camsearch_x_on_nvr"), QStringLiteral("on NVR"));
}

QString CCamListCtrl::OnRecorderTip() {
    return Tr(QStringLiteral("camsearch_x_on_nvr_tip"), QStringLiteral("This camera is already on your NVR."));
}

bool CCamListCtrl::RowTicked(int row) const {
    return row >= 0 && size_t(row) < m_states.size() && m_states[size_t(row)].ticked;
}

bool CCamListCtrl::RowVerified(int row) const {
    return row >= 0 && size_t(row) < m_states.size() && m_states[size_t(row)].verified;
}

bool CCamListCtrl::RowGreyed(int row) const {
    return row >= 0 && size_t(row) < m_states.size() && m_states[size_t(row)].greyed;
}

// right() is the cell's last pixel, so the point lies 5 px inside the icon cell's right edge and 2
// px below its centre, mapped from viewport to screen coordinates.
QPoint CCamListCtrl::AnchorOf(int row) const {
    const QRect cell = CellRect(row, kIconColumn);
    return viewport()->mapToGlobal(QPoint(cell.right() + 1 - 5, cell.center().y() + 2));
}

void CCamListCtrl::OnCellClicked(int row, int column, const QRect&) {
    if (column == kTickColumn) {
        // The message depends on the current tick; the list changes nothing until the page calls
        // SetRowState.
        Notify(RowTicked(row) ? WM_CAM_UNCHECK_CLICK : WM_CAM_CHECK_CLICK, WPARAM(row), 0);
    } else if (column == kIconColumn && RowVerified(row)) {
        // Stored before the message so the page can read PreviewAnchor while handling it. A click
        // on an icon cell without a verified camera does nothing.
        m_ptAnchor = AnchorOf(row);
        Notify(WM_PAGE_OVERLAY, Overlays::kPreview, LPARAM(row));
    }
}

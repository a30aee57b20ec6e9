/*
 * Extends the shared drop list with keyboard focus and arrow-key highlighting. Its pick and cancel
 * notices carry the row's kind and value.
 */
#include "CComboBoxList2.h"

#include <QKeyEvent>

CComboBoxList2::CComboBoxList2(QWidget* owner) : CDropList(owner) {
    // Strong focus lets the list receive the keys handled below.
    setFocusPolicy(Qt::StrongFocus);
}

void CComboBoxList2::OnPick(int index) {
    const Row& row = RowAt(index);
    Notify(row.kind == 0 ? WM_MENU_PICK_PLAIN : WM_MENU_PICK, index, row.value);
}

void CComboBoxList2::OnCancel() {
    Notify(WM_MENU_CANCEL, 0, 0);
}

void CComboBoxList2::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Pick(HoverRow());
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Down:
        // Down from no highlight lands on the first row and stops at the last; Up stops at the
        // first.
        SetHoverRow(HoverRow() < 0 ? 0 : std::min(HoverRow() + 1, RowCount() - 1));
        return;
    case Qt::Key_Up:
        SetHoverRow(HoverRow() <= 0 ? 0 : HoverRow() - 1);
        return;
    default:
        CDropList::keyPressEvent(event);
    }
}

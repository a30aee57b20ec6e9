/*
 * Reports a picked row to the owner as WM_COMBO_SELECT, with the row index.
 */
#include "CComboBoxList.h"

CComboBoxList::CComboBoxList(QWidget* owner) : CDropList(owner) {}

void CComboBoxList::OnPick(int index) {
    Notify(WM_COMBO_SELECT, index, 0);
}

#pragma once
// The footer menu's drop-down list. Each row carries a value and a kind. A picked row
// (click, or Enter on the row under the pointer) posts WM_MENU_PICK_PLAIN for rows of
// kind 0 and WM_MENU_PICK for the others, with wParam = row and lParam = the row's
// value. Escape, or a click outside, posts WM_MENU_CANCEL and nothing else. The arrow
// keys move the highlighted row.

#include "CDropList.h"

class CComboBoxList2 : public CDropList {
    Q_OBJECT

public:
    explicit CComboBoxList2(QWidget* owner);

protected:
    void OnPick(int index) override;
    void OnCancel() override;
    void keyPressEvent(QKeyEvent* event) override;
};

#pragma once
// The drop-down list of a CDirivComboBox, mouse only: a picked row posts
// WM_COMBO_SELECT (row, 0) to the combo box that owns it.

#include "CDropList.h"

class CComboBoxList : public CDropList {
    Q_OBJECT

public:
    explicit CComboBoxList(QWidget* owner);

protected:
    void OnPick(int index) override;
};

#pragma once
// Page 4: connect the power adapter.

#include "CWizardPage.h"

class CIntroduction1Dlg : public CWizardPage {
    Q_OBJECT

public:
    CIntroduction1Dlg(PageContext& context, QWidget* parent);
};

#pragma once
// Page 4: connect the power adapter.

#include "CWizardPage.h"

class CIntroduction1Dlg : public CWizardPage {
    Q_OBJECT

public:
    explicit CIntroduction1Dlg(CInterDialog* controller);
};

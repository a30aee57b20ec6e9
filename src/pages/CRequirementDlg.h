#pragma once
// Page 2: what the set-up needs (a router with a free port, up to two hard drives).

#include "CWizardPage.h"

class CRequirementDlg : public CWizardPage {
    Q_OBJECT

public:
    CRequirementDlg(PageContext& context, QWidget* parent);
};

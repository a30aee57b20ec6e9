#pragma once
// Page 2: what the set-up needs (a router with a free port, up to two hard drives).

#include "CWizardPage.h"
#include "PageArt.h"

class CRequirementDlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kRequirementsBackground;
    CRequirementDlg(PageContext& context, QWidget* parent);
};

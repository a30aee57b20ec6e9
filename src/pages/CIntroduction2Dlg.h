#pragma once
// Page 5: cable the recorder's LAN port to the router.

#include "CWizardPage.h"

class CIntroduction2Dlg : public CWizardPage {
    Q_OBJECT

public:
    CIntroduction2Dlg(PageContext& context, QWidget* parent);
};

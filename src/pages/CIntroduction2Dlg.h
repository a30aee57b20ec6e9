#pragma once
// Page 5: cable the recorder's LAN port to the router.

#include "CWizardPage.h"
#include "PageArt.h"

class CIntroduction2Dlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kNetworkBackground;
    CIntroduction2Dlg(PageContext& context, QWidget* parent);
};

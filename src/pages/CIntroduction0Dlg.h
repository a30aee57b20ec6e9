#pragma once
// Page 3: set up the hard drives as the user manual shows.

#include "CWizardPage.h"
#include "PageArt.h"

class CIntroduction0Dlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kHardwareBackground;
    CIntroduction0Dlg(PageContext& context, QWidget* parent);
};

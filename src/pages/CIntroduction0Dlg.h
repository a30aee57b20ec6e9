#pragma once
// Page 3: set up the hard drives as the user manual shows.

#include "CWizardPage.h"

class CIntroduction0Dlg : public CWizardPage {
    Q_OBJECT

public:
    CIntroduction0Dlg(PageContext& context, QWidget* parent);
};

/*
 * Declares the page's background picture, which the constructor hands to the base page, and its
 * constructor.
 */
#pragma once
// Page 4: connect the power adapter.

#include "CWizardPage.h"
#include "PageArt.h"

class CIntroduction1Dlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kPowerBackground;
    CIntroduction1Dlg(PageContext& context, QWidget* parent);
};

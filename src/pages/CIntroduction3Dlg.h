#pragma once
// Page 6: wait for the power LED to turn blue. The text is a link to the help for a LED
// that stays red, and so is the "red LED -> help" pill of the picture; when that help
// ends with a reset, the wizard starts again from the welcome page.

#include "CWizardPage.h"
#include "PageArt.h"

class CImageButton;
class CLinkStatic2;

class CIntroduction3Dlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kLedBackground;
    CIntroduction3Dlg(PageContext& context, QWidget* parent);
    CLinkStatic2* LedLink() const { return m_pLink; }
    CImageButton* LedHelpPill() const { return m_pLedHelp; }
    // Where the background picture (3005) draws the pill.
    static constexpr QRect kLedHelpPill{618, 312, 124, 40};

protected:
    void OnPageOverlay(int selector, LPARAM lParam) override;

private:
    CLinkStatic2* m_pLink;
    CImageButton* m_pLedHelp;
};

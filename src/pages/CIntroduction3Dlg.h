#pragma once
// Page 6: wait for the power LED to turn blue. The text is a link to the help for a LED
// that stays red; when that help ends with a reset, the wizard starts again from the
// welcome page.

#include "CWizardPage.h"

class CLinkStatic2;

class CIntroduction3Dlg : public CWizardPage {
    Q_OBJECT

public:
    CIntroduction3Dlg(PageContext& context, QWidget* parent);
    CLinkStatic2* LedLink() const { return m_pLink; }

protected:
    void OnPageOverlay(int selector, LPARAM lParam) override;

private:
    CLinkStatic2* m_pLink;
};

/*
 * Builds the LED page, whose body text is a link and whose picture has an image button placed over
 * the help pill that the background draws. Both carry the selector Overlays::kLedRed, and
 * OnPageOverlay runs the overlay for the selector it is given. An OK result sends the wizard back
 * to the welcome page.
 */
#include "CIntroduction3Dlg.h"
#include "PageArt.h"

#include "CImageButton.h"
#include "CLinkStatic2.h"
#include "CTransparentPage.h"
#include "Overlays.h"
#include "Skin.h"

CIntroduction3Dlg::CIntroduction3Dlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "CIntroduction3Dlg", kBackground) {
    CreateTitle("intro_01", "Connect your device");
    m_pLink = new CLinkStatic2(this, IDC_BODY);
    m_pLink->setObjectName(QStringLiteral("body"));
    m_pLink->LoadImage(Art::kWarningIcon);
    m_pLink->SetFont(14, Skin::kAccent.rgba());
    m_pLink->SetAlwaysUnderlined(true);
    m_pLink->SetOverlaySelector(Overlays::kLedRed);
    m_pLink->setGeometry(76, 376, 694, 79);
    BindText("intro_04", "After the LED on the top of the VQR-@@ turns blue, click Next.",
             [this](const QString& t) { m_pLink->SetText(t); });
    // The picture's "red LED -> help" pill opens the same help.
    m_pLedHelp = new CImageButton(this);
    m_pLedHelp->setObjectName(QStringLiteral("ledHelp"));
    m_pLedHelp->SetOverlaySelector(Overlays::kLedRed);
    // kLedHelpPill matches where the background draws the pill, so the button's press area lies
    // over it.
    m_pLedHelp->setGeometry(kLedHelpPill);
    BindText("intro_05", "What should I do if the LED light stays red?",
             [this](const QString& t) {
                 // The button has no caption: its bound text only serves as its tooltip and
                 // accessible name.
                 m_pLedHelp->setToolTip(t);
                 m_pLedHelp->setAccessibleName(t);
             });
    CreateNavButtons();
}

void CIntroduction3Dlg::OnPageOverlay(int selector, LPARAM) {
    // The LED help ends with OK only when the user reset the recorder: start over.
    if (RunOverlay(selector) == CTransparentPage::kOk) Navigate(NAV_HOME);
}

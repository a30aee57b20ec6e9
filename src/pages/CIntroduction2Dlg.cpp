/*
 * Builds the LAN cabling page with the same title key and body box as the power page; only the
 * body text differs.
 */
#include "CIntroduction2Dlg.h"
#include "PageArt.h"

CIntroduction2Dlg::CIntroduction2Dlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "CIntroduction2Dlg", kBackground) {
    CreateTitle("intro_01", "Connect your device");
    CreateBody(QRect(76, 378, 674, 72), "intro_03",
               "Connect your ethernet cable to your VQR-@@ and router's LAN port.");
    CreateNavButtons();
}

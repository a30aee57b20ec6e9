#include "CIntroduction2Dlg.h"

CIntroduction2Dlg::CIntroduction2Dlg(CInterDialog* controller)
    : CWizardPage(controller, "CIntroduction2Dlg", 3004) {
    CreateTitle("intro_01", "Connect your device");
    CreateBody(QRect(76, 378, 674, 72), "intro_03",
               "Connect your ethernet cable to your VQR-@@ and router's LAN port.");
    CreateNavButtons();
}

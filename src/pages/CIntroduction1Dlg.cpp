#include "CIntroduction1Dlg.h"

CIntroduction1Dlg::CIntroduction1Dlg(CInterDialog* controller)
    : CWizardPage(controller, "CIntroduction1Dlg", 3003) {
    CreateTitle("intro_01", "Connect your device");
    CreateBody(QRect(76, 378, 674, 72), "intro_02", "Connect your VQR-@@ power adapter to a power outlet.");
    CreateNavButtons();
}

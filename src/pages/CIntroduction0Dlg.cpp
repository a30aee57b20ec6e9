#include "CIntroduction0Dlg.h"

CIntroduction0Dlg::CIntroduction0Dlg(CInterDialog* controller)
    : CWizardPage(controller, "CIntroduction0Dlg", 3002) {
    CreateTitle("intro_000", "Hardware setup");
    CreateBody(QRect(76, 378, 674, 72), "intro_001",
               "Please follow the user manual to set up hard drives up to two for your VQR-@@.");
    CreateNavButtons();
}

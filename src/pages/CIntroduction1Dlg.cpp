/*
 * Builds the power page: the title key intro_01 shared with the other connection pages, one body
 * line and the navigation buttons.
 */
#include "CIntroduction1Dlg.h"
#include "PageArt.h"

CIntroduction1Dlg::CIntroduction1Dlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "CIntroduction1Dlg", kBackground) {
    CreateTitle("intro_01", "Connect your device");
    CreateBody(QRect(76, 378, 674, 72), "intro_02", "Connect your VQR-@@ power adapter to a power outlet.");
    CreateNavButtons();
}

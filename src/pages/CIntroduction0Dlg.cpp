/*
 * Builds the hardware setup page from the base page's title, body text and navigation buttons,
 * each text tied to a catalogue key with an English fallback.
 */
#include "CIntroduction0Dlg.h"
#include "PageArt.h"

CIntroduction0Dlg::CIntroduction0Dlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "CIntroduction0Dlg", kBackground) {
    CreateTitle("intro_000", "Hardware setup");
    CreateBody(QRect(76, 378, 674, 72), "intro_001",
               "Please follow the user manual to set up hard drives up to two for your VQR-@@.");
    CreateNavButtons();
}

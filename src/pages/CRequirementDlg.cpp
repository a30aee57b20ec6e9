/*
 * Builds the requirements page from its translated title, one body text and the standard
 * navigation buttons.
 */
#include "CRequirementDlg.h"
#include "PageArt.h"

CRequirementDlg::CRequirementDlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "CRequirementDlg", kBackground) {
    CreateTitle("home_04", "Requirements");
    CreateBody(QRect(78, 385, 692, 65), "Install_Text0_7410",
               "You will need a router with one free Ethernet port, and up to two USB hard drives to "
               "continue the installation process.");
    CreateNavButtons();
}

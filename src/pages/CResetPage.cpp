/*
 * Builds the reset instructions: a title, two lines of text, a picture of the button and a RESET
 * push button that ends the overlay with OK. Each text is looked up by key, with its English
 * fallback. The texts are fitted after every control is placed. The reset parameter is only
 * stored, for the host to read back.
 */
#include "CResetPage.h"
#include "PageArt.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton2.h"
#include "LanguageCatalog.h"

CResetPage::CResetPage(QWidget* parent, int resetParam)
    : COverlayPage(parent, "CResetPage", 660, 400), m_nResetParam(resetParam) {
    AddCloseBox(-1, 15, Art::kResetCloseBox);
    CBaseStatic* title = AddTitle(QRect(54, 38, 552, 26),
                                  Tr(QStringLiteral("intro_11"), QStringLiteral("Reset your NVR")), 16);
    CBaseStatic2* hold =
        AddText(QRect(54, 78, 552, 36),
                Tr(QStringLiteral("intro_12"),
                   QStringLiteral("Use a paperclip to press and hold the reset button for 10 seconds.")),
                13);
    CBaseStatic2* after = AddText(
        QRect(54, 118, 552, 36),
        Tr(QStringLiteral("intro_12_01"), QStringLiteral("After resetting your NVR, tap RESET to continue.")),
        13);
    AddPicture(Art::kResetButtonPicture, QRect(180, 170, 300, 124));
    CDirivButton2* reset = AddPushButton(
        kOk, QPoint(271, 322), Tr(QStringLiteral("RESET"), QStringLiteral("RESET")), Art::kResetButton);
    // The object name lets the button be found by name.
    reset->setObjectName(QStringLiteral("reset"));
    FitText(title);
    FitText(hold);
    FitText(after);
}

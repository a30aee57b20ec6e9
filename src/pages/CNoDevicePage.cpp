/*
 * Builds the fixed 575×390 overlay shown when the search found no recorder: a close box, a title,
 * a note about the cable to check, and a picture under the texts. It adds no push buttons of its
 * own. FitText runs on both texts after the picture is placed.
 */
#include "CNoDevicePage.h"
#include "PageArt.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "LanguageCatalog.h"

CNoDevicePage::CNoDevicePage(QWidget* parent) : COverlayPage(parent, "CNoDevicePage", 575, 390) {
    AddCloseBox();
    CBaseStatic* title =
        AddTitle(QRect(52, 38, 470, 30),
                 Tr(QStringLiteral("nvrsearch_06"), QStringLiteral("Can not find your NVR")), 18);
    CBaseStatic2* text = AddText(QRect(54, 76, 492, 50),
                                 Tr(QStringLiteral("nvrsearch_07"),
                                    QStringLiteral("Please make sure the Ethernet cable is connected to your "
                                                   "VQR-@@ and router's LAN port.")),
                                 14);
    // The whole picture, below the texts (the window is tall enough to hold it).
    AddPicture(Art::kNoDevice, QRect(62, 140, 450, 211));
    FitText(title);
    FitText(text);
}

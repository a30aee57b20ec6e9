/*
 * Builds a 558 by 400 overlay with a close box, a title, one instruction line and a picture of the
 * camera cabling; both texts are fitted once their translated strings are set.
 */
#include "CInstallCamPage.h"
#include "PageArt.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "LanguageCatalog.h"

CInstallCamPage::CInstallCamPage(QWidget* parent) : COverlayPage(parent, "CInstallCamPage", 558, 400) {
    AddCloseBox();
    CBaseStatic* title = AddTitle(
        QRect(54, 38, 450, 30),
        Tr(QStringLiteral("camsearch_07"), QStringLiteral("How to install your network camera?")), 18);
    CBaseStatic2* text = AddText(
        QRect(54, 78, 450, 50),
        Tr(QStringLiteral("camsearch_04"),
           QStringLiteral("Please connect the ethernet cable from your network camera to your router.")),
        14);
    AddPicture(Art::kInstallCamera, QRect(79, 140, 400, 222));
    FitText(title);
    FitText(text);
}

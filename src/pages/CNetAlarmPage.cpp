/*
 * Builds the fixed 440×240 overlay that asks whether to go on without the Internet: a warning
 * picture, a close box, a title, the explanation and two buttons. SKIP is added as kOk and the
 * retry button as kCancel, so the host sees the choice as OK or Cancel. The object names let tests
 * and the page find each button. FitText runs on the title and text only after every control is
 * placed.
 */
#include "CNetAlarmPage.h"
#include "PageArt.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton2.h"
#include "LanguageCatalog.h"

CNetAlarmPage::CNetAlarmPage(QWidget* parent) : COverlayPage(parent, "CNetAlarmPage", 440, 240) {
    AddPicture(Art::kWarningIcon, QRect(54, 38, 36, 36));
    AddCloseBox();
    CBaseStatic* title =
        AddTitle(QRect(100, 43, 300, 28),
                 Tr(QStringLiteral("hddformat_04"), QStringLiteral("Important Alert")), 18, 0xFFFF0000);
    CBaseStatic2* text =
        AddText(QRect(54, 84, 332, 66),
                Tr(QStringLiteral("intro_14"),
                   QStringLiteral("Please make sure you are connected to the Internet, or you will "
                                  "not allow to use orbnest service without Internet.")),
                14);
    AddPushButton(kOk, QPoint(87, 160), Tr(QStringLiteral("SKIP"), QStringLiteral("SKIP")))
        ->setObjectName("skip");
    AddPushButton(kCancel, QPoint(235, 160), RetryCaption())
        ->setObjectName("retry");
    FitText(title);
    FitText(text);
}

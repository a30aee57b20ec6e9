/*
 * Shows a fixed 440 by 240 alert with a warning icon, a red title, a message, CANCEL and OK. The
 * alarm mode picks the texts and, through InitialFocus, the button that takes focus. The drive
 * flag is only stored and reported back.
 */
#include "CAlarmDisplayPage.h"
#include "PageArt.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton2.h"
#include "LanguageCatalog.h"
#include "Skin.h"

CAlarmDisplayPage::CAlarmDisplayPage(QWidget* parent, int alarmMode, int driveFlag)
    : COverlayPage(parent, "CAlarmDisplayPage", 440, 240), m_nAlarmMode(alarmMode), m_nDriveFlag(driveFlag) {
    AddPicture(Art::kWarningIcon, QRect(34, 32, 36, 36));
    AddCloseBox(416, 10);
    QString title, text;
    // Mode 1 gives the missing-drive texts and mode 2 the warning for a formatted drive; any other
    // value, 0 included, gives the general format warning.
    if (alarmMode == kModeNoDrive) {
        title = Tr(QStringLiteral("hddformat_06 "), QStringLiteral("No HD Found"));
        text = Tr(
            QStringLiteral("hddformat_07 "),
            QStringLiteral("Your hard drive can not be found. Please make sure your hard drive is properly "
                           "connected to NVR."));
    } else if (alarmMode == kModeFormatUsed) {
        title = Tr(QStringLiteral("hddformat_04"), QStringLiteral("Important Alert"));
        text = Tr(QStringLiteral("hddformat_x_used"),
                  QStringLiteral("This hard drive is already formatted and may hold recordings. Formatting "
                                 "erases all of them permanently."));
    } else {
        title = Tr(QStringLiteral("hddformat_04"), QStringLiteral("Important Alert"));
        text = Tr(QStringLiteral("hddformat_05"),
                  QStringLiteral("Formatting will permanently erase all data on your hard drive(s)"));
    }
    // The title's place ends inside the window (it reached past the right edge).
    m_pTitle = AddTitle(QRect(85, 34, 320, 30), title, 18, 0xFFFF0000);
    m_pTitle->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pText = AddText(QRect(85, 74, 320, 72), text, 14);
    AddPushButton(kCancel, QPoint(88, 160), CancelCaption())
        ->setObjectName("cancel");
    AddPushButton(kOk, QPoint(240, 160), Tr(QStringLiteral("OK"), QStringLiteral("OK")))->setObjectName("ok");
    FitText(m_pTitle);
    FitText(m_pText);
}

QWidget* CAlarmDisplayPage::InitialFocus() const {
    // Mode 1 focuses OK and every other mode focuses CANCEL, matched by the object names set in
    // the constructor.
    return findChild<QWidget*>(m_nAlarmMode == kModeNoDrive ? QStringLiteral("ok") : QStringLiteral("cancel"));
}

// Returns the text the label holds, which is the translation chosen for the mode.
QString CAlarmDisplayPage::TitleText() const {
    return m_pTitle->Text();
}

QString CAlarmDisplayPage::MessageText() const {
    return m_pText->Text();
}

#pragma once
// The hard-drive alert: either the warning that formatting erases the drives (OK goes
// on to format) or, in mode 1, that no drive was found. CANCEL and the close box end
// it with Cancel.

#include "COverlayPage.h"

class CBaseStatic;
class CBaseStatic2;

class CAlarmDisplayPage : public COverlayPage {
    Q_OBJECT

public:
    static constexpr int kModeNoDrive = 1;
    // The format warning for a drive that already holds a file system (and may hold
    // recordings).
    static constexpr int kModeFormatUsed = 2;

    CAlarmDisplayPage(QWidget* parent, int alarmMode, int driveFlag = 0);
    // Its OK is the user's answer, which the host passes on.
    bool PassesOk() const override { return true; }

    int AlarmMode() const { return m_nAlarmMode; }
    int DriveFlag() const { return m_nDriveFlag; }
    QString TitleText() const;
    QString MessageText() const;

protected:
    // An alert opens on its default button: OK where no drive was found, CANCEL before a
    // format, which erases the drive.
    QWidget* InitialFocus() const override;

private:
    int m_nAlarmMode;
    int m_nDriveFlag;
    CBaseStatic* m_pTitle;
    CBaseStatic2* m_pText;
};

#pragma once
// Page 10: the recorder's hard drive. The drive picture follows the controller's storage
// polling (WM_STORAGE_INFO). Next warns that formatting erases the drive, then has the
// recorder format it (FormatTask) behind the waiting overlay, which shows the percentage
// the recorder reports; a format that outlasts the overlay's limit is not taken for
// done: the user may keep waiting. Skip moves on without formatting; Skip and Back stop
// the polling first.

#include "CWizardPage.h"
#include "PageArt.h"
#include "FormatTask.h"
#include "PageTask.h"

#include <atomic>
#include <optional>

class CBaseStatic2;
class CDirivButton;
class CGroupImageBox;

class CHddFormatDlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kHardDriveBackground;
    static constexpr int IDC_SKIP = 1043;
    static constexpr int IDC_DRIVES = 4055;
    // The waiting overlay's limit for a format: 6000 ticks of 100 ms, ten minutes.
    static constexpr int kFormatTicks = 6000;

    CHddFormatDlg(PageContext& context, QWidget* parent);

    CGroupImageBox* Drives() const { return m_pDrives; }
    CDirivButton* SkipButton() const { return m_pSkip; }
    bool DrivePresent() const { return m_bDrivePresent; }
    bool IsFormatting() const { return m_format.IsBusy(); }
    // The waiting overlay's limit, shortened by tests.
    void SetFormatTickLimit(int ticks) { m_nFormatTicks = ticks; }
    // How long a format that may or may not run is followed at 0 % (tests shorten it).
    void SetUnsureGrace(int ms) { m_nUnsureGraceMs = ms; }
    // Shows the drive as the storage polling would report it.
    void ShowDrive(bool present);

    // The texts of a failed format and of a format still running at the limit.
    static QString FailureText(FormatTask::Outcome outcome);
    static QString StillFormattingText(int percent);

protected:
    void OnNext() override;
    void OnBack() override;
    void OnCommand(int id, int code) override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Leave(int code);
    // Asks the recorder to format the drive, or with follow only follows the format that
    // may run already.
    void StartFormat(bool follow);
    void FinishFormat();
    // After the task ended: a request that never went out leaves no format to follow.
    void ForgetUnsentFormat();

    CGroupImageBox* m_pDrives = nullptr;
    CBaseStatic2* m_pHint = nullptr;
    CBaseStatic2* m_pNote = nullptr;
    CDirivButton* m_pSkip = nullptr;
    bool m_bDrivePresent = false;
    int m_nFormatTicks = kFormatTicks;
    int m_nUnsureGraceMs = -1; // FormatTask's own
    // Set while the page waits for the format (overlay or question): the result is
    // handled once the wait is over; one that comes later is handled at once.
    bool m_bWaiting = false;
    std::optional<FormatTask::Outcome> m_outcome;
    // The recorder's last report, written by the format task, read by the overlay.
    std::atomic<int32_t> m_nPercent{0};
    // Written by the format task once its request went out.
    std::atomic<bool> m_bSent{false};
    bool m_bFollowing = false;
    PageTask<FormatTask::Outcome> m_format{this}; // after what its body uses
};

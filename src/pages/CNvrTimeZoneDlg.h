#pragma once
// Page 9: the recorder's time zone. The page reads the recorder's list of zones and its
// current setting, lets the user pick a zone from a drop-down list, sets it on Next and
// starts the recorder's recording, then starts the storage polling for the hard-drive
// page and moves on. The recorder traffic runs in page tasks (TimeZoneTask); the
// results are shown here, on the interface thread.

#include "CWizardPage.h"
#include "PageArt.h"
#include "PageTask.h"
#include "TimeZoneTask.h"

class CDirivComboBox;
class CErrorStatic;

class CNvrTimeZoneDlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kCommonBackground;
    static constexpr int IDC_TIMEZONE_LIST = 1033;
    static constexpr int kLoadDelayMs = 50;
    // The waiting overlay's limit for each task: 120 ticks of 100 ms.
    static constexpr int kWaitTicks = 120;

    CNvrTimeZoneDlg(PageContext& context, QWidget* parent);

    // What the page asks when the recorder's list or setting could not be read: RETRY
    // (OK), or CANCEL for the wizard's own list.
    static COverlayPage* ZonesUnreadQuestion(QWidget* host);
    CDirivComboBox* ZoneList() const { return m_pZones; }
    CErrorStatic* ErrorLine() const { return m_pError; }
    // The chosen zone, 1-based; TimeZoneTask::kNoZone when none.
    int ChosenZone() const { return m_nZone; }
    // A load or an apply is under way.
    bool IsBusy() const { return m_load.IsBusy() || m_apply.IsBusy(); }

    // Shows a list and a choice as a load would, without asking the recorder (the
    // screenshot tool shows the page's states with it).
    void ShowLoaded(const TimeZoneTask::Loaded& loaded);
    // Shows the error line with text (empty: hides it).
    void ShowError(const QString& text);

protected:
    void OnNext() override;
    void OnBack() override;
    void OnBackgroundPress() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void StartLoad();
    void FinishLoad();
    void FinishApply();
    // Runs the waiting overlay over a task; true when the page is still there to go on.
    bool Wait(const PageTaskBase& task);

    CDirivComboBox* m_pZones = nullptr;
    CErrorStatic* m_pError = nullptr;
    int m_nZone = TimeZoneTask::kNoZone;
    bool m_bStarted = false;
    // Set while the waiting overlay runs: a result that arrives then is handled once it
    // has closed; one that arrives later (the overlay's limit passed) is handled at once.
    bool m_bWaiting = false;
    std::optional<TimeZoneTask::Loaded> m_loaded;
    std::optional<TimeZoneTask::Applied> m_applied;
    PageTask<TimeZoneTask::Loaded> m_load{this};
    PageTask<TimeZoneTask::Applied> m_apply{this};
};

#pragma once
// Page 11: the cameras the recorder sees. Half a second after it opens (and on Rescan)
// the page asks the recorder for its cameras and lists them; the user ticks up to nine,
// entering or creating each one's password on the way (CCameraPwdPage, CCameraPwd2Page),
// and may watch a live picture of a camera whose password is known (CPreviewPage). Next
// reads the recorder's cloud texts, then adds the ticked cameras to the recorder and
// removes the unticked ones it had (CameraPass), and tells the user what did not go
// through.
//
// The list's rows and the camera records of WizardState change only here, on the
// interface thread; the page's tasks (CameraTasks) hand their results over.

#include "CCameraPasswordOverlay.h"
#include "CWizardPage.h"
#include "CameraChoice.h"
#include "CameraPass.h"
#include "CameraTasks.h"
#include "PageArt.h"
#include "PageTask.h"

#include <QString>

#include <optional>
#include <vector>

class CBaseStatic;
class CCamHeaderCtrl;
class CCamListCtrl;
class CDirivButton;
class CLinkStatic2;
class CListCtrlVScrollbar;
class CLoadingStatic;

class CCameraSearchDlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kCommonBackground;
    static constexpr int IDC_RESCAN = 1004;
    static constexpr int kStartTimerMs = 500;
    // The list with its header (the scroll bar goes right of it).
    static constexpr QRect kListRect{80, 190, 688, 225};
    // Ticks of 100 ms the waiting overlay allows the cloud read and the add/remove pass.
    static constexpr int kCloudTicks = 1100;
    static constexpr int kPassTicks = 6000;

    CCameraSearchDlg(PageContext& context, QWidget* parent);
    // What Next asks when the recorder's cloud information could not be read: RETRY (OK)
    // or CONTINUE without the cloud service.
    static COverlayPage* CloudUnreadQuestion(QWidget* host);
    ~CCameraSearchDlg() override;

    CCamListCtrl* List() const { return m_pList; }
    CDirivButton* RescanButton() const { return m_pRescan; }
    CLoadingStatic* SearchingIndicator() const { return m_pSearching; }
    // The line in the list's place when it is empty: "No camera found!", or that the
    // recorder did not answer.
    CBaseStatic* EmptyMessage() const { return m_pEmpty; }
    const std::vector<CameraChoice::Row>& Rows() const { return m_rows; }
    bool Searching() const { return m_search.IsBusy(); }
    bool RecorderAnswered() const { return m_bAnswered; }

    // What a search shows: the indicator while it runs, then its result. The page's own
    // search uses these; the screenshot tool shows made-up results through them.
    void ShowSearching();
    void ShowSearchResult(const CameraTasks::SearchResult& result);

protected:
    void OnNext() override;
    void OnBack() override;
    void OnCommand(int id, int code) override;
    void OnPageOverlay(int selector, LPARAM lParam) override;
    void OnRetranslate() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void timerEvent(QTimerEvent* event) override;

private:
    RecorderWorker::Target Recorder() const;
    std::vector<std::unique_ptr<CameraRecord>>& Cameras() const;

    void StartSearch();
    // The first search starts once, by the timer or by whatever came first.
    void CancelStartTimer();
    void FillList(const QStringList& texts);
    void ShowEmpty(bool answered);
    void SetWorking(bool working);
    void RefreshList();

    void OnTickClick(int row);
    void OnUntickClick(int row);
    void AskPassword(int row, CameraChoice::TickNeed need);
    void StartPasswordTask(bool set);
    void OnPasswordDone(CameraTasks::PasswordOutcome outcome);
    void Tick(int row);

    void RunCloudRead();
    void RunPass();
    void ApplyOutcomes(const std::vector<CameraPass::Outcome>& outcomes);
    // After a pass that failed somewhere: 1 retry, 2 go on, 0 stay on the page.
    int ReportFailures(const std::vector<CameraPass::Outcome>& outcomes);

    CCamListCtrl* m_pList = nullptr;
    CCamHeaderCtrl* m_pHeader = nullptr;
    CListCtrlVScrollbar* m_pScroll = nullptr;
    CLoadingStatic* m_pSearching = nullptr;
    CBaseStatic* m_pEmpty = nullptr;
    CLinkStatic2* m_pInstallLink = nullptr;
    CDirivButton* m_pRescan = nullptr;
    int m_nStartTimer = 0;
    bool m_bAnswered = true;

    std::vector<CameraChoice::Row> m_rows; // beside Cameras(), index for index
    std::vector<CameraChoice::Remembered> m_remembered;

    // The camera asked about: its row and identity, and the overlay's request.
    int m_nAskRow = -1;
    QString m_strAskHostId;
    QString m_strAskAddress;
    QString m_strOldPassword;
    bool m_bAskDatagram = false;
    CameraPasswordRequest m_request;

    std::optional<CameraTasks::CloudRead> m_cloudRead;
    std::optional<std::vector<CameraPass::Outcome>> m_passOutcomes;

    PageTask<CameraTasks::SearchResult> m_search{this};
    PageTask<CameraTasks::PasswordOutcome> m_password{this};
    PageTask<CameraTasks::CloudRead> m_cloud{this};
    PageTask<std::vector<CameraPass::Outcome>> m_pass{this};
};

#pragma once
// The wizard itself: an 860 x 640 rounded pop-up that shows one page at a time from a
// fixed sequence of thirteen, owns the state the pages share, and carries the
// network services the pages use.

#include "DeviceSearch.h"
#include "Job.h"
#include "RecorderWorker.h"
#include "WindowMessage.h"
#include "WizardMessages.h"
#include "WizardState.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class CInterDialog : public MessageWindow<QDialog> {
public:
    explicit CInterDialog(QWidget* parent = nullptr);
    ~CInterDialog() override;

    QPoint m_ptStart; // screen position, set by the main window before the modal run

    // Current page index, 1..13; may be left outside that range by Back on page 1.
    int32_t m_nPage = PAGE_HOME;

    // The page on screen (null when none could be built).
    QWidget* CurrentPage() const;
    // Shows page n as the sequence rules say (the cloud page is replaced by the summary
    // unless the recorder offers the cloud service and is not registered yet).
    void ShowPage(int n);

    // Cloud texts, filled from the recorder's portal values by the camera page.
    QString m_strPortalUrl;
    QString m_strPortalNumber;
    QString m_strLocalLink;
    QString m_strCloudSupported;
    QString m_strCloudRegistered;
    QString m_strPortalDfp;

    // Results of the administrator check and the storage polling jobs, written by
    // those jobs and read by the pages.
    std::atomic<int32_t> m_nAdminCheckDecided{0};
    std::atomic<int32_t> m_nAdminCheckUndecided{0};
    std::atomic<int32_t> m_bAdminCheckRunning{0};
    std::atomic<int32_t> m_nDiskPlugged{0};
    std::atomic<int32_t> m_nDiskReady{0};
    std::atomic<int32_t> m_nStorageLayout{0};

    // The network services for the whole run: the pages reach them through these.
    DeviceSearch& Search() { return m_search; }
    RecorderWorker& Worker() { return m_worker; }
    // Whether the two background jobs' threads are still at work (tests, diagnostics).
    bool AdminJobActive() const { return m_hAdminJob.Active(); }
    bool StorageJobActive() const { return m_hStorageJob.Active(); }

    WizardState& State() { return *m_pState; }
    QString GetRecorderAddress() const { return m_pState->recorderAddress; }
    QString GetRecorderKey() const { return m_pState->recorderKey; }
    QString GetAdminPassword() const { return m_pState->adminPassword; }
    QString GetAdminUser() const { return m_pState->adminUser; }
    QString GetCloudEmail() const { return m_pState->cloudEmail; }
    QString GetCloudPassword() const { return m_pState->cloudPassword; }
    void SetRecorderAddress(const QString& v) { m_pState->recorderAddress = v; }
    void SetRecorderKey(const QString& v) { m_pState->recorderKey = v; }
    void SetAdminPassword(const QString& v) { m_pState->adminPassword = v; }
    void SetAdminUser(const QString& v) { m_pState->adminUser = v; }
    void SetCloudAccount(const QString& email, const QString& password) {
        m_pState->cloudEmail = email;
        m_pState->cloudPassword = password;
    }
    int GetCameraCount() const { return int(m_pState->cameras.size()); }
    CameraRecord* GetCamera(int i) const {
        return (i >= 0 && i < GetCameraCount()) ? m_pState->cameras[size_t(i)].get() : nullptr;
    }

protected:
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void DestroyPages();
    // The administrator check and the storage polling: a start stops a running job first
    // (run flag, then a join that ends quickly because every step is cancellable).
    void StartAdminCheck();
    void StartStoragePolling();
    void StopStoragePolling();

    std::array<QWidget*, PAGE_COUNT + 1> m_pages{}; // slot 0 unused
    std::unique_ptr<WizardState> m_pState;
    bool m_bInitialised = false;

    // Services, then what the jobs use, then the jobs: members are destroyed in reverse
    // order, so the jobs end before anything they use goes.
    DeviceSearch m_search;
    RecorderWorker m_worker;
    // The handle of the page on screen at each index (kNoWindow for the others), read by
    // the jobs to post to the password and hard-drive pages.
    std::array<std::atomic<WindowHandle>, PAGE_COUNT + 1> m_hPages{};
    Job m_hAdminJob;
    Job m_hStorageJob;
};

#pragma once
// The wizard itself: an 860 x 640 rounded pop-up that shows one page at a time from a
// fixed sequence of thirteen, owns the state the pages share, and carries the
// network services the pages use.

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

    // The network services for the whole run (discovery and the recorder worker) and
    // the two background jobs belong here, next to their result fields above.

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

    std::array<QWidget*, PAGE_COUNT + 1> m_pages{}; // slot 0 unused
    std::unique_ptr<WizardState> m_pState;
    bool m_bInitialised = false;
};

#pragma once
// The wizard controller: the 860 x 640 rounded part of the main window that shows one page at a time from a
// fixed sequence of thirteen, owns the state the pages share, and carries the network
// services and the two background jobs (the administrator check, the storage polling).
// Pages get a PageContext, never the controller, and move the wizard by posting
// WM_WIZARD_NAV to it.

#include "CloudTexts.h"
#include "DeviceSearch.h"
#include "Job.h"
#include "PageContext.h"
#include "RecorderWorker.h"
#include "WindowMessage.h"
#include "WizardMessages.h"
#include "WizardPages.h"
#include "WizardState.h"

#include <QDialog>
#include <QPoint>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class CInterDialog : public MessageWindow<QDialog> {
public:
    explicit CInterDialog(WizardPages pages, QWidget* parent = nullptr);
    ~CInterDialog() override;

    // The current page index, 1..13; Back on page 1 may leave it outside that range.
    int PageIndex() const { return m_nPage; }
    // The page on screen (null when none could be built).
    QWidget* CurrentPage() const;
    // Shows page n as the sequence rules say (the cloud page is replaced by the summary
    // unless the recorder offers the cloud service and is not registered yet).
    void ShowPage(int n);
    // Asks the page on screen whether the wizard may close now (it asks the user when the
    // set-up changed a device and is unfinished). True to close.
    bool ConfirmClose();

    // What the pages are handed; tests and the screenshot tool reach the state through it.
    PageContext& Context() { return m_context; }
    // Whether the two background jobs' threads are still at work (tests, diagnostics).
    bool AdminJobActive() const { return m_hAdminJob.Active(); }
    bool StorageJobActive() const { return m_hStorageJob.Active(); }

protected:
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void DestroyPages();
    void PreloadNextPages(int n);
    // The administrator check and the storage polling: a start stops a running job first
    // (run flag, then a join that ends quickly because every step is cancellable).
    void StartAdminCheck();
    void StartStoragePolling();
    void StopStoragePolling();

    WizardPages m_pages;
    int32_t m_nPage = PAGE_HOME;
    bool m_bInitialised = false;
    std::array<QWidget*, PAGE_COUNT + 1> m_pPages{}; // slot 0 unused

    // The shared state, the services and the jobs' results, then the context that hands
    // them out, then the jobs: members are destroyed in reverse order, so the jobs end
    // before anything they use goes.
    WizardState m_state;
    CloudTexts m_cloud;
    AdminCheckResult m_adminCheck;
    StorageStatus m_storage;
    DeviceSearch m_search;
    RecorderWorker m_worker;
    PageContext m_context;
    // The handle of the page on screen at each index (kNoWindow for the others), read by
    // the jobs to post to the password and hard-drive pages.
    std::array<std::atomic<WindowHandle>, PAGE_COUNT + 1> m_hPages{};
    Job m_hAdminJob;
    Job m_hStorageJob;
    Job m_preload; // decodes the next pages' pictures
};

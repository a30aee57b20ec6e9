#include "CInterDialog.h"

#include "AdminCheckJob.h"
#include "Log.h"
#include "StallMonitor.h"
#include "StoragePollJob.h"
#include "TraceLog.h"
#include "WindowShape.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <algorithm>

CInterDialog::CInterDialog(WizardPages pages, QWidget* parent)
    : MessageWindow<QDialog>(parent), m_pages(std::move(pages)),
      m_context(m_state, m_search, m_worker, m_adminCheck, m_storage, m_cloud, this) {
    // Inside the main window it is a part of that window; alone (tests) a window of its own.
    setWindowFlags(parent ? Qt::Widget : Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Setup Wizard"));
    setFixedSize(kWizardWidth, kWizardHeight);
}

namespace {
constexpr int kJobStopWaitMs = 3000;
} // namespace

CInterDialog::~CInterDialog() {
    // Pages first (their tasks use the state and the services), then the jobs,
    // which use the services, before the services are destroyed.
    DestroyPages();
    m_hStorageJob.Stop(kJobStopWaitMs);
    m_hAdminJob.Stop(kJobStopWaitMs);
    m_preload.Stop(kJobStopWaitMs);
}

void CInterDialog::showEvent(QShowEvent* event) {
    if (!m_bInitialised) {
        m_bInitialised = true;
        // Alone, the wizard is a window of its own, shaped where the platform shapes
        // windows; inside the main window, its rounded corners show the shadow beneath.
        if (!isWindow() || WindowShape::Supported()) setMask(WindowShape::Rounded(size(), 6));
        m_nPage = PAGE_HOME;
        ShowPage(m_nPage);
    }
    QDialog::showEvent(event);
}

QWidget* CInterDialog::CurrentPage() const {
    for (QWidget* page : m_pPages)
        if (page) return page;
    return nullptr;
}

void CInterDialog::DestroyPages() {
    for (auto& handle : m_hPages)
        handle.store(kNoWindow, std::memory_order_release);
    for (QWidget*& page : m_pPages) {
        delete page;
        page = nullptr;
    }
}

void CInterDialog::ShowPage(int n) {
    if (n == PAGE_CLOUD && !m_cloud.OffersRegistration()) n = PAGE_SUMMARY;
    if (n < 1 || n > PAGE_COUNT) return;
    DestroyPages();
    QWidget* page = m_pages.create ? m_pages.create(n, m_context, this) : nullptr;
    m_pPages[size_t(n)] = page;
    if (!page) return;
    m_hPages[size_t(n)].store(WindowHandleOf(page), std::memory_order_release);
    page->setGeometry(0, 0, kWizardWidth, kWizardHeight);
    page->show();
    TraceLog::Write(QStringLiteral("page %1 %2").arg(n).arg(page->objectName()));
    qCInfo(lcPages).noquote() << "page" << n << page->objectName();
    StallMonitor::SetContext(QStringLiteral("page %1 %2").arg(n).arg(page->objectName()));
    PreloadNextPages(n);
}

void CInterDialog::PreloadNextPages(int n) {
    // The next two pages (the cloud page may be skipped): their pictures are decoded while
    // the user reads this one. A decode still running after a very quick click is left to
    // finish, not waited for.
    if (!m_pages.preloadPictures || m_preload.Active()) return;
    m_preload.Start([preload = m_pages.preloadPictures, n](Job& job) {
        for (int next = n + 1; next <= std::min(n + 2, int(PAGE_COUNT)) && job.Running(); ++next)
            preload(next);
    });
}

LRESULT CInterDialog::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_WIZARD_NAV:
        switch (int(wParam)) {
        case NAV_BACK:
            m_nPage -= 1;
            if (lParam > 0) m_nPage -= int32_t(lParam);
            ShowPage(m_nPage);
            break;
        case NAV_NEXT:
            m_nPage += 1;
            if (lParam > 0) m_nPage += int32_t(lParam);
            ShowPage(m_nPage);
            break;
        case NAV_CLOSE:
        case NAV_FINISH:
            done(1);
            break;
        case NAV_HOME:
            m_nPage = PAGE_HOME;
            ShowPage(m_nPage);
            break;
        case NAV_MINIMIZE:
            if (isWindow())
                showMinimized();
            else
                PostWindowMessage(parent(), WM_WIZARD_NAV, NAV_MINIMIZE, 0);
            break;
        default:
            break;
        }
        break;
    case WM_WIZARD_MOVE:
        // The main window moves with the wizard inside it; alone, the wizard moves itself.
        if (isWindow())
            move(int(wParam), int(lParam));
        else
            PostWindowMessage(parent(), WM_WIZARD_MOVE, wParam, lParam);
        break;
    case WM_WIZARD_ADMIN_CHECK:
        StartAdminCheck();
        break;
    case WM_WIZARD_STORAGE_POLL:
        if (wParam == 0)
            StartStoragePolling();
        else
            StopStoragePolling();
        break;
    default:
        break;
    }
    return 0;
}

void CInterDialog::keyPressEvent(QKeyEvent* event) {
    // Enter ends the wizard like Close; Escape does nothing (pages swallow both
    // before they get here).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done(1);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CInterDialog::closeEvent(QCloseEvent* event) {
    // A close from the window manager ends the wizard like its close button.
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    done(1);
}

bool CInterDialog::ConfirmClose() {
    QWidget* page = CurrentPage();
    return !page || SendWindowMessage(page, WM_WIZARD_ASK_CLOSE) == 0;
}

void CInterDialog::reject() {}

void CInterDialog::StartAdminCheck() {
    AdminCheckJob job;
    job.recorderAddress = m_state.recorderAddress;
    job.recorderKey = m_state.recorderKey;
    job.search = &m_search;
    job.worker = &m_worker;
    job.result = &m_adminCheck;
    job.passwordPage = &m_hPages[PAGE_PASSWORD];
    // Running from now on, not from when the thread gets going: the password page, built
    // right after this, must find the check under way.
    m_hAdminJob.Stop(kJobStopWaitMs);
    m_adminCheck.unreachable.store(0, std::memory_order_release);
    m_adminCheck.running.store(1, std::memory_order_release);
    m_hAdminJob.Start([job](Job& self) { job.Run(self); }, kJobStopWaitMs);
}

void CInterDialog::StartStoragePolling() {
    StoragePollJob job;
    job.recorderAddress = m_state.recorderAddress;
    job.recorderKey = m_state.recorderKey;
    job.adminUser = m_state.adminUser;
    job.adminPassword = m_state.adminPassword;
    job.search = &m_search;
    job.status = &m_storage;
    job.hardDrivePage = &m_hPages[PAGE_HARD_DRIVES];
    m_hStorageJob.Start([job](Job& self) { job.Run(self); }, kJobStopWaitMs);
}

void CInterDialog::StopStoragePolling() {
    m_hStorageJob.Stop(kJobStopWaitMs);
}

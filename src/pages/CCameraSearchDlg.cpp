/*
 * Runs the wizard's camera step. The start timer or Rescan posts WM_CAM_START_SEARCH, a background
 * search fills the list, and ticking may open a password overlay whose request is posted back here
 * and run as a task. Next reads the recorder's cloud information and then runs the add/remove
 * pass. Four PageTask members run the work off the interface thread and hand each result to a
 * callback, while RunWaiting waits on a busy flag. m_rows follows the WizardState records index
 * for index, and the remembered choices carry ticks from one search to the next.
 */
#include "CCameraSearchDlg.h"

#include "CWaitingPage.h"

#include "CBaseStatic.h"
#include "CCamListCtrl.h"
#include "CCameraPwd2Page.h"
#include "CCameraPwdPage.h"
#include "CCameraReportPage.h"
#include "CDirivButton.h"
#include "CLinkStatic2.h"
#include "CListCtrlVScrollbar.h"
#include "CLoadingStatic.h"
#include "CPreviewPage.h"
#include "CQuestionPage.h"
#include "CameraMessages.h"
#include "LanguageCatalog.h"
#include "Skin.h"
#include "WizardState.h"

#include <QTimer>
#include <QTimerEvent>

namespace {
constexpr int kIndicatorPeriodMs = 200;

// Shown in the empty list when the recorder answered with no cameras; NoAnswerText is shown when
// it did not answer at all.
QString NoCameraText() {
    return Tr(QStringLiteral("No camera found!"), QStringLiteral("No camera found!"));
}
QString NoAnswerText() {
    return Tr(
        QStringLiteral("camsearch_x_no_answer"),
        QStringLiteral("The NVR did not answer the camera search. Check that it is connected, then click "
                       "Rescan."));
}
} // namespace

// Lays out the title, the body, the list with its header and scroll bar, the hidden indicator and
// empty message, the install link and Rescan beside the navigation buttons, then arms the one-shot
// start timer.
CCameraSearchDlg::CCameraSearchDlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "CCameraSearchDlg", kBackground) {
    CreateTitle("camsearch_01", "Add your cameras");
    CreateBody(QRect(76, 112, 700, 60), "camsearch_02",
               "Tick the cameras you want to add to your NVR (up to nine), then click <br>\"Next\"</br>.");

    // The header on top of the list's place, the rows below it, the scroll bar beside them.
    const QRect rows = kListRect.adjusted(0, CCamHeaderCtrl::kHeight, 0, 0);
    m_pList = new CCamListCtrl(this);
    m_pList->setObjectName(QStringLiteral("cameraList"));
    m_pList->setGeometry(rows);
    m_pHeader = new CCamHeaderCtrl(this);
    m_pHeader->setObjectName(QStringLiteral("cameraHeader"));
    m_pHeader->setGeometry(kListRect.left(), kListRect.top(), kListRect.width() + CListCtrlVScrollbar::kWidth,
                           CCamHeaderCtrl::kHeight);
    m_pHeader->SetList(m_pList);
    m_pScroll = new CListCtrlVScrollbar(this);
    m_pScroll->setObjectName(QStringLiteral("cameraScroll"));
    m_pScroll->LoadTrackImage(Art::kScrollTrack);
    m_pScroll->setGeometry(rows.right() + 1, rows.top(), CListCtrlVScrollbar::kWidth, rows.height());
    m_pScroll->SetList(m_pList);

    // Over the list while a search runs.
    m_pSearching = new CLoadingStatic(this);
    m_pSearching->setObjectName(QStringLiteral("searching"));
    m_pSearching->LoadFrames();
    m_pSearching->SetFont(16);
    m_pSearching->setGeometry(130, kListRect.center().y() - 60, 600, 120);
    m_pSearching->hide();
    BindText("camsearch_x_searching", "Searching for cameras…",
             [this](const QString& t) { m_pSearching->SetText(t); });

    // In the list's middle when it is empty.
    m_pEmpty = new CBaseStatic(this);
    m_pEmpty->setObjectName(QStringLiteral("emptyMessage"));
    m_pEmpty->SetFont(14, Skin::kAccent.rgba());
    m_pEmpty->SetAlignment(Qt::AlignCenter);
    m_pEmpty->hide();

    m_pInstallLink = new CLinkStatic2(this);
    m_pInstallLink->setObjectName(QStringLiteral("installLink"));
    m_pInstallLink->LoadImage(Art::kHelpLinkIcon);
    m_pInstallLink->SetFont(14, Skin::kAccent.rgba());
    m_pInstallLink->SetAlwaysUnderlined(true);
    m_pInstallLink->SetOverlaySelector(Overlays::kInstallCam);
    m_pInstallLink->setGeometry(80, kListRect.bottom() + 24, 688, 40);
    BindText("camsearch_03 ", "How to install your network camera.",
             [this](const QString& t) { m_pInstallLink->SetText(t); });

    m_pRescan = new CDirivButton(this, IDC_RESCAN);
    m_pRescan->setObjectName(QStringLiteral("rescan"));
    m_pRescan->LoadImages(Art::kPushButton);
    BindText("Rescan", "Rescan", [this](const QString& t) { m_pRescan->SetCaption(t); });
    CreateNavButtons();
    LayoutNavButtons(m_pRescan);

    // timerEvent posts the first search 500 ms later; a Rescan before then cancels the timer
    // through ShowSearching.
    m_nStartTimer = startTimer(kStartTimerMs);
}

CCameraSearchDlg::~CCameraSearchDlg() = default;

std::vector<std::unique_ptr<CameraRecord>>& CCameraSearchDlg::Cameras() const {
    return Context().State().cameras;
}

// Port comes from the chosen recorder and falls back to 80 when there is none or it reports 0. The
// user falls back to admin when none is stored.
RecorderWorker::Target CCameraSearchDlg::Recorder() const {
    const WizardState& s = Context().State();
    RecorderWorker::Target t;
    t.host = s.recorderAddress;
    t.port = s.chosenRecorder ? s.chosenRecorder->HttpPort() : 80;
    if (t.port == 0) t.port = 80;
    t.user = s.adminUser.isEmpty() ? QStringLiteral("admin") : s.adminUser;
    t.password = s.adminPassword;
    return t;
}

// Only the live start timer is handled here; other timers go to the base. The timer is killed
// before posting, so it fires once.
void CCameraSearchDlg::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_nStartTimer || m_nStartTimer == 0) {
        CWizardPage::timerEvent(event);
        return;
    }
    CancelStartTimer();
    PostWindowMessage(this, WM_CAM_START_SEARCH, 0, 0);
}

void CCameraSearchDlg::CancelStartTimer() {
    if (m_nStartTimer == 0) return;
    killTimer(m_nStartTimer);
    m_nStartTimer = 0;
}

// The tick and untick clicks carry the row in wParam. The overlays' verify request runs the
// password task with set false, and the create request with set true.
LRESULT CCameraSearchDlg::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CAM_START_SEARCH:
        StartSearch();
        return 0;
    case WM_CAM_CHECK_CLICK:
        OnTickClick(int(wParam));
        return 0;
    case WM_CAM_UNCHECK_CLICK:
        OnUntickClick(int(wParam));
        return 0;
    case WM_CAM_VERIFY_PASSWORD:
        StartPasswordTask(false);
        return 0;
    case WM_CAM_SET_PASSWORD:
        StartPasswordTask(true);
        return 0;
    default:
        return CWizardPage::OnMessage(msg, wParam, lParam);
    }
}

void CCameraSearchDlg::OnCommand(int id, int code) {
    if (id == IDC_RESCAN && code == BN_CLICKED)
        PostWindowMessage(this, WM_CAM_START_SEARCH, 0, 0);
    else
        CWizardPage::OnCommand(id, code);
}

// The empty message is chosen again from m_bAnswered, and only while it is visible.
void CCameraSearchDlg::OnRetranslate() {
    m_pList->Retranslate();
    LayoutNavButtons(m_pRescan);
    if (m_pEmpty->isVisible()) ShowEmpty(m_bAnswered);
}

// ---- Searching --------------------------------------------------------------------

void CCameraSearchDlg::StartSearch() {
    if (m_search.IsBusy()) return; // one search at a time
    // A password check in flight belongs to rows about to be replaced, so it is stopped.
    m_password.Stop();
    // Ticks are remembered against copies of the current records before m_rows is cleared;
    // FillList restores them, so a Rescan keeps the choice for cameras found again.
    CameraChoice::Remember(
        m_remembered,
        [this] {
            std::vector<CameraRecord> records;
            for (const auto& r : Cameras())
                records.push_back(*r);
            return records;
        }(),
        m_rows);
    m_rows.clear();
    ShowSearching();
    // The recorder target is copied when the search starts, and the result arrives in
    // ShowSearchResult.
    m_search.Start([&worker = Context().Worker(), recorder = Recorder()](
                       Job& job) { return CameraTasks::SearchCameras(worker, recorder, job); },
                   [this](const CameraTasks::SearchResult& result) { ShowSearchResult(result); });
}

// Also cancels the start timer, so the timer cannot post a second search after this one.
void CCameraSearchDlg::ShowSearching() {
    CancelStartTimer();
    m_pList->Clear();
    m_pEmpty->hide();
    SetWorking(true);
    m_pSearching->show();
    m_pSearching->Start(kIndicatorPeriodMs, 0);
}

void CCameraSearchDlg::ShowSearchResult(const CameraTasks::SearchResult& result) {
    CancelStartTimer();
    m_pSearching->Stop();
    m_pSearching->hide();
    SetWorking(false);
    // Kept for OnRetranslate, which uses it to choose the empty text again.
    m_bAnswered = result.answered;
    if (!result.answered) {
        // The list is kept as it was before the search only in the records; say why it
        // is empty instead of leaving the user with a blank.
        ShowEmpty(false);
        return;
    }
    FillList(result.texts);
}

// Restore must read the new records before they are moved into WizardState. The list is then
// refilled row by row from the stored records.
void CCameraSearchDlg::FillList(const QStringList& texts) {
    std::vector<CameraRecord> records = CameraChoice::ReadCameraTexts(texts);
    m_rows = CameraChoice::Restore(m_remembered, records);
    Cameras().clear();
    for (CameraRecord& r : records)
        Cameras().push_back(std::make_unique<CameraRecord>(std::move(r)));
    m_pList->Clear();
    for (size_t i = 0; i < Cameras().size(); ++i)
        m_pList->AddCamera(Cameras()[i]->model, Cameras()[i]->ip);
    RefreshList();
    if (Cameras().empty())
        ShowEmpty(true);
    else
        m_pEmpty->hide();
}

void CCameraSearchDlg::ShowEmpty(bool answered) {
    m_pEmpty->SetText(answered ? NoCameraText() : NoAnswerText());
    // Centred on the list, as tall as the text needs at the list's width.
    m_pEmpty->setGeometry(kListRect.left() + 20, 0, kListRect.width() - 40, 30);
    m_pEmpty->resize(m_pEmpty->width(), std::max(30, m_pEmpty->TextHeight()));
    // kListRect's centre y is (190 + 414) / 2 = 302. A 30 px message therefore sits at 287 plus
    // half the header height, which centres it on the rows below the header.
    m_pEmpty->move(m_pEmpty->x(),
                   kListRect.center().y() - m_pEmpty->height() / 2 + CCamHeaderCtrl::kHeight / 2);
    m_pEmpty->show();
}

// Back, Next and Rescan are disabled and shown pressed while work runs; a navigation button that
// does not exist is skipped.
void CCameraSearchDlg::SetWorking(bool working) {
    for (CDirivButton* b : {BackButton(), NextButton(), m_pRescan}) {
        if (!b) continue;
        b->SetDisabled(working);
        b->SetPushed(working);
    }
    m_pInstallLink->setEnabled(!working);
}

// Once the limit is reached, every unticked row gets the untickable flag, the fourth argument.
void CCameraSearchDlg::RefreshList() {
    const bool full = !CameraChoice::CanTick(m_rows);
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_pList->SetRowState(int(i), m_rows[i].ticked, m_rows[i].verified, full && !m_rows[i].ticked,
                             m_rows[i].onRecorder);
}

// ---- Ticking and passwords --------------------------------------------------------

void CCameraSearchDlg::OnTickClick(int row) {
    // Clicks on a row beyond either vector, or on a row already ticked, are ignored.
    if (row < 0 || size_t(row) >= m_rows.size() || size_t(row) >= Cameras().size()) return;
    if (m_rows[size_t(row)].ticked) return;
    if (!CameraChoice::CanTick(m_rows)) {
        // At most nine, counting the cameras the recorder keeps: say so rather than
        // ignoring the click.
        RunOverlay(Overlays::Error(
            Tr(QStringLiteral("camsearch_x_nine"),
               QStringLiteral("Your NVR can take up to nine cameras. To add this camera, untick another one "
                              "first."))));
        return;
    }
    const CameraRecord& record = *Cameras()[size_t(row)];
    // A camera that needs no password step is ticked at once; otherwise a password page opens.
    const CameraChoice::TickNeed need = CameraChoice::NeedOnTick(record, m_rows[size_t(row)]);
    if (need == CameraChoice::TickNeed::None) {
        Tick(row);
        return;
    }
    AskPassword(row, need);
}

void CCameraSearchDlg::OnUntickClick(int row) {
    if (row < 0 || size_t(row) >= m_rows.size()) return;
    if (m_rows[size_t(row)].onRecorder && size_t(row) < Cameras().size()) {
        // Unticking a camera the recorder holds removes it on Next: only when the user says so.
        const CameraRecord& record = *Cameras()[size_t(row)];
        const QString text = Tr(QStringLiteral("camsearch_x_remove_text"),
                                QStringLiteral("The camera {0} at {1} is on your NVR. If you untick it, it is "
                                               "removed from the NVR when you click Next."),
                                record.model, record.ip);
        const int answer = RunOverlay([text](QWidget* host) -> COverlayPage* {
            return new CQuestionPage(
                host, Tr(QStringLiteral("camsearch_x_remove_title"), QStringLiteral("Remove this camera?")),
                text, Tr(QStringLiteral("camsearch_x_remove"), QStringLiteral("Remove")),
                Tr(QStringLiteral("camsearch_x_keep"), QStringLiteral("Keep")));
        });
        // The row index is checked again after the question closes. Any answer but OK keeps the
        // tick.
        if (answer != COverlayPage::kOk || size_t(row) >= m_rows.size()) return;
    }
    m_rows[size_t(row)].ticked = false;
    RefreshList();
}

void CCameraSearchDlg::Tick(int row) {
    if (!CameraChoice::CanTick(m_rows)) return;
    m_rows[size_t(row)].ticked = true;
    RefreshList();
}

// Copies the camera's identity into members before the overlay runs. StartPasswordTask and
// OnPasswordDone work from these copies, and the overlay gets a pointer to m_request, a member of
// this page. A fresh request is made for each ask, so no earlier result carries over.
void CCameraSearchDlg::AskPassword(int row, CameraChoice::TickNeed need) {
    const CameraRecord& record = *Cameras()[size_t(row)];
    m_nAskRow = row;
    m_strAskHostId = record.hostId;
    m_strAskAddress = record.ip;
    m_strOldPassword = record.password;
    m_bAskDatagram = record.UsesDatagramPath();
    m_request = CameraPasswordRequest();
    m_request.datagramPath = m_bAskDatagram;
    const QString name = record.model;
    CameraPasswordRequest* request = &m_request;
    QObject* page = this;
    const int answer = need == CameraChoice::TickNeed::CreatePassword
                           ? RunOverlay([name, request, page](QWidget* host) -> COverlayPage* {
                                 return new CCameraPwd2Page(host, name, request, page);
                             })
                           : RunOverlay([name, request, page](QWidget* host) -> COverlayPage* {
                                 return new CCameraPwdPage(host, name, request, page);
                             });
    if (answer == kNotRun) return; // the page is going (or gone)
    // Closed without success: the check still running is of no use any more.
    if (m_password.IsBusy()) m_password.Stop();
    // With -1, a late request posted by an overlay is ignored by StartPasswordTask.
    m_nAskRow = -1;
    m_pList->setFocus(Qt::OtherFocusReason);
}

// The job is a copy of the asked camera's identity and the overlay's password. With set true, the
// old password goes along with the new one.
void CCameraSearchDlg::StartPasswordTask(bool set) {
    if (m_nAskRow < 0) return;
    CameraTasks::PasswordJob job;
    job.address = m_strAskAddress;
    job.hostId = m_strAskHostId;
    job.datagramPath = m_bAskDatagram;
    job.password = m_request.password;
    job.oldPassword = m_strOldPassword;
    // A newer request replaces one still running: the answer that comes is the one asked.
    m_password.Start(
        [&worker = Context().Worker(), job, set](Job& j) {
            return set ? CameraTasks::SetPassword(worker, job, j)
                       : CameraTasks::CheckPassword(worker, job, j);
        },
        [this](CameraTasks::PasswordOutcome outcome) { OnPasswordDone(outcome); });
}

// A success counts only if the asked row still holds the same camera, matched by host id and
// address; after a Rescan the index may point at another record. A failure or mismatch is left in
// m_request.result, with NoAnswer kept apart from a refusal.
void CCameraSearchDlg::OnPasswordDone(CameraTasks::PasswordOutcome outcome) {
    const bool ok = outcome == CameraTasks::PasswordOutcome::Accepted;
    const int row = m_nAskRow;
    const bool same = row >= 0 && size_t(row) < Cameras().size() &&
                      Cameras()[size_t(row)]->hostId == m_strAskHostId &&
                      Cameras()[size_t(row)]->ip == m_strAskAddress;
    if (!ok || !same) {
        m_request.result = outcome == CameraTasks::PasswordOutcome::NoAnswer
                               ? CameraPasswordRequest::kNoAnswer
                               : CameraPasswordRequest::kFailed;
        return;
    }
    CameraRecord& record = *Cameras()[size_t(row)];
    // The record keeps the verified password and the row is ticked if the limit allows, so one
    // success both ticks the camera and allows its preview.
    record.password = m_request.password;
    record.passwordKnown = 1;
    m_rows[size_t(row)].verified = true;
    if (!m_rows[size_t(row)].ticked && CameraChoice::CanTick(m_rows)) m_rows[size_t(row)].ticked = true;
    RefreshList();
    m_request.result = CameraPasswordRequest::kSucceeded;
}

// ---- The preview ------------------------------------------------------------------

void CCameraSearchDlg::OnPageOverlay(int selector, LPARAM lParam) {
    // lParam carries the row. Only a verified row opens a preview, because the stream logs in with
    // the record's password.
    if (selector != Overlays::kPreview) {
        CWizardPage::OnPageOverlay(selector, lParam);
        return;
    }
    const int row = int(lParam);
    if (row < 0 || size_t(row) >= m_rows.size() || size_t(row) >= Cameras().size() ||
        !m_rows[size_t(row)].verified)
        return;
    const CameraRecord& record = *Cameras()[size_t(row)];
    const CameraPreviewStream::Camera camera{record.ip, QStringLiteral("admin"), record.password};
    const QPoint anchor = m_pList->PreviewAnchor();
    const QString caption = QStringLiteral("%1  %2").arg(record.model, record.ip);
    RunOverlay([anchor, camera, caption](QWidget* host) -> COverlayPage* {
        return new CPreviewPage(host, anchor, camera, caption);
    });
}

// ---- Next and Back ----------------------------------------------------------------

void CCameraSearchDlg::OnBack() {
    // Both tasks are stopped before leaving, so neither callback runs after the page is left; the
    // controller is asked to poll storage again.
    m_search.Stop();
    m_password.Stop();
    Context().PostToController(WM_WIZARD_STORAGE_POLL, 0);
    Navigate(NAV_BACK);
}

void CCameraSearchDlg::OnNext() {
    if (m_search.IsBusy() || m_cloud.IsBusy() || m_pass.IsBusy()) return;
    m_password.Stop();
    RunCloudRead();
}

// The wait is bounded by 1100 ticks of 100 ms, which is 110 s. A read still busy at that point is
// stopped, and with m_cloudRead reset beforehand it counts as unread.
void CCameraSearchDlg::RunCloudRead() {
    SetWorking(true);
    m_cloudRead.reset();
    m_cloud.Start([&worker = Context().Worker(),
                   recorder = Recorder()](Job& job) { return CameraTasks::ReadCloud(worker, recorder, job); },
                  [this](const CameraTasks::CloudRead& read) { m_cloudRead = read; });
    if (RunWaiting(&m_cloud.Busy(), kCloudTicks, CWaitingPage::kModeReadingCloud) == kNotRun) return; // the page is on its way out
    if (m_cloud.IsBusy()) m_cloud.Stop();
    if (!m_cloudRead || !m_cloudRead->ok) {
        SetWorking(false);
        // RETRY asks again; CONTINUE goes on with the cameras and without the cloud page.
        const int answer = RunOverlay(&CloudUnreadQuestion);
        if (answer == kNotRun) return;
        if (answer == COverlayPage::kOk) {
            // RETRY restarts through a zero-delay timer, so this call returns before the next read
            // begins.
            QTimer::singleShot(0, this, [this] { RunCloudRead(); });
            return;
        }
        Context().Cloud() = CloudTexts{};
        RunPass();
        return;
    }
    Context().Cloud() = CloudTexts::FromPortalText(m_cloudRead->portalText);
    Context().State().cloudEmail = m_cloudRead->email;
    Context().State().cloudPassword = m_cloudRead->password;
    RunPass();
}

COverlayPage* CCameraSearchDlg::CloudUnreadQuestion(QWidget* host) {
    return new CQuestionPage(
        host, Tr(QStringLiteral("camsearch_x_cloud_title"), QStringLiteral("Cloud information not available")),
        Tr(QStringLiteral("camsearch_x_cloud_text"),
           QStringLiteral("The NVR did not say whether it can use the orbnest cloud service. Click RETRY to ask "
                          "again, or CONTINUE to finish the set-up without the cloud service.")),
        COverlayPage::RetryCaption(),
        COverlayPage::ContinueCaption());
}

// Each round rebuilds the plan from the current ticks and the records that ApplyOutcomes updated.
// The loop leaves when nothing failed or the user chooses CONTINUE.
void CCameraSearchDlg::RunPass() {
    for (;;) {
        SetWorking(true);
        std::vector<CameraTasks::PassCamera> cameras;
        for (size_t i = 0; i < Cameras().size() && i < m_rows.size(); ++i) {
            CameraRecord& r = *Cameras()[i];
            r.selected = m_rows[i].ticked ? 1 : 0;
            CameraTasks::PassCamera c;
            c.plan.added = r.IsAdded();
            c.plan.channel = r.Channel();
            c.plan.ticked = m_rows[i].ticked;
            // Example: a ticked, added camera with password "b" against a reported "a" gives true;
            // with equal passwords it gives false.
            c.plan.refresh = c.plan.ticked && c.plan.added && r.password != r.reportedPassword;
            c.model = r.model;
            c.ip = r.ip;
            c.hostId = r.hostId;
            c.brand = r.brand;
            c.protocolType = r.protocolType.toInt();
            c.password = r.password;
            cameras.push_back(c);
        }
        m_passOutcomes.reset();
        m_pass.Start([&worker = Context().Worker(), recorder = Recorder(),
                      cameras](Job& job) { return CameraTasks::RunPass(worker, recorder, cameras, job); },
                     [this](const std::vector<CameraPass::Outcome>& outcomes) { m_passOutcomes = outcomes; });
        // Bounded by 6000 ticks of 100 ms, which is 600 s.
        if (RunWaiting(&m_pass.Busy(), kPassTicks, CWaitingPage::kModeAddingCameras) == kNotRun) return;
        if (m_pass.IsBusy()) m_pass.Stop();
        SetWorking(false);
        if (!m_passOutcomes) {
            // The recorder kept the pass waiting past its bound: what it holds now is
            // unknown, so ask it again.
            if (RunOverlay(Overlays::Error(QString())) != kNotRun) StartSearch();
            return;
        }
        ApplyOutcomes(*m_passOutcomes);
        bool failed = false;
        for (const CameraPass::Outcome& o : *m_passOutcomes)
            failed = failed || o.failed;
        if (!failed) break;
        // Anything but kRetry or kGoOn, such as 0 left by the close box, keeps the user on the
        // page.
        const int choice = ReportFailures(*m_passOutcomes);
        if (choice == CCameraReportPage::kRetry) continue;
        if (choice != CCameraReportPage::kGoOn) return; // stay on the page
        break;
    }
    Navigate(NAV_NEXT);
}

// Writes back what the recorder holds: the added flag as 1 or 0, the channel in reserved (-1 when
// the camera is not on the recorder), and selected. reportedPassword takes the password only for a
// camera newly added, or a ticked one that stays, and only when its outcome did not fail.
void CCameraSearchDlg::ApplyOutcomes(const std::vector<CameraPass::Outcome>& outcomes) {
    for (size_t i = 0; i < outcomes.size() && i < Cameras().size(); ++i) {
        CameraRecord& r = *Cameras()[i];
        const CameraPass::Outcome& o = outcomes[i];
        const bool wasAdded = r.IsAdded();
        r.addedFlag = o.onRecorder ? QStringLiteral("1") : QStringLiteral("0");
        r.reserved = QString::number(o.onRecorder ? o.channel : -1);
        // What the recorder holds now: it took the password with the camera.
        if (o.onRecorder && !o.failed && (!wasAdded || m_rows[i].ticked)) r.reportedPassword = r.password;
        r.selected = o.onRecorder ? 1 : 0;
    }
}

// A ticked camera that failed was not added, and an unticked one was not removed. The shared int
// starts at 0 (kStay) and is read after RunOverlay returns.
int CCameraSearchDlg::ReportFailures(const std::vector<CameraPass::Outcome>& outcomes) {
    QStringList notAdded, notRemoved;
    for (size_t i = 0; i < outcomes.size() && i < Cameras().size(); ++i) {
        if (!outcomes[i].failed) continue;
        const CameraRecord& r = *Cameras()[i];
        const QString name = QStringLiteral("%1 (%2)").arg(r.model, r.ip);
        if (i < m_rows.size() && m_rows[i].ticked)
            notAdded << name;
        else
            notRemoved << name;
    }
    auto choice = std::make_shared<int>(0);
    RunOverlay([notAdded, notRemoved, choice](QWidget* host) -> COverlayPage* {
        return new CCameraReportPage(host, notAdded, notRemoved, choice);
    });
    return *choice;
}

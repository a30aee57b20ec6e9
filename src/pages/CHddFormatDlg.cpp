#include "CHddFormatDlg.h"
#include "PageArt.h"

#include "CAlarmDisplayPage.h"
#include "CBaseStatic2.h"
#include "CDirivButton.h"
#include "CGroupImageBox.h"
#include "CHomeDlg.h"
#include "CQuestionPage.h"
#include "CWaitingPage.h"
#include "ChosenRecorder.h"
#include "LanguageCatalog.h"
#include "Skin.h"
#include "TraceLog.h"
#include "WizardState.h"

CHddFormatDlg::CHddFormatDlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "CHddFormatDlg", kBackground) {
    CreateTitle("hddformat_01", "Setup HDD for NVR");
    CreatePageIndicator(6, 3); // the recorder's six steps, pages 8 to 13

    m_pDrives = new CGroupImageBox(this, IDC_DRIVES);
    m_pDrives->setObjectName(QStringLiteral("drives"));
    for (int slot = 0; slot < CGroupImageBox::kSlots; ++slot)
        m_pDrives->LoadImage(slot, Art::kDrivesFirst + slot);
    m_pDrives->setGeometry(140, 180, 600, 150);
    m_pDrives->SetState(0);

    CreateBody(QRect(76, 352, 700, 24), "hddraid_02",
               "A green check will appear when a hard drive is successfully mounted.");
    m_pHint = new CBaseStatic2(this);
    m_pHint->setObjectName(QStringLiteral("hint"));
    m_pHint->SetFont(14, Skin::kText.rgba());
    m_pHint->setGeometry(76, 380, 700, 24);
    BindText("hddformat_10", "Then, click <br>\"Next\"</br> to format all mounted hard drives.",
             [this](const QString& t) { m_pHint->SetText(t); });

    m_pNote = new CBaseStatic2(this);
    m_pNote->setObjectName(QStringLiteral("note"));
    m_pNote->SetFont(13, Skin::kGrey.rgba());
    m_pNote->SetBackgroundBox(true);
    m_pNote->setGeometry(70, 420, 720, 92);
    BindText(
        "hddformat_13",
        "Important: Formatting will permanently erase all data on the mounted hard drive(s). Please do not "
        "unplug the drive(s) without performing the correct eject procedure.",
        [this](const QString& t) {
            const QString label = Tr(QStringLiteral("hddformat_11"), QStringLiteral("Important:"));
            m_pNote->SetLeadingLabel(label);
            m_pNote->SetText(CHomeDlg::NoteWithoutLabel(t, label));
        });

    CreateNavButtons();
    m_pSkip = new CDirivButton(this, IDC_SKIP);
    m_pSkip->setObjectName(QStringLiteral("skip"));
    m_pSkip->LoadImages(Art::kBackButton);
    BindText("SKIP", "SKIP", [this](const QString& t) {
        m_pSkip->SetCaption(t);
        LayoutNavButtons(m_pSkip);
    });
}

void CHddFormatDlg::ShowDrive(bool present) {
    if (present != m_bDrivePresent) TraceLog::Write(QStringLiteral("drive %1").arg(present ? 1 : 0));
    m_bDrivePresent = present;
    m_pDrives->SetState(present ? 1 : 0);
}

QString CHddFormatDlg::FailureText(FormatTask::Outcome outcome) {
    if (outcome == FormatTask::Outcome::kNoneRunning)
        return Tr(QStringLiteral("hddformat_x_notrunning"),
                  QStringLiteral("The NVR is not formatting the hard drive. Click \"Next\" to format it."));
    if (outcome == FormatTask::Outcome::kUnconfirmed)
        return Tr(QStringLiteral("hddformat_x_unconfirmed"),
                  QStringLiteral("The NVR did not confirm that it is formatting the hard drive. It may still be "
                                 "at work: wait a moment, then click \"Next\" to check again."));
    const QString failed = Tr(QStringLiteral("hddformat_x_failed"), QStringLiteral("Failed to format HDD!"));
    QString reason;
    switch (outcome) {
    case FormatTask::Outcome::kRefused:
    case FormatTask::Outcome::kNotStarted:
        reason =
            Tr(QStringLiteral("hddformat_x_refused"), QStringLiteral("The NVR did not accept the format."));
        break;
    case FormatTask::Outcome::kPollFailed:
        reason = Tr(QStringLiteral("hddformat_x_noprogress"),
                    QStringLiteral("The NVR stopped reporting how far the format has got."));
        break;
    default:
        break;
    }
    return reason.isEmpty() ? failed : failed + QLatin1Char(' ') + reason;
}

QString CHddFormatDlg::StillFormattingText(int percent) {
    return Tr(
        QStringLiteral("hddformat_x_busy_text"),
        QStringLiteral("The NVR is still formatting the hard drive ({0} % done). A large drive can take a "
                       "long time. Do you want to keep waiting?"),
        QString::number(percent));
}

void CHddFormatDlg::OnNext() {
    if (m_format.IsBusy()) return;
    // A format asked for before (on this page or on an earlier visit) may be under way:
    // never a second request, only its progress. (A formatting drive reports not ready.)
    if (Context().State().formatMayRun) {
        StartFormat(true);
        return;
    }
    const bool present = m_bDrivePresent;
    // The alert warns before a format, or says that no drive was found.
    const int answer =
        RunOverlay(Overlays::Alarm(present ? 0 : CAlarmDisplayPage::kModeNoDrive, present ? 1 : 0));
    if (!present || answer != COverlayPage::kOk) return;
    if (!m_bDrivePresent) { // the drive went while the warning was open
        RunOverlay(Overlays::Alarm(CAlarmDisplayPage::kModeNoDrive, 0));
        return;
    }
    StartFormat(false);
}

void CHddFormatDlg::StartFormat(bool follow) {
    // The polling stops before the recorder is asked to format.
    Context().SendToController(WM_WIZARD_STORAGE_POLL, 1);
    FormatTask::Plan plan;
    plan.recorder = ChosenRecorder(Context());
    plan.present[0] = true;
    plan.fileSystem[0] = Context().Storage().layout.load(std::memory_order_acquire);
    plan.follow = follow;
    if (m_nUnsureGraceMs >= 0) plan.unsureGraceMs = m_nUnsureGraceMs;
    // From the request on, the drive may be formatting until the recorder says otherwise
    // (if the page goes before the task ends, a format is taken to run).
    Context().State().formatMayRun = true;
    m_bFollowing = follow;
    m_bSent.store(false, std::memory_order_release);
    m_nPercent.store(0, std::memory_order_release);
    m_outcome.reset();
    RecorderWorker* worker = &Context().Worker();
    std::atomic<int32_t>* percent = &m_nPercent;
    std::atomic<bool>* sent = &m_bSent;
    m_format.Start(
        [plan, worker, percent, sent](Job& job) { return FormatTask::Run(plan, *worker, *percent, *sent, job); },
        [this](FormatTask::Outcome outcome) {
            m_outcome = outcome;
            if (!m_bWaiting) FinishFormat();
        });

    m_bWaiting = true;
    for (;;) {
        if (RunWaiting(&m_format.Busy(), m_nFormatTicks, CWaitingPage::kModeFormatting, &m_nPercent) ==
            kNotRun)
            return; // the page may be gone
        if (m_outcome) break;
        // The limit passed and the recorder is still at it: never taken for done.
        const int answer = RunOverlay([percent = int(m_nPercent.load())](QWidget* host) -> COverlayPage* {
            return new CQuestionPage(
                host, Tr(QStringLiteral("hddformat_x_busy_title"), QStringLiteral("Still formatting")),
                StillFormattingText(percent),
                Tr(QStringLiteral("hddformat_x_keep"), QStringLiteral("Keep waiting")),
                Tr(QStringLiteral("hddformat_x_stop"), QStringLiteral("Stop waiting")));
        });
        if (answer == kNotRun) return;
        if (m_outcome) break; // it ended while the question was open
        if (answer == COverlayPage::kOk) continue;
        // The user stops waiting: the page stays, the drive is not taken for ready.
        m_format.Stop();
        ForgetUnsentFormat();
        m_bWaiting = false;
        Context().PostToController(WM_WIZARD_STORAGE_POLL, 0);
        return;
    }
    m_bWaiting = false;
    FinishFormat();
}

void CHddFormatDlg::ForgetUnsentFormat() {
    if (!m_bFollowing && !m_bSent.load(std::memory_order_acquire)) Context().State().formatMayRun = false;
}

void CHddFormatDlg::FinishFormat() {
    const FormatTask::Outcome outcome = *m_outcome;
    m_outcome.reset();
    ForgetUnsentFormat();
    bool& mayRun = Context().State().formatMayRun;
    switch (outcome) {
    case FormatTask::Outcome::kDone:
        mayRun = false;
        Leave(NAV_NEXT);
        return;
    case FormatTask::Outcome::kNoneRunning: // nothing runs after all: Next asks for a format again
    case FormatTask::Outcome::kRefused:
    case FormatTask::Outcome::kNotStarted:
    case FormatTask::Outcome::kNoDrive:
        mayRun = false;
        break;
    default: // the recorder may still be formatting
        break;
    }
    RunOverlay(Overlays::Error(FailureText(outcome)));
    // Back to watching for the drive.
    Context().PostToController(WM_WIZARD_STORAGE_POLL, 0);
}

void CHddFormatDlg::Leave(int code) {
    Context().SendToController(WM_WIZARD_STORAGE_POLL, 1);
    Navigate(code);
}

void CHddFormatDlg::OnBack() {
    Leave(NAV_BACK);
}

void CHddFormatDlg::OnCommand(int id, int) {
    if (id == IDC_SKIP) Leave(NAV_NEXT);
}

LRESULT CHddFormatDlg::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_STORAGE_INFO) {
        ShowDrive(wParam != 0); // wParam: the drive is ready
        return 0;
    }
    return CWizardPage::OnMessage(msg, wParam, lParam);
}

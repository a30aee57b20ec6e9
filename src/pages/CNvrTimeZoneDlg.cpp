/*
 * Reads the recorder's zone list and current setting in a page task, shows them in a drop-down,
 * and on Next sends the chosen zone in a second task before moving on. Both tasks follow one
 * pattern: start the task, run the waiting overlay, and pass the result to a Finish method.
 * m_bWaiting decides when that happens: after the overlay closes if the result came while it ran,
 * or straight from the task's callback if it came later. m_loaded and m_applied hold a result
 * between its arrival and its handling. m_bStarted keeps the load from running twice unless the
 * user chooses to retry.
 */
#include "CNvrTimeZoneDlg.h"

#include "CWaitingPage.h"
#include "PageArt.h"

#include "CBaseStatic.h"
#include "CDirivButton.h"
#include "CDirivComboBox.h"
#include "CErrorStatic.h"
#include "CQuestionPage.h"
#include "ChosenRecorder.h"
#include "LanguageCatalog.h"
#include "RecorderTimeZones.h"
#include "Skin.h"
#include "WizardState.h"

#include <QTimer>

CNvrTimeZoneDlg::CNvrTimeZoneDlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "CNvrTimeZoneDlg", kBackground) {
    CreateTitle("SetupTimeZone_title", "Set time zone");
    // The arguments give the page indicator's length and the current step within it.
    CreatePageIndicator(6, 2); // the recorder's six steps, pages 8 to 13
    CreateBody(QRect(76, 166, 690, 44), "SetupTimeZone_text2",
               "Choose the time zone of the place where your NVR is installed.");

    auto* label = new CBaseStatic(this);
    label->setObjectName(QStringLiteral("zoneLabel"));
    label->SetFont(14, Skin::kText.rgba());
    label->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(76, 232, 150, 44);
    BindText("SetupTimeZone_01", "Time zone:", [label](const QString& t) { label->SetText(t); });

    m_pZones = new CDirivComboBox(this, IDC_TIMEZONE_LIST);
    m_pZones->setObjectName(QStringLiteral("zones"));
    m_pZones->setGeometry(230, 232, 500, 44);
    m_pZones->SetTextSize(16);
    BindText("timezone_x_choose", "Choose a time zone",
             [this](const QString& t) { m_pZones->SetPlaceholder(t); });

    m_pError = new CErrorStatic(this);
    m_pError->setObjectName(QStringLiteral("error"));
    m_pError->setGeometry(230, 288, 520, 44);
    m_pError->hide();

    CreateNavButtons();
    // The recorder is asked once the page is on screen.
    QTimer::singleShot(kLoadDelayMs, this, [this] { StartLoad(); });
}

void CNvrTimeZoneDlg::ShowError(const QString& text) {
    m_pError->SetText(text);
    m_pError->setVisible(!text.isEmpty());
}

bool CNvrTimeZoneDlg::Wait(const PageTaskBase& task, int mode) {
    // Set before the overlay runs, so a callback that fires during the wait only stores its result
    // and leaves the handling to the code after Wait.
    m_bWaiting = true;
    if (RunWaiting(&task.Busy(), kWaitTicks, mode) == kNotRun) return false; // the page may be gone
    m_bWaiting = false;
    return true;
}

void CNvrTimeZoneDlg::StartLoad() {
    // Guards against a second load, whether from the delayed start or after ShowLoaded has already
    // filled the list.
    if (m_bStarted) return;
    m_bStarted = true;
    const RecorderWorker::Target recorder = ChosenRecorder(Context());
    const int language = LanguageCatalog::Instance().RecorderLanguageCode();
    m_load.Start([recorder, language](Job& job) { return TimeZoneTask::Load(recorder, language, job); },
                 [this](TimeZoneTask::Loaded loaded) {
                     m_loaded = std::move(loaded);
                     if (!m_bWaiting) FinishLoad();
                 });
    // A result that arrived during the wait is handled here. If nothing has arrived yet, m_loaded
    // is empty and the callback handles the result later, once m_bWaiting is false.
    if (!Wait(m_load, CWaitingPage::kModeReadingZones)) return;
    if (m_loaded) FinishLoad();
}

void CNvrTimeZoneDlg::ShowLoaded(const TimeZoneTask::Loaded& loaded) {
    m_bStarted = true; // a shown list is not asked for again
    // Closed before the items are replaced, so an open drop-down never shows the old rows.
    m_pZones->CloseList();
    m_pZones->SetItems(loaded.list.zones);
    const bool ok = loaded.outcome == TimeZoneTask::Loaded::kLoaded;
    m_nZone = ok ? loaded.zone : TimeZoneTask::kNoZone;
    // m_nZone is 1-based and combo rows are 0-based, so zone 5 selects row 4. A zone below 1
    // selects no row (-1).
    m_pZones->SetSelected(m_nZone > 0 ? m_nZone - 1 : -1);
    // Without the recorder's list and setting there is nothing to set: Back leads on.
    NextButton()->SetDisabled(!ok);
}

void CNvrTimeZoneDlg::FinishLoad() {
    // Copied and reset before anything is shown, so a retry started below begins with an empty
    // slot.
    const TimeZoneTask::Loaded loaded = *m_loaded;
    m_loaded.reset();
    ShowLoaded(loaded);
    if (loaded.outcome == TimeZoneTask::Loaded::kLoaded) return;
    const int answer = RunOverlay(&ZonesUnreadQuestion);
    if (answer == kNotRun) return;
    if (answer == COverlayPage::kOk) {
        // Cleared so that StartLoad runs again. The zero-delay timer starts it only after this
        // overlay has returned, so the new waiting overlay does not open inside this one.
        m_bStarted = false;
        QTimer::singleShot(0, this, [this] { StartLoad(); });
        return;
    }
    // Without the recorder's word: its list as far as it came, else the wizard's own, and
    // the user picks the zone.
    if (m_pZones->Items().isEmpty()) m_pZones->SetItems(RecorderTimeZones::BuiltIn());
    NextButton()->SetDisabled(false);
}

COverlayPage* CNvrTimeZoneDlg::ZonesUnreadQuestion(QWidget* host) {
    return new CQuestionPage(
        host, Tr(QStringLiteral("timezone_x_unread_title"), QStringLiteral("Time zones not available")),
        Tr(QStringLiteral("timezone_x_unread_text"),
           QStringLiteral("The NVR's time zone settings could not be read. Check that the NVR is switched on "
                          "and connected to your router, then click RETRY. With CANCEL you choose from the "
                          "wizard's own list of time zones.")),
        COverlayPage::RetryCaption(), COverlayPage::CancelCaption());
}

void CNvrTimeZoneDlg::OnNext() {
    if (m_load.IsBusy() || m_apply.IsBusy()) return;
    // Also covers the case where the user cancelled a failed load and has not yet picked a zone
    // from the fallback list.
    if (m_nZone < 1) {
        m_pZones->CloseList();
        ShowError(Tr(QStringLiteral("SetupTimeZone_error"),
                     QStringLiteral("Please choose a time zone for your NVR.")));
        return;
    }
    const RecorderWorker::Target recorder = ChosenRecorder(Context());
    // Set before the apply starts, so it is already true if the apply fails or the page is left.
    Context().State().settingsSent = true;
    m_apply.Start([recorder, zone = m_nZone](Job& job) { return TimeZoneTask::Apply(recorder, zone, job); },
                  [this](TimeZoneTask::Applied applied) {
                      m_applied = applied;
                      if (!m_bWaiting) FinishApply();
                  });
    if (!Wait(m_apply, CWaitingPage::kModeSettingZone)) return;
    if (m_applied) FinishApply();
}

void CNvrTimeZoneDlg::FinishApply() {
    const TimeZoneTask::Applied applied = *m_applied;
    m_applied.reset();
    switch (applied) {
    // No message text is given and the page stays, so the user can press Next again to resend.
    case TimeZoneTask::Applied::kFailed:
        RunOverlay(Overlays::Error(QString()));
        return;
    case TimeZoneTask::Applied::kRefused:
        // A refused zone keeps the page open with the error line, so the user can choose another
        // zone; m_nZone keeps the refused value until then.
        m_pZones->CloseList();
        ShowError(Tr(
            QStringLiteral("timezone_x_refused"),
            QStringLiteral("The NVR refused this time zone. Please choose another one.")));
        return;
    case TimeZoneTask::Applied::kRecordingFailed:
        // The zone is set; the user learns that the recorder does not record yet, and
        // goes on.
        if (RunOverlay(Overlays::Error(Tr(QStringLiteral("timezone_x_norecording"),
                                          QStringLiteral("The time zone was set, but recording could not be "
                                                         "started. You can start recording later in the "
                                                         "NVR's menu.")))) == kNotRun)
            return;
        break;
    case TimeZoneTask::Applied::kDone:
        break;
    }
    // The hard-drive page follows the controller's storage polling.
    Context().PostToController(WM_WIZARD_STORAGE_POLL, 0);
    Navigate(NAV_NEXT);
}

void CNvrTimeZoneDlg::OnBack() {
    // The password page asks the recorder anew.
    Context().PostToController(WM_WIZARD_ADMIN_CHECK);
    Navigate(NAV_BACK);
}

void CNvrTimeZoneDlg::OnBackgroundPress() {
    m_pZones->CloseList();
}

LRESULT CNvrTimeZoneDlg::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMBO_SELECT) {
        const int row = int(wParam);
        // Rows outside the list are ignored. Row 0 becomes zone 1, matching the 1-based numbering
        // that Apply receives.
        if (row >= 0 && row < m_pZones->Items().size()) {
            m_nZone = row + 1;
            // A valid pick clears any earlier "choose a zone" or "refused" message.
            ShowError(QString());
        }
        return 0;
    }
    return CWizardPage::OnMessage(msg, wParam, lParam);
}

/*
 * Builds and drives the page where the administrator password is created or entered. The
 * constructor copies the recorder's address, key and user from the wizard state. It then takes the
 * administrator check's result at once, or, while that check still runs, starts the probe task
 * behind the waiting overlay. TakeCheckResult sets the mode, and Redraw lays the fields out for
 * it. Edits are checked while the user types and when a field loses focus. Next runs Apply in the
 * apply task, and ShowApplyResult turns its outcome into moving on or into an error. The error
 * lives in m_nErrorField and m_strErrorMessage, which Redraw reads each time.
 */
#include "CNvrPwdDlg.h"

#include "CWaitingPage.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CErrorStatic.h"
#include "CImageBox.h"
#include "CMyEditCtrl2.h"
#include "CRoundBack.h"
#include "DatagramCommand.h"
#include "DeviceSearch.h"
#include "LanguageCatalog.h"
#include "TraceLog.h"
#include "PageArt.h"
#include "RecorderPassword.h"
#include "RecorderWorker.h"
#include "Skin.h"
#include "SkinFont.h"
#include "WizardState.h"

#include <QTimer>

namespace {
constexpr int kLabelLeft = 96;
constexpr int kLabelWidth = 228;
constexpr int kFieldLeft = 336;
constexpr int kFieldWidth = 226;
constexpr int kFieldHeight = 36;
constexpr int kMarkLeft = 572;
constexpr int kMarkSize = 26;
constexpr int kUserTop = 190;
constexpr int kPasswordTop = 244;
constexpr int kConfirmTop = 298;
// Text under the fields runs from the field column to x 770, which is 770 − 336 = 434 pixels wide.
constexpr int kTextWidth = 770 - kFieldLeft;

QString RuleMessage() {
    // One text for the live check and for Next, so that the message says what the rule checks.
    return Tr(QStringLiteral("nvrpwd_04"),
              QStringLiteral("Must be 6-31 characters, case-sensitive, no spaces."));
}

QString MismatchMessage() {
    return Tr(QStringLiteral("nvrpwd_03"), QStringLiteral("The password don't match. Please try again."));
}

// Labels are right-aligned and vertically centred, so each ends next to its field. Redraw sets
// their position later.
CBaseStatic* MakeLabel(QWidget* page, const char* name) {
    auto* label = new CBaseStatic(page);
    label->setObjectName(QLatin1String(name));
    label->SetFont(15, Skin::kText.rgba());
    label->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Both password fields mask what is typed and take at most kFieldLimit characters. Redraw places
// them.
CMyEditCtrl2* MakeField(QWidget* page, int id, const char* name) {
    auto* edit = new CMyEditCtrl2(page, id);
    edit->setObjectName(QLatin1String(name));
    edit->SetPasswordChar(CMyEditCtrl2::kPasswordChar);
    edit->SetEditFont(QStringLiteral("Verdana"), 16, 400);
    edit->SetLimitText(CNvrPwdDlg::kFieldLimit);
    return edit;
}

// The error mark starts hidden. Redraw shows it only beside the field in error.
CImageBox* MakeMark(QWidget* page, const char* name) {
    auto* mark = new CImageBox(page);
    mark->setObjectName(QLatin1String(name));
    mark->LoadImage(Art::kErrorMark);
    mark->hide();
    return mark;
}

// The job: give the recorder the command and wait for its answer. Returns the
// command's outcome (DatagramCommand's), or RecorderPassword::kNotSent.
int32_t Apply(DeviceSearch& search, RecorderWorker& worker, bool create, const QString& address,
              const QString& mac, const QString& user, const QString& password, Job& job) {
    // The pause comes before anything is sent. A job stopped during the pause returns kStopped
    // without touching the recorder.
    if (!job.Sleep(CNvrPwdDlg::kApplyPauseMs)) return DatagramCommand::kStopped;
    // The local address and the destination both come from the search for the recorder's address,
    // and both commands use them.
    const QString local = DatagramCommand::AddressHearing(search, address);
    const QString destination = DatagramCommand::DestinationFor(search, address);
    // An empty MAC sends nothing and gives kNotSent. Creating a password sends ChangePassword with
    // an empty old password; entering one sends Login.
    const bool sent =
        !mac.isEmpty() &&
        (create ? DatagramCommand::ChangePassword(worker, local, address, mac, user, QString(), password,
                                                  destination)
                : DatagramCommand::Login(worker, local, address, mac, user, password, destination));
    if (!sent) return RecorderPassword::kNotSent;
    // Await is given 240 polls of 25 ms, six seconds in all, and the kind of answer to wait for.
    const int32_t outcome =
        DatagramCommand::Await(worker, job, CNvrPwdDlg::kApplyPolls, CNvrPwdDlg::kApplyPollMs,
                               create ? DatagramCommand::Kind::ChangePassword : DatagramCommand::Kind::Login);
    // The recorder confirmed: its password is the new one from now on.
    if (create && outcome == 1) worker.AdoptNewPassword();
    return outcome;
}
} // namespace

CNvrPwdDlg::CNvrPwdDlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "CNvrPwdDlg", kBackground) {
    CreateTitle("nvrpwd_01", "Secure your NVR");
    m_pInstruction = new CBaseStatic2(this);
    m_pInstruction->setObjectName(QStringLiteral("instruction"));
    m_pInstruction->SetFont(14, Skin::kText.rgba());
    m_pInstruction->setGeometry(76, 116, 694, 44);

    m_pUserLabel = MakeLabel(this, "userLabel");
    BindText("Admin", "Admin", [this](const QString& t) { m_pUserLabel->SetText(t); });
    m_pUserFrame = new CRoundBack(this);
    m_pUserFrame->setObjectName(QStringLiteral("user"));
    // The user is shown as text in a frame rather than in an edit, so it cannot be changed on this
    // page.
    m_pUserFrame->SetColors(0xFFF5F5F5, CRoundBack::kFrameGrey);

    // Each field is known to screen readers by its label.
    m_pPasswordLabel = MakeLabel(this, "passwordLabel");
    m_pPasswordFrame = new CRoundBack(this);
    m_pPasswordFrame->setObjectName(QStringLiteral("passwordFrame"));
    m_pPassword = MakeField(this, IDC_PASSWORD, "password");
    m_pPasswordMark = MakeMark(this, "passwordMark");
    BindText("Password", "Password", [this](const QString& t) {
        m_pPasswordLabel->SetText(t);
        m_pPassword->setAccessibleName(t);
    });

    m_pConfirmLabel = MakeLabel(this, "confirmLabel");
    m_pConfirmFrame = new CRoundBack(this);
    m_pConfirmFrame->setObjectName(QStringLiteral("confirmFrame"));
    m_pConfirm = MakeField(this, IDC_CONFIRM, "confirm");
    m_pConfirmMark = MakeMark(this, "confirmMark");
    BindText("Confirm Password", "Confirm Password", [this](const QString& t) {
        m_pConfirmLabel->SetText(t);
        m_pConfirm->setAccessibleName(t);
    });

    m_pHint = new CBaseStatic(this);
    m_pHint->setObjectName(QStringLiteral("hint"));
    m_pHint->SetFont(13, Skin::kGrey.rgba());
    // The hint sits 8 pixels under the confirm field: 298 + 36 + 8 = 342.
    m_pHint->setGeometry(kFieldLeft, kConfirmTop + kFieldHeight + 8, kTextWidth, 22);
    BindText("nvrpwd_09", "6-31 characters, case-sensitive, no spaces",
             [this](const QString& t) { m_pHint->SetText(t); });
    m_pError = new CErrorStatic(this);
    m_pError->setObjectName(QStringLiteral("error"));
    m_pError->SetFont(14, Skin::kError.rgba());
    // The error stays hidden until Redraw has a message to show.
    m_pError->hide();
    CreateNavButtons();

    const WizardState& state = Context().State();
    m_strRecorderAddress = state.recorderAddress;
    m_strRecorderKey = state.recorderKey;
    // With no user in the wizard state, the page shows admin.
    m_strAdminUser = state.adminUser.isEmpty() ? QStringLiteral("admin") : state.adminUser;
    m_pUserFrame->SetText(m_strAdminUser, SkinFont::DefaultFamily(), 16, Skin::kText.rgba());

    // While the check runs, only the two edits are hidden here. Redraw, reached through
    // TakeCheckResult, shows them again once the mode is known. The short delay lets the page
    // appear before StartProbe shows the waiting overlay.
    if (Context().AdminCheck().running.load(std::memory_order_acquire)) {
        // The check is still asking the recorder: wait for it, with the fields hidden.
        for (QWidget* w : {static_cast<QWidget*>(m_pPassword), static_cast<QWidget*>(m_pConfirm)})
            w->hide();
        QTimer::singleShot(kProbeDelayMs, this, [this] { StartProbe(); });
    } else {
        TakeCheckResult();
    }
}

void CNvrPwdDlg::StartProbe() {
    // This guards against a second probe, and against a probe after the verdict was already taken.
    if (m_probe.IsBusy() || m_bModeKnown) return;
    const AdminCheckResult* check = &Context().AdminCheck();
    // The job only waits. It polls the check's running flag up to 100 times, 50 ms apart, about
    // five seconds, and stops early if the job is stopped. It always returns 0, which is ignored.
    // The completion takes the check's verdict whether or not the check has ended. The job
    // captures the check by pointer, not the page.
    m_probe.Start(
        [check](Job& job) {
            for (int i = 0; i < kProbePolls && check->running.load(std::memory_order_acquire); ++i)
                if (!job.Sleep(kProbePollMs)) break;
            return int32_t(0);
        },
        [this](int32_t) { TakeCheckResult(); });
    // Returns kNotRun when the page went away during the wait: nothing of it may be touched.
    RunWaiting(&m_probe.Busy(), kWaitTicks, CWaitingPage::kModeCheckingRecorder);
}

void CNvrPwdDlg::TakeCheckResult() {
    const AdminCheckResult& check = Context().AdminCheck();
    // The factory state and the wizard state's adminCheckUndecided come from the decided flag:
    // adminCheckUndecided is 1 exactly when decided reads 0. The mode comes from the undecided
    // flag: when it is set the user enters a password, otherwise the user creates one.
    m_nFactoryState = check.decided.load(std::memory_order_acquire);
    m_bModeKnown = true;
    WizardState& state = Context().State();
    state.adminCheckUndecided = m_nFactoryState == 0 ? 1 : 0;
    // The user is reset to admin whatever the state held, and the page's copy follows it.
    state.adminUser = QStringLiteral("admin");
    m_strAdminUser = state.adminUser;
    SetMode(check.undecided.load(std::memory_order_acquire) ? kEnterPassword : kCreatePassword);
    // The fields are shown from here on, whether the check had ended before the page came
    // or the page waited for it.
    TraceLog::Write(QStringLiteral("password fields ready"));
    // The check could not reach the recorder before this page was on screen to hear it.
    if (check.unreachable.load(std::memory_order_acquire))
        QTimer::singleShot(0, this, [this] { ShowUnreachable(); });
}

void CNvrPwdDlg::SetMode(Mode mode) {
    // Changing the mode drops any error, so a message from one mode never shows in the other.
    m_nMode = mode;
    m_nErrorField = kNoField;
    m_strErrorMessage.clear();
    Redraw();
}

void CNvrPwdDlg::OnRetranslate() {
    Redraw();
}

QString CNvrPwdDlg::ErrorText() const {
    return m_pError->isVisible() ? m_pError->Text() : QString();
}

// Rebuilds the whole look from m_nMode, m_bModeKnown, m_nErrorField and m_strErrorMessage. Callers
// change those values and then call this, rather than setting the widgets themselves.
void CNvrPwdDlg::Redraw() {
    const bool create = m_nMode == kCreatePassword;
    m_pInstruction->SetText(
        create
            ? Tr(QStringLiteral("nvrpwd_02"), QStringLiteral("Create and confirm a password for your device"))
            : Tr(QStringLiteral("nvrpwd_08"), QStringLiteral("Please enter the password for your device.")));
    // place puts a label, frame, edit and mark on one row. The edit is inset by 10 pixels at the
    // left and 3 at the top, giving x 346, width 206 and height 30. The 26-pixel mark is centred
    // vertically: top + (36 − 26) / 2 = top + 5.
    auto place = [](CBaseStatic* label, CRoundBack* frame, QWidget* edit, CImageBox* mark, int top) {
        label->setGeometry(kLabelLeft, top, kLabelWidth, kFieldHeight);
        frame->setGeometry(kFieldLeft, top, kFieldWidth, kFieldHeight);
        if (edit) edit->setGeometry(kFieldLeft + 10, top + 3, kFieldWidth - 20, kFieldHeight - 6);
        if (mark) mark->setGeometry(kMarkLeft, top + (kFieldHeight - kMarkSize) / 2, kMarkSize, kMarkSize);
    };
    place(m_pUserLabel, m_pUserFrame, nullptr, nullptr, kUserTop);
    place(m_pPasswordLabel, m_pPasswordFrame, m_pPassword, m_pPasswordMark, kPasswordTop);
    place(m_pConfirmLabel, m_pConfirmFrame, m_pConfirm, m_pConfirmMark, kConfirmTop);
    const bool fields = m_bModeKnown;
    m_pPassword->setVisible(fields);
    // In enter mode the whole confirm row and the hint are hidden. In create mode the label, frame
    // and hint show even before the mode is known, but the confirm edit shows only once it is
    // known.
    for (QWidget* w : {static_cast<QWidget*>(m_pConfirmLabel), static_cast<QWidget*>(m_pConfirmFrame),
                       static_cast<QWidget*>(m_pConfirm), static_cast<QWidget*>(m_pHint)})
        w->setVisible(create && (fields || w != m_pConfirm));

    m_pPasswordFrame->SetBorderColor(m_nErrorField == kPasswordField ? CRoundBack::kFrameRed
                                                                     : CRoundBack::kFrameGrey);
    m_pConfirmFrame->SetBorderColor(m_nErrorField == kConfirmField ? CRoundBack::kFrameRed
                                                                   : CRoundBack::kFrameGrey);
    m_pPasswordMark->setVisible(m_nErrorField == kPasswordField);
    // The confirm mark shows only in create mode. The password mark shows in either mode, because
    // a refused password in enter mode marks that field.
    m_pConfirmMark->setVisible(create && m_nErrorField == kConfirmField);

    // In create mode the error sits under the hint, at 298 + 36 + 36 = 370. In enter mode the
    // confirm row is hidden, so the error takes its place at 298.
    const int errorTop = create ? kConfirmTop + kFieldHeight + 36 : kConfirmTop;
    m_pError->setGeometry(kFieldLeft, errorTop, kTextWidth, 44);
    // An empty message is the no-error state; ClearError passes one.
    if (m_strErrorMessage.isEmpty()) {
        m_pError->hide();
    } else {
        // "Error", a blank and the message; the word in bold, as a label before it.
        m_pError->SetLeadingLabel(Tr(QStringLiteral("Error"), QStringLiteral("Error")));
        m_pError->SetText(m_strErrorMessage);
        m_pError->show();
    }
}

void CNvrPwdDlg::SetError(Field field, const QString& message) {
    m_nErrorField = field;
    m_strErrorMessage = message;
    Redraw();
}

void CNvrPwdDlg::ClearError() {
    SetError(kNoField, QString());
}

void CNvrPwdDlg::LiveCheck(int id) {
    // Only create mode checks while the user types, and only once the mode is known.
    if (m_nMode != kCreatePassword || !m_bModeKnown) return;
    // Both fields test the password field's text against the rule, never the confirm text.
    const bool valid = RecorderPassword::ObeysRule(m_pPassword->text());
    if (id == IDC_PASSWORD) {
        // Each keystroke in the password field either clears the error or shows the rule message.
        if (valid)
            ClearError();
        else
            SetError(kPasswordField, RuleMessage());
        m_pPassword->end(false); // the caret stays at the end
    } else if (id == IDC_CONFIRM && valid) {
        ClearError();
    }
}

void CNvrPwdDlg::FocusCheck(int id) {
    if (m_nMode != kCreatePassword || !m_bModeKnown) return;
    const QString password = m_pPassword->text();
    const QString confirm = m_pConfirm->text();
    // When either field loses focus, a broken rule is reported first. Leaving the password field
    // reports a mismatch only when the confirm field already has text. Leaving the confirm field
    // reports it even when that field is empty. Otherwise the current error stays as it is.
    if (!RecorderPassword::ObeysRule(password)) {
        SetError(kPasswordField, RuleMessage());
    } else if (id == IDC_PASSWORD && !confirm.isEmpty() && confirm != password) {
        SetError(kConfirmField, MismatchMessage());
    } else if (id == IDC_CONFIRM && confirm != password) {
        SetError(kConfirmField, MismatchMessage());
    }
}

void CNvrPwdDlg::OnCommand(int id, int code) {
    // Only the two password edits are handled here. EN_CHANGE leads to the live check and
    // EN_KILLFOCUS to the focus check; other codes are ignored.
    if (id != IDC_PASSWORD && id != IDC_CONFIRM) return;
    if (code == EN_CHANGE)
        LiveCheck(id);
    else if (code == EN_KILLFOCUS)
        FocusCheck(id);
}

void CNvrPwdDlg::OnNext() {
    // Next does nothing until the mode is known, and nothing while either task runs, so a second
    // click cannot start a second command.
    if (!m_bModeKnown || m_probe.IsBusy() || m_apply.IsBusy()) return;
    const bool create = m_nMode == kCreatePassword;
    const QString password = m_pPassword->text();
    // Only the field is reset here. SetError or ClearError below redraws the page.
    m_nErrorField = kNoField;
    if (create) {
        if (!RecorderPassword::ObeysRule(password)) {
            SetError(kPasswordField, RuleMessage());
            return;
        }
        if (m_pConfirm->text() != password) {
            SetError(kPasswordField, MismatchMessage());
            return;
        }
    }
    ClearError();
    DeviceSearch* search = &Context().Search();
    RecorderWorker* worker = &Context().Worker();
    // The job captures copies of the address, key, user and password, and pointers to the search
    // and the worker, so it reads no page members. The completion gets the password as well, so
    // ShowApplyResult stores the one that was sent.
    m_apply.Start(
        [search, worker, create, address = m_strRecorderAddress, mac = m_strRecorderKey,
         user = m_strAdminUser,
         password](Job& job) { return Apply(*search, *worker, create, address, mac, user, password, job); },
        [this, password](int32_t outcome) { ShowApplyResult(outcome, password); });
    // Passing the apply task's busy flag lets the waiting overlay end when the task does. The mode
    // picks the overlay's text.
    RunWaiting(&m_apply.Busy(), kWaitTicks,
               create ? CWaitingPage::kModeSettingPassword : CWaitingPage::kModeCheckingPassword);
}

void CNvrPwdDlg::ShowApplyResult(int32_t outcome, const QString& password) {
    using RecorderPassword::Verdict;
    // Judge maps the outcome, together with the mode, to a verdict. Only Accepted stores the
    // password in the wizard state and moves on. Refused marks the password field; SetFailed and
    // NoAnswer show their message with no field marked.
    switch (RecorderPassword::Judge(m_nMode == kCreatePassword, outcome)) {
    case Verdict::Accepted:
        Context().State().adminPassword = password;
        Navigate(NAV_NEXT);
        break;
    case Verdict::Refused:
        // Not every language file has the design's key; the page's own key is in all of them.
        SetError(kPasswordField, Tr(QStringLiteral("nvrpwd_07"),
                                    Tr(QStringLiteral("nvrpwd_x_incorrect"),
                                       QStringLiteral("Incorrect password. Please try again."))));
        break;
    case Verdict::SetFailed:
        SetError(kNoField, Tr(QStringLiteral("nvrpwd_06"), QStringLiteral("Failed to set account password")));
        break;
    case Verdict::NoAnswer:
        SetError(kNoField,
                 Tr(QStringLiteral("nvrpwd_x_noanswer"),
                    QStringLiteral("The recorder did not answer. Check that it is connected to your "
                                   "router and try again.")));
        break;
    }
}

void CNvrPwdDlg::ShowUnreachable() {
    // The overlay is shown at most once per page; the flag stays set after it closes.
    if (m_bUnreachableShown) return;
    m_bUnreachableShown = true;
    const int answer = RunOverlay(Overlays::Error(Tr(
        QStringLiteral("nvrpwd_x_unreachable"),
        QStringLiteral("The recorder did not answer. Check that it is connected to your router, then start "
                       "again from the welcome page."))));
    // kNotRun means the page went away while the overlay ran, so nothing more is done. Any other
    // answer goes to the welcome page.
    if (answer != kNotRun) Navigate(NAV_HOME);
}

void CNvrPwdDlg::OnBack() {
    // Both tasks are stopped before navigating, whichever of them is running.
    m_probe.Stop();
    m_apply.Stop();
    Navigate(NAV_BACK);
}

void CNvrPwdDlg::OnClose() {
    m_probe.Stop();
    m_apply.Stop();
    Navigate(NAV_CLOSE);
}

LRESULT CNvrPwdDlg::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    // This message is handled here and never passed on to the base page.
    if (msg == WM_RECORDER_UNREACHABLE) {
        // During the probe wait the verdict is taken when the wait ends (the check keeps it).
        if (!m_probe.IsBusy()) ShowUnreachable();
        return 0;
    }
    return CWizardPage::OnMessage(msg, wParam, lParam);
}

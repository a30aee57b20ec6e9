/*
 * Holds the layout and request flow shared by the camera password overlays. A subclass builds its
 * rows with AddInput, then calls Finish, which adds the status line and Apply and fixes the
 * window's size. Apply stores the password in the shared request and posts the request message to
 * the camera page. The 500 ms timer then waits on the request's result. The timer being active is
 * the waiting state, which locks Apply and every edit field until an answer comes.
 */
#include "CCameraPasswordOverlay.h"

#include "CBaseStatic.h"
#include "CDirivButton2.h"
#include "CErrorPage.h"
#include "CMyEditCtrl2.h"
#include "CRoundBack.h"
#include "LanguageCatalog.h"
#include "Overlays.h"
#include "Skin.h"
#include "WindowMessage.h"
#include "WizardMessages.h"

#include <QTimerEvent>

namespace {
// Label from x 50 to 220 and field from 230 to 430, leaving the same 50 px margin on the right of
// the 480 px window.
constexpr int kLeft = 50;
constexpr int kLabelWidth = 170;
constexpr int kFieldLeft = 230;
constexpr int kFieldWidth = 200;
constexpr int kFieldHeight = 30;
} // namespace

CCameraPasswordOverlay::CCameraPasswordOverlay(QWidget* parent, const char* className, const QString& title,
                                               CameraPasswordRequest* request, QObject* cameraPage,
                                               unsigned requestMessage)
    : COverlayPage(parent, className, kWidth, 300), m_pRequest(request), m_cameraPage(cameraPage),
      m_nRequestMessage(requestMessage) {
    AddCloseBox();
    m_pTitle = AddTitle(QRect(kLeft, 40, kWidth - 2 * kLeft, 20), title, 14);
    m_pTitle->setObjectName(QStringLiteral("title"));
}

QString CCameraPasswordOverlay::TitleWithName(const char* key, const char* fallback,
                                              const QString& cameraName) {
    QString text = Tr(QLatin1String(key), QString::fromUtf8(fallback));
    return text.replace(QStringLiteral("[Camera Name]"), cameraName);
}

CMyEditCtrl2* CCameraPasswordOverlay::AddInput(int id, int top, const QString& label, int labelSize) {
    auto* caption = new CBaseStatic(this);
    caption->SetFont(labelSize, Skin::kText.rgba());
    caption->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption->SetText(label);
    caption->setGeometry(kLeft, top, kLabelWidth, kFieldHeight);
    auto* frame = new CRoundBack(this);
    frame->setGeometry(kFieldLeft, top, kFieldWidth, kFieldHeight);
    // The edit sits 6 px inside the frame on each side and 1 px at top and bottom, so for the 230
    // to 430 field it spans x 236 to 424.
    auto* edit = new CMyEditCtrl2(this, id);
    edit->SetPasswordChar(QChar(CMyEditCtrl2::kPasswordChar));
    edit->SetEditFont(QStringLiteral("Verdana"), 17, 400);
    // The field accepts at most 64 characters.
    edit->SetLimitText(kMaxInput);
    edit->setGeometry(kFieldLeft + 6, top + 1, kFieldWidth - 12, kFieldHeight - 2);
    edit->setAccessibleName(label); // screen readers know the field by its label
    return edit;
}

// Must come after every AddInput, because it places the status line and Apply at top and fixes the
// window's height.
void CCameraPasswordOverlay::Finish(int top, const QString& waitingText) {
    m_strWaiting = waitingText;
    m_pStatus = new CBaseStatic(this);
    m_pStatus->setObjectName(QStringLiteral("status"));
    m_pStatus->SetFont(12, Skin::kGrey.rgba());
    m_pStatus->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // As tall as the waiting text needs, so that showing it moves nothing.
    m_pStatus->setGeometry(kLeft, top, kWidth - 2 * kLeft, 18);
    // The waiting text is set only to measure its height, then cleared, so the status line keeps
    // room for it while empty.
    m_pStatus->SetText(waitingText);
    const int statusHeight = std::max(18, m_pStatus->TextHeight());
    m_pStatus->resize(m_pStatus->width(), statusHeight);
    m_pStatus->SetText(QString());
    // For top 218 and a one-line status of 18 px, Apply sits at 248 and the window is 248 +
    // kPushHeight + 30 tall.
    const int applyTop = top + statusHeight + 12;
    m_pApply = AddPushButton(kApplyId, QPoint((kWidth - kPushWidth) / 2, applyTop),
                             Tr(QStringLiteral("Apply"), QStringLiteral("Apply")));
    m_pApply->setObjectName(QStringLiteral("apply"));
    setFixedSize(kWidth, applyTop + kPushHeight + 30);
    FitText(m_pTitle);
}

QString CCameraPasswordOverlay::TitleText() const {
    return m_pTitle->Text();
}

QString CCameraPasswordOverlay::StatusText() const {
    return m_pStatus ? m_pStatus->Text() : QString();
}

// Only the two problems here have a message; any other problem gives an empty string unless a
// subclass handles it.
QString CCameraPasswordOverlay::ProblemText(CameraPassword::Problem problem) const {
    switch (problem) {
    case CameraPassword::Problem::NotSendable:
        return Tr(QStringLiteral("campwd_x_not_sendable"),
                  QStringLiteral("This password contains characters that cannot be sent to the camera. "
                                 "Please use other characters."));
    case CameraPassword::Problem::TooLongForField:
        return Tr(QStringLiteral("campwd_x_too_long"),
                  QStringLiteral("This password is too long for this camera once converted for sending. "
                                 "Please use a shorter password or fewer non-Latin letters."));
    default:
        return QString();
    }
}

void CCameraPasswordOverlay::OnCommand(int id, int) {
    if (id == kApplyId) Apply();
}

void CCameraPasswordOverlay::Apply() {
    // A second Apply during a wait is ignored.
    if (IsWaiting()) return;
    QString password;
    const CameraPassword::Problem problem = Check(&password);
    if (problem != CameraPassword::Problem::None) {
        ShowError(ProblemText(problem));
        return;
    }
    // If the request is missing or the camera page no longer exists (the QPointer is then null),
    // nothing is sent and no wait starts.
    if (!m_pRequest || !m_cameraPage) return;
    // The password is stored before the message is posted, because the page reads it from the
    // request when the message arrives.
    m_pRequest->password = password;
    // Each Apply waits for its own answer, never for an earlier failure.
    m_pRequest->result = CameraPasswordRequest::kWaiting;
    PostWindowMessage(m_cameraPage.data(), m_nRequestMessage, 0, 0);
    SetWaiting(true);
}

// Starting or stopping the timer is what IsWaiting reports; read-only applies to every edit field
// under the overlay.
void CCameraPasswordOverlay::SetWaiting(bool waiting) {
    if (waiting)
        m_timer.start(kPollMs, this);
    else
        m_timer.stop();
    if (m_pApply) m_pApply->SetDisabled(waiting);
    for (CMyEditCtrl2* edit : findChildren<CMyEditCtrl2*>())
        edit->setReadOnly(waiting);
    if (m_pStatus) m_pStatus->SetText(waiting ? m_strWaiting : QString());
}

void CCameraPasswordOverlay::timerEvent(QTimerEvent* event) {
    // Timers other than the poll timer go to the base class.
    if (event->timerId() != m_timer.timerId()) {
        COverlayPage::timerEvent(event);
        return;
    }
    // A missing request counts as a failure, so the wait still ends.
    const int32_t result = m_pRequest ? m_pRequest->result : CameraPasswordRequest::kFailed;
    // Still waiting: nothing changes and the next check comes 500 ms later.
    if (result == CameraPasswordRequest::kWaiting) return;
    // The wait ends before any error is shown, so the fields are editable again for another try.
    SetWaiting(false);
    if (result == CameraPasswordRequest::kSucceeded)
        done(kOk);
    else if (result == CameraPasswordRequest::kNoAnswer)
        ShowError(
            Tr(QStringLiteral("campwd_x_no_answer"),
               QStringLiteral("The camera did not answer. Check that it is connected to the network, then "
                              "try again.")));
    else
        ShowError(FailureText());
}

// The text is kept for LastError before the error page is shown.
void CCameraPasswordOverlay::ShowError(const QString& text) {
    m_strLastError = text;
    // Centred over the wizard, in the overlay host that covers it (alone, over this one).
    QWidget* host = parentWidget();
    // With a parent, the error page goes in the parent and is centred there; otherwise it is
    // centred on this overlay.
    auto* error = new CErrorPage(host ? host : this, text);
    if (host)
        error->PlaceCentred();
    else
        error->move(rect().center() - error->rect().center());
    int answer = 0;
    Overlays::RunModal(error, this, &answer);
}

CSkinControl* CCameraPasswordOverlay::DefaultButton() const {
    // Enter in a password field presses Apply.
    return m_pApply;
}

void CCameraPasswordOverlay::showEvent(QShowEvent* event) {
    COverlayPage::showEvent(event);
    // Focus goes to an edit field found among the children, if there is one.
    if (CMyEditCtrl2* first = findChild<CMyEditCtrl2*>()) first->setFocus(Qt::OtherFocusReason);
}

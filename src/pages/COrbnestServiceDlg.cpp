/*
 * Offers three choices (sign in, sign up, or go on without the cloud service) and shows the inputs
 * each one needs. Next checks the inputs on the page, then StartRegistration builds an
 * Orbnest::Registration from the fields, the cloud texts and the wizard state, and runs it as a
 * page task behind the waiting overlay. A result that arrives while that overlay is still open is
 * held in m_pendingResult and handled once it closes; otherwise OnResult runs when the result
 * comes. SelectOption, ShowError and OnRetranslate all end in Layout, which recomputes positions
 * from measured text heights, so a longer text pushes the controls below it down.
 */
#include "COrbnestServiceDlg.h"

#include "CWaitingPage.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton.h"
#include "CErrorStatic.h"
#include "CIconButton.h"
#include "CImageBox.h"
#include "CLinkStatic.h"
#include "CMyEditCtrl2.h"
#include "CQuestionPage.h"
#include "CRoundBack.h"
#include "CloudRequests.h"
#include "LanguageCatalog.h"
#include "PageArt.h"
#include "RecorderRecord.h"
#include "SafeHost.h"
#include "Skin.h"
#include "SkinFont.h"
#include "WizardState.h"

#include <QPointer>
#include <QTimer>

namespace {
// Where things go: the options below the introduction, then the inputs in two columns
// (a label above each field, the error mark right of it), then the error line.
constexpr int kLeft = 76;
// The options, the body and the error line share this width; their right edge is kLeft + kWidth =
// 784.
constexpr int kWidth = 708;
// An option's text starts kOptionIcon + kOptionGap = 33 px right of kLeft.
constexpr int kOptionIcon = 25;
constexpr int kOptionGap = 8;
// Column B starts 352 px right of column A, which leaves room for a 300 px field, a 6 px gap and a
// 26 px mark (332 px) before the next column.
constexpr int kColumnA = 100;
constexpr int kColumnB = 452;
constexpr int kFieldWidth = 300;
constexpr int kFieldHeight = 30;
constexpr int kLabelHeight = 18;
// One input row is an 18 px label, a 2 px gap and a 30 px field (50 px), plus 6 px of space.
constexpr int kRowPitch = 56;
constexpr int kMarkSize = 26;
constexpr int kCheckSize = 18;
constexpr int kTextSize = 13;
constexpr int kEditTextSize = 14;
// The most characters an edit accepts.
constexpr int kLimit = 128;
} // namespace

// Every control is built once here; Layout later decides which ones are visible for the selected
// option.
COrbnestServiceDlg::COrbnestServiceDlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "COrbnestServiceDlg", kBackground) {
    CreateTitle("vexar_01", "orbnest Service");
    CreateBody(QRect(kLeft, 116, kWidth, 56), "vexar_05",
               "Sign up for an orbnest account and access your NVR remotely from wherever you are. View live "
               "video of connected cameras or access recorded video clips using an internet-connected PC, "
               "smartphone, or tablet.");

    struct OptionText {
        const char* key;
        const char* fallback;
    };
    const OptionText options[] = {
        {"vexar_02", "I already have an orbnest account."},
        {"vexar_03", "I want to sign up for a new account."},
        {"vexar_04", "I don't want to use the orbnest service. (You will not be able to access your NVR "
                     "remotely if you choose this option.)"},
    };
    // The buttons get ids 1101..1103 and group values 1..3, the same numbers as
    // kSignIn..kNoService that SelectOption accepts.
    for (int i = 0; i < 3; ++i) {
        auto* button = new CIconButton(this, IDC_OPTION_FIRST + i);
        button->setObjectName(QStringLiteral("option%1").arg(i + 1));
        button->LoadImages(Art::kOptionButton);
        button->SetContentLeft(true);
        button->SetGroupMode(true, i + 1);
        m_pOptions[size_t(i)] = button;
        // The text lies over its button and lets the clicks through to it, so that the
        // whole line chooses the option; it wraps where a translation needs two lines.
        auto* text = new CBaseStatic2(this);
        text->setObjectName(QStringLiteral("option%1Text").arg(i + 1));
        text->SetFont(14, Skin::kText.rgba());
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pOptionTexts[size_t(i)] = text;
        button->SetLabel(text); // what a screen reader says of the option
        BindText(options[i].key, options[i].fallback, [text](const QString& t) { text->SetText(t); });
    }
    // Sign-in starts checked; SelectOption(kSignIn) at the end of the constructor sets it again
    // once every control exists.
    m_pOptions[0]->SetChecked(true);

    // Inputs must be created in InputIndex order, because CreateInput and the later id arithmetic
    // index m_inputs by that enum.
    CreateInput(kEmail, IDC_EMAIL, "E-mail", "E-mail", false);
    CreateInput(kPassword, IDC_PASSWORD, "Password", "Password", true);
    CreateInput(kConfirm, IDC_CONFIRM, "Confirm Password", "Confirm Password", true);
    CreateInput(kFirstName, IDC_FIRST_NAME, "First Name", "First Name", false);
    CreateInput(kLastName, IDC_LAST_NAME, "Last Name", "Last Name", false);
    // The sign-up form is filled column by column (the account, then the name), not
    // zig-zag across the two columns.
    SetFocusOrder({m_inputs[kEmail].edit, m_inputs[kPassword].edit, m_inputs[kConfirm].edit,
                   m_inputs[kFirstName].edit, m_inputs[kLastName].edit});

    // Group mode is off, so the terms box toggles by itself and does not uncheck the options.
    m_pTermsBox = new CIconButton(this, IDC_TERMS_BOX);
    m_pTermsBox->setObjectName(QStringLiteral("terms"));
    m_pTermsBox->LoadImages(Art::kCheckBox);
    m_pTermsBox->SetContentLeft(true);
    m_pTermsBox->SetGroupMode(false);
    m_pTermsText = new CBaseStatic2(this);
    m_pTermsText->setObjectName(QStringLiteral("termsText"));
    m_pTermsText->SetFont(kTextSize, Skin::kText.rgba());
    m_pTermsText->setAttribute(Qt::WA_TransparentForMouseEvents);
    BindText("orbnest_x_accept", "I have read and accept the orbnest terms:", [this](const QString& t) {
        m_pTermsText->SetText(t);
    });
    m_pTermsLink = new CLinkStatic(this, IDC_TERMS_LINK);
    m_pTermsLink->setObjectName(QStringLiteral("termsLink"));
    m_pTermsLink->SetFont(kTextSize, Skin::kAccent.rgba());
    m_pTermsLink->SetAlwaysUnderlined(true);
    m_pTermsLink->SetOverlaySelector(Overlays::kTerms);
    BindText("vexar_11", "Terms and Conditions", [this](const QString& t) { m_pTermsLink->SetText(t); });

    m_pError = new CErrorStatic(this, IDC_ERROR);
    m_pError->setObjectName(QStringLiteral("error"));
    m_pError->SetFont(kTextSize, Skin::kError.rgba());

    // The navigation buttons come before SelectOption so that its UpdateNext finds the Next
    // button; SelectOption also runs the first Layout.
    CreateNavButtons();
    SelectOption(kSignIn);
}

void COrbnestServiceDlg::CreateInput(InputIndex index, int id, const char* key, const char* fallback,
                                     bool password) {
    // names is indexed by InputIndex, so its order must stay kEmail, kPassword, kConfirm,
    // kFirstName, kLastName.
    static const char* const names[] = {"email", "password", "confirm", "firstName", "lastName"};
    Input& in = m_inputs[size_t(index)];
    in.label = new CBaseStatic(this);
    in.label->setObjectName(QLatin1String(names[index]) + QStringLiteral("Label"));
    in.label->SetFont(kTextSize, Skin::kGrey.rgba());
    in.frame = new CRoundBack(this);
    in.frame->setObjectName(QLatin1String(names[index]) + QStringLiteral("Frame"));
    in.edit = new CMyEditCtrl2(this, id);
    in.edit->setObjectName(QLatin1String(names[index]));
    in.edit->SetEditFont(SkinFont::DefaultFamily(), kEditTextSize);
    in.edit->SetLimitText(kLimit);
    if (password) in.edit->SetPasswordChar(CMyEditCtrl2::kPasswordChar);
    // Screen readers know the field by its label.
    BindText(key, fallback, [label = in.label, edit = in.edit](const QString& t) {
        label->SetText(t);
        edit->setAccessibleName(t);
    });
    in.mark = new CImageBox(this);
    in.mark->setObjectName(QLatin1String(names[index]) + QStringLiteral("Mark"));
    in.mark->LoadImage(Art::kErrorMark);
    // The error mark starts hidden; SetMark shows it.
    in.mark->hide();
}

QString COrbnestServiceDlg::ErrorText() const {
    return m_pError->Text();
}

bool COrbnestServiceDlg::IsMarked(int inputId) const {
    // The ids IDC_EMAIL..IDC_LAST_NAME (1110..1114) follow InputIndex order, so the offset is the
    // index: IDC_CONFIRM 1112 gives 2, kConfirm. Any other id returns false.
    const int index = inputId - IDC_EMAIL;
    if (index < 0 || index >= kInputCount) return false;
    return !m_inputs[size_t(index)].mark->isHidden();
}

QString COrbnestServiceDlg::Text(InputIndex index) const {
    return m_inputs[size_t(index)].edit->text();
}

void COrbnestServiceDlg::SelectOption(int option) {
    // Values outside 1..3 are ignored without changing anything.
    if (option < kSignIn || option > kNoService) return;
    m_nSelectedOption = option;
    for (int i = 0; i < 3; ++i)
        m_pOptions[size_t(i)]->SetChecked(i + 1 == option);
    // Switching options drops the stored server replies, the credentials, the marks and the error,
    // so nothing from the other mode is left showing.
    m_strSignUpReply.clear();
    m_strSignInReply.clear();
    // The name fields keep what was typed; the e-mail and both password fields are cleared.
    for (InputIndex i : {kEmail, kPassword, kConfirm})
        m_inputs[size_t(i)].edit->clear();
    ClearMarks();
    ShowError(QString());
    Layout();
    UpdateNext();
}

// The label sits on top, the frame 2 px below it, the edit inset 7 px sideways and 1 px down
// inside the frame, and the mark 6 px right of the field, centred: for y = 0 the frame spans
// 20..50 and the mark 22..48.
void COrbnestServiceDlg::PlaceInput(Input& in, int x, int y, bool shown) {
    in.label->setGeometry(x, y, kFieldWidth, kLabelHeight);
    const int fy = y + kLabelHeight + 2;
    in.frame->setGeometry(x, fy, kFieldWidth, kFieldHeight);
    in.edit->setGeometry(x + 7, fy + 1, kFieldWidth - 14, kFieldHeight - 2);
    in.mark->setGeometry(x + kFieldWidth + 6, fy + (kFieldHeight - kMarkSize) / 2, kMarkSize, kMarkSize);
    in.label->setVisible(shown);
    in.frame->setVisible(shown);
    in.edit->setVisible(shown);
    // Hiding an input also hides its mark; showing one does not restore a mark, only SetMark does.
    if (!shown) in.mark->hide();
}

// Stacks everything from the body text down: the options, the inputs, the terms, then the error
// line. It reads text heights, so it must run again after any text changes.
void COrbnestServiceDlg::Layout() {
    CBaseStatic2* body = Body();
    body->resize(kWidth, std::max(body->TextHeight(), 20));
    int y = body->geometry().bottom() + 12;
    for (int i = 0; i < 3; ++i) {
        CBaseStatic2* text = m_pOptionTexts[size_t(i)];
        const int textLeft = kLeft + kOptionIcon + kOptionGap;
        // The width is set before TextHeight is read, so the wrapped height is measured at the
        // final width.
        text->resize(kWidth - kOptionIcon - kOptionGap, text->height());
        const int h = std::max(text->TextHeight(), 18);
        // A row is at least as tall as the 25 px icon, and taller when the text wraps. The text is
        // centred in the row: h = 18 gives an offset of (25 − 18) / 2 = 3.
        const int row = std::max(h, kOptionIcon);
        // The button spans the whole row, so a click anywhere on the line selects the option.
        m_pOptions[size_t(i)]->setGeometry(kLeft, y, kWidth, row);
        text->setGeometry(textLeft, y + (row - h) / 2, kWidth - kOptionIcon - kOptionGap, h);
        // The text is raised so it is drawn over its button; clicks still reach the button because
        // the text is transparent to the mouse.
        text->raise();
        y += row + 8;
    }
    y += 6;

    const bool signIn = m_nSelectedOption == kSignIn;
    const bool signUp = m_nSelectedOption == kSignUp;
    // Sign-in shows the e-mail and password fields; sign-up adds the confirm field and the name
    // column; the no-service option shows no inputs.
    PlaceInput(m_inputs[kEmail], kColumnA, y, signIn || signUp);
    PlaceInput(m_inputs[kPassword], kColumnA, y + kRowPitch, signIn || signUp);
    PlaceInput(m_inputs[kConfirm], kColumnA, y + 2 * kRowPitch, signUp);
    PlaceInput(m_inputs[kFirstName], kColumnB, y, signUp);
    PlaceInput(m_inputs[kLastName], kColumnB, y + kRowPitch, signUp);

    // The terms box where a third field of the second column would be: the box, its text
    // beside it (a click on either ticks it), the link below the text.
    const int termsTop = y + 2 * kRowPitch + 4;
    const int termsTextLeft = kColumnB + kCheckSize + kOptionGap;
    // 300 + 26 + 6 − 18 − 8 = 306, so the text starting at 478 ends at 784, where a column B mark
    // would end.
    const int termsTextWidth = kFieldWidth + kMarkSize + 6 - kCheckSize - kOptionGap;
    m_pTermsText->resize(termsTextWidth, m_pTermsText->height());
    const int th = std::max(m_pTermsText->TextHeight(), kCheckSize);
    m_pTermsText->setGeometry(termsTextLeft, termsTop, termsTextWidth, th);
    // The box is as wide as the box and its text together (26 + 306 = 332), so a click on the text
    // lands on the box.
    m_pTermsBox->setGeometry(kColumnB, termsTop, termsTextLeft - kColumnB + termsTextWidth, th);
    m_pTermsText->raise();
    m_pTermsLink->resize(termsTextWidth, m_pTermsLink->height());
    m_pTermsLink->setGeometry(termsTextLeft, termsTop + th + 4, termsTextWidth,
                              std::max(m_pTermsLink->TextHeight(), 18));
    for (QWidget* w : {static_cast<QWidget*>(m_pTermsBox), static_cast<QWidget*>(m_pTermsText),
                       static_cast<QWidget*>(m_pTermsLink)})
        w->setVisible(signUp);

    // This is the bottom of the last visible input row: y + 168 for sign-up, y + 112 for sign-in,
    // and y when no inputs are shown.
    const int inputsBottom = signUp ? y + 3 * kRowPitch : signIn ? y + 2 * kRowPitch : y;
    // For sign-up the error line also goes below the terms link, which is lower than the inputs
    // when the terms text wraps; in the other modes the 0 always loses to inputsBottom + 4.
    const int errorTop = std::max(inputsBottom + 4, signUp ? m_pTermsLink->geometry().bottom() + 8 : 0);
    // 708 − 24 = 684, so the error line starts at column A and ends at the same right edge (784)
    // as the options.
    m_pError->resize(kWidth - (kColumnA - kLeft), m_pError->height());
    m_pError->setGeometry(kColumnA, errorTop, kWidth - (kColumnA - kLeft),
                          std::max(m_pError->TextHeight(), 36));
}

// Next is disabled while the task runs, and in sign-up mode until the terms are accepted.
void COrbnestServiceDlg::UpdateNext() {
    if (!NextButton()) return;
    const bool working = m_register.IsBusy();
    NextButton()->SetDisabled(working || (m_nSelectedOption == kSignUp && !m_nTermsAccepted));
}

// Freezes the page while the registration runs: the options, the terms box and Back are disabled,
// the edits become read-only and Next shows as pushed.
void COrbnestServiceDlg::SetWorking(bool working) {
    if (NextButton()) NextButton()->SetPushed(working);
    if (BackButton()) BackButton()->SetDisabled(working);
    for (CIconButton* option : m_pOptions)
        option->SetDisabled(working);
    m_pTermsBox->SetDisabled(working);
    for (Input& in : m_inputs)
        in.edit->setReadOnly(working);
    UpdateNext();
}

void COrbnestServiceDlg::SetMark(InputIndex index, bool on) {
    Input& in = m_inputs[size_t(index)];
    // The mark appears only beside a visible edit, but the frame colour follows on either way.
    in.mark->setVisible(on && !in.edit->isHidden());
    in.frame->SetBorderColor(on ? CRoundBack::kFrameRed : CRoundBack::kFrameGrey);
}

void COrbnestServiceDlg::ClearMarks() {
    for (int i = 0; i < kInputCount; ++i)
        SetMark(InputIndex(i), false);
}

void COrbnestServiceDlg::ShowError(const QString& text) {
    // "Error: <message>"; some languages end the word "Error" with a colon of their own.
    QString line;
    // Empty text clears the error line.
    if (!text.isEmpty()) {
        line = Tr(QStringLiteral("Error"), QStringLiteral("Error"));
        if (!line.endsWith(QLatin1Char(':')) && !line.endsWith(QChar(0xFF1A))) line += QLatin1Char(':');
        if (!line.endsWith(QChar(0xFF1A))) line += QLatin1Char(' ');
        line += text;
    }
    m_pError->SetText(line);
    // The error line's height depends on its text, so the page is laid out again.
    Layout();
}

void COrbnestServiceDlg::OnRetranslate() {
    // Translated texts can wrap to different heights, so every position is recomputed.
    Layout();
}

LRESULT COrbnestServiceDlg::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_BUTTON_SELECTED) {
        // Option changes are ignored while the registration runs, because SelectOption would clear
        // the fields and replies that the task is using.
        if (!m_register.IsBusy()) SelectOption(int(wParam));
        return 0;
    }
    return CWizardPage::OnMessage(msg, wParam, lParam);
}

void COrbnestServiceDlg::OnCommand(int id, int code) {
    if (id == IDC_TERMS_BOX) {
        // Keeps the stored flag equal to the box, then updates Next.
        m_nTermsAccepted = m_pTermsBox->IsChecked() ? 1 : 0;
        UpdateNext();
        return;
    }
    // Any edit to one of the five fields removes that field's mark.
    if (id >= IDC_EMAIL && id <= IDC_LAST_NAME && code == EN_CHANGE) {
        // The user corrects what was refused: the mark goes, and the message with the last one.
        const InputIndex index = InputIndex(id - IDC_EMAIL);
        SetMark(index, false);
        // A mismatch marks both password fields, so correcting either one unmarks both.
        if (index == kPassword || index == kConfirm) {
            SetMark(kPassword, false);
            SetMark(kConfirm, false);
        }
        // The error line is cleared only when no mark is left, so a message about another field
        // stays visible.
        bool anyMark = false;
        for (const Input& in : m_inputs)
            anyMark = anyMark || !in.mark->isHidden();
        if (!anyMark && !m_pError->Text().isEmpty()) ShowError(QString());
    }
}

void COrbnestServiceDlg::OnNext() {
    // A second Next while the task runs is ignored.
    if (m_register.IsBusy()) return;
    ClearMarks();
    ShowError(QString());
    // Going on without the service clears cloudSupported in the cloud texts and sends no request.
    if (m_nSelectedOption == kNoService) {
        Context().Cloud().cloudSupported.clear();
        Navigate(NAV_NEXT);
        return;
    }
    const bool signUp = m_nSelectedOption == kSignUp;
    // The box itself is read again instead of trusting the stored flag.
    m_nTermsAccepted = m_pTermsBox->IsChecked() ? 1 : 0;
    // Next is normally already disabled here; UpdateNext brings it back to that state.
    if (signUp && !m_nTermsAccepted) {
        UpdateNext();
        return;
    }
    // The checks stop at the first failure, which marks that input and names the problem.
    if (!Orbnest::IsValidEmail(Text(kEmail))) {
        SetMark(kEmail, true);
        ShowError(Tr(QStringLiteral("vexar_07"), QStringLiteral("Invalid email address!")));
        return;
    }
    if (Text(kPassword).isEmpty()) {
        SetMark(kPassword, true);
        ShowError(Tr(QStringLiteral("orbnest_x_password_empty"), QStringLiteral("Please enter a password.")));
        return;
    }
    // Only sign-up compares the two passwords; sign-in has no confirm field.
    if (signUp && !Orbnest::PasswordsMatch(Text(kPassword), Text(kConfirm))) {
        SetMark(kPassword, true);
        SetMark(kConfirm, true);
        ShowError(Tr(QStringLiteral("vexar_08"), QStringLiteral("The passwords don't match!")));
        return;
    }
    StartRegistration(signUp);
}

void COrbnestServiceDlg::StartRegistration(bool signUp) {
    // Kept so a retry after a network failure repeats the same kind of request.
    m_bSignUp = signUp;
    const WizardState& state = Context().State();
    const CloudTexts& cloud = Context().Cloud();
    Orbnest::Registration r;
    r.signUp = signUp;
    r.portalHost = Cloud::PortalHost(cloud.portalUrl);
    r.lang = LanguageCatalog::Instance().LanguageCode();
    r.email = Text(kEmail);
    r.password = Text(kPassword);
    if (signUp) {
        r.passwordVerify = Text(kConfirm);
        r.nameFirst = Text(kFirstName);
        r.nameLast = Text(kLastName);
    }
    r.portalNumber = cloud.portalNumber;
    r.portalDfp = cloud.portalDfp;
    r.recorder.host = state.recorderAddress;
    // Without a chosen recorder, or when it reports port 0, the request uses port 80.
    const uint16_t port = state.chosenRecorder ? state.chosenRecorder->HttpPort() : 0;
    r.recorder.port = port ? port : 80;
    // An empty administrator name is sent as "admin".
    r.recorder.user = state.adminUser.isEmpty() ? QStringLiteral("admin") : state.adminUser;
    r.recorder.password = state.adminPassword;
    // The portal's and the recorder's addresses come from the recorder: nothing is sent
    // to one that is not a plain host.
    if (!IsSafeHost(r.portalHost) || !IsSafeHost(r.recorder.host)) {
        // No task starts; an error overlay with an empty message is shown instead.
        RunOverlay(Overlays::Error(QString()));
        return;
    }

    m_strSignUpReply.clear();
    m_strSignInReply.clear();
    // The credentials are copied now, so a success stores exactly what was sent.
    m_strPendingEmail = r.email;
    m_strPendingPassword = r.password;
    m_pendingResult.reset();
    RecorderWorker& worker = Context().Worker();
    // The task gets its own copy of the request; the worker is taken by reference and must outlive
    // the task.
    m_register.Start([&worker, r](Job& job) { return Orbnest::Register(worker, r, job); },
                     [this](const Orbnest::Result& result) {
                         // While the waiting overlay is open, the result is parked so that
                         // OnResult never runs underneath the overlay.
                         if (m_bWaiting)
                             m_pendingResult = result;
                         else
                             OnResult(result);
                     });
    SetWorking(true);
    // RunWaiting returns only after the overlay closes. If the page was destroyed in the meantime,
    // alive is null and no member is touched.
    QPointer<COrbnestServiceDlg> alive(this);
    // Set before the overlay opens, so a result that arrives at once is parked.
    m_bWaiting = true;
    // The overlay follows the task's busy state and gives up after kWaitTicks ticks.
    RunWaiting(&m_register.Busy(), kWaitTicks, CWaitingPage::kModeRegistering);
    if (!alive) return;
    m_bWaiting = false;
    if (m_pendingResult) {
        const Orbnest::Result result = *m_pendingResult;
        m_pendingResult.reset();
        OnResult(result);
    }
    // Otherwise the task outlasted the overlay; its result comes on its own.
}

void COrbnestServiceDlg::OnResult(const Orbnest::Result& result) {
    // The page is unfrozen first, whatever the outcome.
    SetWorking(false);
    switch (result.outcome) {
    case Orbnest::Outcome::Registered:
        // Only a successful registration or an accepted unconfirmed one stores the account in the
        // wizard state.
        Context().State().cloudEmail = m_strPendingEmail;
        Context().State().cloudPassword = m_strPendingPassword;
        Navigate(NAV_NEXT);
        break;
    case Orbnest::Outcome::NetworkFailed:
        // Nothing the user typed is wrong: say so, and let them try again as it is.
        if (RunOverlay(&CloudUnreachableQuestion) == COverlayPage::kOk)
            QTimer::singleShot(0, this, [this] { StartRegistration(m_bSignUp); });
        break;
    case Orbnest::Outcome::AccountRefused:
        // The replies are kept for ShowRefusal, which reads both.
        m_strSignUpReply = result.signUpReply;
        m_strSignInReply = result.signInReply;
        ShowRefusal();
        break;
    case Orbnest::Outcome::BindRefused:
        // The reply code "BINDERR003" gets its own message; any other bind refusal gets the
        // general one.
        if (result.bindReply.contains(QLatin1String("BINDERR003")))
            ShowError(Tr(QStringLiteral("orbnest_x_bind_taken"),
                         QStringLiteral("This NVR is already registered to another orbnest account.")));
        else
            ShowError(
                Tr(QStringLiteral("orbnest_x_bind_failed"),
                   QStringLiteral("Your NVR could not be added to your orbnest account. Please try again "
                                  "later.")));
        break;
    case Orbnest::Outcome::Unconfirmed:
        // The portal holds the binding; the recorder finishes on its own. The user may go on
        // (the summary shows the account) or stay and try again with Next.
        if (RunOverlay(&UnconfirmedQuestion) == COverlayPage::kOk) {
            Context().State().cloudEmail = m_strPendingEmail;
            Context().State().cloudPassword = m_strPendingPassword;
            Navigate(NAV_NEXT);
        } else {
            ShowError(Tr(QStringLiteral("orbnest_x_unconfirmed"),
                         QStringLiteral("The orbnest service has not confirmed the registration of your NVR "
                                        "yet. Please try again in a few minutes.")));
        }
        break;
    case Orbnest::Outcome::Stopped:
        // A stopped task shows nothing.
        break;
    }
}

COverlayPage* COrbnestServiceDlg::UnconfirmedQuestion(QWidget* host) {
    // CONTINUE is the OK button (go on to the summary), CANCEL stays on the page.
    return new CQuestionPage(
        host, Tr(QStringLiteral("orbnest_x_pending_title"), QStringLiteral("Registration not confirmed yet")),
        Tr(QStringLiteral("orbnest_x_pending_text"),
           QStringLiteral("Your NVR has been added to your orbnest account, but has not confirmed the "
                          "registration yet. It will finish registering on its own once it reaches the orbnest "
                          "service. Click CONTINUE to go on.")),
        COverlayPage::ContinueCaption(),
        COverlayPage::CancelCaption());
}

COverlayPage* COrbnestServiceDlg::CloudUnreachableQuestion(QWidget* host) {
    // RETRY is the OK button, which OnResult turns into a new registration.
    return new CQuestionPage(
        host, Tr(QStringLiteral("orbnest_x_unreachable_title"), QStringLiteral("No connection to orbnest")),
        Tr(QStringLiteral("orbnest_x_unreachable_text"),
           QStringLiteral("The wizard could not reach the orbnest cloud service. Check that your network is "
                          "connected to the internet, then try again.")),
        COverlayPage::RetryCaption(), COverlayPage::CancelCaption());
}

void COrbnestServiceDlg::ShowRefusal() {
    // Turns the sign-up and sign-in replies into mark flags and a message.
    Orbnest::Refusal refusal = Orbnest::ReadRefusal(m_strSignUpReply, m_strSignInReply);
    if (refusal.message == Orbnest::Message::None)
        refusal.message = Orbnest::Message::Refused; // an empty answer
    SetMark(kEmail, refusal.email);
    SetMark(kPassword, refusal.password);
    // The confirm field is marked together with the password only in sign-up mode, where it is
    // visible.
    if (m_nSelectedOption == kSignUp) SetMark(kConfirm, refusal.password);
    const Orbnest::Wording wording = Orbnest::MessageWording(refusal.message);
    ShowError(Tr(wording.key, wording.english));
}

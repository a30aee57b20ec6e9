#pragma once
// Page 12: the orbnest cloud service. Three options: sign in with an existing account,
// sign up for a new one (with the terms box and the terms link), or go on without the
// service. For the first two the inputs are checked here (the e-mail test, the password
// test), then a page task signs in or up, binds the recorder and tells the recorder its
// registration (OrbnestRegistration), behind the waiting overlay. A refusal marks the
// inputs it concerns and says why in the error line; no connection gives "Check Network
// Failed!". Shown only when the recorder offers the service and is not registered yet.

#include "CWizardPage.h"
#include "PageArt.h"
#include "OrbnestRegistration.h"
#include "OrbnestRules.h"
#include "PageTask.h"

#include <array>
#include <optional>

class CBaseStatic;
class CBaseStatic2;
class CErrorStatic;
class CIconButton;
class CImageBox;
class CLinkStatic;
class CMyEditCtrl2;
class CRoundBack;

class COrbnestServiceDlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kCloudBackground;
    enum Option : int { kSignIn = 1, kSignUp = 2, kNoService = 3 };
    enum ControlId : int {
        IDC_OPTION_FIRST = 1101, // the three options: 1101..1103
        IDC_TERMS_BOX = 1104,
        IDC_TERMS_LINK = 1105,
        IDC_EMAIL = 1110,
        IDC_PASSWORD = 1111,
        IDC_CONFIRM = 1112,
        IDC_FIRST_NAME = 1113,
        IDC_LAST_NAME = 1114,
        IDC_ERROR = 1120,
    };
    // The waiting overlay's limit (ticks of 100 ms).
    static constexpr int kWaitTicks = 1250;

    COrbnestServiceDlg(PageContext& context, QWidget* parent);
    // What the page asks when the cloud could not be reached: RETRY (OK) or CANCEL.
    static COverlayPage* CloudUnreachableQuestion(QWidget* host);
    // What the page asks when the portal bound the recorder but the recorder has not
    // confirmed it: CONTINUE (OK) to the summary, or CANCEL to stay.
    static COverlayPage* UnconfirmedQuestion(QWidget* host);

    int SelectedOption() const { return m_nSelectedOption; }
    bool TermsAccepted() const { return m_nTermsAccepted != 0; }
    QString ErrorText() const;
    // Whether an input shows the error mark (one of IDC_EMAIL..IDC_LAST_NAME).
    bool IsMarked(int inputId) const;

protected:
    void OnNext() override;
    void OnCommand(int id, int code) override;
    void OnRetranslate() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    struct Input {
        CBaseStatic* label = nullptr;
        CRoundBack* frame = nullptr;
        CMyEditCtrl2* edit = nullptr;
        CImageBox* mark = nullptr;
    };
    enum InputIndex : int { kEmail, kPassword, kConfirm, kFirstName, kLastName, kInputCount };

    void CreateInput(InputIndex index, int id, const char* key, const char* fallback, bool password);
    void SelectOption(int option);
    void Layout();
    void PlaceInput(Input& input, int x, int y, bool shown);
    void UpdateNext();
    void SetMark(InputIndex index, bool on);
    void ClearMarks();
    void ShowError(const QString& text);
    QString Text(InputIndex index) const;

    void StartRegistration(bool signUp);
    void OnResult(const Orbnest::Result& result);
    void ShowRefusal();
    void SetWorking(bool working);

    int m_nSelectedOption = kSignIn;
    int32_t m_nTermsAccepted = 0;
    std::array<CIconButton*, 3> m_pOptions{};
    std::array<CBaseStatic2*, 3> m_pOptionTexts{};
    CIconButton* m_pTermsBox = nullptr;
    CBaseStatic2* m_pTermsText = nullptr;
    CLinkStatic* m_pTermsLink = nullptr;
    std::array<Input, kInputCount> m_inputs{};
    CErrorStatic* m_pError = nullptr;

    QString m_strSignUpReply;
    QString m_strSignInReply;
    // The account the running task registers, stored in the wizard's state on success.
    QString m_strPendingEmail;
    QString m_strPendingPassword;
    bool m_bSignUp = false; // the registration last started signed up (else signed in)
    PageTask<Orbnest::Result> m_register{this};
    // While the waiting overlay runs, the result waits for it to close.
    bool m_bWaiting = false;
    std::optional<Orbnest::Result> m_pendingResult;
};

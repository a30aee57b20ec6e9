#pragma once
// Page 8: secure the chosen recorder. The controller's administrator check says whether
// the recorder still has its factory login: then the user creates the administrator
// password and confirms it, and the recorder sets it; otherwise the user enters the
// password it already has, and the recorder checks it. Next moves on only when the
// recorder agreed.
//
// A check still running when the page opens is waited for (the probe task, behind the
// waiting overlay); the command to the recorder runs in the apply task. Both are members,
// so neither outlives the page. A recorder the check could not reach is reported with the
// error overlay, which leads back to the welcome page.

#include "CWizardPage.h"
#include "PageArt.h"
#include "PageTask.h"

class CBaseStatic;
class CBaseStatic2;
class CErrorStatic;
class CImageBox;
class CMyEditCtrl2;
class CRoundBack;

class CNvrPwdDlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kCommonBackground;
    enum Mode : int { kCreatePassword = 0, kEnterPassword = 1 };
    // The field in error.
    enum Field : int { kNoField = -1, kPasswordField = 1, kConfirmField = 2 };
    static constexpr int IDC_PASSWORD = 5004;
    static constexpr int IDC_CONFIRM = 5005;
    static constexpr int kProbeDelayMs = 50;
    static constexpr int kProbePolls = 100;
    static constexpr int kProbePollMs = 50;
    static constexpr int kApplyPauseMs = 500;
    static constexpr int kApplyPolls = 240;
    static constexpr int kApplyPollMs = 25;
    static constexpr int kWaitTicks = 120;
    // The longest text a field takes: what the recorder's datagram field holds.
    static constexpr int kFieldLimit = 64;

    CNvrPwdDlg(PageContext& context, QWidget* parent);

    Mode CurrentMode() const { return m_nMode; }
    // Shows the page in a mode, as the administrator check would have decided it.
    void SetMode(Mode mode);
    int ErrorField() const { return m_nErrorField; }
    QString ErrorText() const;
    bool Probing() const { return m_probe.IsBusy(); }
    bool Applying() const { return m_apply.IsBusy(); }
    CMyEditCtrl2* PasswordEdit() const { return m_pPassword; }
    CMyEditCtrl2* ConfirmEdit() const { return m_pConfirm; }
    CRoundBack* PasswordFrame() const { return m_pPasswordFrame; }
    CRoundBack* ConfirmFrame() const { return m_pConfirmFrame; }
    CImageBox* PasswordMark() const { return m_pPasswordMark; }
    CImageBox* ConfirmMark() const { return m_pConfirmMark; }
    CBaseStatic2* Instruction() const { return m_pInstruction; }
    // What the apply task hands over: the command's outcome, and the password it carried.
    void ShowApplyResult(int32_t outcome, const QString& password);

protected:
    void OnNext() override;
    void OnBack() override;
    void OnClose() override;
    void OnCommand(int id, int code) override;
    void OnRetranslate() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void StartProbe();
    // Takes the administrator check's verdict and lays the page out for it.
    void TakeCheckResult();
    void ShowUnreachable();
    void SetError(Field field, const QString& message);
    void ClearError();
    void LiveCheck(int id);
    void FocusCheck(int id);
    void Redraw();

    CBaseStatic2* m_pInstruction;
    CBaseStatic* m_pUserLabel;
    CRoundBack* m_pUserFrame;
    CBaseStatic* m_pPasswordLabel;
    CRoundBack* m_pPasswordFrame;
    CMyEditCtrl2* m_pPassword;
    CImageBox* m_pPasswordMark;
    CBaseStatic* m_pConfirmLabel;
    CRoundBack* m_pConfirmFrame;
    CMyEditCtrl2* m_pConfirm;
    CImageBox* m_pConfirmMark;
    CBaseStatic* m_pHint;
    CErrorStatic* m_pError;

    // Copied from the shared state when the page opens.
    QString m_strRecorderAddress;
    QString m_strRecorderKey;
    QString m_strAdminUser;

    Mode m_nMode = kCreatePassword;
    int32_t m_nFactoryState = 0; // 1: the factory login works (or the recorder could not be asked)
    bool m_bModeKnown = false;
    bool m_bUnreachableShown = false;
    Field m_nErrorField = kNoField;
    QString m_strErrorMessage;

    PageTask<int32_t> m_probe{this};
    PageTask<int32_t> m_apply{this};
};

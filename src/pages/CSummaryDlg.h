#pragma once
// Page 13, the last: says that the recorder is ready, shows what to remember (the
// recorder with its password, the cloud account, the cameras on the recorder), opens the
// recorder's web interface (GO TO NVR) and, on FINISH, leaves a shortcut to it on the
// desktop and closes the wizard. A shortcut that cannot be written is reported before
// the wizard closes. Sends nothing to the recorder.

#include "CWizardPage.h"
#include "PageArt.h"
#include "PageTask.h"

class CSummaryScrollView;

class CSummaryDlg : public CWizardPage {
    Q_OBJECT

public:
    static constexpr int kBackground = Art::kSummaryBackground;
    enum ControlId : int { IDC_FINISH = 1026, IDC_GO_TO_NVR = 1027 };

    CSummaryDlg(PageContext& context, QWidget* parent);

    CSummaryScrollView* View() const { return m_pView; }
    CDirivButton* FinishButton() const { return m_pFinish; }
    CDirivButton* GoToNvrButton() const { return m_pGoToNvr; }
    // What GO TO NVR opens; empty when the recorder's address is not usable.
    QString WebInterfaceUrl() const;

protected:
    void OnCommand(int id, int code) override;
    void OnRetranslate() override;
    bool SetupComplete() const override { return true; }

private:
    void LayoutButtons();
    void Finish();
    void Finished(const QString& linkPath);

    CSummaryScrollView* m_pView = nullptr;
    CDirivButton* m_pFinish = nullptr;
    CDirivButton* m_pGoToNvr = nullptr;
    // Writes the icon and the link file, off the interface thread.
    PageTask<QString> m_shortcut{this};
};

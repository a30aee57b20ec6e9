/*
 * Builds the final summary page: a body text, a scrolling table of what to remember, and GO TO NVR
 * and FINISH buttons. OnRetranslate runs once at the end of the constructor and again on each
 * language change. It resizes the body, fits the table below it, rebuilds the sections from the
 * wizard state and lays the buttons out by their caption widths. FINISH places a desktop shortcut
 * through the page task, reports an empty result as an error and then navigates with NAV_FINISH.
 * GO TO NVR opens the web address built from the recorder's address and HTTP port.
 */
#include "CSummaryDlg.h"

#include "CBaseStatic2.h"
#include "CDirivButton.h"
#include "CSummaryScrollView.h"
#include "CSummaryTable.h"
#include "DesktopShortcut.h"
#include "LanguageCatalog.h"
#include "PageArt.h"
#include "WizardFooter.h"
#include "WizardState.h"

namespace {
// Its bottom edge, y 519, stays fixed; OnRetranslate may move only its top down.
const QRect kViewRect(140, 180, 580, 340);
}

CSummaryDlg::CSummaryDlg(PageContext& context, QWidget* parent)
    : CWizardPage(context, parent, "CSummaryDlg", kBackground) {
    CreateTitle("Summary_01", "Summary");
    CreateBody(QRect(76, 116, 708, 56), "Summary_02",
               "Your NVR is now ready to go! Please remember the following information for future use and "
               "click on \"GO TO NVR\" to log in to the NVR for further configuration or click \"FINISH\".");

    m_pView = new CSummaryScrollView(this);
    m_pView->setGeometry(kViewRect);
    // The table's accessible name follows the same text as the page title.
    BindText("Summary_01", "Summary", [this](const QString& t) { m_pView->Table()->setAccessibleName(t); });

    m_pGoToNvr = new CDirivButton(this, IDC_GO_TO_NVR);
    m_pGoToNvr->setObjectName(QStringLiteral("goToNvr"));
    m_pGoToNvr->LoadImages(Art::kBackButton);
    BindText("Summary_03", "GO TO NVR", [this](const QString& t) { m_pGoToNvr->SetCaption(t); });
    // This is decided once, from the state at construction; OnCommand checks the address again on
    // every click.
    m_pGoToNvr->SetDisabled(WebInterfaceUrl().isEmpty());

    m_pFinish = new CDirivButton(this, IDC_FINISH);
    m_pFinish->setObjectName(QStringLiteral("finish"));
    m_pFinish->LoadImages(Art::kNextButton);
    BindText("Summary_04", "FINISH", [this](const QString& t) { m_pFinish->SetCaption(t); });
    OnRetranslate();
}

QString CSummaryDlg::WebInterfaceUrl() const {
    const WizardState& state = Context().State();
    return DesktopShortcut::WebInterfaceUrl(state.recorderAddress,
                                            state.chosenRecorder ? state.chosenRecorder->HttpPort() : 0);
}

void CSummaryDlg::OnRetranslate() {
    // The body's height follows its text; the table starts below it.
    CBaseStatic2* body = Body();
    // The body is given at least 20 pixels of height, even when it has no text.
    body->resize(body->width(), std::max(body->TextHeight(), 20));
    const int top = std::max(kViewRect.top(), body->geometry().bottom() + 12);
    // A body from y 116 with text height 60 ends at 175, so the view starts at 187 and is
    // 519+1-187 = 333 high.
    m_pView->setGeometry(kViewRect.left(), top, kViewRect.width(), kViewRect.bottom() + 1 - top);
    // Rebuilding the sections here picks up translated labels, and UpdateTable then refits the
    // scroll range to them.
    m_pView->Table()->SetSections(SummarySections(Context().State()));
    m_pView->UpdateTable();
    LayoutButtons();
}

void CSummaryDlg::LayoutButtons() {
    // As Back and Next are placed: GO TO NVR left of the middle, FINISH right of it.
    const int w = std::max({80, m_pFinish->CaptionWidth(), m_pGoToNvr->CaptionWidth()});
    m_pGoToNvr->setGeometry(kBackAnchor - w, kButtonTop, w + 40, kButtonHeight);
    m_pFinish->setGeometry(kNextLeft, kButtonTop, w + 40, kButtonHeight);
}

void CSummaryDlg::OnCommand(int id, int) {
    if (id == IDC_GO_TO_NVR) {
        const QString url = WebInterfaceUrl();
        if (!url.isEmpty()) WizardFooter::OpenWeb(url, this);
    } else if (id == IDC_FINISH) {
        Finish();
    }
}

void CSummaryDlg::Finish() {
    // While a shortcut is being placed, further FINISH clicks are ignored.
    if (m_shortcut.IsBusy()) return;
    // The link is worked out here and copied into the job, so the job does not read the context.
    const DesktopShortcut::Link link = DesktopShortcut::For(Context().Cloud());
    // The buttons stay disabled from here on; Finished does not enable them again.
    m_pFinish->SetPushed(true);
    m_pFinish->SetDisabled(true);
    m_pGoToNvr->SetDisabled(true);
    m_shortcut.Start([link](Job&) { return DesktopShortcut::Place(link); },
                     [this](const QString& path) { Finished(path); });
}

void CSummaryDlg::Finished(const QString& linkPath) {
    // An empty path means the shortcut was not placed. The error is raised before Navigate, and
    // the wizard finishes either way.
    if (linkPath.isEmpty())
        RunOverlay(Overlays::Error(Tr(QStringLiteral("summary_x_link_failed"),
                                      QStringLiteral("The shortcut to your NVR could not be placed on the "
                                                     "desktop."))));
    Navigate(NAV_FINISH);
}

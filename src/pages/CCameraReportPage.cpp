/*
 * Builds the report overlay shown after an add/remove pass that failed for some cameras: a warning
 * icon, a title, a message listing the cameras not added and not removed, and RETRY and CONTINUE
 * buttons. The answer goes back through a shared int that the caller also holds, so it can be read
 * after the page is gone.
 */
#include "CCameraReportPage.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton2.h"
#include "LanguageCatalog.h"
#include "PageArt.h"
#include "Skin.h"

CCameraReportPage::CCameraReportPage(QWidget* parent, const QStringList& notAdded,
                                     const QStringList& notRemoved, std::shared_ptr<int> choice)
    : COverlayPage(parent, "CCameraReportPage", 480, 260), m_choice(std::move(choice)) {
    AddPicture(Art::kWarningIcon, QRect(40, 36, 36, 36));
    AddCloseBox();
    CBaseStatic* title = AddTitle(QRect(90, 36, 350, 36),
                                  Tr(QStringLiteral("camsearch_x_report_title"),
                                     QStringLiteral("Some cameras could not be changed on the NVR")),
                                  16);
    title->setObjectName(QStringLiteral("title"));
    // Each non-empty list becomes its own block: a heading, then one name per line. Blocks are
    // joined by a blank line, so with only failed removals the message starts with the "Not
    // removed:" block and ends with the hint.
    QStringList parts;
    if (!notAdded.isEmpty())
        parts << Tr(QStringLiteral("camsearch_x_not_added"), QStringLiteral("Not added:")) +
                     QLatin1Char('\n') + notAdded.join(QLatin1Char('\n'));
    if (!notRemoved.isEmpty())
        parts << Tr(QStringLiteral("camsearch_x_not_removed"), QStringLiteral("Not removed:")) +
                     QLatin1Char('\n') + notRemoved.join(QLatin1Char('\n'));
    parts << Tr(
        QStringLiteral("camsearch_x_report_hint"),
        QStringLiteral("Click RETRY to try these cameras again, or CONTINUE to go on without the changes."));
    // Plain text: names and addresses come from the devices and are shown as they are.
    m_pText = new CBaseStatic(this);
    m_pText->SetFont(14, Skin::kText.rgba());
    m_pText->setGeometry(90, 82, 350, 60);
    m_pText->SetText(parts.join(QStringLiteral("\n\n")));
    m_pText->setObjectName(QStringLiteral("message"));
    AddPushButton(kRetryId, QPoint(90, 170), RetryCaption())
        ->setObjectName(QStringLiteral("retry"));
    AddPushButton(kGoOnId, QPoint(272, 170),
                  ContinueCaption())
        ->setObjectName(QStringLiteral("continue"));
    FitText(title);
    FitText(m_pText);
}

QString CCameraReportPage::MessageText() const {
    return m_pText->Text();
}

void CCameraReportPage::OnCommand(int id, int) {
    if (id != kRetryId && id != kGoOnId) return;
    // m_choice may be empty, and then only the page closes. Both buttons close with kCancel, so
    // the answer is read from the shared int, not from the result. Any other way of closing leaves
    // the int as the caller set it.
    if (m_choice) *m_choice = id == kRetryId ? kRetry : kGoOn;
    done(kCancel);
}

/*
 * Builds the error overlay: a warning icon beside the message, then one of three button rows,
 * chosen by whether an address is given and a report is offered. A given address sits on one line,
 * elided in the middle, with a Copy button that copies the whole address. Save a report runs
 * ReportSaving on this page. The page height follows the text and the address line.
 */
#include "CErrorPage.h"
#include "PageArt.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton2.h"
#include "LanguageCatalog.h"
#include "Log.h"
#include "ReportSaving.h"
#include "Shell.h"
#include "Skin.h"
#include "TraceLog.h"

#include <QFontMetrics>

CErrorPage::CErrorPage(QWidget* parent, const QString& text, const QString& address, bool offerReport)
    : COverlayPage(parent, "CErrorPage", 440, 200), m_strAddress(address) {
    AddPicture(Art::kWarningIcon, QRect(54, 40, 36, 36));
    AddCloseBox();
    // An empty text falls back to the generic network failure message.
    const QString shown =
        text.isEmpty() ? Tr(QStringLiteral("Check Network Failed!"), QStringLiteral("Check Network Failed!"))
                       : text;
    m_pText = AddText(QRect(104, 40, 282, 20), shown, 14);
    // A short message stands level with the icon; a long one runs down beside it.
    const int h = m_pText->TextHeight();
    // Example: a 20 px text is placed at 40 + 8 = 48, centred on the 36 px icon, while a 50 px
    // text starts at 40 and runs below the icon.
    m_pText->setGeometry(104, h < 36 ? 40 + (36 - h) / 2 : 40, 282, h);
    // At least 76, the icon's bottom, so the buttons stay below the icon.
    int bottom = std::max(76, m_pText->geometry().bottom() + 1);
    // Only pages that offer a report log the message and address.
    if (offerReport) qCWarning(lcPages).noquote() << "error shown:" << shown << address;
    const QString closeCaption = Tr(QStringLiteral("Close"), QStringLiteral("Close"));
    const QString reportCaption = Tr(QStringLiteral("report_01"), QStringLiteral("Save a report"));
    if (address.isEmpty() && offerReport) {
        AddPushButton(IDC_REPORT, QPoint(94, bottom + 26), reportCaption)->setObjectName("report");
        AddPushButton(kCancel, QPoint(228, bottom + 26), closeCaption)->setObjectName("close");
    } else if (address.isEmpty()) {
        AddPushButton(kCancel, QPoint(161, bottom + 26), closeCaption)->setObjectName("close");
    } else {
        // One line: a long address is shortened in its middle here, and copied whole.
        CBaseStatic* line = AddTitle(QRect(104, bottom + 8, 282, 20), QString(), 13, Skin::kAccent.rgba());
        line->setObjectName("address");
        line->SetBold(false);
        line->SetText(QFontMetrics(line->TextFont()).elidedText(address, Qt::ElideMiddle, 282));
        line->setToolTip(address);
        bottom = line->geometry().bottom() + 1;
        // Copy, Save a report, Close; or Copy and Close.
        const int x = offerReport ? 27 : 94;
        m_pCopy = AddPushButton(IDC_COPY, QPoint(x, bottom + 26), Tr(QStringLiteral("open_04"), QStringLiteral("Copy")));
        m_pCopy->setObjectName("copy");
        if (offerReport)
            AddPushButton(IDC_REPORT, QPoint(x + 134, bottom + 26), reportCaption)->setObjectName("report");
        AddPushButton(kCancel, QPoint(offerReport ? x + 268 : 228, bottom + 26), closeCaption)->setObjectName("close");
    }
    // The height fits the content: a 26 px gap, the button row, and a 30 px margin below.
    setFixedSize(width(), bottom + 26 + kPushHeight + 30);
}

QString CErrorPage::MessageText() const {
    return m_pText->Text();
}

void CErrorPage::OnCommand(int id, int) {
    if (id == IDC_REPORT) {
        ReportSaving::Run(this);
        return;
    }
    // Copy changes its caption to Copied after copying. Other ids do nothing here.
    if (id != IDC_COPY || m_strAddress.isEmpty()) return;
    Shell::CopyToClipboard(m_strAddress);
    m_pCopy->SetCaption(Tr(QStringLiteral("open_05"), QStringLiteral("Copied")));
}

// Focus starts on Close, which every layout adds.
QWidget* CErrorPage::InitialFocus() const {
    return findChild<QWidget*>(QStringLiteral("close"));
}

void CErrorPage::showEvent(QShowEvent* event) {
    COverlayPage::showEvent(event);
    // Where "Save a report" is, in the wizard's coordinates (the host covers the wizard),
    // for the runs that drive the wizard from outside.
    QWidget* report = findChild<QWidget*>(QStringLiteral("report"));
    if (!report || !parentWidget() || !TraceLog::Enabled()) return;
    const QPoint at = report->mapTo(parentWidget(), report->rect().center());
    TraceLog::Write(QStringLiteral("error report button %1 %2").arg(at.x()).arg(at.y()));
}

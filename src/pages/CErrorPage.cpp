#include "CErrorPage.h"
#include "PageArt.h"

#include "CBaseStatic2.h"
#include "CDirivButton2.h"
#include "LanguageCatalog.h"

CErrorPage::CErrorPage(QWidget* parent, const QString& text) : COverlayPage(parent, "CErrorPage", 440, 200) {
    AddPicture(Art::kWarningIcon, QRect(54, 40, 36, 36));
    AddCloseBox();
    const QString shown =
        text.isEmpty() ? Tr(QStringLiteral("Check Network Failed!"), QStringLiteral("Check Network Failed!"))
                       : text;
    m_pText = AddText(QRect(104, 40, 282, 20), shown, 14);
    // A short message stands level with the icon; a long one runs down beside it.
    const int h = m_pText->TextHeight();
    m_pText->setGeometry(104, h < 36 ? 40 + (36 - h) / 2 : 40, 282, h);
    const int buttonTop = std::max(76, m_pText->geometry().bottom() + 1) + 26;
    AddPushButton(kCancel, QPoint(161, buttonTop), Tr(QStringLiteral("Close"), QStringLiteral("Close")))
        ->setObjectName("close");
    setFixedSize(width(), buttonTop + kPushHeight + 30);
}

QString CErrorPage::MessageText() const {
    return m_pText->Text();
}

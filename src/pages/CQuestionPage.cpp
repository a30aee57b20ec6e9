/*
 * Lays out a yes/no question overlay of 440×240: an icon, a title, a wrapped text, and Cancel and
 * OK buttons. The title and text are fitted once they are placed. The "cancel" object name set
 * here is what InitialFocus looks up.
 */
#include "CQuestionPage.h"
#include "PageArt.h"

#include "CBaseStatic.h"
#include "CBaseStatic2.h"
#include "CDirivButton2.h"

CQuestionPage::CQuestionPage(QWidget* parent, const QString& title, const QString& text,
                             const QString& okCaption, const QString& cancelCaption)
    : COverlayPage(parent, "CQuestionPage", 440, 240) {
    AddPicture(Art::kWarningIcon, QRect(34, 32, 36, 36));
    AddCloseBox(416, 10);
    m_pTitle = AddTitle(QRect(85, 34, 320, 30), title, 18);
    m_pTitle->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pText = AddText(QRect(85, 74, 320, 72), text, 14);
    AddPushButton(kCancel, QPoint(88, 160), cancelCaption)->setObjectName("cancel");
    AddPushButton(kOk, QPoint(240, 160), okCaption)->setObjectName("ok");
    FitText(m_pTitle);
    FitText(m_pText);
}

QWidget* CQuestionPage::InitialFocus() const {
    // This depends on the object name set in the constructor; if that name is renamed, this
    // returns null.
    return findChild<QWidget*>(QStringLiteral("cancel"));
}

QString CQuestionPage::TitleText() const {
    return m_pTitle->Text();
}

QString CQuestionPage::MessageText() const {
    return m_pText->Text();
}

/*
 * A frameless line edit that reports its text changes and focus changes to its parent as
 * WM_COMMAND messages carrying its id and an EN_ code. Its look comes from one style sheet that
 * UpdateStyle rebuilds whenever the password character changes. The mask character goes into that
 * sheet, and the echo mode is switched alongside it.
 */
#include "CMyEditCtrl2.h"

#include "Skin.h"
#include "SkinFont.h"

CMyEditCtrl2::CMyEditCtrl2(QWidget* parent, int id) : QLineEdit(parent), m_nId(id) {
    setFrame(false);
    setFont(SkinFont::Make(SkinFont::DefaultFamily(), 16));
    UpdateStyle();
    // QLineEdit emits textChanged for text set by code as well as for typing, so the page also
    // hears EN_CHANGE after its own setText calls.
    connect(this, &QLineEdit::textChanged, this, [this] { Notify(EN_CHANGE); });
}

void CMyEditCtrl2::Notify(int code) const {
    // Without a parent the notification is dropped silently.
    if (parent()) PostWindowMessage(parent(), WM_COMMAND, m_nId, code);
}

void CMyEditCtrl2::SetPasswordChar(QChar c) {
    m_passwordChar = c;
    // A null character switches masking off; any other character masks the text and is written
    // into the style sheet.
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    UpdateStyle();
}

void CMyEditCtrl2::SetEditFont(const QString& family, int pixelSize, int weight) {
    QFont font = SkinFont::Make(family, pixelSize);
    font.setWeight(QFont::Weight(weight));
    setFont(font);
}

void CMyEditCtrl2::UpdateStyle() {
    // Transparent over the frame the page draws; the mask character by style sheet,
    // as the platform style would otherwise pick its own.
    QString sheet = QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; "
                                   "selection-background-color: %2; selection-color: white;")
                        .arg(Skin::kText.name(), Skin::kAccent.name());
    // The character goes in as its code point number, for example 9679 for the default U+25CF.
    if (!m_passwordChar.isNull())
        sheet += QStringLiteral(" lineedit-password-character: %1;").arg(m_passwordChar.unicode());
    sheet += QStringLiteral(" }");
    setStyleSheet(sheet);
}

void CMyEditCtrl2::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    Notify(EN_SETFOCUS);
}

void CMyEditCtrl2::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Notify(EN_KILLFOCUS);
}

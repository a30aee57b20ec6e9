#pragma once
// The input field of the password (and e-mail and name) inputs: a frameless edit on a
// transparent background, drawn inside the page's CRoundBack frame. With a password
// character set it shows only that character (U+25CF), refuses to copy, cut or drag its
// text, and hides it from input methods. It reports to its page with WM_COMMAND:
// (id, EN_CHANGE) when the text changes, (id, EN_SETFOCUS) and (id, EN_KILLFOCUS) when
// it gains and loses the focus.

#include "ControlMessages.h"

#include <QLineEdit>

class CMyEditCtrl2 : public QLineEdit {
    Q_OBJECT

public:
    static constexpr char16_t kPasswordChar = u'\u25CF';

    explicit CMyEditCtrl2(QWidget* parent = nullptr, int id = 0);

    int ControlId() const { return m_nId; }
    void SetControlId(int id) { m_nId = id; }

    // A password character shows the text masked; 0 shows it plainly.
    void SetPasswordChar(QChar c);
    // Family ("Arial" when not installed), pixel height and weight (400 regular).
    void SetEditFont(const QString& family, int pixelSize, int weight = 400);
    // At most this many characters; longer typing or pasting is cut there.
    void SetLimitText(int characters) { setMaxLength(characters); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateStyle();
    void Notify(int code) const;

    int m_nId;
    QChar m_passwordChar;
};

#pragma once
// A question with two answers: a warning icon, a title, a text, and two push buttons.
// The right-hand button ends it with OK (the host passes that on), the left-hand one and
// the close box with Cancel.

#include "COverlayPage.h"

class CBaseStatic;
class CBaseStatic2;

class CQuestionPage : public COverlayPage {
    Q_OBJECT

public:
    CQuestionPage(QWidget* parent, const QString& title, const QString& text, const QString& okCaption,
                  const QString& cancelCaption);
    bool PassesOk() const override { return true; }

    QString TitleText() const;
    QString MessageText() const;

protected:
    // A question opens on its cancel button: nothing happens by a stray Enter.
    QWidget* InitialFocus() const override;

private:
    CBaseStatic* m_pTitle;
    CBaseStatic2* m_pText;
};

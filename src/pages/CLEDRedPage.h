#pragma once
// Help for a power LED that stays red: three numbered steps and a link to the reset
// help. When the reset help ends with RESET, this page ends with OK (the wizard then
// starts again from the welcome page); the close box ends it with Cancel.

#include "COverlayPage.h"

class CLinkStatic2;

class CLEDRedPage : public COverlayPage {
    Q_OBJECT

public:
    explicit CLEDRedPage(QWidget* parent);
    // Its OK is the user's answer, which the host passes on.
    bool PassesOk() const override { return true; }

    CLinkStatic2* ResetLink() const { return m_pResetLink; }

protected:
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    CLinkStatic2* m_pResetLink;
};

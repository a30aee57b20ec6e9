#pragma once
// How to reset the recorder with a paperclip. RESET ends it with OK (the user has reset
// the recorder), the close box with Cancel.

#include "COverlayPage.h"

class CResetPage : public COverlayPage {
    Q_OBJECT

public:
    CResetPage(QWidget* parent, int resetParam = 1);
    // Its OK is the user's answer, which the host passes on.
    bool PassesOk() const override { return true; }
    int ResetParam() const { return m_nResetParam; }

private:
    int m_nResetParam;
};

#pragma once
// Help when the search found no recorder: check the cable between the recorder and the
// router. OK and Cancel come from the caller's commands; the close box cancels.

#include "COverlayPage.h"

class CNoDevicePage : public COverlayPage {
    Q_OBJECT

public:
    explicit CNoDevicePage(QWidget* parent);
    // Its OK is the user's answer, which the host passes on.
    bool PassesOk() const override { return true; }
};

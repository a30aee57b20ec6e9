#pragma once
// The Internet warning of the cloud page: SKIP ends with OK (go on without the cloud
// service), RETRY and the close box with Cancel.

#include "COverlayPage.h"

class CNetAlarmPage : public COverlayPage {
    Q_OBJECT

public:
    explicit CNetAlarmPage(QWidget* parent);
    // Its OK is the user's answer, which the host passes on.
    bool PassesOk() const override { return true; }
};

#pragma once
// How to connect a network camera: cable it to the router.

#include "COverlayPage.h"

class CInstallCamPage : public COverlayPage {
    Q_OBJECT

public:
    explicit CInstallCamPage(QWidget* parent);
};

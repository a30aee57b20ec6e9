#pragma once
// Next and Back of the time zone page: a CDirivButton under its own name.

#include "CDirivButton.h"

class CDirivButton4 : public CDirivButton {
    Q_OBJECT

public:
    using CDirivButton::CDirivButton;
};

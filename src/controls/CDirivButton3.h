#pragma once
// A CDirivButton under its own name, kept so that pages name their buttons as they
// always have; it adds nothing.

#include "CDirivButton.h"

class CDirivButton3 : public CDirivButton {
    Q_OBJECT

public:
    using CDirivButton::CDirivButton;
};

#pragma once
// The overlay pages' button: a CDirivButton that overlays create through their frame
// (close box, push buttons), so that tests and the screenshot tool can tell the two
// apart.

#include "CDirivButton.h"

class CDirivButton2 : public CDirivButton {
    Q_OBJECT

public:
    using CDirivButton::CDirivButton;
};

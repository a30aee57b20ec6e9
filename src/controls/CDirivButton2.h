#pragma once
// The button of the overlay pages. It behaves and draws exactly as CDirivButton: the
// differences the name once carried (when the page background is re-copied, whether
// a redraw checks that the window exists) have no meaning for a Qt widget.

#include "CDirivButton.h"

class CDirivButton2 : public CDirivButton {
    Q_OBJECT

public:
    using CDirivButton::CDirivButton;
};

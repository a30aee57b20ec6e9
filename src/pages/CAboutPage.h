#pragma once
// About the wizard: its name, version and the copyright notice, with a Close button.
// The window's size follows the language, so that the notice has room.

#include "COverlayPage.h"

class CAboutPage : public COverlayPage {
    Q_OBJECT

public:
    static constexpr const char* kVersion = "v2.01.00";

    explicit CAboutPage(QWidget* parent);

    // The window size and the Close button's place for a language index.
    static QSize SizeFor(int language);
    static QPoint ButtonFor(int language);
};

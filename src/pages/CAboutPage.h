#pragma once
// About the wizard: its name, version and the copyright notice, with a Close button.
// The window's width and the button's place follow the language; its height follows
// the notice, so that every translation has room and none leaves a gap.

#include "COverlayPage.h"

class CAboutPage : public COverlayPage {
    Q_OBJECT

public:
    static constexpr const char* kVersion = "v2.01.00";

    explicit CAboutPage(QWidget* parent);

    // The window's starting size and the Close button's place for a language index.
    static QSize SizeFor(int language);
    static QPoint ButtonFor(int language);
};

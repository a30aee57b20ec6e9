#pragma once
// About the wizard: its name, version and the copyright notice, with "Save a report"
// (the support report) and Close.
// The window's width and the button's place follow the language; its height follows
// the notice, so that every translation has room and none leaves a gap.

#include "COverlayPage.h"

class CAboutPage : public COverlayPage {
    Q_OBJECT

public:
    static constexpr const char* kVersion = "v2.01.00";
    static constexpr int IDC_REPORT = 4;

    explicit CAboutPage(QWidget* parent);

    // The window's starting size and the place of Close (alone, as it stood) for a language index.
    static QSize SizeFor(int language);
    static QPoint ButtonFor(int language);

protected:
    void OnCommand(int id, int code) override;
};

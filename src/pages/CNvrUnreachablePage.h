#pragma once
// Why the chosen recorder cannot be reached from this computer, in plain words, and what
// to do about it. Close goes back to the list; "Continue anyway" (OK, passed on) lets a
// user whose network routes between the two go on.

#include "COverlayPage.h"
#include "RecorderListing.h"

class CBaseStatic;
class CBaseStatic2;

class CNvrUnreachablePage : public COverlayPage {
    Q_OBJECT

public:
    CNvrUnreachablePage(QWidget* parent, const RecorderListing::Row& row);
    bool PassesOk() const override { return true; }

    QString TitleText() const;
    QString MessageText() const;
    // The explanation of a row's problem in the current language (empty for none).
    static QString Explanation(const RecorderListing::Row& row);

private:
    CBaseStatic* m_pTitle;
    CBaseStatic2* m_pText;
};

#pragma once
// An error message with a Close button; without a text of its own it says that the
// network check failed.

#include "COverlayPage.h"

class CBaseStatic2;

class CErrorPage : public COverlayPage {
    Q_OBJECT

public:
    CErrorPage(QWidget* parent, const QString& text);
    QString MessageText() const;

private:
    CBaseStatic2* m_pText;
};

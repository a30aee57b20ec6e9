#pragma once
// A page title: one style, vertically centred, in the title size the page gives.
// Clickable titles post WM_LINK_CLICKED.

#include "CBaseStatic.h"

class CTitleStatic : public CBaseStatic {
    Q_OBJECT

public:
    explicit CTitleStatic(QWidget* parent = nullptr, int id = 0);

    // The title size setting (11 on the wizard pages); the font is twice
    // that many pixels.
    void SetTitleSize(int setting);
    int TitleSize() const { return m_nTitleSize; }

    // A heading, unless it is clickable (a link).
    QAccessible::Role ReaderRole() const override {
        return IsClickable() ? QAccessible::Link : QAccessible::Heading;
    }

private:
    int m_nTitleSize = 11;
};

#pragma once
// A link text: accent-coloured, underlined under the pointer, the hand cursor; a
// click posts WM_LINK_CLICKED to the page (unless the page made it not clickable).

#include "CBaseStatic.h"

class CHyperLink : public CBaseStatic {
    Q_OBJECT

public:
    explicit CHyperLink(QWidget* parent = nullptr, int id = 0);
};

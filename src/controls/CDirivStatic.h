#pragma once
// The pages' labels: one style, in "Verdana" or, when the page asks, "Tahoma" (each
// replaced by "Arial" when not installed).

#include "CBaseStatic.h"

class CDirivStatic : public CBaseStatic {
    Q_OBJECT

public:
    using CBaseStatic::CBaseStatic;
    void SetTahoma(bool on) { SetFontFamily(on ? QStringLiteral("Tahoma") : QStringLiteral("Verdana")); }
};

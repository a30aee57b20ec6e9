#pragma once
// A page's error line: red, word-wrapped like CBaseStatic2 but all in one style (no
// mark-up), shown the moment its text is set.

#include "CBaseStatic2.h"

class CErrorStatic : public CBaseStatic2 {
    Q_OBJECT

public:
    explicit CErrorStatic(QWidget* parent = nullptr, int id = 0);
};

#pragma once
// A CDirivStatic under its own name (it once differed only in how it buffered its
// drawing, which every Qt widget does).

#include "CDirivStatic.h"

class CDirivStatic2 : public CDirivStatic {
    Q_OBJECT

public:
    using CDirivStatic::CDirivStatic;
};

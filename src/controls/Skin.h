#pragma once
// The skin's palette, shared by every control and page.

#include <QColor>

namespace Skin {
inline const QColor kAccent(42, 169, 209);
inline const QColor kText(50, 50, 50);
inline const QColor kGrey(96, 96, 96);
inline const QColor kLine(230, 230, 230);
} // namespace Skin

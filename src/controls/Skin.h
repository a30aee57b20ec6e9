#pragma once
// The skin's palette, shared by every control and page.

#include <QColor>

namespace Skin {
inline const QColor kAccent(42, 169, 209);
inline const QColor kText(50, 50, 50);
inline const QColor kGrey(96, 96, 96);
inline const QColor kLine(230, 230, 230);

// A light wash of the accent (a drop-down list's active scroll strip).
inline const QColor kTint(238, 248, 252);
// Row separators of the drop-down lists.
inline const QColor kRowLine(238, 238, 238);
// The standard input frame and its error state.
inline const QColor kFrame(192, 192, 192);
inline const QColor kError(255, 0, 0);
// The blue face of gradient buttons, top to bottom.
inline const QColor kButtonTop(51, 139, 194);
inline const QColor kButtonBottom(0, 88, 143);
// The combo box's drop arrow.
inline const QColor kArrow(68, 202, 220);
// Page dots: the steps done in a deep accent, those to come as grey rings, both clear
// of the white page (at least 3 : 1).
inline const QColor kDot(30, 140, 176);
inline const QColor kDotRing(130, 130, 130);
// The list scroll bar's thumb.
inline const QColor kThumb(127, 127, 127);
// The keyboard focus ring: a deep accent, with a white line inside it so that it shows
// on the accent buttons too.
inline const QColor kFocusRing(16, 98, 133);
} // namespace Skin

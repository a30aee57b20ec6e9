#pragma once
// The shape of the wizard's rounded windows.

#include <QRegion>
#include <QSize>

namespace WindowShape {
// A rounded rectangle over size whose corner ellipse is corner x corner pixels.
QRegion Rounded(const QSize& size, int corner);
// Whether the platform shapes windows at all (offscreen rendering has no shapes).
bool Supported();
} // namespace WindowShape

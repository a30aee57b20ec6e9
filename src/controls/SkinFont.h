#pragma once
// Fonts by family name, the way the skin asks for them: a family that is not
// installed (exact, case-sensitive name) is replaced by "Arial", which fontconfig
// maps to a metric-compatible face on Linux. Sizes are in pixels: the layout is
// fixed in pixels and nothing scales.

#include <QFont>
#include <QString>

namespace SkinFont {
// True when an installed family has exactly this name.
bool IsInstalled(const QString& family);
// The family itself when installed, else "Arial".
QString Resolve(const QString& family);
// "Verdana" when installed, else "Arial": the skin's standard face.
QString DefaultFamily();
// A font of the resolved family at a pixel size.
QFont Make(const QString& family, int pixelSize, bool bold = false);
} // namespace SkinFont

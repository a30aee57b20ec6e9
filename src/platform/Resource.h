#pragma once
// Resources carried inside the program, by type and number, as the wizard names them:
// "INI" 3153..3174 (language files), "PNG" (pictures, backgrounds included),
// "PDF" (documents), "ICO" (the shortcut icon).

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Resource {
// The bytes of a resource; empty when it does not exist.
QByteArray Bytes(const QString& type, int id);
bool Exists(const QString& type, int id);
// A picture by number, decoded; a null image when it is missing. On a HiDPI screen
// the 2x rendering is taken when present (device pixel ratio set accordingly).
QImage Image(int id);
// The resource path behind a type and number (":/png/3059.png").
QString Path(const QString& type, int id);
} // namespace Resource

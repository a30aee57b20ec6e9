#pragma once
// Hands files and web addresses to the desktop, and places desktop shortcuts.

#include <QString>

#include <functional>

namespace Shell {
// Opens a web address or a local file with the desktop's default program.
bool Open(const QString& urlOrFile);
// Writes a desktop shortcut named name that opens url, with the given icon file.
// Returns the path written, or an empty text on failure.
QString CreateDesktopLink(const QString& name, const QString& url, const QString& iconFile);
// Tests replace the opener so that nothing is launched; an empty function restores it.
void SetOpener(std::function<bool(const QString&)> opener);
} // namespace Shell

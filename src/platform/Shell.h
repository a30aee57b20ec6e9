#pragma once
// Hands files and web addresses to the desktop, places desktop shortcuts, and puts text
// on the clipboard.

#include <QString>

#include <functional>

namespace Shell {
// Opens a web address or a local file with the desktop's default program. failed runs
// when the desktop cannot open it: at once (then Open returns false) when there is no
// program to hand it to, or later, on the interface thread, when the desktop's opener
// (xdg-open) ends saying that it found no program for it or that the program failed.
bool Open(const QString& urlOrFile, std::function<void()> failed = {});
// Puts a text on the clipboard.
void CopyToClipboard(const QString& text);
// Writes a desktop shortcut named name that opens url, with the given icon file.
// Returns the path written, or an empty text on failure.
QString CreateDesktopLink(const QString& name, const QString& url, const QString& iconFile);
// Tests replace the opener so that nothing is launched; an empty function restores it.
void SetOpener(std::function<bool(const QString&)> opener);
} // namespace Shell

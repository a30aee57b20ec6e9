#pragma once
// Hands files and web addresses to the desktop, places desktop shortcuts, and puts text
// on the clipboard.

#include <QByteArray>
#include <QList>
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
// Writes a desktop shortcut named name that opens url: a freedesktop link file
// ("Type=Link", no command line) in the desktop folder, readable by all and executable
// by none. icon is an icon name of the user's icon theme (see InstallIcon) or an icon
// file's path. The file name is name with every character that could leave the folder,
// hide the file or break a line replaced by "_". Returns the path written, or an empty
// text on failure.
QString CreateDesktopLink(const QString& name, const QString& url, const QString& icon);

// One picture of an icon: its size in pixels (square) and its PNG bytes.
struct IconPicture {
    int size = 0;
    QByteArray png;
};
// Installs an application icon into the user's icon theme folder, one file per size
// (<size>x<size>/apps/<name>.png), so that desktop files can name it. name must be a
// plain icon name (letters, digits, "-", "_", "."). False when any file cannot be written.
bool InstallIcon(const QString& name, const QList<IconPicture>& pictures);

// Tests replace the opener so that nothing is launched; an empty function restores it.
void SetOpener(std::function<bool(const QString&)> opener);
} // namespace Shell
